/*
 * Pins down the helpers that turn user input and market data into the parts of an order.
 * Whole-number book prices become real prices through a divisor and a tick, with DBL_MAX standing
 * for no price; prices then become text, and texts are read back as numbers. Further tests cover
 * contract keys taken from JSON records, the merging of records, the filter for step messages and
 * text conversion into fixed buffers. Tables drive most tests, and number texts are compared with
 * the C library's own results, which assumes a dot as the decimal point.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "sdk/json/reader.h"
#include "sdk/trade/OrderEntry.h"

// Its own namespace: the tests of the area are compiled together in batches.
namespace order_entry_test {

namespace {

// The smallest int marks a price that is not there. It is not 0, so a check for 0 alone would let
// it through as a huge negative price.
constexpr int Invalid = static_cast<int>(0x80000000u);
// Put into an output before a call, so that an output left alone can be told from one set to 0.
// The double holds -7 exactly, so it can be compared with ==.
constexpr double Unchanged = -7.0;

// A book around 3500 with a divisor of 10 and a tick of 0.2.
Veko::DynItemData Book()
{
    Veko::DynItemData quote;
    // Levels lie one tick apart, as 2 / 10 is 0.2: the bids run from 3500.0 down to 3499.2 and the
    // asks from 3500.2 up to 3501.0.
    for (int level = 0; level < 5; ++level) {
        quote.Levels[level].BidPrice = 35000 - 2 * level;
        quote.Levels[level].AskPrice = 35002 + 2 * level;
    }
    // The last price, 3500.1, lies between the best bid and ask and off the tick, so a result
    // taken from it cannot be mistaken for a level.
    quote.Now = 35001;
    quote.RiseLimit = 38000;
    quote.FallLimit = 32000;
    quote.LastClose = 34990;
    return quote;
}

Json::Value Parse(const wchar_t* text)
{
    Json::Value value;
    Json::Reader().parse(text, value, false);
    return value;
}

}  // namespace

TEST(OrderEntry, GetOrderPriceByChoice)
{
    struct Case {
        // Either a plain number from 1 to 10 or a character code, so 1 and '1' are different
        // choices.
        int choice;
        int direction;
        int ticks;
        int kind;
        double price;
    };
    // 1 to 5 are the bids and 6 to 10 the asks, and their ticks are added even for direction '1':
    // 5 with one tick is 3499.2 + 0.2 = 3499.4. For '1' to '5' the direction sets the sign: '0'
    // adds ticks and any other value subtracts them, so '5' with 'x' and two ticks is 3500.1 - 0.4
    // = 3499.7. The limit choices 'd', 'e' and 'i' ignore ticks. The kind returned is separate
    // from the price: some kinds set the price to 0, while others leave the output untouched.
    const Case cases[] = {
        { 1, '0', 0, '2', 3500.0 },   { 5, '1', 1, '2', 3499.4 },   { 6, '0', 0, '2', 3500.2 },
        { 10, '0', 0, '2', 3501.0 },  { '1', '0', 0, '2', 3500.2 }, { '1', '1', 1, '2', 3499.8 },
        { '2', '0', 0, '2', 3500.4 }, { '2', '1', 0, '2', 3499.8 }, { '2', '0', 1, '2', 3500.6 },
        { '3', '0', 0, '2', 3500.6 }, { '3', '1', 0, '2', 3499.6 }, { '4', '0', 0, '2', 3500.0 },
        { '4', '1', 0, '2', 3500.2 }, { '5', '0', 2, '2', 3500.5 }, { '5', 'x', 2, '2', 3499.7 },
        { 'd', '1', 5, '2', 3800.0 }, { 'e', '0', 5, '2', 3200.0 }, { 'i', '0', 5, '2', 3800.0 },
        { 'i', '1', 5, '2', 3200.0 }, { '6', '0', 0, '1', 0.0 },    { '8', '0', 0, '1', 0.0 },
        { '9', '0', 0, '3', 0.0 },    { 'a', '1', 0, '3', 0.0 },    { 'b', '0', 0, 'G', 0.0 },
        { 'c', '0', 0, 'G', 0.0 },    { 'o', '0', 0, 'o', Unchanged }, { 'w', '1', 0, 'w', Unchanged },
        { 'g', '0', 0, '2', Unchanged }, { 'h', '0', 0, '2', Unchanged }, { 'j', '0', 0, '2', Unchanged },
        { 0, '0', 0, '2', Unchanged }, { 11, '0', 0, '2', Unchanged }, { -1, '0', 0, '2', Unchanged },
    };
    const Veko::DynItemData quote = Book();
    for (const Case& c : cases) {
        double price = Unchanged;
        EXPECT_EQ(GetOrderPrice(quote, 10, 0.2, c.direction, c.choice, c.ticks, &price, false, false), c.kind)
            << c.choice;
        // Dividing by 10 and adding multiples of 0.2 is not exact in binary, hence the tolerance.
        // The untouched outputs still pass, as -7 equals itself.
        EXPECT_NEAR(price, c.price, 1e-9) << c.choice << " " << char(c.direction);
    }
    // The price output may be null when only the kind is wanted.
    EXPECT_EQ(GetOrderPrice(quote, 10, 0.2, '0', '1', 0, nullptr, false, false), '2');
}

TEST(OrderEntry, ComputeOrderPriceFallbacks)
{
    Veko::DynItemData quote = Book();
    // 35000 / 10 less one tick of 0.2. The fourth argument counts ticks and may be negative.
    EXPECT_DOUBLE_EQ(ComputeOrderPrice(35000, 10, 0.2, -1, &quote, false, false), 3499.8);
    // The first flag lets a missing price fall back on the quote, and the second takes that
    // permission away again. So true with true gives no price, while true with false gives the
    // last price, 3500.1.
    EXPECT_EQ(ComputeOrderPrice(0, 10, 0.2, 0, &quote, true, true), DBL_MAX);
    EXPECT_DOUBLE_EQ(ComputeOrderPrice(0, 10, 0.2, 0, &quote, true, false), 3500.1);
    EXPECT_EQ(ComputeOrderPrice(0, 10, 0.2, 0, &quote, false, false), DBL_MAX);
    EXPECT_EQ(ComputeOrderPrice(0, 10, 0.2, 0, nullptr, true, false), DBL_MAX);
    // Without a last price the fallback goes on to the previous close, 34990 / 10 = 3499.0. Once
    // that is 0 as well, no price is left.
    quote.Now = 0;
    EXPECT_DOUBLE_EQ(ComputeOrderPrice(0, 10, 0.2, 0, &quote, true, false), 3499.0);
    quote.LastClose = 0;
    EXPECT_EQ(ComputeOrderPrice(0, 10, 0.2, 0, &quote, true, false), DBL_MAX);

    // The invalid price is no price, never a price of 0.
    EXPECT_EQ(ComputeOrderPrice(Invalid, 10, 0.2, 0, &quote, false, false), DBL_MAX);
    EXPECT_EQ(ComputeOrderPrice(Invalid, 10, 0.2, 0, &quote, true, true), DBL_MAX);
    quote.Now = Invalid;
    EXPECT_EQ(ComputeOrderPrice(0, 10, 0.2, 0, &quote, true, false), DBL_MAX);

    // A divisor must be above zero. The smallest int is tried because it cannot be negated, so
    // taking its absolute value would overflow.
    for (int divisor : { 0, -10, std::numeric_limits<int>::min() })
        EXPECT_EQ(ComputeOrderPrice(35000, divisor, 0.2, 0, &quote, false, false), DBL_MAX) << divisor;

    // An empty level with the fallback takes the last price.
    Veko::DynItemData thin = Book();
    // Choice '1' with direction '0' starts from the best ask, so emptying that level is what sends
    // the call to the fallback.
    thin.Levels[0].AskPrice = 0;
    double price = 0;
    EXPECT_EQ(GetOrderPrice(thin, 10, 0.2, '0', '1', 0, &price, true, false), '2');
    EXPECT_DOUBLE_EQ(price, 3500.1);
    EXPECT_EQ(GetOrderPrice(thin, 10, 0.2, '0', '1', 0, &price, true, true), '2');
    EXPECT_EQ(price, DBL_MAX);
    thin.Levels[0].AskPrice = Invalid;
    // Only the first ask is invalid and the second still holds 35004, yet choice '2' finds no
    // price: it is counted from the best ask plus one tick, not read from the second level. The
    // book's even spacing hides this in the table above.
    EXPECT_EQ(GetOrderPrice(thin, 10, 0.2, '0', '2', 0, &price, false, false), '2');
    // The kind still comes back as '2', so a caller has to test the price itself for DBL_MAX.
    EXPECT_EQ(price, DBL_MAX);
}

TEST(OrderEntry, IsPriceOnTick)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double price;
        double tick;
        bool onTick;
    };
    // 3500.2 and 0.2 have no exact binary form, so the check needs a tolerance instead of an exact
    // remainder. The tolerance means something only within bounds: 1e12 is a whole number of ticks
    // of 1 and is still refused for its size, and a tick of 5e-9 is refused as too small. Ticks
    // that are zero, negative or not finite fit no price, while a price of 0 is on a tick of 0.2.
    const Case cases[] = {
        { 3500.2, 0.2, true },  { 3500.3, 0.2, false }, { -3500.2, 0.2, true }, { 1, 0, false },
        { 0, 0.2, true },       { 7.5, 2.5, true },     { 0.03, 0.01, true },   { 0.035, 0.01, false },
        { 1e11, 1.0, true },    { 1e12, 1.0, false },   { 1e300, 0.2, false },  { 1, 5e-9, false },
        { 1, -1e-8, false },    { 1, -0.2, false },     { 1, 1e-300, false },   { 1, nan, false },
        { 1, inf, false },      { 1, 1e300, false },    { nan, 0.2, false },    { inf, 0.2, false },
        { -inf, 0.2, false },
    };
    for (const Case& c : cases) EXPECT_EQ(IsPriceOnTick(c.price, c.tick), c.onTick) << c.price << " " << c.tick;
}

// An order price goes out as the price it is: with its tick's decimals, or the shortest text that
// reads back to it, never cut to six significant digits.
TEST(OrderEntry, OrderPriceTextKeepsEveryDigitOfThePrice)
{
    // A product such as 435 * 0.01 may miss the double nearest to 4.35 by a last bit, and the
    // tick's two decimals hide that. A tick of 1 would turn 3500.25 into 3500, so there the price
    // keeps its own digits. A tick of 0 gives no decimals to go by, so the shortest exact text is
    // used.
    const struct {
        double price;
        double tick;
        const wchar_t* text;
    } cases[] = {
        { 123456.5, 0.5, L"123456.5" },   { 1234567.0, 1, L"1234567" },   { 435 * 0.01, 0.01, L"4.35" },
        { 25603 * 0.02, 0.02, L"512.06" }, { 31416 * 0.0001, 0.0001, L"3.1416" }, { 3400, 2, L"3400" },
        { 600.1, 0.1, L"600.1" },          { 3500.25, 1, L"3500.25" },     { 1234.5678, 0, L"1234.5678" },
        { 0.1 + 0.2, 0, L"0.30000000000000004" }, { 98765432.1, 0, L"98765432.1" },
        // The tick's decimals are written out, signs kept; a half-way text that would not read
        // back as the price keeps its digits.
        { 100, 0.25, L"100.00" },          { -3.5, 0.5, L"-3.5" },         { 2.675, 0.01, L"2.675" },
        { 0.125, 0.01, L"0.125" },         { 4.35, 0.05, L"4.35" },
    };
    for (const auto& c : cases) {
        const std::wstring text = OrderPriceText(c.price, c.tick);
        EXPECT_EQ(text, c.text) << c.price << " tick " << c.tick;
        // With no tick there is nothing to round to, so the text must read back as exactly the
        // same double.
        if (c.tick == 0) {
            EXPECT_EQ(std::wcstod(text.c_str(), nullptr), c.price);
        }
    }
    // What no broker takes keeps its old form.
    EXPECT_EQ(OrderPriceText(DBL_MAX, 1), L"1.79769e+308");
    EXPECT_EQ(OrderPriceText(std::nan(""), 1), L"nan");
}

// The decimals a price is written with are the tick's; the text then is what "%.*f" writes as
// long as it reads back within a millionth of the last decimal, and otherwise reads back as the
// price itself. Prices on and off the ticks, both signs, both ends of the range.
TEST(OrderEntry, OrderPriceTextOfATicksPriceIsWhatTheCLibraryWrites)
{
    const struct {
        double tick;
        // The number of decimals needed to write the tick itself in full: 2.5e-7 is 0.00000025 and
        // needs eight.
        int decimals;
    } ticks[] = { { 1, 0 },      { 5, 0 },      { 10, 0 },      { 0.5, 1 },    { 0.2, 1 },
                  { 0.25, 2 },   { 0.1, 1 },    { 0.05, 2 },    { 0.02, 2 },   { 0.01, 2 },
                  { 0.005, 3 },  { 0.001, 3 },  { 0.0001, 4 },  { 2.5e-7, 8 }, { 1e-6, 6 } };
    // Works out which of the two rules applies before it compares. For 3500.25 with no decimals
    // the C library writes a text that reads back 0.25 away, far more than a millionth, so only
    // the exact reading is asked for. For 3500.2 with one decimal the two texts must match
    // character by character.
    const auto check = [](double price, double tick, int decimals) {
        // Room for the longest double: about 309 digits before the point, with sign, point and
        // decimals added.
        char digits[400];
        std::snprintf(digits, sizeof digits, "%.*f", decimals, price);
        const double back = std::strtod(digits, nullptr);
        const std::wstring text = OrderPriceText(price, tick);
        if (std::fabs(back - price) <= std::pow(10.0, -decimals) * 1e-6)
            EXPECT_EQ(text, std::wstring(digits, digits + std::strlen(digits))) << price << " tick " << tick;
        else
            EXPECT_EQ(std::wcstod(text.c_str(), nullptr), price) << price << " tick " << tick << ": " << text;
    };
    for (const auto& t : ticks) {
        const double unit = std::pow(10.0, t.decimals);
        for (double ticks : { 0.0, 1.0, 2.0, 3.0, 7.0, 49.0, 123.0, 9999.0, 35001.0, 1234567.0, 98765432.0 }) {
            for (double sign : { 1.0, -1.0 }) {
                // Multiplying by the tick leaves the same small binary errors as a computed price,
                // which a literal would not have.
                const double price = sign * ticks * t.tick;
                check(price, t.tick, t.decimals);
                // Off the tick by a little, by a third, by half a last decimal; beside the
                // largest count of last decimals the short way takes.
                for (double off : { 1e-12, t.tick / 3, 0.5 / unit, 0.49999 / unit, 4e-7 / unit, 2e-6 / unit })
                    check(price + off, t.tick, t.decimals);
            }
        }
        // These are counts of last decimals, so dividing by unit gives prices whose digits use
        // most of a double's precision. The bound skips results too large for the case:
        // 4503599627370495 is left out for no decimals and becomes 450359962737049.5 for one.
        for (double units : { 1099511627775.0, 1099511627776.0, 1099511627777.0, 4503599627370495.0 })
            if (units / unit < 1e15) check(units / unit, t.tick, t.decimals);
    }
    // A negative price that rounds to zero keeps its sign, as "%.*f" writes it.
    EXPECT_EQ(OrderPriceText(-1e-12, 0.01), L"-0.00");
    // Negative zero equals zero in a comparison, so the sign has to be taken from the number's
    // sign bit.
    EXPECT_EQ(OrderPriceText(-0.0, 1), L"-0");
    EXPECT_EQ(OrderPriceText(0.0, 0.5), L"0.0");
}

// Number texts read to the very double the C library reads; texts of any other form are no
// number and leave the value as it was.
TEST(OrderEntry, NumberTextValueReadsTheDoubleTheCLibraryReads)
{
    // Compares bits instead of values, because == would accept 0 where "-0" must give negative
    // zero.
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // Chosen for the edges of a double's precision: 9007199254740993 is 2^53 + 1, which no double
    // holds, so it has to round to 9007199254740992 as the C library does. Others have many
    // decimals, or leading zeros that add length but no value.
    std::vector<std::wstring> texts = {
        L"0", L"-0", L"+0", L"-0.000", L"007.0", L"3500", L"3500.2", L"0.1", L"0.3", L"2.675", L"-12.5",
        L"123456789012345", L"1234567890123456", L"9007199254740993", L"999999999999999.9",
        L"0.000000000000000000001", L"0.0000000000000000000001", L"1.0000000000000000000000",
        L"0000000000000000000001.5", L"179769313486231570000000000000000000000000000000000000000000000000000",
    };
    // Digits and points at random: every length up to 24, every place of the point.
    unsigned seed = 7;
    // The comma operator updates the seed first and then returns 15 of its upper bits, 0 to 32767.
    // Unsigned arithmetic wraps by definition, and the fixed start gives the same texts in every
    // run, so a failure can be repeated.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int length = 1; length <= 24; ++length)
        for (int round = 0; round < 40; ++round) {
            std::wstring text;
            for (int i = 0; i < length; ++i) text += static_cast<wchar_t>(L'0' + next() % 10);
            const int point = static_cast<int>(next() % static_cast<unsigned>(length + 1));
            // A point at place 0 or at the end would give ".5" or "1.", which are not number
            // texts, so those draws leave a whole number.
            if (point > 0 && point < length) text.insert(static_cast<std::size_t>(point), 1, L'.');
            // The sign goes in last; put in earlier, it would shift the place drawn for the point.
            if (next() % 3 == 0) text.insert(0, 1, next() % 2 ? L'-' : L'+');
            texts.push_back(text);
        }
    for (const std::wstring& text : texts) {
        ASSERT_TRUE(IsNumberText(text)) << text;
        const double expected = std::wcstod(text.c_str(), nullptr);
        double value = Unchanged;
        ASSERT_TRUE(NumberTextValue(text, value)) << text;
        EXPECT_TRUE(same(value, expected)) << text << ": " << value << " against " << expected;
        // Reset so that the reading through a JSON value cannot pass on the result of the call
        // before.
        value = Unchanged;
        ASSERT_TRUE(NumberOfTextValue(Json::Value(text), value)) << text;
        EXPECT_TRUE(same(value, expected)) << text;
    }
    const std::wstring no[] = { L"1.", L".5", L"1e3", L"", L"-", L" 1", L"1 ", L"\uFF11", L"1.2.3", L"0x10",
                                std::wstring(L"1\0", 2), L"a\xD800" };
    for (const std::wstring& text : no) {
        double value = Unchanged;
        EXPECT_FALSE(NumberTextValue(text, value)) << text;
        const Json::Value held(text);
        // A text that does not come back from the JSON value unchanged would test something else,
        // so it is skipped.
        if (held.asString() == text) {
            EXPECT_FALSE(NumberOfTextValue(held, value)) << text;
        }
        EXPECT_EQ(value, Unchanged) << text;
    }
    // A JSON number is refused as well: only texts count here, and nothing is taken from an array
    // that holds one.
    for (const Json::Value& other : { Json::Value(), Json::Value(5), Json::Value(0.5), Json::Value(true),
                                      Json::Value(Json::objectValue), Parse(LR"(["1"])") }) {
        double value = Unchanged;
        EXPECT_FALSE(NumberOfTextValue(other, value));
        EXPECT_EQ(value, Unchanged);
    }
}

// The C library's reading of any text value: exact for number texts, its own for the rest, 0 for
// values that are no text.
TEST(OrderEntry, WtofOfTextValueReadsEveryTextAsTheCLibraryDoes)
{
    // Unlike NumberTextValue, this follows the C library for loose forms: " 2.5" is 2.5, "1e3" is
    // 1000, "0.2abc" is 0.2 and "abc" is 0.
    for (const wchar_t* text : { L"0.5", L"-12.25", L"3500", L" 2.5", L"1e3", L"0.2abc", L"abc", L"", L".5", L"1." }) {
        EXPECT_EQ(WtofOfTextValue(Json::Value(text)), std::wcstod(text, nullptr)) << text;
        // The same text handed over as UTF-8, so both ways of making the value must read alike.
        EXPECT_EQ(WtofOfTextValue(Json::Value::fromUtf8(platform::WideToUtf8(text))), std::wcstod(text, nullptr)) << text;
    }
    // The number 5 gives 0, not 5, because it is not a text.
    for (const Json::Value& other : { Json::Value(), Json::Value(5), Json::Value(0.5), Json::Value(true) })
        EXPECT_EQ(WtofOfTextValue(other), 0.0);
}

TEST(OrderEntry, IsNumberText)
{
    for (const wchar_t* yes : { L"-12", L"+3.50", L"7", L"0", L"007.0", L"-0.000" })
        EXPECT_TRUE(IsNumberText(yes)) << yes;
    // The accepted form is at most one sign, digits, and if there is a point, digits on both sides
    // of it. Blanks, separators, exponents and hexadecimal are refused.
    const std::wstring no[] = { L"1.", L".5", L"1e3", L"1,000", L"", L"+", L"-", L" 1", L"1 ", L"\uFF11",
                                L"1.2.3", L"--1", L"+-1", L"0x10", std::wstring(L"1\0", 2) };
    for (const std::wstring& text : no) EXPECT_FALSE(IsNumberText(text)) << text;
}

TEST(OrderEntry, ToTradeContractKey)
{
    struct Case {
        const wchar_t* source;
        const wchar_t* key;  // null: the null value
    };
    // The named pair wins when both of its members are there, and a member that is no text then
    // becomes an empty one. Otherwise a whole numbered pair is copied as it is, whatever its
    // types: 1 and ["x"] stay. One member of each pair makes no key, so "54" with "ContractCode"
    // gives null.
    const Case cases[] = {
        { L"{\"ExchangeCode\":\"SHFE\",\"ContractCode\":\"cu2501\"}", L"{\"54\":\"SHFE\",\"63\":\"cu2501\"}" },
        { L"{\"ExchangeCode\":5,\"ContractCode\":\"cu2501\"}", L"{\"54\":\"\",\"63\":\"cu2501\"}" },
        { L"{\"ExchangeCode\":\"SHFE\"}", nullptr },
        { L"{\"54\":1,\"63\":[\"x\"]}", L"{\"54\":1,\"63\":[\"x\"]}" },
        { L"{\"54\":\"A\",\"63\":\"B\",\"ExchangeCode\":\"SHFE\",\"ContractCode\":\"cu\"}",
          L"{\"54\":\"SHFE\",\"63\":\"cu\"}" },
        { L"{\"54\":\"A\",\"ContractCode\":\"cu\"}", nullptr },
        { L"[\"54\",\"63\"]", nullptr },
        { L"\"text\"", nullptr },
        { L"null", nullptr },
    };
    for (const Case& c : cases) {
        Json::Value key;
        ASSERT_NO_THROW(key = ToTradeContractKey(Parse(c.source))) << c.source;
        EXPECT_EQ(key, c.key ? Parse(c.key) : Json::Value()) << c.source;
    }
}

// Never null, texts only: a null key with a side set would make a query match every contract.
TEST(OrderEntry, BuildContractKey)
{
    // The pair is chosen by presence, not by type. ExchangeCode with 7 still belongs to a whole
    // named pair, so the exchange becomes empty and "INE" is not used instead. In the row before
    // it, ContractCode is absent, so the numbered pair is taken and "SHFE" is passed over. Other
    // members, such as "112", are dropped.
    const struct {
        const wchar_t* source;
        const wchar_t* key;
    } cases[] = {
        { L"{\"ExchangeCode\":\"SHFE\",\"ContractCode\":\"rb2705\",\"54\":\"X\"}", L"{\"54\":\"SHFE\",\"63\":\"rb2705\"}" },
        { L"{\"54\":\"DCE\",\"63\":\"m2509\",\"112\":\"0\"}", L"{\"54\":\"DCE\",\"63\":\"m2509\"}" },
        { L"{\"54\":5,\"63\":[\"x\"]}", L"{\"54\":\"\",\"63\":\"\"}" },
        { L"{\"54\":\"DCE\"}", L"{\"54\":\"\",\"63\":\"\"}" },
        { L"{\"ExchangeCode\":\"SHFE\",\"63\":\"rb2705\",\"54\":\"INE\"}", L"{\"54\":\"INE\",\"63\":\"rb2705\"}" },
        { L"{\"ExchangeCode\":7,\"ContractCode\":\"rb2705\",\"54\":\"INE\",\"63\":\"x\"}",
          L"{\"54\":\"\",\"63\":\"rb2705\"}" },
        { L"null", L"{\"54\":\"\",\"63\":\"\"}" },
        { L"[1,2]", L"{\"54\":\"\",\"63\":\"\"}" },
    };
    for (const auto& c : cases) {
        const Json::Value key = Parse(c.key);
        EXPECT_EQ(BuildContractKey(Parse(c.source)), key) << c.source;
        // Each member alone reads as the key holds it, also where the record holds it.
        const Json::Value source = Parse(c.source);
        // true asks for the exchange, held under "54" in the key, and false for the contract code
        // under "63".
        for (const bool exchange : { true, false }) {
            const std::wstring text = key[exchange ? L"54" : L"63"].asString();
            EXPECT_EQ(ContractKeyText(source, exchange), text) << c.source;
            const Json::Value* member = ContractKeyMember(source, exchange);
            // A null pointer and a member that is no text both stand for the empty text in the
            // built key.
            EXPECT_EQ(member && member->isString() ? member->asString() : std::wstring(), text) << c.source;
        }
        // Both at once are the two read alone.
        const Json::Value* exchange = &Json::Value::null;
        const Json::Value* code = &Json::Value::null;
        const bool found = ContractKeyMembers(source, exchange, code);
        EXPECT_EQ(found, code != nullptr) << c.source;
        // Addresses are compared, not values: the pointers lead into source, which has to stay
        // alive while they are used.
        EXPECT_EQ(exchange, ContractKeyMember(source, true)) << c.source;
        EXPECT_EQ(code, ContractKeyMember(source, false)) << c.source;
    }
    // The member itself, not a copy; null without a whole pair.
    const Json::Value both = Parse(L"{\"ExchangeCode\":\"SHFE\",\"ContractCode\":\"rb2705\",\"54\":\"X\",\"63\":\"y\"}");
    EXPECT_EQ(ContractKeyMember(both, true), &both[L"ExchangeCode"]);
    EXPECT_EQ(ContractKeyMember(both, false), &both[L"ContractCode"]);
    const Json::Value numbered = Parse(L"{\"54\":5,\"63\":\"y\"}");
    // The member is returned even though it is a number; turning it into an empty text is left to
    // ContractKeyText and BuildContractKey.
    EXPECT_EQ(ContractKeyMember(numbered, true), &numbered[L"54"]);
    for (const wchar_t* half : { L"{\"54\":\"DCE\"}", L"{\"ContractCode\":\"rb2705\",\"54\":\"X\"}", L"[1,2]", L"null" }) {
        // The parsed record is gone after this statement, which does no harm while null is the
        // expected result; a pointer to a member would be left dangling.
        EXPECT_EQ(ContractKeyMember(Parse(half), true), nullptr) << half;
        EXPECT_EQ(ContractKeyMember(Parse(half), false), nullptr) << half;
        const Json::Value* exchange = &Json::Value::null;
        const Json::Value* code = &Json::Value::null;
        EXPECT_FALSE(ContractKeyMembers(Parse(half), exchange, code)) << half;
        EXPECT_EQ(exchange, nullptr) << half;
        EXPECT_EQ(code, nullptr) << half;
    }
}

// Texts held as UTF-8 bytes (ASCII or not) and held wide compare as their characters; no other
// value is a text.
TEST(OrderEntry, IsTextValueComparesTheCharactersWhereverTheValueHoldsThem)
{
    const std::wstring unpaired(L"a\xD800");  // not UTF-8: held wide
    // Neighbouring rows differ in one respect at a time: a shorter text on either side, upper and
    // lower case, one last character. A comparison that stops at the end of the shorter text would
    // fail the "SHF" rows.
    const struct {
        Json::Value value;
        const wchar_t* text;
        // The number 0 against "0" and null against an empty text are false: the type has to
        // match, not just the printed form.
        bool equal;
    } cases[] = {
        { Json::Value(L"SHFE"), L"SHFE", true },
        { Json::Value(L"SHFE"), L"SHF", false },
        { Json::Value(L"SHF"), L"SHFE", false },
        { Json::Value(L"shfe"), L"SHFE", false },
        { Json::Value(L""), L"", true },
        { Json::Value(L"0"), L"", false },
        { Parse(L"\"OK\""), L"OK", true },
        { Json::Value(L"市价"), L"市价", true },
        { Json::Value(L"市价"), L"市", false },
        { Json::Value(L"市价"), L"LimitPrice", false },
        { Json::Value(L"LimitPrice"), L"市价", false },
        // One character beyond ASCII is two bytes held.
        { Json::Value(L"\u00E9"), L"\u00E9", true },
        { Json::Value(L"\u00C3\u00A9"), L"\u00E9", false },
        { Json::Value(L"\U0001F600"), L"\U0001F600", true },
        // Beyond ASCII the text's characters are compared one by one, whatever their byte count.
        { Json::Value(L"市价"), L"市场", false },
        { Json::Value(L"市价格"), L"市价", false },
        { Json::Value(L"rb市价2705"), L"rb市价2705", true },
        { Json::Value(L"rb市价2705"), L"rb市价2706", false },
        { Json::Value(L"\U0010FFFF\u07FF\u0800"), L"\U0010FFFF\u07FF\u0800", true },
        { Json::Value(L"\U0010FFFF"), L"\U0010FFFE", false },
        { Json::Value(L"a"), unpaired.c_str(), false },
        { Json::Value(L"\uFFFD"), L"\x110000", false },
        { Json::Value(unpaired), unpaired.c_str(), true },
        { Json::Value(unpaired), L"a", false },
        { Json::Value(0), L"0", false },
        { Json::Value(true), L"true", false },
        { Json::Value(), L"", false },
        { Parse(L"{\"OK\":\"OK\"}"), L"OK", false },
        { Parse(L"[\"OK\"]"), L"OK", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTextValue(c.value, c.text), c.equal) << c.value.toStyledString();
}

TEST(OrderEntry, CompleteRecordSetsOverMembersAndMergesObjectsMemberByMember)
{
    // Only when both sides hold an object are members merged, at any depth. Anything else in over
    // replaces the base's member whole, so [1] replaces {"x":1}, and a null that is present counts
    // as a value. If over is no object at all, as with 7, the result is the base.
    const struct {
        const wchar_t* over;
        const wchar_t* base;
        const wchar_t* merged;
    } cases[] = {
        { L"{\"a\":1,\"o\":{\"x\":1}}", L"{\"a\":0,\"b\":2,\"o\":{\"x\":0,\"y\":3}}",
          L"{\"a\":1,\"b\":2,\"o\":{\"x\":1,\"y\":3}}" },
        { L"{\"o\":{\"p\":{\"q\":1}}}", L"{\"o\":{\"p\":{\"r\":2},\"s\":3}}", L"{\"o\":{\"p\":{\"q\":1,\"r\":2},\"s\":3}}" },
        { L"{\"o\":[1]}", L"{\"o\":{\"x\":1}}", L"{\"o\":[1]}" },
        { L"{\"o\":{\"x\":1}}", L"{\"o\":5}", L"{\"o\":{\"x\":1}}" },
        { L"{\"a\":null}", L"{\"a\":1}", L"{\"a\":null}" },
        // Members the record holds, null ones among them, between members it lacks.
        { L"{\"b\":null,\"d\":{\"x\":1},\"f\":0}", L"{\"a\":1,\"b\":2,\"c\":3,\"d\":{\"y\":null},\"e\":null,\"f\":{\"z\":1}}",
          L"{\"a\":1,\"b\":null,\"c\":3,\"d\":{\"x\":1,\"y\":null},\"e\":null,\"f\":0}" },
        { L"{\"a\":1}", L"null", L"{\"a\":1}" },
        { L"7", L"{\"a\":1}", L"{\"a\":1}" },
        // Names beyond ASCII and with U+0000 in them are set and merged by their whole name.
        { L"{\"止损\":{\"价\":1},\"a\\u0000b\":2}", L"{\"止损\":{\"量\":3},\"a\":4}",
          L"{\"止损\":{\"价\":1,\"量\":3},\"a\":4,\"a\\u0000b\":2}" },
    };
    for (const auto& c : cases) {
        const Json::Value over = Parse(c.over), base = Parse(c.base), merged = Parse(c.merged);
        EXPECT_EQ(CompleteRecord(over, base), merged) << c.over;
        // Made from a copy of `over` itself, the record is the same, written alike.
        const Json::Value made = CompleteRecord(Json::Value(over), base);
        EXPECT_EQ(made, merged) << c.over;
        // Compares the written text as well, which would show differences in form that the
        // comparison of values lets pass.
        EXPECT_EQ(made.toFastString(), merged.toFastString()) << c.over;
        // Neither input may be changed by the merge, since callers may go on using both.
        EXPECT_EQ(over, Parse(c.over));
        EXPECT_EQ(base, Parse(c.base));
    }
}

TEST(OrderEntry, IsStepFunctionWanted)
{
    struct Case {
        int message;
        const wchar_t* body;
        std::set<int> functions;
        bool wanted;
    };
    // Only message 58007020 is filtered; the others are wanted even with an empty set. The number
    // under "3" is read loosely: "1001abc" and 1001.7 both count as 1001, and an empty list or an
    // unusable shape counts as 0. So {"RawContent":[]} is wanted when 0 is in the set, whereas a
    // body without "RawContent" is not wanted even then.
    const Case cases[] = {
        { 1, L"null", {}, true },
        { 58007021, L"[1]", {}, true },
        { 58007020, L"{\"RawContent\":[{\"3\":\"1001\"}]}", { 1001 }, true },
        { 58007020, L"{\"RawContent\":[{\"3\":\"1001\"}]}", { 1002 }, false },
        { 58007020, L"{\"RawContent\":[{\"3\":1001},{\"3\":\"7\"}]}", { 1001 }, true },
        { 58007020, L"{\"RawContent\":[{\"3\":\"1001abc\"}]}", { 1001 }, true },
        { 58007020, L"{\"RawContent\":[{\"3\":1001.7}]}", { 1001 }, true },
        { 58007020, L"{\"Other\":1}", { 0 }, false },
        { 58007020, L"{\"RawContent\":[]}", { 0 }, true },
        { 58007020, L"{\"RawContent\":[]}", {}, false },
        { 58007020, L"{\"RawContent\":null}", { 0 }, true },
        // Shapes that used to raise read as the number 0, or as no "RawContent".
        { 58007020, L"[{\"RawContent\":[]}]", { 0 }, false },
        { 58007020, L"\"RawContent\"", { 0 }, false },
        { 58007020, L"7", { 0 }, false },
        { 58007020, L"{\"RawContent\":{\"3\":\"1001\"}}", { 0 }, true },
        { 58007020, L"{\"RawContent\":\"1001\"}", { 1001 }, false },
        { 58007020, L"{\"RawContent\":[\"1001\"]}", { 0 }, true },
        { 58007020, L"{\"RawContent\":[null]}", { 0 }, true },
        { 58007020, L"{\"RawContent\":[{\"3\":[1001]}]}", { 0 }, true },
        { 58007020, L"{\"RawContent\":[{\"3\":{\"a\":1}}]}", { 1001 }, false },
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so the check passes only on the call's own
        // result.
        bool wanted = !c.wanted;
        ASSERT_NO_THROW(wanted = IsStepFunctionWanted(c.message, Parse(c.body), c.functions)) << c.body;
        EXPECT_EQ(wanted, c.wanted) << c.message << " " << c.body;
    }
}

TEST(OrderEntry, WideToCodePageBuffer)
{
    char buffer[8];
    // The filler has no terminator, so a conversion that left out its own would show in the
    // comparisons.
    const auto fill = [&] { std::memset(buffer, 'Z', sizeof buffer); };

    fill();
    // The size is in bytes and includes the terminator: two GBK characters take 4 bytes and the
    // zero makes 5. In UTF-8 one such character takes 3, so 4 are needed.
    EXPECT_TRUE(WideToCodePageBuffer(L"中文", buffer, 5, 936));
    EXPECT_STREQ(buffer, "\xD6\xD0\xCE\xC4");
    fill();
    EXPECT_TRUE(WideToCodePageBuffer(L"中文", buffer, 5, 0)) << "the ANSI setting is GBK";
    EXPECT_STREQ(buffer, "\xD6\xD0\xCE\xC4");
    fill();
    EXPECT_TRUE(WideToCodePageBuffer(L"中", buffer, 4, 65001));
    EXPECT_STREQ(buffer, "\xE4\xB8\xAD");
    fill();
    EXPECT_TRUE(WideToCodePageBuffer(L"", buffer, 1, 936));
    EXPECT_EQ(buffer[0], '\0');

    // Too small by one, no room at all, unknown code pages, no text: false, buffer as it was.
    const struct {
        const wchar_t* text;
        unsigned size;
        int codePage;
    } refused[] = { { L"中文", 4, 936 }, { L"中", 3, 65001 }, { L"a", 0, 936 }, { L"a", 8, 1252 },
                    { L"a", 8, -1 },     { nullptr, 8, 936 } };
    for (const auto& r : refused) {
        fill();
        EXPECT_FALSE(WideToCodePageBuffer(r.text, buffer, r.size, r.codePage)) << r.size << " " << r.codePage;
        // All eight bytes are compared by length, as the filler does not end like a C string. A
        // refused conversion may not leave even a first character behind.
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(8, 'Z'));
    }
    EXPECT_FALSE(WideToCodePageBuffer(L"a", nullptr, 8, 936));
}

TEST(OrderEntry, CodePageToWideBuffer)
{
    wchar_t buffer[4];
    const auto fill = [&] { std::wmemset(buffer, L'Z', 4); };

    fill();
    // The size counts wide characters, not bytes: two characters and the terminator make 3,
    // although the source has 4 bytes.
    EXPECT_TRUE(CodePageToWideBuffer("\xD6\xD0\xCE\xC4", buffer, 3, 936));
    EXPECT_STREQ(buffer, L"中文");
    fill();
    EXPECT_TRUE(CodePageToWideBuffer("\xE4\xB8\xAD", buffer, 2, 65001));
    EXPECT_STREQ(buffer, L"中");

    // Refusal works differently in this direction: the first character becomes the terminator and
    // the rest stays as it was. "abcd" needs 5 places and is refused with 4, the whole buffer.
    const struct {
        const char* text;
        unsigned chars;
        int codePage;
    } refused[] = { { "\xD6\xD0\xCE\xC4", 2, 936 }, { "abcd", 4, 0 }, { "a", 4, 437 }, { nullptr, 4, 936 } };
    for (const auto& r : refused) {
        fill();
        EXPECT_FALSE(CodePageToWideBuffer(r.text, buffer, r.chars, r.codePage)) << r.chars << " " << r.codePage;
        EXPECT_EQ(buffer[0], L'\0') << "the empty text is left";
        EXPECT_EQ(buffer[1], L'Z');
    }
    fill();
    // With a size of 0 there is no room even for the terminator, so the first character must not
    // be touched.
    EXPECT_FALSE(CodePageToWideBuffer("a", buffer, 0, 936));
    EXPECT_EQ(buffer[0], L'Z') << "a size of 0 writes nothing";
    EXPECT_FALSE(CodePageToWideBuffer("a", nullptr, 4, 936));
}

}  // namespace order_entry_test
