#pragma once
// Numbered message texts shared by several layers.

#include <cstdint>
#include <string>

namespace plx {

// The text of a numbered message, unformatted (placeholders stay in it). An id
// without a text yields "Unknown message ID = <id>".
std::wstring GetMessageText(std::int32_t id);

}  // namespace plx
