#pragma once
// The engines' test program serves every allocation through operator new
// itself (ProgramAllocations.cpp): it counts them, for the tests of what
// allocates, and it can make one fail, for the tests of what a failed
// allocation leaves behind.

namespace plxtest {

// The allocations through operator new made so far, by any thread.
long ProgramAllocations();

// Makes the calling thread's next allocation through operator new fail
// (std::bad_alloc, or null from the nothrow form); later ones succeed again.
void FailNextAllocation();

}  // namespace plxtest
