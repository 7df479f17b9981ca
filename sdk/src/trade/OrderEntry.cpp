#include "sdk/trade/OrderEntry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/codec.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "sdk/json/value_text.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr int InvalidPrice = static_cast<int>(0x80000000u);
constexpr int StepAnswerMessage = 58007020;

bool IsBuy(int direction) { return direction == '0'; }

// What a price choice takes from the quote and how many ticks it moves.
struct PricedChoice {
    int quotePrice;
    double tickSize;
    int ticks;
};

bool ChoosePrice(const Veko::DynItemData& quote, double tickSize, int direction, int choice, int ticks,
                 PricedChoice& chosen)
{
    const bool buy = IsBuy(direction);
    const auto& best = quote.Levels[0];
    const int counterPrice = buy ? best.AskPrice : best.BidPrice;
    const int sign = buy ? 1 : -1;
    if (choice >= 1 && choice <= 5) {
        chosen = { quote.Levels[choice - 1].BidPrice, tickSize, ticks };
        return true;
    }
    if (choice >= 6 && choice <= 10) {
        chosen = { quote.Levels[choice - 6].AskPrice, tickSize, ticks };
        return true;
    }
    switch (choice) {
    case '1': chosen = { counterPrice, tickSize, sign * ticks }; return true;
    case '2': chosen = { counterPrice, tickSize, sign * (ticks + 1) }; return true;
    case '3': chosen = { counterPrice, tickSize, sign * (ticks + 2) }; return true;
    case '4': chosen = { buy ? best.BidPrice : best.AskPrice, tickSize, sign * ticks }; return true;
    case '5': chosen = { quote.Now, tickSize, sign * ticks }; return true;
    case 'd': chosen = { quote.RiseLimit, 0, 0 }; return true;
    case 'e': chosen = { quote.FallLimit, 0, 0 }; return true;
    case 'i': chosen = { buy ? quote.RiseLimit : quote.FallLimit, 0, 0 }; return true;
    default: return false;
    }
}

// What an unpriced choice sends; false for the choices that keep the price as it was.
bool MarketKind(int choice, int& kind)
{
    switch (choice) {
    case '6':
    case '7':
    case '8': kind = '1'; return true;
    case '9':
    case 'a': kind = '3'; return true;
    case 'b':
    case 'c': kind = 'G'; return true;
    default: return false;
    }
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A key member's text; "" for one that is missing or no text.
std::wstring KeyText(const Json::Value* member) { return member && member->isString() ? member->asString() : std::wstring(); }

bool IsKnownCodePage(int codePage)
{
    return codePage == static_cast<int>(platform::CP_ACP) || codePage == static_cast<int>(platform::CP_GBK)
        || codePage == static_cast<int>(platform::CP_UTF8);
}

// Scaled to 1e-7 units as the price checks count; false when the value does not fit 63 bits.
bool ScaleTo64(double value, std::int64_t& scaled)
{
    const double raised = value * 10000000.0 + 0.9;
    if (!(raised >= 0) || raised >= 9223372036854775808.0) return false;
    scaled = static_cast<std::int64_t>(raised);
    return true;
}

// Member "3" read as text then as a number; every shape it cannot be read from counts as 0,
// as the empty array does, instead of raising.
int StepFunctionNumber(const Json::Value& rawContent)
{
    if (!rawContent.isArray() || rawContent.size() == 0) return 0;
    const Json::Value& first = rawContent[0u];
    if (!first.isObject()) return 0;
    const Json::Value* function = first.find(L"3", L"3" + 1);
    if (!function || function->isArray() || function->isObject()) return 0;
    return _wtoi(function->asString().c_str());
}

}  // namespace

int GetOrderPrice(const Veko::DynItemData& quote, int priceDivisor, double tickSize, int direction, int priceChoice,
                  int ticks, double* price, bool useFallback, bool emptyIsMax)
{
    PricedChoice chosen {};
    if (ChoosePrice(quote, tickSize, direction, priceChoice, ticks, chosen)) {
        if (price)
            *price = ComputeOrderPrice(chosen.quotePrice, priceDivisor, chosen.tickSize, chosen.ticks, &quote,
                                       useFallback, emptyIsMax);
        return '2';
    }
    int kind = '2';
    if (MarketKind(priceChoice, kind)) {
        if (price) *price = 0;
        return kind;
    }
    if (priceChoice >= 'o' && priceChoice <= 'w') return priceChoice;
    return '2';
}

