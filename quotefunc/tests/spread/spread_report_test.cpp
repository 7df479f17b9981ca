// The calendar-spread report over the real quote data: the boxes from the option and the
// futures records, the matrix and its main contract, the cells and their flashes, the legs of
// the clicks, the pushes, the page's commands, the keys, the help mark and what the report does
// with input it cannot use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "support/ShippedTheme.h"
#include "support/SpreadStage.h"

namespace spreadreporttest {

using spreadstage::SpreadStage;
using Veko::STKPTR;
namespace hl = platform::headless;

// Works on the report's own fields and handlers, so a test can set a tick, a mark or a leg by hand
// and see what the next message makes of it.
class SpreadReport : public SpreadStage {
protected:
    zrfunc::CDlgCalendarSpreadReport& OpenReport()
    {
        zrfunc::CWCalendarSpreadReport* made = Open();
        EXPECT_TRUE(made && made->Report());
        return Report();
    }
    static std::vector<std::wstring> BoxTexts(CComboBox& box)
    {
        std::vector<std::wstring> texts;
        for (int i = 0; i < box.GetCount(); ++i) {
            CString text;
            box.GetLBText(i, text);
            texts.push_back(text.GetString());
        }
        return texts;
    }
    // Called before the report opens, so the matrix takes these quotes when it is built and needs
    // no push. IF2706 has bid 0 on purpose: it is the row without a buy spread.
    void Prices()
    {
        SetQuote(STKPTR(2300, L"IF2612"), 38000, 37990, 38010, 4);
        SetQuote(STKPTR(2300, L"IF2701"), 38125, 38120, 38130, 9);
        SetQuote(STKPTR(2300, L"IF2703"), 38250, 38240, 38260, 2);
        SetQuote(STKPTR(2300, L"IF2706"), 38500, 0, 38510, 1);
    }
};

TEST_F(SpreadReport, TheBoxesOfferTheKnownMarketsItsVarietiesAndTheThreeKinds)
{
    // Set before opening, because a report that is already open keeps the markets it started with.
    zrfunc::DefaultSpreadMarkets = L"2300,,x,2200,2000";
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    EXPECT_EQ(d.marketIds, (std::vector<int> { 2300, 2000 })) << "2200 is no known market";
    EXPECT_EQ(BoxTexts(d.marketBox), (std::vector<std::wstring> { L"中金所", L"上期所" }));
    EXPECT_EQ(BoxTexts(d.varietyBox), (std::vector<std::wstring> { L"沪深", L"上证" }));
    EXPECT_EQ(BoxTexts(d.kindBox), (std::vector<std::wstring> { L"最新价差", L"买入价差", L"卖出价差" }));
    EXPECT_EQ(d.kindBox.GetCurSel(), 0);
    ASSERT_EQ(d.varieties.size(), 2u);
    EXPECT_EQ(d.varieties[0].code, L"IF");
    EXPECT_EQ(d.varieties[0].contracts.size(), 4u) << "in the market's order";
    // The variety keeps the market's order, with IF2703 first; sorting by month happens only when
    // the matrix is built from it.
    EXPECT_EQ(d.varieties[0].contracts[0], STKPTR(2300, L"IF2703"));
}

TEST_F(SpreadReport, TheMatrixGoesByMonthWithItsMainContractAndItsGridSize)
{
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    EXPECT_EQ(MatrixCodes(), (std::vector<std::wstring> { L"IF2612", L"IF2701", L"IF2703", L"IF2706" }));
    // The index counts rows from 0 without the header, so IF2701 is 1 here but row 2 in the grid.
    EXPECT_EQ(d.mainIndex, 1);
    // Four months and one header make five each way.
    EXPECT_EQ(d.grid.GetRows(), 5);
    EXPECT_EQ(d.grid.GetCols(), 5);
    EXPECT_EQ(d.grid.GetFixedRows(), 1);
    EXPECT_EQ(d.grid.GetFixedCols(), 1);
    EXPECT_EQ(d.grid.GetBeginRow(), 1);

    // One contract: a 2 x 2 grid whose only body cell is the empty diagonal.
    d.varietyBox.SetCurSel(1);
    // SetCurSel sends no notification by itself, so the box's selection change is sent by hand;
    // without it the matrix would stay as it was.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(zrfunc::SpreadVarietyBoxId, CBN_SELCHANGE), 0);
    EXPECT_EQ(MatrixCodes(), (std::vector<std::wstring> { L"IH2612" }));
    EXPECT_EQ(d.grid.GetRows(), 2);
    EXPECT_EQ(d.grid.GetCols(), 2);
    EXPECT_TRUE(d.SpreadCell(1, 1).text.empty());

    // A contract without its record is left out.
    RemoveRecord(STKPTR(2300, L"IF2703"));
    d.varietyBox.SetCurSel(0);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(zrfunc::SpreadVarietyBoxId, CBN_SELCHANGE), 0);
    EXPECT_EQ(MatrixCodes(), (std::vector<std::wstring> { L"IF2612", L"IF2701", L"IF2706" }));
}

