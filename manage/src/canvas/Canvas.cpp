#include "manage/canvas/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/codec.h"

namespace Veko::Strategy {

namespace {

constexpr std::size_t NameBytes = sizeof(_outputdata::name) - 1;

const Json::Value* Member(const Json::Value& object, const wchar_t* name)
{
    // Raises for a value that is neither an object nor null, as the JSON library's look-ups do.
    return object.find(name, name + std::wcslen(name));
}

std::int32_t IntMember(const Json::Value& object, const wchar_t* name)
{
    const Json::Value* member = Member(object, name);
    return member && member->isInt() ? member->asInt() : 0;
}

double NumberMember(const Json::Value& object, const wchar_t* name)
{
    const Json::Value* member = Member(object, name);
    if (!member) return 0.0;
    const Json::ValueType type = member->type();
    return type == Json::intValue || type == Json::uintValue || type == Json::realValue ? member->asDouble() : 0.0;
}

std::wstring TextMember(const Json::Value& object, const wchar_t* name)
{
    const Json::Value* member = Member(object, name);
    return member && member->isString() ? member->asString() : std::wstring();
}

CalcParam Text(const std::wstring& text)
{
    const std::string ansi = platform::WideToAnsi(text);
    return CalcParam::MakeText(ansi.data(), ansi.size());
}

CalcParam Number(double value) { return std::isfinite(value) ? CalcParam::MakeDouble(value) : CalcParam {}; }

void ReleaseColumn(CalcParam*& column, std::uint32_t length)
{
    if (!column) return;
    for (std::uint32_t i = 0; i < length; ++i) CalcParamRelease(column[i]);
    delete[] column;
    column = nullptr;
}

// A column of `length` empty values.
CalcParam* NewColumn(std::uint32_t length) { return length ? new CalcParam[length] : nullptr; }

// The first column replaced by `length` empty values; the point count follows it. A column of
// that length already is emptied in place.
void ReplaceValues(_outputdata& record, std::uint32_t length)
{
    if (record.values && record.count == length) {
        for (std::uint32_t i = 0; i < length; ++i) CalcParamRelease(record.values[i]);
        return;
    }
    ReleaseColumn(record.values, record.count);
    record.count = 0;
    record.values = NewColumn(length);
    record.count = length;
}

void ReplaceFurther(_outputdata& record, std::uint32_t length)
{
    if (record.further && record.furtherLength == length) {
        for (std::uint32_t i = 0; i < length; ++i) CalcParamRelease(record.further[i]);
        return;
    }
    ReleaseColumn(record.further, record.furtherLength);
    record.furtherLength = 0;
    record.further = NewColumn(length);
    record.furtherLength = length;
}

// The first column at least `length` long, its values kept at their places.
void GrowValues(_outputdata& record, std::uint32_t length)
{
    if (record.count >= length) return;
    CalcParam* grown = new CalcParam[length];
    if (record.values) std::copy(record.values, record.values + record.count, grown);  // moves the holds
    delete[] record.values;
    record.values = grown;
    record.count = length;
}

// The second column at least `length` long, its values kept at their places but the last,
// which moves to the new last place.
void GrowFurther(_outputdata& record, std::uint32_t length)
{
    if (record.furtherLength >= length) return;
    CalcParam* grown = new CalcParam[length];
    if (record.further && record.furtherLength > 0) {
        std::copy(record.further, record.further + record.furtherLength - 1, grown);
        grown[length - 1] = record.further[record.furtherLength - 1];
    }
    delete[] record.further;
    record.further = grown;
    record.furtherLength = length;
}

void Set(CalcParam& slot, CalcParam value)
{
    CalcParamRelease(slot);
    slot = value;  // takes the new value's hold
}

// The chart position of a text, number, picture or icon; false for one refused.
bool XIndexOf(const Json::Value& data, std::uint32_t& x)
{
    const std::int32_t index = IntMember(data, L"XIndex");
    if (index < 0 || index >= Canvas::MaxXIndex) return false;
    x = static_cast<std::uint32_t>(index);
    return true;
}

}  // namespace

namespace {

constexpr std::wstring_view TypeName { L"Type", 4 };
constexpr std::wstring_view ValueName { L"Value", 5 };

bool IsName(std::wstring_view name, std::wstring_view wanted)
{
    if (name.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (name[i] != wanted[i]) return false;
    return true;
}

// The tagged value of a description written into `slot`, which is empty: in place, as the
// arrays of long lines are filled.
void WriteVekoVar(CalcParam& slot, const Json::Value& description)
{
    // One walk over the members finds both: descriptions are small objects.
    const Json::Value* type = nullptr;
    const Json::Value* value = nullptr;
    if (description.isObject()) {
        for (auto it = description.begin(), end = description.end(); it != end; ++it) {
            const std::wstring_view name = it.nameView();
            if (IsName(name, TypeName)) type = &*it;
            else if (IsName(name, ValueName)) value = &*it;
        }
    } else {
        Member(description, L"Type");  // raises for a value that is neither an object nor null
    }
    const std::int32_t kind = type && type->isInt() ? type->asInt() : 0;
    const auto integer = [value]() -> std::int32_t { return value && value->isInt() ? value->asInt() : 0; };
    switch (kind) {
    case CalcParam::Empty: return;
    case CalcParam::Int:
    case CalcParam::Value32: {
        const std::int32_t number = integer();
        slot.type = static_cast<std::uint8_t>(kind);
        std::memcpy(slot.payload, &number, sizeof number);
        return;
    }
    case CalcParam::Double: {
        double number = 0.0;
        if (value) {
            const Json::ValueType valueType = value->type();
            if (valueType == Json::intValue || valueType == Json::uintValue || valueType == Json::realValue) number = value->asDouble();
        }
        if (!std::isfinite(number)) return;
        slot.type = CalcParam::Double;
        std::memcpy(slot.payload, &number, sizeof number);
        return;
    }
    case CalcParam::Text:
        slot = Text(value && value->isString() ? value->asString() : std::wstring());
        return;
    default:
        slot.type = static_cast<std::uint8_t>(kind);
        return;
    }
}

}  // namespace

CalcParam VekoVarFromJson(const Json::Value& description)
{
    CalcParam value;
    WriteVekoVar(value, description);
    return value;
}

std::string OutputNameOf(const std::wstring& name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        std::size_t length = 1;
        if (name[i] >= 0xD800 && name[i] < 0xDC00 && i + 1 < name.size()) length = 2;
        const std::string piece = platform::WideToAnsi(std::wstring_view(name).substr(i, length));
        if (out.size() + piece.size() > NameBytes) break;
        out += piece;
        i += length;
    }
    return out;
}

void CopyOutputRecord(_outputdata& to, const _outputdata& from)
{
    to.ClearValues();
    std::memcpy(to.name, from.name, sizeof to.name);
    to.kind = from.kind;
    to.colour = from.colour;
    to.width = from.width;
    to.halign = from.halign;
    to.valign = from.valign;
    to.fontSize = from.fontSize;
    to.decimals = from.decimals;
    CalcParamCopy(to.attr1, from.attr1);
    CalcParamCopy(to.attr2, from.attr2);
    to.values = NewColumn(from.count);
    to.count = from.count;
    for (std::uint32_t i = 0; i < from.count; ++i) CalcParamCopy(to.values[i], from.values[i]);
    to.further = NewColumn(from.furtherLength);
    to.furtherLength = from.furtherLength;
    for (std::uint32_t i = 0; i < from.furtherLength; ++i) CalcParamCopy(to.further[i], from.further[i]);
}

_outputdata& Canvas::OutputNamed(const std::wstring& name)
{
    auto found = std::find_if(m_outputs.begin(), m_outputs.end(), [&](const auto& output) { return output.first == name; });
    if (found == m_outputs.end()) {
        m_outputs.emplace_back(name, std::make_shared<_outputdata>());
        found = std::prev(m_outputs.end());
    }
    _outputdata& record = *found->second;
    std::memset(record.name, 0, sizeof record.name);
    const std::string ansi = OutputNameOf(name);
    std::memcpy(record.name, ansi.data(), ansi.size());
    return record;
}

void Canvas::DrawLine(const std::wstring& name, const Json::Value& data, std::uint8_t kind, std::uint8_t width,
                      std::uint32_t colour, std::uint8_t lineOption)
{
    std::lock_guard lock(m_lock);
    _outputdata& record = OutputNamed(name);
    record.kind = kind;
    record.width = width;
    record.colour = static_cast<std::int32_t>(colour);
    record.decimals = lineOption;
    if (!data.isArray() || data.empty()) return;
    const std::uint32_t length = data.size();
    ReplaceValues(record, length);
    std::uint32_t i = 0;
    for (const Json::Value& element : data) WriteVekoVar(record.values[i++], element);
}

void Canvas::DrawBars(const std::wstring& name, const Json::Value& data, std::uint8_t kind)
{
    std::lock_guard lock(m_lock);
    _outputdata& record = OutputNamed(name);
    record.kind = kind;
    if (!data.isArray() || data.empty()) return;
    const std::uint32_t length = data.size();
    ReplaceValues(record, length);
    ReplaceFurther(record, 3 * length);
    for (std::uint32_t i = 0; i < length; ++i) {
        // A copy, read as a writable object: an element that is no object raises here.
        Json::Value element = data[i];
        WriteVekoVar(record.values[i], element[L"High"]);
        WriteVekoVar(record.further[i], element[L"Open"]);
        WriteVekoVar(record.further[length + i], element[L"Low"]);
        WriteVekoVar(record.further[2 * length + i], element[L"Close"]);
    }
}

void Canvas::DrawKLine(const std::wstring& name, const Json::Value& data) { DrawBars(name, data, KLineKind); }

void Canvas::DrawBarLine(const std::wstring& name, const Json::Value& data) { DrawBars(name, data, BarLineKind); }

void Canvas::DrawText(const std::wstring& name, const Json::Value& data, std::uint8_t, std::uint8_t, std::uint8_t,
                      std::uint32_t)
{
    std::lock_guard lock(m_lock);
    std::uint32_t x = 0;
    if (!XIndexOf(data, x)) return;
    const double y = NumberMember(data, L"YValue");
    const std::int32_t offset = IntMember(data, L"YOffset");
    const std::wstring text = TextMember(data, L"Text");
    _outputdata& record = OutputNamed(name);
    record.kind = TextKind;
    GrowValues(record, x + 1);
    GrowFurther(record, x + 2);
    Set(record.values[x], Number(y));
    Set(record.further[x], Text(text));
    Set(record.further[record.furtherLength - 1], CalcParam::MakeInt(offset));
}

void Canvas::DrawNumber(const std::wstring& name, const Json::Value& data, std::uint8_t, std::uint8_t, std::uint8_t,
                        std::uint32_t)
{
    std::lock_guard lock(m_lock);
    std::uint32_t x = 0;
    if (!XIndexOf(data, x)) return;
    const double y = NumberMember(data, L"YValue");
    const double number = NumberMember(data, L"Number");
    const std::int32_t precision = IntMember(data, L"Precision");
    _outputdata& record = OutputNamed(name);
    record.kind = NumberKind;
    GrowValues(record, x + 1);
    GrowFurther(record, x + 2);
    Set(record.values[x], Number(y));
    Set(record.further[x], Number(number));
    Set(record.further[record.furtherLength - 1], CalcParam::MakeInt(precision));
}

void Canvas::DrawPicture(const std::wstring& name, const Json::Value& data, std::uint8_t kind)
{
    std::lock_guard lock(m_lock);
    std::uint32_t x = 0;
    if (!XIndexOf(data, x)) return;
    const double y = NumberMember(data, L"YValue");
    const std::int32_t offset = IntMember(data, L"YOffset");
    const std::wstring file = TextMember(data, L"FileName");
    _outputdata& record = OutputNamed(name);
    record.kind = kind;
    GrowValues(record, x + 1);
    Set(record.values[x], Number(y));
    if (record.furtherLength != 2) ReplaceFurther(record, 2);
    Set(record.further[0], Text(file));
    Set(record.further[1], CalcParam::MakeInt(offset));
}

void Canvas::DrawBmp(const std::wstring& name, const Json::Value& data) { DrawPicture(name, data, BmpKind); }

void Canvas::DrawIcon(const std::wstring& name, const Json::Value& data) { DrawPicture(name, data, IconKind); }

int Canvas::GetOutputCount()
{
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_outputs.size());
}

bool Canvas::CopyOutput(OutputDataObj& holder, int index)
{
    std::lock_guard lock(m_lock);
    if (index < 0 || static_cast<std::size_t>(index) >= m_outputs.size()) return false;
    _outputdata* record = holder.GetRecord();
    if (!record) return false;
    CopyOutputRecord(*record, *m_outputs[static_cast<std::size_t>(index)].second);
    return true;
}

}  // namespace Veko::Strategy
