// The UTF-8 forms of the reader and the writers against decoding or encoding the whole text
// with the codec and using the wide forms.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "built_values.h"
#include "platform/codec.h"
#include "reader_errors.h"
#include "sdk/json/reader.h"
#include "sdk/json/value_fill.h"
#include "sdk/json/writer.h"

namespace {

using Json::Value;

// Kind, payload, comments and offsets (less `base`) of every value, in a walk of the tree.
void describe(const Value& value, std::wstring& out, std::ptrdiff_t base = 0)
{
    out += L"<" + std::to_wstring(value.type()) + L"@" + std::to_wstring(value.getOffsetStart() - base) + L"-" +
        std::to_wstring(value.getOffsetLimit() - base);
    for (int slot = 0; slot < Json::numberOfCommentPlacement; ++slot)
        out += L"|" + value.getComment(static_cast<Json::CommentPlacement>(slot));
    if (value.isArray() || value.isObject()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            out += L" " + it.name() + L"=";
            describe(*it, out, base);
        }
    } else if (!value.isNull()) {
        out += L" " + value.asString();
    }
    out += L">";
}

struct Outcome {
    bool ok;
    std::wstring tree;
    std::vector<std::wstring> errors;
};

Outcome parseWide(const std::string& bytes)
{
    Json::Reader reader;
    Value root;
    Outcome o;
    o.ok = reader.parse(platform::Utf8ToWide(bytes), root);
    describe(root, o.tree);
    o.errors = Json::ReaderTestAccess::messages(reader);
    return o;
}

Outcome parseBytes(const std::string& bytes)
{
    Json::Reader reader;
    Value root;
    Outcome o;
    o.ok = reader.parseUtf8(bytes, root);
    describe(root, o.tree);
    o.errors = Json::ReaderTestAccess::messages(reader);
    return o;
}

TEST(JsonUtf8, ReadingBytesEqualsReadingDecodedText)
{
    const std::vector<std::string> texts = {
        "{\"页面\":{\"标题\":\"行情 自选\",\"w\":12,\"r\":1.5e3,\"b\":[true,false,null]}}",
        "[\"é\", \"\\u00e9\", \"a\\u0000b\", \"\\uD83D\\uDE00\", \"😀\", \"\\uDE00\"]",
        "{\"a\\u0000b\":1, \"中\\n文\":\"x\\ty\"}",
        "// 注释 before\n{\"a\" : 1, // 同一行\n /* 块\r\n 注释 */ \"b\":[1 /* 后 */ ,2]}\n/* 末尾 */",
        "[\"中文\", 1, 2] 中文 after",
        "{\"a\":\"\xE4\xB8\",\"b\":\"\xFF\xFE\",\"\xC3\":\"\xF0\x9F\x98\"}",
        "[\"\xED\xA0\x80\", \"\xE0\x80\xAF\", \"\xC0\xAF\"]",
        "[\"\xEF\xBF\xBD\", \"a\xEF\xBF\xBD\xFF\", \"\xEF\xBF\"]",
        std::string("[\"x\0y\xFF\"]", 8),
        "{\"中\":1,\"中\":2}",
        // Short runs of Chinese text among other characters, far from the end of the text.
        "[\"中文\", \"中文a\", \"a中\", \"中\\n文\", \"\xE0\xA4\x80中\", \"\xED\x9F\xBF中\", \"é中\", \"中😀\", \"中\xE4\xB8\", "
        "\"中中中中中中中中\", \"中\xE4\", \"中\xBF文\", \"中\xE4\xE4文\", \"\xEF\xBF\xBD中\", \"中\\u4e2d\", {\"中文\":\"行情\"}, "
        "\"                                \"]",
        // Errors, with and without characters from U+0080 up around them.
        "[\"中\", 中]",
        "{\"中\" 1}",
        "[1 中]",
        "[\"\\中\"]",
        "[\"\\u12中\"]",
        "[\"\\u12\xE4\"]",
        "[\"\\uD83D中中中中中中\"]",
        "\"unterminated 中",
        "/中",
        "{\"x\":[1,2,{\"y\":\"中\" \"z\"}]}",
        "[1e999, \"中\"]",
        "",
        "é",
    };
    for (const std::string& text : texts) {
        const Outcome wide = parseWide(text);
        const Outcome bytes = parseBytes(text);
        EXPECT_EQ(bytes.ok, wide.ok) << text;
        EXPECT_EQ(bytes.tree, wide.tree) << text;
        EXPECT_EQ(bytes.errors, wide.errors) << text;
    }
}

