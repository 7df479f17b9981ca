#include "quotecom/dyn_package_parser.h"

#include "quotecom/template_json.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

namespace Veko::QuoteCom {

namespace {

// A presence mask inside the body; bits past its end read 0.
struct MaskView {
    const std::uint8_t* bytes { nullptr };
    std::size_t length { 0 };
};

bool MaskBit(const MaskView& mask, std::size_t k)
{
    if (k / 8 >= mask.length)
        return false;
    return (mask.bytes[k / 8] >> (7 - k % 8)) & 1;
}

// Fixed sizes by type code; 0 for texts and the rest, which take the full look.
constexpr std::uint8_t kFixedSize[] = { 0, 0, 0, 1, 2, 4, 4, 8, 0, 0 };

bool Fits(std::size_t position, std::size_t size, std::size_t length)
{
    return position <= length && size <= length - position;
}

constexpr std::size_t kNoFit = static_cast<std::size_t>(-1);

// FieldSize with the fixed-size types answered inline (the walk asks for every field);
// kNoFit when the field does not fit.
inline std::size_t SizeAt(int type, const std::uint8_t* at, const std::uint8_t* end)
{
    const std::size_t fixed = static_cast<unsigned>(type) < sizeof kFixedSize ? kFixedSize[type] : 0;
    if (fixed == 0) {
        const std::optional<std::size_t> size = DynPackageParser::FieldSize(type, at, end);
        return size ? *size : kNoFit;
    }
    return at <= end && static_cast<std::size_t>(end - at) >= fixed ? fixed : kNoFit;
}

}  // namespace

std::optional<std::size_t> DynPackageParser::FieldSize(int type, const std::uint8_t* at, const std::uint8_t* end)
{
    const std::size_t room = at <= end ? static_cast<std::size_t>(end - at) : 0;
    std::size_t size = 0;
    switch (type) {
    case kTypeAnsiText: {
        const void* zero = std::memchr(at, 0, room);
        if (!zero)
            return std::nullopt;
        return static_cast<const std::uint8_t*>(zero) - at + 1;
    }
    case kTypeUtf16Text:
        for (std::size_t i = 0; i + 1 < room; i += 2)
            if (at[i] == 0 && at[i + 1] == 0)
                return i + 2;
        return std::nullopt;
    case kTypeInt8: size = 1; break;
    case kTypeInt16: size = 2; break;
    case kTypeInt32:
    case kTypeFloat: size = 4; break;
    case kTypeDouble: size = 8; break;
    default: return 0;
    }
    if (size > room)
        return std::nullopt;
    return size;
}

void DynPackageParser::SetTemplate(const Json::Value& packetTemplate)
{
    m_template = TemplateFromJson(packetTemplate);
}

void DynPackageParser::BuildTables()
{
    m_itemTypes.clear();
    m_itemIds.clear();
    m_arrays.clear();
    m_mask = true;
    m_tablesBuilt = m_template.has_value();
    if (!m_template)
        return;
    m_mask = m_template->mask;
    for (const TemplateItem& item : m_template->items) {
        m_itemTypes.push_back(item.type);
        if (!item.IsArray()) {
            m_itemIds.push_back(item.id);
            continue;
        }
        ArrayTable array;
        array.name = item.name;
        array.mask = item.mask;
        for (const TemplateField& field : item.fields) {
            array.fieldTypes.push_back(field.type);
            array.fieldIds.push_back(field.id);
        }
        m_itemIds.push_back(static_cast<int>(m_arrays.size()));
        m_arrays.push_back(std::move(array));
    }
    BuildMaskedTables();
}

void DynPackageParser::BuildMaskedTables()
{
    const std::size_t count = m_itemTypes.size();
    m_itemLimit = count;
    m_scalarsBefore.assign(count + 1, 0);
    m_nextArray.assign(count + 1, count);
    m_scalarItems.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const int type = m_itemTypes[i];
        const bool isArray = type == kTypeArray || type == kTypeBigArray;
        if (!isArray && type == kTypeNone && m_itemLimit == count) m_itemLimit = i;
        m_scalarsBefore[i + 1] = m_scalarsBefore[i] + (isArray ? 0 : 1);
        if (!isArray) m_scalarItems.push_back(i);
    }
    for (std::size_t i = count; i-- > 0;) {
        const int type = m_itemTypes[i];
        m_nextArray[i] = type == kTypeArray || type == kTypeBigArray ? i : m_nextArray[i + 1];
    }
}

int DynPackageParser::Parse(const std::uint8_t* body, int length)
{
    if (!m_tablesBuilt)
        return 0;
    if (Walk(body, length, false))
        return 1;
    const std::string line = "\xE8\xA7\xA3\xE6\x9E\x90\xE9\x94\x99\xE8\xAF\xAF, TemplateID: " + std::to_string(GetTemplateID()) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    return 0;
}

bool DynPackageParser::Walk(const std::uint8_t* body, int signedLength, bool skipRecords)
{
    if (!m_tablesBuilt || !body || signedLength < 0)
        return false;
    const std::size_t length = static_cast<std::size_t>(signedLength);
    OnBegin();

    std::size_t position = 2;
    MaskView mask;
    bool masked = false;
    if (m_mask) {
        if (length < 3)
            return false;
        const std::size_t maskLength = body[2];
        position = 3 + maskLength;
        if (position > length)
            return false;
        masked = maskLength > 0;
        mask = { body + 3, maskLength };
    }
    if (masked) return WalkMasked(body, length, position, mask.bytes, mask.length, skipRecords);

    std::size_t scalar = 0;
    for (std::size_t i = 0; i < m_itemTypes.size() && position < length; ++i) {
        const int type = m_itemTypes[i];
        if (type == kTypeArray || type == kTypeBigArray) {
            WalkArray(body, length, position, m_arrays[static_cast<std::size_t>(m_itemIds[i])], type, skipRecords);
            continue;
        }
        if (type == kTypeNone)
            break;
        if (!masked || MaskBit(mask, scalar)) {
            const std::size_t size = SizeAt(type, body + position, body + length);
            if (size == kNoFit)
                return false;
            OnField(m_itemIds[i], body + position, type);
            position += size;
        }
        ++scalar;
    }
    OnEnd();
    return true;
}

