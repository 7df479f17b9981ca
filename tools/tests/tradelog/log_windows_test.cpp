// The trade log's page windows "LogUI" and "LogUI6": made by the provider through their slots,
// the keys each keeps from its dialog, showing, placing and parents, the newest "LogUI" dialog
// as the target of trade tips; and a report of the accounts through the collector and the real
// service to 日志窗口, 交易提示, the "LogUI" window and the day file, also once that window is closed.
#include "CollectorStage.h"

#include "platform/headless.h"
#include "tools/shell/ZRToolsCW.h"
#include "tools/tradelog/DlgLogUI.h"
#include "tools/tradelog/DlgLogUI6.h"
#include "tools/tradelog/DlgShowAllLog.h"
#include "tools/tradelog/DlgShowTempLog.h"
#include "tools/tradelog/LogContentWindows.h"
#include "tools/tradelog/LogUISvc.h"

namespace {

namespace hl = platform::headless;
using tradelogtest::AccountId;
using tradelogtest::Handle;
using tradelogtest::StepReply;
using Lines = std::vector<std::wstring>;

// Column 1 holds the text; the time is left out so that expected lines can be written without it.
Lines PageTexts(zrtools::CDlgLog& page)
{
    Lines rows;
    for (int row = 0; row < page.List().GetItemCount(); ++row) rows.emplace_back(page.List().GetItemText(row, 1));
    return rows;
}

MSG Key(HWND target, UINT message, WPARAM key) { return MSG { target, message, key, 0, 0, {} }; }

class LogWindows : public tradelogtest::TradeLogStage {
protected:
    // The provider returns the general window type, and the cast yields an empty handle when the
    // window is of another class. Tests therefore assert the handle before using it.
    template <class Window>
    Handle<Window> Make(const wchar_t* type)
    {
        Veko::Interface::ContentWindowParams params;
        const auto made = provider.CreateContentWindow(type, params);
        return Handle<Window>::DynamicCast(made);
    }

