// Whether this test program is built with AddressSanitizer or ThreadSanitizer, which slow a program
// and pad its memory several times over: GCC says so with __SANITIZE_*__, clang with __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BA_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BA_SANITIZED_BUILD 1
#endif
#endif

#ifndef BA_SANITIZED_BUILD
#define BA_SANITIZED_BUILD 0
#endif
