// Test support: VXM_TEST_ASAN, defined when the tests are built with AddressSanitizer (GCC or Clang), so that a
// test can take a sample where a full sweep would take the sanitized build too long.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VXM_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VXM_TEST_ASAN 1
#endif
#endif
