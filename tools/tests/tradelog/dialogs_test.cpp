// The log pages and the tabbed log: rows and their limit, the context menu and the CSV export,
// the routing by type, the tabs and the history page, the frame buttons; the all-log window's
// reload after a trade login; the trade tip's captions, timers and "不再提醒".
#include "TradeLogStage.h"

#include "platform/codec.h"
#include "platform/commctrl_datetime.h"
#include "platform/paths.h"
#include "platform/winmenu.h"
#include "tools/tradelog/DlgLogUI.h"
#include "tools/tradelog/DlgShowAllLog.h"
#include "tools/tradelog/DlgShowContent.h"
#include "tools/tradelog/DlgShowTempLog.h"
#include "tools/tradelog/LogUISvc.h"

namespace {

using tradelogtest::AccountId;
using tradelogtest::Handle;
using tradelogtest::TradeLogStage;
namespace hl = platform::headless;

// Reads one column from top to bottom. Column 1 is the text and column 0 the time.
std::vector<std::wstring> Rows(zrtools::CDlgLog& page, int column = 1)
{
    std::vector<std::wstring> rows;
    for (int row = 0; row < page.List().GetItemCount(); ++row) rows.emplace_back(page.List().GetItemText(row, column));
    return rows;
}

class PageStage : public TradeLogStage {
protected:
    // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed creation
    // is noted and the set-up goes on. The page is a child of the stage's main window, which the
    // base class has made by now.
    PageStage() { EXPECT_TRUE(page.CreatePage(&main, 3001)); page.MoveWindow(0, 0, 800, 300); page.ShowWindow(SW_SHOW); }
    // Runs before the base destructor, so the page goes while its parent window still exists.
    ~PageStage() override { page.DestroyWindow(); }

    // The screen point in the middle of a row's text, or below the last row.
    POINT RowPoint(int row)
    {
        CRect cell;
        page.List().GetItemRect(row, &cell, LVIR_BOUNDS);
        // 200 pixels from the left is past the time column, which is 140 wide, so the point lies
        // in the text column. The list gives client coordinates while the simulated mouse takes
        // screen ones, hence the conversion.
        POINT point { cell.left + 200, (cell.top + cell.bottom) / 2 };
        page.List().ClientToScreen(&point);
        return point;
    }
    POINT BelowRows()
    {
        CRect client;
        page.List().GetClientRect(&client);
        // Five pixels above the bottom edge. This is free space only while the page holds a few
        // rows, as in the tests that use it.
        POINT point { 200, client.bottom - 5 };
        page.List().ClientToScreen(&point);
        return point;
    }

