// The status bar window: its layout on an 800-pixel bar, compact mode, the buttons the
// configuration names with their pictures and commands, the index ticker from quotes, the
// quote hand-off through the container's text table, the session state, the data alert's
// gates on a clock the test sets, and the painted bar.
#include <gtest/gtest.h>

#include <filesystem>

#include "HeadlessEnvironment.h"
#include "TradeStandIn.h"
#include "controls/VKBmpButtonEx.h"
#include "frame/app/FrameLog.h"
#include "frame/bars/DlgStatusBar.h"
#include "frame/bars/StatusQuoteSubscriber.h"
#include "frame/common/CMsg.h"
#include "frame/panels/StatebarCfg.h"
#include "frame/panels/StatusBarMessage.h"
#include "frame/panels/StatusBarStatic.h"
#include "frame/theme/FrameTheme.h"
#include "golden_sample.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "platform/windlg.h"
#include "sdk/component/LoginI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/SessionI.h"
#include "sdk/util/ItemData.h"
#include "support/PanelStage.h"
#include "support/RecordingServices.h"
#include "support/base_data_service.h"
#include "../../../controls/tests/account_fakes.h"
#include "virtual/account/VirtualAccountMgr.h"

namespace {

namespace hl = platform::headless;
using frametest::PanelStage;
using Veko::STKPTR;
using Veko::Utility::Handle;

// Quote service backed by two maps that the tests edit directly. The bar reads prices from here,
// so a test that changes a price edits the entry and then pushes an update naming the instrument.
// Codes are looked up by their exact letters: "rb2705" and "RB2705" are different keys.
class QuoteTable : public quotetest::NullBaseQuoteDataSvc {
public:
    struct Entry {
        Veko::BaseItemData item;
        Veko::DynItemData quote;
    };
    std::map<std::pair<int, std::wstring>, Entry> entries;
    std::map<int, int> marketCounts;

    // Adding a market and code a second time overwrites the item's fields but leaves its quote
    // alone. The returned reference stays valid while further instruments are added, because a
    // std::map does not move its nodes on insertion.
    Entry& Add(int market, const std::wstring& code, int priceRate, int deci)
    {
        Entry& e = entries[{ market, code }];
        e.item.MarketID = market;
        e.item.VKCode = code;
        e.item.PriceRate = priceRate;
        e.item.Deci = deci;
        e.item.VolShowUnit = 1;
        return e;
    }
    bool GetItemDataTo(const STKPTR& key, Veko::BaseItemData& out) override
    {
        const auto found = entries.find({ key.MarketID, key.VKCode });
        if (found == entries.end()) return false;
        out = found->second.item;
        return true;
    }
    // Returns the number of bytes written. An unknown instrument or a buffer smaller than
    // DynItemData gives 0 and leaves dst untouched, so a caller must check the result before it
    // uses the quote.
    std::int32_t CopyQuote(const STKPTR& key, void* dst, std::uint32_t len) override
    {
        const auto found = entries.find({ key.MarketID, key.VKCode });
        if (found == entries.end() || len < sizeof(Veko::DynItemData)) return 0;
        std::memcpy(dst, &found->second.quote, sizeof(Veko::DynItemData));
        return sizeof(Veko::DynItemData);
    }
    // Only the length of the list carries meaning: its elements are default-constructed. A market
    // without an entry in marketCounts gives a null pointer, which is a different answer from an
    // empty list.
    std::shared_ptr<StockList> GetMarketStocks(std::int32_t marketId) override
    {
        const auto found = marketCounts.find(marketId);
        if (found == marketCounts.end()) return {};
        return std::make_shared<StockList>(static_cast<std::size_t>(found->second));
    }
};

// The bar's local time, shared by all tests in this program. The fixture does not reset it, so a
// test that moves it has to put 2026-12-18 10:15:00 back before it ends.
Veko::Utility::VirDate g_now(2026, 12, 18, 10, 15, 0);

// HeldClock is the first base, so it is constructed before the gtest base and the members and
// destroyed after them. The timers therefore run on the held clock for the whole life of the bar,
// and move on when a test calls AdvanceClock.
class StatusBarWindow : private platform::headless::HeldClock, public testing::Test {
protected:
    StatusBarWindow()
    {
        // The configuration and the theme are process-wide, so whatever an earlier test left is
        // dropped first. The colours have to be set before LoadFrameTheme, which reads them. They
        // are written as red, green, blue: 0xFF3C3C is RGB(255, 60, 60).
        StatebarCfg::Release();
        ResetFrameThemeForTesting();
        panel.SetColour(L"状态栏背景色", L"0x1E222C");
        panel.SetColour(L"框架文字色", L"0xDCDCDC");
        panel.SetColour(L"价格涨颜色", L"0xFF3C3C");
        panel.SetColour(L"价格跌颜色", L"0x00C850");
        panel.SetColour(L"价格平颜色", L"0xC8C8C8");
        LoadFrameTheme();
        // The lambda reads g_now at each call, so a test can move the time under a bar that is
        // already open.
        CDlgStatusBar::SetLocalClockForTesting([] { return g_now; });
        host = ::CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 24, HWND(), HMENU(), HINSTANCE(),
                                 nullptr);
    }
    ~StatusBarWindow() override
    {
        // The bar goes first: it is a child of host, and its destruction still writes the ticker
        // texts to the user's configuration file. Only then are the window, the clock, the
        // scripted answers, the configuration and the theme taken away.
        bar.reset();
        ::DestroyWindow(host);
        CDlgStatusBar::SetLocalClockForTesting(nullptr);
        platform::ClearDialogAnswers();
        StatebarCfg::Release();
        ResetFrameThemeForTesting();
    }

    // Call this before Open, since the bar takes its configuration while it is created. Once a bar
    // has been opened, StatebarCfg::Release is needed as well for a new text to take effect.
    void WriteCfg(const std::string& text) { panel.root.Write("Cfg/UICfg/statebarCfg.json", text); }