// Objects that repeat the names of the object before them, as records do, are read as each
// object alone is: names that only begin or end like a known one, escaped, spaced, fewer,
// more, reordered, or met twice among few and among many members.
TEST(JsonUtf8, RecordsReadAsEachRecordAlone)
{
    std::string many;
    for (int m = 0; m < 20; ++m) many += ",\"m" + std::to_string(m) + "\":" + std::to_string(m);
    const std::vector<std::string> records = {
        "{\"名称\":\"行情\",\"a\":1,\"b\":[1,2]}",
        "{\"名称\":\"行情二\",\"a\":2,\"b\":[3]}",
        "{ \"名称\" : \"x\" ,\n \"a\":3 ,\"b\":null}",
        "{\"名称x\":\"y\",\"a\":4,\"b\":5}",
        "{\"名\":\"y\",\"a\":4,\"b\":5}",
        "{\"\\u540d\\u79f0\":\"escaped\",\"a\":5,\"b\":6}",
        "{\"名称\":1,\"a\":2}",
        "{\"名称\":1,\"a\":2,\"b\":3,\"c\":4}",
        "{\"名称\":1,\"名称\":2,\"a\":3}",
        "{\"a\":1,\"名称\":2,\"b\":3}",
        "{\"a\":1,\"名称\":2,\"b\":3}",
        "{\"a\":\"\",\"\":2,\"b\":{}}",
        "{\"a\":\"\",\"\":2,\"b\":{}}",
        "{\"k\":1" + many + ",\"m3\":\"again\",\"k\":[2]}",
        "{\"k\":1" + many + ",\"m3\":\"again\",\"k\":[2]}",
        "{\"名称\":\"行情\",\"a\":1,\"b\":[1,2]}",
    };
    std::string text = "[";
    for (const std::string& record : records) text += (text.size() > 1 ? ",\n" : "") + record;
    text += "]";
    for (const bool wide : { false, true }) {
        Json::Reader reader;
        Value root;
        ASSERT_TRUE(wide ? reader.parse(platform::Utf8ToWide(text), root) : reader.parseUtf8(text, root));
        ASSERT_EQ(root.size(), records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            const Outcome alone = parseBytes(records[i]);
            ASSERT_TRUE(alone.ok) << records[i];
            std::wstring inArray;
            describe(root[static_cast<Json::ArrayIndex>(i)], inArray, root[static_cast<Json::ArrayIndex>(i)].getOffsetStart());
            EXPECT_EQ(inArray, alone.tree) << records[i] << (wide ? " (wide)" : "");
        }
    }
}

TEST(JsonUtf8, DeepNestingStillThrows)
{
    const std::string deep = std::string(1001, '[') + std::string(1001, ']');
    Json::Reader reader;
    Value root;
    EXPECT_THROW(reader.parseUtf8(deep, root), Json::RuntimeError);
    const std::string limit = std::string(1000, '[') + std::string(1000, ']');
    EXPECT_TRUE(reader.parseUtf8(limit, root));
}

