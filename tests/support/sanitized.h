// Whether the tests and the programs they start are built under the address
// sanitizer (scripts/sanitize). Such programs are several times bigger and
// reserve terabytes of address space at start, so the tests of a program's size
// or of its memory ceiling skip in that build; the ordinary build runs them.
#pragma once

namespace test_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace test_support
