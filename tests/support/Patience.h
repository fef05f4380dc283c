#pragma once
// How long a test waits for a condition it expects to come (a window shown,
// a run finished, a picture at rest) before it calls it missing. The wait
// ends as soon as the condition holds, so a quiet machine never waits this
// long; the figure is for a loaded one (two cores beside other builds and
// suites), where a window can take a minute to map. It stays well under the
// test programs' watchdogs, so a missing condition is still said by the test
// that waited for it.

#include <chrono>

namespace plxtest {

inline constexpr std::chrono::seconds kPatience{120};

}  // namespace plxtest
