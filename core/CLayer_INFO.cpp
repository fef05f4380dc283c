/*
 * Makes integer layer descriptions, either new ones for a built-in driver or field-by-field
 * copies. The copy goes through the interface's getters and setters, so the source may be another
 * implementation of it. The class template is also instantiated here for both cell types.
 */
#include "core/CLayer_INFO.h"

namespace plx {

std::shared_ptr<ILayer_INFO<int>> CreateLayerInfoINT32(const std::wstring& driverId,
                                                       const std::wstring& driverName) {
  return std::make_shared<CLayer_INFO<int>>(driverId, driverName, L"built-in");
}

std::shared_ptr<ILayer_INFO<int>> CopyLayerInfoINT32(const ILayer_INFO<int>* s, bool withoutPath) {
  auto c = CreateLayerInfoINT32(L"", L"");
  if (!s) return c;
  // This is the one field that withoutPath holds back; the reference path is copied in either
  // case.
  if (!withoutPath) c->SetNameExternal(s->GetNameExternal());
  c->SetNameInternal(s->GetNameInternal());
  c->SetNameCpf(s->GetNameCpf());
  c->SetReferencePath(s->GetReferencePath());
  c->SetExtension(s->GetExtension());
  c->SetIOInfo(s->GetIOInfo());
  c->SetDescription(s->GetDescription());
  c->SetDriverLib(s->GetDriverLib());
  c->SetDriverName(s->GetDriverName());
  c->SetDriverId(s->GetDriverId());
  c->SetXll(s->GetXll());
  c->SetYll(s->GetYll());
  c->SetXur(s->GetXur());
  c->SetYur(s->GetYur());
  c->SetCellSize(s->GetCellSize());
  c->SetRowCount(s->GetRowCount());
  c->SetColCount(s->GetColCount());
  c->SetBand(s->GetBand());
  c->SetAllowClassZero(s->GetAllowClassZero());
  c->SetNoDataValue(s->GetNoDataValue());
  c->SetBackgroundValue(s->GetBackgroundValue());
  return c;
}

std::shared_ptr<ILayer_INFO<int>> CopyLayerInfoINT32(const std::shared_ptr<ILayer_INFO<int>>& source,
                                                     bool withoutPath) {
  // An empty shared pointer arrives as null and so takes the default-description path above.
  return CopyLayerInfoINT32(source.get(), withoutPath);
}

template class CLayer_INFO<int>;
template class CLayer_INFO<float>;

}  // namespace plx
