/*
 * Feeds texts to the JSON reader, as wide characters and as UTF-8 bytes, and checks the outcome,
 * the tree, the error messages, the comments and the offsets it leaves. Many tests go through one
 * helper that parses with a fresh reader and returns all results together; those that use a reader
 * twice, start from a filled root or need bytes call the reader themselves. The longer tests write
 * a text and build the tree expected from it in the same loop, then compare the two. Fixed tables
 * and a fixed random seed give the same texts on every run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/codec.h"
#include "reader_errors.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"

namespace {

using Json::Reader;
using Json::Value;

// The outcome of one parse, kept after its reader is gone. When `ok` is false, `root` may still
// hold the part of the tree that was built before the error.
struct Parsed {
    bool ok;
    Value root;
    std::vector<std::wstring> errors;
};

// The reader lives for one call, so `errors` belongs to this text alone. An exception from the
// reader is not caught here, which the nesting test relies on.
Parsed parse(const std::wstring& text)
{
    Reader reader;
    Parsed result;
    result.ok = reader.parse(text, result.root);
    result.errors = Json::ReaderTestAccess::messages(reader);
    return result;
}

// Only the first message of each text is compared, so errors that follow from it do not matter to
// the table.
TEST(JsonReader, ErrorTableRows)
{
    struct Case {
        std::wstring text;
        std::wstring message;
    };
    const std::vector<Case> cases = {
        { L"", L"Syntax error: value, object or array expected." },
        { L" \t\r\n", L"Syntax error: value, object or array expected." },
        { L"]", L"Syntax error: value, object or array expected." },
        { L"[/* c */]", L"Syntax error: value, object or array expected." },
        { L"[1,]", L"Syntax error: value, object or array expected." },
        { L"tru", L"Syntax error: value, object or array expected." },
        { L"{\"a\":1,}", L"Missing '}' or object member name" },
        { L"{1:2}", L"Missing '}' or object member name" },
        { L"{\"a\" /*c*/ :1}", L"Missing ':' after object member name" },
        { L"{\"a\" 1}", L"Missing ':' after object member name" },
        { L"{\"a\":1 \"b\":2}", L"Missing ',' or '}' in object declaration" },
        { L"[1 2]", L"Missing ',' or ']' in array declaration" },
        { L"1e999", L"'1e999' is not a number." },
        { L"1e", L"'1e' is not a number." },
        { L"[1e+]", L"'1e+' is not a number." },
        { L"-e5", L"'-e5' is not a number." },
        { L"\"a\\\"", L"Syntax error: value, object or array expected." },
        { L"\"\\q\"", L"Bad escape sequence in string" },
        { L"\"\\u12\"", L"Bad unicode escape sequence in string: four digits expected." },
        { L"\"\\u12G4\"", L"Bad unicode escape sequence in string: hexadecimal digit expected." },
        { L"\"\\uD83D\"", L"additional six characters expected to parse unicode surrogate pair." },
        { L"\"\\uD83Dxxxxxx\"", L"expecting another \\u token to begin the second half of a unicode surrogate pair" },
        { L"\"\\uD83D\\uDE0G\"", L"Bad unicode escape sequence in string: hexadecimal digit expected." },
        { L"{\"\\x\":1}", L"Bad escape sequence in string" },
        { L"/x 1", L"Syntax error: value, object or array expected." },
        { L"/* open", L"Syntax error: value, object or array expected." },
        { std::wstring(L"[1,\0]", 5), L"Syntax error: value, object or array expected." },
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.text);
        EXPECT_FALSE(p.ok) << std::string(c.text.begin(), c.text.end());
        // This has to stop the test: calling `front()` on an empty list is undefined.
        ASSERT_FALSE(p.errors.empty()) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(p.errors.front(), c.message) << std::string(c.text.begin(), c.text.end());
    }
}

