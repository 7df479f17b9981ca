// The item information panel's trade list over known tick series: which trades the big-deal
// filter keeps (thresholds, serial gaps, the first record), the rows without a filter, their
// order, the list's hand-over, the standard's entry points and the price text.
#include <gtest/gtest.h>

#include "InfoPanelKit.h"
#include "charts/component/UIPropertyMgr.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace item_info_trade_list_test {

using infopaneltest::PanelStage;
using Veko::STKPTR;
using Veko::TickRecord;

// Records the series it asks for and goes on asking.
class ListPanel : public CItemInfoGraph {
public:
    using CItemInfoGraph::CItemInfoGraph;
    void RequestSeries(const std::wstring& dataType) override
    {
        requested.push_back(dataType);
        CItemInfoGraph::RequestSeries(dataType);
    }
    std::vector<std::wstring> requested;
};

// Per trade: serial and volume; the series holds running totals of volume and open interest.
struct Trade {
    int serial;
    double volume;
    double interest;
};

class ItemInfoTradeList : public testing::Test {
protected:
    ItemInfoTradeList()
    {
        stage.quotes->Add(au, 130, 2);
        stage.quotes->items[au].PriceRate = 100;
        stage.quotes->items[au].VolShowUnit = 100;
        stage.quotes->quotes[au].LastAmount = 1000;
        panel.stock = au;
        panel.item = stage.quotes->items[au];
        panel.SetPos(0, 0, 300, 400);
    }
    ~ItemInfoTradeList() override
    {
        panel.OnDestroyElement();
        platform::headless::PumpUntilIdle();
    }
    Veko::DataKey Key(const wchar_t* type) const
    {
        Veko::DataKey key;
        key.Stock = au;
        key.DataType = type;
        return key;
    }
    void Series(const wchar_t* type, const std::vector<Trade>& trades)
    {
        std::vector<TickRecord> records;
        double volume = 0, interest = 0;
        for (const Trade& t : trades) {
            volume += t.volume;
            interest += t.interest;
            TickRecord r;
            r.Serial = t.serial;
            r.Now = 60000 + t.serial;
            r.Volume = volume;
            r.Amount = 1000 + interest;
            records.push_back(r);
        }
        stage.quotes->tickSeries[Key(type).ToText()] = records;
    }
    // The volumes of the rows in display order.
    std::vector<double> Shown()
    {
        std::vector<double> volumes;
        for (const int index : panel.order) volumes.push_back(panel.ticks[index].Volume);
        return volumes;
    }
    std::vector<int> ShownSerials()
    {
        std::vector<int> serials;
        for (const int index : panel.order) serials.push_back(panel.ticks[index].Serial);
        return serials;
    }
    void Reload(const wchar_t* type, int standard)
    {
        panel.requestKind = type;
        panel.bigDealStandard = standard;
        panel.ReloadList(0);
    }

    PanelStage stage;
    const STKPTR au { 2000, L"au2702" };
    ListPanel panel { &stage.host.record, 1, L"" };
};

TEST_F(ItemInfoTradeList, TheStandardTimesTheUnitIsTheSmallestTradeKept)
{
    // From the day's first trade (serial 0): the first record is a trade of its own.
    Series(L"Tick", { { 0, 300, 0 }, { 1, 500, 0 }, { 2, 499, 0 }, { 3, 600, 0 }, { 4, 1, 0 }, { 5, 100, 0 } });
    struct Case {
        int unit;
        int standard;
        std::vector<double> shown;
    };
    const Case cases[] = {
        { 100, 5, { 500, 600 } },
        // 1 + 2^-52 is above a trade of one.
        { 1, 1, { 300, 500, 499, 600, 100 } },
        { 1, 0, { 300, 500, 499, 600, 1, 100 } },
        { 100, 0, { 300, 500, 499, 600, 1, 100 } },
        // 2^20 * 2^12 is 2^32: in 32 bits it would wrap to 0 and keep everything.
        { 1 << 20, 1 << 12, {} },
    };
    for (const Case& c : cases) {
        stage.quotes->items[au].VolShowUnit = c.unit;
        Reload(L"Tick", c.standard);
        EXPECT_EQ(Shown(), c.shown) << c.unit << " x " << c.standard;
        EXPECT_EQ(panel.listChild->m_rowCount, static_cast<int>(c.shown.size()));
        EXPECT_EQ(panel.volumeUnit, c.unit);
    }
}

