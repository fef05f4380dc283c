#include "support/TempDir.h"

#include <atomic>
#include <cstdio>
#include <random>
#include <unistd.h>

#include "core/TextUtil.h"

namespace plxtest {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  for (;;) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("plx_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
                      std::to_string(rd() % 100000));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      break;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Restore write permission on anything a test made read-only, so removal works.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::wstring TempDir::File(const std::wstring& name) const {
  return WidenString(path_.string()) + L"/" + name;
}

int RunPython(const std::string& script, const std::string& args, std::string* output) {
  const std::string cmd = std::string(PLX_PYTHON) + " " + PLX_TEST_SOURCE_DIR + "/" + script + " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = ::pclose(p);
  if (output) *output = out;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string DataFile(const std::string& name) { return std::string(PLX_TEST_DATA_DIR) + "/" + name; }

}  // namespace plxtest