    zrtools::ZRToolsCW provider;
};

TEST_F(LogWindows, TheProviderMakesBothWindowsWithTheirDialogs)
{
    const auto logUI = Make<zrtools::CWLogUI>(L"LogUI");
    ASSERT_TRUE(logUI);
    ASSERT_TRUE(logUI->Dialog());
    EXPECT_EQ(logUI->GetHandle(), logUI->Dialog()->GetSafeHwnd());
    EXPECT_EQ(app.LogDialog(), logUI->Dialog()) << "the target of trade tips";
    EXPECT_FALSE(logUI->GetEmptyHandle());
    EXPECT_EQ(logUI->OnMenuCommand({}, 0), 0);

    const auto logUI6 = Make<zrtools::CWLogUI6>(L"LogUI6");
    ASSERT_TRUE(logUI6);
    ASSERT_TRUE(logUI6->Dialog());
    EXPECT_EQ(logUI6->GetParent(0), main.GetSafeHwnd()) << "made under the main window";
    EXPECT_EQ(logUI6->GetHandle(), logUI6->Dialog()->GetSafeHwnd());
    EXPECT_EQ(logUI6->OnMsg(WM_USER, 0, 0), 1);
    // The "LogUI6" window was made last, so this also shows that being newest is not enough to
    // become the target; only "LogUI" dialogs count.
    EXPECT_EQ(app.LogDialog(), logUI->Dialog()) << "a \"LogUI6\" window takes no tips";
}

TEST_F(LogWindows, ALogUIWindowKeepsEscapeAndF12FromItsDialogAndPassesOtherKeys)
{
    const auto window = Make<zrtools::CWLogUI>(L"LogUI");
    ASSERT_TRUE(window && window->Dialog());
    window->SetParent(main.GetSafeHwnd());
    // The key is aimed at a control inside the dialog, as it would be when that control has the
    // focus.
    const HWND inside = window->Dialog()->Tab().GetSafeHwnd();
    // Asking the dialog directly comes first as a control. Without it, a false from the window
    // could just mean that nobody wanted the key, not that the window held it back.
    MSG escape = Key(inside, WM_KEYDOWN, VK_ESCAPE);
    ASSERT_TRUE(window->Dialog()->PreTranslateMessage(&escape)) << "the dialog itself would take Escape";
    for (const WPARAM key : { WPARAM(VK_ESCAPE), WPARAM(VK_F12) }) {
        MSG msg = Key(inside, WM_KEYDOWN, key);
        EXPECT_FALSE(window->PreTranslateMessage(&msg)) << key;
    }
    MSG tab = Key(inside, WM_KEYDOWN, VK_TAB);
    EXPECT_TRUE(window->PreTranslateMessage(&tab)) << "other keys reach the dialog";
}

TEST_F(LogWindows, ALogUI6WindowPassesNoKeyToItsDialog)
{
    const auto window = Make<zrtools::CWLogUI6>(L"LogUI6");
    ASSERT_TRUE(window && window->Dialog());
    const HWND inside = window->Dialog()->List().GetSafeHwnd();
    // The same control as for Escape above: the dialog takes Tab when asked directly, so the false
    // results below come from the window.
    MSG tab = Key(inside, WM_KEYDOWN, VK_TAB);
    ASSERT_TRUE(window->Dialog()->PreTranslateMessage(&tab)) << "the dialog itself would take Tab";
    // Two messages with four keys each give eight cases, so key releases and plain letters are
    // covered along with the dialog keys.
    for (const UINT message : { WM_KEYDOWN, WM_KEYUP })
        for (const WPARAM key : { WPARAM(VK_TAB), WPARAM(VK_ESCAPE), WPARAM(VK_RETURN), WPARAM('A') }) {
            MSG msg = Key(inside, message, key);
            EXPECT_FALSE(window->PreTranslateMessage(&msg)) << message << " " << key;
        }
}

TEST_F(LogWindows, ShowingMovingAndParentingReachTheDialog)
{
    // The page is created visible because IsWindowVisible() is true only when every parent is
    // visible too. Under a hidden page the checks after Show(true) would fail.
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, AfxDefaultWndClass(), L"page", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, HWND(), HMENU()));
    const auto window = Make<zrtools::CWLogUI>(L"LogUI");
    ASSERT_TRUE(window && window->Dialog());
    window->SetParent(page.GetSafeHwnd());
    EXPECT_EQ(window->GetParent(0), page.GetSafeHwnd());
    window->Move(10, 20, 400, 200);
    CRect placed;
    window->Dialog()->GetWindowRect(&placed);
    // GetWindowRect() gives screen coordinates while Move() places the dialog relative to its
    // parent, so the rectangle is converted first. Move() takes a width and height: 10 + 400 = 410
    // and 20 + 200 = 220.
    page.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(10, 20, 410, 220));
    window->Show(true);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(window->Dialog()->IsWindowVisible());
    window->Show(false);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(window->Dialog()->IsWindowVisible());

    const auto list = Make<zrtools::CWLogUI6>(L"LogUI6");
    ASSERT_TRUE(list && list->Dialog());
    list->SetParent(page.GetSafeHwnd());
    EXPECT_EQ(list->GetParent(0), page.GetSafeHwnd());
    list->Move(5, 5, 300, 100);
    list->Show(true);
    EXPECT_TRUE(list->Dialog()->IsWindowVisible());
    CRect listed;
    list->Dialog()->List().GetWindowRect(&listed);
    EXPECT_EQ(listed.Size(), CSize(300, 100)) << "the list covers the dialog";
    list->Show(false);
    EXPECT_FALSE(list->Dialog()->IsWindowVisible());
    // Destroying the page takes its child windows with it. The two content windows are released
    // only afterwards, at the end of the test, so they have to cope with dialogs whose windows are
    // already gone.
    page.DestroyWindow();
}

TEST_F(LogWindows, TheNewestLogUIDialogTakesTipsUntilItsWindowEnds)
{
    auto older = Make<zrtools::CWLogUI>(L"LogUI");
    auto newer = Make<zrtools::CWLogUI>(L"LogUI");
    ASSERT_TRUE(older && newer);
    EXPECT_EQ(app.LogDialog(), newer->Dialog());
    // Assigning an empty handle drops the only reference held here, which ends the window and
    // withdraws its dialog.
    older = {};
    EXPECT_EQ(app.LogDialog(), newer->Dialog()) << "an older window's end keeps the newer's dialog";
    newer = {};
    EXPECT_FALSE(app.LogDialog());
}

