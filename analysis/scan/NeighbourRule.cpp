/*
 * Fetches the neighbour rule from the model and lets only 4 or 8 through, so code that takes its
 * neighbour count from here needs no check.
 */
#include "analysis/scan/NeighbourRule.h"

#include "core/Format.h"
#include "core/plx_exception.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"

namespace plx {

std::int32_t ReadNeighbourRule(IModel_CAT& model) {
  const std::int32_t rule = model.GetNumericIntValue(numeric::NEIGHBORHOOD_RULE, 0);
  if (rule != 4 && rule != 8)
    throw plx_exception(L"Bad parameter: ",
                        FormatText(L"the neighbour rule (NEIGHBORHOOD_RULE) is %d; it must be 4 or 8.", rule));
  return rule;
}

}  // namespace plx
