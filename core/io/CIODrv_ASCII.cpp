#include "core/io/CIODrv_ASCII.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/CCheckPointHistory.h"
#include "core/Format.h"
#include "core/ILayer_FLT32.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IUI.h"
#include "core/io/BuiltinLayers.h"
#include "core/io/FilePath.h"
#include "core/io/GridFileWriter.h"
#include "core/io/ValidateLayerInfo.h"

namespace plx_io {

namespace {

const DriverIdentity kIdentity = {
    L"460A5C48-CE0B-4ead-B3B9-BA4FFD118AC2",
    L"Raw ASCII grid",
    L".asc",
    L"IDF_ASCII",
    L"Loads and saves datasets as ASCII files (text)",
    L"Pick an ASCII file",
    L"ASCII files (*.asc)|*.asc|All files (*.*)|*.*",
    L"ASCII file selection cancelled.",
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads optionally signed decimal integers of the signed 32-bit range, one
// after the other, until a read fails: at the end, at a character that cannot
// start a number, or at a number out of range.
void ParseIntegers(const std::string& text, std::vector<std::int32_t>& out) {
  const char* p = text.data();
  const char* const end = p + text.size();
  for (;;) {
    while (p < end && IsBlank(*p)) ++p;
    if (p == end) return;
    bool negative = false;
    if (*p == '+' || *p == '-') {
      negative = *p == '-';
      ++p;
    }
    if (p == end || *p < '0' || *p > '9') return;
    std::int64_t v = 0;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    while (p < end && *p >= '0' && *p <= '9') {
      v = v * 10 + (*p - '0');
      if (v > limit) return;
      ++p;
    }
    out.push_back(static_cast<std::int32_t>(negative ? -v : v));
  }
}

}  // namespace

CIODrv_ASCII::CIODrv_ASCII() : CIODrv_Common(kIdentity) { plx::PushCheckPoint(201); }

bool CIODrv_ASCII::AcceptsMode(std::int32_t value) {
  plx::PushCheckPoint(203);
  return CIODrv_Common::AcceptsMode(value);
}

std::shared_ptr<plx::ILayer_INFO<int>> CIODrv_ASCII::BrowseAndValidate(std::shared_ptr<plx::IUI> ui,
                                                                      std::shared_ptr<plx::ILayer_INFO<int>> info) {
  plx::PushCheckPoint(204);
  const std::wstring path = Browse(ui);
  if (path.empty()) return info;
  info->SetNameExternal(path.c_str());
  const MessageList list = ValidateLayerInfo(*info);
  if (!list.empty()) {
    ui->ShowMessage(L"Layer attributes are not valid, see log window for more info. ", L"ERROR", 0);
    list.FlushToLog();
  }
  return info;
}

std::shared_ptr<plx::ILayer_INT32> CIODrv_ASCII::LoadLayer(std::shared_ptr<plx::ILayer_INFO<int>> info,
                                                           std::shared_ptr<plx::ISession> session) {
  plx::PushCheckPoint(201);
  const MessageList list = ValidateLayerInfo(*info);
  if (!list.empty()) {
    list.FlushToLog();
    return nullptr;
  }
  const std::wstring path = info->GetNameExternal();
  std::ifstream in;
  if (IsRegularFile(path)) in.open(FsPath(path), std::ios::in | std::ios::binary);
  std::string text;
  if (in.is_open()) {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (!in.is_open() || in.bad()) {
    plx::GetLog()->Add(plx::LOG_ERROR, plx::FormatText(L"Cannot open file: %s", path));
    return nullptr;
  }
  std::vector<std::int32_t> values;
  ParseIntegers(text, values);
  text.clear();
  text.shrink_to_fit();

  const std::int64_t cols = info->GetColCount();
  const std::int64_t expected = static_cast<std::int64_t>(info->GetRowCount()) * cols;
  if (static_cast<std::int64_t>(values.size()) != expected) {
    plx::GetLog()->Add(plx::LOG_ERROR, plx::FormatText(L"Size mismatch, expecting %d elements, found %d.", expected,
                                                       values.size()));
    return nullptr;
  }
  auto layer = CreateLayerForLoad(session, info);
  if (!layer) {
    plx::GetLog()->Add(plx::LOG_ERROR, L"Cannot allocate memory for the input dataset.");
    return nullptr;
  }
  const int first = layer->GetFirstRow();
  for (int m = 0; first + m < layer->GetEndRow(); ++m) {
    if (!layer->SetRow(first + m, values.data() + m * cols)) return nullptr;
  }
  return layer;
}

bool CIODrv_ASCII::SaveINT32(std::shared_ptr<plx::ILayer_INT32> layer, const std::wstring& path, std::int32_t mode) {
  plx::PushCheckPoint(201);
  const std::wstring target = SaveTarget(path, layer->GetInfo()->GetNameExternal());
  const int n = layer->GetEndCol() - layer->GetFirstCol();
  std::vector<std::int32_t> row(static_cast<std::size_t>(n));
  return WriteGridFile(target, std::ios::openmode(), layer->GetFirstRow(), layer->GetEndRow(),
                       [&](std::ofstream& out, int r) {
                         layer->GetRow(r, row.data());
                         for (int c = 0; c < n; ++c) {
                           if (mode == 2) out << static_cast<float>(row[c]) << ' ';
                           else out << row[c] << ' ';
                         }
                         out << '\n';
                       });
}

bool CIODrv_ASCII::SaveFLT32(std::shared_ptr<plx::ILayer_FLT32> layer, const std::wstring& path, std::int32_t) {
  plx::PushCheckPoint(201);
  const std::wstring target = SaveTarget(path, layer->GetInfo()->GetNameExternal());
  const int n = layer->GetEndCol() - layer->GetFirstCol();
  std::vector<float> row(static_cast<std::size_t>(n));
  return WriteGridFile(target, std::ios::openmode(), layer->GetFirstRow(), layer->GetEndRow(),
                       [&](std::ofstream& out, int r) {
                         layer->GetRow(r, row.data());
                         for (int c = 0; c < n; ++c) out << row[c] << ' ';
                         out << '\n';
                       });
}

}  // namespace plx_io