    CDlgStatusBar& Open(int width = 800)
    {
        // On a second call the new bar is constructed while the previous one still exists; the
        // assignment then destroys the old one. References that an earlier Open returned are
        // invalid from here on.
        bar = std::make_unique<CDlgStatusBar>();
        EXPECT_TRUE(bar->Create(CWnd::FromHandle(host)));
        bar->MoveWindow(0, 0, width, 24);
        bar->ShowWindow(SW_SHOW);
        // Handles the messages that creating, sizing and showing the bar have queued, so the
        // caller sees the finished layout and the first texts.
        hl::PumpUntilIdle();
        return *bar;
    }
    // An item's rectangle in the bar's client coordinates. GetWindowRect gives screen coordinates;
    // MapWindowPoints converts the RECT as two points, its top left and bottom right corners.
    RECT Place(CWnd* wnd) const
    {
        RECT r;
        wnd->GetWindowRect(&r);
        ::MapWindowPoints(HWND(), bar->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The segments of an item's first text. For a ticker row, segment 1 is the price, 2 and 3 are
    // the change figures and 4 is the value that "combosel" chooses. An item without texts gives
    // an empty vector, so a test's at() throws instead of reading past the end.
    std::vector<StatusBarSegment> Shown(int key) const
    {
        const auto& messages = bar->GetItem(key)->Messages();
        return messages.empty() ? std::vector<StatusBarSegment>() : ReadStatusBarSegments(messages[0]);
    }

    // Members are destroyed in reverse order, so the stage with its services and files outlives
    // the bar that uses them.
    PanelStage panel { "statusbar_window" };
    HWND host {};
    std::unique_ptr<CDlgStatusBar> bar;
};

TEST_F(StatusBarWindow, WithoutButtonsTheClockAndConnectionSitRightAndTheIndexItemsEndLeftOfThem)
{
    // The clock is an item of its own and not a button, so naming it here creates no button. From
    // the right edge of 800: a margin of 4, the clock with 68 pixels (728 to 796), a gap of 4, the
    // connection item with 24 (700 to 724), another gap of 4, and the ticker's limit at 696.
    WriteCfg(R"({"LayoutCfg": [{"Item": "时间", "Visible": true}]})");
    CDlgStatusBar& b = Open();
    const RECT clock = Place(b.GetItem(CDlgStatusBar::Clock));
    EXPECT_EQ(clock.left, 728);
    EXPECT_EQ(clock.right, 796);
    EXPECT_EQ(clock.top, 1);
    EXPECT_EQ(clock.bottom, 23);
    const RECT connection = Place(b.GetItem(CDlgStatusBar::Connection));
    EXPECT_EQ(connection.left, 700);
    EXPECT_EQ(connection.right, 724);
    EXPECT_EQ(b.TickerLimit(), 696);
    for (int key : { CDlgStatusBar::Index0, CDlgStatusBar::Index1, CDlgStatusBar::Index2 })
        EXPECT_LE(Place(b.GetItem(key)).right, 696) << key;
    EXPECT_EQ(Shown(CDlgStatusBar::Clock).at(0).text, L"10:15:00");
    EXPECT_EQ(b.GetItem(CDlgStatusBar::Connection)->TipText(), L"状态：未连接\r\n") << "no quote session";
}

// The widths differ from the normal layout: the clock takes 70 pixels and ends 2 from the bar's
// edge, and the connection item starts 30 pixels left of the clock. The index items exist but get
// no width, and the configured button is created without being given a place.
TEST_F(StatusBarWindow, CompactModePlacesOnlyTheClockAndTheConnectionItem)
{
    WriteCfg(R"({"LayoutCfg": [{"Item": "交易所时间", "Visible": true}, {"Item": "交易", "Visible": true}]})");
    panel.AddSkin(L"状态栏", L"交易", 60, 16, 0xFFE0A040);
    CDlgStatusBar& b = Open();
    EXPECT_EQ(Place(b.GetItem(CDlgStatusBar::Clock)).left, 728);
    EXPECT_EQ(Place(b.GetItem(CDlgStatusBar::Clock)).right, 798);
    EXPECT_EQ(Place(b.GetItem(CDlgStatusBar::Connection)).left, 698);
    EXPECT_EQ(Place(b.GetItem(CDlgStatusBar::Connection)).right, 738);
    for (int key : { CDlgStatusBar::Index0, CDlgStatusBar::Index1, CDlgStatusBar::Index2 }) {
        const RECT r = Place(b.GetItem(key));
        EXPECT_EQ(r.right - r.left, 0) << key;
    }
    ASSERT_TRUE(b.GetButton(508));
    EXPECT_EQ(Place(b.GetButton(508)).left, 0) << "the button is not placed";
    EXPECT_EQ(b.GetButton(508)->GetTipMsg(), L"交易") << "its picture has no caption";
}

TEST_F(StatusBarWindow, ButtonsComeFromTheConfigurationAndAccountButtonsShowTheirNotLoggedInPictures)
{
    // One record for each rule: a boolean true creates the button, the text "true" does not, a
    // second record of the same name is ignored, and a button whose picture the theme lacks is
    // still created, with a width of 0.
    WriteCfg(R"({"LayoutCfg": [{"Item": "期货户", "Visible": true}, {"Item": "证券户", "Visible": "true"},
                               {"Item": "论坛", "Visible": true}, {"Item": "论坛", "Visible": false},
                               {"Item": "黄金户", "Visible": true}]})");
    panel.AddSkin(L"状态栏", L"期货户", 60, 16, 0xFFE0A040);
    panel.AddSkin(L"状态栏", L"期货户未登录", 90, 16, 0xFF808080);
    panel.AddSkin(L"状态栏", L"论坛", 45, 16, 0xFFE0A040);
    CDlgStatusBar& b = Open();
    ASSERT_TRUE(b.GetButton(509));
    // A picture holds its states side by side, and the size reported is a third of its width plus
    // one pixel: 90 gives 31, 60 gives 21 and 45 gives 16. The later tests tell by this number
    // which picture a button shows.
    EXPECT_EQ(b.GetButton(509)->GetPicSize().cx, 31) << "one state of the 未登录 picture";
    EXPECT_FALSE(b.GetButton(511)) << "Visible must be the boolean true";
    ASSERT_TRUE(b.GetButton(506)) << "the first record of a name decides";
    ASSERT_TRUE(b.GetButton(514));
    EXPECT_EQ(b.GetButton(514)->GetPicSize().cx, 0) << "no picture in the theme";
    for (const auto& [id, name] : { std::pair<UINT, const wchar_t*>(506, L"论坛"), { 509, L"期货户" }, { 514, L"黄金户" } })
        EXPECT_EQ(b.GetButton(id)->GetTipMsg(), name) << id;
    // Right to left: 论坛, then 黄金户, then 期货户; the ticker ends left of the last.
    const RECT forum = Place(b.GetButton(506));
    // 104 is the room at the right for the clock and the connection item: 4 + 68 + 4 + 24 + 4. The
    // forum button ends at 696 and, 16 wide, starts at 680. The gold button has no width but keeps
    // its gap, so the futures button ends at 680 - 4 - 0 - 4 = 672.
    EXPECT_EQ(forum.right, 800 - 104);
    EXPECT_EQ(forum.left, 800 - 104 - 16);
    const RECT futures = Place(b.GetButton(509));
    EXPECT_EQ(futures.right, forum.left - 4 - 0 - 4);
    EXPECT_EQ(b.TickerLimit(), futures.left - 4);
}

