#include <gtest/gtest.h>

#include <string>

#include "sdk/util/DelimitedFields.h"

namespace {

std::wstring Field(const wchar_t* text, int field, int capacity = 64)
{
    wchar_t buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    GetDelimitedField(text, buffer, capacity, field, L',');
    return buffer;
}

}  // namespace

TEST(DelimitedFields, FieldsByNumber)
{
    const struct {
        const wchar_t* text;
        int field;
        int capacity;
        const wchar_t* expected;
    } cases[] = {
        { L"a,b,c", 1, 64, L"a" },   { L"a,b,c", 2, 64, L"b" },  { L"a,b,c", 3, 64, L"c" },
        { L"a,b,c", 4, 64, L"" },    { L",a", 1, 64, L"" },      { L",a", 2, 64, L"a" },
        { L"abcd,e", 1, 3, L"ab" },  { L",a,b", 1, 64, L"" },    { L",a,b", 2, 64, L"a" },
        { L",a,b", 3, 64, L"b" },    { L"a,,b", 2, 64, L"" },    { L"a,,b", 3, 64, L"b" },
        { L"", 1, 64, L"" },         { L"abc", 0, 64, L"" },     { L"abc", 1, 1, L"" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Field(c.text, c.field, c.capacity), c.expected) << c.field << " cap " << c.capacity;
    }
}

TEST(DelimitedFields, CapacityZeroWritesNothing)
{
    wchar_t buffer[2] = { L'#', L'#' };
    GetDelimitedField(L"abc", buffer, 0, 1, L',');
    EXPECT_EQ(buffer[0], L'#');
    GetDelimitedField(nullptr, buffer, 2, 1, L',');
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_EQ(buffer[1], L'#');
}

TEST(DelimitedFields, CountDiffersFromFieldsOnLeadingSeparator)
{
    const struct {
        const wchar_t* text;
        int count;
    } cases[] = {
        { L"a,b,c", 3 }, { L"a,,b", 3 }, { L",a,b", 2 }, { L"a,b,", 2 }, { L",", 0 }, { L"", 0 }, { L"a", 1 },
    };
    for (const auto& c : cases) EXPECT_EQ(CountDelimitedFields(c.text, L','), c.count) << c.text;
    EXPECT_EQ(CountDelimitedFields(nullptr, L','), 0);
}
