#include "quotecom/dyn_package_parser.h"

#include "quotecom/template_json.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

namespace Veko::QuoteCom {

namespace {

// Bit k of a presence mask, numbered from the high bit of the first byte; bits past its end
// read 0.
bool MaskBit(const std::uint8_t* mask, std::size_t length, std::size_t k)
{
    if (k / 8 >= length)
        return false;
    return (mask[k / 8] >> (7 - k % 8)) & 1;
}

// Fixed sizes by type code; 0 for texts and the rest, which take the full look.
constexpr std::uint8_t kFixedSize[] = { 0, 0, 0, 1, 2, 4, 4, 8, 0, 0 };

bool Fits(std::size_t position, std::size_t size, std::size_t length)
{
    return position <= length && size <= length - position;
}

constexpr std::size_t kNoFit = static_cast<std::size_t>(-1);

// The wire size of a type of fixed size; 0 for texts and the rest.
std::uint32_t FixedSize(int type)
{
    return static_cast<unsigned>(type) < sizeof kFixedSize ? kFixedSize[type] : 0u;
}

// FieldSize with the fixed-size types answered inline (the walk asks for every field);
// kNoFit when the field does not fit.
inline std::size_t SizeAt(int type, const std::uint8_t* at, const std::uint8_t* end)
{
    const std::size_t fixed = FixedSize(type);
    if (fixed == 0) {
        const std::optional<std::size_t> size = DynPackageParser::FieldSize(type, at, end);
        return size ? *size : kNoFit;
    }
    return at <= end && static_cast<std::size_t>(end - at) >= fixed ? fixed : kNoFit;
}

// The functions the handlers of a parser resolve to, looked up once per walk and called
// straight from its loops; null for a record handler the parser leaves as the base's empty one,
// which is then not called at all. GCC hands over the function a virtual call would reach;
// elsewhere a small function makes that virtual call.
using FieldHandler = void (*)(DynPackageParser*, int, const void*, int);
using RecordHandler = void (*)(DynPackageParser*, int, const std::wstring&);
using RecordFieldHandler = void (*)(DynPackageParser*, int, const std::wstring&, int, const void*, int);

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpmf-conversions"

FieldHandler FieldHandlerOf(DynPackageParser& parser)
{
    return reinterpret_cast<FieldHandler>(parser.*(&DynPackageParser::OnField));
}

RecordFieldHandler RecordFieldHandlerOf(DynPackageParser& parser)
{
    const auto found = reinterpret_cast<RecordFieldHandler>(parser.*(&DynPackageParser::OnRecordField));
    return found == reinterpret_cast<RecordFieldHandler>(&DynPackageParser::OnRecordField) ? nullptr : found;
}

RecordHandler RecordBeginHandlerOf(DynPackageParser& parser)
{
    const auto found = reinterpret_cast<RecordHandler>(parser.*(&DynPackageParser::OnRecordBegin));
    return found == reinterpret_cast<RecordHandler>(&DynPackageParser::OnRecordBegin) ? nullptr : found;
}

RecordHandler RecordEndHandlerOf(DynPackageParser& parser)
{
    const auto found = reinterpret_cast<RecordHandler>(parser.*(&DynPackageParser::OnRecordEnd));
    return found == reinterpret_cast<RecordHandler>(&DynPackageParser::OnRecordEnd) ? nullptr : found;
}

#else

FieldHandler FieldHandlerOf(DynPackageParser&)
{
    return [](DynPackageParser* parser, int id, const void* value, int type) { parser->OnField(id, value, type); };
}

RecordFieldHandler RecordFieldHandlerOf(DynPackageParser&)
{
    return [](DynPackageParser* parser, int index, const std::wstring& name, int id, const void* value, int type) {
        parser->OnRecordField(index, name, id, value, type);
    };
}

RecordHandler RecordBeginHandlerOf(DynPackageParser&)
{
    return [](DynPackageParser* parser, int index, const std::wstring& name) { parser->OnRecordBegin(index, name); };
}

RecordHandler RecordEndHandlerOf(DynPackageParser&)
{
    return [](DynPackageParser* parser, int index, const std::wstring& name) { parser->OnRecordEnd(index, name); };
}

#endif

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
    m_allSteps.clear();
    m_maskedSteps = MaskedSteps();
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
    m_allSteps = BuildItemSteps(nullptr, 0);
}

void DynPackageParser::MarkRuns(std::vector<Step>& steps)
{
    std::uint32_t run = 0, bytes = 0;
    for (std::size_t i = steps.size(); i-- > 0;) {
        Step& step = steps[i];
        const bool fixed = step.size > 0 && step.type != kTypeArray && step.type != kTypeBigArray;
        run = fixed ? run + 1 : 0;
        bytes = fixed ? bytes + step.size : 0;
        step.run = run;
        step.runBytes = bytes;
    }
    // Offsets from the start of the run each field belongs to.
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].run == 0) {
            offset = 0;
            continue;
        }
        steps[i].offset = offset;
        offset = steps[i].run == 1 ? 0 : offset + steps[i].size;
    }
}

