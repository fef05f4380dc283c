#pragma once
// Helpers of the class table tests (their own namespace, apart from the helpers
// of other test folders): a class descriptor table built from a real
// census, whole-file reads and writes, and a way to make saves fail part-way.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/CCensus.h"
#include "core/CLayer_INFO.h"
#include "core/TextUtil.h"
#include "files/CTable_ClassDescriptors.h"
#include "support/FileSizeLimit.h"
#include "support/FolderNames.h"
#include "support/Sanitizers.h"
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

using plxtest::FolderNames;

using plxtest::FileSizeLimit;

// While it lives, the process may map at most `headroom` bytes more than it
// has mapped now: reading a file whole that is far larger fails with
// bad_alloc instead of exhausting the machine. Not usable under the address
// sanitizer, which maps its own memory as it goes.
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(std::size_t headroom) {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages) || getrlimit(RLIMIT_AS, &old_) != 0) return;
    rlimit limit = old_;
    limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
    set_ = setrlimit(RLIMIT_AS, &limit) == 0;
  }
  ~AddressSpaceLimit() {
    if (set_) setrlimit(RLIMIT_AS, &old_);
  }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
  bool active() const { return set_; }

 private:
  rlimit old_{};
  bool set_ = false;
};

// A file of `size` bytes that begins with `head` and is sparse after it (it
// takes no disk space): its rest is zero bytes, without a line end.
inline void WriteSparseFile(const std::wstring& path, const std::string& head, std::uintmax_t size) {
  WriteBytes(path, head);
  std::filesystem::resize_file(NarrowString(path), size);
}

using plxtest::kAddressSanitizer;

}  // namespace tabletest
