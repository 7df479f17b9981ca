/*
 * Writes small ini files into a scratch folder and checks what the readers return for them. Text
 * goes out as GBK bytes and is read back through a wide path, so encoding, buffer growth and
 * parsing are exercised together. A missing key, section or file has to give the default or an
 * empty result, never an error.
 */
#include <gtest/gtest.h>

#include "../support/ScratchRoot.h"
#include "basequote/IniReaders.h"

using namespace Veko;
using namespace Veko::BaseQuote;

namespace {

class IniReadersTest : public ScratchRoot {
protected:
    // Every call overwrites the same test.ini, so a path returned earlier shows the newest text.
    std::wstring Write(const std::wstring& text)
    {
        const auto path = m_root / "Cfg" / "test.ini";
        WriteBytes(path, platform::WideToGbk(text));
        return platform::Utf8ToWide(path.string());
    }
    std::wstring Missing() const { return platform::Utf8ToWide((m_root / "Cfg" / "none.ini").string()); }
};

}  // namespace

TEST_F(IniReadersTest, SectionKeepsOnlyKeysWithValues)
{
    const std::wstring file = Write(L"[S]\r\nA=1\r\nB=\r\nC=x\r\n[T]\r\nD=4\r\n");
    const Json::Value section = ReadIniSection(file, L"S");
    ASSERT_TRUE(section.isObject());
    EXPECT_EQ(section.size(), 2u);
    EXPECT_EQ(section[L"A"].asString(), L"1");
    EXPECT_EQ(section[L"C"].asString(), L"x");
    EXPECT_FALSE(section.isMember(L"B"));
    // The key list still names B, which the section object leaves out because its value is empty.
    EXPECT_EQ(ReadIniKeys(file, L"S"), (std::vector<std::wstring> { L"A", L"B", L"C" }));
}

TEST_F(IniReadersTest, LongValuesAndListsComeBackWhole)
{
    // Values around the first buffer's edge and far past it.
    for (const std::size_t length : { std::size_t { 1022 }, std::size_t { 1023 }, std::size_t { 1024 },
                                      std::size_t { 5000 } }) {
        const std::wstring value(length, L'v');
        const std::wstring file = Write(L"[S]\r\nK=" + value + L"\r\n");
        EXPECT_EQ(ReadIniString(file, L"S", L"K", L"d"), value) << length;
    }
    std::wstring text;
    std::set<std::wstring> names;
    std::vector<std::wstring> keys;
    // Four hundred names come to nearly 3900 characters, and the keys below to about 5500, so
    // neither list fits a buffer of 1024.
    for (int i = 0; i < 400; ++i) {
        const std::wstring name = L"Section" + std::to_wstring(i);
        text += L"[" + name + L"]\r\nKey" + std::to_wstring(i) + L"=1\r\n";
        names.insert(name);
    }
    text += L"[Many]\r\n";
    for (int i = 0; i < 400; ++i) {
        keys.push_back(L"LongKeyName" + std::to_wstring(i));
        text += keys.back() + L"=1\r\n";
    }
    names.insert(L"Many");
    const std::wstring file = Write(text);
    EXPECT_EQ(ReadIniSectionNames(file), names);
    EXPECT_EQ(ReadIniKeys(file, L"Many"), keys);
}

TEST_F(IniReadersTest, AbsentKeysSectionsAndFilesReadEmpty)
{
    const std::wstring file = Write(L"[S]\r\nA=1\r\n[S2]\r\n[s]\r\n");
    EXPECT_EQ(ReadIniString(file, L"S", L"Z", L"fallback"), L"fallback");
    EXPECT_EQ(ReadIniString(file, L"X", L"A", L""), L"");
    // [s] counts as the same section as [S], and S2 is listed although it has no keys.
    EXPECT_EQ(ReadIniSectionNames(file), (std::set<std::wstring> { L"S", L"S2" }));
    EXPECT_TRUE(ReadIniKeys(file, L"X").empty());
    EXPECT_EQ(ReadIniSection(file, L"X").size(), 0u);

    EXPECT_TRUE(ReadIniSectionNames(Missing()).empty());
    EXPECT_TRUE(ReadIniKeys(Missing(), L"S").empty());
    EXPECT_EQ(ReadIniString(Missing(), L"S", L"A", L"d"), L"d");
    const Json::Value section = ReadIniSection(Missing(), L"S");
    // Even without a file the result is an object and not null, so callers can look up members
    // straight away.
    EXPECT_TRUE(section.isObject());
    EXPECT_EQ(section.size(), 0u);
}