double ComputeOrderPrice(int quotePrice, int priceDivisor, double tickSize, int ticks, const Veko::DynItemData* quote,
                         bool useFallback, bool emptyIsMax)
{
    if (emptyIsMax && quotePrice == 0) return DBL_MAX;
    if (quotePrice == 0 && useFallback && quote) {
        quotePrice = quote->Now;
        if (quotePrice == 0) quotePrice = quote->LastClose;
    }
    if (quotePrice == InvalidPrice) return DBL_MAX;
    if (priceDivisor > 0 && quotePrice != 0)
        return ticks * tickSize + static_cast<double>(quotePrice) / priceDivisor;
    return DBL_MAX;
}

// The scaled tick truncates to 0 for tiny ticks, and scaling is undefined beyond 64 bits:
// both answer false rather than divide by zero.
bool IsPriceOnTick(double price, double tickSize)
{
    if (!std::isfinite(tickSize) || tickSize <= 0 || std::fabs(tickSize - 0) < DBL_EPSILON) return false;
    if (!std::isfinite(price)) return false;
    std::int64_t scaledPrice = 0;
    std::int64_t scaledTick = 0;
    if (!ScaleTo64(std::fabs(price), scaledPrice) || !ScaleTo64(tickSize, scaledTick) || scaledTick == 0) return false;
    return scaledPrice % scaledTick == 0;
}

namespace {

// The decimals a tick is written with: 0.02 has 2, 0.5 has 1, 5 has 0; -1 when it has more than
// ten or is no tick.
int TickDecimals(double tickSize)
{
    if (!std::isfinite(tickSize) || tickSize <= 0) return -1;
    double scaled = tickSize;
    for (int decimals = 0; decimals <= 10; ++decimals, scaled *= 10)
        if (std::fabs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, scaled)) return decimals;
    return -1;
}

// 10^-decimals for 0..10 decimals, as std::pow makes it (made once: every order's price text asks).
double DecimalUnit(int decimals)
{
    static const auto units = [] {
        std::array<double, 11> made {};
        for (int i = 0; i < static_cast<int>(made.size()); ++i) made[static_cast<std::size_t>(i)] = std::pow(10.0, -i);
        return made;
    }();
    return units[static_cast<std::size_t>(decimals)];
}

bool ReadsBack(const std::wstring& text, double price)
{
    return std::wcstod(text.c_str(), nullptr) == price;
}

// 10^n for 0..22 decimals: every one of them is a double exactly.
constexpr std::array<double, 23> ExactPowersOfTen { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

// Below this many units of the last decimal the product price * 10^d is off the exact one by far
// less than the tolerance, so its nearest whole number is the rounding "%.*f" makes.
constexpr double WholeUnitsLimit = 1099511627776.0;  // 2^40

// The tick's text of a price on it, made from the whole number of last decimals: no formatter and
// no parser on every order. False where that number is too large (the general path answers).
// Units divided by 10^d round once, as the text reads back, so the tolerance test is the same.
bool WholeUnitsText(double price, int decimals, std::wstring& text)
{
    const double scaled = price * ExactPowersOfTen[static_cast<std::size_t>(decimals)];
    if (!(std::fabs(scaled) < WholeUnitsLimit)) return false;
    const auto units = static_cast<std::int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    const double readBack = static_cast<double>(units) / ExactPowersOfTen[static_cast<std::size_t>(decimals)];
    if (!(std::fabs(readBack - price) <= DecimalUnit(decimals) * 1e-6)) return false;
    wchar_t digits[32];
    wchar_t* end = digits + sizeof digits / sizeof digits[0];
    wchar_t* at = end;
    std::uint64_t rest = static_cast<std::uint64_t>(units < 0 ? -units : units);
    for (int written = 0; rest != 0 || written <= decimals; ++written) {
        if (written == decimals && decimals > 0) *--at = L'.';
        *--at = static_cast<wchar_t>(L'0' + rest % 10);
        rest /= 10;
    }
    // "%.*f" keeps the sign of a negative price that rounds to zero.
    if (std::signbit(price)) *--at = L'-';
    text.assign(at, end);
    return true;
}

}  // namespace

