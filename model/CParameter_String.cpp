/*
 * Holds a text parameter's construction and update.
 */
#include "model/CParameter_String.h"

#include <utility>

#include "core/IChangeTracker.h"

namespace plx {

CParameter_String::CParameter_String(std::wstring name, std::wstring value)
    : name_(std::move(name)), value_(std::move(value)) {}

void CParameter_String::SetValue(std::wstring value) {
  // Must precede the move below, which empties the argument the comparison needs.
  if (value != value_) GetChangeTracker()->NotifyChanged(true);
  value_ = std::move(value);
}

}  // namespace plx
