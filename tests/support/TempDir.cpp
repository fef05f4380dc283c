#include "support/TempDir.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

namespace {

// The script run by a fresh Python, as the shell would start it.
int RunPythonAlone(const std::string& script, const std::string& args, std::string* output) {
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

// A limit the runner, started earlier, would not share: such calls start a
// Python of their own, which takes the limits of the moment as before.
bool UnderALimit() {
  for (int resource : {RLIMIT_FSIZE, RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY) return true;
  }
  return false;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // A runner that died fails the call rather than ending the program.
    const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadExactly(int fd, std::string& into, std::size_t size) {
  into.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, &into[done], size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// One Python kept running for the whole test program (python_runner.py):
// starting Python with numpy, scipy and GDAL took half a second a call. It
// belongs to the process that started it; a forked child, or a call under a
// resource limit, starts a Python of its own. The runner ends when the
// program closes its requests (at its exit, or a kill).
class PythonRunner {
 public:
  // The exit status, or -1 when the runner cannot serve the call.
  int Run(const std::string& script, const std::string& args, std::string* output) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (broken_ || (owner_ != 0 && ::getpid() != owner_)) return -1;
    if (owner_ == 0 && !Start()) return -1;
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    const std::string request = folder + "\t" + PLX_TEST_SOURCE_DIR + "/" + script + "\t" + args + "\n";
    if (error || request.find('\n') != request.size() - 1 || !WriteAll(socket_, request)) return Broken();
    std::string head;
    char c = 0;
    while (head.size() < 64) {
      const ssize_t n = ::read(socket_, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Broken();
      if (c == '\n') break;
      head.push_back(c);
    }
    int status = 0;
    unsigned long long length = 0;
    std::string out;
    // A reply longer than any script prints is a runner gone wrong, not an
    // output to make room for.
    constexpr unsigned long long kLongestReply = 1ull << 30;
    if (std::sscanf(head.c_str(), "%d %llu", &status, &length) != 2 || length > kLongestReply ||
        !ReadExactly(socket_, out, length))
      return Broken();
    if (output) *output = out;
    return status;
  }

 private:
  bool Start() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    const std::string runner = std::string(PLX_TEST_SOURCE_DIR) + "/support/python_runner.py";
    char* argv[] = {const_cast<char*>(PLX_PYTHON), const_cast<char*>(runner.c_str()), nullptr};
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, PLX_PYTHON, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
      ::close(ends[0]);
      broken_ = true;
      return false;
    }
    socket_ = ends[0];
    owner_ = ::getpid();
    return true;
  }

  int Broken() {
    broken_ = true;
    return -1;
  }

  std::mutex mutex_;
  pid_t owner_ = 0;
  int socket_ = -1;
  bool broken_ = false;
};

}  // namespace

int RunPython(const std::string& script, const std::string& args, std::string* output) {
  if (!UnderALimit()) {
    static PythonRunner* runner = new PythonRunner;  // lives as long as the program
    const int status = runner->Run(script, args, output);
    if (status >= 0) return status;
  }
  return RunPythonAlone(script, args, output);
}

std::string DataFile(const std::string& name) { return std::string(PLX_TEST_DATA_DIR) + "/" + name; }

}  // namespace plxtest
