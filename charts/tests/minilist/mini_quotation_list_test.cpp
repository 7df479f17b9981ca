#include <gtest/gtest.h>

#include "minilist_world.h"
#include "platform/clock.h"
#include "platform/headless.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace mini_quotation_list_test {

using namespace minilist_world;
using Veko::STKPTR;

class MiniListTest : private platform::headless::HeldClock, public testing::Test {
protected:
    void SetUp() override
    {
        TheWorld();
        quotes().Reset();
        TheWorld().advance->refPrices.clear();
        wrap.SetOwner(&owner);
        wrap.List().m_selector.Init(nullptr);
    }

    static MiniQuotes& quotes() { return *TheWorld().quotes; }
    CMiniQuotationList& list() { return wrap.List(); }

    // Ten instruments of market 2000 in a block, each priced 3600 over a reference of 3500.
    void TenInBlock()
    {
        std::vector<STKPTR> stocks;
        for (int i = 0; i < 10; ++i) {
            const STKPTR stock(2000, L"rb27" + std::to_wstring(10 + i));
            quotes().Instrument(stock, L"螺纹" + std::to_wstring(i));
            quotes().Price(stock, 3600);
            TheWorld().advance->refPrices[stock] = 3500;
            stocks.push_back(stock);
        }
        quotes().AddBlock(L"B1", L"黑色", stocks);
    }
    // The number of pixels of the colour inside the rectangle of the list's bitmap.
    int CountColor(const RECT& rect, COLORREF color)
    {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) count += GetPixel(list().MemDC(), x, y) == color;
        return count;
    }
    // The number of text pixels mostly of the colour: anti-aliased text blends it with the
    // background, so a pixel counts when it lies near the line between the two, over halfway.
    int CountInk(const RECT& rect, COLORREF color, COLORREF back = Background)
    {
        const double cr = GetRValue(color) - GetRValue(back), cg = GetGValue(color) - GetGValue(back),
                     cb = GetBValue(color) - GetBValue(back);
        const double length = cr * cr + cg * cg + cb * cb;
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                const COLORREF pixel = GetPixel(list().MemDC(), x, y);
                const double pr = GetRValue(pixel) - GetRValue(back), pg = GetGValue(pixel) - GetGValue(back),
                             pb = GetBValue(pixel) - GetBValue(back);
                const double t = (pr * cr + pg * cg + pb * cb) / length;
                const double er = pr - t * cr, eg = pg - t * cg, eb = pb - t * cb;
                count += t > 0.5 && er * er + eg * eg + eb * eb < 900;
            }
        return count;
    }
    RECT RowRect(int row) { return *list().Rows()[static_cast<std::size_t>(row)]->GetRect(); }

    // Before the wrapper: the theme must exist when the UI property manager is made.
    World& world = TheWorld();
    PageWindow page;
    RecordingOwner owner;
    CMiniQuotationListWrap wrap { page.hwnd };
};

TEST_F(MiniListTest, PoolHoldsTheRowsBelowSelectorAndHeader)
{
    struct Case {
        int width, height, rows;
    };
    for (const Case& c : { Case { 240, 300, 5 }, Case { 240, 132, 2 }, Case { 240, 88, 1 }, Case { 240, 87, 0 } }) {
        wrap.SetPos(0, 0, c.width, c.height);
        EXPECT_EQ(list().m_visibleRows, c.rows) << c.height;
        EXPECT_EQ(static_cast<int>(list().Rows().size()), c.rows) << c.height;
        for (int i = 0; i < c.rows; ++i) EXPECT_EQ(RowRect(i).top, 44 + i * 44);
    }
    // An empty pool still paints the selector and the header.
    EXPECT_TRUE(list().PaintAll());
    EXPECT_GT(CountColor(RECT { 0, 0, 239, 44 }, Background), 0);
    EXPECT_EQ(CountColor(RECT { 0, 43, 239, 44 }, Boundary), 239);

    // A zero size parks the scroll bar window at (0, 0, 0, 0) of the page.
    wrap.Attach(page.hwnd);
    ASSERT_NE(wrap.m_scrollBar, nullptr);
    wrap.SetPos(5, 5, 0, 0);
    RECT bar {};
    GetWindowRect(wrap.m_scrollBar->GetSafeHwnd(), &bar);
    POINT corner { bar.left, bar.top };
    ScreenToClient(page.hwnd, &corner);
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
    EXPECT_EQ(bar.right - bar.left, 0);
    EXPECT_EQ(bar.bottom - bar.top, 0);
    wrap.OnDestroyElement();
}