TEST_F(SpreadReport, AMarketWithoutSpreadFuturesLeavesNoVarietyAndNoRows)
{
    zrfunc::DefaultSpreadMarkets = L"2000";
    // This leaves rb2701 as the market's only contract. The market stays in its box, but with no
    // variety the grid shrinks to nothing, header included.
    RemoveRecord(STKPTR(2000, L"rb2705"));
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    EXPECT_EQ(d.marketIds, (std::vector<int> { 2000 }));
    EXPECT_EQ(d.varietyBox.GetCount(), 0) << "rb2701 is of class C";
    EXPECT_TRUE(d.rows.empty());
    EXPECT_EQ(d.grid.GetRows(), 0);
    EXPECT_EQ(d.grid.GetCols(), 0);
    EXPECT_EQ(d.grid.GetFixedRows(), 0);
}

TEST_F(SpreadReport, CellsShowTheSpreadsInTheirColoursWithTheSmallerVolumeAndFlash)
{
    Prices();
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    zrfunc::QuoteThemeValues& theme = zrfunc::QuoteTheme;
    // Three distinct colours, so that each check can only match the intended one. They are set
    // after opening and still count, as a cell takes its colour when asked.
    theme.priceRise = RGB(250, 0, 0);
    theme.priceFall = RGB(0, 250, 0);
    theme.priceFlat = RGB(200, 200, 200);
    // Row IF2612, column IF2701.
    auto look = d.SpreadCell(1, 2);
    EXPECT_EQ(look.text, L"12.5");
    EXPECT_EQ(look.second, L"4");
    EXPECT_EQ(look.colour, theme.priceRise);
    look = d.SpreadCell(2, 1);
    EXPECT_EQ(look.text, L"-12.5");
    EXPECT_EQ(look.colour, theme.priceFall);
    // Kind 1 with IF2706's bid 0 as the row: "---" in the flat colour.
    d.kindBox.SetCurSel(1);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(zrfunc::SpreadKindBoxId, CBN_SELCHANGE), 0);
    // The buy spread takes the row's bid, which is 0 for IF2706, so the cell has no price.
    look = d.SpreadCell(4, 1);
    EXPECT_EQ(look.text, L"---");
    EXPECT_TRUE(look.second.empty());
    EXPECT_EQ(look.colour, theme.priceFlat);
    // 38130 less 37990 is 140, so 14.0.
    EXPECT_EQ(d.SpreadCell(1, 2).text, L"14.0") << "IF2701's ask less IF2612's bid";
    d.kindBox.SetCurSel(2);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(zrfunc::SpreadKindBoxId, CBN_SELCHANGE), 0);
    // 38120 less 38010 is 110, so 11.0.
    EXPECT_EQ(d.SpreadCell(1, 2).text, L"11.0") << "IF2701's bid less IF2612's ask";

    // A change marked at tick 64995 flashes at tick 3, no longer at tick 4.
    d.tick = 64995;
    // Only the latest price differs from what Prices stored, 38260 against 38250; bid and ask stay
    // the same.
    SetQuote(STKPTR(2300, L"IF2703"), 38260, 38240, 38260, 2);
    Push(STKPTR(2300, L"IF2703"));
    ASSERT_NE(d.rows[2].flashBits, 0);
    // Eight ticks go 64996 to 64999, then 0 to 3. The mark is 8 ticks old and still shows; the
    // ninth tick ends the flash and also clears the row's bits.
    for (int i = 0; i < 8; ++i) d.OnSpreadTick();
    EXPECT_EQ(d.tick, 3);
    EXPECT_TRUE(d.IsFlashing(2));
    EXPECT_TRUE(d.SpreadCell(1, 3).flash) << "its column";
    EXPECT_TRUE(d.SpreadCell(3, 4).flash) << "its row";
    EXPECT_FALSE(d.SpreadCell(1, 2).flash);
    d.OnSpreadTick();
    EXPECT_FALSE(d.IsFlashing(2));
    EXPECT_EQ(d.rows[2].flashBits, 0);
    zrfunc::FlashOnChange = false;
    // A fresh mark stamped with the current tick would flash, so only the option can keep the cell
    // still.
    d.rows[2].flashBits = zrfunc::SpreadMarkLast;
    d.rows[2].display.updateStamp = d.tick;
    EXPECT_FALSE(d.SpreadCell(1, 3).flash) << "the option off";
}