TEST_F(StatusBarWindow, ButtonCommandsRunTheirInstructionsWithTextParameters)
{
    auto instructions = panel.stage.Add<frametest::RecordingInstructSvc>();
    // The layout names no buttons at all. The commands are handled by their number, so they work
    // whether or not the button exists.
    WriteCfg(R"({"LayoutCfg": []})");
    CDlgStatusBar& b = Open();

    // Without a trade engine the trade buttons say so, once a click, and run nothing.
    for (UINT id : { 508u, 509u, 514u }) {
        instructions->executed.clear();
        // The list of shown message boxes grows through the whole test, so the count before the
        // click is what proves that this click showed exactly one.
        const std::size_t before = platform::ShownMessageBoxes().size();
        b.SendMessage(WM_COMMAND, id, 0);
        EXPECT_TRUE(instructions->executed.empty()) << id;
        const auto boxes = platform::ShownMessageBoxes();
        ASSERT_EQ(boxes.size(), before + 1) << id;
        EXPECT_NE(boxes.back().text.find(L"VKTrade"), std::wstring::npos) << platform::WideToUtf8(boxes.back().text);
    }

    // From here on the trade commands find an engine and run their instruction in place of the
    // message box.
    panel.stage.Add<Veko::TradeStandIn::TradeEngine>();
    struct Case {
        UINT id;
        const wchar_t* name;
        std::map<std::wstring, std::wstring> params;
    };
    // The parameter maps are compared whole, so a missing, extra or differently typed parameter
    // fails. The values are texts: the login type is "8" and not the number 8. Command 507 logs in
    // directly here; with a signed-in user it opens a menu first, which a later test covers.
    const Case cases[] = {
        { 506, L"GoToForum", {} },
        { 508, L"ShowTrade", { { L"Source", L"Statusbar" } } },
        { 509, L"ShowTrade", { { L"LoginType", L"8" }, { L"Source", L"Statusbar" } } },
        { 510, L"ShowTrade", { { L"LoginType", L"9" }, { L"Source", L"Statusbar" } } },
        { 511, L"ShowTrade", { { L"LoginType", L"0" }, { L"Source", L"Statusbar" } } },
        { 512, L"ShowTrade", { { L"LoginType", L"5" }, { L"Source", L"Statusbar" } } },
        { 513, L"ShowTrade", { { L"LoginType", L"6" }, { L"Source", L"Statusbar" } } },
        { 514, L"ShowTrade", { { L"LoginType", L"7" }, { L"Source", L"Statusbar" } } },
        { 515, L"GoToPhone", {} },
        { 507, L"CallNet_TradeLogin", { { L"LoginOptionFlag", L"0" } } },
        { CDlgStatusBar::SettingsCommand, L"PopupSettingDlg", { { L"MainTab", L"0" }, { L"SubTab", L"3" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        instructions->executed.clear();
        b.SendMessage(WM_COMMAND, c.id, 0);
        ASSERT_EQ(instructions->executed.size(), 1u);
        EXPECT_EQ(instructions->executed[0].name, c.name);
        EXPECT_EQ(instructions->executed[0].params, c.params);
    }
    // The numbers directly below and above the button commands 506 to 515 must run nothing.
    for (UINT id : { 505u, 516u }) {
        instructions->executed.clear();
        b.SendMessage(WM_COMMAND, id, 0);
        EXPECT_TRUE(instructions->executed.empty()) << id;
    }
}

TEST_F(StatusBarWindow, TheFuturesButtonShowsLoggedInWhileAVirtualAccountOfThatIdentityHoldsABrokerAccount)
{
    WriteCfg(R"({"LayoutCfg": [{"Item": "期货户", "Visible": true}]})");
    panel.AddSkin(L"状态栏", L"期货户", 60, 16, 0xFFE0A040);
    panel.AddSkin(L"状态栏", L"期货户未登录", 90, 16, 0xFF808080);
    // The entity manager says which broker accounts are held; the virtual account manager keeps
    // which of them are bound to a virtual account. The button shows as logged in only when both
    // agree, and the three checks below change one side at a time.
    auto entities = panel.stage.Add<accounttest::FakeAccountMgr>();
    auto virtuals = panel.stage.Add<Veko::Account::VirtualAccountMgr>();
    Json::Value entityId(Json::objectValue);
    entityId[L"Type"] = L"EAccountID";
    entityId[L"Identity"] = L"F1";
    entities->accounts.push_back(Handle<accounttest::FakeAccount>(new accounttest::FakeAccount(entityId, Json::Value())));
    Json::Value id(Json::objectValue);
    id[L"Type"] = L"VAccountID";
    id[L"Generator"] = L"UUID";
    // The identity of the virtual account equals the button's name in the configuration, which is
    // how the button finds the account that belongs to it.
    id[L"Identity"] = L"期货户";
    const auto account = virtuals->CreateVirtualAccount(id);
    ASSERT_TRUE(account);

    // Each check opens a new bar, so the picture is chosen afresh from the accounts as they stand
    // at that moment. 31 is the width from the not-logged-in picture, 21 the one from the
    // logged-in picture.
    EXPECT_EQ(Open().GetButton(509)->GetPicSize().cx, 31) << "nothing bound";
    account->AttachEntityAccount(entityId);
    EXPECT_EQ(Open().GetButton(509)->GetPicSize().cx, 21) << "bound and held";
    // The binding made above is left in place. The virtual account still names F1, but the manager
    // no longer holds that account, and the button goes back to its not-logged-in picture.
    entities->accounts.clear();
    EXPECT_EQ(Open().GetButton(509)->GetPicSize().cx, 31) << "bound, but the manager dropped it";
    // The bar is destroyed before the services it may still ask, and the virtual account manager
    // is stopped before it is removed. The services leave in the reverse order of their arrival.
    bar.reset();
    virtuals->OnStop();
    panel.stage.Remove(virtuals);
    panel.stage.Remove(entities);
}

// Reports a user as set for whatever it is asked, which makes command 507 offer its menu and lets
// the button take its logged-in picture.
class SignedInUsers : public frametest::FakeUserMgrSvc {
public:
    bool IsUserSet(const Json::Value&) override { return true; }
};

TEST_F(StatusBarWindow, TheCloudTradeMenuGivesItsChoiceAndNoChoiceStillLogsIn)
{
    // The stage's own user service is removed before the replacement is added, so that only one
    // answers. The replacement gets the same data folder, and user files still land where the
    // test's helpers look for them.
    panel.stage.Remove(panel.users);
    auto users = panel.stage.Add<SignedInUsers>();
    users->dataFolder = panel.user.Path().wstring();
    auto instructions = panel.stage.Add<frametest::RecordingInstructSvc>();
    WriteCfg(R"({"LayoutCfg": [{"Item": "云交易", "Visible": true}]})");
    panel.AddSkin(L"状态栏", L"云交易已登录", 60, 16, 0xFF50B4FF);
    CDlgStatusBar& b = Open();
    ASSERT_TRUE(b.GetButton(507));
    EXPECT_EQ(b.GetButton(507)->GetPicSize().cx, 0);
    // Pumping alone does not move the held clock, so the timer cannot fire during Open. One second
    // forward makes it due, and the pump then delivers it.
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();
    EXPECT_EQ(b.GetButton(507)->GetPicSize().cx, 21) << "the first tick of timer 4 sets the picture";
    struct Case {
        int key;
        std::map<std::wstring, std::wstring> params;
    };
    // Escape closes the menu without a choice: the login still runs, with no parameters. Down and
    // Enter take the first entry, which adds BiotingeAccount = 1.
    const Case cases[] = { { VK_ESCAPE, {} }, { VK_RETURN, { { L"BiotingeAccount", L"1" } } } };
    for (const Case& c : cases) {
        instructions->executed.clear();
        // Queued before the menu opens, the keys are its user's.
        if (c.key == VK_RETURN) hl::PressKey(VK_DOWN);
        hl::PressKey(c.key);
        b.SendMessage(WM_COMMAND, 507, 0);
        ASSERT_EQ(instructions->executed.size(), 1u) << c.key;
        EXPECT_EQ(instructions->executed[0].name, L"CallNet_TradeLogin");
        EXPECT_EQ(instructions->executed[0].params, c.params) << c.key;
    }
}

TEST_F(StatusBarWindow, ClicksOnTheClockAndTheLogoOpenOnlyWebAddresses)
{
    // The raw string needs the delimiter j because one of the addresses contains a closing
    // parenthesis followed by a quote, which would end a plain R"( string. For each of the two
    // names exactly one address is accepted. The scheme may be in capitals, and the address is
    // opened as it was written; a file or javascript address, a number, a leading dash and a blank
    // inside are all refused.
    WriteCfg(R"j({"LayoutCfg": [{"Item": "Logo", "Visible": true},
                               {"Item": "时间", "Visible": true, "WebSite": "file:///etc/passwd"},
                               {"Item": "时间", "WebSite": "https://time.example/now"},
                               {"Item": "时间", "WebSite": 5},
                               {"Item": "时间", "WebSite": "-http://x"},
                               {"Item": "时间", "WebSite": "http://a b"},
                               {"Item": "LOGO地址", "WebSite": "HTTP://logo.example"},
                               {"Item": "LOGO地址", "WebSite": "javascript:alert(1)"}]})j");
    panel.AddSkin(L"状态栏", L"状态栏左侧LOGO", 16, 14, 0xFFFF9628);
    CDlgStatusBar& b = Open();
    // Addresses to be opened are recorded from here on. The first take empties the record, so each
    // later take returns just what its own click caused.
    platform::RecordDocumentOpens(true);
    platform::TakeRecordedOpens();
    // Click works in screen coordinates, so the point is converted from the bar's client area
    // first.
    auto click = [&](POINT p) {
        ::ClientToScreen(b.m_hWnd, &p);
        hl::Click(p.x, p.y);
        hl::PumpUntilIdle();
        return platform::TakeRecordedOpens();
    };
    const RECT clock = Place(b.GetItem(CDlgStatusBar::Clock));
    EXPECT_EQ(click({ (clock.left + clock.right) / 2, 12 }), (std::vector<std::wstring> { L"https://time.example/now" }));
    EXPECT_EQ(click({ 10, 12 }), (std::vector<std::wstring> { L"HTTP://logo.example" }));
    EXPECT_TRUE(click({ 1, 12 }).empty()) << "left of the logo";
    EXPECT_TRUE(click({ 19, 12 }).empty()) << "beyond its width";
    // Recording is a process-wide setting and has to be off again for the tests that follow.
    platform::RecordDocumentOpens(false);
}

TEST_F(StatusBarWindow, ConfigurationsOfOtherTypesGiveNoRowsNoButtonsAndNoLogo)
{
    auto table = panel.stage.Add<QuoteTable>();
    // 14 decimals is more than the bar shows, which lets the first valid row below prove the limit
    // of 10.
    table->Add(2000, L"rb2705", 1, 14).quote.Now = 3512;
    const std::string longCode(64, 'x');
    // The quote service does know this 64-character code. The empty stock and the empty
    // subscription below are thus due to the code's length and not to an unknown instrument.
    table->Add(2000, std::wstring(longCode.begin(), longCode.end()), 1, 0).quote.Now = 1;
    struct Case {
        std::string cfg;
        std::size_t rows;
    };
    // A text in place of the index list gives no rows. An object is walked like a list, so its one
    // member makes a row. A row whose code is too long stays as a row with an empty code.
    const Case cases[] = {
        { R"({"LayoutCfg": "交易", "IndexCfg": "rb2705"})", 0 },
        { R"({"LayoutCfg": 5, "IndexCfg": {"a": {"marketid": 2000, "code": "rb2705"}}})", 1 },
        { R"({"LayoutCfg": [5, "x", {"Item": 7}], "IndexCfg": [{"marketid": 2000, "code": ")" + longCode + R"("}]})", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cfg);
        // The configuration is kept once it has been read, so without this release the next round
        // would still see the previous text.
        StatebarCfg::Release();
        WriteCfg(c.cfg);
        CDlgStatusBar& b = Open();
        EXPECT_EQ(b.Rows().size(), c.rows);
        for (UINT id = 506; id <= 514; ++id) EXPECT_FALSE(b.GetButton(id)) << id;
        if (c.rows == 1 && b.Rows()[0].stock.VKCode == L"rb2705") {
            EXPECT_EQ(b.Rows()[0].priceFormat, L"%.10f") << "decimals above 10 are clamped";
            EXPECT_EQ(Shown(CDlgStatusBar::Index0).at(1).text, L"3512.0000000000");
        }
        if (c.rows == 1 && b.Rows()[0].stock.VKCode != L"rb2705") {
            EXPECT_TRUE(b.Rows()[0].stock.VKCode.empty()) << "a code of 64 characters is not taken";
            EXPECT_TRUE(b.Subscriber()->GetStocks().empty());
        }
        bar.reset();
    }
}

// ---- The ticker ----

class StatusBarTicker : public StatusBarWindow {
protected:
    // Five rows, each for its own case: a normal quote, a price of zero, an unknown instrument
    // with saved texts, a market number written as 2300.0, and row 0 again in capital letters.
    // Prices are stored multiplied by the price rate: 40012 with a rate of 10 shows as 4001.2.
    StatusBarTicker()
    {
        auto& rb = table->Add(2000, L"rb2705", 1, 0);
        rb.quote.Now = 3512;
        rb.quote.Volume = 12345;
        auto& i = table->Add(2100, L"i2705", 10, 1);
        i.quote.Now = 0;
        i.quote.Turnover = 9999;
        table->Add(2300, L"IF2706", 10, 1).quote.Now = 40012;
        WriteCfg(R"({"LayoutCfg": [], "IndexCfg": [
            {"marketid": 2000, "code": "rb2705", "markname": "螺纹 2705", "combosel": "成交量"},
            {"marketid": 2100, "code": "i2705", "markname": "铁矿", "combosel": "持仓量"},
            {"marketid": 2999, "code": "XX", "markname": "无此 合约", "lastpri": "1.0", "lastrise": "0.5", "lastoptval": "x"},
            {"marketid": 2300.0, "code": "IF2706", "markname": "股指", "combosel": "幅度"},
            {"marketid": 2000, "code": "RB2705", "markname": "重复"}]})");
    }
    // The initializer runs after the base fixture has built the stage and before the constructor's
    // body, which already fills the table. The service is therefore registered before a bar can
    // open.
    Handle<QuoteTable> table { panel.stage.Add<QuoteTable>() };
};

