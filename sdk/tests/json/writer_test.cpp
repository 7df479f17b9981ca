/*
 * These tests pin the exact text that the JSON writers produce: indented text with tabs from
 * `toStyledString`, compact text from `toFastString` and `FastWriter`, and the UTF-8 form from
 * `writeUtf8`. Expected strings are spelled out by hand, generated beside the value, or taken from
 * a second path such as `std::to_chars` or the wide text encoded as UTF-8. Several tests also
 * parse the text and write it again, so reader and writer must agree. The later ones write
 * repeatedly on one thread, because buffer room can outlast a single write there.
 */
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "built_values.h"
#include "platform/codec.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"

namespace {

using Json::Value;

// Builds one small document holding each container form: a filled array, an object with a null
// member, and an empty array. A null value turns into an array on `append` and into an object when
// indexed by a name, so no type is set beforehand.
Value sample()
{
    Value v;
    v[L"a"].append(1);
    v[L"a"].append(2);
    v[L"b"][L"c"] = Value();
    v[L"d"] = Value(Json::arrayValue);
    return v;
}

// A failed parse is recorded as a test failure but does not stop the caller, which goes on with
// whatever `root` holds. The text in the message is narrowed unit by unit, so it is readable only
// for ASCII.
Value read(const std::wstring& text)
{
    Json::Reader reader;
    Value root;
    EXPECT_TRUE(reader.parse(text, root)) << std::string(text.begin(), text.end());
    return root;
}

TEST(JsonWriter, StyledWritesTheEightLines)
{
    // A filled object starts on a line of its own below its name, which leaves a space at the end
    // of the `"b" : ` line. Short and empty arrays stay beside their name.
    EXPECT_EQ(sample().toStyledString(),
              L"{\n"
              L"\t\"a\" : [ 1, 2 ],\n"
              L"\t\"b\" : \n"
              L"\t{\n"
              L"\t\t\"c\" : null\n"
              L"\t},\n"
              L"\t\"d\" : []\n"
              L"}\n");
}

TEST(JsonWriter, FastWritesCompactText)
{
    // Compact text also ends with one newline, whatever the kind of the root value.
    EXPECT_EQ(sample().toFastString(), L"{\"a\":[1,2],\"b\":{\"c\":null},\"d\":[]}\n");
    EXPECT_EQ(Value().toFastString(), L"null\n");
    EXPECT_EQ(Value(Json::objectValue).toFastString(), L"{}\n");
    EXPECT_EQ(Value(1.0).toFastString(), L"1\n");
    Value sparse;
    // Assigning to index 2 of a null value makes an array of three; the two slots never assigned
    // are written as null.
    sparse[2] = 5;
    EXPECT_EQ(sparse.toFastString(), L"[null,null,5]\n");
    Json::FastWriter writer;
    EXPECT_EQ(writer.write(Value(true)), L"true\n");
    EXPECT_EQ(writer.write(Value(-3)), L"-3\n");  // a writer may be used again
}

TEST(JsonWriter, ArrayLineRule)
{
    auto digits = [](int n) {
        Value v(Json::arrayValue);
        for (int i = 0; i < n; ++i) v.append(i % 10);
        return v;
    };
    // With 23 single digits the line is 2 + 23 + 22 * 2 + 2 = 71 characters wide and stays whole.
    // One more digit makes it 74, and the array is then written with one element per line.
    std::wstring line = L"[ ";
    for (int i = 0; i < 23; ++i) line += (i ? L", " : L"") + std::to_wstring(i % 10);
    EXPECT_EQ(digits(23).toStyledString(), line + L" ]\n");

    std::wstring column = L"[\n";
    for (int i = 0; i < 24; ++i) column += L"\t" + std::to_wstring(i % 10) + (i < 23 ? L",\n" : L"\n");
    EXPECT_EQ(digits(24).toStyledString(), column + L"]\n");

    // 25 elements are multi-line even when they are short.
    Value empties(Json::arrayValue);
    for (int i = 0; i < 25; ++i) empties.append(Value(Json::arrayValue));
    const std::wstring columnOfEmpties = empties.toStyledString();
    // One newline ends the opening bracket's line, 25 end the elements' lines and one follows the
    // closing bracket: 27.
    EXPECT_EQ(std::count(columnOfEmpties.begin(), columnOfEmpties.end(), L'\n'), 27);

    // An empty object does not force the array onto several lines; an object with a member, as in
    // `holdsObject` below, does, even as the only element.
    Value withObject;
    withObject.append(Value(Json::objectValue));
    withObject.append(1);
    EXPECT_EQ(withObject.toStyledString(), L"[ {}, 1 ]\n");

    Value holdsObject;
    holdsObject[0][L"k"] = 1;
    EXPECT_EQ(holdsObject.toStyledString(), L"[\n\t{\n\t\t\"k\" : 1\n\t}\n]\n");
}

TEST(JsonWriter, ArrayOfTwoObjects)
{
    // Indexing creates both levels at once: `v[0]` makes the array and its element, and the name
    // turns that element into an object.
    Value v;
    v[0][L"x"] = 1;
    v[1][L"y"] = 2;
    EXPECT_EQ(v.toStyledString(), L"[\n\t{\n\t\t\"x\" : 1\n\t},\n\t{\n\t\t\"y\" : 2\n\t}\n]\n");
}

TEST(JsonWriter, QuotedText)
{
    struct Case {
        std::wstring text;
        std::wstring written;
    };
    // Quotation mark, backslash and control characters below 0x20 are escaped, with a short form
    // where JSON has one and uppercase hex digits otherwise. Slash, 0x7F, Chinese text and even a
    // lone surrogate pass through unchanged in wide output.
    const std::vector<Case> cases = {
        { L"a\tb\nc\x01", L"\"a\\tb\\nc\\u0001\"" },
        { L"\"\\\b\f\r", L"\"\\\"\\\\\\b\\f\\r\"" },
        { L"\x1F", L"\"\\u001F\"" },
        { L"中文", L"\"中文\"" },
        { L"a/b\x7F", L"\"a/b\x7F\"" },
        { std::wstring(1, wchar_t(0xDC00)), L"\"" + std::wstring(1, wchar_t(0xDC00)) + L"\"" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Value(c.text).toFastString(), c.written + L"\n");
        EXPECT_EQ(Value(c.text).toStyledString(), c.written + L"\n");
    }
}

TEST(JsonWriter, NamesWithNul)
{
    Value v;
    // The explicit length of 3 is needed: built from the pointer alone, the string would end at
    // the NUL and the name would be just "a".
    v[std::wstring(L"a\0b", 3)] = 1;
    EXPECT_EQ(v.toFastString(), L"{\"a\\u0000b\":1}\n");
    // The two forms differ here: compact text escapes the NUL and goes on, while the styled name
    // ends before it.
    EXPECT_EQ(v.toStyledString(), L"{\n\t\"a\" : 1\n}\n");
}

TEST(JsonWriter, NumbersAndNonFiniteReals)
{
    // Finite reals carry up to 17 significant digits, enough to read back the same double, which
    // is why 0.1 comes out as 0.10000000000000001. JSON has no infinity or NaN, so elements 3 and
    // 4 become null and are null when parsed again.
    Value v;
    v.append(0.1);
    v.append(1e-7);
    v.append(123456789012345678.0);
    v.append(std::numeric_limits<double>::infinity());
    v.append(std::nan(""));
    v.append(Json::UInt64(18446744073709551615ull));
    EXPECT_EQ(v.toFastString(),
              L"[0.10000000000000001,9.9999999999999995e-08,1.2345678901234568e+17,null,null,18446744073709551615]\n");
    // What the writers give reads back.
    EXPECT_TRUE(read(v.toFastString())[3].isNull());
    EXPECT_TRUE(read(v.toStyledString())[4].isNull());
}

// Most reals are formatted by integer arithmetic; the text must stay that of "%.17g".
TEST(JsonWriter, RealsAreWrittenAsPercent17g)
{
    // The fixed values crowd the places where "%.17g" changes form: below 1e-4 and from 1e17
    // upwards it uses an exponent. 99999999999999984.0 is the last double before 1e17 and is still
    // written out in full.
    std::vector<double> values = { 1e-4, std::nextafter(1e-4, 0.0), std::nextafter(1e-4, 1.0), 9.99999999999999e-5,
                                   0.1, 0.5, 1.0, 2.5, 3600.5, 3000.123456, 123456789.125, 9999999999999998.0,
                                   std::nextafter(1e16, 0.0), 1e16, 99999999999999984.0, 0.30000000000000004,
                                   1.0 / 3.0, 2.0 / 3.0, 1e15 + 0.5, 0.00012345678901234567, 5e-324, 1e300 };
    unsigned long long seed = 42;
    // A linear congruential step that relies on unsigned wrap-around. The comma expression updates
    // `seed` first and then yields its upper 53 bits, which a double holds exactly.
    auto next = [&] { return seed = seed * 6364136223846793005ull + 1442695040888963407ull, seed >> 11; };
    for (int i = 0; i < 20000; ++i) {
        // The exponent runs from -6 to 17, so the decimal-looking values of the next line fall on
        // both sides of each change of form.
        const double scale = std::pow(10.0, static_cast<int>(next() % 24) - 6);
        values.push_back(static_cast<double>(next() % 100000000) / 1000.0 * scale);
        // Scaling a 53-bit integer by a power of two does not round, so these values keep all
        // their binary digits and have long decimal expansions.
        values.push_back(std::ldexp(static_cast<double>(next()), -static_cast<int>(next() % 110)));
    }
    // Exact ties at the 17th digit round to even, as printf rounds the exact value.
    values.push_back(12345678901234.0625);
    // Both values have 18 significant digits ending in 5 and are exact in binary. Rounded to 17,
    // 12345678901234.0625 gives .062 and 12345678901234.1875 gives .188, the even last digit each
    // time.
    values.push_back(12345678901234.1875);
    for (const double value : values) {
        char buffer[64];
        // `to_chars` with general format and precision 17 is defined to match printf in the "C"
        // locale. It writes no terminating NUL, so the text is bounded by the returned pointer.
        const auto end = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 17).ptr;
        const std::wstring expected(buffer, end);
        ASSERT_EQ(Value(value).asString(), expected) << expected;
        std::wstring negative(1, L'-');
        negative += expected;
        ASSERT_EQ(Value(-value).asString(), negative) << expected;
        Value array;
        array.append(value);
        std::string written(1, '[');
        written.append(buffer, end);
        written += "]\n";
        ASSERT_EQ(Json::FastWriter().writeUtf8(array), written);
    }
}

