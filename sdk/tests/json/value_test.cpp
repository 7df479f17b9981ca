/*
 * Checks Json::Value through its public operators: kinds, conversions, equality, order, hashing,
 * comments, offsets and ownership after copies, moves and swaps. Where order matters, the expected
 * answer comes from comparing the UTF-16LE bytes that the platform codec gives for the same texts.
 * Several tests bring one value in by different routes (built in code, parsed, copied) and require
 * the results to act alike. Indexing a non-const value creates what it does not find, so those
 * tests read through const references or compare before they index. Each test makes its own values
 * and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "sdk/json/reader.h"
#include "sdk/json/value.h"
#include "sdk/json/value_hash.h"
#include "sdk/json/writer.h"

namespace {

using Json::Value;

// The wide message of a LogicError, compared through its ANSI text.
template <typename F>
std::string logicErrorOf(F&& f)
{
    // Only LogicError is caught here. An exception of another type leaves the helper and fails the
    // calling test, and a call that throws nothing gives the marker text below, which matches no
    // expected message.
    try {
        f();
    } catch (const Json::LogicError& e) {
        return e.what();
    }
    return "<no LogicError>";
}

TEST(JsonValue, EmptyValuesOfEachKind)
{
    EXPECT_TRUE(Value(Json::nullValue).isNull());
    // An argument of the kind enumeration selects a kind with its zero payload. It is not stored
    // as a number, so this is the integer 0 whatever the numeric value of intValue.
    EXPECT_EQ(Value(Json::intValue).asInt64(), 0);
    EXPECT_EQ(Value(Json::uintValue).type(), Json::uintValue);
    EXPECT_EQ(Value(Json::realValue).asDouble(), 0.0);
    EXPECT_EQ(Value(Json::stringValue).asString(), L"");
    EXPECT_FALSE(Value(Json::booleanValue).asBool());
    EXPECT_TRUE(Value(Json::arrayValue).isArray());
    EXPECT_TRUE(Value(Json::objectValue).isObject());
    EXPECT_EQ(Value(-1).asInt64(), -1);  // sign-extended
    EXPECT_EQ(Value(Json::UInt64(5)).type(), Json::uintValue);
}

TEST(JsonValue, AssigningThroughNullBuildsContainers)
{
    Value v;
    // Indexing a null value by name turns it into an object, and the new member starts as null, so
    // the second index can do the same one level down.
    v[L"a"][L"b"] = 1;
    ASSERT_TRUE(v.isObject());
    ASSERT_TRUE(v[L"a"].isObject());
    EXPECT_EQ(v[L"a"][L"b"].asInt(), 1);

    Value a;
    // The size of an array is its highest stored index plus one: storing only index 5 gives a size
    // of 6 with a single element held.
    a[5] = 1;
    ASSERT_TRUE(a.isArray());
    EXPECT_EQ(a.size(), 6u);
    // The const reference selects the const operator, which answers a missing index with the
    // shared Value::null. The non-const operator would store an element at index 0, and the
    // distance below would be 2.
    const Value& ca = a;
    EXPECT_TRUE(ca[0].isNull());
    EXPECT_EQ(&ca[0], &Value::null);
    EXPECT_EQ(std::distance(a.begin(), a.end()), 1);  // reading added nothing
}

TEST(JsonValue, StringEndsAtFirstNulButNamesKeepFullLength)
{
    // The explicit length of 5 keeps the characters after the zero. Built from the literal alone,
    // the string would already end at "ab".
    const std::wstring withNul(L"ab\0cd", 5);
    Value v(withNul);
    EXPECT_EQ(v.asString(), L"ab");
    EXPECT_EQ(v, Value(L"ab"));
    // The fast writer ends its text with a line break, so the expected text carries one too.
    EXPECT_EQ(v.toFastString(), L"\"ab\"\n");

    Value o;
    o[withNul] = 1;
    o[L"ab"] = 2;
    EXPECT_EQ(o.size(), 2u);
    ASSERT_EQ(o.getMemberNames().size(), 2u);
    // "ab" is a prefix of the longer name and sorts before it, which puts the name with the zero
    // at index 1 although it was added first.
    EXPECT_EQ(o.getMemberNames()[1], withNul);
}

TEST(JsonValue, MembersIterateByUtf16LeBytes)
{
    struct Case {
        std::wstring first, second;
    };
    // In each case `first` must come before `second`. Code point order would fail two of them:
    // U+0100 is stored as 00 01 and precedes U+00FF, stored as FF 00. U+1F600 starts with the
    // surrogate D83D, bytes 3D D8, and precedes U+FF3D, bytes 3D FF.
    const std::vector<Case> cases = {
        { L"a", L"b" },
        { L"a", L"ab" },
        { L"\u0100", L"\u00FF" },                  // 00 01 before FF 00
        { std::wstring(1, wchar_t(0x1F600)), L"\uFF3D" },  // 3D D8 before 3D FF
        { L"\u4E2D", L"\u6587" },
    };
    for (const auto& c : cases) {
        Value v;
        // The later name goes in first, so a container that merely kept the order of insertion
        // would fail.
        v[c.second] = 2;
        v[c.first] = 1;
        const auto names = v.getMemberNames();
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], c.first);
        EXPECT_EQ(names[1], c.second);
        EXPECT_LT(Value(c.first), Value(c.second));
        // The value 1 was stored under `first`, so this ties the iterator to the member as well as
        // to the name.
        EXPECT_EQ(v.begin()->asInt(), 1);
    }
}

// Texts keep whatever characters they are given, UTF-8 carries most of them and wide
// characters the few it cannot: every text reads back, compares and is written alike.
TEST(JsonValue, TextsOfEveryCharacterReadBackCompareAndWrite)
{
    // The list mixes texts that UTF-8 can carry with lone surrogates and values past U+10FFFF. It
    // needs a wchar_t of 32 bits, and it holds no zero character, since a string value would end
    // there and could not read back whole.
    const std::vector<std::wstring> texts = {
        L"", L"plain", L"行情 自选", std::wstring(1, wchar_t(0x1F600)) + L"x", L"\u00FF", L"\u0100", L"\uFFFD",
        std::wstring(1, wchar_t(0xD83D)), std::wstring(L"a") + wchar_t(0xDC00) + L"b", std::wstring(1, wchar_t(0x110000)),
        std::wstring(1, static_cast<wchar_t>(-1)), L"\x7F\x01\"",
    };
    Json::FastWriter writer;
    for (const std::wstring& a : texts) {
        const std::string shown = platform::WideToUtf8(a);
        const Value v(a);
        EXPECT_EQ(v.asString(), a) << shown;
        EXPECT_EQ(std::wstring(v.asCString()), a) << shown;
        const wchar_t* begin = nullptr;
        const wchar_t* end = nullptr;
        ASSERT_TRUE(v.getString(&begin, &end));
        EXPECT_EQ(std::wstring(begin, end), a) << shown;
        const Value copy(v);
        EXPECT_EQ(copy, v) << shown;
        EXPECT_EQ(copy.asString(), a) << shown;
        // For a lone surrogate the bytes cannot give the text back, so the check is only that
        // writing UTF-8 directly equals writing wide text and encoding it afterwards.
        EXPECT_EQ(writer.writeUtf8(v), platform::WideToUtf8(writer.write(v))) << shown;
        for (const std::wstring& b : texts) {
            EXPECT_EQ(Value(a) == Value(b), a == b) << shown << " " << platform::WideToUtf8(b);
            // std::string compares its bytes as unsigned, which is the order wanted. If two
            // different texts encode to the same bytes, neither may be less than the other, while
            // the equality check above must still tell them apart.
            EXPECT_EQ(Value(a) < Value(b), platform::WideToUtf16LE(a) < platform::WideToUtf16LE(b))
                << shown << " " << platform::WideToUtf8(b);
        }
    }
}

// A text made from a terminated string is the text made from the same characters held in a
// std::wstring, in either form: equal, ordered and hashed alike, and read back as given.
TEST(JsonValue, TextsFromTerminatedStringsAreTheTextsOfTheirCharacters)
{
    // The last text has 300 plain characters before one outside ASCII, so code that judges a text
    // by its beginning would take it for plain and fail.
    const std::wstring texts[] = { L"", L"x", L"PositionKey", L"行情 自选", std::wstring(1, wchar_t(0x1F600)) + L"x",
                                   std::wstring(L"a") + wchar_t(0xDC00) + L"b", std::wstring(1, wchar_t(0x110000)),
                                   std::wstring(300, L'q') + L"长" };
    for (const std::wstring& text : texts) {
        const std::string shown = platform::WideToUtf8(text);
        // This constructor gets no length and has to find the terminator itself, while the one
        // below is told the length by the string.
        const Value terminated(text.c_str());
        const Value held(text);
        EXPECT_EQ(terminated, held) << shown;
        EXPECT_EQ(terminated.asString(), text) << shown;
        EXPECT_EQ(std::wstring(terminated.asCString()), text) << shown;
        EXPECT_EQ(Json::hashOf(terminated), Json::hashOf(held)) << shown;
        for (const std::wstring& other : texts) {
            // Both sides are built from pointers in one comparison and from strings in the other,
            // so the order may not depend on how a text came in.
            EXPECT_EQ(terminated < Value(other.c_str()), held < Value(other)) << shown;
        }
    }
}

TEST(JsonValue, KeyOrderMatchesUtf16LeBytesOnRandomNames)
{
    // Any mix of BMP, supplementary and lone-surrogate characters.
    const std::vector<wchar_t> alphabet = { L'a', 0x00FF, 0x0100, 0xD83D, 0xDE00, 0xFF3D, 0x1F600, 0x10000, 0xE000 };
    // The fixed seed gives the same names on every run. The unsigned arithmetic wraps by
    // definition, and the shift and mask take bits 16 to 30, giving numbers from 0 to 32767.
    unsigned seed = 7;
    auto next = [&] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
    Value v;
    for (int i = 0; i < 300; ++i) {
        std::wstring name;
        // Lengths run from 0 to 3, so the empty name and repeated names can occur. A repeat
        // overwrites the earlier member, which is why the number of names is not compared with
        // 300.
        const unsigned length = next() % 4;
        for (unsigned k = 0; k < length; ++k) name += alphabet[next() % alphabet.size()];
        v[name] = i;
    }
    const auto names = v.getMemberNames();
    for (std::size_t i = 1; i < names.size(); ++i) {
        // The comparison allows equality because names that differ as wide text may encode to the
        // same bytes, as the two characters D83D DE00 and the single 1F600 do when the codec
        // writes surrogates as they stand.
        EXPECT_LE(platform::WideToUtf16LE(names[i - 1]), platform::WideToUtf16LE(names[i]));
    }
}

// Texts alike up to a character that differs anywhere in their first forty bytes, and in
// each of UTF-8's lengths (one to four bytes, or none: the text ends there), order by their
// UTF-16LE bytes; equal texts made apart (built, parsed, copied) are equal.
TEST(JsonValue, TextsAlikeUpToAnyByteOrderByUtf16LeBytes)
{
    // Heads of 0 to 40 bytes in every mix of UTF-8 lengths, so that the first byte that differs
    // falls at each place of an eight-byte word and inside a character.
    const std::wstring pieces[] = { L"a", L"é", L"行", std::wstring(1, wchar_t(0x1F600)) };
    // The tails are all different, so two texts with the same head are equal only when their
    // indexes are. The empty tail makes one text a prefix of the others.
    const std::wstring tails[] = { L"", L"0", L"z", L"\u00E9", L"\u00FF", L"\u0100", L"行", L"\uFF3D",
                                   std::wstring(1, wchar_t(0x1F600)), std::wstring(1, wchar_t(0x10000)), L"\uE000" };
    std::vector<std::wstring> heads = { L"" };
    // Each round adds two characters, so the heads have 0, 2, 4 and so on up to 24 characters. The
    // two indexes pair the pieces as 0 and 0, 3 and 1, 2 and 2, 1 and 3, then repeat, which shifts
    // the byte position of the tail by varying amounts.
    for (int i = 0; heads.back().size() < 24; ++i) heads.push_back(heads.back() + pieces[i * 7 % 4] + pieces[i % 4]);
    Json::Reader reader;
    for (const std::wstring& head : heads) {
        std::vector<std::wstring> texts;
        for (const std::wstring& tail : tails) texts.push_back(head + tail);
        std::vector<Value> parsed(texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            Value document;
            // The text can be put between quotes unescaped because no piece or tail holds a quote,
            // a backslash or a control character.
            ASSERT_TRUE(reader.parseUtf8("[\"" + platform::WideToUtf8(texts[i]) + "\"]", document));
            // The document is destroyed at the end of this round, so the value stored here has to
            // stay valid without it.
            parsed[i] = document[0];
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Value built(texts[i]);
            const Value copy(parsed[i]);
            for (std::size_t k = 0; k < texts.size(); ++k) {
                const bool less = platform::WideToUtf16LE(texts[i]) < platform::WideToUtf16LE(texts[k]);
                const std::string shown = platform::WideToUtf8(texts[i]) + " against " + platform::WideToUtf8(texts[k]);
                // Each comparison sets a parsed text, or a copy of one, against a text built from
                // wide characters. A difference in how the two are held would show up here.
                EXPECT_EQ(built < parsed[k], less) << shown;
                EXPECT_EQ(copy < Value(texts[k]), less) << shown;
                EXPECT_EQ(built == parsed[k], i == k) << shown;
                EXPECT_EQ(copy == Value(texts[k]), i == k) << shown;
            }
        }
    }
}

// Records order by their member count, then member by member by name and value; the names
// are held shared (short names of small records), as copies of their own (long names, records
// of more than 256 members) or as the parse left them, and the order is the same every way.
TEST(JsonValue, RecordsOrderByTheirNamesWhereverTheNamesAreHeld)
{
    const std::wstring longName(40, L'n');
    using Fields = std::vector<std::pair<std::wstring, int>>;
    // Neighbouring records differ in one respect: a name one character longer, a value after equal
    // names, a name that is a prefix of the other, or two names that share their first character.
    // Each makes the comparison end at a different step.
    std::vector<Fields> kinds = {
        { { L"AccountID", 1 }, { L"Contract", 2 } },
        { { L"AccountID", 1 }, { L"Contracts", 2 } },
        { { L"AccountID", 1 }, { L"Contract", 3 } },
        { { L"Account", 1 }, { L"Contract", 2 } },
        { { L"AccountID", 1 }, { L"合约", 2 } },
        { { L"AccountID", 1 }, { L"合计", 2 } },
        { { longName, 1 } },
        { { longName + L"x", 1 } },
        { { longName, 2 } },
        { { L"", 1 } },
    };
    for (int big = 0; big < 2; ++big) {
        Fields many;
        for (int i = 0; i < 300; ++i) many.emplace_back(L"f" + std::to_wstring(i), i);
        // "zy" and "zz" sort after every name that starts with "f", so the two large records agree
        // on 300 members and differ only in the last name compared.
        many.emplace_back(big ? L"zz" : L"zy", 0);
        kinds.push_back(many);
    }
    // Each record's fields in key order, compared as the order is written down.
    auto sorted = [](Fields fields) {
        // The sort compares encoded bytes because the fields are listed in any order: "f10" is
        // added after "f9" but comes before it as a key.
        std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
            return platform::WideToUtf16LE(a.first) < platform::WideToUtf16LE(b.first);
        });
        return fields;
    };
    auto expectLess = [&](const Fields& a, const Fields& b) {
        // The count decides before any name is looked at, so a record with one member is less than
        // one with two, whatever they are called.
        if (a.size() != b.size()) return a.size() < b.size();
        const Fields x = sorted(a), y = sorted(b);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const std::string kx = platform::WideToUtf16LE(x[i].first), ky = platform::WideToUtf16LE(y[i].first);
            if (kx != ky) return kx < ky;
            // The values are all ints, so comparing them as ints agrees with the order of the
            // Values made from them.
            if (x[i].second != y[i].second) return x[i].second < y[i].second;
        }
        // Records equal in every field are not less than each other, which std::map needs in order
        // to treat them as one key.
        return false;
    };
    // Built member by member, parsed, and copies of both.
    std::vector<std::vector<Value>> made(kinds.size());
    Json::Reader reader;
    Json::FastWriter writer;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        Value built(Json::objectValue);
        for (const auto& [name, value] : kinds[i]) built[name] = value;
        Value parsed;
        // Equality takes the kind into account, so the numbers must be read back as the same
        // integer kind they were built with for the parsed record to equal the built one.
        ASSERT_TRUE(reader.parseUtf8(writer.writeUtf8(built), parsed));
        const Value builtCopy(built), parsedCopy(parsed);
        made[i] = { built, parsed, builtCopy, parsedCopy };
    }
    std::map<Value, std::size_t> index;
    // The remainder picks a different form for successive keys: built, parsed, copy of built, copy
    // of parsed. The map therefore orders keys of mixed forms against each other.
    for (std::size_t i = 0; i < kinds.size(); ++i) index.emplace(made[i][i % 4], i);
    // A smaller map would mean that two different records compared as equivalent and the second
    // was dropped.
    ASSERT_EQ(index.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const bool less = expectLess(kinds[i], kinds[k]);
            for (const Value& a : made[i]) {
                for (const Value& b : made[k]) {
                    EXPECT_EQ(a < b, less) << i << " against " << k;
                    // Every form of a record must equal every other form of it and no form of
                    // another record. With i equal to k, the line above also requires that none is
                    // less than its twin.
                    EXPECT_EQ(a == b, i == k) << i << " against " << k;
                }
            }
        }
        for (const Value& a : made[i]) {
            // The key was stored in one form and is looked up in all four, so a lookup may not
            // depend on how the names are held.
            const auto found = index.find(a);
            ASSERT_NE(found, index.end()) << i;
            EXPECT_EQ(found->second, i);
        }
    }
}

TEST(JsonValue, EqualityAndOrderFollowKinds)
{
    // The kind is part of equality: the signed 5, the unsigned 5 and the real 5 are different
    // values, although each converts to the same number.
    EXPECT_NE(Value(5), Value(Json::UInt64(5)));
    EXPECT_NE(Value(1), Value(1.0));
    // The kind is compared before the payload, so a signed 5 is less than an unsigned 0. By the
    // same rule every string comes before every bool.
    EXPECT_LT(Value(5), Value(Json::UInt64(0)));
    EXPECT_LT(Value(), Value(false));
    EXPECT_LT(Value(false), Value(true));
    EXPECT_LT(Value(L"zz"), Value(true));

    Value a, b;
    a[L"x"] = 1;
    b[L"x"] = 1;
    EXPECT_EQ(a, b);
    b[L"y"] = 0;
    EXPECT_LT(a, b);  // fewer entries first
    a[L"y"] = 1;
    // The counts are equal again, so the members decide: x is 1 in both, then y is 0 in b and 1 in
    // a.
    EXPECT_LT(b, a);
    EXPECT_GE(a, b);
    EXPECT_GT(a, b);
    EXPECT_LE(b, a);
}

TEST(JsonValue, IntegerTests)
{
    struct Case {
        Value value;
        bool isInt, isUInt, isInt64, isUInt64;
    };
    // The tests ask whether the number fits the type, not which kind holds it, so the real 3.0
    // passes all four. The limits are tried from both sides: 4294967295.0 is the largest UInt and
    // too big for Int, -2147483648.0 is the smallest Int, and 18446744073709551616.0 is 2 to the
    // 64th, one past the largest UInt64.
    const std::vector<Case> cases = {
        { Value(3.0), true, true, true, true },
        { Value(3.5), false, false, false, false },
        { Value(-1), true, false, true, false },
        { Value(Json::Int64(1) << 40), false, false, true, true },
        { Value(Json::UInt64(1) << 63), false, false, false, true },
        { Value(18446744073709551616.0), false, false, false, false },
        { Value(-2147483648.0), true, false, true, false },
        { Value(4294967295.0), false, true, true, true },
        { Value(L"1"), false, false, false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.isInt(), c.isInt) << c.value.toFastString();
        EXPECT_EQ(c.value.isUInt(), c.isUInt) << c.value.toFastString();
        EXPECT_EQ(c.value.isInt64(), c.isInt64) << c.value.toFastString();
        EXPECT_EQ(c.value.isUInt64(), c.isUInt64) << c.value.toFastString();
        EXPECT_EQ(c.value.isIntegral(), c.isInt64 || c.isUInt64);
    }
}

TEST(JsonValue, ConversionsAndTheirErrors)
{
    // Reals are cut towards zero, not rounded: 2.9 gives 2 and -2.9 gives -2.
    EXPECT_EQ(Value(2.9).asInt(), 2);
    EXPECT_EQ(Value(-2.9).asInt(), -2);
    EXPECT_EQ(Value(true).asInt(), 1);
    EXPECT_EQ(Value().asUInt64(), 0u);
    // NaN does not compare equal to zero, so it counts as true.
    EXPECT_TRUE(Value(std::nan("")).asBool());
    // Reals are written with up to 17 significant digits, enough to read the same double back. For
    // 0.1 that shows the last digit, while 100.0 and 1.5 lose their padding zeros.
    EXPECT_EQ(Value(0.1).asString(), L"0.10000000000000001");
    EXPECT_EQ(Value(100.0).asString(), L"100");
    EXPECT_EQ(Value(1.5).asString(), L"1.5");
    EXPECT_EQ(Value(1e20).asString(), L"1e+20");
    EXPECT_EQ(Value(std::numeric_limits<Json::Int64>::min()).asString(), L"-9223372036854775808");
    EXPECT_EQ(Value(false).asString(), L"false");

    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // One case below captures this object by reference, so it has to be declared before the table
    // and live as long as the calls.
    const Value object(Json::objectValue);
    // A range error names the form held and then the target: -1 is a LargestInt out of UInt range,
    // an unsigned 1 << 40 a LargestUInt. Indexing a scalar by name reports resolveReference on a
    // non-const value, which may create the member, and find on a const one, which only looks.
    const std::vector<Case> cases = {
        { [] { Value(3000000000.0).asInt(); }, "double out of Int range" },
        { [] { Value(-1).asUInt(); }, "LargestInt out of UInt range" },
        { [] { Value(Json::Int64(1) << 40).asInt(); }, "LargestInt out of Int range" },
        { [] { Value(Json::UInt64(1) << 40).asInt(); }, "LargestUInt out of Int range" },
        { [] { Value(Json::UInt64(1) << 40).asUInt(); }, "LargestUInt out of UInt range" },
        { [] { Value(-1.0).asUInt(); }, "double out of UInt range" },
        { [] { Value(Json::UInt64(1) << 63).asInt64(); }, "LargestUInt out of Int64 range" },
        { [] { Value(1e19).asInt64(); }, "double out of Int64 range" },
        { [] { Value(-1).asUInt64(); }, "LargestInt out of UInt64 range" },
        { [] { Value(-1.0).asUInt64(); }, "double out of UInt64 range" },
        { [] { Value(L"1").asInt(); }, "Value is not convertible to Int." },
        { [] { Value(L"1").asUInt(); }, "Value is not convertible to UInt." },
        { [] { Value(L"1").asInt64(); }, "Value is not convertible to Int64." },
        { [] { Value(L"1").asUInt64(); }, "Value is not convertible to UInt64." },
        { [] { Value(L"1").asDouble(); }, "Value is not convertible to double." },
        { [] { Value(L"1").asFloat(); }, "Value is not convertible to float." },
        { [] { Value(L"1").asBool(); }, "Value is not convertible to bool." },
        { [&] { object.asString(); }, "Type is not convertible to string" },
        { [] { Value(1).asCString(); }, "in Json::Value::asCString(): requires stringValue" },
        { [] { Value(1).clear(); }, "in Json::Value::clear(): requires complex value" },
        { [] { Value(1).resize(2); }, "in Json::Value::resize(): requires arrayValue" },
        { [] { Value(1)[0u]; }, "in Json::Value::operator[](ArrayIndex): requires arrayValue" },
        { [] { (void)Value(Json::arrayValue)[-1]; }, "in Json::Value::operator[](int index): index cannot be negative" },
        { [] { const Value v(1); v[0u]; }, "in Json::Value::operator[](ArrayIndex)const: requires arrayValue" },
        { [] { const Value v; v[-1]; }, "in Json::Value::operator[](int index) const: index cannot be negative" },
        { [] { Value(1)[L"a"]; }, "in Json::Value::resolveReference(key, end): requires objectValue" },
        { [] { Value(Json::arrayValue).get(L"a", 7); },
          "in Json::Value::find(key, end, found): requires objectValue or nullValue" },
        { [] { const Value v(L"s"); v[L"a"]; },
          "in Json::Value::find(key, end, found): requires objectValue or nullValue" },
        { [] { Value(true).isMember(L"a"); },
          "in Json::Value::find(key, end, found): requires objectValue or nullValue" },
        { [] { Value(1).removeMember(L"a"); }, "in Json::Value::removeMember(): requires objectValue" },
        { [] { Value(Json::arrayValue).getMemberNames(); },
          "in Json::Value::getMemberNames(), value must be objectValue" },
        { [] { Value().setComment(L"# x", 3, Json::commentBefore); },
          "in Json::Value::setComment(): Comments must start with /" },
        { [] { Value().setComment(nullptr, 0, Json::commentBefore); }, "assert json failed" },
    };
    for (const auto& c : cases) EXPECT_EQ(logicErrorOf(c.call), c.message);
}

TEST(JsonValue, ExceptionsCarryTheMessageInTheAnsiCodePage)
{
    try {
        Json::throwRuntimeError(L"读取失败");
        FAIL();
    } catch (const Json::Exception& e) {
        // The message goes in as wide text, but what() returns char, so the expected bytes are the
        // GBK encoding of the same text. Catching the base class also shows that RuntimeError
        // derives from Json::Exception.
        EXPECT_EQ(std::string(e.what()), platform::WideToGbk(L"读取失败"));
    }
    EXPECT_THROW(Json::throwLogicError(L"x"), Json::LogicError);
    EXPECT_THROW(Json::throwRuntimeError(L"x"), std::exception);
}

TEST(JsonValue, SizeEmptyResizeAndRemove)
{
    EXPECT_TRUE(Value().empty());
    // Emptiness is about null values and containers. A string is never empty in this sense, even
    // without characters, and its size is 0 even when it has some.
    EXPECT_FALSE(Value(L"").empty());
    EXPECT_EQ(Value(L"abc").size(), 0u);

    Value a(Json::arrayValue);
    a.resize(3);
    EXPECT_EQ(a.size(), 3u);
    // Growing the array stores only its last index, 2, which is enough to make the size 3. Indexes
    // 0 and 1 are not held.
    EXPECT_EQ(std::distance(a.begin(), a.end()), 1);
    // Shrinking removes the stored elements from index 1 up. That takes away the only one, so the
    // size falls to 0 and not to the 1 asked for.
    a.resize(1);
    EXPECT_EQ(a.size(), 0u);  // only index 2 was stored

    Value n;
    n.resize(0);
    EXPECT_TRUE(n.isArray());

    Value list;
    list.append(10);
    list.append(20);
    list.append(30);
    Value removed;
    ASSERT_TRUE(list.removeIndex(1, &removed));
    EXPECT_EQ(removed, Value(20));
    // The elements after the removed one move down by one index, so 30 goes from index 2 to index
    // 1 and no hole is left.
    EXPECT_EQ(list.toFastString(), L"[10,30]\n");
    EXPECT_FALSE(list.removeIndex(5, nullptr));
    // A value that is not an array gives false here instead of throwing, unlike removeMember on a
    // number, which raises a LogicError.
    EXPECT_FALSE(Value(Json::objectValue).removeIndex(0, nullptr));

    Value o;
    o[L"a"] = 1;
    o[L"b"] = 2;
    EXPECT_EQ(o.removeMember(L"a"), Value(1));
    // Removing an unknown name gives null, as does removing from a null value. This overload
    // therefore cannot tell a missing member from one that held null; the overload with pointers
    // returns a bool for that.
    EXPECT_TRUE(o.removeMember(L"zz").isNull());
    EXPECT_TRUE(Value().removeMember(L"a").isNull());
    const std::wstring b = L"b";
    EXPECT_TRUE(o.removeMember(b.data(), b.data() + 1, &removed));
    EXPECT_EQ(removed, Value(2));
    EXPECT_TRUE(o.empty());

    o[L"x"].setOffsetStart(3);
    o.clear();
    // clear() drops the members but keeps the kind, so the value stays an object and does not
    // become null.
    EXPECT_TRUE(o.isObject());
    EXPECT_EQ(o.size(), 0u);
}

TEST(JsonValue, GetFindAndMembership)
{
    EXPECT_EQ(Value().get(L"missing", 7), Value(7));
    Value o;
    o[L"a"] = Value();
    EXPECT_TRUE(o.isMember(L"a"));
    // The default is used only when the name is missing. A member that exists and holds null is
    // returned as null, not as 7.
    EXPECT_TRUE(o.get(L"a", 7).isNull());
    EXPECT_FALSE(o.isMember(std::wstring(L"b")));
    EXPECT_EQ(o.find(L"a", L"a" + 1), &o[L"a"]);
    EXPECT_TRUE(Value().getMemberNames().empty());
}

TEST(JsonValue, FindSeesEveryMemberOfSmallAndLargeMapsAndNoOther)
{
    // Maps of up to eight members are walked, larger ones searched in key order: both ways
    // find each member, and a name of equal length or a prefix finds nothing.
    for (int count : { 1, 2, 8, 9, 40 }) {
        SCOPED_TRACE(count);
        // The counts 8 and 9 lie on either side of the limit between walking and searching, so
        // both ways are tried right where the choice changes.
        Value o(Json::objectValue);
        for (int i = 0; i < count; ++i) o[L"key" + std::to_wstring(i)] = i;
        for (int i = 0; i < count; ++i) {
            const std::wstring name = L"key" + std::to_wstring(i);
            const Value* found = o.find(name.data(), name.data() + name.size());
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->asInt(), i);
        }
        // Each absent name is close to a real one: "kez0" has the length of "key0", "key" is a
        // prefix of it, "key00" begins with it, and the empty name is a prefix of all.
        for (const std::wstring missing : { L"kez0", L"key", L"key00", L"" })
            EXPECT_EQ(o.find(missing.data(), missing.data() + missing.size()), nullptr) << missing;
    }
}

TEST(JsonValue, CommentsHaveThreeSlots)
{
    Value v;
    // The length of 5 includes the line break, which is not kept: the comment reads back as the
    // four characters before it.
    v.setComment(L"// x\n", 5, Json::commentBefore);
    EXPECT_EQ(v.getComment(Json::commentBefore), L"// x");
    EXPECT_FALSE(v.hasComment(Json::commentAfter));
    v.setComment(L"/* y */", Json::commentAfter);
    EXPECT_TRUE(v.hasComment(Json::commentAfter));
    try {
        // The slot already holds a comment, and the new one is refused because it does not start
        // with a slash. The exception is swallowed so that the state left behind can be checked.
        v.setComment(L"# z", Json::commentAfter);
    } catch (const Json::LogicError&) {
    }
    EXPECT_FALSE(v.hasComment(Json::commentAfter));  // the failed slot is left empty
    EXPECT_TRUE(v.hasComment(Json::commentBefore));
}