TEST_F(SpreadReport, ClicksPickTheLegsTwiceTheSameKeepsThemAndTheDiagonalOrAHeaderClearsThem)
{
    Prices();
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    // The last two arguments are the grid row and column: row 3 is IF2703 and becomes leg b,
    // column 2 is IF2701 and becomes leg a.
    d.OnGridClick(0, 0, 3, 2);
    ASSERT_EQ(d.legs.size(), 2u);
    EXPECT_EQ(d.legs[0].stock, STKPTR(2300, L"IF2701"));
    EXPECT_EQ(d.legs[1].stock, STKPTR(2300, L"IF2703"));
    // The changed weight serves as a tell-tale: rebuilt legs would lose the 5.
    d.legs[0].weight = 5;  // not rebuilt by the same cell
    d.OnGridClick(0, 0, 3, 2);
    EXPECT_EQ(d.legs[0].weight, 5);
    d.OnGridClick(0, 0, 2, 2);
    EXPECT_TRUE(d.legs.empty());
    // Once the legs are cleared, the same cell must build them again and not count as already
    // chosen.
    d.OnGridClick(0, 0, 3, 2);
    EXPECT_EQ(d.legs.size(), 2u);
    d.OnGridClick(0, 0, 0, 2);
    EXPECT_TRUE(d.legs.empty());

    // The active cell of the grid gives them too (3004).
    d.grid.SetActiveCell(4, 1);
    d.UpdateLegsFromCell();
    ASSERT_EQ(d.legs.size(), 2u);
    EXPECT_EQ(d.legs[0].stock, STKPTR(2300, L"IF2612"));
    EXPECT_EQ(d.legs[1].stock, STKPTR(2300, L"IF2706"));
    // A market change clears them.
    d.marketBox.SetCurSel(0);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(zrfunc::SpreadMarketBoxId, CBN_SELCHANGE), 0);
    EXPECT_TRUE(d.legs.empty());
}