// A point or an exponent makes a number real even when it is whole, as in `1.` and `1e5`.
// Otherwise its size decides: up to 2147483647 it is an int, above that and up to 2^64 - 1 a uint,
// and below zero an int down to -2^63. Whatever lies outside these ranges becomes real.
TEST(JsonReader, NumbersPromoteIntUintReal)
{
    struct Case {
        std::wstring text;
        Json::ValueType type;
        std::wstring asString;
    };
    const std::vector<Case> cases = {
        { L"-", Json::intValue, L"0" },
        { L"01", Json::intValue, L"1" },
        { L"1.", Json::realValue, L"1" },
        { L"1e5", Json::realValue, L"100000" },
        { L"-.5", Json::realValue, L"-0.5" },
        { L"2147483647", Json::intValue, L"2147483647" },
        { L"2147483648", Json::uintValue, L"2147483648" },
        { L"-2147483649", Json::intValue, L"-2147483649" },
        { L"18446744073709551615", Json::uintValue, L"18446744073709551615" },
        { L"18446744073709551616", Json::realValue, L"1.8446744073709552e+19" },
        { L"-9223372036854775808", Json::intValue, L"-9223372036854775808" },
        { L"-9223372036854775809", Json::realValue, L"-9.2233720368547758e+18" },
        { L"0.1", Json::realValue, L"0.10000000000000001" },
    };
    for (const auto& c : cases) {
        const std::string shown(c.text.begin(), c.text.end());
        const Parsed p = parse(c.text);
        ASSERT_TRUE(p.ok) << shown;
        EXPECT_EQ(p.root.type(), c.type) << shown;
        EXPECT_EQ(p.root.asString(), c.asString);
        // The same number as an element and as a member, from wide text and from bytes.
        const std::wstring nested = L"[" + c.text + L", {\"n\": " + c.text + L"}]";
        Value wide;
        Value bytes;
        ASSERT_TRUE(Reader().parse(nested, wide)) << shown;
        // Copying the characters one by one into bytes gives valid UTF-8 only because the texts in
        // the table are ASCII.
        ASSERT_TRUE(Reader().parseUtf8(std::string(nested.begin(), nested.end()), bytes)) << shown;
        for (const Value* root : { &wide, &bytes }) {
            for (const Value& v : { (*root)[0], (*root)[1][L"n"] }) {
                EXPECT_EQ(v.type(), c.type) << shown;
                EXPECT_EQ(v.asString(), c.asString) << shown;
            }
        }
    }
    // This is 2^64, one more than the largest uint. A double holds it exactly, so the change to
    // real loses nothing here.
    EXPECT_EQ(parse(L"18446744073709551616").root.asDouble(), 1.8446744073709552e19);
}

