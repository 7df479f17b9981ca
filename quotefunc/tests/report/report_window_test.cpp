// The quote report's content window and the library's content-window provider: the types it
// makes, creation by exact name with the self handle and the data identities, the creation
// parameters, the commands and messages handed to the display object, and the end of it all.
#include <set>

#include "sdk/component/Do2I.h"
#include "shell/CMsg.h"
#include "report/WReport.h"
#include "shell/ZRFuncCW.h"
#include "support/DCReportStage.h"

// The second library's two functions.
extern "C" bool Do2IProbeOffers(Veko::Interface::ContentWindowI* window);
extern "C" bool Do2IProbeRun(Veko::Interface::ContentWindowI* window, const wchar_t* function);

// Its own namespace: the folder's tests are compiled together in batches.
namespace reportwindowtest {

using zrfunc::CWReport;
using zrfunc::ZRFuncCW;
using zrfunctest::Handle;
using Params = Veko::Interface::ContentWindowParams;
namespace hl = platform::headless;

// The report tests' fixture. Windows made through the provider are kept in `windows`, so that the
// destructor can end them. A report holds handles to itself, so letting go of the outside handles
// alone would leave it alive.
class ReportWindow : public zrfunctest::DCReportStage {
protected:
    ReportWindow() : DCReportStage(40) {}
    // The order matters: PreDestroy makes a window drop its handles to itself, clearing the list
    // then drops the fixture's, and the pump handles the messages still queued. All of this runs
    // before the base stage is taken down, while the desktop window still exists. A test may have
    // called PreDestroy on its window already.
    ~ReportWindow() override
    {
        for (auto& made : windows)
            if (made) made->PreDestroy({});
        windows.clear();
        hl::PumpUntilIdle();
    }

    // Gives null for a type the provider does not make, and only real windows are kept. The
    // caller's handle is one more beside the fixture's.
    Handle<Veko::Interface::ContentWindowI> Make(const std::wstring& type, Params params)
    {
        auto window = provider->CreateContentWindow(type, params);
        if (window) windows.push_back(window);
        return window;
    }
    // The plain pointer stays good because `windows` keeps a handle until the fixture ends. A
    // failed creation and a window of another class both come out as null, so one ASSERT_TRUE in
    // the caller covers both.
    CWReport* MakeReport(Params params)
    {
        return dynamic_cast<CWReport*>(Make(L"ReportChart", std::move(params)).get());
    }
    // Creation parameters are texts, so the page's window handle travels as a decimal number,
    // taken through intptr_t to keep the full width of a pointer.
    std::wstring PageText() const { return std::to_wstring(static_cast<std::intptr_t>(desktop->GetSafeHwnd())); }

