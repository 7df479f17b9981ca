// The encrypted record: sizes, reading back, placeholders in the window, what survives the
// window, and bad records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "controls/VkPassEdit.h"
#include "controls/VkPassEdit2.h"
#include "pass_edit_fixture.h"

namespace {

using passtest::Host;

// Reaches the stored record, to show that the text never stands in it in the clear.
class RecordProbe : public CVkPassEdit2 {
public:
    std::string RecordBytes() const { return std::string(reinterpret_cast<const char*>(m_pRecord), m_nRecordSize); }
    int KeyLength() const { return m_nKeyLen; }
    std::wstring Key() const { return std::wstring(m_wszKey, m_nKeyLen); }
};

}  // namespace

TEST(PasswordStore, RecordSizesFollowTheAnsiLength)
{
    CVkPassEdit2 edit;
    const struct {
        const wchar_t* text;
        std::uint32_t size;
    } cases[] = { { L"", 8 }, { L"abcd", 8 }, { L"abcde", 16 }, { L"abcdefghijkl", 16 }, { L"abcdefghijklm", 24 },
                  // Two bytes each in the ANSI code page (GBK).
                  { L"密码", 8 }, { L"交易密码", 16 } };
    for (const auto& c : cases) EXPECT_EQ(edit.DoEncryptBuffer(c.text, nullptr), c.size) << c.text;
}

TEST(PasswordStore, TextReadsBackTruncatedToTheBuffer)
{
    CVkPassEdit2 edit;
    edit.SetSafeText(L"s3cr3t");
    wchar_t small[4] { L'x', L'x', L'x', L'x' };
    EXPECT_EQ(edit.GetSafeText(small, 4), 6);
    EXPECT_STREQ(small, L"s3c");
    EXPECT_EQ(edit.GetSafeText(nullptr, 0), 6);
    EXPECT_EQ(edit.GetSafeTextLength(), 6);
    CString whole;
    EXPECT_EQ(edit.GetSafeText(whole), 6);
    EXPECT_STREQ(whole, L"s3cr3t");
    edit.ResetContent();
    EXPECT_EQ(edit.GetSafeText(whole), 0);
    EXPECT_STREQ(whole, L"");
}