TEST_F(MiniListTest, AllMarketListsFuturesMarketsByMarketThenCodeWithoutCombinations)
{
    quotes().marketStocks[1000] = { STKPTR(1000, L"IF2701") };
    quotes().marketStocks[2100] = { STKPTR(2100, L"b2701"), STKPTR(2100, L"A2701"), STKPTR(2100, L"SP a2701&a2705") };
    quotes().marketStocks[2000] = { STKPTR(2000, L"rb2705"), STKPTR(2000, L"cu2701") };
    quotes().marketStocks[2500] = { STKPTR(2500, L"noitem") };
    quotes().marketStocks[3000] = { STKPTR(3000, L"x1") };
    for (const auto& [market, stocks] : quotes().marketStocks)
        for (const STKPTR& stock : stocks)
            if (stock.VKCode != L"noitem") quotes().Instrument(stock, stock.VKCode);
    MakeMarketSelector(list().m_selector);
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"ALL_Market");

    std::vector<std::wstring> codes;
    for (const STKPTR& stock : list().Stocks()) codes.push_back(std::to_wstring(stock.MarketID) + L"," + stock.VKCode);
    EXPECT_EQ(codes, (std::vector<std::wstring> { L"2000,cu2701", L"2000,rb2705", L"2100,A2701", L"2100,b2701",
                                                  L"2500,noitem" }));
    EXPECT_EQ(list().m_selector.CurrentKey(), L"market");
    EXPECT_FALSE(wrap.IsScrollBarShown());
}

TEST_F(MiniListTest, UnknownSourceChangesOnlyTheId)
{
    TenInBlock();
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    EXPECT_EQ(list().m_selector.CurrentKey(), L"block");
    EXPECT_EQ(list().m_selector.BlockCaption(), L"黑色");
    EXPECT_EQ(list().m_selector.m_pendingBlockId, L"B1");
    EXPECT_TRUE(wrap.IsScrollBarShown());
    list().SetSource(L"NO_SUCH_BLOCK");
    EXPECT_EQ(list().SourceId(), L"NO_SUCH_BLOCK");
    EXPECT_EQ(list().Stocks().size(), 10u);
    EXPECT_EQ(list().SetSourceIfChanged(L"NO_SUCH_BLOCK"), 0);
    // A menu id that names no block gives an empty source id and keeps the instruments.
    list().OnSelectorChoice(20999);
    EXPECT_EQ(list().SourceId(), L"");
    EXPECT_EQ(list().Stocks().size(), 10u);
}

TEST_F(MiniListTest, PriceAndChangeTexts)
{
    struct Case {
        int now, ref, divisor, decimals;
        const wchar_t *price, *change, *rate;
    };
    for (const Case& c : {
             Case { 0, 3500, 1, 0, L"--", L"--", L"--" },
             Case { 3600, 0, 1, 0, L"3600", L"--", L"--" },
             Case { 3600, 3500, 1, 0, L"3600", L"100", L"2.86%" },
             Case { 34500, 35000, 10, 1, L"3450.0", L"-50.0", L"-1.43%" },
             // The difference times 100 is beyond 32 bits.
             Case { 2000000000, 1000000000, 1, 0, L"2000000000", L"1000000000", L"100.00%" },
             // A divisor of 0 or below is no price at all, never a division.
             Case { 3600, 3500, 0, 0, L"--", L"--", L"--" },
             Case { 3600, 3500, -1, 0, L"--", L"--", L"--" },
             Case { 3625, 3500, 10, -1, L"362.5", L"12.5", L"3.57%" },
         }) {
        EXPECT_EQ(QLFormatPrice(c.now, c.divisor, c.decimals), c.price) << c.now << " " << c.divisor;
        const QLChangeTexts texts = QLFormatChange(c.now, c.ref, c.divisor, c.decimals);
        EXPECT_EQ(texts.change, c.change) << c.now << " " << c.ref;
        EXPECT_EQ(texts.rate, c.rate) << c.now << " " << c.ref;
    }
}