TEST(JsonValue, CopyMoveAndSwapCarryWhatThePartsSay)
{
    Value v;
    v[L"a"][2] = L"text";
    v.setComment(L"// c", Json::commentBefore);
    v.setOffsetStart(4);
    v.setOffsetLimit(9);

    Value copy(v);
    EXPECT_EQ(copy, v);
    EXPECT_EQ(copy.getComment(Json::commentBefore), L"// c");
    EXPECT_EQ(copy.getOffsetLimit(), 9);
    // The change is made two levels down, inside an array within an object, so a copy that shared
    // its inner containers would alter v as well.
    copy[L"a"][2] = 1;
    EXPECT_EQ(v[L"a"][2], Value(L"text"));  // deep

    Value moved(std::move(copy));
    // The source of a move is read on purpose: it must be left as a null value without comments,
    // not merely as something that can be destroyed.
    EXPECT_TRUE(copy.isNull());
    EXPECT_FALSE(copy.hasComment(Json::commentBefore));
    EXPECT_EQ(moved.getOffsetStart(), 4);

    Value other(5);
    // swapPayload exchanges only the kind and the content. Comments and offsets stay with the
    // value they were set on, whereas swap() below exchanges those too.
    other.swapPayload(moved);
    EXPECT_TRUE(other.isObject());
    EXPECT_FALSE(other.hasComment(Json::commentBefore));
    EXPECT_TRUE(moved.hasComment(Json::commentBefore));
    // This value still carries the comment and yet equals a plain 5, so comments take no part in
    // equality.
    EXPECT_EQ(moved, Value(5));

    other.swap(moved);
    EXPECT_TRUE(other.hasComment(Json::commentBefore));
    EXPECT_EQ(other.getOffsetStart(), 4);

    Value assigned;
    assigned = v;
    EXPECT_EQ(assigned, v);
}