TEST(JsonUtf8, CompactBytesEqualEncodedCompactText)
{
    Value root;
    root[L"中文"] = L"行情\t\"引号\"\\ /";
    root[L"ctl"] = std::wstring(L"a\x01\x1F\x7F");
    root[std::wstring(L"n\0m", 3)] = 1;
    root[L"astral"] = std::wstring(L"\U0001F600");
    root[L"lone"] = std::wstring(1, static_cast<wchar_t>(0xD800));
    root[L"big"] = std::wstring(1, static_cast<wchar_t>(0x110000));
    root[L"nums"][0] = Json::Int64(-9223372036854775807LL - 1);
    root[L"nums"][1] = Json::UInt64(18446744073709551615ULL);
    root[L"nums"][2] = 0.1;
    root[L"nums"][3] = 1e300;
    root[L"nums"][4] = std::numeric_limits<double>::infinity();
    root[L"nums"][6] = 2.0;
    std::wstring mixed;
    for (int i = 0; i < 1000; ++i) mixed += static_cast<wchar_t>(i % 7 == 0 ? L'\n' : (i % 5 == 0 ? 0x4E2D : L'a' + i % 26));
    root[L"long"] = mixed;
    root[std::wstring(300, L'名')] = std::wstring(600, L'x');
    root[L"empty"] = Value(Json::objectValue);
    root[L"none"] = Value(Json::arrayValue);
    const std::vector<Value> values = { root, Value(), Value(L"é"), Value(true), Value(Json::arrayValue) };
    for (const Value& value : values) {
        Json::FastWriter wide;
        Json::FastWriter bytes;
        EXPECT_EQ(bytes.writeUtf8(value), platform::WideToUtf8(wide.write(value)));
    }
}

// The indented UTF-8 text is the wide one encoded, for values built in code (wide names kept
// in their keys, texts UTF-8 cannot carry) and for the same values read back (names shared,
// texts kept as read): characters past U+FFFF, lone surrogates and values past U+10FFFF,
// escapes, names cut at U+0000, comments, empty and sparse containers, the one-line rule for
// arrays (counted in characters, not bytes), nesting deeper than one stack takes, and a text
// long enough to be handed over in many pieces.
TEST(JsonUtf8, StyledBytesEqualEncodedStyledText)
{
    auto withComments = [](const std::wstring& text) {
        Json::Reader reader;
        Value root;
        EXPECT_TRUE(reader.parse(text, root));
        return root;
    };
    auto chinese = [](int count) {
        Value array;
        for (int i = 0; i < 3; ++i) array.append(std::wstring(static_cast<std::size_t>(count), L'行'));
        return array;
    };
    Value texts;
    texts[L"中文"] = L"行情\t\"引号\"\\ /\r\b\f";
    texts[L"ctl"] = std::wstring(L"a\x01\x1F\x7F");
    texts[std::wstring(L"n\0m", 3)] = 1;
    texts[std::wstring(L"\0", 1)] = 2;
    texts[L"astral\U0001F600"] = std::wstring(L"\U0001F600\U0010FFFF");
    texts[L"lone"] = std::wstring(L"a") + wchar_t(0xD800) + L"b" + wchar_t(0xDFFF);
    texts[std::wstring(1, wchar_t(0xDC00))] = std::wstring(1, static_cast<wchar_t>(0x110000));
    texts[L"negative"] = std::wstring(1, static_cast<wchar_t>(-1));
    texts[std::wstring(300, L'名')] = std::wstring(600, L'x');
    Value numbers(Json::arrayValue);
    numbers[0] = Json::Int64(-9223372036854775807LL - 1);
    numbers[1] = Json::UInt64(18446744073709551615ULL);
    numbers[2] = 0.1;
    numbers[3] = -0.0;
    numbers[4] = std::numeric_limits<double>::infinity();
    numbers[6] = 2.0;
    Value empties;
    empties[L"o"] = Value(Json::objectValue);
    empties[L"a"] = Value(Json::arrayValue);
    empties[L"in"].append(Value(Json::objectValue));
    empties[L"in"].append(Value(Json::arrayValue));
    empties[L"in"].append(Value());
    Value sparse;
    sparse[2] = 5;
    sparse[30] = L"末";
    Value deep;
    Value* at = &deep;
    for (int level = 0; level < 700; ++level) {
        if (level % 2 == 0) {
            (*at)[1] = level;
            at = &(*at)[0];
        } else {
            (*at)[L"层"] = L"中";
            at = &(*at)[L"k"];
        }
    }
    const std::vector<Value> values = {
        texts, numbers, empties, sparse, deep, Json::manyMembers(3000), Value(), Value(L"é"), Value(true), Value(Json::arrayValue),
        Value(Json::objectValue), Value(std::wstring(1, wchar_t(0xDBFF))),
        // 3 texts of 20 characters reach the margin of 74 characters; of 15 they stay on one
        // line although their bytes pass it.
        chinese(20), chinese(19), chinese(15),
        withComments(L"// 注释 before\n{\"a\" : 1, // 同一行\n /* 块\r\n 注释 */ \"b\":[1 /* 后 */ ,2],\n"
                     L"\"c\" : [1, // 一\n 2], \"d\" : {\"e\" : [] // \U0001F600\n}}\n// after\n/* 末尾 */"),
        withComments(L"[\"中\" // 一\n, {\"x\" : null}]"),
        withComments(L"// a\n// b\n1 // c"),
    };
    for (const Value& value : values) {
        const std::string expected = platform::WideToUtf8(Json::StyledWriter().write(value));
        ASSERT_EQ(Json::StyledWriter().writeUtf8(value), expected) << expected.substr(0, 200);
        Json::Reader reader;
        Value parsed;
        ASSERT_TRUE(reader.parseUtf8(expected, parsed));
        const std::string again = platform::WideToUtf8(Json::StyledWriter().write(parsed));
        ASSERT_EQ(Json::StyledWriter().writeUtf8(parsed), again) << again.substr(0, 200);
        // Written twice on one thread, the second from the room the first left.
        ASSERT_EQ(Json::StyledWriter().writeUtf8(parsed), again);
    }
    EXPECT_EQ(Json::StyledWriter().writeUtf8(chinese(20)).find(" ]"), std::string::npos);
    EXPECT_NE(Json::StyledWriter().writeUtf8(chinese(15)).find(" ]"), std::string::npos);
}