// Short decimals take a quicker path than long ones; both must give the nearest double.
TEST(JsonReader, RealsReadAsTheNearestDouble)
{
    // Picked for their edges: 9007199254740993 is 2^53 + 1, halfway between two doubles; 1e22 is
    // the last power of ten a double holds exactly and 1e23 the first it does not; 5e-324 and
    // 1.7976931348623157e308 are the smallest and largest positive finite doubles.
    std::vector<std::string> texts = { "0.1", "-0.0", "3000.25", "123456789012345.6", "1234567890.12345",
                                       "9007199254740993.0", "0.000000000000000000001", "1e22", "1e23",
                                       "4.35e-22", "5e-324", "1.7976931348623157e308", "00012.50",
                                       "999999999999999.9e-7", "1E+22", "3.14159e0",
                                       "123456789012345678901234567890.5", "0.123456789012345678901234567890123",
                                       "12345678901234567890123456789012345", "1234567890123456789012345e-10" };
    unsigned seed = 12345;
    // The comma makes the lambda step `seed` first and return bits of the new value. Unsigned
    // overflow wraps, as the generator needs, and the shift drops the low eight bits, which repeat
    // after few steps.
    auto next = [&] { return seed = seed * 1103515245 + 12345, (seed >> 8) & 0xFFFFFF; };
    for (int i = 0; i < 5000; ++i) {
        std::string text = next() % 2 ? "-" : "";
        const unsigned digits = 1 + next() % 18;
        // The point falls before digit number `point`: with 4 digits and `point` 2 the text is
        // like `12.34`. The values 0 and `digits` write no point, which leaves a whole number
        // unless an exponent follows.
        const unsigned point = next() % (digits + 1);
        for (unsigned d = 0; d < digits; ++d) {
            if (d == point && d != 0) text += '.';
            text += static_cast<char>('0' + next() % 10);
        }
        if (next() % 3 == 0) {
            text += 'e';
            // The exponent runs from -30 to 30. The cast comes before the subtraction, since an
            // unsigned result would wrap below zero. With at most 18 digits such numbers stay well
            // inside the range of a double, so the reader has to accept them all.
            text += std::to_string(static_cast<int>(next() % 61) - 30);
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        double expected = 0.0;
        // The sign is left out here and put back by negating the result, which also turns 0.0 into
        // -0.0 for a text such as `-0.0`.
        const char* begin = text.data() + (text[0] == '-' ? 1 : 0);
        std::from_chars(begin, text.data() + text.size(), expected);
        if (text[0] == '-') expected = -expected;
        Value fromBytes;
        Value fromWide;
        Reader reader;
        ASSERT_TRUE(reader.parseUtf8(text, fromBytes)) << text;
        ASSERT_TRUE(reader.parse(std::wstring(text.begin(), text.end()), fromWide)) << text;
        // Members and elements take a shorter way to the same reading.
        Value member;
        ASSERT_TRUE(reader.parseUtf8("{\"v\":" + text + "}", member)) << text;
        // And far from the end of the text.
        Value padded;
        ASSERT_TRUE(reader.parseUtf8("[" + text + ",\"" + std::string(40, ' ') + "\"]", padded)) << text;
        // Stands before the skip below, so that whole numbers are compared too.
        EXPECT_EQ(padded[0], fromBytes) << text;
        if (!fromBytes.isDouble()) continue;  // integers have their own path
        // The bits are compared because `==` takes -0.0 and 0.0 as equal and would miss a lost
        // sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fromBytes.asDouble()), std::bit_cast<std::uint64_t>(expected)) << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fromWide.asDouble()), std::bit_cast<std::uint64_t>(expected)) << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(member[L"v"].asDouble()), std::bit_cast<std::uint64_t>(expected)) << text;
    }
    // The first three have an exponent without digits; the last two are larger than any finite
    // double. Both kinds are refused, not read as zero or infinity.
    for (const char* text : { "1e", "1.5e+", "-2E-", "1e99999", "12345678901234567e400" }) {
        Value root;
        EXPECT_FALSE(Reader().parseUtf8(text, root)) << text;
    }
}

// Reading ends with the first whole value and ignores what follows: `1 2` gives 1, and `truex` is
// accepted although the shorter `tru` is an error.
TEST(JsonReader, RootsAndTrailingText)
{
    EXPECT_EQ(parse(L"1 2").root, Value(1));
    const Parsed obj = parse(L"{} xyz");
    EXPECT_TRUE(obj.ok);
    EXPECT_TRUE(obj.root.isObject());
    EXPECT_TRUE(parse(L"truex").ok);
    EXPECT_EQ(parse(L"\"s\"").root, Value(L"s"));
    EXPECT_EQ(parse(L"false").root, Value(false));
    EXPECT_TRUE(parse(L"null").root.isNull());
    EXPECT_EQ(parse(L"{\"a\":1,\"a\":2}").root[L"a"], Value(2));
    EXPECT_TRUE(parse(L"{\"\":1,}").ok);  // a trailing comma after an empty name is let through
}

// A thread's first parse starts with no room kept from an earlier one: empty objects and
// arrays, nested or not, must not reach for members it does not have yet.
TEST(JsonReader, AThreadsFirstParseTakesEmptyContainers)
{
    for (const char* text : { "{}", "[]", "{\"a\":{},\"b\":[],\"c\":[{}]}", "[[],{},[{}]]" }) {
        for (const bool wide : { false, true }) {
            std::string written;
            // Each text and form gets a thread of its own, because a second parse on the same
            // thread would no longer be a first one. The join comes before `written` is read.
            std::thread([&] {
                Json::Reader reader;
                Value root;
                const bool ok = wide ? reader.parse(platform::Utf8ToWide(text), root) : reader.parseUtf8(text, root);
                if (ok) written = Json::FastWriter().writeUtf8(root);
            }).join();
            // The writer ends its text with a line end. After a failed parse `written` is still
            // empty, so this check reports that as well.
            EXPECT_EQ(written, std::string(text) + "\n") << (wide ? "wide" : "bytes");
        }
    }
}

TEST(JsonReader, StringsAndEscapes)
{
    EXPECT_EQ(parse(L"\"\\u00e9\"").root.asString(), L"\u00E9");
    EXPECT_EQ(parse(L"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"").root.asString(), L"\"\\/\b\f\n\r\t");
    // A pair becomes one character.
    EXPECT_EQ(parse(L"\"\\uD83D\\uDE00\"").root.asString(), std::wstring(1, wchar_t(0x1F600)));
    // A lone low surrogate and a reversed pair are kept unit by unit.
    const Parsed low = parse(L"\"\\uDE00\"");
    ASSERT_TRUE(low.ok);
    EXPECT_EQ(low.root.asString(), std::wstring(1, wchar_t(0xDE00)));
    const Parsed reversed = parse(L"\"\\uDE00\\uD83D\"");
    EXPECT_FALSE(reversed.ok);  // the high half then misses its partner
    // Raw control characters and line ends are taken as they are.
    EXPECT_EQ(parse(L"\"a\tb\nc\"").root.asString(), L"a\tb\nc");

    // An escaped U+0000 is accepted in names and values, but they read back differently: the name
    // keeps its three characters, while `asString()` gives the value only up to the U+0000.
    const Parsed withNul = parse(L"{\"a\\u0000b\":\"a\\u0000b\"}");
    ASSERT_TRUE(withNul.ok);
    const auto names = withNul.root.getMemberNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], std::wstring(L"a\0b", 3));
    EXPECT_EQ(withNul.root.begin()->asString(), L"a");

    // The length 5 counts both quotes, `a`, the raw U+0000 and `b`; without it the text would end
    // before its closing quote.
    const Parsed rawNul = parse(std::wstring(L"\"a\0b\"", 5));
    ASSERT_TRUE(rawNul.ok);
    EXPECT_EQ(rawNul.root.asString(), L"a");
}