TEST_F(StatusBarTicker, RowsZeroAndOneFillTheirItemsAndTheRestTakeTurnsInTheThird)
{
    CDlgStatusBar& b = Open();
    ASSERT_EQ(b.Rows().size(), 5u) << "an unknown instrument keeps its place";
    // The name is configured as "螺纹 2705"; blanks are taken out when it is read.
    EXPECT_EQ(b.Rows()[0].name, L"螺纹2705");
    const auto row0 = Shown(CDlgStatusBar::Index0);
    ASSERT_EQ(row0.size(), 5u);
    EXPECT_EQ(row0[1].text, L"3512");
    // The volume 12345 is shown in units of ten thousand with two decimals: 1.2345 becomes 1.23万.
    EXPECT_EQ(row0[4].text, L"1.23万");
    EXPECT_EQ(row0[1].color, RGB(255, 60, 60)) << "without a reference the change is the price, upward";
    const auto row1 = Shown(CDlgStatusBar::Index1);
    ASSERT_EQ(row1.size(), 5u);
    // A price of zero counts as no price, so the price and both change figures become dashes. The
    // chosen value does not depend on the price and is still shown.
    EXPECT_EQ(row1[1].text, L"---");
    EXPECT_EQ(row1[2].text, L"---");
    EXPECT_EQ(row1[3].text, L"---");
    EXPECT_EQ(row1[4].text, L"9999");
    // Item 2: row 2 is silent, so row 3's text is appended as its first; the duplicate row 4
    // never shows (a quote updates the first row of an instrument only).
    const auto& third = b.GetItem(CDlgStatusBar::Index2)->Messages();
    ASSERT_EQ(third.size(), 1u);
    const auto row3 = ReadStatusBarSegments(third[0]);
    ASSERT_EQ(row3.size(), 5u);
    EXPECT_EQ(row3[1].text, L"4001.2");
    EXPECT_EQ(row3[4].text, L"---") << "幅度 without a reference";
    // Five rows give three subscriptions: the unknown instrument is not subscribed, and the
    // repeated one does not count twice.
    EXPECT_EQ(b.Subscriber()->GetStocks().size(), 3u);
}

