// The ladder's mouse: double-clicks for new orders, cancel icons, tag drags with automatic
// scrolling, the hover marker with its sweep depth and order preview, prices that stay with the
// pressed tag through quote pushes, scrolling's hold on following, and the pictures of its
// states left for review.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <vector>

#include "controls/CustomScrollBar.h"
#include "ladder_fixture.h"
#include "lists/ListViewCore.h"
#include "lists/OwerDrawListEdit.h"
#include "platform/afx/afxctrls.h"

namespace laddertest {
namespace {

constexpr int IconMiddle = 8;
constexpr int RowMiddle = 11;

class LadderMouse : public LadderTest {
protected:
    LadderMouse()
    {
        ladder->SetPriceTypeSort(false);
        Push(Book());
        Orders({ Order(L"3510", L"3", L"0", L"1"), Order(L"3510", L"2", L"0", L"1"), Order(L"3495", L"4", L"0", L"0") });
        Requests();
    }
    void ClickAt(const RECT& cell, int dx, int dy)
    {
        Down(cell, dx, dy);
        Up(cell, dx, dy);
    }
    void DoubleClickAt(const RECT& cell, int dx, int dy)
    {
        const POINT p = ctltest::Screen(List(), cell.left + dx, cell.top + dy);
        hl::DoubleClick(p.x, p.y);
        hl::PumpUntilIdle();
    }
    // Pixels of a colour inside a rectangle of the list as shown.
    int Count(COLORREF colour, const RECT& r) const
    {
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(List().m_hWnd);
        int n = 0;
        for (int y = std::max<int>(0, r.top); y < std::min<int>(shot.height, r.bottom); ++y)
            for (int x = std::max<int>(0, r.left); x < std::min<int>(shot.width, r.right); ++x) {
                const std::uint32_t p = shot.at(x, y);
                n += RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) == colour;
            }
        return n;
    }
    static void ExpectRequest(const std::vector<Request>& got, WPARAM code, const Json::Value& body)
    {
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].code, code);
        EXPECT_EQ(got[0].body, body);
    }
    static Json::Value Body(std::initializer_list<std::pair<const wchar_t*, Json::Value>> members)
    {
        Json::Value body(Json::objectValue);
        for (const auto& [key, value] : members) body[key] = value;
        return body;
    }
};

TEST_F(LadderMouse, ADoubleClickOnAVolumeCellAsksForAnOrderAtItsPrice)
{
    DoubleClickAt(Cell(3, 3499), 20, RowMiddle);
    ExpectRequest(Requests(), CFastMouseOrderList2::NewOrder, Body({ { L"PriceNow", 3499 }, { L"BS", L"0" } }));
    Tick(1000);
    DoubleClickAt(Cell(1, 3502), 20, RowMiddle);
    ExpectRequest(Requests(), CFastMouseOrderList2::NewOrder, Body({ { L"PriceNow", 3502 }, { L"BS", L"1" } }));
    Tick(1000);
    // None on the summary row, on the price column, or on a cell's top edge.
    DoubleClickAt(SummaryCell(3), 20, RowMiddle);
    DoubleClickAt(Cell(2, 3499), 20, RowMiddle);
    DoubleClickAt(Cell(3, 3498), 20, 1);
    EXPECT_TRUE(Requests().empty());
}

// The list view's editor takes the press that it makes for itself; the user's next release
// ends it.
TEST_F(LadderMouse, ADoubleClickOnATagsLabelOpensItsVolumeForEditing)
{
    const RECT sell = Cell(0, 3510);
    DoubleClickAt(sell, Width(sell) / 2 + 10, 10);
    ASSERT_TRUE(List().IsEditing());
    wchar_t text[16] {};
    List().Editor()->GetWindowText(text, 16);
    EXPECT_STREQ(text, L"5");
    RECT editor {};
    ::GetWindowRect(List().Editor()->m_hWnd, &editor);
    EXPECT_EQ(editor.right - editor.left, Width(sell) - 16);  // past the icon
    Up(sell, Width(sell) / 2 + 10, 10);
    List().EndCellEdit();
    Tick(1000);
    const RECT buy = Cell(4, 3495);
    DoubleClickAt(buy, 20, 10);
    ASSERT_TRUE(List().IsEditing());
    List().Editor()->GetWindowText(text, 16);
    EXPECT_STREQ(text, L"4");
    ::GetWindowRect(List().Editor()->m_hWnd, &editor);
    EXPECT_EQ(editor.right - editor.left, Width(buy) - 16);  // short of the icon
    Up(buy, 20, 10);
    List().EndCellEdit();
    EXPECT_TRUE(Requests().empty());
}

