#pragma once
// The memory a run may take, counted as the run takes it. In a control group
// an allocation past the limit does not fail: the kernel kills the process,
// and the results of every raster analysed so far are lost with it. So the
// large allocations of a run (the grids, the blocks of patch records and of
// result values, the phases' work grids) are charged to one budget before
// they are made, and a charge that does not fit fails like an allocation
// (run_memory_exhausted, a std::bad_alloc): the raster in hand stops, the
// run goes on with the next one.
//
// Memory is charged as the run comes to hold it: per block, never per cell,
// and for what the run touches, not what it reserves (a list's or a chunk's
// room not yet filled takes no memory). The room is the least of the memory
// figures the plans read (GetMemoryStatus: the machine's available memory,
// the control group's room, the room below the address-space and
// data-segment limits) less an allowance for what is not charged between two
// readings of the figures: small allocations, the allocator's own share and
// what it holds free, and the save of the results after the run. Every so
// often (a quarter of the allowance charged) the machine's and the control
// group's figures are read again (GetPhysicalMemoryStatus): the room is then
// what they give less the allowance, so that what the process took without
// charging it lowers the room while it is held and gives it back once it is
// freed. Before a charge is refused, the memory the allocator holds free is
// given back to the system and the figures are read once more. The
// address-space and data-segment limits count in the room from the start
// only: past them an allocation fails, which stops the raster as a used-up
// budget does, and the worker threads mapped since the start are counted in
// them already. The room never grows past what the figures gave when the
// budget was made: figures that stand still (a test's, a user's stand-in) do
// not give back what was charged.
//
// One budget is installed for the whole process while a run goes
// (RunMemoryBudget::Installed); charges from any thread go to it, and
// without one a charge costs nothing.

#include <cstdint>
#include <mutex>
#include <new>

namespace plx {

// A charge that did not fit: what it asked for, and the room there was.
class run_memory_exhausted : public std::bad_alloc {
 public:
  run_memory_exhausted(std::uint64_t asked, std::uint64_t room) : asked_(asked), room_(room) {}
  const char* what() const noexcept override { return "the run's memory budget is used up"; }
  std::uint64_t Asked() const { return asked_; }
  std::uint64_t Room() const { return room_; }

 private:
  std::uint64_t asked_;
  std::uint64_t room_;
};

class RunMemoryBudget {
 public:
  // The share of the available memory kept out of the room as the
  // allowance, the least it keeps (a quarter of the available memory when
  // that is less) and the most. Measured on runs in memory groups: what a run
  // takes without a charge between two readings of the figures is a few MB
  // on any map (worker threads starting, the raster driver's buffers), which
  // the least covers where a sixteenth would not (a group of 40 MB was
  // killed with 2 MB kept back), and up to about 40 MB on a map of millions
  // of patches (lists and buffers freed but held by the allocator, the
  // loader's text), which a sixteenth of the room such a map needs covers.
  static constexpr std::uint64_t kAllowanceShare = 16;
  static constexpr std::uint64_t kLeastAllowance = std::uint64_t{8} << 20;
  static constexpr std::uint64_t kMostAllowance = std::uint64_t{64} << 20;

  // Reads the figures (throws plx_exception as GetMemoryStatus does).
  RunMemoryBudget();
  RunMemoryBudget(const RunMemoryBudget&) = delete;
  RunMemoryBudget& operator=(const RunMemoryBudget&) = delete;

  // Takes `bytes` from the room, reading the figures again when they are
  // due or when the room seems too small; throws run_memory_exhausted, with
  // nothing taken, when they do not fit.
  void Charge(std::uint64_t bytes);
  // Throws run_memory_exhausted, as Charge would, when `bytes` more would not
  // fit now; takes nothing. For a need known before its memory is made: the
  // analysis that cannot fit is stopped then, not once it has got there.
  void Require(std::uint64_t bytes);
  // Gives back what a charge took (never below nothing taken).
  void Release(std::uint64_t bytes);
  // Reads the figures again, as at the start of a dataset: the room is what
  // they give now less the allowance, and at most what the budget started
  // with less what is charged.
  void Renew();

  // The bytes charged and not given back, the most that were at once, and
  // the bytes that may still be charged.
  std::uint64_t Taken() const;
  std::uint64_t Peak() const;
  std::uint64_t Room() const;

  // Makes `budget` the process's for the life of the object, and the one
  // before it again afterwards.
  class Installed {
   public:
    explicit Installed(RunMemoryBudget& budget);
    ~Installed();
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

   private:
    RunMemoryBudget* previous_;
  };

 private:
  // The room's limit from the figures now: what is charged plus what they
  // give less the allowance. Call with the mutex held.
  std::uint64_t LimitFromFigures() const;
  void Refresh();
  // The room for `bytes` more: when it seems too small, the allocator's free
  // memory given back and the figures read again first; throws
  // run_memory_exhausted when there is none. Call with the mutex held.
  void MakeRoom(std::uint64_t bytes);

  mutable std::mutex mutex_;
  std::uint64_t allowance_ = 0;
  std::uint64_t ceiling_ = 0;  // the limit when made: the room never grows past it
  std::uint64_t limit_ = 0;    // the most that may be charged at once
  std::uint64_t taken_ = 0;
  std::uint64_t peak_ = 0;
  std::uint64_t sinceRefresh_ = 0;
};

// The installed budget, or none.
RunMemoryBudget* InstalledRunMemoryBudget();
// Charge, Require and Release on the installed budget; nothing without one.
void ChargeRunMemory(std::uint64_t bytes);
void RequireRunMemory(std::uint64_t bytes);
void ReleaseRunMemory(std::uint64_t bytes);

// A charge on the installed budget given back when the object goes: for
// memory that lives as long as a scope or an object.
class RunMemoryCharge {
 public:
  RunMemoryCharge() = default;
  explicit RunMemoryCharge(std::uint64_t bytes) { Add(bytes); }
  ~RunMemoryCharge() { ReleaseRunMemory(bytes_); }
  RunMemoryCharge(const RunMemoryCharge&) = delete;
  RunMemoryCharge& operator=(const RunMemoryCharge&) = delete;
  // The charge goes with the memory it stands for.
  RunMemoryCharge(RunMemoryCharge&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = 0; }
  RunMemoryCharge& operator=(RunMemoryCharge&& other) noexcept {
    if (this != &other) {
      ReleaseRunMemory(bytes_);
      bytes_ = other.bytes_;
      other.bytes_ = 0;
    }
    return *this;
  }
  // Charges `bytes` more (throws as ChargeRunMemory does, nothing added).
  void Add(std::uint64_t bytes) {
    ChargeRunMemory(bytes);
    bytes_ += bytes;
  }
  // Gives back everything charged so far.
  void Release() {
    ReleaseRunMemory(bytes_);
    bytes_ = 0;
  }

 private:
  std::uint64_t bytes_ = 0;
};

}  // namespace plx