TEST_F(ItemInfoTradeList, GapsAndTheFirstRecordOfAPartNeverShowWhileFiltering)
{
    // Serial 13 follows 11: its difference spans two trades. The part starts at 10, which has
    // no predecessor here.
    Series(L"Tick", { { 10, 900, 0 }, { 11, 700, 5 }, { 13, 800, 0 }, { 14, 650, -3 }, { 15, 100, 0 } });
    Reload(L"Tick", 5);
    EXPECT_EQ(panel.firstSerial, 10);
    EXPECT_EQ(ShownSerials(), (std::vector<int> { 11, 14 }));
    EXPECT_EQ(Shown(), (std::vector<double> { 700, 650 }));
    EXPECT_DOUBLE_EQ(panel.ticks[1].Amount, -3) << "the open interest's change per trade";
    // Fewer big deals than the list shows, from a part of the day: more is asked for.
    const auto requests = stage.subscriptions->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().request.DataType, L"Tick");

    // Without a filter the same series shows every record, the gap's too.
    Reload(L"Tick", 0);
    EXPECT_EQ(ShownSerials(), (std::vector<int> { 10, 11, 13, 14, 15 }));
    EXPECT_DOUBLE_EQ(panel.ticks[0].Volume, 900) << "the first record keeps its running total";
    EXPECT_DOUBLE_EQ(panel.ticks[0].Amount, 0) << "less the previous open interest";
}

TEST_F(ItemInfoTradeList, FallingTotalsFailTheFilterAndShowAsTheyAre)
{
    Series(L"Tick", { { 0, 800, 0 }, { 1, -200, 0 }, { 2, 700, 0 } });
    Reload(L"Tick", 5);
    EXPECT_EQ(ShownSerials(), (std::vector<int> { 0, 2 }));
    Reload(L"Tick", 0);
    EXPECT_EQ(Shown(), (std::vector<double> { 800, -200, 700 }));
}

TEST_F(ItemInfoTradeList, TheDaysFirstTradeKeptByTheFilterShowsItsOwnOpenInterestChange)
{
    // The first record's change is its total less the quote's previous open interest (1000);
    // the next trade's is taken from the first's stored total.
    Series(L"Tick", { { 0, 800, 7 }, { 1, 600, 4 } });
    Reload(L"Tick", 5);
    ASSERT_EQ(ShownSerials(), (std::vector<int> { 0, 1 }));
    EXPECT_DOUBLE_EQ(panel.ticks[0].Amount, 7);
    EXPECT_DOUBLE_EQ(panel.ticks[1].Amount, 4);
}

TEST_F(ItemInfoTradeList, TheRowsReverseWithoutRereadingTheSeries)
{
    Series(L"PartTick", { { 0, 1, 0 }, { 1, 2, 0 }, { 2, 3, 0 } });
    Reload(L"PartTick", 0);
    EXPECT_EQ(panel.order, (std::vector<int> { 0, 1, 2 }));
    const int reads = stage.quotes->tickReads;
    stage.options->SetQuoteOption(L"内容窗口.信息窗口.成交明细由下至上显示", true);
    panel.OnMsg(QuoteSettingsReadMsg, nullptr, 0, 0);
    EXPECT_EQ(panel.order, (std::vector<int> { 2, 1, 0 }));
    EXPECT_EQ(stage.quotes->tickReads, reads);
    // A reload keeps the direction, filtered or not.
    Reload(L"PartTick", 0);
    EXPECT_EQ(panel.order, (std::vector<int> { 2, 1, 0 }));
    Series(L"Tick", { { 0, 300, 0 }, { 1, 500, 0 }, { 2, 499, 0 }, { 3, 600, 0 } });
    stage.quotes->items[au].VolShowUnit = 100;
    Reload(L"Tick", 5);
    EXPECT_EQ(ShownSerials(), (std::vector<int> { 3, 1 }));
    EXPECT_EQ(panel.listChild->m_rowCount, 2);
}

TEST_F(ItemInfoTradeList, TheListTakesTheRowsAndAnEmptySeriesResetsIt)
{
    std::vector<Trade> trades;
    for (int i = 0; i < 40; ++i) trades.push_back({ i, 1, 0 });
    Series(L"PartTick", trades);
    Reload(L"PartTick", 0);
    CTickListGraph& list = *panel.listChild;
    EXPECT_EQ(list.m_rowCount, 40);
    EXPECT_EQ(list.m_rowHeight, panel.rowHeight);
    ASSERT_GT(list.GetVisibleRows(), 0);
    EXPECT_EQ(list.m_firstRow, 40 - list.GetVisibleRows()) << "the newest rows in view";
    EXPECT_TRUE(list.IsVisible());

    list.selected = 30;
    Series(L"PartTick", { { 0, 1, 0 }, { 1, 1, 0 } });
    Reload(L"PartTick", 0);
    EXPECT_EQ(list.selected, 1);
    EXPECT_EQ(list.m_firstRow, 0);

    Series(L"PartTick", {});
    Reload(L"PartTick", 0);
    EXPECT_TRUE(panel.ticks.empty());
    EXPECT_EQ(list.m_rowCount, 0);
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(list.m_firstRow, 0);
}