// The collector and the real service together.
class NoticeRoad : public tradelogtest::CollectorStage {
protected:
    // The stage's own tips object is removed before the real service is registered, so the
    // collector's notices reach the real one. The members below are set up before this body runs,
    // so `settings` and `account` can be used in it.
    NoticeRoad()
    {
        Remove(tips);
        registry->CountingAPIMgr::RegisterAPI(service);
        Json::Value section(Json::objectValue);
        section[zrtools::TradeTipShownKey] = true;
        settings->SetSection(zrtools::TradeTipSection, section);
        accounts->ids.insert(account);
    }
    // Only the status varies between orders, so the two notices in the test differ in their last
    // field alone.
    static Json::Value Order(const wchar_t* status) { return tradelogtest::OrderRecord(L"rb2705", L"1", L"3700", status); }
    // Texts come back in the order in which the day file holds them, so a line stored twice would
    // show up as an extra entry.
    Lines Stored()
    {
        Lines texts;
        for (const Json::Value& record : ReadDay(L"2024-03-06")) texts.push_back(record[L"Log"].asString());
        return texts;
    }

    const Json::Value account { AccountId(L"8001", L"8") };
    Handle<Veko::Service::CLogUISvc> service { new Veko::Service::CLogUISvc() };
    Handle<tradelogtest::TradeSettings> settings { Add<tradelogtest::TradeSettings>() };
    zrtools::ZRToolsCW provider;
};

TEST_F(NoticeRoad, AReportReachesEveryLogWindowAndIsStoredOnceAlsoAfterTheLogUIWindowCloses)
{
    Veko::Interface::ContentWindowParams params;
    auto window = provider.CreateContentWindow(L"LogUI", params);
    // This raw pointer is valid only while `window` holds the object. It must not be used after
    // `window` is emptied below.
    auto* logUI = dynamic_cast<zrtools::CWLogUI*>(window.get());
    ASSERT_TRUE(logUI && logUI->Dialog());
    // The expected text follows the order's fields: account 8001, contract rb2705, one lot, price
    // 3700, then the status.
    const std::wstring first = L"委托回报：8001，rb2705，买入，开仓，1手，3700，已报";
    const std::wstring second = L"委托回报：8001，rb2705，买入，开仓，1手，3700，已撤";

    Notify(zrtools::EAccountStepReplyMsg, StepReply(account, L"56005", L"0", { Order(L"已报") }));
    ASSERT_TRUE(app.AllLog() && app.AllLog()->LogUI());
    EXPECT_EQ(PageTexts(app.AllLog()->LogUI()->Page(1)), Lines { first }) << "日志窗口's 交易日志";
    ASSERT_TRUE(app.TempLog());
    EXPECT_TRUE(app.TempLog()->IsWindowVisible());
    EXPECT_EQ(PageTexts(app.TempLog()->Page()), Lines { first }) << "交易提示";
    EXPECT_EQ(PageTexts(logUI->Dialog()->Page(1)), Lines { first }) << "the \"LogUI\" window";
    EXPECT_EQ(Stored(), Lines { first });

    // Closing the window leaves no "LogUI" target. The second report must still reach the all-log
    // window, the tip and the file.
    window = {};
    EXPECT_FALSE(app.LogDialog());
    Notify(zrtools::EAccountStepReplyMsg, StepReply(account, L"56005", L"0", { Order(L"已撤") }));
    EXPECT_EQ(PageTexts(app.AllLog()->LogUI()->Page(1)), (Lines { first, second }));
    // The tip now shows only the second line, whereas the all-log page has kept both.
    EXPECT_EQ(PageTexts(app.TempLog()->Page()), Lines { second });
    EXPECT_EQ(Stored(), (Lines { first, second })) << "each line once";
}

}  // namespace