std::wstring OrderPriceText(double price, double tickSize)
{
    if (!std::isfinite(price) || std::fabs(price) >= 1e15) return platform::FormatW(L"%g", price);
    if (const int decimals = TickDecimals(tickSize); decimals >= 0) {
        if (std::wstring text; WholeUnitsText(price, decimals, text)) return text;
        // As "%.*f" writes it in the "C" locale, without the formatter's locale switch.
        char digits[64] = {};
        const auto written = std::to_chars(digits, digits + sizeof digits, price, std::chars_format::fixed, decimals);
        // Read back as the C locale's strtod reads it.
        double readBack = 0;
        std::from_chars(digits, written.ptr, readBack);
        // A price off its tick keeps every digit it has: the text never changes the price.
        if (std::fabs(readBack - price) <= DecimalUnit(decimals) * 1e-6) return std::wstring(digits, written.ptr);
    }
    char buffer[64] = {};
    const auto done = std::to_chars(buffer, buffer + sizeof buffer, price, std::chars_format::fixed);
    const std::wstring text(buffer, done.ptr);
    return ReadsBack(text, price) ? text : platform::FormatW(L"%.17g", price);
}

bool IsMarketPriceType(int priceChoice)
{
    return (priceChoice >= '6' && priceChoice <= '9') || (priceChoice >= 'a' && priceChoice <= 'c')
        || (priceChoice >= 'o' && priceChoice <= 'w');
}

const wchar_t* PriceTypeName(int priceChoice)
{
    switch (priceChoice) {
    case '1': return L"对手价";
    case '2': return L"对手价超一";
    case '3': return L"对手价超二";
    case '4': return L"挂单价";
    case '5': return L"最新价";
    case '6': return L"市价";
    case '7': return L"即时成交撤销";
    case '8': return L"即时成交剩余转限价";
    case '9': return L"一档剩撤";
    case 'a': return L"一档剩转限";
    case 'b': return L"五档剩撤";
    case 'c': return L"五档剩转限";
    case 'd': return L"涨停价";
    case 'e': return L"跌停价";
    case 'g': return L"止损价";
    case 'h': return L"止盈价";
    case 'i': return L"停板价";
    case 'j': return L"挂单价超一";
    case 'o': return L"市价剩余转限价";
    case 'p': return L"市价剩余撤销";
    case 'q': return L"限价FOK";
    case 'r': return L"市价FOK";
    case 's': return L"对手方最优";
    case 't': return L"本方最优";
    case 'u': return L"即时成交剩余撤销";
    case 'v': return L"最优五档即时成交剩余撤销";
    case 'w': return L"全额成交或撤销(深圳)";
    default: return L"";
    }
}

const wchar_t* PositionKindName(int code)
{
    if (code == '2') return L"今仓";
    if (code == '1') return L"昨仓";
    return L"总仓";
}

const wchar_t* GetTradeTypeName(int accountType)
{
    switch (accountType) {
    case 0:
    case 5: return L"证券";
    case 6: return L"个股期权";
    case 7: return L"黄金";
    case 8: return L"期货";
    case 9: return L"外盘";
    default: return L"期货";
    }
}

Json::Value ToTradeContractKey(const Json::Value& source)
{
    if (!source.isObject()) return Json::Value();
    Json::Value key(Json::objectValue);
    if (source.isMember(L"ExchangeCode") && source.isMember(L"ContractCode")) {
        key[L"54"] = JsonGetWString(source, L"ExchangeCode", std::wstring());
        key[L"63"] = JsonGetWString(source, L"ContractCode", std::wstring());
        return key;
    }
    if (source.isMember(L"54") && source.isMember(L"63")) {
        key[L"54"] = source[L"54"];
        key[L"63"] = source[L"63"];
        return key;
    }
    return Json::Value();
}

