#pragma once
// Helpers of the raster driver tests: an installed session, rasters written and
// read independently by GDAL in Python, byte files and small layers.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/engines/EngineBuilders.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CLayer_FLT32MEM.h"
#include "core/CLayer_INT32MEM.h"
#include "core/CSession.h"
#include "core/ILayer_FLT32.h"
#include "core/ILayer_INT32.h"
#include "core/ISession.h"
#include "core/TextUtil.h"
#include "support/FakeUI.h"
#include "support/FileSizeLimit.h"
#include "support/FolderNames.h"
#include "support/TempDir.h"

namespace plxtest {

// A session of a fake user interface and disk I/O services, installed as the
// process's session while the scope lives.
class SessionScope {
 public:
  SessionScope()
      : ui(std::make_shared<FakeUI>()),
        io(plx::CreateIOServicesDISK()),
        session(plx::CreateSession(ui, io, plx::EngineBuilders())),
        previous_(plx::SetSession(session)) {}
  ~SessionScope() { plx::SetSession(previous_); }

  std::shared_ptr<FakeUI> ui;
  std::shared_ptr<plx::IIO_Services> io;
  std::shared_ptr<plx::CSession> session;

 private:
  std::shared_ptr<plx::ISession> previous_;
};

inline std::string Quote(const std::wstring& path) { return "'" + NarrowString(path) + "'"; }

// Writes a raster of the given kind (see make_raster.py) with GDAL in Python.
inline void MakeRaster(const std::string& kind, const std::wstring& path) {
  std::string out;
  ASSERT_EQ(0, RunPython("core/io/make_raster.py", kind + " " + Quote(path), &out)) << out;
}

// What GDAL in Python reads from a raster: "size", "type", "values", "gt",
// "epsg", "compression", "nodata", "metadata" -> the rest of the line.
inline std::map<std::string, std::string> CheckRaster(const std::wstring& path) {
  std::string out;
  std::map<std::string, std::string> result;
  if (RunPython("core/io/check_raster.py", Quote(path), &out) != 0) {
    result["error"] = out;
    return result;
  }
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const auto space = line.find(' ');
    if (space != std::string::npos) result[line.substr(0, space)] = line.substr(space + 1);
  }
  return result;
}

inline void WriteBytes(const std::wstring& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(std::filesystem::u8path(NarrowString(path)), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::wstring& path, const std::string& text) {
  std::ofstream out(std::filesystem::u8path(NarrowString(path)), std::ios::binary);
  out << text;
}

inline std::vector<unsigned char> ReadBytes(const std::wstring& path) {
  std::ifstream in(std::filesystem::u8path(NarrowString(path)), std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::wstring& path) {
  const auto b = ReadBytes(path);
  return std::string(b.begin(), b.end());
}

inline bool Exists(const std::wstring& path) {
  return std::filesystem::exists(std::filesystem::u8path(NarrowString(path)));
}

// Makes a named pipe at `pipe` and calls `load` (on a thread of its own) in a
// way that cannot hang the test when the loader opens the pipe after all: the
// test holds a writer, so opening never waits, and once the load has had ample
// time to return by itself the writer goes, which ends any read with
// end-of-file. A reader that reaches its open only then is given a writer that
// leaves at once.
template <typename Load>
void LoadFromPipe(const std::wstring& pipe, Load load) {
  const std::string name = std::filesystem::u8path(NarrowString(pipe)).string();
  ASSERT_EQ(0, ::mkfifo(name.c_str(), 0600));
  const int writer = ::open(name.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  auto done = std::async(std::launch::async, load);
  done.wait_for(std::chrono::seconds(10));
  ::close(writer);
  while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    const int late = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (late >= 0) ::close(late);
  }
  done.get();
}

// An integer layer of the description holding the rows given (class values).
inline std::shared_ptr<plx::ILayer_INT32> MakeLayer(const std::shared_ptr<plx::ILayer_INFO<int>>& info,
                                                    const std::vector<std::vector<std::int32_t>>& rows) {
  info->SetRowCount(static_cast<std::int32_t>(rows.size()));
  info->SetColCount(static_cast<std::int32_t>(rows.front().size()));
  if (info->GetCellSize() <= 0) info->SetCellSize(30.0);
  auto layer = plx::CreateLayerINT32MEM(info);
  for (std::size_t r = 0; r < rows.size(); ++r) layer->SetRow(layer->GetFirstRow() + static_cast<int>(r), rows[r].data());
  return layer;
}

inline std::shared_ptr<plx::ILayer_FLT32> MakeFloatLayer(const std::shared_ptr<plx::ILayer_INFO<float>>& info,
                                                         const std::vector<std::vector<float>>& rows) {
  info->SetRowCount(static_cast<std::int32_t>(rows.size()));
  info->SetColCount(static_cast<std::int32_t>(rows.front().size()));
  if (info->GetCellSize() <= 0) info->SetCellSize(30.0);
  auto layer = plx::CreateLayerFLT32MEM(info);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      layer->Set(layer->GetFirstRow() + static_cast<int>(r), layer->GetFirstCol() + static_cast<int>(c), rows[r][c]);
  return layer;
}

// The class values of a layer, row by row.
inline std::vector<std::vector<std::int32_t>> Rows(plx::ILayer_INT32& layer) {
  std::vector<std::vector<std::int32_t>> out;
  const int n = layer.GetEndCol() - layer.GetFirstCol();
  for (int r = layer.GetFirstRow(); r < layer.GetEndRow(); ++r) {
    std::vector<std::int32_t> row(static_cast<std::size_t>(n));
    layer.GetRow(r, row.data());
    out.push_back(row);
  }
  return out;
}

}  // namespace plxtest
