#pragma once

// The folder of one benchmark program's generated files, made fresh under the
// system's temporary folder (named after the program and its process) and
// removed with its content when the program ends; and the run of the
// benchmarks the command line selects.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

namespace plxbench {

class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("plx_bench_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void RunBenchmarks(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

}  // namespace plxbench