TEST(JsonReader, CommentsLandOnTheirSlots)
{
    // The line end is not part of a line comment, and `\r\n` counts as one. A comment after the
    // comma still belongs to the value before it when it is on that value's line. Comments on
    // later lines go to the next value, joined without a separator, as the two before `b` show.
    const Parsed p = parse(L"// before\r\n{ \"a\" : 1, // same a\n  /* b1 */\n  // b2\n  \"b\" : [ 1 /* one */ ] } // root\n// after\n");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.root.getComment(Json::commentBefore), L"// before");
    EXPECT_EQ(p.root[L"a"].getComment(Json::commentAfterOnSameLine), L"// same a");
    EXPECT_EQ(p.root[L"b"].getComment(Json::commentBefore), L"/* b1 */// b2");
    EXPECT_EQ(p.root[L"b"][0].getComment(Json::commentAfterOnSameLine), L"/* one */");
    EXPECT_EQ(p.root.getComment(Json::commentAfterOnSameLine), L"// root");
    EXPECT_EQ(p.root.getComment(Json::commentAfter), L"// after");

    // A block comment that spans lines is never a same-line comment.
    const Parsed block = parse(L"[1, /* x\n y */ 2]");
    ASSERT_TRUE(block.ok);
    // The comment starts on the line of element 0 but goes to element 1, because it ends on
    // another line.
    EXPECT_EQ(block.root[1].getComment(Json::commentBefore), L"/* x\n y */");
    EXPECT_FALSE(block.root[0].hasComment(Json::commentAfterOnSameLine));
    // A lone carriage return ends a line comment too.
    const Parsed cr = parse(L"1 // x\r");
    EXPECT_EQ(cr.root.getComment(Json::commentAfterOnSameLine), L"// x");
}

// The limit is 1000 values open inside one another, and the innermost counts even when it is not
// an array. So 1000 brackets pass when empty, but with a `1` inside they make 1001 levels and
// throw, while 999 brackets around a `1` just fit.
TEST(JsonReader, NestingLimit)
{
    // `nested(2, L"1")` gives `[[1]]`.
    auto nested = [](int depth, const std::wstring& inner) {
        return std::wstring(depth, L'[') + inner + std::wstring(depth, L']');
    };
    EXPECT_TRUE(parse(nested(1000, L"")).ok);
    EXPECT_THROW(parse(nested(1001, L"")), Json::RuntimeError);
    EXPECT_THROW(parse(nested(1000, L"1")), Json::RuntimeError);
    EXPECT_TRUE(parse(nested(999, L"1")).ok);
    try {
        parse(nested(1001, L""));
    } catch (const Json::RuntimeError& e) {
        EXPECT_STREQ(e.what(), "Exceeded stackLimit in readValue().");
    }
    // A reader used again after the throw starts afresh.
    Reader reader;
    Value root;
    EXPECT_THROW(reader.parse(nested(1001, L""), root), Json::RuntimeError);
    EXPECT_TRUE(reader.parse(nested(1000, L""), root));
}

