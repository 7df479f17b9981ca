// The one LZW encoder of the test servers: writes the "WMC15" streams that the terminal's
// decoder expands.
//
// Form: the magic, then codes from 9 bits, most significant bit first; 257 before the first
// code that needs a wider code; 258 and back to 9 bits before code 4096; 256 and zero padding
// at the end. An empty body is the magic alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Veko::Sim {

class LzwEncoder {
public:
    LzwEncoder();

    std::vector<std::uint8_t> Compress(const std::uint8_t* data, std::size_t length);
    void Compress(const std::uint8_t* data, std::size_t length, std::vector<std::uint8_t>& out);

private:
    struct Slot {
        std::uint32_t key;
        std::uint16_t code;
        std::uint16_t stamp;
    };
    static constexpr std::size_t kSlots = 8192;

    void StartSection();
    int Find(std::uint32_t prefix, std::uint8_t byte, std::size_t& slot) const;

    std::vector<Slot> m_table;
    std::uint16_t m_stamp { 0 };
};

}  // namespace Veko::Sim
