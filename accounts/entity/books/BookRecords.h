// The order and trade books' fixed-size records and the STEP answer arrays they come from.
//
// An order or trade record of the books is a plain block of fixed size (2640 and 3152 bytes,
// the sizes the account's TListBuffers were made with): texts are UTF-16 units, at most 259 and
// a terminator, so keys compare by UTF-16 code unit as the books require. Nothing here holds a
// std::wstring; the records are copied in and out of the buffers as bytes, in memory only.
//
// A STEP answer array: element 0 the header ("3" function, "6" and "7" record counts), then
// data records keyed by field number with text values.
//
// Threads: none of its own; the account's accountLock guards the books and caches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/json/value.h"

namespace Veko::Account {

inline constexpr std::size_t BookTextUnits = 260;

struct OrderEntry {
    char16_t exchangeCode[BookTextUnits];
    char16_t contractCode[BookTextUnits];
    char direction;
    char class119;
    char class125;
    char status;
    char openClose;
    char16_t orderNo[BookTextUnits];
    std::int32_t volume;
    std::int32_t tradedVolume;
    std::int32_t cancelledVolume;
    double avgPrice;
    std::int32_t kind;
    std::int32_t index;
    char16_t timeKey[BookTextUnits];
    char16_t cursor[BookTextUnits];
};

struct TradeEntry {
    char16_t exchangeCode[BookTextUnits];
    char16_t contractCode[BookTextUnits];
    char direction;
    char class119;
    char class125;
    char openClose;
    char16_t orderNo[BookTextUnits];
    char16_t tradeNo[BookTextUnits];
    std::int32_t volume;
    double price;
    double amount;
    std::int32_t index;
    char16_t timeKey[BookTextUnits];
    char16_t cursor[BookTextUnits];
};

static_assert(sizeof(OrderEntry) == 2640, "the order book's record size");
static_assert(sizeof(TradeEntry) == 3152, "the trade book's record size");

// Field readers of a record: missing members and non-texts read as empty, 0 or 0.0.
std::wstring FieldText(const Json::Value& record, const wchar_t* field);
// The first byte of the text in the narrow code page; 0 for an empty or missing field.
char FieldChar(const Json::Value& record, const wchar_t* field);
// The leading decimal integer; 0 when the text does not begin with one.
std::int32_t FieldInt(const Json::Value& record, const wchar_t* field);
std::int64_t FieldInt64(const Json::Value& record, const wchar_t* field);
// The leading floating number; 0 when there is none and when it is not finite ("1e999", "nan"),
// so an overflow never reaches an average or an amount.
double FieldReal(const Json::Value& record, const wchar_t* field);
// "%g" in the C locale: six significant digits, the shorter of fixed and exponent notation.
std::wstring GeneralNumberText(double value);

// Bounded copy of a wide text into a book text (259 units at most, never half a surrogate pair).
void CopyBookText(char16_t (&destination)[BookTextUnits], const std::wstring& source);
std::wstring BookTextToWide(const char16_t* text);
// Ordinal comparison by UTF-16 code unit: below 0, 0 or above 0.
int CompareBookText(const char16_t* left, const char16_t* right);

// `index` is the record's position in the order cache.
OrderEntry ParseOrderRecord(const Json::Value& record, std::int32_t index);
TradeEntry ParseTradeRecord(const Json::Value& record);
// ParseTradeRecord, and the amount written back into the record as "133" (general format)
// when its magnitude is at least 1e-6.
TradeEntry ParseTradeRecordAndAmount(Json::Value& record);

// What the costing of a position reads of a trade record, as ParseTradeRecord reads it: the
// codes only compared, the time key and trade number as the book texts hold them.
struct TradeCostFields {
    char direction { 0 };
    char class119 { 0 };
    char openClose { 0 };
    std::int32_t volume { 0 };
    double price { 0.0 };
    double amount { 0.0 };
    std::u16string timeKey;
};
// The record's cost fields, with "133" written as ParseTradeRecordAndAmount writes it.
TradeCostFields ReadTradeCostFieldsAndAmount(Json::Value& record);
// "133" as ParseTradeRecordAndAmount writes it, for a trade of that amount.
void WriteTradeAmount(Json::Value& record, double amount);
// Whether a text reads back unchanged from a book text: characters of the basic plane that are
// no surrogates and no U+0000, within the book's units.
bool ReadsBackAsBookText(const std::wstring& text);
// Whether the record's field, cut to a book text, reads back as `wanted` (as comparing
// BookTextToWide of the parsed record's text would tell).
bool FieldIsBookText(const Json::Value& record, const wchar_t* field, const std::wstring& wanted);
// The field as a book text holds it, up to its first U+0000.
std::u16string FieldBookText(const Json::Value& record, const wchar_t* field);

// Header "3" = the function number, "6" and "7" = "1".
void MakeAnswerHeader(Json::Value& header, int function);
// Appends a copy of the record to a non-empty array cache and sets its header's counts;
// otherwise the cache becomes a new header of `function` and the record.
void AppendAnswerRecord(int function, Json::Value& cache, const Json::Value& record);
// The order cache's form: a new header is one of 6019.
void AppendAnswerRecord(Json::Value& cache, const Json::Value& record);
// The compatibility mode's open/close flag: "117" from "112" ("0" opens, anything else closes)
// when the record has a direction and no flag.
void FillOpenClose(Json::Value& record);
// Every non-empty text member of the source over the target; other members are ignored.
void MergeRecordFields(Json::Value& target, const Json::Value& source);

}  // namespace Veko::Account