TEST(JsonValue, OffsetsOfAnySizeSurviveCopyMoveAndSwap)
{
    // Small offsets sit in the value; others, the marker value included, are kept beside it.
    const std::ptrdiff_t cases[][2] = {
        { 0, 1 },
        { 2147483647, -2147483647 },
        { -2147483647 - 1, 5 },
        { 7, -2147483647 - 1 },
        { std::ptrdiff_t(1) << 40, -(std::ptrdiff_t(1) << 33) },
    };
    // The pairs mix a small offset with a large one in either place, so storing one beside the
    // value must not lose or shorten the other.
    for (const auto& [start, limit] : cases) {
        SCOPED_TRACE(start);
        Value v(L"s");
        v.setOffsetStart(start);
        v.setOffsetLimit(limit);
        EXPECT_EQ(v.getOffsetStart(), start);
        EXPECT_EQ(v.getOffsetLimit(), limit);
        // Offsets kept beside the value must not make it look as if it had a comment.
        EXPECT_FALSE(v.hasComment(Json::commentBefore));

        const Value copy(v);
        EXPECT_EQ(copy.getOffsetStart(), start);
        EXPECT_EQ(copy.getOffsetLimit(), limit);

        Value moved(std::move(v));
        EXPECT_EQ(moved.getOffsetStart(), start);
        EXPECT_EQ(moved.getOffsetLimit(), limit);
        v.getOffsetStart();  // the moved-from value stays readable
        v.getOffsetLimit();

        Value other(1);
        other.setComment(L"// kept", Json::commentAfter);
        other.swap(moved);
        EXPECT_EQ(other.getOffsetStart(), start);
        EXPECT_EQ(other.getOffsetLimit(), limit);
        EXPECT_EQ(moved.getComment(Json::commentAfter), L"// kept");
        // `other` never had its offsets set, so the 0 that arrives here shows that the swap went
        // both ways.
        EXPECT_EQ(moved.getOffsetStart(), 0);

        other.setOffsetStart(3);  // back into the value
        EXPECT_EQ(other.getOffsetStart(), 3);
        // Only the start was set again. A large limit has to survive the start going back to a
        // small number.
        EXPECT_EQ(other.getOffsetLimit(), limit);
    }
}