TEST(JsonReader, RecoveryKeepsWhatWasBuilt)
{
    // The `x` is the only mistake. The members and elements before it stay, `c` after it is never
    // added, and leaving the array early brings no second error for the object around it.
    const Parsed p = parse(L"{\"a\":1, \"b\":[1, 2, x], \"c\":3}");
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.root[L"a"], Value(1));
    EXPECT_EQ(p.root[L"b"].size(), 3u);  // element 2 was created before it failed
    EXPECT_EQ(p.root[L"b"][1], Value(2));
    EXPECT_FALSE(p.root.isMember(L"c"));
    EXPECT_EQ(p.errors.size(), 1u);

    // A failed parse leaves the root's old payload when nothing could be read.
    Reader reader;
    Value root(5);
    EXPECT_FALSE(reader.parse(std::wstring(L"}"), root));
    EXPECT_EQ(root, Value(5));
}

TEST(JsonReader, SiblingsOfChangingSizesReadWhole)
{
    // Each object and array starts with room for as many members as its last sibling had;
    // larger, smaller and empty siblings in turn must each come out whole.
    const int sizes[] = { 3, 1, 70, 0, 9, 9, 2, 65, 64 };
    std::wstring text = L"[";
    Value expected(Json::arrayValue);
    for (int i = 0; i < static_cast<int>(std::size(sizes)); ++i) {
        Value& object = expected[i];
        object = Value(Json::objectValue);
        text += i ? L",{" : L"{";
        for (int m = 0; m < sizes[i]; ++m) {
            // 37 and 100 share no factor, so the names differ for the first 100 values of `m`, and
            // the largest object has 70. They come out of order, k100, k137, k174, k111, so the
            // members also have to be sorted.
            const std::wstring name = L"k" + std::to_wstring(100 + (m * 37) % 100);
            // The list lengths walk through the same sizes, starting at the object's own: object 0
            // has three lists of 3, 1 and 70 elements. The lists thus change size from one to the
            // next just as the objects do.
            const int length = sizes[(i + m) % std::size(sizes)];
            Value& list = object[name];
            list = Value(Json::arrayValue);
            text += (m ? L",\"" : L"\"") + name + L"\":[";
            for (int e = 0; e < length; ++e) {
                list[e] = e;
                text += (e ? L"," : L"") + std::to_wstring(e);
            }
            text += L"]";
        }
        text += L"}";
    }
    text += L"]";
    const Parsed p = parse(text);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.root, expected);
    for (int i = 0; i < static_cast<int>(std::size(sizes)); ++i)
        EXPECT_EQ(p.root[i].size(), static_cast<Json::ArrayIndex>(sizes[i]));
}