// Quoted texts are copied in blocks where nothing needs escaping: every escape at every place
// of texts shorter and longer than a block, as string values and as names, built and parsed,
// in wide and in UTF-8 output.
TEST(JsonWriter, EscapesAtEveryPlaceOfAText)
{
    struct Case {
        std::wstring character;
        std::wstring written;
    };
    // The unescaped characters take one to four bytes in UTF-8 (`/`, `é`, `中` and the emoji), so
    // block copying meets each encoded length as well as each escape.
    const std::vector<Case> cases = {
        { L"\"", L"\\\"" },     { L"\\", L"\\\\" },   { L"\b", L"\\b" },           { L"\f", L"\\f" },
        { L"\n", L"\\n" },       { L"\r", L"\\r" },       { L"\t", L"\\t" },           { L"\x01", L"\\u0001" },
        { L"\x1F", L"\\u001F" }, { L"\x7F", L"\x7F" },     { L"/", L"/" },               { L"é", L"é" },
        { L"中", L"中" },           { L"\U0001F600", L"\U0001F600" },
    };
    std::string document = "[";
    std::wstring widelyWritten = L"[";
    Value built(Json::arrayValue);
    for (const Case& c : cases) {
        // `length` counts only the filler, so a text has `length + 1` characters, with `a` before
        // the tested character and `b` after it. A dropped or shifted part therefore shows in the
        // text. Each case gives 1 + 2 + ... + 41 = 861 texts.
        for (std::size_t length = 0; length <= 40; ++length) {
            for (std::size_t at = 0; at <= length; ++at) {
                const std::wstring text = std::wstring(at, L'a') + c.character + std::wstring(length - at, L'b');
                const std::wstring quoted = L"\"" + std::wstring(at, L'a') + c.written + std::wstring(length - at, L'b') + L"\"";
                ASSERT_EQ(Value(text).toFastString(), quoted + L"\n");
                ASSERT_EQ(Json::FastWriter().writeUtf8(Value(text)), platform::WideToUtf8(quoted) + "\n");
                Value named;
                named[text] = 1;
                ASSERT_EQ(named.toFastString(), L"{" + quoted + L":1}\n");
                ASSERT_EQ(Json::FastWriter().writeUtf8(named), platform::WideToUtf8(L"{" + quoted + L":1}\n"));
                // The size is read before `append` below, so the comma goes in front of each text
                // but the first. Moving the append up would put a comma right after the opening
                // bracket.
                if (built.size() != 0) {
                    document += ',';
                    widelyWritten += L',';
                }
                document += platform::WideToUtf8(quoted);
                widelyWritten += quoted;
                built.append(text);
            }
        }
    }
    document += "]";
    widelyWritten += L"]\n";
    // Thousands of texts side by side: some end right before a page boundary.
    Json::Reader reader;
    // Parsed and built values are written separately, since their strings came in by different
    // routes, and both must give the same bytes.
    Value parsed;
    ASSERT_TRUE(reader.parseUtf8(document, parsed));
    EXPECT_EQ(Json::FastWriter().writeUtf8(parsed), document + "\n");
    EXPECT_EQ(Json::FastWriter().writeUtf8(built), document + "\n");
    EXPECT_EQ(parsed.toFastString(), widelyWritten);
}

