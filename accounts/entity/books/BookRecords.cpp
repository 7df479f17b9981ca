/*
 * Turns answer records, whose fields are texts under numeric names, into the fixed-size blocks of
 * the order and trade books, and builds and merges the records of the answer arrays. The
 * character, integer and real readers convert what FieldText returns, so a missing or non-text
 * member falls to their empty result. Texts enter a block through CopyBookText, which cuts and
 * terminates them, and comparing and reading back rely on that. The trade readers go on from
 * volume and price to an amount, which two of them write back into the record.
 */
#include "entity/books/BookRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "platform/codec.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/TextFormat.h"

namespace Veko::Account {

namespace {

void CopyField(char16_t (&destination)[BookTextUnits], const Json::Value& record, const wchar_t* field)
{
    CopyBookText(destination, FieldText(record, field));
}

}  // namespace

std::wstring FieldText(const Json::Value& record, const wchar_t* field)
{
    // One look-up; a text value decodes straight into the copy.
    if (!record.isObject()) return std::wstring();
    // find takes the name as a begin and end pointer and gives null for an absent member; unlike
    // operator[] it adds nothing to the record.
    const Json::Value* value = record.find(field, field + std::wcslen(field));
    return value && value->isString() ? value->asString() : std::wstring();
}

char FieldChar(const Json::Value& record, const wchar_t* field)
{
    const std::wstring text = FieldText(record, field);
    if (text.empty()) return 0;
    // An ASCII character is its own byte, which spares the conversion; of a character that
    // converts to two bytes only the first is returned.
    if (text[0] < 0x80) return static_cast<char>(text[0]);
    const std::string narrow = WideToAnsi(text.c_str(), 1);
    return narrow.empty() ? 0 : narrow[0];
}

std::int32_t FieldInt(const Json::Value& record, const wchar_t* field)
{
    return WStringToInt(FieldText(record, field));
}

std::int64_t FieldInt64(const Json::Value& record, const wchar_t* field)
{
    const std::wstring text = FieldText(record, field);
    // stoll throws both for a text without leading digits and for a number out of range, and
    // either gives 0. "12abc" gives 12, while a number of twenty nines gives 0, not the largest
    // value.
    try {
        std::size_t used = 0;
        return std::stoll(text, &used, 10);
    } catch (...) {
        return 0;
    }
}

double FieldReal(const Json::Value& record, const wchar_t* field)
{
    const double value = WStringToDouble(FieldText(record, field));
    return std::isfinite(value) ? value : 0.0;
}

// 1500.0 becomes "1500" by the short way. 1000000.0 and 1234.5 go to the formatter, as does
// negative zero, whose sign the integer conversion would drop.
std::wstring GeneralNumberText(double value)
{
    // "%g" writes a whole number of at most six digits as its digits alone; such amounts are
    // most of a trade book's, and the formatter is the slow part of costing one.
    if (std::fabs(value) < 1e6 && value == std::trunc(value) && !(value == 0 && std::signbit(value)))
        return std::to_wstring(static_cast<long long>(value));
    return DoubleToWString(-1, value);
}

void CopyBookText(char16_t (&destination)[BookTextUnits], const std::wstring& source)
{
    const std::u16string units = platform::WideToUtf16(source);
    // One unit is kept for the terminator, so a text of 300 units is cut to 259.
    std::size_t count = std::min(units.size(), BookTextUnits - 1);
    // A high surrogate whose partner does not fit is left out with it.
    if (count > 0 && count < units.size() && units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF) --count;
    // Units behind the terminator keep what they held before; readers must stop at the terminator.
    std::memcpy(destination, units.data(), count * sizeof(char16_t));
    destination[count] = u'\0';
}

std::wstring BookTextToWide(const char16_t* text)
{
    // The scan is bounded, so a block without a terminator yields 260 units instead of reading
    // past its end.
    std::size_t length = 0;
    while (length < BookTextUnits && text[length] != u'\0') ++length;
    return platform::Utf16ToWide(std::u16string_view(text, length));
}

int CompareBookText(const char16_t* left, const char16_t* right)
{
    // The shorter of two texts with a common start sorts first, as its terminator is the smaller
    // unit: "12" comes before "123". Digits compare as characters, so "10" comes before "9".
    for (std::size_t i = 0; i < BookTextUnits; ++i) {
        if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
        if (left[i] == u'\0') return 0;
    }
    return 0;
}

namespace {

// The fields an order record and a trade record share, read alike.
template <class Entry>
void ReadSharedFields(Entry& entry, const Json::Value& record)
{
    CopyField(entry.exchangeCode, record, L"54");
    CopyField(entry.contractCode, record, L"63");
    entry.direction = FieldChar(record, L"112");
    entry.class119 = FieldChar(record, L"119");
    entry.class125 = FieldChar(record, L"125");
    entry.openClose = FieldChar(record, L"117");
    CopyField(entry.orderNo, record, L"65");
}

}  // namespace

OrderEntry ParseOrderRecord(const Json::Value& record, std::int32_t index)
{
    OrderEntry entry;
    // The entry is copied into the buffer as bytes, so padding and the units behind each
    // terminator are zeroed too instead of holding leftovers of the stack.
    std::memset(&entry, 0, sizeof entry);
    ReadSharedFields(entry, record);
    entry.status = FieldChar(record, L"156");
    entry.volume = FieldInt(record, L"130");
    entry.tradedVolume = FieldInt(record, L"113");
    entry.cancelledVolume = FieldInt(record, L"158");
    entry.avgPrice = FieldReal(record, L"114");
    entry.kind = 6;
    entry.index = index;
    CopyField(entry.timeKey, record, L"46");
    CopyField(entry.cursor, record, L"7011");
    return entry;
}

namespace {

double TradeAmountOf(std::int32_t volume, double price)
{
    const double amount = volume * price;
    // A finite volume times a finite price can still overflow.
    return std::isfinite(amount) ? amount : 0.0;
}

}  // namespace

void WriteTradeAmount(Json::Value& record, double amount)
{
    // Volume 2 at price 3500.5 gives 7001 and writes "7001". An amount below the limit writes
    // nothing, and a "133" already in the record then stays as it is.
    if (record.isObject() && std::fabs(amount) >= 1e-6) record[L"133"] = GeneralNumberText(amount);
}

TradeEntry ParseTradeRecord(const Json::Value& record)
{
    TradeEntry entry;
    // This also leaves `index` at 0, as no field of the record fills it.
    std::memset(&entry, 0, sizeof entry);
    ReadSharedFields(entry, record);
    CopyField(entry.tradeNo, record, L"66");
    // In a trade record "113" is the volume of the trade itself; in an order record the same field
    // fills tradedVolume.
    entry.volume = FieldInt(record, L"113");
    entry.price = FieldReal(record, L"114");
    entry.amount = TradeAmountOf(entry.volume, entry.price);
    CopyField(entry.timeKey, record, L"46");
    CopyField(entry.cursor, record, L"7011");
    return entry;
}

TradeEntry ParseTradeRecordAndAmount(Json::Value& record)
{
    const TradeEntry entry = ParseTradeRecord(record);
    WriteTradeAmount(record, entry.amount);
    return entry;
}

// Reads its fields with the same readers as ParseTradeRecord but fills no 3152-byte block. A
// change to how one of them reads a field belongs in the other too, or costing and book would
// differ.
TradeCostFields ReadTradeCostFieldsAndAmount(Json::Value& record)
{
    TradeCostFields fields;
    fields.direction = FieldChar(record, L"112");
    fields.class119 = FieldChar(record, L"119");
    fields.openClose = FieldChar(record, L"117");
    fields.volume = FieldInt(record, L"113");
    fields.price = FieldReal(record, L"114");
    fields.amount = TradeAmountOf(fields.volume, fields.price);
    fields.timeKey = FieldBookText(record, L"46");
    WriteTradeAmount(record, fields.amount);
    return fields;
}

bool ReadsBackAsBookText(const std::wstring& text)
{
    return text.size() < BookTextUnits && std::all_of(text.begin(), text.end(), [](wchar_t c) {
               // U+0000 would end the text early, a lone surrogate may not survive conversion, and
               // a character above 0xFFFF takes two units, so that size() would no longer count
               // units.
               return c != 0 && (std::uint32_t(c) < 0xD800 || (std::uint32_t(c) >= 0xE000 && std::uint32_t(c) <= 0xFFFF));
           });
}

bool FieldIsBookText(const Json::Value& record, const wchar_t* field, const std::wstring& wanted)
{
    const std::wstring text = FieldText(record, field);
    // A text that reads back unchanged is compared without the round trip.
    if (ReadsBackAsBookText(text)) return text == wanted;
    char16_t book[BookTextUnits];
    CopyBookText(book, text);
    // The cut text is what counts: a field of 300 plain characters matches a wanted text of its
    // first 259, not one of all 300.
    return BookTextToWide(book) == wanted;
}

std::u16string FieldBookText(const Json::Value& record, const wchar_t* field)
{
    char16_t book[BookTextUnits];
    CopyField(book, record, field);
    return std::u16string(book);
}

void MakeAnswerHeader(Json::Value& header, int function)
{
    header[L"3"] = std::to_wstring(function);
    header[L"6"] = L"1";
    header[L"7"] = L"1";
}

void AppendAnswerRecord(int function, Json::Value& cache, const Json::Value& record)
{
    // The caches keep their records for the day.
    const Json::KeptBlocks kept;
    if (cache.isArray() && !cache.empty()) {
        cache.append(record);
        // Element 0 is the header and does not count: a header with three records gives "3".
        const std::wstring count = std::to_wstring(cache.size() - 1);
        if (!cache[0u].isObject()) cache[0u] = Json::Value(Json::objectValue);
        cache[0u][L"6"] = count;
        cache[0u][L"7"] = count;
        return;
    }
    Json::Value header(Json::objectValue);
    MakeAnswerHeader(header, function);
    cache = Json::Value(Json::arrayValue);
    cache.append(std::move(header));
    cache.append(record);
}

void AppendAnswerRecord(Json::Value& cache, const Json::Value& record) { AppendAnswerRecord(6019, cache, record); }

void FillOpenClose(Json::Value& record)
{
    const std::wstring direction = FieldText(record, L"112");
    if (direction.empty() || !FieldText(record, L"117").empty() || !record.isObject()) return;
    record[L"117"] = direction == L"0" ? L"0" : L"1";
}

void MergeRecordFields(Json::Value& target, const Json::Value& source)
{
    if (!source.isObject()) return;
    if (!target.isObject()) target = Json::Value(Json::objectValue);
    for (auto member = source.begin(); member != source.end(); ++member) {
        const Json::Value& value = *member;
        // An empty source text never clears a field: a target "117" of "1" stays "1" when the
        // source has "".
        if (value.isString() && !value.asString().empty()) target[member.name()] = value;
    }
}

}  // namespace Veko::Account