std::vector<DynPackageParser::Step> DynPackageParser::BuildItemSteps(const std::uint8_t* mask, std::size_t maskLength) const
{
    std::vector<Step> steps;
    std::size_t scalar = 0;
    for (std::size_t i = 0; i < m_itemTypes.size(); ++i) {
        const int type = m_itemTypes[i];
        if (type == kTypeArray || type == kTypeBigArray) {
            steps.push_back({ m_itemIds[i], type });
            continue;
        }
        if (type == kTypeNone)
            break;
        if (!mask || MaskBit(mask, maskLength, scalar))
            steps.push_back({ m_itemIds[i], type, FixedSize(type) });
        ++scalar;
    }
    MarkRuns(steps);
    return steps;
}

const std::vector<DynPackageParser::Step>& DynPackageParser::ItemSteps(const std::uint8_t* mask, std::size_t maskLength)
{
    m_maskedSteps.Keep(mask, maskLength);
    m_maskedSteps.steps = BuildItemSteps(mask, maskLength);
    return m_maskedSteps.steps;
}

const std::vector<DynPackageParser::Step>& DynPackageParser::FieldSteps(ArrayTable& array, const std::uint8_t* mask,
                                                                        std::size_t maskLength)
{
    MaskedSteps& cached = array.fields;
    cached.Keep(mask, maskLength);
    cached.steps.clear();
    for (std::size_t j = 0; j < array.fieldTypes.size(); ++j) {
        const int type = array.fieldTypes[j];
        if (type == kTypeNone)
            break;
        if (maskLength > 0 && !MaskBit(mask, maskLength, j))
            continue;
        cached.steps.push_back({ array.fieldIds[j], type, FixedSize(type) });
    }
    MarkRuns(cached.steps);
    return cached.steps;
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

// The items are visited in template order as the steps list them: scalars whose mask bit is
// set, and every array; the walk ends early once the body is used up.
bool DynPackageParser::Walk(const std::uint8_t* body, int signedLength, bool skipRecords)
{
    if (!m_tablesBuilt || !body || signedLength < 0)
        return false;
    const std::size_t length = static_cast<std::size_t>(signedLength);
    OnBegin();

    std::size_t position = 2;
    const std::uint8_t* mask = nullptr;
    std::size_t maskLength = 0;
    if (m_mask) {
        if (length < 3)
            return false;
        maskLength = body[2];
        position = 3 + maskLength;
        if (position > length)
            return false;
        if (maskLength > 0)
            mask = body + 3;
    }
    const std::vector<Step>& steps = !mask                                    ? m_allSteps
        : m_maskedSteps.Matches(mask, maskLength) ? m_maskedSteps.steps
                                                  : ItemSteps(mask, maskLength);
    // Held in locals: the handlers called below may reach this object, so members would be
    // read again after every call.
    const Step* step = steps.data();
    const Step* const stepsEnd = step + steps.size();
    ArrayTable* const arrays = m_arrays.data();
    const FieldHandler onField = FieldHandlerOf(*this);
    while (step != stepsEnd && position < length) {
        const int type = step->type;
        if (type == kTypeArray || type == kTypeBigArray) {
            WalkArray(body, length, position, arrays[step->id], type, skipRecords);
            ++step;
            continue;
        }
        // A run of fields of fixed size that fits whole: each at its offset.
        if (step->run > 1 && length - position >= step->runBytes) {
            const std::uint8_t* const start = body + position - step->offset;
            position += step->runBytes;
            for (const Step* const runEnd = step + step->run; step != runEnd; ++step)
                onField(this, step->id, start + step->offset, step->type);
            continue;
        }
        std::size_t size = step->size;
        if (size == 0)
            size = SizeAt(type, body + position, body + length);
        else if (length - position < size)
            size = kNoFit;
        if (size == kNoFit)
            return false;
        onField(this, step->id, body + position, type);
        position += size;
        ++step;
    }
    OnEnd();
    return true;
}

// `position` moves on as far as the array was read, also when it fails.
bool DynPackageParser::WalkArray(const std::uint8_t* body, std::size_t length, std::size_t& position,
                                 ArrayTable& array, int type, bool skipRecords)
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

    const std::uint8_t* mask = nullptr;
    std::size_t maskLength = 0;
    if (array.mask) {
        if (!Fits(position, 1, length))
            return false;
        maskLength = body[position];
        if (!Fits(position + 1, maskLength, length))
            return false;
        mask = body + position + 1;
        position += 1 + maskLength;
    }

    OnArrayRecords(array.name);
    // Held in locals: the handlers called below may reach this object, so members (and
    // `position`) would be read again after every call.
    const std::vector<Step>& fields =
        array.fields.Matches(mask, maskLength) ? array.fields.steps : FieldSteps(array, mask, maskLength);
    const Step* const steps = fields.data();
    const Step* const stepsEnd = steps + fields.size();
    // Every field of a known size: they lie at fixed offsets in each record.
    const bool fixed = !fields.empty() && steps->run == fields.size();
    const std::size_t fixedBytes = fixed ? steps->runBytes : 0;
    const std::wstring& name = array.name;
    const RecordHandler onBegin = RecordBeginHandlerOf(*this);
    const RecordFieldHandler onField = RecordFieldHandlerOf(*this);
    const RecordHandler onEnd = RecordEndHandlerOf(*this);
    std::size_t at = position;
    long long r = 0;
    // The usual records, long enough for all their fields of fixed size: a loop with less to
    // carry across the calls; the first other record goes on below.
    if (fixed && onField && !skipRecords) {
        while (r < count && Fits(at, 2, length)) {
            std::uint16_t recordLength;
            std::memcpy(&recordLength, body + at, 2);
            const std::size_t L = recordLength;
            if (L < fixedBytes || length - at - 2 < fixedBytes)
                break;
            const int index = static_cast<int>(r);
            if (onBegin)
                onBegin(this, index, name);
            const std::uint8_t* const record = body + at + 2;
            for (const Step* step = steps; step != stepsEnd; ++step)
                onField(this, index, name, step->id, record + step->offset, step->type);
            at += 2 + L;
            if (onEnd)
                onEnd(this, index, name);
            ++r;
        }
    }
    for (; r < count; ++r) {
        if (!Fits(at, 2, length)) {
            position = at;
            return false;
        }
        std::uint16_t recordLength;
        std::memcpy(&recordLength, body + at, 2);
        at += 2;
        // However its fields end, a record takes the length it claims.
        const std::size_t L = recordLength;
        if (skipRecords) {
            at += L;
            continue;
        }
        const int index = static_cast<int>(r);
        if (onBegin)
            onBegin(this, index, name);
        const std::uint8_t* record = body + at;
        // A record that claims more than the body holds is read only up to the body's end; a
        // field that does not fit ends the record, as does its length.
        const std::size_t room = std::min(L, length - at);
        if (!onField) {
            // Nothing to report: the fields are only stepped over.
        } else if (fixed && room >= fixedBytes) {
            for (const Step* step = steps; step != stepsEnd; ++step)
                onField(this, index, name, step->id, record + step->offset, step->type);
        } else {
            const std::uint8_t* const recordEnd = record + room;
            std::size_t g = 0;
            for (const Step* step = steps; step != stepsEnd && g < L; ++step) {
                std::size_t size = step->size;
                if (size == 0 || room - g < size)
                    size = SizeAt(step->type, record + g, recordEnd);
                if (size == kNoFit)
                    break;
                onField(this, index, name, step->id, record + g, step->type);
                g += size;
            }
        }
        at += L;
        if (onEnd)
            onEnd(this, index, name);
    }
    position = at;
    OnArrayEnd(name);
    return true;
}

}  // namespace Veko::QuoteCom