TEST(JsonValue, IteratorsGiveNamesInKeyOrder)
{
    Value o;
    o[L"b"] = 2;
    o[L"a"] = 1;
    std::vector<std::wstring> names;
    for (auto it = o.begin(); it != o.end(); ++it) names.push_back(it.name());
    EXPECT_EQ(names, (std::vector<std::wstring> { L"a", L"b" }));

    Value a;
    a.append(L"x");
    // Array elements have an index and no name, so their iterator gives an empty text.
    EXPECT_EQ(a.begin().name(), L"");
    EXPECT_EQ(*a.begin(), Value(L"x"));

    const Value scalar(1);
    // A scalar gives an empty range, so a loop over it runs zero times and needs no test of the
    // kind first.
    EXPECT_TRUE(scalar.begin() == scalar.end());
}

}  // namespace

// Short names are held inside their keys and long ones on the heap: both must survive
// copies, moves, swaps and assignment of the values and keys that hold them.
// Copies are made whole in one block (short names inside their keys), and a copy of such a
// copy that holds only numbers, flags and nulls is a copy of its bytes: each must stay a value
// of its own, whatever is changed in it or in the value it came from.
TEST(JsonValue, CopiesOfBuiltValuesAndOfTheirCopiesStayValuesOfTheirOwn)
{
    std::vector<std::wstring> names;
    for (std::size_t length = 0; length <= 20; ++length) names.push_back(std::wstring(length, L'n'));
    Value built;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The remainder spreads three kinds of member over the name lengths 0 to 20: numbers,
        // texts and nested objects. Each needs different treatment when it is copied.
        if (i % 3 == 0) built[names[i]] = static_cast<int>(i);
        else if (i % 3 == 1) built[names[i]] = L"text " + std::to_wstring(i);
        else built[names[i]][L"inner"] = true;
    }
    Value copy(built);
    Value copyOfCopy(copy);
    EXPECT_EQ(copy, built);
    EXPECT_EQ(copyOfCopy, built);
    copyOfCopy[names[1]] = 7;
    copyOfCopy[names[2]][L"inner"] = false;
    copyOfCopy[L"added"] = L"new";
    // One member was added and one is removed, so the size equals that of `built` again. The loop
    // below confirms that the other names are all still there.
    copyOfCopy.removeMember(names[20]);
    EXPECT_EQ(copy, built);
    EXPECT_EQ(copy[names[1]], Value(L"text 1"));
    EXPECT_TRUE(copy[names[2]][L"inner"].asBool());
    EXPECT_EQ(copyOfCopy.size(), built.size());
    for (std::size_t i = 0; i < 20; ++i) EXPECT_TRUE(copyOfCopy.isMember(names[i])) << i;

    // A record's members before their values: nulls, numbers and flags under short names.
    Value skeleton;
    // Even positions hold numbers and odd ones null, so "101" and "103" start as null. With no
    // text or container inside, this is the kind of value whose copy can be copied as bytes.
    for (int i = 0; i < 40; ++i) skeleton[std::to_wstring(100 + i)] = i % 2 ? Value() : Value(i);
    skeleton[L"flag"] = false;
    const Value made(skeleton);
    std::vector<Value> records;
    for (int r = 0; r < 3; ++r) {
        // `made` is already a copy, so each record is a copy of a copy. The texts then written
        // into it need storage of their own, which must belong to this record alone.
        Value record(made);
        // Steps of three reach "100", "103" and so on up to "139", replacing numbers and nulls
        // alike. "101" is passed over and must still be null below.
        for (int i = 0; i < 40; i += 3) record[std::to_wstring(100 + i)] = L"r" + std::to_wstring(r);
        record[L"flag"] = r;
        records.push_back(record);
    }
    EXPECT_EQ(made, skeleton);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(records[std::size_t(r)][L"103"], Value(L"r" + std::to_wstring(r)));
        EXPECT_EQ(records[std::size_t(r)][L"101"], Value());
        EXPECT_EQ(records[std::size_t(r)][L"flag"], Value(r));
    }
    // The records are destroyed before `made` is used again, so a record that freed or shared
    // storage of `made` would show up in the last check.
    records.clear();
    EXPECT_EQ(Value(made), skeleton);
}