bool ContractKeyMembers(const Json::Value& record, const Json::Value*& exchange, const Json::Value*& code)
{
    exchange = code = nullptr;
    if (!record.isObject()) return false;
    const auto member = [&record](std::wstring_view name) { return record.find(name.data(), name.data() + name.size()); };
    for (const auto& [exchangeName, codeName] : { std::pair { L"ExchangeCode", L"ContractCode" }, std::pair { L"54", L"63" } }) {
        const Json::Value* const pairCode = member(codeName);
        if (!pairCode) continue;
        if (const Json::Value* const pairExchange = member(exchangeName)) {
            exchange = pairExchange;
            code = pairCode;
            return true;
        }
    }
    return false;
}

const Json::Value* ContractKeyMember(const Json::Value& record, bool exchange)
{
    const Json::Value* exchangeMember = nullptr;
    const Json::Value* codeMember = nullptr;
    if (!ContractKeyMembers(record, exchangeMember, codeMember)) return nullptr;
    return exchange ? exchangeMember : codeMember;
}

std::wstring ContractKeyText(const Json::Value& record, bool exchange)
{
    return KeyText(ContractKeyMember(record, exchange));
}

bool IsTextValue(const Json::Value& value, std::wstring_view text)
{
    Json::HeldText held;
    if (!Json::ViewString(value, held)) return false;
    if (held.wide) return std::wstring_view(held.wide, held.length) == text;
    // UTF-8 bytes: the text is compared as the bytes it encodes to, character by character, with
    // no wide copy of the value. A character UTF-8 cannot hold is in no text held as UTF-8.
    std::size_t at = 0;
    const auto byte = [&held, &at](unsigned expected) {
        return at < held.length && static_cast<unsigned char>(held.bytes[at++]) == expected;
    };
    for (const wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        bool same = false;
        if (code < 0x80)
            same = byte(code);
        else if (code < 0x800)
            same = byte(0xC0 | (code >> 6)) && byte(0x80 | (code & 0x3F));
        else if (code < 0x10000 && (code < 0xD800 || code > 0xDFFF))
            same = byte(0xE0 | (code >> 12)) && byte(0x80 | ((code >> 6) & 0x3F)) && byte(0x80 | (code & 0x3F));
        else if (code >= 0x10000 && code < 0x110000)
            same = byte(0xF0 | (code >> 18)) && byte(0x80 | ((code >> 12) & 0x3F)) && byte(0x80 | ((code >> 6) & 0x3F)) &&
                   byte(0x80 | (code & 0x3F));
        if (!same) return false;
    }
    return at == held.length;
}

Json::Value BuildContractKey(const Json::Value& record)
{
    const Json::Value* exchange = nullptr;
    const Json::Value* code = nullptr;
    ContractKeyMembers(record, exchange, code);
    Json::Value key(Json::objectValue);
    key[L"54"] = KeyText(exchange);
    key[L"63"] = KeyText(code);
    return key;
}

Json::Value CompleteRecord(const Json::Value& over, const Json::Value& base)
{
    if (!over.isObject()) return base;
    Json::Value merged = base.isObject() ? base : Json::Value(Json::objectValue);
    // Each member of `over` found once (an order's record is merged on the way to the send).
    for (auto it = over.begin(); it != over.end(); ++it) {
        const Json::Value& member = *it;
        const std::wstring_view name = it.nameView();
        Json::Value& slot = merged.resolveReference(name.data(), name.data() + name.size());
        if (member.isObject() && slot.isObject())
            slot = CompleteRecord(member, slot);
        else
            slot = member;
    }
    return merged;
}

Json::Value CompleteRecord(Json::Value&& over, const Json::Value& base)
{
    if (!over.isObject()) return base;
    if (!base.isObject()) return std::move(over);
    // The same record built the other way round: `base`'s members go into `over` where it has
    // none, so that only the (few) members of `base` are copied.
    // Each name found once, where the base holds it, without a copy of it: the slot is new
    // exactly when the record grew.
    for (auto it = base.begin(); it != base.end(); ++it) {
        const std::wstring_view name = it.nameView();
        const Json::ArrayIndex had = over.size();
        Json::Value& slot = over.resolveReference(name.data(), name.data() + name.size());
        if (over.size() != had)
            slot = *it;
        else if (slot.isObject() && it->isObject())
            slot = CompleteRecord(std::move(slot), *it);
    }
    return std::move(over);
}