// A parsed tree is edited like any other: references to its members outlive additions and
// removals, copies and parts taken out outlive the tree, on whichever thread drops it, and a
// name met twice in one object keeps its last value.
TEST(JsonReader, ParsedTreesEditAndOutliveTheirParse)
{
    std::string text = "[";
    for (int r = 0; r < 40; ++r) {
        text += r ? ",{" : "{";
        text += "\"time\":" + std::to_string(r) + ",\"名称\":\"行情" + std::to_string(r) + "\",\"list\":[1,2," +
            std::to_string(r) + "]";
        // Every fifth record repeats a name: once among few members, once among many.
        if (r % 5 == 0) text += ",\"time\":-1";
        // These records have `m7` twice, the second time after all twenty `m` names, when the
        // object is already large.
        if (r % 10 == 0) {
            for (int m = 0; m < 20; ++m) text += ",\"m" + std::to_string(m) + "\":" + std::to_string(m);
            text += ",\"m7\":\"again\"";
        }
        text += "}";
    }
    text += "]";
    Value root;
    ASSERT_TRUE(Reader().parseUtf8(text, root));
    ASSERT_EQ(root.size(), 40u);
    EXPECT_EQ(root[0][L"time"], Value(-1));
    EXPECT_EQ(root[1][L"time"], Value(1));
    EXPECT_EQ(root[10][L"m7"], Value(L"again"));
    // Three members of its own and twenty `m` names; the repeated `time` and `m7` replace values
    // and add none.
    EXPECT_EQ(root[10].size(), 23u);
    EXPECT_EQ(root[39][L"名称"], Value(L"行情39"));

    // Taken before the edits, so that the checks further down can tell whether a change to `root`
    // reaches the copy.
    const Value copy = root;
    EXPECT_EQ(copy, root);
    Value& record = root[3];
    // These two references are held across two additions and a removal in the same object and are
    // read again afterwards.
    const Value& list = record[L"list"];
    const Value& name = record[L"名称"];
    record[L"a"] = L"added first";
    record[L"zz"] = 7;
    EXPECT_EQ(record.removeMember(L"time"), Value(3));
    EXPECT_EQ(list[2], Value(3));
    EXPECT_EQ(name, Value(L"行情3"));
    // The names come in the object's own order, not in the order they were added; here `名称` stands
    // before the ASCII names.
    EXPECT_EQ(record.getMemberNames(), (Value::Members { L"名称", L"a", L"list", L"zz" }));
    Value removed;
    // From here on each record is one index lower: `root[5]` is the record written as 6, `root[8]`
    // is 9 and `root[9]` is 10. The 39 that remain put the appended text at index 39.
    ASSERT_TRUE(root.removeIndex(0, &removed));
    EXPECT_EQ(removed[L"time"], Value(-1));
    EXPECT_EQ(root.size(), 39u);
    root.append(L"last");
    root[5][L"list"].append(4);
    EXPECT_EQ(root[5][L"list"].size(), 4u);
    EXPECT_EQ(root[39], Value(L"last"));
    EXPECT_EQ(Value(root), root);
    EXPECT_EQ(copy[3][L"time"], Value(3));
    EXPECT_EQ(copy.size(), 40u);

    // Parts taken out keep their texts and names once the tree is gone.
    Value taken;
    // Swapping takes the record out without copying it, while `kept` below is a copy of a single
    // text. Both ways have to outlive the tree.
    taken.swap(root[8]);
    const Value kept = root[9][L"名称"];
    // The tree is moved into the thread and cleared there; the lambda is `mutable` because it
    // assigns to its own `tree`. After the join none of the tree is left when the parts are read.
    std::thread([tree = std::move(root)]() mutable { tree = Value(); }).join();
    EXPECT_EQ(taken[L"名称"], Value(L"行情9"));
    EXPECT_EQ(taken.getMemberNames(), (Value::Members { L"名称", L"list", L"time" }));
    EXPECT_EQ(kept, Value(L"行情10"));
    // Both sides are record 0, one from the copy of the whole tree and one taken out by
    // `removeIndex`.
    EXPECT_EQ(Json::FastWriter().write(copy[0]), Json::FastWriter().write(removed));
}

// A name met twice among many members keeps the last value read under it, with the
// comments each of its slots last had, as reading both values into one member leaves them.
TEST(JsonReader, NameMetTwiceAmongManyMembersKeepsItsLastValueAndComments)
{
    // The names run from m19 down to m0, so the object is not in order before the first repeat
    // comes.
    std::wstring many;
    for (int m = 19; m >= 0; --m) many += L"\"m" + std::to_wstring(m) + L"\":" + std::to_wstring(m) + L",";
    const std::wstring text = L"{ /*a*/ \"k\" : 1 // first\n, " + many +
        L"\n /*b*/ \"k\" : [2], \"m3\": \"again\" /*c*/, \"m3\": \"third\", \"k\": {\"x\": 1}\n}";
    for (const bool bytes : { false, true }) {
        Value root;
        Reader reader;
        ASSERT_TRUE(bytes ? reader.parseUtf8(platform::WideToUtf8(text), root) : reader.parse(text, root));
        // Twenty `m` names and `k`; the repeats of `k` and `m3` add no members.
        ASSERT_EQ(root.size(), 21u);
        const Value& k = root[L"k"];
        EXPECT_EQ(k[L"x"], Value(1));
        EXPECT_EQ(k.getComment(Json::commentBefore), L"/*b*/");
        EXPECT_EQ(k.getComment(Json::commentAfterOnSameLine), L"// first");
        // The offsets are those of the last value read. They can index the wide text in the UTF-8
        // run too, because the text is ASCII and has one byte for each character.
        EXPECT_EQ(text.substr(k.getOffsetStart(), k.getOffsetLimit() - k.getOffsetStart()), L"{\"x\": 1}");
        EXPECT_EQ(root[L"m3"], Value(L"third"));
        EXPECT_EQ(root[L"m3"].getComment(Json::commentAfterOnSameLine), L"/*c*/");
        EXPECT_EQ(root[L"m19"], Value(19));
        Value::Members names = root.getMemberNames();
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
        // Equal neighbours are the only duplicates this finds, so it proves the names distinct
        // only together with the sorted check above.
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    }
}