// Arrays copied whole hold every index at its place; a sparse one keeps its holes.
TEST(JsonValue, CopiesOfArraysKeepEveryElementAtItsIndex)
{
    Value appended(Json::arrayValue);
    for (int i = 0; i < 12; ++i) appended.append(i % 2 ? Value(L"e" + std::to_wstring(i)) : Value(i));
    Value copy(appended);
    ASSERT_EQ(copy.size(), 12u);
    for (Json::ArrayIndex i = 0; i < 12; ++i) EXPECT_EQ(copy[i], appended[i]) << i;
    copy.append(L"more");
    // Appending continues after the last copied index: twelve elements occupy 0 to 11, so the new
    // one lands at 12 and the source keeps its size.
    EXPECT_EQ(copy[12u], Value(L"more"));
    EXPECT_EQ(appended.size(), 12u);

    Value sparse(Json::arrayValue);
    // Two elements are stored, at 2 and 5, and the size is 6. The copy has to keep both facts and
    // not pack the elements together.
    sparse[2u] = 1;
    sparse[5u] = 2;
    const Value sparseCopy(sparse);
    // Equality is checked before the loop because `sparse` is not const: reading its holes with
    // the non-const operator stores nulls there, while the const copy keeps its holes. The size
    // stays 6 and both are still written alike.
    EXPECT_EQ(sparseCopy, sparse);
    EXPECT_EQ(sparseCopy.size(), sparse.size());
    for (Json::ArrayIndex i = 0; i < sparse.size(); ++i) EXPECT_EQ(sparseCopy[i], sparse[i]) << i;
    EXPECT_EQ(sparseCopy.toFastString(), sparse.toFastString());
}