TEST_F(MiniListTest, RowColoursFollowDirectionMarksAndSelfStockBlock)
{
    const STKPTR up(2000, L"rb2705"), down(2000, L"cu2701"), main(2000, L"au2706"), second(2000, L"ag2706");
    quotes().Instrument(up, L"螺纹", 1, 0, 1);
    quotes().Instrument(down, L"铜", 1, 0, 2);
    quotes().Price(up, 3600);
    quotes().Price(down, 3400);
    TheWorld().advance->refPrices[up] = 3500;
    TheWorld().advance->refPrices[down] = 3500;
    quotes().AddBlock(L"B1", L"黑色", { up, down });
    quotes().favourites = quotes().AddBlock(L"CUSTOM_BLOCK_ID_3", L"我的自选", { down });
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    ASSERT_TRUE(list().PaintAll());

    const auto& columns = list().m_title.m_columns;
    const auto cell = [&](int row, int column) {
        RECT rect = RowRect(row);
        rect.left = columns[static_cast<std::size_t>(column)].rect.left;
        rect.right = columns[static_cast<std::size_t>(column)].rect.right;
        rect.bottom -= 1;  // not the row's line
        return rect;
    };
    EXPECT_GT(CountInk(cell(0, 2), PriceUp), 0);
    EXPECT_GT(CountInk(cell(0, 1), PriceUp), 0);
    EXPECT_GT(CountInk(cell(1, 2), PriceDown), 0);
    EXPECT_GT(CountInk(cell(0, 0), MainMark), 0);
    EXPECT_EQ(CountInk(cell(0, 0), SubMainMark), 0);
    EXPECT_GT(CountInk(cell(1, 0), SubMainMark), 0);
    EXPECT_GT(CountInk(cell(0, 0), Name), 0);
    EXPECT_EQ(CountInk(cell(0, 0), CustomName), 0);
    EXPECT_GT(CountInk(cell(1, 0), CustomName), 0);
    EXPECT_GT(CountInk(cell(0, 0), Code), 0);
    // Each row ends in its bottom line.
    EXPECT_EQ(CountColor(RECT { 0, RowRect(0).bottom - 1, 239, RowRect(0).bottom }, Boundary), 239);

    // In the self-stock block's own list its members keep the plain name colour.
    list().SetSource(L"CUSTOM_BLOCK_ID_3");
    ASSERT_TRUE(list().PaintAll());
    EXPECT_EQ(list().m_selector.CurrentKey(), L"custom");
    EXPECT_EQ(CountInk(cell(0, 0), CustomName), 0);
    EXPECT_GT(CountInk(cell(0, 0), Name), 0);
}

TEST_F(MiniListTest, InstrumentWithoutItemPaintsBackgroundAndLineAndTheRowsBelowStillFill)
{
    const STKPTR known(2000, L"rb2705"), unknown(2000, L"zz9999"), after(2000, L"cu2701");
    quotes().Instrument(known, L"螺纹");
    quotes().Instrument(after, L"铜");
    quotes().Price(after, 3600);
    quotes().AddBlock(L"B1", L"黑色", { known, unknown, after });
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    EXPECT_FALSE(list().FillRows());
    EXPECT_EQ(list().Rows()[1]->m_item, nullptr);
    EXPECT_EQ(list().Rows()[1]->GetStock(), unknown);
    EXPECT_EQ(list().Rows()[2]->GetStock(), after);
    EXPECT_EQ(list().Rows()[3]->GetStock().MarketID, -1);
    ASSERT_TRUE(list().PaintAll());
    RECT inside = RowRect(1);
    inside.bottom -= 1;
    const int area = (inside.right - inside.left) * (inside.bottom - inside.top);
    EXPECT_EQ(CountColor(inside, Background), area);
    EXPECT_EQ(CountColor(RECT { 0, RowRect(1).bottom - 1, 239, RowRect(1).bottom }, Boundary), 239);
    // An empty row is background only, without the line.
    RECT empty = RowRect(3);
    EXPECT_EQ(CountColor(empty, Background), (empty.right - empty.left) * (empty.bottom - empty.top));
}