TEST_F(SpreadReport, PushesMarkTheirRowOncePerPendingPostAndNothingAboveTheFirstShownRow)
{
    Prices();
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    // Old marks go first, so the bits checked later can only come from the push.
    for (auto& row : d.rows) row.flashBits = 0;
    int redrawn = -1, posts = 0;
    // Notes the row index of the last redraw message and counts the quote messages that were
    // posted, not those sent directly.
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.hwnd == d.GetSafeHwnd() && r.message == zrfunc::SpreadRowMsg) redrawn = static_cast<int>(r.wParam);
        if (r.hwnd == d.GetSafeHwnd() && r.message == zrfunc::SpreadQuoteMsg && !r.sent) ++posts;
    });
    // Latest, bid and ask all move, from 38500, 0 and 38510 to 38600, 38590 and 38610, so all
    // three marks are due.
    SetQuote(STKPTR(2300, L"IF2706"), 38600, 38590, 38610, 1);
    Veko::QuotePush push;
    push.Stock = STKPTR(2300, L"IF2706");
    // The queue is not pumped in between: the first push posts and the other 19 find the contract
    // pending. Handling the message frees it for the next post.
    for (int i = 0; i < 20; ++i) d.OnQuoteUpdate(&push, Json::Value());
    EXPECT_EQ(d.PendingQuoteCount(), 1u) << "one post a contract";
    hl::PumpUntilIdle();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(redrawn, 3);
    EXPECT_EQ(d.rows[3].flashBits, zrfunc::SpreadMarkLast | zrfunc::SpreadMarkBid | zrfunc::SpreadMarkAsk);
    EXPECT_EQ(d.rows[3].quote.Now, 38600);
    EXPECT_EQ(d.PendingQuoteCount(), 0u);

    // The rows above the first shown one are not searched.
    redrawn = -1;
    // Grid row 3 is rows[2], so IF2612 in rows[0] now lies above the first shown row and its push
    // finds no row.
    d.grid.SetBeginRow(3);
    SetQuote(STKPTR(2300, L"IF2612"), 38001, 37990, 38010, 4);
    Push(STKPTR(2300, L"IF2612"));
    EXPECT_EQ(redrawn, -1);
    EXPECT_EQ(d.rows[0].flashBits, 0) << "no marks";
    // A string id 0 (a text push) and a contract of no row change nothing.
    d.SendMessage(zrfunc::SpreadQuoteMsg, 0, 0);
    Push(STKPTR(2300, L"IH2612"));
    EXPECT_EQ(redrawn, -1);
    hl::RemoveMessageSpy(spy);

    // The window gone, no push posts and no text stays behind.
    d.OnQuoteUpdate(&push, Json::Value());
    // One post is left waiting on purpose, so that PreDestroy has something to clear. A push after
    // it must not add a new one.
    EXPECT_EQ(d.PendingQuoteCount(), 1u);
    window->PreDestroy({});
    EXPECT_EQ(d.PendingQuoteCount(), 0u);
    d.OnQuoteUpdate(&push, Json::Value());
    EXPECT_EQ(d.PendingQuoteCount(), 0u);
}

