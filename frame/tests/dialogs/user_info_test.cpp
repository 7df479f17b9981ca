// The user information dialog from the shared data tree, the frame's creation time and the
// frame application's contact lines.
#include <ctime>

#include "DialogFixture.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/dialogs/DlgUserInfo.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace user_info_test {

namespace {

using namespace frametest;
using Info = Stepped<CDlgUserInfo>;

// The frame's creation time lives outside the fixture and would carry over from test to test, so
// it is zeroed both before and after each one. MissingValuesGiveTheZeroDateAndNoUser relies on
// that zero start.
class UserInformation : public DialogTest {
protected:
    UserInformation() { SetFrameCreationTime(SYSTEMTIME()); }
    ~UserInformation() override { SetFrameCreationTime(SYSTEMTIME()); }

    // The controls' texts and the company label's visibility, as the dialog showed them.
    struct Shown {
        std::wstring server, user, since, expiry, company, telephone;
        bool companyLabel { false };
    };
    Shown Run()
    {
        Shown shown;
        Info dialog;
        // The step runs while DoModal is in progress, the only time the controls can be read. It
        // copies every text into shown before pressing OK, since that press ends the dialog and
        // gives DoModal its IDOK result.
        dialog.steps.push_back([&](Info& d) {
            const auto text = [&](int id) { return TextOf(d.GetDlgItem(id)->GetSafeHwnd()); };
            // This is positional initialisation, so the order here must match the order of Shown's
            // fields. Swapping two texts would still compile.
            shown = { text(CDlgUserInfo::IdServer),  text(CDlgUserInfo::IdUser),    text(CDlgUserInfo::IdLoginTime),
                      text(CDlgUserInfo::IdExpiry),  text(CDlgUserInfo::IdCompany), text(CDlgUserInfo::IdTelephone),
                      d.GetDlgItem(CDlgUserInfo::IdCompanyLabel)->IsWindowVisible() != 0 };
            EXPECT_EQ(TextOf(d.GetSafeHwnd()), L"用户信息");
            PressButton(d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        return shown;
    }
    void SetTree(const wchar_t* name, const Json::Value& value)
    {
        stage.kit.container->SetJPathValue(std::wstring(L"jpath://KRLT/Veko/System/Quote/") + name, value);
    }

    CZRFrameApp app;
};

TEST_F(UserInformation, ShowsTheLoginTheExpiryAndTheTimeTheFrameWasCreated)
{
    SetTree(L"ExpireDate", Json::Value(20260105));
    SetTree(L"QuoteLoginID", Json::Value(L"demo"));
    SYSTEMTIME created;
    created.wYear = 2024;
    created.wMonth = 3;
    created.wDay = 5;
    created.wHour = 9;
    created.wMinute = 7;
    created.wSecond = 2;
    SetFrameCreationTime(created);
    app.m_userSettings.telephone = L"客服电话 400-000-0000";
    const Shown shown = Run();
    // The number 20260105 is split by digits into 2026, 01 and 05, and month and day keep their
    // leading zero.
    EXPECT_EQ(shown.expiry, L"2026年01月05日");
    EXPECT_EQ(shown.user, L"demo");
    EXPECT_EQ(shown.since, L"20240305 09:07:02");
    EXPECT_EQ(shown.server, L"") << "no session manager";
    EXPECT_EQ(shown.telephone, L"客服电话 400-000-0000");
    EXPECT_FALSE(shown.companyLabel) << "no company text";
    EXPECT_EQ(shown.company, L"");
}

TEST_F(UserInformation, MissingValuesGiveTheZeroDateAndNoUser)
{
    // The two types are swapped on purpose: a number for the login and a text for the date. Each
    // is treated as if it were missing, so even the well-formed "20260105" gives the zero date.
    SetTree(L"QuoteLoginID", Json::Value(7));
    SetTree(L"ExpireDate", Json::Value(L"20260105"));
    app.m_userSettings.company = L"某期货公司";
    const Shown shown = Run();
    EXPECT_EQ(shown.expiry, L"0年00月00日");
    EXPECT_EQ(shown.user, L"");
    // The creation time pads its year to four digits, while the expiry date above shows a bare 0
    // for it.
    EXPECT_EQ(shown.since, L"00000000 00:00:00");
    EXPECT_TRUE(shown.companyLabel);
    EXPECT_EQ(shown.company, L"某期货公司");
}

TEST_F(UserInformation, TheFrameRecordsItsLocalCreationTime)
{
    const std::time_t before = std::time(nullptr);
    RecordFrameCreationTime();
    std::tm local {};
    localtime_r(&before, &local);
    const SYSTEMTIME& created = GetFrameCreationTime();
    // tm_year counts from 1900 and tm_mon from 0, whereas SYSTEMTIME holds the full year and a
    // month from 1: 124 and 2 stand for 2024 and March.
    EXPECT_EQ(created.wYear, local.tm_year + 1900);
    EXPECT_EQ(created.wMonth, local.tm_mon + 1);
    EXPECT_GE(created.wDay, 1);
}

}  // namespace

}  // namespace user_info_test