// The subscriber puts a text into the container's table and notifies the window; the window takes
// the text out again when it handles the message. Until then the table owns the text, so each one
// has to be removed on either path: by handling the message or by destroying the bar.
TEST_F(StatusBarTicker, AQuoteReachesTheWindowThroughTheTextTableAndLeavesNoText)
{
    CDlgStatusBar& b = Open();
    table->entries[{ 2000, L"rb2705" }].quote.Now = 3600;
    Veko::QuotePush push;
    // The push names the instrument and carries no price; the window reads 3600 from the quote
    // service. The capitals show that matching a push to a row ignores case.
    push.Stock = STKPTR(2000, L"RB2705");
    b.Subscriber()->OnQuoteUpdate(&push, Json::Value());
    push.Stock = STKPTR(2001, L"rb2705");  // not wanted
    b.Subscriber()->OnQuoteUpdate(&push, Json::Value());
    // One text for two pushes: the second names market 2001, which no row uses, and is dropped
    // before anything is stored.
    EXPECT_EQ(panel.stage.kit.container->strings.size(), 1u);
    hl::PumpUntilIdle();
    EXPECT_TRUE(panel.stage.kit.container->strings.empty());
    EXPECT_EQ(Shown(CDlgStatusBar::Index0).at(1).text, L"3600");

    // Texts still queued when the bar goes are taken out of the table with it.
    push.Stock = STKPTR(2000, L"rb2705");
    b.Subscriber()->OnQuoteUpdate(&push, Json::Value());
    b.Subscriber()->OnQuoteUpdate(&push, Json::Value());
    EXPECT_EQ(panel.stage.kit.container->strings.size(), 2u);
    // This handle keeps the subscriber alive after the bar is gone, as a quote service still
    // holding it would, so that a late update can be tried.
    Handle<CQuoteSubscriber> subscriber(b.Subscriber());
    bar.reset();
    EXPECT_TRUE(panel.stage.kit.container->strings.empty());
    subscriber->OnQuoteUpdate(&push, Json::Value());
    EXPECT_TRUE(panel.stage.kit.container->strings.empty()) << "no window, no text";
}

TEST_F(StatusBarTicker, DestructionWritesTheShownTextsBackAsRead)
{
    Open();
    bar.reset();
    // The texts are written to the user's own file. Row 2 never had a quote, so its configured
    // "1.0" is kept rather than replaced by dashes. Names are saved without their blanks and
    // 2300.0 as a whole number.
    const Json::Value saved = panel.ReadUserFile(L"statebarCfg.json")[L"IndexCfg"];
    ASSERT_EQ(saved.size(), 5u);
    EXPECT_EQ(saved[0][L"lastpri"].asString(), L"3512");
    EXPECT_EQ(saved[0][L"lastoptval"].asString(), L"1.23万");
    EXPECT_EQ(saved[2][L"lastpri"].asString(), L"1.0");
    EXPECT_EQ(saved[2][L"markname"].asString(), L"无此合约");
    EXPECT_EQ(saved[3][L"marketid"].asInt(), 2300);
}

TEST_F(StatusBarTicker, ADoubleClickOpensTheItemsInstrumentUnlessTheMonitorRuns)
{
    auto instructions = panel.stage.Add<frametest::RecordingInstructSvc>();
    CDlgStatusBar& b = Open();
    // Imitates the notification an item sends to its parent: hwndFrom tells which item it is,
    // idFrom which of its texts was hit. The recorded instructions are copied and then cleared, so
    // each call returns only its own.
    auto doubleClick = [&](int key, int textIndex) {
        CStatusBarStatic* item = b.GetItem(key);
        NMHDR header { item->m_hWnd, static_cast<UINT_PTR>(textIndex), NM_DBLCLK };
        b.SendMessage(WM_NOTIFY, textIndex, reinterpret_cast<LPARAM>(&header));
        auto executed = instructions->executed;
        instructions->executed.clear();
        return executed;
    };
    auto opened = doubleClick(CDlgStatusBar::Index0, 0);
    ASSERT_EQ(opened.size(), 1u) << "no page desktop: no page change";
    EXPECT_EQ(opened[0].name, L"ChangeStock");
    EXPECT_EQ(opened[0].params.at(L"Stock"), STKPTR(2000, L"rb2705").ToText());
    EXPECT_EQ(opened[0].params.at(L"ForceCW"), L"Default");
    opened = doubleClick(CDlgStatusBar::Index2, 2);
    // The third item starts at row 2, so its text n belongs to row n + 2: text 2 is row 4 and text
    // 3 would be row 5, one past the end. The row is found by number, even though row 4 never gets
    // a text to show.
    ASSERT_EQ(opened.size(), 1u) << "text 2 of item 2 is row 4";
    EXPECT_EQ(opened[0].params.at(L"Stock"), STKPTR(2000, L"RB2705").ToText());
    EXPECT_TRUE(doubleClick(CDlgStatusBar::Index2, 3).empty()) << "no row 5";
    EXPECT_TRUE(doubleClick(CDlgStatusBar::Clock, 0).empty()) << "not an index item";
    panel.stage.kit.container->SetJPathValue(L"jpath://KRLT/Veko/Global/ZRAmsMonitor", Json::Value(true));
    EXPECT_TRUE(doubleClick(CDlgStatusBar::Index0, 0).empty());
}

