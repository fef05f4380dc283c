#pragma once
// What every fuzz target of the readers shares: a logger that takes every
// message and keeps none (the readers log as they go and expect a logger), a
// session for the readers that reach the raster drivers through it, and a
// scratch file, since the readers read files by path.
//
// The targets do not link the test library: libFuzzer brings its own main.

#include <cstddef>
#include <cstdint>
#include <string>

namespace plxfuzz {

// Installs the silent logger and the session once per process.
void SetUpOnce();

// Writes the bytes into this process's scratch file of that name (a folder of
// its own under TMPDIR, removed when the process ends) and returns its path.
std::wstring ScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);

// Reads fixed-size values off the front of the input; an input that runs out
// gives zeros.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte();
  std::int32_t Int32();
  double Double();
  // What is left of the input.
  const std::uint8_t* Rest() const { return data_; }
  std::size_t RestSize() const { return size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace plxfuzz