// A large compact text is handed over in pieces, its names kept as they were written: the
// same bytes as the wide text encoded, and a small text after it does not keep its room.
TEST(JsonWriter, LargeTextsComeOutWhole)
{
    const Value built = Json::manyMembers(6000);
    const std::string expected = platform::WideToUtf8(built.toFastString());
    // Makes sure the document really exceeds 256 KiB; a smaller one would let the test pass
    // without covering large output.
    ASSERT_GT(expected.size(), std::size_t(256) << 10);
    EXPECT_EQ(Json::FastWriter().writeUtf8(built), expected);
    Json::Reader reader;
    Value parsed;
    ASSERT_TRUE(reader.parseUtf8(expected, parsed));
    for (int round = 0; round < 2; ++round) EXPECT_EQ(Json::FastWriter().writeUtf8(parsed), expected);
    // Each name twice in a row, written and then taken from where it was kept, over many pieces.
    std::string pairs = "[";
    // `i / 2` gives neighbouring objects the same name: `{"n0":0},{"n0":1},{"n1":2}` and so on.
    for (int i = 0; i < 40000; ++i) pairs += (i ? ",{\"n" : "{\"n") + std::to_string(i / 2) + "\":" + std::to_string(i % 10) + "}";
    pairs += "]";
    Value pairsParsed;
    ASSERT_TRUE(reader.parseUtf8(pairs, pairsParsed));
    EXPECT_EQ(Json::FastWriter().writeUtf8(pairsParsed), pairs + "\n");
    Value small;
    small[L"a"] = 1;
    const std::string text = Json::FastWriter().writeUtf8(small);
    EXPECT_EQ(text, "{\"a\":1}\n");
    EXPECT_LT(text.capacity(), std::size_t(8192));
    // Writing the large value once more after the small one shows that the small write left
    // nothing behind that alters a later text.
    EXPECT_EQ(Json::FastWriter().writeUtf8(parsed), expected);
}

