// Texts that an outside library wrote into a buffer of ours: it may fill the buffer to its end
// without a terminator, so the last byte is forced to NUL and never read as text.
#pragma once

#include <cstring>
#include <string_view>

namespace Veko::Account {

// A view of the buffer itself, valid while the buffer is.
inline std::string_view TextOfBuffer(char* buffer, int size)
{
    buffer[size - 1] = '\0';
    return std::string_view(buffer, ::strnlen(buffer, std::size_t(size - 1)));
}

}  // namespace Veko::Account