TEST_F(StatusBarTicker, AThemeRefreshTakesTheNewColoursAndKeepsTheRows)
{
    CDlgStatusBar& b = Open();
    // Three steps in this order: change the colour, reload the theme so that it is read, then send
    // the refresh so that the bar builds its texts again from the new colours.
    panel.SetColour(L"价格涨颜色", L"0x00FF00");
    ReloadFrameTheme();
    b.SendMessage(ThemeRefreshMsg);
    EXPECT_EQ(Shown(CDlgStatusBar::Index0).at(1).color, RGB(0, 255, 0));
    EXPECT_EQ(b.Rows().size(), 5u);
}

TEST(StatusBarStockText, TextsTurnIntoInstrumentsAndLongFieldsAreNotTaken)
{
    struct Case {
        std::wstring text;
        int market;
        std::wstring code;
    };
    // The text is split at commas: the first field is the market, the second the code, and
    // anything later is ignored. A market that is not a number gives 0. A code of 63 characters is
    // the longest taken; with 64 the code is left empty, not cut short, while the market is kept.
    const Case cases[] = {
        { L"2000,rb2705", 2000, L"rb2705" },
        { L"2000,rb2705,extra", 2000, L"rb2705" },
        { L"abc,IF", 0, L"IF" },
        { L"", 0, L"" },
        { L"2100", 2100, L"" },
        { L"2100," + std::wstring(63, L'x'), 2100, std::wstring(63, L'x') },
        { L"2100," + std::wstring(64, L'x'), 2100, L"" },
    };
    for (const Case& c : cases) {
        const STKPTR stock = ParseStockText(c.text);
        EXPECT_EQ(stock.MarketID, c.market) << platform::WideToUtf8(c.text);
        EXPECT_EQ(stock.VKCode, c.code) << platform::WideToUtf8(c.text);
        EXPECT_EQ(stock.Market, -1);
        EXPECT_EQ(stock.Serial, -1);
    }
}

// ---- Session state ----

TEST_F(StatusBarWindow, SessionStatusChangesSetTheFlagPostTheLoginStateAndAnimateWhileConnecting)
{
    WriteCfg(R"({"LayoutCfg": []})");
    CDlgStatusBar& b = Open();
    EXPECT_FALSE(b.ConnectionNormal());
    // Delivers one status record the way the host does and then pumps, so that whatever the bar
    // posted to itself is handled before the next check.
    auto status = [&](const wchar_t* type, int oldState, int newState) {
        Veko::Interface::SessionStatusRecord record;
        record.sessionType = type;
        record.oldState = oldState;
        record.newState = newState;
        b.OnHPMsg(Veko::Interface::MsgSessionStatus, &record, Json::Value());
        hl::PumpUntilIdle();
    };
    auto& normal = *panel.stage.kit.normal;
    frametest::RecordingLoggerMgr log;
    // The frame log keeps this pointer to a local object, so it has to be cleared before the test
    // returns. The log is taken off before the last status change, which keeps that change out of
    // the expected lines.
    SetFrameLoggerMgr(&log);
    status(L"QuoteSession", 4, 5);
    EXPECT_TRUE(b.ConnectionNormal());
    status(L"MsgSession", 5, 0);
    EXPECT_TRUE(b.ConnectionNormal()) << "another session type";
    status(L"QuoteSession", 5, 9);
    EXPECT_TRUE(b.ConnectionNormal()) << "a status above 7";
    status(L"QuoteSession", 3, 4);
    EXPECT_TRUE(b.ConnectionNormal()) << "from 3 to 4 only the tip";
    status(L"QuoteSession", 5, 3);
    EXPECT_FALSE(b.ConnectionNormal()) << "from 5 to 3 is a disconnection";
    const auto posted = normal.Ids("Post");
    // Of the five changes only 4 to 5 and 5 to 3 alter the connection, so the login state is
    // posted twice and the log has two lines. The change from 3 to 4 and the ignored records post
    // nothing.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), 10000103u), 2);
    std::vector<std::wstring> texts;
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.module, L"框架状态栏组件");
        EXPECT_EQ(line.tag, 5);
        texts.push_back(line.text);
    }
    EXPECT_EQ(texts, (std::vector<std::wstring> { L"行情|正常|", L"行情|已断开|" }));
    SetFrameLoggerMgr(nullptr);
    // Going from 0 to 1 starts the connecting animation. Its first picture is added to the theme
    // only now, and 200 milliseconds on the held clock are enough for a frame to be set as the
    // item's background.
    status(L"QuoteSession", 0, 1);
    panel.AddSkin(L"状态栏", L"连接中1", 24, 16, 0xFF2080FF);
    hl::AdvanceClock(200);
    hl::PumpUntilIdle();
    EXPECT_NE(b.GetItem(CDlgStatusBar::Connection)->m_backImage, nullptr);
}

// Takes the place of the login service and keeps the parameters of each dialog it is asked to
// show. It reports success without opening anything, so the test can continue.
class RecordingLogin : public Veko::Kernel::ServiceInterface, public Veko::Interface::LoginI {
public:
    RecordingLogin() : ServiceInterface(L"Veko.Platform.Service.LoginUI", 1) {}
    std::vector<Json::Value> shown;
    bool ShowLoginDialog(const Json::Value& parameters) override
    {
        shown.push_back(parameters);
        return true;
    }
    void StartQuoteLogin(const Json::Value&) override {}
    void RestartLoginThread(const Json::Value&) override {}
    void QuoteLogout(const Json::Value&) override {}
};

