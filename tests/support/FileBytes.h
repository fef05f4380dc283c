#pragma once
// A file's bytes as they are on disk, and writing them so; a result file's
// rows by its header.

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

// The fields of a result file's rows (values separated by " , ", lines
// ending in CR LF or LF) under its header's names.
inline std::vector<std::map<std::string, std::string>> ResultRows(const std::filesystem::path& file) {
  std::istringstream in(ReadBytes(file));
  auto split = [](std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
      const std::size_t comma = line.find(" , ", start);
      std::string f = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      f.erase(0, f.find_first_not_of(' '));
      fields.push_back(f);
      if (comma == std::string::npos) return fields;
      start = comma + 3;
    }
  };
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = split(line);
  std::vector<std::map<std::string, std::string>> rows;
  while (std::getline(in, line)) {
    const std::vector<std::string> fields = split(line);
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i) row[header[i]] = fields[i];
    rows.push_back(row);
  }
  return rows;
}

}  // namespace plxtest