// Equal values hash alike, however each was made.
TEST(JsonValue, EqualValuesHaveEqualHashes)
{
    Json::Reader reader;
    Value parsed;
    ASSERT_TRUE(reader.parseUtf8(std::string(R"({"t":"C1","long":"中文 and more than eight bytes","o":{"a":1}})"), parsed));
    // The lone surrogate cannot be carried by UTF-8, so this text is held in its wide form. The
    // explicit 0 ends the array for the constructor that takes a pointer.
    const wchar_t surrogate[] = { L'a', wchar_t(0xD800), L'b', 0 };
    // Each pair reaches one value in two ways. The zeros matter most: 0.0 and -0.0 compare equal
    // but have different bits, so a hash taken straight from the bits would separate them.
    const struct {
        const char* what;
        Value a, b;
    } cases[] = {
        { "short text", Value(L"C1"), parsed[L"t"] },
        { "text from bytes", Value::fromUtf8("C1"), Value(std::wstring(L"C1")) },
        { "long text", Value(L"中文 and more than eight bytes"), parsed[L"long"] },
        { "empty text", Value(L""), Value::fromUtf8("") },
        { "wide text", Value(surrogate), Value(std::wstring(surrogate)) },
        { "zeros", Value(0.0), Value(-0.0) },
        { "integers", Value(5), Value(Json::Int64(5)) },
        { "flags", Value(true), Value(true) },
        { "nulls", Value(), Value(Json::nullValue) },
        { "objects", parsed[L"o"], Value(parsed[L"o"]) },
    };
    for (const auto& c : cases) {
        // Equality is asserted first because equal hashes are only required of equal values;
        // without it a wrong pair would put the blame on the hash.
        ASSERT_EQ(c.a, c.b) << c.what;
        EXPECT_EQ(Json::hashOf(c.a), Json::hashOf(c.b)) << c.what;
    }
    // What a merge walk tells apart by its hash alone.
    EXPECT_NE(Json::hashOf(Value(L"C1")), Json::hashOf(Value(L"C2")));
    // Unequal values may share a hash in general, so these checks hold for the named pairs only
    // and are no promise for other texts.
    EXPECT_NE(Json::hashOf(Value(L"SHFE")), Json::hashOf(Value(L"")));
}

