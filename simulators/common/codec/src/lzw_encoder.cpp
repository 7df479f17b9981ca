#include "simcodec/lzw_encoder.h"

#include "quotecom/lzw_format.h"

namespace Veko::Sim {

namespace {

using namespace QuoteCom::Lzw;

constexpr std::uint32_t kCodeLimit = 4096;

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    void Put(std::uint32_t code, int width)
    {
        m_bits = (m_bits << width) | code;
        m_count += width;
        while (m_count >= 8) {
            m_count -= 8;
            m_out.push_back(static_cast<std::uint8_t>(m_bits >> m_count));
        }
        m_bits &= (1ull << m_count) - 1;
    }

    void Flush()
    {
        if (m_count > 0)
            m_out.push_back(static_cast<std::uint8_t>(m_bits << (8 - m_count)));
        m_count = 0;
        m_bits = 0;
    }

private:
    std::vector<std::uint8_t>& m_out;
    std::uint64_t m_bits { 0 };
    int m_count { 0 };
};

}  // namespace

LzwEncoder::LzwEncoder() : m_table(kSlots, Slot { 0, 0, 0 }) {}

void LzwEncoder::StartSection()
{
    // Stamps retire a whole section's entries without touching the table.
    if (++m_stamp == 0) {
        for (Slot& s : m_table)
            s.stamp = 0;
        m_stamp = 1;
    }
}

int LzwEncoder::Find(std::uint32_t prefix, std::uint8_t byte, std::size_t& slot) const
{
    const std::uint32_t key = (prefix << 8) | byte;
    std::size_t i = (key * 2654435761u) >> 19 & (kSlots - 1);
    while (m_table[i].stamp == m_stamp) {
        if (m_table[i].key == key) {
            slot = i;
            return m_table[i].code;
        }
        i = (i + 1) & (kSlots - 1);
    }
    slot = i;
    return -1;
}

std::vector<std::uint8_t> LzwEncoder::Compress(const std::uint8_t* data, std::size_t length)
{
    std::vector<std::uint8_t> out;
    Compress(data, length, out);
    return out;
}

void LzwEncoder::Compress(const std::uint8_t* data, std::size_t length, std::vector<std::uint8_t>& out)
{
    out.assign(kMagic, kMagic + sizeof(kMagic));
    if (length == 0)
        return;
    out.reserve(length + length / 2 + 16);

    BitWriter writer(out);
    int width = 9;
    std::uint32_t nextCode = kFirstEntry;
    auto emit = [&](std::uint32_t code) {
        while (code >= (1u << width)) {
            writer.Put(kWidenCode, width);
            ++width;
        }
        writer.Put(code, width);
    };

    StartSection();
    std::uint32_t current = data[0];
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t byte = data[i];
        std::size_t slot = 0;
        const int found = Find(current, byte, slot);
        if (found >= 0) {
            current = static_cast<std::uint32_t>(found);
            continue;
        }
        emit(current);
        m_table[slot] = Slot { (current << 8) | byte, static_cast<std::uint16_t>(nextCode), m_stamp };
        ++nextCode;
        if (nextCode == kCodeLimit) {
            writer.Put(kClearCode, width);
            width = 9;
            nextCode = kFirstEntry;
            StartSection();
        }
        current = byte;
    }
    emit(current);
    writer.Put(kEndCode, width);
    writer.Flush();
}

}  // namespace Veko::Sim