TEST_F(MiniListTest, PushRepaintsOnlyItsRowAndTheFlashEndsAfterTwoSeconds)
{
    TenInBlock();
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    ASSERT_TRUE(list().PaintAll());
    const platform::PixelBuffer before = platform::headless::CaptureWindow(page.hwnd);

    const STKPTR pushed = list().Rows()[2]->GetStock();
    quotes().Price(pushed, 3700);
    list().RepaintStockRow(pushed);
    const platform::PixelBuffer after = platform::headless::CaptureWindow(page.hwnd);
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    const RECT band = RowRect(2);
    int changed = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            if (before.at(x, y) == after.at(x, y)) continue;
            ++changed;
            EXPECT_TRUE(y >= band.top && y < band.bottom) << x << "," << y;
        }
    EXPECT_GT(changed, 0);

    const RECT priceCell { list().m_title.m_columns[1].rect.left, band.top, list().m_title.m_columns[1].rect.right,
                           band.bottom };
    EXPECT_GT(CountInk(priceCell, FlashUp), 0);
    platform::headless::AdvanceClock(1500);
    list().ExpireFlashes();
    EXPECT_GT(CountInk(priceCell, FlashUp), 0);
    platform::headless::AdvanceClock(700);
    list().ExpireFlashes();
    EXPECT_EQ(CountInk(priceCell, FlashUp), 0);
    EXPECT_GT(CountInk(priceCell, PriceUp), 0);
}

TEST_F(MiniListTest, ClickSelectsTheRowAndSendsTheInstrumentOnce)
{
    TenInBlock();
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    ASSERT_TRUE(list().PaintAll());
    const RECT row1 = RowRect(1);
    bool handled = false;
    list().OnClickAt(POINT { 100, row1.top + 5 }, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(list().GetSelectedRowIndex(), 1);
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0][L"Function"].asString(), L"ChangeStock");
    EXPECT_EQ(owner.commands[0][L"Stock"].asString(), L"(2000,rb2711)");
    EXPECT_EQ(owner.commands[0][L"Block"].asString(), L"B1");
    EXPECT_GT(CountColor(RECT { 1, row1.top + 1, 3, row1.top + 3 }, ActiveRow), 0);

    handled = false;
    list().OnClickAt(POINT { 100, row1.top + 5 }, handled);
    EXPECT_EQ(owner.commands.size(), 1u);

    list().SelectNext();
    EXPECT_EQ(list().GetSelectedRowIndex(), 2);
    list().SelectPrevious();
    list().SelectPrevious();
    list().SelectPrevious();
    EXPECT_EQ(list().GetSelectedRowIndex(), 0);
    EXPECT_EQ(list().GetSelectedStock(), STKPTR(2000, L"rb2710"));
}

TEST_F(MiniListTest, ScrollToStockShowsAndSelectsIt)
{
    TenInBlock();
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    list().ScrollToStock(STKPTR(2000, L"RB2719"));
    // As close as the end of the list allows.
    EXPECT_EQ(list().m_firstVisible, 5);
    EXPECT_EQ(wrap.ScrollPos(), 5);
    EXPECT_EQ(list().GetSelectedRowIndex(), 4);
    // After a resize the owner's instrument comes first.
    owner.current = STKPTR(2000, L"rb2712");
    wrap.SetPos(0, 0, 240, 200);
    EXPECT_EQ(list().m_firstVisible, 2);
    EXPECT_EQ(list().GetSelectedRowIndex(), 0);
}

TEST_F(MiniListTest, HeaderShowsColumnsAndTheSortArrow)
{
    wrap.SetPos(0, 0, 240, 300);
    const auto& columns = list().m_title.m_columns;
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].rect.left, 4);
    EXPECT_EQ(columns[0].rect.right, 79);
    EXPECT_EQ(columns[1].rect.right, 79 + 81);
    EXPECT_EQ(columns[2].rect.right, 240);
    EXPECT_EQ(columns[0].caption, L"代码名称");
    EXPECT_EQ(columns[1].caption, L"最新价");
    EXPECT_EQ(columns[2].caption, L"涨跌幅度");
    ASSERT_TRUE(list().PaintAll());
    const RECT header { columns[1].rect.left, 22, columns[1].rect.right, 43 };
    const int plain = CountInk(header, TabText);
    list().m_title.m_arrowColumn = 1;
    ASSERT_TRUE(list().PaintAll());
    EXPECT_GT(CountInk(header, TabText), plain);
}

}  // namespace mini_quotation_list_test