TEST_F(SpreadReport, ThePagesCommandsBuildTheMatrixAndSwitchTheQuotes)
{
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    int builds = 0;
    bool posted = false;
    // Counts the builds and keeps whether the latest one was posted or sent.
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.hwnd == d.GetSafeHwnd() && r.message == zrfunc::SpreadBuildMsg) {
            ++builds;
            posted = !r.sent;
        }
    });
    window->DoCommand(L"NewParam", { { L"Async", L"TRUE" } });
    hl::PumpUntilIdle();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(posted);
    // Without Async the build message is sent, so the count is already 2 before any pumping.
    window->DoCommand(L"NewParam", {});
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(posted);
    hl::RemoveMessageSpy(spy);
    const auto guides = instructions->Named(L"ShowUserGuid");
    // Each NewParam asks for the guide once, whether it was asynchronous or not.
    ASSERT_EQ(guides.size(), 2u);
    EXPECT_EQ(guides[0].params, (Veko::Interface::InstructParams { { L"Name", L"Arbitrage" }, { L"Type", L"NoAnchor" } }));
    EXPECT_FALSE(window->DoCommand(L"SaveParam", {}));

    const STKPTR near(2300, L"IF2612");
    // Checked first, as otherwise a contract that was never subscribed would pass for one
    // unsubscribed by the Hidden state.
    ASSERT_TRUE(subscriptions->IsStockSubscribed(near));
    window->DoCommand(L"UpdateState", { { L"State", L"Hidden" } });
    hl::PumpUntilIdle();
    EXPECT_FALSE(subscriptions->IsStockSubscribed(near)) << "any state but Active unsubscribes";
    window->DoCommand(L"UpdateState", { { L"State", L"Active" } });
    hl::PumpUntilIdle();
    EXPECT_TRUE(subscriptions->IsStockSubscribed(near));

    auto* functions = dynamic_cast<Veko::Interface::Do2I*>(window.get());
    ASSERT_TRUE(functions);
    // These functions are accepted and answer with a null value.
    for (const wchar_t* name : { L"ChangeBlock", L"ChangeStock", L"ToFirstPage", L"ReportShowGrid" }) {
        Json::Value input(Json::objectValue);
        input[L"Function"] = name;
        EXPECT_TRUE(functions->Do(input).isNull()) << platform::WideToUtf8(name);
    }
    EXPECT_EQ(window->OnMsg(11027, 0, 0), 1);

    // 10000 from another window: every row's block copied, no marks set.
    SetQuote(near, 39000, 38990, 39010, 1);
    for (auto& row : d.rows) row.flashBits = 0;
    d.SendMessage(zrfunc::SpreadActivateMsg, 0, 0);
    EXPECT_EQ(d.rows[0].quote.Now, 39000);
    EXPECT_EQ(d.rows[0].flashBits, 0);
}

TEST_F(SpreadReport, TheOptionNoticeChangesNothingEscapeGoesToThePageAndOtherKeysStop)
{
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    // Changed while the report is open. The notice must neither reload the markets nor remake the
    // fonts; the font handle is kept to compare.
    zrfunc::DefaultSpreadMarkets = L"2000";
    const HFONT before = d.fonts[1];
    ::SendMessageW(d.GetSafeHwnd(), zrfunc::QuoteNoticeMsg, zrfunc::NoticeOptionsChanged, 0);
    EXPECT_EQ(d.marketIds, (std::vector<int> { 2300, 2000 }));
    EXPECT_EQ(d.fonts[1], before);
    ::SendMessageW(d.GetSafeHwnd(), zrfunc::QuoteNoticeMsg, zrfunc::NoticeThemeChanged, 0);
    EXPECT_NE(d.fonts[1], before) << "the theme notice makes the fonts again";

    const auto key = [&](UINT message, UINT code) {
        MSG m {};
        m.hwnd = d.GetSafeHwnd();
        m.message = message;
        m.wParam = code;
        return m;
    };
    MSG escape = key(WM_KEYDOWN, VK_ESCAPE);
    // False leaves Escape to the page; true for the other keys means they stop here, on release as
    // well as on press.
    EXPECT_FALSE(window->PreTranslateMessage(&escape));
    for (const UINT code : { UINT('A'), UINT(VK_RETURN), UINT(VK_DOWN) }) {
        MSG down = key(WM_KEYDOWN, code);
        MSG up = key(WM_KEYUP, code);
        EXPECT_TRUE(window->PreTranslateMessage(&down)) << code;
        EXPECT_TRUE(window->PreTranslateMessage(&up)) << code;
    }
}