// The UTF-8 texts leave the writer in pieces of 64 KiB. With the first piece's end moved one
// byte at a time across a run of commented members (names met before, one-line and many-line
// arrays, empty containers, Chinese text), every place a piece can end at gives the wide text
// encoded: line breaks, indentation and names copied from earlier members come out whole.
TEST(JsonUtf8, TextsHandedOverAtEveryByteOfAMemberStayWhole)
{
    std::wstring text = L"{\"pad\" : \"\"";
    for (int i = 0; i < 420; ++i) {
        text += L",\n/* 前 */ \"项" + std::to_wstring(i) + L"\" : {\"行\" : [1, \"中文\"], // 注释\n"
            L"\"x\" : \"文本\", \"empty\" : {}, \"list\" : [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25],"
            L"\"k" + std::to_wstring(i % 7) + L"\" : [[], {\"a\" : null}]}";
    }
    text += L"}";
    Json::Reader reader;
    Value root;
    ASSERT_TRUE(reader.parse(text, root));
    const std::size_t member = platform::WideToUtf8(Json::StyledWriter().write(root[L"项100"])).size();
    ASSERT_GT(member, 150u);
    for (std::size_t pad = 0; pad < member + 40; ++pad) {
        SCOPED_TRACE(pad);
        root[L"pad"] = std::wstring(pad, L'p');
        const std::string styled = platform::WideToUtf8(Json::StyledWriter().write(root));
        ASSERT_GT(styled.size(), std::size_t(64) << 10);
        ASSERT_EQ(Json::StyledWriter().writeUtf8(root), styled);
        ASSERT_EQ(Json::FastWriter().writeUtf8(root), platform::WideToUtf8(Json::FastWriter().write(root)));
    }
}