TEST_F(StatusBarWindow, ALogoutWithBreakNotifyAsksToReconnectAndTheBarsOwnLogoutDoesNot)
{
    WriteCfg(R"({"LayoutCfg": []})");
    CDlgStatusBar& b = Open();
    platform::ClearDialogAnswers();
    // The first notification has no BreakNotify and shows no box, so this answer stays queued for
    // the second one. Scripting it up front also keeps the box from waiting for a user.
    platform::ScriptDialogAnswers({ { IDNO } });
    Json::Value own(Json::objectValue);
    own[L"SessionType"] = L"QuoteSession";
    own[L"State"] = L"Logout";
    b.OnVekoNotify(10000103, own, Json::Value());
    hl::PumpUntilIdle();
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    own[L"BreakNotify"] = true;
    b.OnVekoNotify(10000103, own, Json::Value());
    hl::PumpUntilIdle();
    const auto shown = platform::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, L"错误");
    EXPECT_EQ(shown[0].text, L"网络故障，与服务器的连接已断开。是否重新连接？  ");
    // The masks leave only the button set and the icon, so other flags, such as a default button,
    // do not affect the comparison.
    EXPECT_EQ(shown[0].type & (MB_TYPEMASK | MB_ICONMASK), UINT(MB_YESNO | MB_ICONERROR));

    // Yes calls the login dialog for a reconnection.
    auto login = panel.stage.Add<RecordingLogin>();
    platform::ScriptDialogAnswers({ { IDYES } });
    b.OnVekoNotify(10000103, own, Json::Value());
    hl::PumpUntilIdle();
    ASSERT_EQ(login->shown.size(), 1u);
    EXPECT_EQ(login->shown[0][L"ReConnect"], Json::Value(true));
}

// ---- Data alert ----

TEST_F(StatusBarWindow, TheDataAlertPromptsOnAFallOfOverAThirdOncePerClockHour)
{
    WriteCfg(R"({"LayoutCfg": []})");
    auto table = panel.stage.Add<QuoteTable>();
    table->marketCounts[2000] = 3000;
    CDlgStatusBar& b = Open();
    // The first count is taken while the bar opens; later counts are compared with it.
    EXPECT_EQ(b.LastContractCount(), 3000);

    // 3000 -> 2000 is exactly a third: no prompt, and 2000 is kept.
    table->marketCounts[2000] = 2000;
    EXPECT_TRUE(b.JudgeNeedPopRestartAlertMsgBox()) << "no prompt yet";
    // The fall is 1000 of 3000, exactly a third, and the limit must be exceeded. The call replaces
    // the stored count even when it answers no, so the next fall is measured from 2000.
    EXPECT_FALSE(b.JudgeContractCountBigFall());
    EXPECT_EQ(b.LastContractCount(), 2000);

    // 2000 -> 1000 prompts; the answer no is logged and nothing runs.
    table->marketCounts[2000] = 1000;
    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDNO } });
    // The message only queues a check and marks it as pending; the prompt comes when the queue is
    // pumped. The mark is cleared once the check has run, so a later message can queue another.
    // From 2000 to 1000 is a fall of half, over the limit.
    b.OnHPMsg(30011, nullptr, Json::Value());
    b.OnHPMsg(30011, nullptr, Json::Value());
    EXPECT_TRUE(b.RestartCheckPending());
    hl::PumpUntilIdle();
    EXPECT_FALSE(b.RestartCheckPending());
    EXPECT_EQ(b.LastRestartPrompt().Year, 2026) << "prompted";
    EXPECT_EQ(b.LastRestartPrompt().Hour, 10);
    EXPECT_EQ(b.LastContractCount(), 1000);

    // Again within the hour: no prompt and no count taken.
    g_now.Minute = 50;
    table->marketCounts[2000] = 10;
    // The time gate is asked before the count gate. The last prompt was at 10:15 and it is now
    // 10:50, so the check ends there and the count of 10 is not stored.
    b.SendMessage(RestartCheckMsg);
    EXPECT_EQ(b.LastRestartPrompt().Minute, 15) << "no second prompt";
    EXPECT_EQ(b.LastContractCount(), 1000);

    // The next day in the same hour the time gate passes.
    g_now = Veko::Utility::VirDate(2026, 12, 19, 10, 5, 0);
    // The hour is 10 again and less than 24 hours have passed, so the gate must compare the date
    // as well as the hour.
    EXPECT_TRUE(b.JudgeNeedPopRestartAlertMsgBox());
    // g_now outlives this test, so the time that the other tests expect is put back.
    g_now = Veko::Utility::VirDate(2026, 12, 18, 10, 15, 0);
}

// A fall from 3000 to 100 would prompt if the option were on. The option is asked before a check
// is queued and before a count is taken, so no check is pending and the count from opening stays
// at 3000.
TEST_F(StatusBarWindow, TheOptionSwitchesThePromptOffAndCountsNothing)
{
    WriteCfg(R"({"LayoutCfg": []})");
    auto table = panel.stage.Add<QuoteTable>();
    auto options = panel.stage.Add<frametest::OptionTreeSvc>();
    options->tree[L"行情配置"][L"通知重启客户端"] = false;
    table->marketCounts[2000] = 3000;
    CDlgStatusBar& b = Open();
    table->marketCounts[2000] = 100;
    platform::ClearDialogAnswers();
    b.OnHPMsg(30011, nullptr, Json::Value());
    hl::PumpUntilIdle();
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    EXPECT_EQ(b.LastContractCount(), 3000);
    EXPECT_FALSE(b.RestartCheckPending());
}

// No quote service is registered, so the count is 0, which stands for no data. The gate then
// passes and takes the count again. That count is 0 too, so the second call takes the same path.
TEST_F(StatusBarWindow, WithoutAFirstCountOrACurrentCountTheCountGatePasses)
{
    WriteCfg(R"({"LayoutCfg": []})");
    CDlgStatusBar& b = Open();
    EXPECT_EQ(b.LastContractCount(), 0);
    frametest::RecordingLoggerMgr log;
    SetFrameLoggerMgr(&log);
    EXPECT_TRUE(b.JudgeContractCountBigFall());
    EXPECT_TRUE(b.JudgeContractCountBigFall());
    EXPECT_TRUE(b.JudgeNeedPopRestartAlertMsgBox());
    SetFrameLoggerMgr(nullptr);
    // One debug line for each call: two from the count gate and one from the time gate, which
    // passes because there has been no prompt yet.
    ASSERT_EQ(log.lines.size(), 3u);
    for (const auto& line : log.lines) EXPECT_EQ(line.level, FrameLogDebug);
    EXPECT_EQ(log.lines[0].text, L"[Data Alert] JudgeContractCountBigFall(true) m_nLastContractCount无数据，再次取此刻合约数量：0 ");
    EXPECT_EQ(log.lines[2].text, L"[Data Alert] JudgeNeedPopRestartAlertMsgBox(true) m_vdLastRestartMsg 无效");
}

// ---- The painted bar ----

