/*
 * Tests the helpers that turn JSON values into text, look up members and convert strings. The text
 * helpers are checked against asString and the paired look-up against find plus ViewString, so the
 * simpler calls serve as the reference for the faster ones. The tests also pin what the helpers do
 * with values of the wrong type: most report false, null or nothing, while JsonHasMember throws
 * for an array.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "sdk/json/json_helpers.h"
#include "sdk/json/value_text.h"

namespace {

using Json::Value;

// A string comes back bare, without quotes. Other values go through the writer, whose text ends in
// a newline.
TEST(JsonHelpers, ValueToString)
{
    EXPECT_EQ(JsonValueToString(Value(L"abc")), L"abc");
    EXPECT_EQ(JsonValueToString(Value(5)), L"5\n");
    EXPECT_EQ(JsonValueToString(Value()), L"null\n");
}

// Texts of both forms (UTF-8, and wide for a character UTF-8 cannot carry) come out as asString
// gives them, into the room the string already has; other values leave it alone.
TEST(JsonHelpers, AssignStringReusesTheRoomAndTakesStringsOnly)
{
    const std::wstring wideForm = std::wstring(L"a") + wchar_t(0xD800) + L"b";
    const Value parsed = [] {
        Value object(Json::objectValue);
        object[L"t"] = Value::fromUtf8("\xE5\x90\x88\xE7\xBA\xA6 rb2701");
        return object;
    }();
    std::wstring out;
    // The room of 64 exceeds the longest text in the loop, 40 characters, so an unchanged data
    // pointer proves that the buffer was reused. The 100 characters tried later do not fit and
    // must still arrive whole.
    out.reserve(64);
    const wchar_t* const room = out.data();
    for (const Value& text : { Value(L"SHFE"), Value(wideForm), Value(L""), parsed[L"t"], Value(std::wstring(40, L'x')) }) {
        ASSERT_TRUE(Json::AssignString(text, out));
        EXPECT_EQ(out, text.asString());
        EXPECT_EQ(out.data(), room) << "no new room for a text that fits";
    }
    EXPECT_EQ(parsed[L"t"].asString(), L"\u5408\u7EA6 rb2701");
    ASSERT_TRUE(Json::AssignString(Value(std::wstring(100, L'y')), out));
    EXPECT_EQ(out, std::wstring(100, L'y'));

    for (const Value& other : { Value(), Value(5), Value(true), Value(Json::arrayValue), Value(Json::objectValue) }) {
        EXPECT_FALSE(Json::AssignString(other, out));
        EXPECT_EQ(out, std::wstring(100, L'y'));
    }
}

// A text is seen as it is held: UTF-8 bytes, or wide characters for one UTF-8 cannot carry;
// each gives back what asString gives. Other values are no text.
TEST(JsonHelpers, ViewStringShowsTheTextAsHeld)
{
    const std::wstring wideForm = std::wstring(L"a") + wchar_t(0xD800) + L"b";
    const auto asText = [](const Json::HeldText& held) {
        if (held.wide) return std::wstring(held.wide, held.length);
        return Value::fromUtf8(std::string_view(held.bytes, held.length)).asString();
    };
    for (const Value& text : { Value(L"SHFE"), Value(L""), Value(L"\u5408\u7EA6 rb2701"), Value(wideForm) }) {
        Json::HeldText held;
        ASSERT_TRUE(Json::ViewString(text, held));
        // Exactly one of the two pointers is set, even for an empty text, so callers can choose
        // the form by testing a pointer.
        EXPECT_TRUE((held.bytes == nullptr) != (held.wide == nullptr));
        EXPECT_EQ(asText(held), text.asString());
    }
    Json::HeldText held;
    ASSERT_TRUE(Json::ViewString(Value(L"rb"), held));
    ASSERT_TRUE(held.bytes);
    EXPECT_EQ(std::string(held.bytes, held.length), "rb");
    ASSERT_TRUE(Json::ViewString(Value(wideForm), held));
    // For the wide form the length counts characters, not bytes: "a", the surrogate and "b" make
    // 3.
    EXPECT_TRUE(held.wide && held.length == 3);
    for (const Value& other : { Value(), Value(5), Value(Json::arrayValue), Value(Json::objectValue) }) {
        Json::HeldText untouched;
        EXPECT_FALSE(Json::ViewString(other, untouched));
        EXPECT_FALSE(untouched.bytes || untouched.wide);
    }
}

// Two members in one look-up give what find and ViewString give, in small objects read once and
// large ones searched, members made one by one or copied whole into one block, names that are
// prefixes of others or hold U+0000 included; anything but an object has neither.
TEST(JsonHelpers, ViewMembersGivesWhatFindAndViewStringGive)
{
    // The explicit length 4 keeps the U+0000 and the "x" after it; without it the name would end
    // as "63" and duplicate another entry.
    const std::wstring names[] = { L"54", L"63", L"5", L"540", L"6", std::wstring(L"63\0x", 4), L"ExchangeCode", L"", L"244", L"63 " };
    for (std::size_t count = 0; count <= 12; ++count) {
        Value built(Json::objectValue);
        for (std::size_t i = 0; i < count; ++i) {
            // Since 3 and 10 share no factor, i from 0 to 9 visits each name once, in the order 1,
            // 4, 7, 0, 3, 6, 9, 2, 5, 8. At 10 and 11 the index repeats 1 and 4, and the "+" makes
            // the new names "63+" and "6+".
            const std::wstring name = names[(i * 3 + 1) % 10] + (i >= 10 ? L"+" : L"");
            // Every third member is no string.
            built[name] = i % 3 == 2 ? Value(int(i)) : Value(L"v" + std::to_wstring(i));
        }
        const Value& madeByMembers = built;
        const Value copied = built;
        for (const Value* object : { &madeByMembers, &copied }) {
            for (const std::wstring& firstName : names)
                for (const std::wstring& secondName : names) {
                    if (firstName == secondName) continue;
                    Json::MemberView first, second;
                    Json::ViewMembers(*object, firstName, secondName, first, second);
                    for (const auto& [view, name] : { std::pair(&first, &firstName), std::pair(&second, &secondName) }) {
                        const Value* found = object->find(name->data(), name->data() + name->size());
                        // Compares addresses, so the view must point at the member inside the
                        // object and not at an equal copy.
                        ASSERT_EQ(view->value, found) << count;
                        Json::HeldText held;
                        EXPECT_EQ(view->isString, found && Json::ViewString(*found, held)) << count;
                        if (view->isString) {
                            // The bytes are the object's own storage as well, so a view must not
                            // be used after the object changes or goes away.
                            EXPECT_TRUE(view->text.bytes == held.bytes && view->text.length == held.length);
                        }
                    }
                }
        }
    }
    for (const Value& other : { Value(), Value(5), Value(L"54"), Value(Json::arrayValue) }) {
        Json::MemberView first, second;
        // Set beforehand to show that the look-up clears old results when the value is not an
        // object.
        first.value = &other;
        Json::ViewMembers(other, L"54", L"63", first, second);
        EXPECT_TRUE(first.value == nullptr && second.value == nullptr && !first.isString && !second.isString);
    }
}

TEST(JsonHelpers, MemberLookUps)
{
    Value object;
    object[L"1"] = 1;
    object[L"n"] = Value();
    EXPECT_TRUE(JsonHasMember(object, Value(L"1")));
    EXPECT_FALSE(JsonHasMember(object, Value(1)));  // "1\n" matches no member
    EXPECT_FALSE(JsonHasMember(Value(), Value(L"1")));
    EXPECT_THROW(JsonHasMember(Value(Json::arrayValue), Value(L"1")), Json::LogicError);

    // Addresses are compared because the member "n" is itself null: by value it could not be told
    // from the shared Value::null that stands for a missing member.
    EXPECT_EQ(&JsonGetMember(object, L"n"), &object[L"n"]);
    EXPECT_EQ(&JsonGetMember(object, L"missing"), &Value::null);
    EXPECT_EQ(&JsonGetMember(Value(Json::arrayValue), L"1"), &Value::null);
    EXPECT_EQ(&JsonGetMember(Value(L"s"), L"1"), &Value::null);
    EXPECT_FALSE(object.isMember(L"missing"));  // nothing inserted
}

TEST(JsonHelpers, ObjectToStringMap)
{
    Value object;
    object[L"s"] = L"text";
    object[L"n"] = 2;
    object[L"o"][L"x"] = L"y";
    std::map<std::wstring, std::wstring> map { { L"old", L"1" } };
    JsonObjectToStringMap(object, map);
    // The old entry is gone, and the number and the nested object are left out rather than
    // converted.
    EXPECT_EQ(map, (std::map<std::wstring, std::wstring> { { L"s", L"text" } }));

    JsonObjectToStringMap(Value(Json::arrayValue), map);
    // A value that is not an object leaves the map as it was instead of emptying it.
    EXPECT_EQ(map.size(), 1u);
}

TEST(JsonHelpers, TextConversions)
{
    EXPECT_EQ(TextBeforeFirstDigit(L"IF2406"), L"IF");
    EXPECT_EQ(TextBeforeFirstDigit(L"rb2405"), L"rb");
    EXPECT_EQ(TextBeforeFirstDigit(L"2405"), L"");
    // Without a digit the result is empty, not the whole text.
    EXPECT_EQ(TextBeforeFirstDigit(L"abc"), L"");
    EXPECT_EQ(TextBeforeFirstDigit(L""), L"");
    EXPECT_EQ(Int64ToWString(std::numeric_limits<std::int64_t>::min()), L"-9223372036854775808");
    EXPECT_EQ(Int64ToWString(42), L"42");
}

TEST(JsonHelpers, Utf8ToWideDropsBrokenBytes)
{
    struct Case {
        std::string bytes;
        std::wstring text;
    };
    // Broken sequences vanish here, without a U+FFFD in their place. After a cut-off lead byte the
    // next valid character survives: E4 then "a" gives "a". C0 AF is an overlong form, and F5
    // starts a value above U+10FFFF. The literals are split because a hex escape would take a
    // following "a" or "b" as another digit.
    const std::vector<Case> cases = {
        { "\xE4\xB8\xAD\xE6\x96\x87", L"中文" },
        { "\xC3\xA9", L"\u00E9" },
        { "a\x80" "b", L"ab" },
        { "\xF0\x9F\x98\x80", std::wstring(1, wchar_t(0x1F600)) },
        { "\xC0\xAF" "x", L"x" },
        { "\xE4\xB8", L"" },
        { "\xE4" "a", L"a" },
        { "\xF5\x80\x80\x80", L"" },
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToWide(c.bytes), c.text);
    // Into a text that held more: only the new characters stay.
    std::wstring reused(40, L'x');
    for (const auto& c : cases) {
        Utf8ToWide(c.bytes, reused);
        EXPECT_EQ(reused, c.text);
    }
}

}  // namespace
