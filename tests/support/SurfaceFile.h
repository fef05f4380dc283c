#pragma once
// A raster file as GDAL reads it, through /usr/bin/python3 and the osgeo
// bindings (support/surface_info.py): an independent reader of the surfaces
// the program writes. Header only, so that the window tests can use it
// without the core test library; they define PLX_PYTHON and
// PLX_TEST_SOURCE_DIR as that library does.

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

namespace plxtest {

struct SurfaceFile {
  bool opened = false;
  int bands = 0;
  std::string type;  // GDAL's name of band 1's data type ("Float32")
  int rows = 0;
  int cols = 0;
  std::array<double, 6> geotransform{};
  bool hasNoData = false;
  double noData = 0;          // band 1's nodata value, when it has one
  std::vector<float> values;  // band 1, row by row
  std::string output;         // what the script printed, for failure messages
};

// The path in single quotes for the shell, any quote in it escaped.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline SurfaceFile ReadSurfaceFile(const std::filesystem::path& path) {
  SurfaceFile file;
  const std::string command = std::string(PLX_PYTHON) + " " + PLX_TEST_SOURCE_DIR + "/support/surface_info.py " +
                              ShellQuoted(path.string()) + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return file;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) file.output.append(buffer, n);
  const int status = ::pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return file;
  std::istringstream lines(file.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "bands") in >> file.bands;
    if (key == "type") in >> file.type;
    if (key == "size") in >> file.rows >> file.cols;
    if (key == "geotransform")
      for (double& g : file.geotransform) in >> g;
    if (key == "nodata") {
      std::string value;
      in >> value;
      file.hasNoData = value != "none";
      if (file.hasNoData) file.noData = std::stod(value);
    }
    if (key == "values")
      for (float v; in >> v;) file.values.push_back(v);
  }
  file.opened = true;
  return file;
}

// Expects a metric surface as the program writes it: one Float32 band of
// the given size and georeferencing, -999 (the mark of a cell without a
// value) declared as its nodata value, and the expected cells row by row.
inline void ExpectSurfaceFile(const std::filesystem::path& path, int rows, int cols,
                              const std::array<double, 6>& geotransform, const std::vector<float>& expected) {
  const SurfaceFile file = ReadSurfaceFile(path);
  ASSERT_TRUE(file.opened) << file.output;
  EXPECT_EQ(file.bands, 1);
  EXPECT_EQ(file.type, "Float32");
  EXPECT_EQ(file.rows, rows);
  EXPECT_EQ(file.cols, cols);
  EXPECT_EQ(file.geotransform, geotransform);
  EXPECT_TRUE(file.hasNoData);
  EXPECT_EQ(file.noData, -999.0);
  ASSERT_EQ(file.values.size(), expected.size()) << file.output;
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_FLOAT_EQ(file.values[i], expected[i]) << "cell " << i / cols << "," << i % cols;
}

}  // namespace plxtest
