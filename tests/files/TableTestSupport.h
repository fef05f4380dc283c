#pragma once
// Helpers of the class table tests (their own namespace, apart from the helpers
// of other test folders): a class descriptor table built from a real
// census, and whole-file reads and writes.

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/CCensus.h"
#include "core/CLayer_INFO.h"
#include "files/CTable_ClassDescriptors.h"
#include "files/TextUtil.h"
#include "support/TempDir.h"

namespace tabletest {

// The descriptor table of a layer with nodata 9999 and the given background
// whose census met the classes in the given order (indexes 3, 4, ...).
inline std::shared_ptr<plx::CTable_ClassDescriptors> MakeDescriptors(const std::vector<int>& classes,
                                                                     int background = 999,
                                                                     const std::wstring& cpf = L"") {
  auto census = std::make_shared<plx::CCensus>(0, 9999, background);
  for (int c : classes) census->AddClass(c);
  auto info = plx::CreateLayerInfoINT32(L"IDF_ASCII", L"ASCII grid");
  info->SetNoDataValue(9999);
  info->SetBackgroundValue(background);
  info->SetNameCpf(cpf.c_str());
  return std::make_shared<plx::CTable_ClassDescriptors>(census, info);
}

inline void WriteBytes(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(NarrowString(path), std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(NarrowString(path), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::wstring DataPath(const std::string& name) { return WidenString(plxtest::DataFile(name)); }

}  // namespace tabletest
