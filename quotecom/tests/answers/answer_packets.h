// Fixed-layout answer packets written byte by byte: the 12-byte header left zero, then
// little-endian fields at the offsets the server uses.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace answertest {

using Bytes = std::vector<std::uint8_t>;

inline void PutAt(Bytes& b, std::size_t at, std::uint64_t value, int size)
{
    if (b.size() < at + size) b.resize(at + size);
    for (int i = 0; i < size; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void PutBytesAt(Bytes& b, std::size_t at, const std::string& raw)
{
    if (b.size() < at + raw.size()) b.resize(at + raw.size());
    std::memcpy(b.data() + at, raw.data(), raw.size());
}

inline void PutUtf16At(Bytes& b, std::size_t at, const std::u16string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) PutAt(b, at + 2 * i, text[i], 2);
}

struct MarketRightRecord {
    std::uint16_t market;
    std::uint32_t rights;
};

struct ServerRecord {
    std::uint16_t type;
    std::uint16_t id;
    std::uint16_t port;
    std::uint32_t address;
    std::string name;  // ANSI bytes, at most 12
    std::uint8_t rightsBase;
    std::uint16_t level;
};

// A login answer of type 0 with distinct values in every fixed field: token 0xA1B2C3D4,
// token code bytes 1..24, user type 3, level 7, expiry 20991231, RI[i] = 0x80000000 + i,
// RS[i] = 60000 + i, RB[i] = i, UserRights[i] = 200 + i.
inline Bytes LoginAnswer(const std::vector<MarketRightRecord>& markets, const std::vector<ServerRecord>& servers)
{
    Bytes b(473, 0);
    PutAt(b, 13, 0xA1B2C3D4u, 4);
    for (int i = 0; i < 24; ++i) b[17 + i] = static_cast<std::uint8_t>(i + 1);
    PutAt(b, 41, 3, 2);
    PutAt(b, 43, 7, 2);
    PutAt(b, 45, 20991231, 4);
    for (int i = 0; i < 50; ++i) {
        PutAt(b, 49 + 4 * i, 0x80000000u + i, 4);
        PutAt(b, 249 + 2 * i, 60000 + i, 2);
    }
    for (int i = 0; i < 100; ++i) b[349 + i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 20; ++i) b[449 + i] = static_cast<std::uint8_t>(200 + i);
    PutAt(b, 469, markets.size(), 2);
    PutAt(b, 471, servers.size(), 2);
    for (const MarketRightRecord& m : markets) {
        const std::size_t at = b.size();
        PutAt(b, at, m.market, 2);
        PutAt(b, at + 2, m.rights, 4);
    }
    for (const ServerRecord& s : servers) {
        const std::size_t at = b.size();
        b.resize(at + 44, 0);
        PutAt(b, at, s.type, 2);
        PutAt(b, at + 2, s.id, 2);
        PutAt(b, at + 4, s.port, 2);
        PutAt(b, at + 6, s.address, 4);
        PutBytesAt(b, at + 10, s.name.substr(0, 12));
        for (int i = 0; i < 20; ++i) b[at + 22 + i] = static_cast<std::uint8_t>(s.rightsBase + i);
        PutAt(b, at + 42, s.level, 2);
    }
    return b;
}

// A copy in a heap block of exactly `length` bytes, so a sanitizer build sees any read past it.
inline std::unique_ptr<std::uint8_t[]> Exact(const Bytes& bytes, std::size_t length)
{
    auto block = std::make_unique<std::uint8_t[]>(length ? length : 1);
    std::memcpy(block.get(), bytes.data(), std::min(length, bytes.size()));
    return block;
}

struct MarketInfoMarket {
    std::uint16_t id;
    std::u16string name;
    std::string code;
    std::int16_t timeZone;
    std::uint16_t start;
    std::uint16_t end;
    struct Group {
        std::uint8_t flag;
        std::u16string name;
        std::string code;
        std::uint8_t fields;  // written as is; the times below fill at most four
        std::vector<std::uint16_t> begins;
        std::vector<std::uint16_t> ends;
        std::uint8_t askBid;
    };
    std::vector<Group> groups;
};

inline Bytes MarketInfoAnswer(std::uint32_t date, std::uint32_t time, const std::vector<MarketInfoMarket>& markets)
{
    Bytes b(30, 0);
    PutAt(b, 20, date, 4);
    PutAt(b, 24, time, 4);
    PutAt(b, 28, markets.size(), 2);
    for (const MarketInfoMarket& m : markets) {
        const std::size_t at = b.size();
        b.resize(at + 70, 0);
        PutAt(b, at, m.id, 2);
        PutUtf16At(b, at + 3, m.name);
        PutBytesAt(b, at + 45, m.code);
        PutAt(b, at + 54, static_cast<std::uint16_t>(m.timeZone), 2);
        PutAt(b, at + 58, m.groups.size(), 2);
        PutAt(b, at + 60, m.start, 2);
        PutAt(b, at + 62, m.end, 2);
        for (const auto& g : m.groups) {
            const std::size_t ga = b.size();
            b.resize(ga + 70, 0);
            b[ga] = g.flag;
            PutUtf16At(b, ga + 1, g.name);
            PutBytesAt(b, ga + 43, g.code);
            b[ga + 52] = g.fields;
            for (std::size_t i = 0; i < g.begins.size() && i < 4; ++i) PutAt(b, ga + 53 + 2 * i, g.begins[i], 2);
            for (std::size_t i = 0; i < g.ends.size() && i < 4; ++i) PutAt(b, ga + 61 + 2 * i, g.ends[i], 2);
            b[ga + 69] = g.askBid;
        }
    }
    return b;
}

}  // namespace answertest