// A text of megabytes goes out in slices cut between characters: whole, whatever character
// or escape lies on a cut, and the room the thread keeps for its next write stays small.
TEST(JsonWriter, ATextOfMegabytesComesOutWholeAndLeavesTheThreadNoRoomItsSize)
{
    constexpr std::size_t Cut = std::size_t(1) << 16;
    const std::wstring lying[] = { L"中", L"\U0001F600", L"\"", L"\n", L"é" };
    for (const std::wstring& character : lying) {
        // The fillers are one byte each, so `at` is also the character's byte offset in the value.
        // At `Cut - 2`, for instance, the four bytes of the emoji cover offsets 65534 to 65537 and
        // straddle the 65536 mark. The opening quotation mark moves everything on by one in the
        // output, hence offsets on both sides.
        for (const std::size_t at : { Cut - 3, Cut - 2, Cut - 1, Cut, Cut + 1, 2 * Cut - 1 }) {
            std::wstring text(3 * Cut, L'a');
            text.replace(at, 1, character);
            const std::string bytes = platform::WideToUtf8(text);
            const Value value = Value::fromUtf8(bytes);
            ASSERT_TRUE(value.isString());
            ASSERT_EQ(Json::FastWriter().writeUtf8(value), platform::WideToUtf8(value.toFastString())) << at;
        }
    }
    // Quotation marks only: twice its size escaped.
    const Value quotes = Value::fromUtf8(std::string(std::size_t(4) << 20, '"'));
    long long kept = 0;
    // A new thread starts with no room kept from earlier writes, so the difference measured
    // belongs to this one write. It is taken while the thread still runs, because thread-locals
    // are released when it ends.
    std::thread([&] {
        const long long before = static_cast<long long>(mallinfo2().uordblks);
        {
            const std::string written = Json::FastWriter().writeUtf8(quotes);
            // Four MiB of quotation marks become eight once escaped; the 3 is the two enclosing
            // marks and the final newline.
            EXPECT_EQ(written.size(), (std::size_t(8) << 20) + 3);
        }
        // The inner scope has already freed the returned text, so it is not counted as kept.
        kept = static_cast<long long>(mallinfo2().uordblks) - before;
    }).join();
    EXPECT_LT(kept, 1LL << 20);
}

