// The quote boards page over the own-stock block: the order of the boards, the cells column by
// column and the pages, the keys and the click, the block's changes with the hint of an empty
// block, a theme change, and a block of thousands.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/QuoteBoardStage.h"

namespace quoteboardspagetest {

using namespace quoteboardstage;
using Veko::STKPTR;
using zrfunc::CDCQuoteBoard;
using zrfunc::CDCQuoteBoards;

// Drives the page object directly: a test fills the own-stock block with SetBlock, builds the page
// with MakePage, then feeds it keys, clicks and notice records and reads back its maps, its page
// number and the drawn pixels. SetBlock alone changes only the block; a page that already exists
// follows it once BlockChanged delivers the notice. So each later block change in these tests is a
// pair of calls, in that order.
class QuoteBoardsPage : public QuoteBoardStage {
protected:
    // Two columns of three rows, with a few pixels to spare.
    static constexpr int TwoByThreeWidth = 2 * 159 + 10;
    // With boards of 159 by 113 this gives a page of 328 by 344, which holds 328 / 159 = 2 columns
    // and 344 / 113 = 3 rows, so six boards a page.
    static constexpr int TwoByThreeHeight = 3 * 113 + 5;

    // `n` instruments of market 2000, "c00" ...
    std::vector<STKPTR> Instruments(int n)
    {
        std::vector<STKPTR> stocks;
        for (int i = 0; i < n; ++i) {
            const std::wstring code = platform::FormatW(L"c%02d", i);
            // An item is added only when the quote service has none yet, so a test may call this
            // twice. After Instruments(3), Instruments(4) adds just c03 and still returns all
            // four.
            if (!quotes.service->GetItemData(STKPTR(2000, code))) AddItem(2000, code, code, 1);
            stocks.emplace_back(2000, code);
        }
        return stocks;
    }
    // The codes of the cell map, by cell key.
    std::map<std::uint32_t, std::wstring> Cells() const
    {
        std::map<std::uint32_t, std::wstring> cells;
        // `cells` holds the current page only, while `boards` holds every instrument, so this map
        // shrinks on a last page that is not full.
        for (const auto& [key, board] : page->cells) cells[key] = board->GetStock().VKCode;
        return cells;
    }
    void BlockChanged()
    {
        // The kind in the first word is what selects the rebuild from the block. A handled record
        // answers 1.
        const std::int32_t record[3] { zrfunc::BoardsBlockKind, 0, 0 };
        EXPECT_EQ(page->OnBoardsNotice(record), 1);
    }
    int DrawsOf(const std::wstring& code) const { return BoardOf(code)->drawCount; }
    // Passes the message straight to HandleInput, without a message queue. `consumed` is the
    // expected answer: a page key counts as consumed even when the page can't move any further.
    void Key(WPARAM key, bool consumed = true)
    {
        MSG message {};
        message.message = WM_KEYDOWN;
        message.wParam = key;
        EXPECT_EQ(page->HandleInput(&message), consumed) << "key " << key;
    }
    // A left button press at (x, y) of the page window.
    void Click(int x, int y)
    {
        MSG message {};
        // The press names the page window but carries its position in screen coordinates, as a
        // queued mouse message does, so the page has to convert the point itself.
        message.hwnd = desktop->GetSafeHwnd();
        message.message = WM_LBUTTONDOWN;
        message.pt = ScreenPoint(x, y);
        EXPECT_FALSE(page->HandleInput(&message)) << "a click is never consumed";
        // Selecting a board also posts messages, and they must arrive before the test looks at the
        // result.
        hl::PumpUntilIdle();
    }
    int Linkages() const
    {
        int n = 0;
        // The comparison adds 1 for a matching call and 0 for any other.
        for (const auto& call : activities->calls) n += call.operation == "DoActivity";
        return n;
    }
};

TEST_F(QuoteBoardsPage, SevenBoardsInTwoColumnsOfThreeMakeTwoPages)
{
    const auto stocks = Instruments(7);
    SetBlock(stocks);
    CDCQuoteBoards& shown = MakePage(TwoByThreeWidth, TwoByThreeHeight);
    EXPECT_EQ(shown.columns, 2);
    EXPECT_EQ(shown.rows, 3);
    EXPECT_EQ(shown.pageCount, 2);
    // CellKey takes the row first and the column second. Boards fill a column before the next one
    // starts: board 4 goes to column 4 / 3 = 1 and row 4 % 3 = 1, hence key(1, 1) and a rectangle
    // that starts at (159, 113).
    const auto key = &CDCQuoteBoards::CellKey;
    EXPECT_EQ(Cells(), (std::map<std::uint32_t, std::wstring> { { key(0, 0), L"c00" }, { key(1, 0), L"c01" },
                                                                 { key(2, 0), L"c02" }, { key(0, 1), L"c03" },
                                                                 { key(1, 1), L"c04" }, { key(2, 1), L"c05" } }));
    const RECT& fifth = BoardOf(L"c04")->cellRect;
    EXPECT_EQ(fifth.left, 159);
    EXPECT_EQ(fifth.top, 113);

    // Seven boards at six a page leave one for page 1. The pixels below lie in column 1 row 0 and
    // column 0 row 1, both filled on page 0, so boards left over from that page would show here.
    Key(VK_NEXT);
    EXPECT_EQ(shown.currentPage, 1);
    EXPECT_EQ(Cells(), (std::map<std::uint32_t, std::wstring> { { key(0, 0), L"c06" } }));
    EXPECT_EQ(Pixel(3, 3), palette.nameBack) << "board 6 at column 0 row 0";
    EXPECT_EQ(Pixel(159 + 40, 40), PageBackground) << "the empty cells show the background";
    EXPECT_EQ(Pixel(40, 113 + 40), PageBackground);
}

TEST_F(QuoteBoardsPage, BoardsFollowMarketThenCodeWithoutCase)
{
    AddItem(2000, L"b", L"b", 1);
    AddItem(1000, L"z", L"z", 1);
    AddItem(2000, L"A", L"A", 1);
    // The block is given out of order and with 2000 b twice. Market 1000 comes first although its
    // code z is the last letter, so the market outranks the code.
    SetBlock({ STKPTR(2000, L"b"), STKPTR(1000, L"z"), STKPTR(2000, L"A"), STKPTR(2000, L"b") });
    CDCQuoteBoards& shown = MakePage(TwoByThreeWidth, TwoByThreeHeight);
    std::vector<std::pair<int, std::wstring>> order;
    for (const auto& [stock, board] : shown.boards) order.emplace_back(stock.MarketID, stock.VKCode);
    EXPECT_EQ(order, (std::vector<std::pair<int, std::wstring>> { { 1000, L"z" }, { 2000, L"A" }, { 2000, L"b" } }))
        << "a repeated instrument has one board";
    EXPECT_EQ(Cells().at(CDCQuoteBoards::CellKey(0, 0)), L"z");
}

TEST_F(QuoteBoardsPage, PageKeysStayInRangeAndArrowsKeepToTheBoards)
{
    SetBlock(Instruments(7));
    CDCQuoteBoards& shown = MakePage(TwoByThreeWidth, TwoByThreeHeight);
    Key(VK_PRIOR);
    EXPECT_EQ(shown.currentPage, 0) << "Page Up on the first page";
    Key(VK_NEXT);
    Key(VK_NEXT);
    EXPECT_EQ(shown.currentPage, 1) << "Page Down on the last page";
    // Home, End and, as long as no board of this page is selected, the arrows are not consumed and
    // stay available to others.
    Key(VK_HOME, false);
    Key(VK_END, false);
    Key(VK_DOWN, false);
    EXPECT_FALSE(BoardOf(L"c06")->selected) << "arrows act only on the selected page";

    // On page 1 only board 6 exists: Down into the empty cell keeps the row.
    Click(10, 60);
    EXPECT_TRUE(BoardOf(L"c06")->selected);
    Key(VK_DOWN);
    EXPECT_EQ(shown.selectedRow, 0);
    Key(VK_RIGHT);
    EXPECT_EQ(shown.selectedColumn, 0) << "Right into the empty cell";
    EXPECT_TRUE(BoardOf(L"c06")->selected);

    Key(VK_PRIOR);
    // (169, 173) lies in column 1 row 1, which is c04. Left then goes to column 0 of the same row,
    // c01, and Up to c00, where the second Up stays.
    Click(159 + 10, 113 + 60);
    ASSERT_TRUE(BoardOf(L"c04")->selected);
    Key(VK_RIGHT);
    EXPECT_EQ(shown.selectedColumn, 1) << "Right on the last column";
    EXPECT_TRUE(BoardOf(L"c04")->selected);
    Key(VK_LEFT);
    EXPECT_TRUE(BoardOf(L"c01")->selected);
    EXPECT_FALSE(BoardOf(L"c04")->selected);
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_EQ(shown.selectedRow, 0);
    EXPECT_TRUE(BoardOf(L"c00")->selected);
    // Two records are kept apart: selectedRow and selectedColumn follow the arrows, while
    // GetSelectedStock answers with the instrument of the last click.
    EXPECT_EQ(shown.GetSelectedStock().VKCode, L"c04") << "the arrows move the cell, not the clicked board";
    MSG up {};
    up.message = WM_KEYUP;
    up.wParam = VK_DOWN;
    EXPECT_FALSE(shown.HandleInput(&up));
}

TEST_F(QuoteBoardsPage, AClickOnPageOneSelectsItsBoardOnceAndAsksForActivation)
{
    SetBlock(Instruments(7));
    CDCQuoteBoards& shown = MakePage(TwoByThreeWidth, TwoByThreeHeight);
    Key(VK_NEXT);
    // The recorder has to exist before the click, or it would miss the activation message the
    // click posts.
    hl::MessageRecorder posts;
    // This is column 0 row 0, the cell c00 has on page 0. The hit must be looked up among the
    // boards of the current page.
    Click(30, 80);
    EXPECT_TRUE(BoardOf(L"c06")->selected);
    EXPECT_FALSE(BoardOf(L"c00")->selected) << "never the board of page 0 in that cell";
    EXPECT_EQ(shown.GetSelectedStock().VKCode, L"c06");
    EXPECT_EQ(shown.selectedPage, 1);
    EXPECT_EQ(Linkages(), 1);
    const auto delivered = posts.MessagesFor({ desktop->GetSafeHwnd() });
    EXPECT_EQ(std::count(delivered.begin(), delivered.end(), zrfunc::BoardsActivateMsg), 1);

    // Column 1 row 1 is empty on page 1, so the press finds no board, and neither the selection
    // nor the number of linkage calls changes.
    Click(200, 200);
    EXPECT_TRUE(BoardOf(L"c06")->selected) << "a click beside the boards changes nothing";
    EXPECT_EQ(Linkages(), 1);
}

TEST_F(QuoteBoardsPage, AnEmptyBlockShowsTheHintUntilAnInstrumentComesBack)
{
    const STKPTR rb(2000, L"rb2705");
    SetBlock({ rb, STKPTR(2000, L"ag2706") });
    CDCQuoteBoards& shown = MakePage(TwoByThreeWidth, TwoByThreeHeight);
    ASSERT_EQ(shown.boards.size(), 2u);
    // Counts the pixels that differ from the background along one line at half the page height,
    // where the hint's text runs. It means something only while no board covers that line.
    const auto hintInk = [&] {
        int ink = 0;
        for (int x = 0; x < TwoByThreeWidth; ++x) ink += Pixel(x, TwoByThreeHeight / 2) != PageBackground;
        return ink;
    };

    SetBlock({});
    BlockChanged();
    EXPECT_TRUE(shown.boards.empty());
    EXPECT_FALSE(subscriptions->IsStockSubscribed(rb)) << "the removed boards are gone";
    EXPECT_GT(hintInk(), 0) << "the hint";
    EXPECT_EQ(Pixel(3, 3), PageBackground);

    SetBlock({ rb });
    BlockChanged();
    ASSERT_EQ(shown.boards.size(), 1u);
    EXPECT_EQ(Pixel(3, 3), palette.nameBack);
    EXPECT_TRUE(subscriptions->IsStockSubscribed(rb));
}

TEST_F(QuoteBoardsPage, ABlockChangeKeepsTheBoardsOfUnchangedInstruments)
{
    SetBlock(Instruments(3));
    CDCQuoteBoards& shown = MakePage(TwoByThreeWidth, TwoByThreeHeight);
    // The pointer and the id are both kept, to tell a board that survived from a new one made for
    // the same instrument.
    CDCQuoteBoard* kept = BoardOf(L"c01");
    const std::uint32_t id = kept->Id();
    auto stocks = Instruments(4);
    // Dropping c00 from the four leaves c01 to c03: one instrument gone, two kept and one new in a
    // single change.
    stocks.erase(stocks.begin());
    SetBlock(stocks);
    BlockChanged();
    EXPECT_EQ(BoardOf(L"c01"), kept);
    EXPECT_EQ(shown.FindBoard(id), kept);
    EXPECT_EQ(BoardOf(L"c00"), nullptr);
    EXPECT_NE(BoardOf(L"c03")->Id(), id);
    EXPECT_FALSE(subscriptions->IsStockSubscribed(STKPTR(2000, L"c00")));
}

TEST_F(QuoteBoardsPage, ABlocksChangedMessagePostsNoticeSeven)
{
    SetBlock(Instruments(1));
    CDCQuoteBoards& shown = MakePage(TwoByThreeWidth, TwoByThreeHeight);
    Json::Value payload(Json::objectValue);
    payload[L"BlockID"] = L"CUSTOM_BLOCK_OTHER";
    // The message names some other block and still leads to a notice, while the second message,
    // with a different number, leads to none. The notice is posted, so it reaches the window only
    // when the queue is pumped.
    shown.OnVekoNotify(zrfunc::BoardsBlocksChangedMsg, payload, Json::Value());
    shown.OnVekoNotify(10000704, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    std::vector<std::vector<std::int32_t>> notices;
    for (const auto& got : window->received)
        if (got.message == zrfunc::BoardsNoticeMsg) notices.push_back(got.words);
    EXPECT_EQ(notices, (std::vector<std::vector<std::int32_t>> { { 7, 0, 0 } })) << "whichever block it names";
}

TEST_F(QuoteBoardsPage, AThemeChangeRepaintsInTheNewColours)
{
    SetBlock(Instruments(2));
    CDCQuoteBoards& shown = MakePage(TwoByThreeWidth, TwoByThreeHeight);
    ASSERT_EQ(Pixel(3, 3), palette.nameBack);
    BoardPalette next;
    next.nameBack = RGB(1, 2, 3);
    next.frame = RGB(4, 5, 6);
    theme->SetPalette(next);
    // The boards take their colours from the theme's palette, but the page's ground comes from
    // QuoteTheme, so both are changed before the notice.
    zrfunc::QuoteTheme.background = RGB(7, 8, 9);
    const std::int32_t record[3] { zrfunc::BoardsThemeKind, 0, 0 };
    EXPECT_EQ(shown.OnBoardsNotice(record), 1);
    EXPECT_EQ(Pixel(3, 3), next.nameBack);
    EXPECT_EQ(Pixel(0, 60), next.frame);
    EXPECT_EQ(Pixel(159 + 40, 40), RGB(7, 8, 9)) << "the empty cell's background";
    // A notice of another kind is still answered with 1; only a null record gives 0.
    const std::int32_t options[3] { 3, 0, 0 };
    EXPECT_EQ(shown.OnBoardsNotice(options), 1);
    EXPECT_EQ(shown.OnBoardsNotice(nullptr), 0);
}

TEST_F(QuoteBoardsPage, TwoThousandInstrumentsPageAndFreeWhatLeaves)
{
    const auto stocks = Instruments(2000);
    SetBlock(stocks);
    CDCQuoteBoards& shown = MakePage(TwoByThreeWidth, TwoByThreeHeight);
    EXPECT_EQ(shown.boards.size(), 2000u);
    EXPECT_EQ(shown.pageCount, 334);
    // 2000 boards at six a page make 334 pages, so 400 presses run past the end and stop at index
    // 333. That page starts at board 333 * 6 = 1998 and has two cells.
    for (int i = 0; i < 400; ++i) Key(VK_NEXT);
    EXPECT_EQ(shown.currentPage, 333);
    EXPECT_EQ(shown.cells.size(), 2u);
    // The two iterators give the first ten instruments. Ten boards need two pages, so the page
    // number has to drop from 333 to 1, the last one left.
    SetBlock({ stocks.begin(), stocks.begin() + 10 });
    BlockChanged();
    EXPECT_EQ(shown.boards.size(), 10u);
    EXPECT_EQ(shown.currentPage, 1) << "clamped";
    EXPECT_FALSE(subscriptions->IsStockSubscribed(stocks[1999]));
    EXPECT_TRUE(subscriptions->IsStockSubscribed(stocks[9]));
}

TEST_F(QuoteBoardsPage, APageSmallerThanABoardOrWithoutAWindowLaysNothingOut)
{
    SetBlock(Instruments(2));
    // 150 pixels are less than one board's 159, so there is no column, although two rows would
    // fit. The boards are made all the same, but none is placed or drawn.
    CDCQuoteBoards& small = MakePage(150, 300);
    EXPECT_TRUE(small.cells.empty());
    EXPECT_EQ(small.boards.size(), 2u);
    EXPECT_EQ(BoardOf(L"c00")->drawCount, 0);

    // The rectangle of 400 by 400 has room for boards, so it is the null window handle that keeps
    // RebuildBoards from making them. DestroyBoards must also cope with a page that has none.
    CDCQuoteBoards windowless(Handle<Veko::Interface::ContentWindowI>(window.get()), HWND(), false);
    windowless.Start();
    windowless.pageRect = { 0, 0, 400, 400 };
    windowless.ResetBackBuffer();
    windowless.RebuildBoards();
    EXPECT_TRUE(windowless.boards.empty());
    windowless.DestroyBoards();
}

TEST_F(QuoteBoardsPage, DestroyBoardsLeavesNoBoardToFindOrSubscribe)
{
    SetBlock(Instruments(1));
    CDCQuoteBoards& shown = MakePage(TwoByThreeWidth, TwoByThreeHeight);
    // The id is read while the board exists, because DestroyBoards frees it. Looking up an old id
    // must then give null, which is what a late message relies on.
    const std::uint32_t id = BoardOf(L"c00")->Id();
    ASSERT_TRUE(subscriptions->IsStockSubscribed(STKPTR(2000, L"c00")));
    shown.DestroyBoards();
    EXPECT_EQ(shown.FindBoard(id), nullptr);
    EXPECT_FALSE(subscriptions->IsStockSubscribed(STKPTR(2000, L"c00"))) << "no subscriber is left to call back";
    EXPECT_TRUE(shown.boards.empty());
    EXPECT_EQ(shown.GetSelectedStock().MarketID, -1);
}

}  // namespace quoteboardspagetest
