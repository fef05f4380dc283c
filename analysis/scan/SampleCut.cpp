#include "analysis/scan/SampleCut.h"

#include "core/CCensus.h"
#include "core/CLayer_INT32MEM.h"
#include "core/CStencil.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/plx_exception.h"
#include "model/RunSettings.h"
#include "model/SettingDeclaration.h"

namespace plx {

std::shared_ptr<ILayer_INT32> CutSample(ILayer_INT32& input, const CStencil& stencil, const std::wstring& name,
                                        double borderPercent) {
  std::shared_ptr<ILayer_INFO<int>> info(input.GetInfo()->CloneINT32());
  info->SetNameExternal(name.c_str());
  info->SetRowCount(stencil.rows - 2 * stencil.buffer);
  info->SetColCount(stencil.cols - 2 * stencil.buffer);
  // Made directly, not through CreateLayerINT32MEM: a sample that cannot be
  // allocated ends the run (std::bad_alloc) instead of passing for a refused
  // one. It starts from the input's census, which the copy takes over anyway.
  auto census = std::dynamic_pointer_cast<CCensus>(input.GetCensus());
  if (!census) throw plx_exception(L"Input error: ", L"the layer to sample has no class census");
  std::shared_ptr<ILayer_INT32> sample = std::make_shared<CLayer_INT32MEM>(info, 1, *census);
  const double outside = sample->CopyWindowFrom(input, stencil, true);
  // A window without a cell of its own gives 0/0, which no border accepts.
  if (!(borderPercent >= outside * 100)) return nullptr;
  return sample;
}

CentreLimits::CentreLimits(const ILayer_INT32& layer, std::int32_t radius)
    : firstRow(layer.GetFirstRow() + radius),
      lastRow(layer.GetEndRow() - radius - 1),
      firstCol(layer.GetFirstCol() + radius),
      lastCol(layer.GetEndCol() - radius - 1) {}

bool WindowExceedsLandscape(const ILayer_INT32& layer, std::int32_t radius) {
  const std::int64_t across = 2 * static_cast<std::int64_t>(radius) + 1;
  return across > layer.GetEndRow() - layer.GetFirstRow() || across > layer.GetEndCol() - layer.GetFirstCol();
}

void LogWindowTooLarge(const ILayer_INT32& layer, std::int32_t radius) {
  Log(LOG_ERROR, FormatText(L"The sample window (%d cells across) is larger than the landscape (%d rows, "
                            L"%d columns): no sample can be placed.",
                            2 * static_cast<std::int64_t>(radius) + 1, layer.GetEndRow() - layer.GetFirstRow(),
                            layer.GetEndCol() - layer.GetFirstCol()));
}

bool RefuseWindowBeyondLandscape(const ILayer_INT32& layer, std::int32_t shape, std::int32_t radius) {
  const bool knownShape = shape == 0 || shape == 1;
  if (!knownShape || radius < 0 || !WindowExceedsLandscape(layer, radius)) return false;
  LogWindowTooLarge(layer, radius);
  return true;
}

bool RefuseWindowSize(ILayer_INT32& layer, const RunSettings& settings) {
  const WindowSettings& window = settings.window;
  // A shape the stencil cannot lay is refused by the rule the check judges.
  if (const SettingDeclaration* shape = WindowShapeSetting(settings.analysisType)) {
    SettingValue code;
    code.number = window.shape;
    const std::wstring why = RefusalOf(*shape, code);
    if (!why.empty()) {
      Log(LOG_ERROR, why);
      return true;
    }
  }
  const SettingDeclaration* size = WindowSizeSetting(settings.analysisType, window.shape);
  if (!size) return false;  // the stencil refuses the shape
  SettingValue metres;
  metres.number = window.shape == 0   ? window.squareSide
                  : window.shape == 1 ? window.circleRadius
                                      : window.hexagonRadius;
  std::wstring why = RefusalOf(*size, metres);
  if (why.empty())
    why = BelowOneCellRefusal(*size, metres.number, layer.GetCellSize(), layer.GetInfo()->GetNameExternal());
  if (why.empty()) return false;
  Log(LOG_ERROR, why);
  return true;
}

}  // namespace plx
