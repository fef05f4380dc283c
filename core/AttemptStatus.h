#pragma once
// A step whose failure must not end the work around it (writing one output
// grid among many, a patch-ID file beside the results): its status, with an
// exception turned into a failure whose reason is kept for the log. A stop
// request is no failure of the step: it passes through.

#include <exception>
#include <string>

#include "core/TextUtil.h"
#include "core/plx_exception.h"

namespace plx {

// The status `attempt` returns; `failed` when it throws anything but
// user_interruption, with the exception's text in `reason`.
template <typename Attempt>
int AttemptStatus(Attempt&& attempt, int failed, std::wstring& reason) {
  try {
    return attempt();
  } catch (const user_interruption&) {
    throw;
  } catch (const plx_exception& e) {
    reason = e.wtext();
  } catch (const std::exception& e) {
    reason = WidenString(e.what());
  }
  return failed;
}

}  // namespace plx