    Handle<ZRFuncCW> provider { new ZRFuncCW };
    std::vector<Handle<Veko::Interface::ContentWindowI>> windows;
};

// The provider lists only the types it makes, each of which makes its window.
TEST_F(ReportWindow, TheProviderListsTheTypesItMakesInOrder)
{
    const auto types = provider->GetContentWindowTypes();
    ASSERT_TRUE(types);
    struct Row {
        std::wstring type, name, menuName, isPublic;
    };
    // Only the T-quote's menu name differs from its name.
    const std::vector<Row> expected { { L"HotSortWindow", L"热点排名", L"热点排名", L"true" },
                                      { L"NewsInfo", L"新闻资讯", L"新闻资讯", L"true" },
                                      { L"NewsTab", L"新闻资讯页签", L"新闻资讯页签", L"true" },
                                      { L"TransactionDetail", L"成交明细", L"成交明细", L"false" },
                                      { L"PriceVolumeDetail", L"价量分布", L"价量分布", L"false" },
                                      { L"F10", L"F10基本资料", L"F10基本资料", L"true" },
                                      { L"ReportChart", L"报价界面", L"报价界面", L"false" },
                                      { L"OptionTReportChart", L"T型报价", L"期权报价", L"false" },
                                      { L"ArbCalendarSpreadReportChart", L"跨期套利报表", L"跨期套利报表", L"false" },
                                      { L"QuoteBoard", L"报价牌", L"报价牌", L"true" },
                                      { L"KLineF1Chart", L"K线成交明细图表", L"K线成交明细图表", L"false" },
                                      { L"OptionStrategy", L"期权策略交易", L"期权策略交易", L"true" } };
    // An assertion that stops the test, because the loop reads the provider's list at the
    // positions of the expected one. The rows are compared by position, so a change of order fails
    // too.
    ASSERT_EQ(types->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& row = (*types)[i];
        // The count rules out an extra key, and at() throws if one of the four is absent.
        EXPECT_EQ(row.size(), 4u);
        EXPECT_EQ(row.at(L"Type"), expected[i].type);
        EXPECT_EQ(row.at(L"Name"), expected[i].name);
        EXPECT_EQ(row.at(L"MenuName"), expected[i].menuName);
        EXPECT_EQ(row.at(L"Public"), expected[i].isPublic);
        EXPECT_TRUE(zrfunc::ZRFuncCW::Offers(expected[i].type));
        const auto made = Make(expected[i].type, { { L"PageHwnd", PageText() } });
        ASSERT_TRUE(made) << i;
        EXPECT_EQ(made->GetType(), expected[i].type);
        // The strategy window alone holds no handle to itself, which would keep it alive.
        EXPECT_EQ(!made->GetAttachedHandle(), expected[i].type == L"OptionStrategy") << i;
    }
}

TEST_F(ReportWindow, OnlyTheExactReportNameMakesAReportWithItsSelfHandleAndType)
{
    // The name must match to the letter: other case, a trailing space and the empty text are all
    // refused, by the creation and by Offers alike.
    for (const wchar_t* type : { L"reportchart", L"REPORTCHART", L"ReportChart ", L"", L"Unknown" }) {
        EXPECT_FALSE(Make(type, {})) << type;
        EXPECT_FALSE(zrfunc::ZRFuncCW::Offers(type));
    }

    const auto window = Make(L"ReportChart", { { L"PageHwnd", PageText() } });
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetType(), L"ReportChart");
    // The window has more than one base, so the addresses are comparable only once the window's
    // pointer is turned into the handle's base type.
    EXPECT_EQ(window->GetAttachedHandle().get(), static_cast<Veko::Utility::Shared*>(window.get()));
    EXPECT_TRUE(dynamic_cast<Veko::Interface::Do2I*>(window.get()));
    // The content window has no HWND of its own; the grid checked at the end of this test is a
    // real window.
    EXPECT_EQ(window->GetHandle(), HWND());
    EXPECT_EQ(window->GetParent(0), desktop->GetSafeHwnd());
    auto* report = dynamic_cast<CWReport*>(window.get());
    ASSERT_TRUE(report && report->Report());
    // The display object holds a handle back to its window. With the attached handle this is
    // another reference that keeps the window alive until PreDestroy.
    EXPECT_EQ(report->Report()->ownerHandle.get(), window.get());
    EXPECT_EQ(report->Report()->parentWnd, desktop->GetSafeHwnd());
    EXPECT_TRUE(report->Report()->grid && report->Report()->grid->GetSafeHwnd());
}

TEST_F(ReportWindow, CreationParameters)
{
    // The parameters and what the window must answer for them. Where `parentIsPage` is false, the
    // parent must be a null handle.
    struct Case {
        Params params;
        bool parentIsPage;
        bool inChildFrame;
        std::wstring persistent;
        std::wstring transient;
    };
    const std::wstring page = PageText();
    const Case cases[] = {
        { {}, false, false, L"", L"" },
        // Without a page the flag is not read.
        { { { L"InChildFrame", L"1" } }, false, false, L"", L"" },
        // "0" is a text: the flag is read, the handle stays 0.
        { { { L"PageHwnd", L"0" }, { L"InChildFrame", L"1" } }, false, true, L"", L"" },
        { { { L"PageHwnd", page }, { L"InChildFrame", L"0" } }, true, false, L"", L"" },
        { { { L"PageHwnd", page } }, true, false, L"", L"" },
        { { { L"PageHwnd", L"" }, { L"InChildFrame", L"1" } }, false, false, L"", L"" },
        { { { L"PersistentDataID", L"" }, { L"TransientDataID", L"" } }, false, false, L"", L"" },
        { { { L"PersistentDataID", L"P1" }, { L"TransientDataID", L"T1" } }, false, false, L"P1", L"T1" },
        { { { L"PersistentDataID", L"P2" } }, false, false, L"P2", L"" },
    };
    for (const Case& c : cases) {
        // The reference into the array gives the case's index by pointer subtraction; a copy of
        // the case would not.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        CWReport* made = MakeReport(c.params);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetParent(0), c.parentIsPage ? desktop->GetSafeHwnd() : HWND());
        EXPECT_EQ(made->InChildFrame(), c.inChildFrame);
        // The window and its display object each keep the flag, the latter as a number, and the
        // two must agree.
        EXPECT_EQ(made->Report()->inChildFrame != 0, c.inChildFrame);
        EXPECT_EQ(made->GetPersistentDataID(0), c.persistent);
        EXPECT_EQ(made->GetTransientDataID(0), c.transient);
    }
}

