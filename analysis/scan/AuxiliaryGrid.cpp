/*
 * Resolves a text to layer info, loads that layer and compares it with the input, each step
 * needing the result of the one before. A failed step logs an error and yields null, while a
 * missing session throws.
 */
#include "analysis/scan/AuxiliaryGrid.h"

#include "core/Format.h"
#include "core/IBatchLiner.h"
#include "core/IIO_Services.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/plx_exception.h"

namespace plx {

std::shared_ptr<ILayer_INT32> LoadAuxiliaryGrid(const std::wstring& text, ILayer_INT32& input,
                                                const AuxiliaryGridTexts& texts) {
  std::shared_ptr<ISession> session = GetSession();
  if (!session) throw plx_exception(L"Model error: ", L"no session to load the grid through");
  std::shared_ptr<ILayer_INFO<int>> info = session->GetBatchLiner().LayerInfoFromSetting(text);
  if (!info) {
    // Here the text is an argument of the format; texts.unloaded below is joined to it instead, so
    // a percent sign in a path is not read as a format there.
    LogError(FormatText(texts.invalid, text));
    return nullptr;
  }
  std::shared_ptr<ILayer_INT32> grid = session->GetIOServices().LoadLayer(info);
  if (!grid) {
    LogError(texts.unloaded + text);
    return nullptr;
  }
  // An empty result means no difference, so the borders are compared only then and the message
  // names one reason.
  std::wstring mismatch = session->GetIOServices().GridMapMismatch(*grid->GetInfo(), *input.GetInfo());
  // Both are loaded with the border of every class map; cells are looked up
  // at the same total-grid positions.
  if (mismatch.empty() && grid->GetBorder() != input.GetBorder())
    mismatch = FormatText(L"a border of %d cells against %d", grid->GetBorder(), input.GetBorder());
  if (!mismatch.empty()) {
    LogError(FormatText(L"The %s does not lie over the input cell for cell: %s: %s", texts.what, mismatch, text));
    return nullptr;
  }
  return grid;
}

}  // namespace plx