TEST(PasswordStore, RecordHoldsNoPlainTextUnderARandomKey)
{
    RecordProbe a, b;
    a.SetSafeText(L"tradepassword");
    b.SetSafeText(L"tradepassword");
    EXPECT_EQ(a.RecordBytes().find("tradepassword"), std::string::npos);
    EXPECT_GE(a.KeyLength(), 4);
    EXPECT_LE(a.KeyLength(), 9);
    for (wchar_t ch : a.Key()) EXPECT_TRUE((ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9'));
    EXPECT_EQ(passtest::TextOf(a), L"tradepassword");
}

TEST(PasswordStore, BadRecordsReadAsTheEmptyText)
{
    CVkPassEdit2 edit;
    unsigned char record[24] {};
    const std::uint32_t size = edit.DoEncryptBuffer(L"abcdefghijklm", record);
    ASSERT_EQ(size, 24u);
    wchar_t out[32] { L'x' };
    for (std::uint32_t bad : { 0u, 3u, 12u, 20u }) {
        out[0] = L'x';
        EXPECT_EQ(edit.DoDecryptBuffer(record, bad, out, 32), 0u) << bad;
        EXPECT_STREQ(out, L"");
    }
    EXPECT_EQ(edit.DoDecryptBuffer(nullptr, 24, out, 32), 0u);
    EXPECT_EQ(edit.DoDecryptBuffer(record, size, out, 32), 13u);
    EXPECT_STREQ(out, L"abcdefghijklm");
}

// The ANSI form of a longer text would not fit its conversion buffer: the text would
// silently become empty. The old text stays instead.
TEST(PasswordStore, TooLongTextKeepsThePreviousOne)
{
    CVkPassEdit2 edit2;
    CVkPassEdit edit1;
    edit2.SetSafeText(L"kept");
    edit1.SetSafeText(L"kept", 0);
    const std::wstring fits2(259, L'a'), fits1(255, L'a');
    EXPECT_EQ(edit2.DoEncryptBuffer(std::wstring(260, L'a').c_str(), nullptr), 0u);
    edit2.SetSafeText(std::wstring(260, L'a').c_str());
    edit1.SetSafeText(std::wstring(256, L'a').c_str(), 0);
    EXPECT_EQ(passtest::TextOf(edit2), L"kept");
    EXPECT_EQ(passtest::TextOf(edit1), L"kept");
    // 130 characters of two bytes each need 260 bytes.
    edit2.SetSafeText(std::wstring(130, L'密').c_str());
    EXPECT_EQ(passtest::TextOf(edit2), L"kept");
    edit2.SetSafeText(fits2.c_str());
    edit1.SetSafeText(fits1.c_str(), 0);
    EXPECT_EQ(edit2.GetSafeTextLength(), 259);
    EXPECT_EQ(edit1.GetSafeTextLength(), 255);
}

TEST(PasswordStore, NonAsciiTextRoundTrips)
{
    CVkPassEdit2 edit;
    edit.SetSafeText(L"交易mm1");
    EXPECT_EQ(passtest::TextOf(edit), L"交易mm1");
    EXPECT_EQ(edit.GetSafeTextLength(), 5);
}

TEST(PasswordStore, WindowShowsPlaceholdersOrTheText)
{
    Host host;
    CVkPassEdit2 masked, plain;
    passtest::Attach(masked, host, { 10, 10, 150, 34 }, WS_BORDER | ES_PASSWORD, 1001);
    passtest::Attach(plain, host, { 10, 50, 150, 74 }, WS_BORDER, 1002);
    masked.SetSafeText(L"abc123");
    plain.SetSafeText(L"abc123");
    EXPECT_EQ(passtest::WindowTextOf(masked), std::wstring(6, L'\x2020'));
    EXPECT_EQ(passtest::WindowTextOf(plain), L"abc123");
    EXPECT_EQ(passtest::TextOf(masked), L"abc123");
}

TEST(PasswordStore, ChangesPostTheirMessageToTheParent)
{
    Host host;
    CVkPassEdit2 edit2;
    CVkPassEdit edit1;
    passtest::Attach(edit2, host, { 10, 10, 150, 34 }, WS_BORDER | ES_PASSWORD, 1001);
    passtest::Attach(edit1, host, { 10, 50, 150, 74 }, WS_BORDER, 1002);
    platform::headless::MessageRecorder recorder;
    edit2.SetSafeText(L"ab");
    edit1.SetSafeText(L"ab", 1);
    edit1.SetSafeText(L"abc", 0);
    platform::headless::PumpUntilIdle();
    const auto parent = recorder.MessagesFor({ host.m_hWnd });
    EXPECT_EQ(std::count(parent.begin(), parent.end(), CVkPassEdit2::WM_PASSWORD_CHANGED), 1);
    EXPECT_EQ(std::count(parent.begin(), parent.end(), CVkPassEdit::WM_PASSWORD_CHANGED), 1);
}

TEST(PasswordStore, VersionTwoForgetsTheTextWithItsWindowVersionOneKeepsIt)
{
    Host host;
    CVkPassEdit2 edit2;
    CVkPassEdit edit1;
    passtest::Attach(edit2, host, { 10, 10, 150, 34 }, WS_BORDER | ES_PASSWORD, 1001);
    passtest::Attach(edit1, host, { 10, 50, 150, 74 }, WS_BORDER, 1002);
    edit2.SetSafeText(L"pass2");
    edit1.SetSafeText(L"pass1", 1);
    edit2.DestroyWindow();
    edit1.DestroyWindow();
    EXPECT_EQ(passtest::TextOf(edit2), L"");
    EXPECT_EQ(edit2.GetSafeText(nullptr, 0), 0);
    EXPECT_EQ(passtest::TextOf(edit1), L"pass1");
}

TEST(PasswordStore, VersionOneGuardsItsWindowTextInSafeMode)
{
    Host host;
    CVkPassEdit safe, open;
    open.SetEnableHook(false);
    passtest::Attach(safe, host, { 10, 10, 150, 34 }, WS_BORDER, 1001);
    passtest::Attach(open, host, { 10, 50, 150, 74 }, WS_BORDER, 1002);
    safe.SetSafeText(L"abc", 1);
    EXPECT_EQ(passtest::WindowTextOf(safe), std::wstring(3, L'\x2020')) << "placeholders even without a password character";
    wchar_t buffer[16] { L'x' };
    EXPECT_EQ(safe.SendMessage(WM_GETTEXT, 16, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(buffer[0], L'x');
    safe.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"zz"));
    EXPECT_EQ(passtest::WindowTextOf(safe), std::wstring(3, L'\x2020'));
    safe.SetSafeText(L"abcdef", 0);
    EXPECT_EQ(passtest::WindowTextOf(safe), std::wstring(3, L'\x2020')) << "no update asked";
    EXPECT_EQ(passtest::TextOf(safe), L"abcdef");

    open.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"zz"));
    EXPECT_EQ(open.SendMessage(WM_GETTEXT, 16, reinterpret_cast<LPARAM>(buffer)), 2);
    EXPECT_STREQ(buffer, L"zz");
    EXPECT_FALSE(open.GetEnableHook());
    EXPECT_TRUE(safe.GetEnableHook());
}

TEST(PasswordStore, ContentRecordsCompareTheText)
{
    CVkPassEdit2 edit;
    _VKEncrypt_stru record {};
    edit.SetSafeText(L"abc");
    edit.GetContent(&record);
    EXPECT_EQ(record.length, 0) << "content check off";
    EXPECT_EQ(edit.CheckContent(L"abc"), 0);
    edit.SetStyle(1, 30, 0);
    edit.GetContent(&record);
    EXPECT_EQ(record.length, 3);
    EXPECT_STREQ(record.text, L"abc");
    EXPECT_EQ(edit.CheckContent(L"abc"), 1);
    EXPECT_EQ(edit.CheckContent(L"abC"), 0);
    EXPECT_EQ(edit.CheckContent(&record), 1);
    record.text[2] = L'd';
    EXPECT_EQ(edit.CheckContent(&record), 0);
    EXPECT_EQ(edit.CheckContent(static_cast<const _VKEncrypt_stru*>(nullptr)), 0);
}