// A string value taken from UTF-8 bytes is the value of their decoded text, and only
// well-formed bytes are taken: overlong forms, surrogates, code points past U+10FFFF, cut or
// stray sequences and zero bytes give null.
TEST(JsonUtf8, FromUtf8TakesWellFormedBytesOnly)
{
    const std::vector<std::string> wellFormed { "", "6019", "螺纹钢", "\x7f", "\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80",
                                                "\xed\x9f\xbf", "\xee\x80\x80", "\xef\xbf\xbf", "\xf0\x90\x80\x80",
                                                "\xf4\x8f\xbf\xbf", "a\"b\\c\n" };
    for (const auto& bytes : wellFormed) {
        const Value value = Value::fromUtf8(bytes);
        ASSERT_TRUE(value.isString()) << bytes;
        EXPECT_EQ(value, Value(platform::Utf8ToWide(bytes))) << bytes;
        EXPECT_EQ(Json::FastWriter().writeUtf8(value), Json::FastWriter().writeUtf8(Value(platform::Utf8ToWide(bytes))));
    }
    const std::vector<std::string> malformed { std::string(1, '\0'), std::string("a\0b", 3), "\x80", "\xbf", "\xc0\x80",
                                               "\xc1\xbf", "\xe0\x80\x80", "\xe0\x9f\xbf", "\xed\xa0\x80",
                                               "\xed\xbf\xbf", "\xf0\x80\x80\x80", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80",
                                               "\xff", "\xe8\x9e", "\xe8\x9e" "a", "\xf0\x90\x80", "ok\xc2" };
    for (const auto& bytes : malformed) EXPECT_TRUE(Value::fromUtf8(bytes).isNull()) << bytes.size();
}

TEST(JsonUtf8, AssignUtf8SetsWhatFromUtf8MakesAndLeavesTheValueForOtherBytes)
{
    // Lengths around the word-wise test of short texts (4 to 16 bytes), with the odd byte first,
    // in the middle and last.
    const std::vector<std::string> wellFormed { "", "a", "abc", "abcd", "1234.50", "12345678", "abcdefghijklmnop",
                                                "abcdefghijklmnopq", "螺纹钢", "ab螺", "abcdefghijk\xc2\x80" };
    const std::vector<std::string> malformed { std::string("abc\0", 4), std::string("\0bcdefgh", 8),
                                               std::string("abcd\0fghijklmnop", 16), "abcdefghijk\x80",
                                               "\x80" "bcdefg", "abcdefghijklmno\xff", "ab\xc0\x80" };
    Json::Reader reader;
    Value earlier;
    ASSERT_TRUE(reader.parseUtf8(std::string(R"({"a":"text","b":[1,2],"c":null})"), earlier));
    for (const auto& bytes : wellFormed) {
        for (const char* member : { "a", "b", "c" }) {
            Value object = earlier;
            Value& slot = object[platform::Utf8ToWide(member)];
            ASSERT_TRUE(Json::assignUtf8(slot, bytes)) << bytes;
            EXPECT_EQ(slot, Value::fromUtf8(bytes)) << bytes;
            EXPECT_EQ(Json::FastWriter().writeUtf8(slot), Json::FastWriter().writeUtf8(Value(platform::Utf8ToWide(bytes))));
        }
    }
    for (const auto& bytes : malformed) {
        Value object = earlier;
        EXPECT_FALSE(Json::assignUtf8(object[L"a"], bytes)) << bytes.size();
        EXPECT_EQ(object, earlier) << bytes.size();
    }
}

TEST(JsonUtf8, MembersInOrderReachTheMembersOfACopyAndNotThoseOfItsSource)
{
    Json::Reader reader;
    Value skeleton;
    ASSERT_TRUE(reader.parseUtf8(std::string(R"({"101":null,"100":null,"102":null})"), skeleton));
    Value record = skeleton;
    std::vector<Value*> slots;
    Json::membersInOrder(record, slots);
    ASSERT_EQ(slots.size(), 3u);
    ASSERT_TRUE(Json::assignUtf8(*slots[0], "x"));
    ASSERT_TRUE(Json::assignUtf8(*slots[2], "z"));
    EXPECT_EQ(Json::FastWriter().writeUtf8(record), "{\"100\":\"x\",\"101\":null,\"102\":\"z\"}\n");
    EXPECT_EQ(Json::FastWriter().writeUtf8(skeleton), "{\"100\":null,\"101\":null,\"102\":null}\n");
    Value text(L"t");
    Json::membersInOrder(text, slots);
    EXPECT_TRUE(slots.empty());
}

}  // namespace
