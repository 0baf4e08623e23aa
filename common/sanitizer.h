// Whether this build runs under AddressSanitizer (GCC sets
// __SANITIZE_ADDRESS__, Clang answers __has_feature).  Code that hands out
// memory of its own makes each block a separate allocation then, so that
// the sanitizer sees writes past a block and uses of one given back; tests
// of address-space limits are skipped, as the sanitizer maps its own.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool address_sanitizer_build = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool address_sanitizer_build = true;
#else
inline constexpr bool address_sanitizer_build = false;
#endif
#else
inline constexpr bool address_sanitizer_build = false;
#endif
