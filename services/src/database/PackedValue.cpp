#include "database/PackedValue.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "sdk/json/value_text.h"

namespace Veko::Platform {

namespace {

// The image: a tag byte per value, then its payload; counts and characters as base-128
// numbers, the numbers' 8 bytes as they are in memory.
enum Tag : unsigned char { NullTag, IntTag, UIntTag, RealTag, Utf8TextTag, WideTextTag, FalseTag, TrueTag, ArrayTag, ObjectTag };
// Deeper values are left as trees: the decoder recurses.
constexpr int MaxDepth = 512;
// Before the deflated image: its form and its length.
constexpr unsigned char FormByte = 0x56;
constexpr std::size_t HeaderBytes = 1 + sizeof(std::uint64_t);

void PutCount(std::string& out, std::uint64_t n)
{
    while (n >= 0x80) {
        out.push_back(static_cast<char>((n & 0x7F) | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<char>(n));
}

template <class T>
void PutBytes(std::string& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

void PutWide(std::string& out, const wchar_t* text, std::size_t length)
{
    PutCount(out, length);
    for (std::size_t i = 0; i < length; ++i) PutCount(out, static_cast<std::uint32_t>(text[i]));
}

bool PutValue(std::string& out, const Json::Value& value, int depth)
{
    switch (value.type()) {
    case Json::nullValue: out.push_back(NullTag); return true;
    case Json::intValue: out.push_back(IntTag); PutBytes(out, value.asInt64()); return true;
    case Json::uintValue: out.push_back(UIntTag); PutBytes(out, value.asUInt64()); return true;
    case Json::realValue: out.push_back(RealTag); PutBytes(out, value.asDouble()); return true;
    case Json::booleanValue: out.push_back(value.asBool() ? TrueTag : FalseTag); return true;
    case Json::stringValue: {
        Json::HeldText held;
        Json::ViewString(value, held);
        if (held.bytes) {
            out.push_back(Utf8TextTag);
            PutCount(out, held.length);
            out.append(held.bytes, held.length);
        } else {
            out.push_back(WideTextTag);
            PutWide(out, held.wide, held.length);
        }
        return true;
    }
    case Json::arrayValue:
    case Json::objectValue: {
        if (depth >= MaxDepth) return false;
        const bool object = value.isObject();
        out.push_back(object ? ObjectTag : ArrayTag);
        std::uint64_t members = 0;
        for (auto it = value.begin(); it != value.end(); ++it) ++members;
        // An array with gaps would come back without them: its elements carry no index.
        if (!object && members != value.size()) return false;
        PutCount(out, members);
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (object) {
                const std::wstring_view name = it.nameView();
                PutWide(out, name.data(), name.size());
            }
            if (!PutValue(out, *it, depth + 1)) return false;
        }
        return true;
    }
    }
    return false;
}

class ImageReader {
public:
    explicit ImageReader(std::string_view image) : m_at(image.data()), m_end(image.data() + image.size()) {}
    bool AtEnd() const { return m_at == m_end; }

    bool Value(Json::Value& value, int depth)
    {
        if (m_at == m_end) return false;
        switch (static_cast<unsigned char>(*m_at++)) {
        case NullTag: value = Json::Value(); return true;
        case IntTag: return Number<std::int64_t>(value);
        case UIntTag: return Number<std::uint64_t>(value);
        case RealTag: return Number<double>(value);
        case FalseTag: value = Json::Value(false); return true;
        case TrueTag: value = Json::Value(true); return true;
        case Utf8TextTag: {
            std::uint64_t length = 0;
            if (!Count(length) || length > static_cast<std::uint64_t>(m_end - m_at)) return false;
            value = Json::Value::fromUtf8(std::string_view(m_at, length));
            m_at += length;
            return value.isString();
        }
        case WideTextTag: {
            std::wstring text;
            if (!Wide(text)) return false;
            value = Json::Value(text);
            return true;
        }
        case ArrayTag:
        case ObjectTag: {
            const bool object = static_cast<unsigned char>(m_at[-1]) == ObjectTag;
            std::uint64_t members = 0;
            if (depth >= MaxDepth || !Count(members) || members > static_cast<std::uint64_t>(m_end - m_at)) return false;
            Json::Value made(object ? Json::objectValue : Json::arrayValue);
            std::wstring name;
            for (std::uint64_t i = 0; i < members; ++i) {
                Json::Value member;
                if (object && !Wide(name)) return false;
                if (!Value(member, depth + 1)) return false;
                if (object)
                    made.resolveReference(name.data(), name.data() + name.size()) = std::move(member);
                else
                    made.append(std::move(member));
            }
            value = std::move(made);
            return true;
        }
        default:
            return false;
        }
    }

private:
    bool Count(std::uint64_t& n)
    {
        n = 0;
        for (int shift = 0; shift < 64 && m_at != m_end; shift += 7) {
            const auto byte = static_cast<unsigned char>(*m_at++);
            n |= std::uint64_t(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return true;
        }
        return false;
    }
    template <class T>
    bool Number(Json::Value& value)
    {
        if (static_cast<std::size_t>(m_end - m_at) < sizeof(T)) return false;
        T number;
        std::memcpy(&number, m_at, sizeof(T));
        m_at += sizeof(T);
        value = Json::Value(number);
        return true;
    }
    bool Wide(std::wstring& text)
    {
        std::uint64_t length = 0;
        if (!Count(length) || length > static_cast<std::uint64_t>(m_end - m_at)) return false;
        text.resize(static_cast<std::size_t>(length));
        for (wchar_t& c : text) {
            std::uint64_t unit = 0;
            if (!Count(unit) || unit > 0xFFFFFFFFu) return false;
            c = static_cast<wchar_t>(static_cast<std::uint32_t>(unit));
        }
        return true;
    }

    const char* m_at;
    const char* m_end;
};

}  // namespace

std::string PackValue(const Json::Value& value, std::size_t smallest)
{
    try {
        std::string image;
        if (!PutValue(image, value, 0) || image.size() < smallest) return {};
        uLongf length = compressBound(static_cast<uLong>(image.size()));
        std::string deflated(HeaderBytes + length, '\0');
        // The fastest level: a record's member names repeat, which any level finds.
        if (compress2(reinterpret_cast<Bytef*>(deflated.data() + HeaderBytes), &length,
                      reinterpret_cast<const Bytef*>(image.data()), static_cast<uLong>(image.size()), Z_BEST_SPEED) != Z_OK)
            return {};
        deflated[0] = static_cast<char>(FormByte);
        const std::uint64_t imageBytes = image.size();
        std::memcpy(deflated.data() + 1, &imageBytes, sizeof(imageBytes));
        // Exactly its size: the room compressBound asked for is not kept.
        return std::string(deflated.data(), HeaderBytes + length);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

bool UnpackValue(const std::string& packed, Json::Value& value)
{
    if (packed.size() < HeaderBytes || static_cast<unsigned char>(packed[0]) != FormByte) return false;
    std::uint64_t imageBytes = 0;
    std::memcpy(&imageBytes, packed.data() + 1, sizeof(imageBytes));
    // Deflate makes at most about a thousand bytes of one.
    if (imageBytes > (packed.size() - HeaderBytes) * 1032 + 64) return false;
    std::string image(static_cast<std::size_t>(imageBytes), '\0');
    uLongf length = static_cast<uLongf>(imageBytes);
    if (uncompress(reinterpret_cast<Bytef*>(image.data()), &length, reinterpret_cast<const Bytef*>(packed.data() + HeaderBytes),
                   static_cast<uLong>(packed.size() - HeaderBytes)) != Z_OK ||
        length != imageBytes)
        return false;
    ImageReader reader(image);
    Json::Value read;
    if (!reader.Value(read, 0) || !reader.AtEnd()) return false;
    value = std::move(read);
    return true;
}

}  // namespace Veko::Platform