TEST_F(ReportWindow, NamedCommandsAndTheirArguments)
{
    EXPECT_TRUE(CWReport::StateIsActive({ { L"State", L"Active" } }));
    for (const wchar_t* state : { L"active", L"ACTIVE", L"Silent", L"" })
        EXPECT_FALSE(CWReport::StateIsActive({ { L"State", state } })) << state;
    EXPECT_FALSE(CWReport::StateIsActive({}));

    CWReport* made = MakeReport({ { L"PageHwnd", PageText() } });
    ASSERT_TRUE(made);
    // Known and unknown names all give false, even with an active state, so the result does not
    // tell whether a command was known.
    for (const wchar_t* command : { L"NewParam", L"SaveParam", L"UpdateState", L"DeleteItem", L"Other" })
        EXPECT_FALSE(made->DoCommand(command, { { L"State", L"Active" } })) << command;
    EXPECT_FALSE(made->BuildMenu(HMENU(), 0, 0, 0, {}));
    EXPECT_EQ(made->OnMenuCommand({}, 0), 0);
}

TEST_F(ReportWindow, FunctionCommandsReachTheGridAndTheDisplayObject)
{
    CWReport* made = MakeReport({ { L"PageHwnd", PageText() } });
    ASSERT_TRUE(made);
    zrfunc::CDCReport& report = *made->Report();
    // The height has to be too small for the block's 40 rows, or ToLastPage further down would
    // have nowhere to scroll and the first visible row would stay 1.
    made->Move(0, 0, 600, 400);
    EXPECT_EQ(made->GetRect().right, 600);
    EXPECT_EQ(made->GetRect().bottom, 400);
    std::vector<Veko::STKPTR> stocks;
    for (int i = 0; i < 40; ++i) stocks.emplace_back(1, Code(i));
    columns.quotes.service->GetOrCreateBlock(L"W40")->SetStocks(stocks);
    report.ShowBlockRows(L"W40");
    auto* function = dynamic_cast<Veko::Interface::Do2I*>(made);
    const auto run = [&](Json::Value command) { return function->Do(command); };
    const auto named = [&](const wchar_t* name) {
        Json::Value command(Json::objectValue);
        command[L"Function"] = name;
        return command;
    };
    // The grid's row 0 is the header, so the first stock is row 1 and NextStock from there gives
    // row 2.
    const auto activeRow = [&] {
        int row = 0, col = 0;
        report.grid->GetActiveCell(row, col);
        return row;
    };

    EXPECT_EQ(activeRow(), 1);
    EXPECT_TRUE(run(named(L"NextStock")).isNull());
    EXPECT_EQ(activeRow(), 2);
    run(named(L"PrevStock"));
    EXPECT_EQ(activeRow(), 1);
    run(named(L"ToLastPage"));
    EXPECT_GT(report.grid->GetBeginRow(), 1);
    run(named(L"ToFirstPage"));
    EXPECT_EQ(report.grid->GetBeginRow(), 1);

    // Only the exact text "true" enlarges.
    Json::Value expand = named(L"ReportFontExpand");
    expand[L"Expand"] = L"TRUE";
    run(expand);
    EXPECT_EQ(report.fontExpandTimes, 0);
    expand[L"Expand"] = L"true";
    run(expand);
    EXPECT_EQ(report.fontExpandTimes, 1);
    expand[L"Expand"] = L"false";
    run(expand);
    EXPECT_EQ(report.fontExpandTimes, 0);

    // The sort is set directly, without ranking the rows: ChangeSort has to turn the direction
    // from 0 to 1 and leave the column alone.
    report.sortUp = 0;
    report.sortColumnId = 24;
    run(named(L"ChangeSort"));
    EXPECT_EQ(report.sortUp, 1);
    EXPECT_EQ(report.sortColumnId, 24);

    // The block tabs' two commands: without the instruction service no tab is added; the tab
    // a right click chose closes.
    report.ClearTabs();
    // The tabs were just cleared, so the one opened next has index 0 and the counts below start
    // from it. Setting `menuTab` to 0 stands in for the right click on that tab.
    report.sheetType = 1;
    report.OpenMarketTab(L"W40", L"");
    report.menuTab = 0;
    run(named(L"AddReportBlock"));
    ASSERT_EQ(report.grid->GetTab()->GetTabSheetCount(), 1);
    run(named(L"CloseReportBlock"));
    EXPECT_EQ(report.grid->GetTab()->GetTabSheetCount(), 0);
    // The block is shown again after the tab work, since the closing checks look at its active row
    // and first visible row.
    report.ShowBlockRows(L"W40");

    // The command's stock is taken and its copy freed.
    Json::Value change = named(L"ChangeStock");
    change[L"Stock"] = Veko::STKPTR(1, Code(3)).ToText();
    EXPECT_TRUE(run(change).isNull());

    // Without "Function", with one of another type, or of another name: nothing.
    const int begin = report.grid->GetBeginRow();
    // The loop's commands are a null value, an empty object, a number as the name, an unknown name
    // and a bare text. Had the bare "NextStock" been run, the active row would be 2 and not 1.
    Json::Value odd(Json::objectValue);
    odd[L"Function"] = 7;
    for (const Json::Value& command : { Json::Value(), Json::Value(Json::objectValue), odd, named(L"NoSuch"),
                                        Json::Value(L"NextStock") })
        EXPECT_TRUE(run(command).isNull());
    EXPECT_EQ(activeRow(), 1);
    EXPECT_EQ(report.grid->GetBeginRow(), begin);
    EXPECT_EQ(report.fontExpandTimes, 0);
}