// A thread-local made before the thread's first write may write from its destructor, after
// the writer's kept room is gone: it gets a room of its own and a whole text (the kept room's
// freed block was written into and grown before).
namespace {
// A thread-local's destructor takes no arguments, so its input and results go through these
// globals. The pointer must stay valid until the thread has been joined.
const Value* g_lastWords = nullptr;
std::string g_lastWordsText;
std::wstring g_lastWordsWide;
// The destructor runs during thread exit and only stores its texts; the test compares them after
// the join.
struct WritesAtThreadEnd {
    ~WritesAtThreadEnd()
    {
        g_lastWordsText = Json::FastWriter().writeUtf8(*g_lastWords);
        g_lastWordsWide = g_lastWords->toFastString();
    }
};
}  // namespace

TEST(JsonWriter, AThreadLocalWritingAtThreadEndGetsAWholeText)
{
    const Value large = Json::manyMembers(6000);
    const std::wstring expected = large.toFastString();
    g_lastWords = &large;
    std::thread([] {
        // Thread-locals are destroyed in reverse order of construction. Declared before the first
        // write, this object outlives whatever thread-local room that write creates; declared
        // after it, the destructor would still find the room in place.
        thread_local WritesAtThreadEnd atEnd;
        (void)atEnd;
        Value small;
        small[L"a"] = 1;
        EXPECT_EQ(Json::FastWriter().writeUtf8(small), "{\"a\":1}\n");
        EXPECT_EQ(small.toFastString(), L"{\"a\":1}\n");
    }).join();
    EXPECT_EQ(g_lastWordsText, platform::WideToUtf8(expected));
    EXPECT_EQ(g_lastWordsWide, expected);
    // `large` is local to this test, so the global must not go on pointing at it.
    g_lastWords = nullptr;
}

// A document written again and again on one thread while it grows a little, grows past the
// room kept for it, and shrinks (as a store unit gaining a member per write does) comes out
// whole every time, wide and as UTF-8.
TEST(JsonWriter, AGrowingDocumentComesOutWholeOnEveryWrite)
{
    Value items(Json::arrayValue);
    // Kept without its closing bracket so that `grow` can extend it in step with `items`; the
    // bracket and newline are added at each comparison.
    std::string expected = "[";
    const auto grow = [&](int to) {
        for (int i = static_cast<int>(items.size()); i < to; ++i) {
            items.append(i);
            expected += (i ? "," : "") + std::to_string(i);
        }
    };
    // Steps of one element alternate with jumps. The text grows from 228,892 bytes at 40000
    // elements to 246,892 at 43000 and 348,892 at 60000.
    for (const int count : { 40000, 40001, 40002, 41000, 43000, 60000, 60001 }) {
        grow(count);
        EXPECT_EQ(Json::FastWriter().writeUtf8(items), expected + "]\n") << count;
        EXPECT_EQ(platform::WideToUtf8(items.toFastString()), expected + "]\n") << count;
    }
    // A tiny document right after the large ones must show no remains of them, and the large one
    // must then come out whole again.
    Value few(Json::arrayValue);
    few.append(1);
    EXPECT_EQ(few.toFastString(), L"[1]\n");
    EXPECT_EQ(Json::FastWriter().writeUtf8(few), "[1]\n");
    EXPECT_EQ(Json::FastWriter().writeUtf8(items), expected + "]\n");
}

