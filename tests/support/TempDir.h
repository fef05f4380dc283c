#pragma once
// A fresh folder under the system's temporary folder, removed with its content.

#include <filesystem>
#include <string>

namespace plxtest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of a name inside the folder, as wide text (any characters; the
  // file system sees them as UTF-8).
  std::wstring File(const std::wstring& name) const;

 private:
  std::filesystem::path path_;
};

// Runs /usr/bin/python3 with a script of tests/ and its arguments; returns the
// exit status and fills `output` with what the script printed.
int RunPython(const std::string& script, const std::string& args, std::string* output);

// The path of a fixture file under tests/data.
std::string DataFile(const std::string& name);

}  // namespace plxtest