TEST_F(LadderMouse, AClickOnATagsIconCancelsAtTheTagsPrice)
{
    const RECT buy = Cell(4, 3495);
    ClickAt(buy, Width(buy) - IconMiddle, RowMiddle);
    ExpectRequest(Requests(), CFastMouseOrderList2::CancelAtPrice, Body({ { L"Price", 3495 }, { L"BS", L"0" } }));
    Tick(1000);
    ClickAt(Cell(0, 3510), IconMiddle, RowMiddle);
    ExpectRequest(Requests(), CFastMouseOrderList2::CancelAtPrice, Body({ { L"Price", 3510 }, { L"BS", L"1" } }));
    Tick(1000);
    // Released in another cell: disarmed, nothing asked.
    Down(buy, Width(buy) - IconMiddle, RowMiddle);
    EXPECT_EQ(ladder->BuyTags().at(3495).armed, 1);
    Up(Cell(4, 3494), Width(buy) - IconMiddle, RowMiddle);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(ladder->BuyTags().at(3495).armed, 0);
    Tick(1000);
    // A press on the label and a release in the same cell ask nothing either.
    ClickAt(Cell(0, 3510), Width(buy) / 2 + 10, 10);
    EXPECT_TRUE(Requests().empty());
    EXPECT_FALSE(ladder->IsDragging());
}