    zrtools::CDlgLog page;
};

TEST_F(PageStage, APageHasItsTwoColumnsAndTheRowAfterTheLimitStartsAFreshList)
{
    // GetColumn fills just the fields named in the mask, and copies the title into the buffer
    // given here, up to its stated length.
    LVCOLUMNW column {};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    wchar_t title[32] {};
    column.pszText = title;
    column.cchTextMax = 32;
    ASSERT_TRUE(page.List().GetColumn(0, &column));
    EXPECT_STREQ(title, L"时间");
    EXPECT_EQ(column.cx, 140);
    ASSERT_TRUE(page.List().GetColumn(1, &column));
    EXPECT_STREQ(title, L"信息内容");
    EXPECT_EQ(column.cx, 600);

    zrtools::CDlgLog other;
    ASSERT_TRUE(other.CreatePage(&main, 3002));
    // The second page gets its row before the first one overflows, to show that a page clears its
    // own list alone. It passes no time, so the row is stamped from the stage's fixed clock.
    other.AddRow(std::nullopt, Json::Value(), false, L"other");
    // Fills the page exactly to its limit. All 5000 rows stay; the next one does not push out the
    // oldest but empties the list and becomes its only row.
    for (int i = 0; i < zrtools::CDlgLog::RowLimit; ++i) page.AddRow(L"t", Json::Value(), false, std::to_wstring(i));
    EXPECT_EQ(page.List().GetItemCount(), 5000);
    page.AddRow(L"t", Json::Value(), false, L"5001st");
    EXPECT_EQ(Rows(page), std::vector<std::wstring> { L"5001st" });
    EXPECT_EQ(page.RowCount(), 1);
    EXPECT_EQ(Rows(other), std::vector<std::wstring> { L"other" });
    EXPECT_EQ(Rows(other, 0), std::vector<std::wstring> { L"2024-03-06 01:30:05.123" }) << "stamped when no time is given";
    other.DestroyWindow();
}

TEST_F(PageStage, TheExportIsTheRowsInGbkWithACommaAfterEachFieldAndNoFinalLineEnd)
{
    const std::wstring path = platform::GetInstallRoot() + L"/导出.csv";
    const auto exported = platform::ToFileSystemPath(path);
    // The scripted answer stands in for the user's choice in the save dialog: OK with this path.
    platform::ScriptDialogAnswers({ { IDOK, path } });
    page.ExportCsv();
    EXPECT_EQ(FileBytes(exported), platform::WideToGbk(L"时间,信息内容,")) << "an empty page: the header alone";

    page.AddRow(L"t1", Json::Value(), false, L"x1");
    page.AddRow(L"t2", Json::Value(), false, L"x2");
    platform::ClearDialogAnswers();
    // The file exists now, so the export asks a second question. It needs two answers, the path
    // and then Yes to replacing the file.
    platform::ScriptDialogAnswers({ { IDOK, path }, { IDYES } });
    page.ExportCsv();
    // The line break comes before each row, not after it, which is why the text ends with the
    // comma of the last field.
    EXPECT_EQ(FileBytes(exported), platform::WideToGbk(L"时间,信息内容,\r\nt1,x1,\r\nt2,x2,"));
    EXPECT_EQ(platform::ShownMessageBoxes().size(), 1u) << "the old file is replaced after its question";

    page.AddRow(L"t3", Json::Value(), false, L"价,格");
    // The last line break begins the last row, so this cuts out the row for t3 together with its
    // break.
    EXPECT_EQ(page.CsvText().substr(page.CsvText().rfind(L"\r\n")), L"\r\nt3,价,格,") << "a comma goes out unquoted";
    // The page has gained row t3 since the last export, so an unwanted write would change these
    // bytes and be noticed.
    const std::string before = FileBytes(exported);
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    page.ExportCsv();
    EXPECT_EQ(FileBytes(exported), before) << "cancelled: nothing written";
    // The folder "none" does not exist. The export must not create it, which the check below looks
    // for.
    platform::ScriptDialogAnswers({ { IDOK, platform::GetInstallRoot() + L"/none/x.csv" } });
    page.ExportCsv();
    EXPECT_FALSE(std::filesystem::exists(root.Root() / "none")) << "a path that cannot be opened writes nothing";
}

TEST_F(PageStage, TheMenuComesOnARowOnlyAndRemembersItsText)
{
    page.AddRow(L"t1", Json::Value(), false, L"first");
    page.AddRow(L"t2", Json::Value(), false, L"second");
    // Lets the list handle what is pending before row positions are measured and clicked.
    hl::PumpUntilIdle();
    platform::ClearMenuChoices();
    // The menu opens and is closed without a choice, so its items can be checked and no command
    // runs.
    platform::ScriptMenuChoices({ platform::MenuDismissed });
    const POINT second = RowPoint(1);
    hl::Click(second.x, second.y, 1);
    hl::PumpUntilIdle();
    const auto menus = platform::ShownMenus();
    ASSERT_EQ(menus.size(), 1u);
    std::vector<std::pair<UINT, std::wstring>> items;
    // A separator appears as id 0 with an empty text.
    for (const auto& item : menus[0].items) items.emplace_back(item.id, item.text);
    const std::vector<std::pair<UINT, std::wstring>> expected {
        { 998, L"清空列表" }, { 0, L"" }, { 997, L"查看" }, { 0, L"" }, { 999, L"数据导出" }
    };
    EXPECT_EQ(items, expected);
    // The row's text is remembered when the menu opens, even though nothing was chosen from it.
    EXPECT_EQ(page.RememberedText(), L"second");

    // This also forgets the menus shown so far, so the check below sees only what the click under
    // the rows brings up.
    platform::ClearMenuChoices();
    const POINT below = BelowRows();
    hl::Click(below.x, below.y, 1);
    hl::PumpUntilIdle();
    EXPECT_TRUE(platform::ShownMenus().empty()) << "no menu below the rows";

    platform::ScriptMenuChoices({ zrtools::CDlgLog::ClearCommand });
    const POINT first = RowPoint(0);
    hl::Click(first.x, first.y, 1);
    hl::PumpUntilIdle();
    EXPECT_EQ(page.List().GetItemCount(), 0);
    // The text was taken before the command ran, so it outlives the row that the command removed.
    EXPECT_EQ(page.RememberedText(), L"first");
}

TEST_F(PageStage, ADoubleClickShowsTheRowsTextAndBelowTheRowsTheTextRememberedBefore)
{
    page.AddRow(L"t1", Json::Value(), false, L"first");
    page.AddRow(L"t2", Json::Value(), false, L"second");
    hl::PumpUntilIdle();
    std::vector<std::wstring> shown;
    // Each dialog announces itself with WM_INITDIALOG, when its caption can already be read.
    // Collecting the captions counts the dialogs and tells which ones they were.
    const int spy = hl::AddMessageSpy([&shown](const hl::SpyRecord& record) {
        if (record.message != WM_INITDIALOG) return;
        wchar_t caption[32] {};
        ::GetWindowTextW(record.hwnd, caption, 32);
        shown.emplace_back(caption);
    });
    const POINT second = RowPoint(1);
    hl::DoubleClick(second.x, second.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(page.RememberedText(), L"second");
    // No row is hit here, so the remembered text does not change, and the dialog opens a second
    // time with "second".
    const POINT below = BelowRows();
    hl::DoubleClick(below.x, below.y);
    hl::PumpUntilIdle();
    // The spy writes to a local list by reference, so it has to go before the test returns.
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(page.RememberedText(), L"second");
    EXPECT_EQ(shown, (std::vector<std::wstring> { L"日志内容", L"日志内容" })) << "the content dialog each time";
}

TEST_F(TradeLogStage, TheContentDialogShowsTheWholeLineInItsEdit)
{
    // A long line followed by a line break and a second line, so that both a cut and a single-line
    // edit would show up in the comparison.
    const std::wstring text = std::wstring(400, L'长') + L"\r\n末行";
    zrtools::CDlgShowContent content(text, &main);
    // Created without a modal loop from the dialog's own template, so the test can read the edit
    // straight away and destroy the window itself.
    ASSERT_TRUE(content.CreateIndirect(&zrtools::CDlgShowContent::Template(), &main));
    CString shown;
    content.Edit().GetWindowText(shown);
    EXPECT_EQ(std::wstring(shown), text);
    CRect client, edit;
    content.GetClientRect(&client);
    content.Edit().GetWindowRect(&edit);
    // The edit fills the client area but for 4 pixels across and 2 down.
    EXPECT_EQ(edit.Width(), client.Width() - 4);
    EXPECT_EQ(edit.Height(), client.Height() - 2);
    content.DestroyWindow();
}

class LogUIStage : public TradeLogStage {
protected:
    LogUIStage()
    {
        EXPECT_TRUE(dialog.CreateIn(&main));
        dialog.MoveWindow(0, 0, 900, 400);
        dialog.ShowWindow(SW_SHOW);
    }
    ~LogUIStage() override { dialog.DestroyWindow(); }

    void Select(int sheet)
    {
        // The messages that follow the switch are pumped, so the pages have been shown and hidden
        // by the time a test looks.
        dialog.Tab().SetActiveTabSheet(sheet, false);
        hl::PumpUntilIdle();
    }
    // One flag for each page in tab order, so a comparison shows both that the right page is
    // visible and that the others are not.
    std::vector<bool> PagesShown()
    {
        std::vector<bool> shown;
        for (int i = 0; i < zrtools::CDlgLogUI::PageCount; ++i) shown.push_back(dialog.Page(i).IsWindowVisible());
        return shown;
    }

    zrtools::CDlgLogUI dialog;
};

TEST_F(LogUIStage, EntriesGoToTheirPagesAndAreStoredOnceWhenTheyHaveAnAccount)
{
    const Json::Value account = AccountId(L"8001");
    // The log reads back lines of existing accounts alone, so without this ReadDay below would
    // find nothing.
    accounts->ids.insert(account);
    // Type 0 goes to the first page only; types 1 to 3 go there and to their own page as well.
    // Types 4 and -1 have no page to go to: they are neither shown nor stored, although 4 is the
    // index of the history page.
    dialog.AddLogEntry(0, std::nullopt, account, L"general");
    dialog.AddLogEntry(1, std::nullopt, account, L"trade");
    dialog.AddLogEntry(2, L"given", Json::Value(), L"condition");
    dialog.AddLogEntry(3, std::nullopt, account, L"stop");
    dialog.AddLogEntry(4, std::nullopt, account, L"nowhere");
    dialog.AddLogEntry(-1, std::nullopt, account, L"nowhere");
    EXPECT_EQ(Rows(dialog.Page(0)), (std::vector<std::wstring> { L"general", L"trade", L"condition", L"stop" }));
    EXPECT_EQ(Rows(dialog.Page(1)), std::vector<std::wstring> { L"trade" });
    EXPECT_EQ(Rows(dialog.Page(2)), std::vector<std::wstring> { L"condition" });
    EXPECT_EQ(Rows(dialog.Page(2), 0), std::vector<std::wstring> { L"given" });
    EXPECT_EQ(Rows(dialog.Page(3)), std::vector<std::wstring> { L"stop" });
    std::vector<std::wstring> stored;
    for (const Json::Value& record : ReadDay(L"2024-03-06")) stored.push_back(record[L"Log"].asString());
    // A line on two pages is stored once. The condition line is missing because it came without an
    // account.
    EXPECT_EQ(stored, (std::vector<std::wstring> { L"general", L"trade", L"stop" }));
}

TEST_F(LogUIStage, TheHistoryTabShowsThePickerAndTheOthersHideIt)
{
    // The dialog starts on the first sheet, with the date picker hidden.
    EXPECT_EQ(PagesShown(), (std::vector<bool> { true, false, false, false, false }));
    EXPECT_FALSE(dialog.Picker().IsWindowVisible());
    Select(4);
    EXPECT_EQ(PagesShown(), (std::vector<bool> { false, false, false, false, true }));
    EXPECT_TRUE(dialog.Picker().IsWindowVisible());
    // Going back from the history sheet matters here: the picker has to be hidden again, not
    // merely start hidden.
    Select(2);
    EXPECT_EQ(PagesShown(), (std::vector<bool> { false, false, true, false, false }));
    EXPECT_FALSE(dialog.Picker().IsWindowVisible());
    std::vector<std::wstring> names;
    for (int i = 0; i < dialog.Tab().GetTabSheetCount(); ++i) {
        std::wstring name;
        dialog.Tab().GetTabSheetName(i, name);
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::wstring> { L"全部日志", L"交易日志", L"条件单日志", L"止盈止损单日志", L"历史日志" }));
}

TEST_F(LogUIStage, TheHistoryPageFollowsThePickersDay)
{
    CString day;
    dialog.Picker().GetWindowText(day);
    // The clock stands at 2024-03-06 in the log's time, and the picker starts one day earlier.
    EXPECT_EQ(std::wstring(day), L"2024-03-05") << "yesterday";

    const Json::Value account = AccountId(L"8001");
    accounts->ids.insert(account);
    // The day file is chosen by the clock and not by the time text: this line lands in the file of
    // 03-06. With the clock a day back, the next line lands in that of 03-05, still with its own
    // "h0" as the time shown.
    zrtools::TradeLogStore::Instance().Append(account, 2, L"h1", L"yesterday's");
    SetClock(tradelogtest::EveningUtc - 24 * 3600 * 1000);
    zrtools::TradeLogStore::Instance().Append(account, 3, L"h0", L"the day before");
    // Put back so that the rest of the test runs on the original day.
    SetClock(tradelogtest::EveningUtc);

    SYSTEMTIME date {};
    date.wYear = 2024;
    date.wMonth = 3;
    date.wDay = 5;
    dialog.Picker().SetTime(&date);
    // The picker was set from code, so the test itself asks for the reload.
    dialog.LoadHistory();
    EXPECT_EQ(Rows(dialog.Page(4)), std::vector<std::wstring> { L"the day before" });
    EXPECT_EQ(Rows(dialog.Page(4), 0), std::vector<std::wstring> { L"h0" });
    date.wDay = 6;
    dialog.Picker().SetTime(&date);
    dialog.LoadHistory();
    EXPECT_EQ(Rows(dialog.Page(4)), std::vector<std::wstring> { L"yesterday's" });
    // Loading a day that has no file must still clear the page; the line of 03-06 may not stay on
    // it.
    date.wDay = 1;
    dialog.Picker().SetTime(&date);
    dialog.LoadHistory();
    EXPECT_TRUE(Rows(dialog.Page(4)).empty()) << "a day without a file";
}

TEST_F(LogUIStage, TheButtonsAskTheFrameAndToggleOnlyWhenTheyCould)
{
    // Sends what a button sends to its parent when clicked, so the buttons need not be found or
    // hit with the mouse.
    const auto click = [&](int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
    // 1003 hides. 1004 switches between maximize and restore, and 1005 between pop-up and push-in.
    // The last 1004 comes after a restore, so it maximizes again; the clicks on 1005 in between do
    // not disturb its state.
    for (const int id : { 1003, 1004, 1004, 1005, 1005, 1004 }) click(id);
    std::vector<std::wstring> names;
    for (const auto& call : instructions->executed) {
        names.push_back(call.name);
        EXPECT_EQ(call.params, (Veko::Interface::InstructParams { { L"FrameCW", L"LogUI" } }));
    }
    EXPECT_EQ(names, (std::vector<std::wstring> { L"HideFrameCW", L"MaximizeFrameCW", L"RestoreFrameCW",
                                                  L"PopupFrameCW", L"PushInFrameCW", L"MaximizeFrameCW" }));
    // The frame is maximized at this point and the click finds no service. Had it flipped the
    // state anyway, the next click would ask for a maximize instead of the restore expected below.
    Remove(instructions);
    click(1004);
    Add<toolstest::LoggingInstructions>()->log = &log;
    // The new service is fetched by name, as the dialog would find it, and then cast to the
    // recorder to read its calls.
    const auto again = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    click(1004);
    const auto recorded = Handle<frametest::RecordingInstructSvc>::DynamicCast(again);
    ASSERT_TRUE(recorded);
    ASSERT_EQ(recorded->executed.size(), 1u);
    EXPECT_EQ(recorded->executed[0].name, L"RestoreFrameCW") << "the click without the service changed nothing";
}

TEST_F(TradeLogStage, AfterATradeLoginTheAllLogWindowListsThatAccountsStoredLines)
{
    const Json::Value account = AccountId(L"8001");
    // Stored while the account is not yet among the existing ones, so the log window made below
    // does not list it at first.
    zrtools::TradeLogStore::Instance().Append(account, 1, L"s1", L"stored before the login");
    const Handle<Veko::Service::CLogUISvc> service(new Veko::Service::CLogUISvc());
    // Without an account the tip is shown but not stored, and the call is also what brings the
    // all-log window into being.
    service->ShowTradeTip(2, L"shown without an account", Json::Value(), false);
    zrtools::CDlgShowAllLog* allLog = app.AllLog();
    ASSERT_TRUE(allLog && allLog->LogUI());
    EXPECT_EQ(Rows(allLog->LogUI()->Page(0)), std::vector<std::wstring> { L"shown without an account" })
        << "the account did not exist at the start";

    accounts->ids.insert(account);
    // Called directly, as the centre's worker would. The receiver may only pass the work on to the
    // window's thread, so the list is unchanged until the messages are pumped.
    allLog->OnVekoNotify(zrtools::TradeLoggedInMsg, Json::Value(), Json::Value());
    EXPECT_EQ(Rows(allLog->LogUI()->Page(0)).size(), 1u) << "the reload runs on the window's thread";
    hl::PumpUntilIdle();
    // The reload rebuilds the list from the store. The tip without an account was never stored, so
    // its row disappears, while the stored line of type 1 appears on the first page and on its
    // own.
    EXPECT_EQ(Rows(allLog->LogUI()->Page(0)), std::vector<std::wstring> { L"stored before the login" });
    EXPECT_EQ(Rows(allLog->LogUI()->Page(1)), std::vector<std::wstring> { L"stored before the login" });
    EXPECT_TRUE(Rows(allLog->LogUI()->Page(2)).empty());
    EXPECT_EQ(ReadDay(L"2024-03-06").size(), 1u) << "read back, not stored again";

    bool registered = false;
    for (const auto& [id, handlers] : centre->registered)
        if (id == zrtools::TradeLoggedInMsg && !handlers.empty()) registered = true;
    EXPECT_TRUE(registered);
    allLog->DropMessages();
    EXPECT_TRUE(centre->registered[zrtools::TradeLoggedInMsg].empty());
}

// HeldClock is the first base, so it is set up before the stage makes any window and goes away
// after the stage. It moves the timers; the log's stamps keep their own clock.
class TipStage : public hl::HeldClock, public TradeLogStage {
protected:
    TipStage()
    {
        Json::Value section(Json::objectValue);
        section[zrtools::TradeTipShownKey] = true;
        settings->SetSection(zrtools::TradeTipSection, section);
        // The pointer is parked in the corner, away from the tip, because a pointer resting on the
        // tip keeps it open.
        hl::MouseMove(5, 5);
    }
    zrtools::CDlgShowTempLog* Tip() { return app.TempLog(); }
    void Show(int type, const std::wstring& text) { service->ShowTradeTip(type, text, Json::Value(), true); }
    std::wstring Caption()
    {
        CString caption;
        Tip()->GetWindowText(caption);
        return std::wstring(caption);
    }
    void Wait(std::uint64_t ms)
    {
        // Moving the clock makes the timers due, and pumping lets them run. Both are needed before
        // visibility is checked.
        hl::AdvanceClock(ms);
        hl::PumpUntilIdle();
    }

    // Declared before the service, so the settings are in place when the service is made. The
    // constructor body fills in the section later, but still before the first tip.
    Handle<tradelogtest::TradeSettings> settings { Add<tradelogtest::TradeSettings>() };
    Handle<Veko::Service::CLogUISvc> service { new Veko::Service::CLogUISvc() };
};

TEST_F(TipStage, EachLineReplacesTheLastAndNamesItsKind)
{
    Show(3, L"stop line");
    ASSERT_TRUE(Tip());
    EXPECT_EQ(Caption(), L"止损止盈单日志");
    EXPECT_EQ(Rows(Tip()->Page()), std::vector<std::wstring> { L"stop line" });
    Show(1, L"trade line");
    // The tip window is reused: the caption follows the new type, and its list holds the latest
    // line alone.
    EXPECT_EQ(Caption(), L"交易日志");
    EXPECT_EQ(Rows(Tip()->Page()), std::vector<std::wstring> { L"trade line" });
    Show(2, L"condition line");
    EXPECT_EQ(Caption(), L"条件单日志");
    Show(0, L"general line");
    EXPECT_EQ(Caption(), L"条件单日志") << "other kinds keep the caption";
    EXPECT_EQ(Rows(Tip()->Page()), std::vector<std::wstring> { L"general line" });
}

TEST_F(TipStage, TheTipHidesAfterItsTimeUnlessThePointerRestsOnIt)
{
    Show(1, L"a");
    ASSERT_TRUE(Tip()->IsWindowVisible());
    // The section has no seconds key here, so this is the default display time.
    EXPECT_EQ(Tip()->DisplaySeconds(), 2);
    Wait(1900);
    EXPECT_TRUE(Tip()->IsWindowVisible());
    // 1900 + 200 ms passes the 2 s mark, while the check before it was still short of it.
    Wait(200);
    EXPECT_FALSE(Tip()->IsWindowVisible()) << "hidden at 2 s";

    Show(1, L"b");
    CRect tip;
    Tip()->GetWindowRect(&tip);
    hl::MouseMove(tip.CenterPoint().x, tip.CenterPoint().y);
    // Ten steps of 500 ms make 5 s, well over twice the display time. The small steps let the
    // tip's timer run repeatedly with the pointer on it.
    for (int i = 0; i < 10; ++i) Wait(500);
    EXPECT_TRUE(Tip()->IsWindowVisible()) << "kept while the pointer is on it";
    hl::MouseMove(5, 5);
    Wait(1000);
    EXPECT_TRUE(Tip()->IsWindowVisible());
    // 2.6 s have passed since the pointer left. The tip was still there after 1 s, so its time
    // starts afresh and does not count the wait before.
    Wait(1600);
    EXPECT_FALSE(Tip()->IsWindowVisible()) << "about 2 s after the pointer left";
}

TEST_F(TipStage, NoMoreTipsTurnsTheSettingOffAndLaterTipsStayHidden)
{
    Show(1, L"a");
    CButton* noMore = static_cast<CButton*>(Tip()->GetDlgItem(zrtools::CDlgShowTempLog::NoMoreCheckId));
    ASSERT_TRUE(noMore);
    // SetCheck changes the box without telling the dialog, so the click message is sent by hand
    // afterwards, with the new state already in place.
    noMore->SetCheck(BST_CHECKED);
    Tip()->SendMessage(WM_COMMAND, MAKEWPARAM(zrtools::CDlgShowTempLog::NoMoreCheckId, BN_CLICKED), 0);
    Json::Value section;
    ASSERT_TRUE(settings->GetSection(zrtools::TradeTipSection, section));
    EXPECT_FALSE(section[zrtools::TradeTipShownKey].asBool());
    EXPECT_TRUE(Tip()->IsWindowVisible()) << "the click itself neither hides nor shows";
    // Lets the first tip run out. Otherwise it would still be on screen, and the check after the
    // second tip would say nothing about that tip.
    Wait(2100);
    Show(1, L"b");
    EXPECT_FALSE(Tip()->IsWindowVisible());

    Tip()->SendMessage(WM_COMMAND, MAKEWPARAM(zrtools::CDlgShowTempLog::CloseButtonId, BN_CLICKED), 0);
    // Taking the tick away and sending the click turns the tips on again, so the next one shows.
    noMore->SetCheck(BST_UNCHECKED);
    Tip()->SendMessage(WM_COMMAND, MAKEWPARAM(zrtools::CDlgShowTempLog::NoMoreCheckId, BN_CLICKED), 0);
    Show(1, L"c");
    EXPECT_TRUE(Tip()->IsWindowVisible());
}

TEST_F(TipStage, TheTipsButtonsHideItAndShowTheAllLogWindow)
{
    Show(1, L"a");
    // The first tip also creates the all-log window, but leaves it hidden.
    ASSERT_TRUE(app.AllLog());
    EXPECT_FALSE(app.AllLog()->IsWindowVisible());
    Tip()->SendMessage(WM_COMMAND, MAKEWPARAM(zrtools::CDlgShowTempLog::AllLogButtonId, BN_CLICKED), 0);
    EXPECT_TRUE(app.AllLog()->IsWindowVisible());
    Tip()->SendMessage(WM_COMMAND, MAKEWPARAM(zrtools::CDlgShowTempLog::CloseButtonId, BN_CLICKED), 0);
    EXPECT_FALSE(Tip()->IsWindowVisible());
    // The window survives its close button, so it can be shown again later.
    app.AllLog()->SendMessage(WM_CLOSE, 0, 0);
    hl::PumpUntilIdle();
    ASSERT_TRUE(app.AllLog()->GetSafeHwnd()) << "closing only hides";
    EXPECT_FALSE(app.AllLog()->IsWindowVisible());
}

TEST_F(TipStage, TheTipsDisplayTimeComesFromTheSettingsWhenItIsMade)
{
    Json::Value section(Json::objectValue);
    // The section is built anew, so the shown flag is given again beside the seconds.
    section[zrtools::TradeTipShownKey] = true;
    section[zrtools::TradeTipSecondsKey] = 5;
    // This has to come before the first tip, since the tip window takes its display time when it
    // is made. With 5 s it is visible at 4.9 s and gone at 5.1 s.
    settings->SetSection(zrtools::TradeTipSection, section);
    Show(1, L"a");
    EXPECT_EQ(Tip()->DisplaySeconds(), 5);
    Wait(4900);
    EXPECT_TRUE(Tip()->IsWindowVisible());
    Wait(200);
    EXPECT_FALSE(Tip()->IsWindowVisible());
}

}  // namespace
