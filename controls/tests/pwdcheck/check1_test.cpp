// The first-generation re-check: the digest of the ANSI form, counting always on and closing
// on the limit itself with 5140 and without "ExitTrade", and its bad options.
#include "controls/VKUIFunctions.h"
#include "pwdcheck_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace check1_test {

using namespace pwdtest;

namespace {

constexpr wchar_t Digest123456[] = L"E10ADC3949BA59ABBE56E057F20F883E";

class Check1 : public CheckStage {};

}  // namespace

TEST_F(Check1, TheDigestOfTheTypedPasswordPassesAndClearsCountAndLock)
{
    const Json::Value record = AddAccount(Options(Digest123456));
    engine->SetProperty(L"UnLockFailTimes", 2);
    engine->SetProperty(L"Lock", 1);
    Driver user({ L"123456" });
    EXPECT_TRUE(VKUI_CheckPwdWhenTrade(record, 5));
    EXPECT_EQ(Property(L"UnLockFailTimes"), 0);
    EXPECT_EQ(Property(L"Lock"), 0);
    EXPECT_TRUE(user.boxes.empty());
}

TEST_F(Check1, TheDigestIsOfTheAnsiFormOfTheText)
{
    const struct {
        const wchar_t* stored;
        bool passes;
    } cases[] = {
        { L"D2293E30F0C964C5F6242486AA8A483C", true },   // MD5 of the GBK bytes C3 DC C2 EB
        { L"A8105204604A0B11E916F3879AAE3B0B", false },  // the UTF-8 bytes' digest
    };
    for (const auto& c : cases) {
        accounts->accounts.clear();
        const Json::Value record = AddAccount(Options(c.stored));
        Driver user({ L"密码" });
        EXPECT_EQ(VKUI_CheckPwdWhenTrade(record, 5), c.passes) << c.stored;
    }
}

TEST_F(Check1, TheFifthWrongEntryClosesTradingWith5140AndNoExitTrade)
{
    const Json::Value record = AddAccount(Options(Digest123456));
    engine->SetProperty(L"UnLockFailTimes", 0);
    Driver user({ L"1", L"12", L"123", L"1234", L"12345" });
    EXPECT_FALSE(VKUI_CheckPwdWhenTrade(record, 5));
    hl::PumpUntilIdle();
    EXPECT_EQ(user.errorLines, (std::vector<std::wstring> { Chances(4), Chances(3), Chances(2), Chances(1) }));
    ASSERT_EQ(user.boxes.size(), 5u);
    EXPECT_FALSE(user.boxes[3].red);
    EXPECT_TRUE(user.boxes[4].red);

    ASSERT_EQ(instructions->calls.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(instructions->calls[i].name, L"HideFrameCW");
        EXPECT_FALSE(instructions->calls[i].asJson) << "the string-map form";
        EXPECT_TRUE(instructions->calls[i].extraEmpty);
    }
    EXPECT_EQ(instructions->calls[0].params.at(L"FrameCW"), L"VKTFrame");
    EXPECT_EQ(instructions->calls[1].params.at(L"FrameCW"), L"VKTTradeMini");
    EXPECT_EQ(mainTrade.messages, (std::vector<UINT> { 5140 }));
    EXPECT_EQ(Property(L"UnLockFailTimes"), 0);
}

TEST_F(Check1, TheCountCarriesAcrossDialogsAndGenerations)
{
    Json::Value options = Options(Digest123456, L"ab");
    const Json::Value record = AddAccount(options);
    engine->SetProperty(L"UnLockFailTimes", 0);
    {
        Driver user({ L"0", L"1" });
        EXPECT_FALSE(VKUI_CheckPwdWhenTrade2(record, true, 5));
    }
    Driver user({ L"2" });
    EXPECT_FALSE(VKUI_CheckPwd(record, L"", 5));
    EXPECT_EQ(user.errorLines, (std::vector<std::wstring> { Chances(2) }));
    EXPECT_EQ(Property(L"UnLockFailTimes"), 3);
}

TEST_F(Check1, BadOptionsFailAsAWrongPassword)
{
    const struct {
        const char* name;
        Json::Value options;
        const wchar_t* typed;
    } cases[] = {
        { "no option 58", Options(nullptr), L"123456" },
        { "empty option 58", Options(L""), L"123456" },
        { "lower-case digest", Options(L"e10adc3949ba59abbe56e057f20f883e"), L"123456" },
        { "a digest with a blank", Options(L"E10ADC3949BA59ABBE56E057F20F883E "), L"123456" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        accounts->accounts.clear();
        const Json::Value record = AddAccount(c.options);
        engine->SetProperty(L"UnLockFailTimes", 0);
        Driver user({ c.typed });
        EXPECT_FALSE(VKUI_CheckPwdWhenTrade(record, 5));
        EXPECT_EQ(user.errorLines, (std::vector<std::wstring> { Chances(4) }));
    }
}

TEST_F(Check1, ItsPromptAndLookAreTheFirstGenerations)
{
    const Json::Value record = AddAccount(Options(Digest123456));
    std::wstring prompt, title;
    COLORREF errorBack = 0;
    Driver user({});
    user.atFirstIdle = [&](CDialog& d) {
        wchar_t text[512] {};
        ::GetDlgItemTextW(d.m_hWnd, 9055, text, 512);
        prompt = text;
        ::GetWindowTextW(d.m_hWnd, text, 512);
        title = text;
        errorBack = captiontest::At(::GetDlgItem(d.m_hWnd, 9012), 2, 2);
    };
    EXPECT_FALSE(VKUI_CheckPwd(record, L"再次输入", 5));
    EXPECT_EQ(prompt, L"再次输入");
    EXPECT_EQ(title, L"") << "the first generation sets no window text";
    EXPECT_EQ(errorBack, RGB(240, 240, 240));
}

}  // namespace check1_test