// Order prices with decimals at rates of 100 and 1000 and ticks of 0.02, 0.05 and 0.2: each
// tag stands on the row of its own price (never a row too low, nor between rows), and its icon
// cancels at that price, which is the order's price times the rate.
TEST_F(LadderMouse, TagsOfDecimalPricesStandOnTheirRowsAndCancelThere)
{
    const struct {
        int rate;
        const wchar_t* tick;
        std::vector<const wchar_t*> prices;  // the first is the last price
    } cases[] = {
        { 100, L"0.02", { L"512.06", L"512.02", L"511.98", L"512.1" } },
        { 100, L"0.05", { L"4.35", L"4.4", L"4.25" } },
        { 100, L"0.2", { L"600.2", L"600.6", L"599.8" } },
        { 1000, L"0.02", { L"512.06", L"512.14", L"511.94" } },
        { 1000, L"0.05", { L"4.35", L"4.45", L"4.3" } },
        { 1000, L"0.2", { L"60.2", L"60.4", L"59.8" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " tick " + platform::WideToUtf8(c.tick));
        item->PriceRate = c.rate;
        contract[L"245"] = c.tick;
        ladder->UpdataBaseData(item);
        ladder->ChangeContract(contract);
        const auto units = [&](const wchar_t* price) { return int(std::llround(std::wcstod(price, nullptr) * c.rate)); };
        const int step = int(std::llround(std::wcstod(c.tick, nullptr) * c.rate));
        const int last = units(c.prices[0]);
        Veko::DynItemData quote = Quote(last, {}, {}, last);
        quote.RiseLimit = last + 40 * step;
        quote.FallLimit = last - 40 * step;
        Push(quote);
        std::vector<Json::Value> orders;
        for (const wchar_t* price : c.prices) orders.push_back(Order(price, L"1", L"0", L"0"));
        Orders(orders);
        Requests();
        for (const wchar_t* price : c.prices) {
            SCOPED_TRACE(platform::WideToUtf8(price));
            const int unit = units(price);
            ASSERT_GE(ladder->RowOfPrice(unit), 0);
            const RECT buy = Cell(4, unit);
            ClickAt(buy, Width(buy) - IconMiddle, RowMiddle);
            ExpectRequest(Requests(), CFastMouseOrderList2::CancelAtPrice, Body({ { L"Price", unit }, { L"BS", L"0" } }));
            Tick(1000);
        }
    }
}

TEST_F(LadderMouse, TheSummaryIconsCancelASideOnlyWhenItHasOrders)
{
    Orders({ Order(L"3510", L"3", L"0", L"1") });
    Requests();
    const RECT buy = SummaryCell(4);
    ClickAt(buy, Width(buy) - IconMiddle, RowMiddle);  // no buy orders
    EXPECT_TRUE(Requests().empty());
    Tick(1000);
    ClickAt(SummaryCell(0), IconMiddle, RowMiddle);
    ExpectRequest(Requests(), CFastMouseOrderList2::CancelSide, Body({ { L"BS", L"1" } }));
}

TEST_F(LadderMouse, ADraggedTagAsksToMoveItsOrdersToTheDropRowOnly)
{
    const RECT from = Cell(0, 3510);
    const int label = Width(from) / 2 + 10;
    Down(from, label, 10);
    ASSERT_TRUE(ladder->IsDragging());
    MoveTo(Cell(0, 3511), label, RowMiddle);
    MoveTo(Cell(0, 3512), label, RowMiddle);
    EXPECT_EQ(ladder->DropPrice(), 3512);
    Up(Cell(0, 3512), label, RowMiddle);
    ExpectRequest(Requests(), CFastMouseOrderList2::MoveOrders,
                  Body({ { L"PriceOld", 3510 }, { L"PriceNow", Json::Int64 { 3512 } }, { L"BS", L"1" } }));
    EXPECT_FALSE(ladder->IsDragging());
    Tick(1000);

    // Dropped on the summary row, or on another column: nothing.
    Down(from, label, 10);
    MoveTo(Cell(0, 3512), label, RowMiddle);
    MoveTo(SummaryCell(0), label, RowMiddle);
    Up(SummaryCell(0), label, RowMiddle);
    Tick(1000);
    Down(from, label, 10);
    MoveTo(Cell(0, 3512), label, RowMiddle);
    MoveTo(Cell(1, 3512), 20, RowMiddle);
    Up(Cell(1, 3512), 20, RowMiddle);
    EXPECT_TRUE(Requests().empty());
    Tick(1000);

    // Released right of the columns, outside the list: no row to move to.
    const RECT buy = Cell(4, 3495);
    Down(buy, 20, 10);
    MoveTo(Cell(4, 3493), 20, RowMiddle);
    EXPECT_EQ(ladder->DropPrice(), 3493);
    RECT client {};
    List().GetClientRect(&client);
    const POINT outside = ctltest::Screen(List(), client.right + 40, 300);
    hl::MouseMove(outside.x, outside.y);
    hl::MouseUp(outside.x, outside.y);
    EXPECT_TRUE(Requests().empty());
    EXPECT_FALSE(ladder->IsDragging());
}

TEST_F(LadderMouse, DraggingBelowTheRowsScrollsAndDropsAtTheLastVisibleRow)
{
    const RECT from = Cell(0, 3510);
    const int label = Width(from) / 2 + 10;
    Down(from, label, 10);
    RECT client {};
    List().GetClientRect(&client);
    const int start = List().GetRowStart();
    const int h = List().FirstRowHeight();
    MoveTo(from, label, client.bottom + 2 * h);
    for (int i = 0; i < 3; ++i) Tick(100);
    hl::PumpUntilIdle();
    EXPECT_GE(List().GetRowStart(), start + 2 * h);
    EXPECT_EQ(List().VerticalBar()->GetPos(), List().GetRowStart());
    const int lastVisible = List().GetRowStart() / h + ladder->VisibleRows() - 1;
    EXPECT_EQ(ladder->DropPrice(), ladder->Prices()[static_cast<size_t>(lastVisible)]);
    Up(from, label, client.bottom + 2 * h);
    const std::vector<Request> got = Requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, CFastMouseOrderList2::MoveOrders);
    EXPECT_EQ(got[0].body[L"PriceNow"].asInt64(), ladder->Prices()[static_cast<size_t>(lastVisible)]);
    // Scrolling stopped with the release.
    const int stopped = List().GetRowStart();
    Tick(500);
    EXPECT_EQ(List().GetRowStart(), stopped);
}

