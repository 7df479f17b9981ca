/*
 * Drives a tick list and its parent panel through layout, selection, paging, requests for older
 * ticks, time conversion and painting, and checks the state or pixels they leave. The fixture
 * registers recording services with a chart stage, then builds a panel and a list that point at
 * each other. A test usually lays out the columns first, because row height and visible rows come
 * from that, then fills the panel's ticks and sends mouse or key calls straight to the list.
 * Results are read from the list's and panel's fields, from what the recording services collected,
 * or from a picture the list is painted into.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "charts/tick/TickListGraph.h"
#include "platform/winuser.h"
#include "sdk/component/InstructSvcI.h"
#include "testing/HostWindow.h"
#include "testing/RecordingQuoteSubscribeSvc.h"
#include "tick_world.h"
#include "../../../quotecom/tests/support/service_stage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tick_list_graph_test {

using Veko::TickRecord;
using tick_world::Au;
using tick_world::Picture;

// Records the instructions run; answers nothing else.
class RecordingInstructSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::InstructSvcI {
public:
    RecordingInstructSvc() : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1) {}
    void RegisterProvider(Veko::Utility::Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override {}
    void UnregisterProvider(Veko::Utility::Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override {}
    void ReloadInstructs(const Veko::Interface::InstructParams&) override {}
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructList() override { return nullptr; }
    Veko::Utility::Handle<Veko::Interface::InstructProviderI> GetInstructProvider(const std::wstring&) override { return {}; }
    bool HasInstruct(const std::wstring&) override { return true; }
    // Both ways of running an instruction append to the same vector, so a test sees one sequence
    // in call order whichever way the list chose. The reply is left untouched here, and Execute
    // returns a null value.
    void ExecuteJson(const std::wstring& name, const Json::Value&, Json::Value&) override { run.push_back(name); }
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams&, const Veko::Interface::InstructParams&) override
    {
        run.push_back(name);
        return {};
    }
    void RunDeferredCall(std::uint32_t) override {}

    std::vector<std::wstring> run;
};

// Markets in zone 0; the conversion moves by the zones' difference in hours.
class ZoneQuotes : public tick_world::TickQuotes {
public:
    // Gives the same answer for any market number, a new record in zone 0, so a converted time
    // depends only on the target zone.
    std::shared_ptr<Veko::BaseMarketData> GetMarketData(std::int32_t) override
    {
        auto market = std::make_shared<Veko::BaseMarketData>();
        market->TimeZone = 0;
        return market;
    }
};
class ZoneTime : public quotetest::RecordingTimeService {
public:
    Veko::Utility::VirDate ConvertMarketTime(const Veko::STKPTR&, const Veko::Utility::VirDate& t, std::int32_t from,
                                             std::int32_t to, bool) override
    {
        // The difference is widened to 64 bits before it is multiplied into seconds. From zone 0
        // to zone 8 it adds 8 * 3600 = 28800 seconds, which turns 01:30:05 into 09:30:05.
        return t.PlusSeconds(std::int64_t(to - from) * 3600);
    }
};

// A real panel in which only the three callbacks below are replaced. Prices come out as plain
// integers without the decimals, and the two notifications are stored so that tests can check how
// often and with what they came.
class TestPanel : public TickListGraphParent {
public:
    explicit TestPanel(ElementHost* host) : TickListGraphParent(host, nullptr) {}

    void FormatPrice(int price, std::wstring& out) override { out = std::to_wstring(price); }
    void OnEnterSelection(const std::wstring& kind) override { entered.push_back(kind); }
    void OnColumnsLaidOut(int reason) override { laidOut.push_back(reason); }

    std::vector<std::wstring> entered;
    std::vector<int> laidOut;
};

// The date is always 17 December 2026, so a day that rolls over shows as the 18th. The hour is
// passed on as given and may exceed 23, which the night-session test uses. The parameter `change`
// lands in the record's Amount field.
TickRecord Tick(int serial, int hour, int minute, int second, int now, double volume, double change = 0, int direction = 1)
{
    TickRecord tick;
    tick.Serial = serial;
    tick.DateTime = Veko::Utility::VirDate(2026, 12, 17, hour, minute, second);
    tick.Now = now;
    tick.Volume = volume;
    tick.Amount = change;
    tick.TradeDirect = direction;
    return tick;
}

// Stage, services, panel and list are built anew for each test, but the colours belong to the
// shared property manager, so the destructor must put them back or later tests would paint with
// these.
class TickListGraphTest : public testing::Test {
protected:
    TickListGraphTest()
    {
        tick_world::Stage();
        // The stage's theme leaves these at black, the background's colour.
        saved = GetUIPropertyMgr()->colors;
        GetUIPropertyMgr()->colors.text = RGB(220, 220, 220);
        GetUIPropertyMgr()->colors.titleBack = RGB(0, 0, 255);
        GetUIPropertyMgr()->colors.priceFlat = RGB(200, 200, 0);
        world = std::make_unique<chartstest::ChartStage>();
        world->stage.registry->RegisterAPI(advance);
        world->stage.registry->RegisterAPI(subscriptions);
        world->stage.registry->RegisterAPI(instructions);
        // The price the painted rows are compared with: 510 takes the rising colour, 490 the
        // falling one and 500 neither.
        advance->refs[1] = 500;
        panel = std::make_unique<TestPanel>(&host.record);
        panel->SetPos(0, 0, 300, 300);
        list = std::make_unique<CTickListGraph>(&host.record, panel.get());
        // The link goes both ways through raw pointers. The list gets the panel in its
        // constructor, but the panel can only be told of the list once that exists. Calls on the
        // panel such as LayoutColumns change the list through it.
        panel->list = list.get();
        panel->contract = Au;
        list->SetPos(0, 0, 300, 300);
    }
    ~TickListGraphTest() override { GetUIPropertyMgr()->colors = saved; }

    // Ticks with serials from `firstSerial`, a minute apart, shown oldest first.
    void Fill(int count, int firstSerial = 1)
    {
        // Replaces whatever was there. `order` holds indices into `ticks`, so both must be filled
        // together. SortOrder then arranges them by the panel's newestFirst flag, so a test that
        // sets the flag beforehand gets the newest tick on top. The last call drops any selection
        // and moves the list back to where it follows new ticks.
        panel->ticks.clear();
        panel->order.clear();
        for (int i = 0; i < count; ++i) {
            // Minutes wrap after 60 ticks while the hour stays 9, so serials and prices tell the
            // ticks apart, not times.
            panel->ticks.push_back(Tick(firstSerial + i, 9, i % 60, 0, 500 + i, 2));
            panel->order.push_back(i);
        }
        panel->SortOrder();
        panel->SetSelectionMode(false, true);
    }

    // A double click on a body row enters selection mode.
    void EnterSelection(int visibleRow = 0)
    {
        // One pixel below the row's top edge, so the point is inside the row for any row height
        // above 1. The click is a toggle: with selection mode already on, this helper leaves it.
        POINT at { 10, list->m_header.height + visibleRow * list->m_rowHeight + 1 };
        list->OnLButtonDblClk(0, at);
    }

    ChartColors saved;
    // Members are destroyed in reverse order, so the list goes before the panel it points to, and
    // both go before the stage and the host window.
    chartstest::HostWindow host;
    std::unique_ptr<chartstest::ChartStage> world;
    Veko::Utility::Handle<tick_world::TickAdvance> advance { new tick_world::TickAdvance };
    Veko::Utility::Handle<chartstest::RecordingQuoteSubscribeSvc> subscriptions { new chartstest::RecordingQuoteSubscribeSvc };
    Veko::Utility::Handle<RecordingInstructSvc> instructions { new RecordingInstructSvc };
    std::unique_ptr<TestPanel> panel;
    std::unique_ptr<CTickListGraph> list;
};

TEST(TickListNature, OpenInterestChangeVolumeAndDirectionNameTheTrade)
{
    struct Case {
        double change, volume;
        int direction;
        const wchar_t* nature;
    };
    // Each entry is change, volume, direction and expected name. A change of 0.05 either way
    // counts as none and gives 换; one as large as the volume gives 双开 or 双平 by its sign, whatever
    // the direction. In between, sign and direction decide together: +2 of 5 with direction 1 is
    // 多开, -2 of 5 with direction 1 is 空平. Direction 0 gives the same names as 2.
    const Case cases[] = {
        { 0.05, 3, 2, L"空换" }, { 0.05, 3, 1, L"多换" }, { -0.05, 3, 0, L"空换" }, { 3, 3, 1, L"双开" },
        { 3, 3, 2, L"双开" },    { -3, 3, 1, L"双平" },   { 2, 5, 1, L"多开" },    { 2, 5, 2, L"空开" },
        { -2, 5, 1, L"空平" },   { -2, 5, 2, L"多平" },   { -2, 5, 0, L"多平" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTickListGraph::TradeNature(c.change, c.volume, c.direction), c.nature)
            << c.change << " " << c.volume << " " << c.direction;
}

TEST_F(TickListGraphTest, ColumnsFollowTheDisplayCategory)
{
    struct Case {
        int category;
        std::vector<std::wstring> titles;
    };
    // Categories 1 and 13 share a layout, as do 5 and 17, and 2 and 16. Category 0 stands for one
    // without a layout of its own: it still gets five columns, the last two with blank titles.
    const std::vector<Case> cases = {
        { 1, { L"交易所", L"价格", L"现手" } },
        { 13, { L"交易所", L"价格", L"现手" } },
        { 5, { L"交易所", L"价格" } },
        { 17, { L"交易所", L"价格" } },
        { 12, { L"交易所", L"价格", L"现量", L"性质" } },
        { 2, { L"交易所", L"价格", L"现手", L"仓差", L"性质" } },
        { 16, { L"交易所", L"价格", L"现手", L"仓差", L"性质" } },
        { 0, { L"交易所", L"价格", L"现手", L"", L"" } },
    };
    for (const Case& c : cases) {
        panel->category = c.category;
        panel->LayoutColumns();
        EXPECT_EQ(list->m_header.titles, c.titles) << c.category;
        ASSERT_EQ(list->m_header.positions.size(), c.titles.size()) << c.category;
        // The columns after the time share the rest of the width, each rounded.
        const int all = std::accumulate(list->m_header.positions.begin(), list->m_header.positions.end(), 0);
        // `positions` holds column widths, not offsets, so their sum is the list's width of 300.
        // Rounding each column by itself may miss it by a pixel or two.
        EXPECT_NEAR(all, 300, 2) << c.category;
        EXPECT_GT(list->m_header.positions[0], 0);
        // The price column is the widest share.
        for (std::size_t i = 2; i < c.titles.size(); ++i)
            EXPECT_LE(list->m_header.positions[i], list->m_header.positions[1]) << c.category;
    }
    // One layout, one notification with reason 0: as many zeros as cases.
    EXPECT_EQ(panel->laidOut, std::vector<int>(cases.size(), 0));
    EXPECT_TRUE(list->IsVisible());
    EXPECT_GT(panel->rowHeight, 4);
    EXPECT_EQ(list->m_rowHeight, panel->rowHeight);

    // The two switches change only titles: the first renames the time column, the second puts a
    // check mark on the volume column, which category 2 has at index 2.
    panel->beijingTime = true;
    panel->bigDeal = true;
    panel->category = 2;
    panel->LayoutColumns();
    EXPECT_EQ(list->m_header.titles[0], L"北京");
    EXPECT_EQ(list->m_header.titles[2], L"√大单");
}

TEST_F(TickListGraphTest, TheListFollowsNewTicksUntilADoubleClickSelects)
{
    panel->LayoutColumns();
    const int visible = list->GetVisibleRows();
    ASSERT_GT(visible, 2);
    // Seven rows more than fit, so the last full page starts at row 7.
    Fill(visible + 7);
    EXPECT_EQ(list->m_firstRow, 7);
    EXPECT_FALSE(list->selectionMode);

    EnterSelection(1);
    EXPECT_TRUE(list->selectionMode);
    EXPECT_TRUE(panel->selectionMode);
    // The second visible row of a page that starts at row 7 is row 8.
    EXPECT_EQ(list->selected, 8);
    // The tracked serial belongs to the first visible row, not to the selected one: row 7 here,
    // while row 8 is selected.
    EXPECT_EQ(list->trackedSerial, panel->ticks[7].Serial);
    EXPECT_EQ(panel->entered, std::vector<std::wstring> { L"Tick" });

    // A second double click leaves it and the list goes back to the last page.
    list->m_firstRow = 0;
    EnterSelection(0);
    EXPECT_FALSE(list->selectionMode);
    EXPECT_EQ(list->selected, -1);
    EXPECT_EQ(list->trackedSerial, -1);
    EXPECT_EQ(list->m_firstRow, 7);

    // Newest first, the list follows at row 0; fewer ticks than a page stay at 0.
    panel->newestFirst = true;
    panel->SortOrder();
    panel->SetSelectionMode(false, true);
    EXPECT_EQ(list->m_firstRow, 0);
    EXPECT_EQ(panel->order.front(), visible + 6);
    panel->newestFirst = false;
    Fill(2);
    EXPECT_EQ(list->m_firstRow, 0);
}

TEST_F(TickListGraphTest, PagingKeepsAFullPageAndStopsAtTheTop)
{
    panel->LayoutColumns();
    const int visible = list->GetVisibleRows();
    // Serials start at 0, so a row's index is also its serial. With 10 visible rows there are 23
    // ticks: the last page starts at row 13 and the last row is 22.
    Fill(visible * 2 + 3, 0);
    EnterSelection();
    // Five presses are more than the list has pages, so the extra ones test the stop at each end.
    for (int i = 0; i < 5; ++i) list->OnKeyDown(VK_NEXT, 1, 0);
    EXPECT_EQ(list->m_firstRow, visible + 3);
    EXPECT_EQ(list->selected, visible * 2 + 2);
    for (int i = 0; i < 5; ++i) list->OnKeyDown(VK_PRIOR, 1, 0);
    EXPECT_EQ(list->m_firstRow, 0);
    EXPECT_EQ(list->selected, 0);
    EXPECT_EQ(list->trackedSerial, 0);

    // Down past the last visible row scrolls one row; up at the first visible row scrolls back.
    list->selected = visible - 1;
    list->OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(list->selected, visible);
    EXPECT_EQ(list->m_firstRow, 1);
    EXPECT_EQ(list->trackedSerial, 1);
    // Row 1 is the first visible row at this point, so one wheel notch up must both move the
    // selection and scroll. A notch acts like a single arrow key.
    list->selected = 1;
    list->OnMouseWheel(0, 120, 0, 0);
    EXPECT_EQ(list->selected, 0);
    EXPECT_EQ(list->m_firstRow, 0);
    list->OnMouseWheel(0, -120, 0, 0);
    EXPECT_EQ(list->selected, 1);

    // Outside selection mode keys and the wheel are left to others.
    panel->SetSelectionMode(false, true);
    EXPECT_EQ(list->OnKeyDown(VK_NEXT, 1, 0), 0);
    EXPECT_EQ(list->OnMouseWheel(0, -120, 0, 0), 0);
    EXPECT_EQ(list->OnKeyUp(VK_NEXT, 1, 0), 1);
}

TEST_F(TickListGraphTest, OlderTicksAreAskedForAtTheStoredEnd)
{
    panel->LayoutColumns();
    const int visible = list->GetVisibleRows();
    // Oldest first: up with stored ticks that do not start at serial 0.
    Fill(visible + 2, 40);
    EnterSelection();
    list->m_firstRow = 0;
    list->selected = 0;
    list->OnKeyDown(VK_UP, 1, 0);
    auto requests = subscriptions->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].request.Stock, Au);
    EXPECT_EQ(requests[0].request.DataType, L"PartTick");

    // From serial 0 on everything is stored.
    Fill(visible + 2, 0);
    EnterSelection();
    list->m_firstRow = 2;
    list->selected = 2;
    list->OnKeyDown(VK_UP, 1, 0);
    list->OnKeyDown(VK_PRIOR, 1, 0);
    // The service keeps its requests for the whole test, so each count includes the earlier ones;
    // an unchanged 1 means neither key asked.
    EXPECT_EQ(subscriptions->Requests().size(), 1u);

    // Newest first: down from the last tick, page down within the last page.
    panel->newestFirst = true;
    Fill(visible + 2, 0);
    EnterSelection();
    // The last of visible + 2 rows, with the view on the last page. Older ticks would follow below
    // it, so here the down key asks.
    list->selected = visible + 1;
    list->m_firstRow = 2;
    list->OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(subscriptions->Requests().size(), 2u);
    // From row 0 there are still stored rows below, so the down key only moves. Page down asks,
    // because fewer rows than a full page remain beneath the view.
    list->selected = 0;
    list->m_firstRow = 0;
    list->OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(subscriptions->Requests().size(), 2u);
    list->OnKeyDown(VK_NEXT, 1, 0);
    EXPECT_EQ(subscriptions->Requests().size(), 3u);
}

TEST_F(TickListGraphTest, TheVolumeHeaderOpensTheBigDealSettingsInsteadOfSelecting)
{
    panel->category = 1;
    panel->LayoutColumns();
    Fill(5);
    EnterSelection(2);
    // Widths of the time and price columns added up give the left edge of the volume column. A y
    // of 2 keeps the click inside the header.
    const int volumeLeft = list->m_header.positions[0] + list->m_header.positions[1];
    list->OnLButtonDown(0, POINT { volumeLeft + 3, 2 });
    EXPECT_EQ(instructions->run, std::vector<std::wstring> { L"BigDeal" });
    EXPECT_EQ(list->selected, 2);
    // The price header runs nothing; a body row becomes the selection, clamped to the last.
    list->OnLButtonDown(0, POINT { list->m_header.positions[0] + 3, 2 });
    EXPECT_EQ(instructions->run.size(), 1u);
    // Body row 20 with five ticks stored: the selection stops at index 4.
    list->OnLButtonDown(0, POINT { 5, list->m_header.height + 20 * list->m_rowHeight });
    EXPECT_EQ(list->selected, 4);

    panel->bigDeal = true;
    panel->LayoutColumns();
    // Uses the edge measured before the second layout, so the check mark in the title must leave
    // the volume column under this point.
    list->OnLButtonDown(0, POINT { volumeLeft + 3, 2 });
    EXPECT_EQ(instructions->run.size(), 2u);
}

TEST_F(TickListGraphTest, AKeyReleaseInSelectionModeIsNoted)
{
    panel->LayoutColumns();
    Fill(3);
    MSG up {};
    // 257 is WM_KEYUP. The message goes through the panel, which notes it only while selection
    // mode is on, so the first one leaves the flag false.
    up.message = 257;
    panel->HandleMessage(&up);
    EXPECT_FALSE(panel->keyReleasedInSelection);
    EnterSelection();
    panel->HandleMessage(&up);
    EXPECT_TRUE(panel->keyReleasedInSelection);
}

TEST_F(TickListGraphTest, PriceFormatFollowsTheDecimals)
{
    panel->SetPriceFormat(2, false);
    EXPECT_EQ(panel->priceFormat, L"%.2f");
    EXPECT_EQ(panel->rate, 1.0);
    // Without a product the conversion keeps the item's decimals.
    panel->SetPriceFormat(3, true);
    EXPECT_EQ(panel->priceFormat, L"%.3f");
    EXPECT_EQ(panel->rate, 1.0);
}

TEST_F(TickListGraphTest, BeijingTimeConvertsFromTheMarketsZone)
{
    Fill(1);
    const TickRecord tick = Tick(1, 1, 30, 5, 500, 1);
    EXPECT_EQ(list->ShownTime(tick).Hour, 1);
    panel->beijingTime = true;
    // Without the services the exchange's time stays.
    EXPECT_EQ(list->ShownTime(tick).Hour, 1);
    // Both services are needed: one supplies the market's zone, the other does the conversion.
    world->stage.registry->RegisterAPI(Veko::Utility::Handle<ZoneQuotes>(new ZoneQuotes));
    world->stage.registry->RegisterAPI(Veko::Utility::Handle<ZoneTime>(new ZoneTime));
    const auto shown = list->ShownTime(tick);
    EXPECT_EQ(shown.Hour, 9);
    EXPECT_EQ(shown.Minute, 30);
    EXPECT_EQ(shown.Second, 5);
    panel->beijingTime = false;
    EXPECT_EQ(list->ShownTime(tick).Hour, 1);
}

// A night session crossing midnight: trading-day hours past 24 show as the clock's.
class NightTime : public ZoneTime {
public:
    bool CrossesMidnight(const Veko::STKPTR&) override { return crosses; }
    std::int32_t GetFridayExtension(const Veko::STKPTR&) override { return -1; }

    // Tests keep the handle and flip this after registering, so the same service can stop crossing
    // midnight halfway through.
    bool crosses { true };
};

TEST_F(TickListGraphTest, NightTicksPastMidnightShowTheClocksHour)
{
    Fill(1);
    // Hour 25 on the 17th is kept as it stands in the record; shown, it becomes 01:30:05 on the
    // 18th.
    const TickRecord tick = Tick(1, 25, 30, 5, 500, 1);
    Veko::Utility::Handle<NightTime> night(new NightTime);
    world->stage.registry->RegisterAPI(night);
    auto shown = list->ShownTime(tick);
    EXPECT_EQ(shown.Hour, 1);
    EXPECT_EQ(shown.Minute, 30);
    EXPECT_EQ(shown.Day, 18);
    // The shift comes before the zone: 01:30 in zone 0 is 09:30 in Beijing.
    world->stage.registry->RegisterAPI(Veko::Utility::Handle<ZoneQuotes>(new ZoneQuotes));
    panel->beijingTime = true;
    EXPECT_EQ(list->ShownTime(tick).Hour, 9);
    panel->beijingTime = false;
    night->crosses = false;
    // With no crossing and no zone conversion the hour comes back as stored, even past 24.
    EXPECT_EQ(list->ShownTime(tick).Hour, 25);
}

// Whether a rectangle of the picture holds a pixel of the colour.
bool HasColor(const Picture& picture, RECT box, COLORREF color)
{
    // Right and bottom edges are exclusive, as in GDI rectangles, so adjoining boxes share no
    // pixel.
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (picture.At(x, y) == color) return true;
    return false;
}

// Any pixel that is not the background.
bool HasInk(const Picture& picture, RECT box)
{
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (picture.At(x, y) != tick_world::Background) return true;
    return false;
}

TEST_F(TickListGraphTest, RowsShowMinutesOncePricesAndVolumesInTheirColours)
{
    panel->category = 1;
    panel->OnThemeChanged();
    panel->LayoutColumns();
    // The rows cover a new minute, a repeated one and the next, together with a price above, below
    // and at the reference. The second also has a negative volume and the other direction.
    panel->ticks = { Tick(1, 9, 30, 5, 510, 4, 0, 1), Tick(2, 9, 30, 7, 490, -1, 0, 2), Tick(3, 9, 31, 0, 500, 1, 0, 1) };
    panel->order = { 0, 1, 2 };
    panel->SortOrder();
    panel->SetSelectionMode(false, true);

    Picture picture(300, 300);
    ASSERT_TRUE(list->Paint(picture.dc, nullptr));
    const int h = list->m_header.height, r = list->m_rowHeight;
    const int time = list->m_header.positions[0], price = list->m_header.positions[1];
    // The colon is taken to sit at the middle of the time column; the boxes for the hour end two
    // pixels before it to keep the colon out.
    const int middle = time / 2;
    // Trimmed by a pixel at top and bottom so that ink on a row's edges does not count. With a
    // header of 20 and rows of 18, row 1 spans y 39 to 54.
    auto rowBox = [&](int row, int left, int right) { return RECT { left, h + row * r + 1, right, h + (row + 1) * r - 1 }; };
    // The hour sits left of the colon in the first row and where the minute changes, not in
    // the second row of the same minute, which shows only the seconds.
    EXPECT_TRUE(HasInk(picture, rowBox(0, 0, middle - 2)));
    EXPECT_FALSE(HasInk(picture, rowBox(1, 0, middle - 2)));
    EXPECT_TRUE(HasInk(picture, rowBox(1, middle, time)));
    EXPECT_TRUE(HasInk(picture, rowBox(2, 0, middle - 2)));
    // Prices above, below and at the reference.
    EXPECT_TRUE(HasColor(picture, rowBox(0, time, time + price), tick_world::PriceUp));
    EXPECT_TRUE(HasColor(picture, rowBox(1, time, time + price), tick_world::PriceDown));
    EXPECT_FALSE(HasColor(picture, rowBox(2, time, time + price), tick_world::PriceUp));
    EXPECT_FALSE(HasColor(picture, rowBox(2, time, time + price), tick_world::PriceDown));
    // Volumes in the direction colour; the negative one is "--", drawn too.
    EXPECT_TRUE(HasColor(picture, rowBox(0, time + price, 300), tick_world::PriceUp));
    EXPECT_TRUE(HasColor(picture, rowBox(1, time + price, 300), tick_world::PriceDown));
    // No row beyond the stored ticks.
    EXPECT_FALSE(HasInk(picture, rowBox(3, 0, 300)));
}

TEST_F(TickListGraphTest, TheSelectedRowIsFramed)
{
    panel->category = 1;
    panel->OnThemeChanged();
    panel->LayoutColumns();
    Fill(4);
    EnterSelection(1);
    Picture picture(300, 300);
    ASSERT_TRUE(list->Paint(picture.dc, nullptr));
    const COLORREF frame = GetUIPropertyMgr()->colors.titleBack;
    // The frame's upper line lies one pixel above the selected row: with a header of 20 and rows
    // of 18, row 1 starts at 38 and the line is at 37. The lower line is one row height further
    // down. The right side is at x 298, leaving the last column of pixels free.
    const int top = list->m_header.height + list->m_rowHeight - 1;
    EXPECT_EQ(picture.At(150, top), frame);
    EXPECT_EQ(picture.At(0, top + 3), frame);
    EXPECT_EQ(picture.At(298, top + 3), frame);
    EXPECT_NE(picture.At(299, top + 3), frame);
    EXPECT_EQ(picture.At(150, top + list->m_rowHeight), frame);
    EXPECT_NE(picture.At(150, top + 2 * list->m_rowHeight), frame);
}

}  // namespace tick_list_graph_test