TEST_F(ReportWindow, ASecondLibraryFindsTheFunctionInterfaceByDynamicCast)
{
    CWReport* made = MakeReport({ { L"PageHwnd", PageText() } });
    ASSERT_TRUE(made);
    zrfunc::CDCReport& report = *made->Report();
    made->Move(0, 0, 600, 400);
    std::vector<Veko::STKPTR> stocks;
    for (int i = 0; i < 10; ++i) stocks.emplace_back(1, Code(i));
    columns.quotes.service->GetOrCreateBlock(L"X10")->SetStocks(stocks);
    report.ShowBlockRows(L"X10");
    // The probes get only the plain window interface and must find the function interface from it.
    // This local also hides the stage's member of the same name, which the last check therefore
    // reaches through `this`.
    Veko::Interface::ContentWindowI* window = made;
    ASSERT_TRUE(Do2IProbeOffers(window));
    EXPECT_TRUE(Do2IProbeRun(window, L"NextStock"));
    int row = 0, col = 0;
    report.grid->GetActiveCell(row, col);
    // The active row went from 1 to 2 in the grid seen from here, so the probe's call reached this
    // very report.
    EXPECT_EQ(row, 2);
    // A window without the interface is told apart.
    EXPECT_FALSE(Do2IProbeOffers(this->window.get()));
}