// The rows of compact mode change with every push: a press and its release still name the
// price of the tag that was pressed, and nothing once no tag stands there.
TEST_F(LadderTest, QuotePushesBetweenPressAndReleaseKeepThePressedTagsPrice)
{
    const Levels bids { { 3499, 10 }, { 3495, 10 }, { 3490, 10 } };
    const Levels asks { { 3502, 10 }, { 3506, 10 }, { 3510, 10 } };
    Push(Quote(3500, bids, asks));
    Orders({ Order(L"3495", L"4", L"0", L"0"), Order(L"3506", L"2", L"0", L"1") });
    const RECT buy = Cell(4, 3495);
    const int row = ladder->RowOfPrice(3495);
    Down(buy, Width(buy) - IconMiddle, RowMiddle);
    Push(Quote(3500, { { 3499, 10 }, { 3497, 3 }, { 3495, 10 }, { 3490, 10 } }, asks));
    ASSERT_EQ(ladder->Prices()[static_cast<size_t>(row)], 3497);  // the pressed row moved on
    Up(buy, Width(buy) - IconMiddle, RowMiddle);
    std::vector<Request> got = Requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, CFastMouseOrderList2::CancelAtPrice);
    EXPECT_EQ(got[0].body[L"Price"].asInt(), 3495);
    Tick(1000);

    const RECT sell = Cell(0, 3506);
    const int label = Width(sell) / 2 + 10;
    Down(sell, label, 10);
    const RECT drop = Cell(0, 3502);
    MoveTo(drop, label, RowMiddle);
    Push(Quote(3500, bids, { { 3502, 10 }, { 3506, 10 }, { 3508, 1 }, { 3510, 10 } }));
    Up(drop, label, RowMiddle);
    got = Requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, CFastMouseOrderList2::MoveOrders);
    EXPECT_EQ(got[0].body[L"PriceOld"].asInt(), 3506);
    EXPECT_EQ(got[0].body[L"PriceNow"].asInt64(), 3502);
    Tick(1000);

    // The tag went while the icon was held: nothing to cancel.
    const RECT again = Cell(4, 3495);
    Down(again, Width(again) - IconMiddle, RowMiddle);
    Orders({ Order(L"3506", L"2", L"0", L"1") });
    Up(again, Width(again) - IconMiddle, RowMiddle);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(LadderMouse, HoveringTheAskColumnBelowTheBestBidSweepsTheBidsDownToIt)
{
    ladder->SetSweepOrderTypeParam(true);
    const int h = List().FirstRowHeight();
    const RECT hovered = Cell(1, 3496);  // three rows under the best bid
    MoveTo(hovered, 20, RowMiddle);
    const RECT sweep = ladder->SweepRect();
    EXPECT_EQ((sweep.bottom - sweep.top) / h, 4);
    EXPECT_EQ(ladder->BidSweepTotal(), 11 + 12 + 13 + 14);
    EXPECT_EQ(ladder->PreviewText(true), L"50");
    EXPECT_EQ(List().Core()->markerColour, 0x028A08u);
    // The preview takes the hovered row's sell-tag cell, in the ask colour.
    EXPECT_GT(Count(0x028A08, Cell(0, 3496)), 5);

    MoveTo(Cell(3, 3503), 20, RowMiddle);  // two rows over the best ask
    EXPECT_EQ(ladder->AskSweepTotal(), 21 + 22 + 23);
    EXPECT_EQ(ladder->PreviewText(false), L"66");
    EXPECT_EQ(List().Core()->markerColour, 0x0000FFu);
    EXPECT_GT(Count(0x1516C6, Cell(4, 3503)), 2);

    // Over the best bid itself the ask side sweeps that one level.
    MoveTo(Cell(1, 3499), 20, RowMiddle);
    EXPECT_EQ(ladder->BidSweepTotal(), 11);
    // Above the best bid there is nothing to sweep.
    MoveTo(Cell(1, 3505), 20, RowMiddle);
    const RECT none = ladder->SweepRect();
    EXPECT_TRUE(::IsRectEmpty(&none));
    EXPECT_EQ(ladder->BidSweepTotal(), 0);
}

TEST_F(LadderMouse, ThePreviewShowsTheOrderQuantityByMode)
{
    ladder->SetOrderVolParam(2, 1, 1.5);
    EXPECT_EQ(ladder->PreviewText(true), L"15000￥");
    EXPECT_EQ(ladder->PreviewText(false), L"￥10000");
    ladder->SetOrderVolParam(1, 250.4, 99);
    EXPECT_EQ(ladder->PreviewText(false), L"￥250");
    item->VolShowUnit = 10;
    ladder->SetOrderVolParam(0, 30, 20);
    EXPECT_EQ(ladder->PreviewText(true), L"2");
    ladder->SetOrderVolParam(7, 30, 20);
    EXPECT_EQ(ladder->PreviewText(true), L"0￥");
}

