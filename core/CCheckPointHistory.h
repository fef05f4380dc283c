#pragma once
// A ring of the last checkpoint numbers pushed by the raster I/O code, written
// into the log when a run fails unexpectedly so the last driver steps show.

#include <array>
#include <cstdint>
#include <string>

namespace stx {

class ICheckPointHistory {
 public:
  virtual void Push(std::int32_t checkpoint) = 0;
  // The most recent n checkpoints, oldest first, each as "[number]\n".
  virtual std::string FormatNarrow(std::int32_t n) const = 0;
  virtual std::wstring FormatWide(std::int32_t n) const = 0;
  virtual bool HasEntries() const = 0;

 protected:
  ~ICheckPointHistory() = default;
};

class CCheckPointHistory final : public ICheckPointHistory {
 public:
  static constexpr std::int32_t kCapacity = 10000;

  void Push(std::int32_t checkpoint) override {
    last_ = (last_ + 1) % kCapacity;
    buffer_[last_] = checkpoint;
    ++count_;
  }
  std::string FormatNarrow(std::int32_t n) const override;
  std::wstring FormatWide(std::int32_t n) const override;
  bool HasEntries() const override { return last_ >= 0 && count_ > 0; }

 private:
  template <typename Str>
  Str Format(std::int32_t n) const;

  std::int32_t last_ = -1;
  std::array<std::int32_t, kCapacity> buffer_{};
  std::int64_t count_ = 0;
};

}  // namespace stx

namespace plx {
// The process's one history.
stx::ICheckPointHistory& GetCheckPointHistory();
void PushCheckPoint(std::int32_t checkpoint);
}  // namespace plx
