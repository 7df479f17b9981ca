// Blank trimming in place, inside a larger buffer whose guard bytes must stay untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "charts/common/TrimBlanks.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trim_blanks_test {

TEST(TrimBlanks, EndsLoseTheirBlanksAndTheLastIndexIsReturned)
{
    struct Case {
        const char* text;
        const char* trimmed;
        int last;
    };
    const Case cases[] = {
        { "  ab  ", "ab", 1 },
        { "", "", -1 },
        { "   ", "", -1 },
        { "a b", "a b", 2 },
        { " x", "x", 0 },
        { "x ", "x", 0 },
        { "\tx ", "\tx", 1 },
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        char* text = buffer + 8;
        std::strcpy(text, c.text);
        EXPECT_EQ(TrimBlanks(text), c.last) << '"' << c.text << '"';
        EXPECT_STREQ(text, c.trimmed);
        EXPECT_EQ(std::string(buffer, 8), std::string(8, '#')) << "nothing before the text";

        // The wide texts of formatted values the same way.
        wchar_t wide[32];
        std::wmemset(wide, L'#', 32);
        std::wstring from(c.text, c.text + std::strlen(c.text));
        std::wcscpy(wide + 8, from.c_str());
        EXPECT_EQ(TrimBlanks(wide + 8), c.last) << '"' << c.text << '"';
        EXPECT_EQ(std::wstring(wide + 8), std::wstring(c.trimmed, c.trimmed + std::strlen(c.trimmed)));
        EXPECT_EQ(std::wstring(wide, 8), std::wstring(8, L'#'));
    }
    EXPECT_EQ(TrimBlanks(static_cast<char*>(nullptr)), -1);
    EXPECT_EQ(TrimBlanks(static_cast<wchar_t*>(nullptr)), -1);
}

}  // namespace trim_blanks_test
