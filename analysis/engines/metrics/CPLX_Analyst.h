#pragma once
// The metric analyst: writes the selected patch, class and landscape metrics
// of one landscape into a result sink. The formulas of each level live in
// their own source file (PatchMetrics.cpp, ClassMetrics.cpp,
// LandscapeMetrics.cpp).
//
// A metric whose value is undefined for the data at hand (a 0/0, a logarithm
// of 0, too few patches) is written as a value of type no value, never as a
// NaN or an infinity.

#include <memory>
#include <string>
#include <vector>

#include "analysis/engines/metrics/IPLX_Analyst.h"
#include "model/PlxIds.h"

namespace plx {

class CClass;
class CPatch;

class CPLX_Analyst : public IPLX_Analyst {
 public:
  CPLX_Analyst(const std::wstring& name, ILayer_INT32* layer, IResultSink* sink, IModel_CAT* model,
               CLandscape* landscape);

  int Analyse(bool patchLevel, bool classLevel, bool landscapeLevel) override;

  // Takes the model's metric selection now and keeps it for every later
  // analysis: an analyst that serves the windows of a moving-window sweep
  // reads the selection once instead of once per window (the model does not
  // change during a run). Until then each Analyse reads it anew. Both read
  // the settings of the landscape's run with the selection; without a
  // landscape they throw a plx_exception.
  void HoldSelection();
  void Rebind(const std::wstring& name, std::shared_ptr<ILayer_INT32> layer, std::shared_ptr<IResultSink> sink,
              std::shared_ptr<IModel_CAT> model, std::shared_ptr<CLandscape> landscape) override;

  virtual void AnalysePatches(int layerCode);
  virtual void AnalyseClasses(int layerCode);
  virtual void AnalyseLandscape(int layerCode);
  virtual void WritePatchMetrics(const CPatch& patch, int layerCode, int classNameCode);
  virtual void WriteClassMetrics(const std::shared_ptr<CClass>& cls, int layerCode, int classNameCode);
  virtual void WriteLandscapeMetrics(int layerCode);

 private:
  // The values of one patch, class or the landscape into a sink: the writers
  // above put into the analyst's sink, the parallel passes into batches.
  void WritePatchValues(IResultSink& sink, const CPatch& patch, int layerCode, int classNameCode) const;
  void WriteClassValues(IResultSink& sink, CClass& cls, int layerCode, int classNameCode) const;
  // The deviates and percentiles within the classes and within the landscape
  // that selected metrics ask for, on the worker threads.
  void ComputeDerivedValues();
  // Throws user_interruption when the run has been asked to stop: the
  // writers of a large landscape take long enough for the run dialog's stop
  // to be waited for, though they report no progress of their own.
  void ThrowIfStopRequested() const;
  // Registers the name of a class code (empty when the model's descriptor
  // table has none) and returns its code.
  int RegisterClassName(int classCode);
  // Whether the class's own descriptor is enabled.
  static bool IsEnabled(const CClass& cls);
  // Whether the descriptor of a class code in the model's table is enabled.
  bool IsCodeEnabled(int classCode) const;
  // Whether the model selects a metric. During Analyse (and once the
  // selection is held) the answer comes from the selection taken at its
  // start: the writers ask for every metric of every patch, and the model's
  // answer goes through several virtual calls.
  bool IsSelected(int metricId) const;
  void TakeSelection();

  // The _CSD id of each of the fifteen attributes with derived patch metrics,
  // in slot order; _CPS, _LSD and _LPS follow each at +1, +2 and +3.
  static constexpr int kDerivedBase[15] = {
      metric::pAREA_CSD, metric::pPERIM_CSD,  metric::pGYRATE_CSD, metric::pPARA_CSD, metric::pSHAPE_CSD,
      metric::pFRAC_CSD, metric::pCIRCLE_CSD, metric::pCONTIG_CSD, metric::pCORE_CSD, metric::pNCORE_CSD,
      metric::pCAI_CSD,  metric::pPROX_CSD,   metric::pSIMI_CSD,   metric::pENN_CSD,  metric::pECON_CSD};

  // The selection of metric ids kFirstMetricId.., filled while Analyse runs.
  static constexpr int kFirstMetricId = metric::pLID;  // the lowest metric id
  std::vector<bool> selection_;
  bool selectionHeld_ = false;
  // The disjunct cores of the landscape, kept between records so that an
  // analyst serving window after window does not allocate them anew (the
  // classes, written on several threads, keep theirs per thread).
  std::vector<double> coreScratch_;

  // The share of a background edge that counts as edge and the maximum
  // number of classes, taken with the selection from the settings of the
  // landscape's run: the class writers run on several threads.
  double backgroundEdgeShare_ = 0;
  double maxClassNumber_ = 0;

  std::wstring name_;
  ILayer_INT32* layer_;
  IResultSink* sink_;
  IModel_CAT* model_;
  CLandscape* landscape_;
};

namespace metric {

// Writes a real value, or a value of type no value when it is not finite;
// a negative zero is written as 0.
void PutRealOrNone(IResultSink& sink, int scope, int record, int id, double value);

// The median of an ascending list (0 when it is empty).
double SortedMedian(const std::vector<double>& sorted);

}  // namespace metric

}  // namespace plx