TEST_F(StatusBarTicker, ThePaintedBar)
{
    panel.AddSkin(L"状态栏", L"状态栏左侧LOGO", 16, 14, 0xFFFF9628);
    panel.AddSkin(L"状态栏", L"断线", 24, 16, 0xFFE03C3C);
    // Replaces the configuration that the fixture wrote; this works because no bar has read it
    // yet. Two rows and the logo are enough to cover each kind of item.
    WriteCfg(R"({"LayoutCfg": [{"Item": "Logo", "Visible": true}], "IndexCfg": [
            {"marketid": 2000, "code": "rb2705", "markname": "螺纹2705", "combosel": "成交量"},
            {"marketid": 2100, "code": "i2705", "markname": "铁矿", "combosel": "持仓量"}]})");
    CDlgStatusBar& b = Open();
    b.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    hl::PumpUntilIdle();
    const std::string name = "status_bar.png";
    const std::string golden = std::string(STATUSBAR_GOLDEN_DIR) + "/" + name;
    // The picture is also written to the temporary folder on every run, so a failed comparison
    // leaves something to look at.
    hl::CaptureWindowToPng(b.m_hWnd, (std::filesystem::temp_directory_path() / name).string());
    // With this variable set to any value the present picture becomes the golden one, and the
    // comparison below then compares the bar with itself. Set it only after an intended change of
    // the looks.
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(STATUSBAR_GOLDEN_DIR);
        ASSERT_TRUE(hl::CaptureWindowToPng(b.m_hWnd, golden));
    }
    const auto shot = hl::CaptureWindow(b.m_hWnd);
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

}  // namespace

namespace {

// Rows whose texts get shorter leave nothing of their longer texts, in the items of their own
// and in the item whose texts take turns (while it shows the row): the bar looks as a bar that
// showed the short texts from the start.
TEST_F(StatusBarTicker, AShorterTextLeavesNothingOfTheLongerOne)
{
    WriteCfg(R"({"LayoutCfg": [], "IndexCfg": [
            {"marketid": 2000, "code": "rb2705", "markname": "螺纹2705", "combosel": "成交量"},
            {"marketid": 2100, "code": "i2705", "markname": "铁矿", "combosel": "成交量"},
            {"marketid": 2300, "code": "IF2706", "markname": "股指", "combosel": "成交量"},
            {"marketid": 2000, "code": "rb2710", "markname": "螺纹2710", "combosel": "成交量"}]})");
    // This fourth instrument gives the third item a second text, so it really takes turns between
    // rows 2 and 3.
    table->Add(2000, L"rb2710", 1, 0).quote.Now = 3400;
    auto& rb = table->entries[{ 2000, L"rb2705" }].quote;
    auto& index = table->entries[{ 2300, L"IF2706" }].quote;
    // Repaints the bar and all its items in full before the capture. That removes traces of
    // earlier texts, so it must not be used for the picture that is meant to show them.
    const auto shoot = [&] {
        bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        hl::PumpUntilIdle();
        return hl::CaptureWindow(bar->m_hWnd);
    };
    rb.Now = 351200;
    rb.Volume = 762000000;
    index.Now = 4001200;
    index.Volume = 2800000000.0;
    Open();
    // The picture is not needed; the call makes sure the long texts have really been painted
    // before they get shorter.
    shoot();
    rb.Now = 3512;
    rb.Volume = 76200;
    index.Now = 40012;
    index.Volume = 12;
    Veko::QuotePush push;
    for (const STKPTR& stock : { STKPTR(2000, L"rb2705"), STKPTR(2300, L"IF2706") }) {
        push.Stock = stock;
        bar->Subscriber()->OnQuoteUpdate(&push, Json::Value());
    }
    hl::PumpUntilIdle();
    // Captured without a forced repaint, so the picture holds only what the quote updates
    // themselves redrew. Anything left of the long texts would still be there.
    const auto updated = hl::CaptureWindow(bar->m_hWnd);
    bar.reset();
    // The second bar starts from a configuration read anew and from the short values already in
    // the table. It is the reference for how the bar should look.
    StatebarCfg::Release();
    Open();
    const auto fresh = shoot();
    ASSERT_EQ(updated.width, fresh.width);
    ASSERT_EQ(updated.height, fresh.height);
    int differing = 0;
    // The equal sizes asserted above keep this index within both pictures. A single differing
    // pixel fails the test.
    for (std::size_t i = 0; i < fresh.pixels.size(); ++i) differing += updated.pixels[i] != fresh.pixels[i];
    EXPECT_EQ(differing, 0);
}

}  // namespace

namespace {

// The item whose texts take turns, switching from a long text to a short one, leaves the bar's
// background where the long text stood.
TEST_F(StatusBarTicker, TheTakingTurnsItemSwitchingToAShorterTextLeavesTheBackground)
{
    WriteCfg(R"({"LayoutCfg": [], "IndexCfg": [
            {"marketid": 2000, "code": "rb2705", "markname": "螺纹2705", "combosel": "成交量"},
            {"marketid": 2100, "code": "i2705", "markname": "铁矿", "combosel": "成交量"},
            {"marketid": 2300, "code": "IF2706", "markname": "股指", "combosel": "成交量"},
            {"marketid": 2000, "code": "rb2710", "markname": "螺", "combosel": "成交量"}]})");
    table->Add(2000, L"rb2710", 1, 0).quote.Now = 1;
    auto& index = table->entries[{ 2300, L"IF2706" }].quote;
    index.Now = 4001200;
    index.Volume = 2800000000.0;
    CDlgStatusBar& b = Open();
    CStatusBarStatic* item = b.GetItem(CDlgStatusBar::Index2);
    ASSERT_EQ(item->Messages().size(), 2u);
    b.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    hl::PumpUntilIdle();
    // The item's window is as wide as the text it shows, so its right edge is noted before the
    // switch. The strip between this edge and the later one is what the bar itself has to repaint.
    const RECT wide = Place(item);
    // Sending the timer message directly makes the item move on to its next text at once, without
    // running the clock for the time a text stays.
    item->SendMessage(WM_TIMER, CStatusBarStatic::MoveOutTimer);
    hl::PumpUntilIdle();
    ASSERT_EQ(item->ShownIndex(), 1);
    const RECT narrow = Place(item);
    // Without a narrower item the strip checked below would be empty and the test would prove
    // nothing.
    ASSERT_LT(narrow.right, wide.right);
    const auto shot = hl::CaptureWindow(b.m_hWnd);
    // The bar's own background, right of where the item stood.
    const std::uint32_t background = shot.pixels[static_cast<std::size_t>(wide.top + 1) * shot.width + wide.right + 8];
    int ink = 0;
    // Goes over each pixel the item has given up, from its new right edge to its old one over its
    // full height, and counts those that differ from the background.
    for (int y = wide.top; y < wide.bottom; ++y)
        for (int x = narrow.right; x < wide.right; ++x) ink += shot.pixels[static_cast<std::size_t>(y) * shot.width + x] != background;
    EXPECT_EQ(ink, 0) << narrow.right << ".." << wide.right;
}

}  // namespace