bool IsStepFunctionWanted(int messageId, const Json::Value& body, std::set<int> functions)
{
    if (messageId != StepAnswerMessage) return true;
    if (!body.isObject()) return false;
    const Json::Value* rawContent = body.find(L"RawContent", L"RawContent" + 10);
    if (!rawContent) return false;
    return functions.contains(StepFunctionNumber(*rawContent));
}

bool IsNumberText(std::wstring_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) ++i;
    const std::size_t integerStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == integerStart) return false;
    if (i == text.size()) return true;
    if (text[i] != L'.') return false;
    const std::size_t fractionStart = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i > fractionStart && i == text.size();
}

namespace {

// IsNumberText's form read as the C library reads it. A text of at most 15 digits and 22
// decimals is its digits as a whole number divided by a power of ten: both are doubles exactly,
// and the division rounds once, to the double nearest the text, as the C library does. Longer
// texts go to the C library.
template <class Char>
bool NumberOfText(const Char* text, std::size_t length, double& value)
{
    std::size_t i = 0;
    const bool negative = i < length && text[i] == '-';
    if (i < length && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t integerStart = i;
    std::uint64_t digits = 0;
    int significant = 0, decimals = 0;
    const auto digit = [&](Char c) {
        if (digits != 0 || c != '0') ++significant;
        if (significant <= 15) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    };
    while (i < length && text[i] >= '0' && text[i] <= '9') digit(text[i++]);
    if (i == integerStart) return false;
    if (i < length) {
        if (text[i] != '.') return false;
        const std::size_t fractionStart = ++i;
        while (i < length && text[i] >= '0' && text[i] <= '9') digit(text[i++]);
        if (i == fractionStart || i != length) return false;
        decimals = static_cast<int>(i - fractionStart);
    }
    if (significant > 15 || decimals >= static_cast<int>(ExactPowersOfTen.size())) {
        const std::wstring wide(text, text + length);
        value = _wtof(wide.c_str());
        return true;
    }
    const double magnitude = static_cast<double>(digits) / ExactPowersOfTen[static_cast<std::size_t>(decimals)];
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

bool NumberTextValue(std::wstring_view text, double& value) { return NumberOfText(text.data(), text.size(), value); }

bool NumberOfTextValue(const Json::Value& text, double& value)
{
    Json::HeldText held;
    if (!Json::ViewString(text, held)) return false;
    return held.wide ? NumberOfText(held.wide, held.length, value) : NumberOfText(held.bytes, held.length, value);
}

double WtofOfTextValue(const Json::Value& text)
{
    double value = 0;
    if (NumberOfTextValue(text, value)) return value;
    return text.isString() ? _wtof(text.asString().c_str()) : 0;
}

bool WideToCodePageBuffer(const wchar_t* text, char* buffer, unsigned bufferSize, int codePage)
{
    if (!text || !IsKnownCodePage(codePage)) return false;
    std::string converted;
    if (!platform::WideToCodePage(static_cast<unsigned>(codePage), text, converted)) return false;
    if (converted.size() + 1 > bufferSize || !buffer) return false;
    std::memcpy(buffer, converted.c_str(), converted.size() + 1);
    return true;
}

bool CodePageToWideBuffer(const char* text, wchar_t* buffer, unsigned bufferChars, int codePage)
{
    if (buffer && bufferChars > 0) buffer[0] = L'\0';
    if (!text || !IsKnownCodePage(codePage)) return false;
    std::wstring converted;
    if (!platform::CodePageToWide(static_cast<unsigned>(codePage), text, converted)) return false;
    if (converted.size() + 1 > bufferChars || !buffer) return false;
    std::wmemcpy(buffer, converted.c_str(), converted.size() + 1);
    return true;
}
