// Whether the address sanitizer watches this build: the block reads that may pass a text's end
// within its page are then made one byte at a time. GCC says so with __SANITIZE_ADDRESS__,
// clang through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VEKO_JSON_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEKO_JSON_ADDRESS_SANITIZED 1
#endif
#endif
