#pragma once
// A file's bytes as they are on disk, and writing them so.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace plxtest {

// The whole file; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the file's content with the bytes.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace plxtest
