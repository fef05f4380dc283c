/*
 * Gives the fuzz targets their process-wide surroundings and turns raw input into files and
 * numbers. SetUpOnce has to run before ScratchFile, which writes into the folder that g_scratch
 * names. That folder lasts for the whole process, so a repeated name overwrites the previous
 * input's file. Bytes shares none of this state.
 */
#include "FuzzSupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <cpl_error.h>

#include "analysis/engines/EngineBuilders.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CSession.h"
#include "core/ILog.h"
#include "core/IUI.h"
#include "core/TextUtil.h"

namespace plxfuzz {

namespace {

class SilentLog : public plx::ILog {
 public:
  void Add(std::uint32_t, std::wstring) override {}
};

// Nobody answers: every pick is cancelled, every message dismissed.
class SilentUI : public plx::IUI {
 public:
  std::wstring PickFolder(const std::wstring&, const std::wstring&, const std::wstring&) override { return {}; }
  std::wstring PickFile(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                        const std::wstring&, long) override {
    return {};
  }
  int ShowMessage(const std::wstring&, const std::wstring&, long) override { return 0; }
};

std::filesystem::path g_scratch;

// Runs at exit, where an escaping exception would call std::terminate, hence the error_code
// overload.
void RemoveScratch() {
  std::error_code ec;
  if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ec);
}

}  // namespace

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  plx::SetLog(std::make_shared<SilentLog>());
  // GDAL would print every file it cannot open; its messages still reach the
  // drivers through its error state.
  CPLSetErrorHandler(CPLQuietErrorHandler);
  plx::SetSession(plx::CreateSession(std::make_shared<SilentUI>(), plx::CreateIOServicesDISK(), plx::EngineBuilders()));
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "plx_fuzz_XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern then holds the real folder name.
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  g_scratch = pattern;
  // Registered after g_scratch is constructed, so it runs before that path is destroyed.
  std::atexit(RemoveScratch);
}

std::wstring ScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = g_scratch / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Closing flushes the buffer, so the check below also catches a late write failure.
  out.close();
  if (!out) std::abort();  // a harness that cannot write its file tests nothing
  return WidenString(path.string());
}

std::uint8_t Bytes::Byte() {
  if (size_ == 0) return 0;
  --size_;
  return *data_++;
}

std::int32_t Bytes::Int32() {
  std::uint32_t v = 0;
  // Lowest byte first: 01 02 00 00 gives 513, and a lone 01 gives 1.
  for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(Byte()) << (8 * k);
  return static_cast<std::int32_t>(v);
}

double Bytes::Double() {
  std::uint64_t bits = 0;
  for (int k = 0; k < 8; ++k) bits |= static_cast<std::uint64_t>(Byte()) << (8 * k);
  double v;
  // Copies the bit pattern unchanged, so NaN and infinities can come out.
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace plxfuzz