TEST(JsonValue, NamesOfEveryLengthSurviveCopyMoveAndSwap)
{
    std::vector<std::wstring> names;
    for (std::size_t length = 0; length <= 12; ++length) {
        names.push_back(std::wstring(length, L'k'));
        // The second name has the same length as the first: one character, length - 2 zeros and an
        // x. For length 5 there are three zeros inside, so a copy or comparison that stopped at a
        // zero would lose the x.
        if (length >= 2) names.push_back(std::wstring(L"中") + std::wstring(length - 2, L'\0') + L"x");
    }
    Value original;
    for (std::size_t i = 0; i < names.size(); ++i) original[names[i]] = static_cast<int>(i);

    auto check = [&](const Value& v) {
        ASSERT_EQ(v.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The name is passed as a pair of pointers because a terminated string would end at
            // the first zero inside it.
            const Value* found = v.find(names[i].data(), names[i].data() + names[i].size());
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->asInt(), static_cast<int>(i));
        }
        Value::Members members = v.getMemberNames();
        std::vector<std::wstring> sorted = names;
        std::sort(sorted.begin(), sorted.end(), [](const std::wstring& a, const std::wstring& b) {
            return platform::WideToUtf16LE(a) < platform::WideToUtf16LE(b);
        });
        EXPECT_EQ(members, sorted);
    };
    check(original);
    Value copy(original);
    check(copy);
    // The chain goes on from here: the copy is moved, the moved value assigned, the assigned one
    // swapped. The last result is compared with the original, so a loss at any step is noticed.
    Value moved(std::move(copy));
    check(moved);
    Value assigned;
    assigned = moved;
    check(assigned);
    Value other(L"x");
    other.swap(assigned);
    check(other);
    EXPECT_TRUE(original == other);

    const Value::CZString a(L"abc", 3, Value::CZString::duplicateOnCopy);
    Value::CZString b(a);
    Value::CZString c(std::move(b));
    const Value::CZString d(L"0123456789", 10, Value::CZString::duplicateOnCopy);
    Value::CZString e(d);
    // A long name replaces a short one here and a short one replaces a long one two lines below,
    // so assignment has to work when the way of holding the characters changes in either
    // direction.
    c = e;
    EXPECT_EQ(std::wstring(c.data(), c.length()), L"0123456789");
    e = Value::CZString(a);
    EXPECT_EQ(std::wstring(e.data(), e.length()), L"abc");
    EXPECT_TRUE(e == a);
    // The digit 0 is 0x30 and the letter a is 0x61, so the longer name comes first: characters
    // decide before length does.
    EXPECT_TRUE(c < a);
    // std::swap works through a move construction and two move assignments, here between a name of
    // ten characters and one of three.
    std::swap(c, e);
    EXPECT_EQ(std::wstring(c.data(), c.length()), L"abc");
    EXPECT_EQ(std::wstring(e.data(), e.length()), L"0123456789");
}
