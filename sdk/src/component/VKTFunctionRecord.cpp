#include <algorithm>
#include <cstring>

#include "platform/codec.h"
#include "sdk/component/VKTI.h"

namespace Veko::Interface {

namespace {
constexpr std::size_t NameUnits = sizeof(VKTFunctionRecord::name) / sizeof(char16_t);
}

std::wstring GetFunctionName(const VKTFunctionRecord& record)
{
    const char16_t* begin = record.name;
    const char16_t* end = std::find(begin, begin + NameUnits, u'\0');
    return platform::Utf16ToWide(std::u16string_view(begin, static_cast<std::size_t>(end - begin)));
}

void SetFunctionName(VKTFunctionRecord& record, std::wstring_view name)
{
    std::u16string units = platform::WideToUtf16(name);
    std::size_t count = std::min(units.size(), NameUnits - 1);
    // A surrogate pair is never cut in half.
    if (count > 0 && count < units.size() && units[count - 1] >= 0xD800 && units[count - 1] < 0xDC00) --count;
    std::fill(std::begin(record.name), std::end(record.name), u'\0');
    std::copy_n(units.begin(), count, record.name);
}

namespace {

unsigned char* Bytes(VKTFunctionRecord& record) { return reinterpret_cast<unsigned char*>(&record); }
const unsigned char* Bytes(const VKTFunctionRecord& record) { return reinterpret_cast<const unsigned char*>(&record); }

void WriteInt32(VKTFunctionRecord& record, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) Bytes(record)[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

bool InTextArea(std::size_t offset, std::size_t units)
{
    return units > 0 && offset >= offsetof(VKTFunctionRecord, name) && offset <= sizeof(VKTFunctionRecord)
        && units <= (sizeof(VKTFunctionRecord) - offset) / 2;
}

}  // namespace

void WriteRecordText(VKTFunctionRecord& record, std::size_t offset, std::size_t units, const wchar_t* text)
{
    if (!InTextArea(offset, units)) return;
    unsigned char* field = Bytes(record) + offset;
    std::memset(field, 0, units * 2);
    if (!text) return;
    const std::u16string encoded = platform::WideToUtf16(text);
    std::size_t count = std::min(encoded.size(), units - 1);
    if (count > 0 && count < encoded.size() && encoded[count - 1] >= 0xD800 && encoded[count - 1] < 0xDC00) --count;
    for (std::size_t i = 0; i < count; ++i) {
        field[2 * i] = static_cast<unsigned char>(encoded[i] & 0xFF);
        field[2 * i + 1] = static_cast<unsigned char>(encoded[i] >> 8);
    }
}

std::wstring ReadRecordText(const VKTFunctionRecord& record, std::size_t offset, std::size_t units)
{
    if (!InTextArea(offset, units)) return {};
    const unsigned char* field = Bytes(record) + offset;
    std::u16string encoded;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>(field[2 * i] | (field[2 * i + 1] << 8));
        if (unit == u'\0') break;
        encoded.push_back(unit);
    }
    return platform::Utf16ToWide(encoded);
}

void WriteTradeRequest(VKTFunctionRecord& record, std::uint32_t window, std::int32_t command, std::int32_t subCommand,
                       int callerId, int panelId)
{
    record = VKTFunctionRecord {};
    WriteInt32(record, 0, window);
    WriteInt32(record, 4, static_cast<std::uint32_t>(command));
    WriteInt32(record, VKTRecordSubCommandOffset, static_cast<std::uint32_t>(subCommand));
    const std::wstring caller = L"-" + std::to_wstring(callerId) + L"-@";
    WriteRecordText(record, VKTRecordCallerOffset, VKTRecordCallerUnits, caller.c_str());
    const std::wstring panel = L"id:" + std::to_wstring(panelId);
    WriteRecordText(record, VKTRecordPanelOffset, VKTRecordPanelUnits, panel.c_str());
}

}  // namespace Veko::Interface
