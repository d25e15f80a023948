#pragma once

// CORVELLAN_ADDRESS_SANITIZER is defined when this build runs under the
// address sanitizer, whose allocator then serves malloc in the C library's
// place (its heap settings and counts no longer apply). g++ says so by a
// macro of its own, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define CORVELLAN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVELLAN_ADDRESS_SANITIZER 1
#endif
#endif