TEST_F(SpreadReport, APressActivatesTheCellAndTheHelpMarkOpensOnlyWebAddresses)
{
    // Made before the report opens, so the skin's picture is there when the report looks for its
    // help mark.
    const zrfunctest::ShippedTheme theme(stage.registry);
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    ASSERT_TRUE(d.helpIcon) << "the shipped skin has the help mark";
    EXPECT_GT(d.helpRect.right, d.helpRect.left);
    EXPECT_EQ(d.helpAddress, L"https://www.veko-terminal.example/");
    int activated = 0;
    const HWND parent = ::GetParent(d.GetSafeHwnd());
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.hwnd == parent && r.message == zrfunc::SpreadActivateMsg &&
            r.lParam == static_cast<LPARAM>(static_cast<std::uint32_t>(d.GetSafeHwnd())))
            ++activated;
    });
    ::SendMessageW(d.GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    hl::PumpUntilIdle();
    EXPECT_EQ(activated, 1);
    hl::RemoveMessageSpy(spy);

    // A file address, a plain path and an empty text are refused, and so is a web address with a
    // space and more text behind it.
    EXPECT_FALSE(zrfunc::OpenSpreadHelp(L"file:///etc/passwd"));
    EXPECT_FALSE(zrfunc::OpenSpreadHelp(L"/usr/bin/xterm"));
    EXPECT_FALSE(zrfunc::OpenSpreadHelp(L"https://a.example/ -e"));
    EXPECT_FALSE(zrfunc::OpenSpreadHelp(L""));
}

TEST_F(SpreadReport, TheHelpAddressIsReadUpTo511CharactersAndNoMarkMakesNoPlaceToClick)
{
    frametest::ScratchFolder root("spread_help");
    std::filesystem::create_directories(root.Path() / "bin");
    std::filesystem::create_directories(root.Path() / "Cfg" / "help");
    // The part before the letters has 21 characters, so the whole address has 600 and its last 89
    // are cut off.
    const std::string address = "https://help.example/" + std::string(600 - 21, 'a');
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // report reads it.
    std::ofstream(root.Path() / "Cfg" / "help" / "help.ini") << "[HELP]\nArbCalendarSpread=" << address << "\n";
    // The folder is set only while the report is constructed, which is when the address is read.
    platform::SetProgramFolderForTesting(platform::Utf8ToWide((root.Path() / "bin").string()));
    zrfunc::CDlgCalendarSpreadReport report;
    platform::SetProgramFolderForTesting(L"");
    EXPECT_EQ(report.helpAddress.size(), 511u);
    EXPECT_EQ(report.helpAddress, platform::Utf8ToWide(address.substr(0, 511)));

    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    d.helpIcon = nullptr;
    // Laying out again without the picture gives the mark a width of 0, so the press below falls
    // on the bar alone.
    d.LayOut();
    EXPECT_EQ(d.helpRect.right - d.helpRect.left, 0);
    const RECT legs = d.legsRect;
    ::SendMessageW(d.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(legs.left + 10, (legs.top + legs.bottom) / 2));
    hl::PumpUntilIdle();
}

TEST_F(SpreadReport, CellsOutsideTheMatrixOrWithoutADeviceDrawNothing)
{
    Prices();
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    const HDC dc = ::GetDC(d.grid.GetSafeHwnd());
    // In turn a negative row, a negative column, no device, a cell beyond both edges, and a header
    // cell beyond the last column.
    for (const auto& [row, col, device] : { std::tuple { -1, 0, dc }, std::tuple { 1, -1, dc }, std::tuple { 1, 1, HDC() },
                                            std::tuple { 9, 9, dc }, std::tuple { 0, 9, dc } })
        zrfunc::CDlgCalendarSpreadReport::DrawCellCallback(&d, &d.grid, device, row, col, 0, 0, 50, 20);
    ::ReleaseDC(d.grid.GetSafeHwnd(), dc);
    EXPECT_TRUE(d.SpreadCell(0, 1).text.empty());
    EXPECT_TRUE(d.SpreadCell(9, 1).text.empty());
    EXPECT_EQ(d.rows.size(), 4u);
}

}  // namespace spreadreporttest
