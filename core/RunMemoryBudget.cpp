#include "core/RunMemoryBudget.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>

#include "core/MemoryStatus.h"

namespace plx {

namespace {

std::atomic<RunMemoryBudget*> g_installed{nullptr};

// The figures are read again once this much more has been charged: a
// quarter of the allowance, so that what is taken meanwhile without a charge
// has the rest of it, and not so often that a large room reads them per
// block.
std::uint64_t RefreshStep(std::uint64_t allowance) { return std::max<std::uint64_t>(allowance / 4, 1u << 20); }

}  // namespace

RunMemoryBudget::RunMemoryBudget() {
  const std::uint64_t available = GetMemoryStatus().available;
  const std::uint64_t least = std::min(kLeastAllowance, available / 4);
  allowance_ = std::min(std::max(available / kAllowanceShare, least), kMostAllowance);
  ceiling_ = available > allowance_ ? available - allowance_ : 0;
  limit_ = ceiling_;
}

std::uint64_t RunMemoryBudget::LimitFromFigures() const {
  const std::uint64_t available = GetPhysicalMemoryStatus().available;
  const std::uint64_t room = available > allowance_ ? available - allowance_ : 0;
  return room > ceiling_ - std::min(taken_, ceiling_) ? ceiling_ : taken_ + room;
}

void RunMemoryBudget::Refresh() {
  limit_ = LimitFromFigures();
  sinceRefresh_ = 0;
}

void RunMemoryBudget::MakeRoom(std::uint64_t bytes) {
  if (bytes <= (limit_ > taken_ ? limit_ - taken_ : 0)) return;
  // Memory the allocator holds free (the work arrays of a phase gone) counts
  // as used in the figures, yet is the run's to take again: given back to the
  // system first, it is room.
  malloc_trim(0);
  Refresh();
  const std::uint64_t room = limit_ > taken_ ? limit_ - taken_ : 0;
  if (bytes > room) throw run_memory_exhausted(bytes, room);
}

void RunMemoryBudget::Charge(std::uint64_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (sinceRefresh_ + bytes >= RefreshStep(allowance_)) Refresh();
  MakeRoom(bytes);
  taken_ += bytes;
  sinceRefresh_ += bytes;
  peak_ = std::max(peak_, taken_);
}

void RunMemoryBudget::Require(std::uint64_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  MakeRoom(bytes);
}

void RunMemoryBudget::Release(std::uint64_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  taken_ -= std::min(taken_, bytes);
}

void RunMemoryBudget::Renew() {
  std::lock_guard<std::mutex> lock(mutex_);
  limit_ = LimitFromFigures();
  sinceRefresh_ = 0;
}

std::uint64_t RunMemoryBudget::Taken() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return taken_;
}

std::uint64_t RunMemoryBudget::Peak() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return peak_;
}

std::uint64_t RunMemoryBudget::Room() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return limit_ > taken_ ? limit_ - taken_ : 0;
}

RunMemoryBudget::Installed::Installed(RunMemoryBudget& budget) : previous_(g_installed.exchange(&budget)) {}

RunMemoryBudget::Installed::~Installed() { g_installed.store(previous_); }

RunMemoryBudget* InstalledRunMemoryBudget() { return g_installed.load(); }

void ChargeRunMemory(std::uint64_t bytes) {
  if (RunMemoryBudget* budget = g_installed.load()) budget->Charge(bytes);
}

void RequireRunMemory(std::uint64_t bytes) {
  if (RunMemoryBudget* budget = g_installed.load()) budget->Require(bytes);
}

void ReleaseRunMemory(std::uint64_t bytes) {
  if (bytes == 0) return;
  if (RunMemoryBudget* budget = g_installed.load()) budget->Release(bytes);
}

}  // namespace plx