// An object of many members is read as the same object built by code, whatever the order of
// its names: in order, out of order among the first members, across their end or far beyond
// it, a name met twice far apart or side by side, or in reverse.
TEST(JsonReader, ManyMembersInAnyOrderReadAsBuiltByCode)
{
    // Two digits make the order of the texts the order of the numbers; without the zero `n10`
    // would come before `n2`. This holds up to 99, and the orders here stop at 39.
    auto name = [](int n) { return (n < 10 ? L"n0" : L"n") + std::to_wstring(n); };
    auto ascending = [](int count) {
        std::vector<int> order;
        for (int n = 0; n < count; ++n) order.push_back(n);
        return order;
    };
    auto swapped = [&](int count, int at) {
        std::vector<int> order = ascending(count);
        std::swap(order[at], order[at + 1]);
        return order;
    };
    // Writes over one position: `repeated(40, 35, 3)` has n03 at positions 3 and 35 and no n35,
    // which leaves 39 members.
    auto repeated = [&](int count, int at, int earlier) {
        std::vector<int> order = ascending(count);
        order[at] = earlier;
        return order;
    };
    std::vector<int> reversed = ascending(40);
    std::reverse(reversed.begin(), reversed.end());
    std::vector<int> twiceAmongFew = ascending(40);
    // Inserting, unlike `repeated`, loses no name: the order begins 0, 1, 2, 3, 4, 2, 5 and has 41
    // entries for 40 names.
    twiceAmongFew.insert(twiceAmongFew.begin() + 5, 2);
    // The swaps at 14, 15 and 16 move the pair one place at a time past the sixteenth member, and
    // `swapped(17, 15)` puts it at the very end of the object.
    const std::vector<std::vector<int>> orders = {
        ascending(40), ascending(17), swapped(40, 14), swapped(40, 15), swapped(40, 16), swapped(17, 15),
        swapped(40, 30), repeated(40, 35, 3), repeated(40, 21, 20), repeated(40, 16, 15), repeated(40, 17, 16),
        reversed, twiceAmongFew,
    };
    for (const std::vector<int>& order : orders) {
        std::wstring text = L"{";
        Value expected(Json::objectValue);
        for (std::size_t i = 0; i < order.size(); ++i) {
            // Each value is its position in the text, so a repeated name shows which reading won:
            // with `repeated(40, 35, 3)` n03 must be 35. The parentheses make the right side a
            // string first, since two literals cannot be added.
            text += (i ? L"," : L"") + (L"\"" + name(order[i]) + L"\":") + std::to_wstring(i);
            expected[name(order[i])] = static_cast<int>(i);
        }
        text += L"}";
        for (const bool bytes : { false, true }) {
            Value root;
            Reader reader;
            ASSERT_TRUE(bytes ? reader.parseUtf8(platform::WideToUtf8(text), root) : reader.parse(text, root)) << text;
            EXPECT_EQ(root, expected) << text;
            // Looks each name up as well, because equal trees alone do not show that a search by
            // name finds every member.
            for (const int n : order) EXPECT_EQ(root[name(n)], expected[name(n)]) << text;
        }
    }
}