namespace {

// The first set bit of the mask from `from` on and before `to`, or `to`; bits are numbered from
// the high bit of the first byte, and bits past the mask's end read 0.
std::size_t NextSetBit(const std::uint8_t* mask, std::size_t maskLength, std::size_t from, std::size_t to)
{
    for (std::size_t k = from; k < to;) {
        const std::size_t byte = k / 8;
        if (byte >= maskLength) return to;
        const unsigned bits = mask[byte] & (0xFFu >> (k % 8));
        if (bits != 0) {
            const std::size_t found = byte * 8 + static_cast<std::size_t>(__builtin_clz(bits) - 24);
            return found < to ? found : to;
        }
        k = (byte + 1) * 8;
    }
    return to;
}

}  // namespace

// The walk of Walk, item by item in the same order, but stepping from one set bit to the next
// instead of asking the mask about every scalar.
bool DynPackageParser::WalkMasked(const std::uint8_t* body, std::size_t length, std::size_t position,
                                  const std::uint8_t* mask, std::size_t maskLength, bool skipRecords)
{
    const int* const itemTypes = m_itemTypes.data();
    const int* const itemIds = m_itemIds.data();
    const std::size_t* const scalarsBefore = m_scalarsBefore.data();
    const std::size_t* const nextArrays = m_nextArray.data();
    const std::size_t* const scalarItems = m_scalarItems.data();
    const std::size_t limit = m_itemLimit;
    std::size_t i = 0;
    while (i < limit && position < length) {
        const std::size_t nextArray = std::min(nextArrays[i], limit);
        if (i == nextArray) {
            WalkArray(body, length, position, m_arrays[static_cast<std::size_t>(itemIds[i])], itemTypes[i],
                      skipRecords);
            ++i;
            continue;
        }
        const std::size_t end = scalarsBefore[nextArray];
        const std::size_t k = NextSetBit(mask, maskLength, scalarsBefore[i], end);
        if (k == end) {
            i = nextArray;
            continue;
        }
        i = scalarItems[k];
        const int type = itemTypes[i];
        const std::size_t size = SizeAt(type, body + position, body + length);
        if (size == kNoFit)
            return false;
        OnField(itemIds[i], body + position, type);
        position += size;
        ++i;
    }
    OnEnd();
    return true;
}

bool DynPackageParser::WalkArray(const std::uint8_t* body, std::size_t length, std::size_t& position,
                                 const ArrayTable& array, int type, bool skipRecords)
{
    long long count = 0;
    if (type == kTypeArray) {
        if (!Fits(position, 2, length))
            return false;
        std::uint16_t n;
        std::memcpy(&n, body + position, 2);
        count = n;
        position += 2;
    } else {
        if (!Fits(position, 4, length))
            return false;
        std::int32_t n;
        std::memcpy(&n, body + position, 4);
        count = n;
        position += 4;
    }
    // Every record takes at least its 2-byte length: a larger count is forged.
    if (count > static_cast<long long>((length - position) / 2))
        return false;

    OnArrayBegin(array.name, static_cast<int>(count));
    if (count <= 0)
        return true;

    MaskView mask;
    bool masked = false;
    if (array.mask) {
        if (!Fits(position, 1, length))
            return false;
        const std::size_t maskLength = body[position];
        if (!Fits(position + 1, maskLength, length))
            return false;
        mask = { body + position + 1, maskLength };
        masked = maskLength > 0;
        position += 1 + maskLength;
    }

    OnArrayRecords(array.name);
    // Held in locals: the handlers called below are virtual, so members would be read again
    // after every call.
    const std::size_t fieldCount = array.fieldTypes.size();
    const int* const fieldTypes = array.fieldTypes.data();
    const int* const fieldIds = array.fieldIds.data();
    const std::wstring& name = array.name;
    for (long long r = 0; r < count; ++r) {
        if (!Fits(position, 2, length))
            return false;
        std::uint16_t recordLength;
        std::memcpy(&recordLength, body + position, 2);
        position += 2;
        const std::size_t L = recordLength;
        if (skipRecords) {
            position += L;
            continue;
        }
        const int index = static_cast<int>(r);
        OnRecordBegin(index, name);
        const std::uint8_t* record = body + position;
        // A record that claims more than the body holds is read only up to the body's end.
        const std::uint8_t* recordEnd = body + (Fits(position, L, length) ? position + L : length);
        std::size_t g = 0;
        for (std::size_t j = 0; g < L; ++j) {
            if (j >= fieldCount || fieldTypes[j] == kTypeNone) {
                g = L;
                break;
            }
            if (masked && !MaskBit(mask, j))
                continue;
            const std::size_t size = SizeAt(fieldTypes[j], record + g, recordEnd);
            if (size == kNoFit) {
                g = L;
                break;
            }
            OnRecordField(index, name, fieldIds[j], record + g, fieldTypes[j]);
            g += size;
        }
        position += g;
        OnRecordEnd(index, name);
    }
    OnArrayEnd(name);
    return true;
}

}  // namespace Veko::QuoteCom
