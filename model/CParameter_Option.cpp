/*
 * Sets an option's value; should the change announcement throw, the old value remains because
 * storing comes last.
 */
#include "model/CParameter_Option.h"

#include <utility>

#include "core/IChangeTracker.h"

namespace plx {

CParameter_Option::CParameter_Option(std::wstring name, bool value)
    : name_(std::move(name)), value_(value) {}

void CParameter_Option::SetValue(bool value) {
  if (value != value_) GetChangeTracker()->NotifyChanged(true);
  value_ = value;
}

}  // namespace plx
