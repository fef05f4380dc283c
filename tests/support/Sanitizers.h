#pragma once
// Whether the tests are built with the address sanitizer, whose shadow memory
// and allocator do not run under an address-space limit and stand in for the
// C library's allocator: tests of such limits (address space, memory groups),
// or of that allocator, skip.

namespace plxtest {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

}  // namespace plxtest