TEST_F(LadderMouse, PressingTheScrollBarHoldsFollowingAndLettingGoStartsTheCountdown)
{
    ladder->SetNowPriceHCentreParam(true);
    ladder->SendMessage(ListViewNotifyMsg, 1400, 0);
    EXPECT_FALSE(ladder->CentreIdle());
    Veko::DynItemData quote = Book();
    quote.Now = 3490;
    Push(quote);
    EXPECT_FALSE(ladder->Progress()->IsWindowVisible());  // held
    ladder->SendMessage(ListViewNotifyMsg, 1401, 0);
    EXPECT_TRUE(ladder->Progress()->IsWindowVisible());
    for (int i = 0; i < 53; ++i) Tick(100);
    EXPECT_EQ(ladder->CentreRow(), ladder->RowOfPrice(3490));

    // A wheel turn far from the centre starts it as well; without following nothing does.
    for (int i = 0; i < 6; ++i) List().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    hl::PumpUntilIdle();
    EXPECT_TRUE(ladder->Progress()->IsWindowVisible());
    for (int i = 0; i < 53; ++i) Tick(100);
    ladder->SetNowPriceHCentreParam(false);
    for (int i = 0; i < 6; ++i) List().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    hl::PumpUntilIdle();
    EXPECT_FALSE(ladder->Progress()->IsWindowVisible());
}

TEST_F(LadderTest, RequestsThatCannotBePostedAreFreedByTheLadder)
{
    // A ladder without a parent window: every request goes nowhere; the sanitizer build's leak
    // checker holds the ladder to freeing each.
    CFastMouseOrderList2 alone;
    alone.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 500, 40, 420, 700, HWND(), HMENU());
    alone.SetColumn();
    alone.UpdataBaseData(item);
    alone.ChangeContract(contract);
    alone.SetPriceTypeSort(false);
    alone.UpdataDynData(contract, Book());
    alone.UpdataDrawData();
    hl::PumpUntilIdle();
    const RECT cell = alone.List()->CellRect(3, alone.RowOfPrice(3499));
    const POINT p = ctltest::Screen(*alone.List(), cell.left + 20, cell.top + RowMiddle);
    hl::DoubleClick(p.x, p.y);
    hl::PumpUntilIdle();
    EXPECT_TRUE(Requests().empty());
}

// Normal, compact, sweep and drag: pictures for review, with the facts that make each state.
TEST_F(LadderTest, LeavesPicturesOfItsStates)
{
    ladder->SetPriceTypeSort(false);
    Push(Book());
    Orders({ Order(L"3510", L"3", L"0", L"1"), Order(L"3508", L"2", L"0", L"1"), Order(L"3495", L"4", L"0", L"0"),
             Order(L"3492", L"12", L"2", L"0") });
    SavePicture("normal");

    ladder->SetPriceTypeSort(true);
    Push(Quote(3500, { { 3499, 10 }, { 3495, 7 }, { 3490, 30 } }, { { 3502, 5 }, { 3506, 9 }, { 3510, 12 } }));
    ladder->SetNewPriceHCentre();
    EXPECT_EQ(ladder->RowOfPrice(3498), -1);
    SavePicture("compact");

    ladder->SetPriceTypeSort(false);
    Push(Book());
    ladder->SetSweepOrderTypeParam(true);
    MoveTo(Cell(1, 3496), 20, RowMiddle);
    SavePicture("sweep");
    ladder->SetSweepOrderTypeParam(false);

    const RECT from = Cell(0, 3510);
    const int label = Width(from) / 2 + 10;
    Down(from, label, 10);
    MoveTo(Cell(0, 3513), label, RowMiddle);
    SavePicture("drag");
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(List().m_hWnd);
    const RECT drop = Cell(0, 3513);
    int ground = 0;
    for (int y = drop.top; y < drop.bottom; ++y)
        for (int x = drop.left; x < drop.right; ++x) ground += (shot.at(x, y) & 0xFFFFFF) == 0x7A7ADE;
    EXPECT_GT(ground, 50);  // the dragged tag's ground (0xDE7A7A) at the drop row
    Up(Cell(0, 3513), label, RowMiddle);
}

}  // namespace
}  // namespace laddertest