// Numbers are formatted straight into the output: the edges of each form, by both writers and
// by asString.
TEST(JsonWriter, NumberTextsAtTheirEdges)
{
    struct Case {
        Value value;
        std::string text;
    };
    // Reals sit on both sides of each change of form: 1e16 is written out, 1e17 is not. The
    // literal 9007199254740993.0 is 2^53 + 1, which no double holds, so it is already ...992
    // before writing. The smallest int is spelled as a subtraction because 2147483648 does not fit
    // an int.
    const std::vector<Case> cases = {
        { Value(0.0), "0" },
        { Value(-0.0), "-0" },
        { Value(1e300), "1.0000000000000001e+300" },
        { Value(5e-324), "4.9406564584124654e-324" },
        { Value(std::numeric_limits<double>::min()), "2.2250738585072014e-308" },
        { Value(std::numeric_limits<double>::max()), "1.7976931348623157e+308" },
        { Value(-std::numeric_limits<double>::max()), "-1.7976931348623157e+308" },
        { Value(1e16), "10000000000000000" },
        { Value(99999999999999984.0), "99999999999999984" },
        { Value(1e17), "1e+17" },
        { Value(1e15 + 0.5), "1000000000000000.5" },
        { Value(0.0001), "0.0001" },
        { Value(2.5e-4), "0.00025000000000000001" },
        { Value(-0.001), "-0.001" },
        { Value(1e-5), "1.0000000000000001e-05" },
        { Value(123456.0), "123456" },
        { Value(9007199254740993.0), "9007199254740992" },
        { Value(-1.5), "-1.5" },
        { Value(0.30000000000000004), "0.30000000000000004" },
        { Value(Json::Int64(0)), "0" },
        { Value(-1), "-1" },
        { Value(7), "7" },
        { Value(10), "10" },
        { Value(99999999), "99999999" },
        { Value(100000000), "100000000" },
        { Value(-2147483647 - 1), "-2147483648" },
        { Value(Json::Int64(9999999999999999)), "9999999999999999" },
        { Value(Json::Int64(10000000000000000)), "10000000000000000" },
        { Value(Json::Int64(1000000000000000001)), "1000000000000000001" },
        { Value(std::numeric_limits<Json::Int64>::max()), "9223372036854775807" },
        { Value(std::numeric_limits<Json::Int64>::min()), "-9223372036854775808" },
        { Value(Json::UInt64(0)), "0" },
        { Value(Json::UInt64(10000000000000000000ull)), "10000000000000000000" },
        { Value(std::numeric_limits<Json::UInt64>::max()), "18446744073709551615" },
    };
    for (const Case& c : cases) {
        const std::wstring wide(c.text.begin(), c.text.end());
        EXPECT_EQ(c.value.asString(), wide);
        EXPECT_EQ(c.value.toFastString(), wide + L"\n");
        EXPECT_EQ(c.value.toStyledString(), wide + L"\n");
        Value array;
        array.append(c.value);
        // The same number twice puts it after a bracket and after a comma, and before each of
        // them, so a wrong length would damage its neighbour.
        array.append(c.value);
        EXPECT_EQ(Json::FastWriter().writeUtf8(array), "[" + c.text + "," + c.text + "]\n");
    }
}

TEST(JsonWriter, CommentedConfigurationRoundTrips)
{
    // Blank lines, comment positions and tabs are all part of the comparison, so this text must be
    // exactly what the styled writer gives for the parsed value.
    const std::wstring golden =
        L"\n"
        L"// settings of the quote board\n"
        L"{\n"
        L"\t// columns shown\n"
        L"\t\"columns\" : [ 1, 2, 3 ], // same line\n"
        L"\t\"name\" : \"自选\",\n"
        L"\t/* the size */\n"
        L"\t\"size\" : \n"
        L"\t{\n"
        L"\t\t\"h\" : 300,\n"
        L"\t\t\"w\" : 400 // width\n"
        L"\t}\n"
        L"}\n"
        L"// end of file\n"
        L"\n";
    const Value v = read(golden);
    EXPECT_EQ(v[L"columns"].getComment(Json::commentBefore), L"// columns shown");
    // The comment stands after the comma, yet it belongs to the value before the comma and is
    // written back there.
    EXPECT_EQ(v[L"columns"].getComment(Json::commentAfterOnSameLine), L"// same line");
    EXPECT_EQ(v.toStyledString(), golden);
    EXPECT_EQ(read(v.toStyledString()), v);
}

TEST(JsonWriter, ArrayElementCommentsForceMultiLine)
{
    // `[1, 2]` alone would fit on one line, but a `//` comment runs to the end of its line and
    // would swallow the rest of the array. The comma is therefore written before the comment.
    const Value v = read(L"[1, // one\n 2]");
    EXPECT_EQ(v.toStyledString(), L"[\n\t1, // one\n\t2\n]\n");
}

}  // namespace