TEST_F(ItemInfoTradeList, ASeriesThatGrowsWhileReadIsTakenAtItsCount)
{
    Series(L"PartTick", { { 0, 1, 0 }, { 1, 1, 0 }, { 2, 1, 0 } });
    stage.quotes->growth = 5;
    Reload(L"PartTick", 0);
    EXPECT_EQ(panel.ticks.size(), 3u);
    EXPECT_EQ(ShownSerials(), (std::vector<int> { 0, 1, 2 }));
}

TEST_F(ItemInfoTradeList, WithoutTheQuoteServiceOrItemTheListIsEmptyOrUnfiltered)
{
    Series(L"Tick", { { 0, 100, 0 }, { 1, 100, 0 } });
    stage.quotes->items.erase(au);
    Reload(L"Tick", 5);
    EXPECT_EQ(ShownSerials(), (std::vector<int> { 0, 1 })) << "no item: every trade";
    stage.registry->UnregisterAPI(stage.quotes);
    Reload(L"Tick", 5);
    EXPECT_TRUE(panel.ticks.empty());
    EXPECT_EQ(panel.listChild->m_rowCount, 0);
}

TEST_F(ItemInfoTradeList, TheStandardChoosesTheSeriesAndStaysInRange)
{
    Series(L"PartTick", { { 7, 600, 0 }, { 8, 600, 0 } });
    Reload(L"PartTick", 0);
    ASSERT_EQ(panel.firstSerial, 7);
    EXPECT_EQ(panel.ListDataType(), L"PartTick");
    panel.SetBigDealStandard(5);
    EXPECT_EQ(panel.requested, (std::vector<std::wstring> { L"Tick" })) << "a part of the day needs the whole day";
    EXPECT_EQ(panel.requestKind, L"Tick");
    EXPECT_EQ(panel.ListDataType(), L"Tick");
    EXPECT_TRUE(panel.bigDeal);
    panel.bottomTab = L"资";
    EXPECT_EQ(panel.ListDataType(), L"PartTick");
    panel.bottomTab = L"笔";

    // From the day's start the rows are filtered at once.
    Series(L"Tick", { { 0, 600, 0 }, { 1, 100, 0 } });
    Reload(L"Tick", 0);
    panel.requested.clear();
    panel.SetBigDealStandard(5);
    EXPECT_TRUE(panel.requested.empty());
    EXPECT_EQ(ShownSerials(), (std::vector<int> { 0 }));

    for (const auto& [given, kept] : { std::pair { -5, 0 }, std::pair { 10000000, 9999999 }, std::pair { 9999999, 9999999 } }) {
        panel.SetBigDealStandard(given);
        EXPECT_EQ(panel.bigDealStandard, kept) << given;
    }
    const std::pair<const wchar_t*, int> texts[] = {
        { L"-5", 0 }, { L"abc", 0 }, { L"99999999999", 9999999 }, { L"12", 12 }, { L" 7", 7 }, { L"", 0 }, { L"3x", 3 },
    };
    for (const auto& [text, value] : texts) EXPECT_EQ(CItemInfoGraph::ParseBigDealStandard(text), value) << text;
}

TEST_F(ItemInfoTradeList, TheStoredStandardIsReadWithinRange)
{
    struct Case {
        Json::Value stored;
        int standard;
    };
    const Case cases[] = {
        { Json::Value(8), 8 }, { Json::Value(-5), 0 }, { Json::Value(L"abc"), 0 },
        { Json::Value(Json::UInt64(4294967291u)), 9999999 }, { Json::Value(), 0 },
    };
    for (const Case& c : cases) {
        panel.bigDealStandard = 3;
        stage.options->tree[L"大单提取配置"][L"大单提取.标准"] = c.stored;
        panel.LoadBigDealStandard();
        EXPECT_EQ(panel.bigDealStandard, c.standard) << c.stored.toStyledString();
    }
}

TEST_F(ItemInfoTradeList, PricesAreShownInTheContractsDecimals)
{
    panel.priceFormat = L"%.2f";
    panel.priceFactor = 7;
    for (int category = 0; category <= 17; ++category) {
        panel.category = category;
        EXPECT_EQ(panel.FormatPrice(0), L"---") << category;
        EXPECT_EQ(panel.FormatPrice(12345), category == 9 ? L"864.15" : L"123.45") << category;
    }
    panel.item.PriceRate = 0;
    EXPECT_EQ(panel.FormatPrice(12345), L"---");
}

}  // namespace item_info_trade_list_test
