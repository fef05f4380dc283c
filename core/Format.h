#pragma once
// Type-safe printf-style formatting of wide messages. Placeholders such as
// "%d", "%s" and "%.4f" take any argument that streams into a wide stream, so a
// message can never read an argument of the wrong type.

#include <string>

#include <boost/format.hpp>

namespace plx {

namespace detail {
inline void FeedFormat(boost::wformat&) {}
template <typename T, typename... Rest>
void FeedFormat(boost::wformat& f, const T& value, const Rest&... rest) {
  f % value;
  FeedFormat(f, rest...);
}
}  // namespace detail

// Formats the pattern with the arguments. Surplus or missing arguments do not
// throw, and neither does a pattern that is no format at all (a lone "%" at
// the end): that pattern comes back as it is. A message is always produced.
template <typename... Args>
std::wstring FormatText(const std::wstring& pattern, const Args&... args) {
  try {
    boost::wformat f;
    f.exceptions(boost::io::no_error_bits);
    f.parse(pattern);
    detail::FeedFormat(f, args...);
    return f.str();
  } catch (const boost::io::format_error&) {
    return pattern;
  }
}

}  // namespace plx
