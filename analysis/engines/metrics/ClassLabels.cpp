/*
 * Gathers the distinct class codes of a result set first, then resolves each one on its own, so a
 * missing census or descriptor table only leaves the defaults in the labels.
 */
#include "analysis/engines/metrics/ClassLabels.h"

#include <cstdint>
#include <set>

#include "core/ICensus.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "model/IClassDescriptor.h"
#include "model/ITable_ClassDescriptors.h"
#include "core/IModel_CAT.h"

namespace plx {

std::map<int, ClassLabel> MakeClassLabels(const IResultsetSTD& set, ILayer_INT32& layer, IModel_CAT& model) {
  const std::shared_ptr<ICensus> census = layer.GetCensus();
  const std::shared_ptr<ITable_ClassDescriptors> descriptors = model.GetClassDescriptors();
  // The set merges both sources: a code that is a scope and also a patch class gets one label.
  std::set<int> codes;
  for (int code : set.GetScopes()) codes.insert(code);
  // Patch entries of zero or below get no label from here; scopes are taken unfiltered.
  for (std::int32_t code : set.GetPatchClasses())
    if (code > 0) codes.insert(code);
  std::map<int, ClassLabel> labels;
  for (int code : codes) {
    ClassLabel label{code, L""};
    // The end index is exclusive: with an end of 5, code 4 is decoded and code 5 stays 5. This
    // must precede the name check below, which compares against the decoded value: code 3 decoded
    // to 42 loses the name "cls_42" but would keep "cls_3".
    if (census && code < static_cast<std::int64_t>(census->GetEndIndex())) label.value = census->Decode(code);
    if (descriptors)
      if (const auto descriptor = descriptors->At(code)) label.name = descriptor->GetName();
    // A table made from the map alone names each class after its value: that
    // name tells nothing the value does not.
    if (label.name == FormatText(L"cls_%d", label.value)) label.name.clear();
    labels.emplace(code, label);
  }
  return labels;
}

}  // namespace plx
