#pragma once
// Analysis types 6 (RWOV) and 7 (RNOV): windows at random centres, which may
// overlap or not. One algorithm; the two engines give its parameters.

#include "analysis/engines/CEngine_SAMPLED.h"

namespace plx {

class CEngine_RAND : public CEngine_SAMPLED {
 public:
  // What sets one of the two types apart besides its settings.
  struct Parameters {
    bool overlap;
    const wchar_t* countMessage;  // level 4, with the number of windows analysed
  };

  CEngine_RAND(std::shared_ptr<IModel_CAT> model, std::int32_t* runCounter, std::int32_t analysisType,
               const Parameters& parameters);

  // 1: a window with a landscape was analysed, and the sample ID grid is
  // written after the windows; kNoSamplePlaced: none was (a count below 1,
  // said at level 2, no free centre or every window without a landscape),
  // and no ID grid is written.
  std::int32_t AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) override;

 private:
  Parameters parameters_;
};

}  // namespace plx
