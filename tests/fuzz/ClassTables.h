#pragma once
// The class descriptor table the class table targets read their files
// against: classes 1, 3, 5 and 7 with background 999 and nodata 9999, named
// "cls_<value>" as a new table names them.

#include <memory>

#include "core/CCensus.h"
#include "core/CLayer_INFO.h"
#include "files/CTable_ClassDescriptors.h"

namespace plxfuzz {

inline std::shared_ptr<plx::CTable_ClassDescriptors> MakeClassDescriptors() {
  auto census = std::make_shared<plx::CCensus>(0, 9999, 999);
  for (int value : {1, 3, 5, 7}) census->AddClass(value);
  auto info = plx::CreateLayerInfoINT32(L"IDF_ASCII", L"ASCII grid");
  info->SetNoDataValue(9999);
  info->SetBackgroundValue(999);
  return std::make_shared<plx::CTable_ClassDescriptors>(census, info);
}

}  // namespace plxfuzz