// Offsets count characters from the start of the text and the limit is one past the value's last
// character. The leading space puts the root at 1, and its limit is the length of the text.
TEST(JsonReader, OffsetsCoverEachValue)
{
    const std::wstring text = L" {\"k\": [true, \"s\"]}";
    const Parsed p = parse(text);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.root.getOffsetStart(), 1);
    EXPECT_EQ(p.root.getOffsetLimit(), static_cast<std::ptrdiff_t>(text.size()));
    const Value& arr = p.root[L"k"];
    EXPECT_EQ(text.substr(arr.getOffsetStart(), arr.getOffsetLimit() - arr.getOffsetStart()), L"[true, \"s\"]");
    EXPECT_EQ(text.substr(arr[1].getOffsetStart(), arr[1].getOffsetLimit() - arr[1].getOffsetStart()), L"\"s\"");
}

TEST(JsonReader, RangeAndStreamForms)
{
    const std::wstring text = L"[1,2] trailing";
    Reader reader;
    Value root;
    // The end pointer is one past the last character read: five characters are `[1,2]`, and the
    // trailing text is never seen.
    ASSERT_TRUE(reader.parse(text.data(), text.data() + 5, root));
    EXPECT_EQ(root.size(), 2u);

    std::wistringstream stream(std::wstring(L"[1,") + wchar_t(0xFFFF) + L"2]");
    // What remains is `[1,`, an unfinished array, so the parse fails; the same reader then takes
    // the next stream.
    EXPECT_FALSE(reader.parse(stream, root));  // read only up to U+FFFF

    std::wistringstream whole(L"{\"中文\":\"值\"}");
    ASSERT_TRUE(reader.parse(whole, root));
    EXPECT_EQ(root[L"中文"], Value(L"值"));
}

}  // namespace

// A value read again under a name met twice goes only once the parse is done: the names of its
// objects stay shared with the objects read after it (the same shape, or names looked up again),
// which keep them whole. A sanitizer build sees the freed names if they go too soon.
TEST(JsonReader, ObjectsReadAfterAValueReplacedByANameMetTwiceKeepTheirNames)
{
    std::string many = "{";
    for (int i = 0; i < 20; ++i) many += "\"n" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    many += "\"n3\": 33}";
    // Each path leads to a value that was read after, or in place of, one that a repeated name
    // replaced. A step that starts with a digit is an index, any other a member name: `a.1.y` is
    // `y` in element 1 of the second `a`, 8.
    const struct {
        std::string document;
        const char* path;
        int expected;
    } cases[] = {
        { R"({"a": [{"x": 1, "y": 2}, {"x": 3, "y": 4}], "a": [{"x": 5, "y": 6}, {"x": 7, "y": 8}]})", "a.1.y", 8 },
        { R"({"a": {"x": 1, "y": {"p": 2}}, "a": {"x": 3, "y": {"p": 4}}, "b": {"x": 5, "y": {"p": 6}}})", "b.y.p", 6 },
        { "[" + many + ", " + many + "]", "1.n19", 19 },
        { "[" + many + ", " + many + "]", "1.n3", 33 },
    };
    for (const auto& c : cases) {
        Value root;
        ASSERT_TRUE(Reader().parseUtf8(c.document, root)) << c.document;
        const Value* at = &root;
        std::string path = c.path;
        for (std::size_t start = 0; start <= path.size();) {
            // The last step has no dot after it, so `npos` is cut down to the length of the path.
            // For `1.n19` the steps are `1` and `n19`; `start` then becomes 6, past the length 5,
            // and the loop ends.
            const std::size_t dot = std::min(path.find('.', start), path.size());
            const std::string step = path.substr(start, dot - start);
            at = std::isdigit(static_cast<unsigned char>(step[0])) ? &(*at)[static_cast<Json::ArrayIndex>(std::stoi(step))]
                                                                  : &(*at)[platform::Utf8ToWide(step)];
            start = dot + 1;
        }
        EXPECT_EQ(at->asInt(), c.expected) << c.path;
        // Writing the whole tree reads every name in it, not only those on the path. The
        // comparison also holds for the documents without `n19`, where both sides are false.
        EXPECT_EQ(Json::FastWriter().writeUtf8(root).find("\"n19\":19") != std::string::npos,
                  c.document.find("n19") != std::string::npos);
    }
}