TEST_F(ReportWindow, MessagesOfQuotesAndSortAnswers)
{
    CWReport* made = MakeReport({ { L"PageHwnd", PageText() } });
    ASSERT_TRUE(made);
    zrfunc::CDCReport& report = *made->Report();
    made->Move(0, 0, 600, 400);
    std::vector<Veko::STKPTR> stocks;
    for (int i = 0; i < 10; ++i) stocks.emplace_back(1, Code(i));
    columns.quotes.service->GetOrCreateBlock(L"W10")->SetStocks(stocks);
    report.ShowBlockRows(L"W10");
    // The quotes are emptied so that a price seen later can only have come through a message.
    for (auto& row : report.rows) row.quote = Veko::DynItemData {};

    EXPECT_EQ(made->OnMsg(11027, 0, 0), 0);
    std::int32_t number = 0;
    {
        // The stock's text goes into the report's pool and the message carries only its number.
        // The posting object is gone by the time OnMsg looks the text up.
        CPostPool<std::wstring>::Posting posting(report.TextPool(), Veko::STKPTR(1, Code(2)).ToText());
        number = posting.Number();
    }
    // The message's data is passed as a pointer, with the kind first and the text's number second.
    // OnMsg is called directly, so an array on the stack lives long enough.
    std::int32_t quote[3] { 1, number, 0 };
    EXPECT_EQ(made->OnMsg(11027, 0, reinterpret_cast<LPARAM>(quote)), 1);
    // `rows` counts from 0 without the header, so Code(2) is at index 2 here but would be row 3 of
    // the grid.
    EXPECT_EQ(report.rows[2].quote.Now, 102);

    // Kind 4 ends the wait for a block's rows; unknown kinds do nothing.
    report.loadingRows = 1;
    std::int32_t unknown[3] { 9, 0, 0 };
    EXPECT_EQ(made->OnMsg(11027, 0, reinterpret_cast<LPARAM>(unknown)), 1);
    EXPECT_EQ(report.loadingRows, 1);
    std::int32_t loaded[3] { 4, 0, 0 };
    EXPECT_EQ(made->OnMsg(11027, 0, reinterpret_cast<LPARAM>(loaded)), 1);
    EXPECT_EQ(report.loadingRows, 0);
    // No message named this stock and its quote was emptied above, so the price shows that kind 4
    // also reads the rows' quotes again.
    EXPECT_EQ(report.rows[5].quote.Now, 105);

    for (const UINT message : { 10099u, 11026u, 5u }) EXPECT_EQ(made->OnMsg(message, 0, 0), 1) << message;
}

TEST_F(ReportWindow, AfterPreDestroyEveryOperationDoesNothing)
{
    auto window = Make(L"ReportChart", { { L"PageHwnd", PageText() } });
    ASSERT_TRUE(window);
    auto* made = dynamic_cast<CWReport*>(window.get());
    // Taken before PreDestroy, after which Report() is null and the grid can no longer be asked
    // for its handle.
    const HWND grid = made->Report()->grid->GetSafeHwnd();
    made->Move(0, 0, 300, 200);
    // The window drops its handles to itself here, but the local handle and the fixture's still
    // hold it, so the calls below reach a live object.
    made->PreDestroy({});
    EXPECT_FALSE(made->Report());
    EXPECT_FALSE(window->GetAttachedHandle());
    EXPECT_FALSE(::IsWindow(grid));

    const RECT rect = made->GetRect();
    // The edges joined by "or" are 0 only if each of them is 0.
    EXPECT_EQ(rect.left | rect.top | rect.right | rect.bottom, 0);
    EXPECT_EQ(made->OnMsg(11027, 0, 0), 0);
    std::int32_t quote[3] { 1, 0, 0 };
    // The same kind of message gives 1 while the display object exists; now it gives 0, as a null
    // one does.
    EXPECT_EQ(made->OnMsg(11027, 0, reinterpret_cast<LPARAM>(quote)), 0);
    EXPECT_FALSE(made->DoCommand(L"DeleteItem", {}));
    EXPECT_FALSE(made->BuildMenu(HMENU(), 0, 0, 0, {}));
    EXPECT_EQ(made->OnMenuCommand({}, 0), 0);
    MSG msg {};
    msg.message = WM_KEYDOWN;
    EXPECT_FALSE(made->PreTranslateMessage(&msg));
    Json::Value command(Json::objectValue);
    command[L"Function"] = L"NextStock";
    EXPECT_TRUE(made->Do(command).isNull());
    made->Move(0, 0, 10, 10);
    made->Redraw();
    made->Show(true);
    made->SetParent(desktop->GetSafeHwnd());
    // The parent is still answered without a display object, unlike the rectangle, which comes
    // back empty.
    EXPECT_EQ(made->GetParent(0), desktop->GetSafeHwnd());
    // A second PreDestroy is harmless.
    made->PreDestroy({});
}

TEST_F(ReportWindow, TheWindowsSelfHandleKeepsItAliveUntilPreDestroy)
{
    Veko::Interface::ContentWindowI* raw = nullptr;
    {
        auto window = Make(L"ReportChart", {});
        ASSERT_TRUE(window);
        raw = window.get();
        // Drops the fixture's handle, and the end of the block drops the local one. The fixture's
        // destructor can then no longer find this window.
        windows.clear();
    }
    // Only its own handles hold it; it still answers.
    EXPECT_EQ(raw->GetType(), L"ReportChart");
    // The test has to end the window itself, or it would outlive the test. `raw` must not be used
    // after this, since no outside handle is left.
    raw->PreDestroy({});
}

}  // namespace reportwindowtest
