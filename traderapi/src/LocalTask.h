// One queued local task: a block of 1024 bytes from the heap, the request record copied into
// what the header leaves of it (1008 bytes with 8-byte pointers).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Veko::TraderApi {

inline constexpr std::size_t kLocalTaskBlockSize = 1024;
inline constexpr std::size_t kLocalPayloadRoom = kLocalTaskBlockSize - 2 * sizeof(std::int32_t) - sizeof(void*);
inline constexpr std::int32_t kStopTaskCode = 0;

struct LocalTask {
    std::int32_t Code;  // 0 stops the local task thread; 3001-3058 a request answered here
    std::int32_t RequestID;
    LocalTask* Next;
    unsigned char Payload[kLocalPayloadRoom];
};

static_assert(sizeof(LocalTask) == kLocalTaskBlockSize);

}  // namespace Veko::TraderApi
