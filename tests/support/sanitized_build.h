#pragma once

// QUORVEX_SANITIZED_BUILD is 1 when the test is built under AddressSanitizer or ThreadSanitizer.
// GCC says so with __SANITIZE_ADDRESS__ / __SANITIZE_THREAD__, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUORVEX_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUORVEX_SANITIZED_BUILD 1
#endif
#endif
#ifndef QUORVEX_SANITIZED_BUILD
#define QUORVEX_SANITIZED_BUILD 0
#endif
