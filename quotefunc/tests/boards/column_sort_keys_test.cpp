// Every column sorts one fixed block, as report rows and as the two sides of T-quote rows, to
// the sequences of keys recorded in golden/column_sort_keys.txt, in both directions. Rows with
// equal keys may come in any order, so the keys of the sorted rows are compared, not the rows.
// VEKO_UPDATE_GOLDENS=1 writes the record anew from the running build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

#include "boards/ColumnValues.h"
#include "boards/OptionTQuoteRow.h"
#include "platform/codec.h"
#include "support/ColumnSourceFakes.h"
#include "support/ColumnStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace columnsortkeystest {

using Veko::DynItemData;
using Veko::STKPTR;
using Veko::Utility::Handle;
using zrfunc::QuoteItem;

// An order list and where each of its entries finds its row (null: no row).
struct SortCase {
    std::vector<int> order;
    std::function<const QuoteItem*(int)> rowOf;
};

class ColumnSortKeysTest : public testing::Test {
protected:
    ColumnSortKeysTest()
    {
        columns.stage.registry->RegisterAPI(clock);
        columns.stage.registry->RegisterAPI(spreads);
    }
    ~ColumnSortKeysTest() override
    {
        columns.stage.registry->UnregisterAPI(spreads);
        columns.stage.registry->UnregisterAPI(clock);
    }

    void BuildBlock()
    {
        auto& options = *columns.options;
        // Shares and a bond (1000, 1001), futures (2000), options (8000), a spread (9000).
        {
            DynItemData q;
            q.Now = 1050;
            q.LastClose = 1000;
            q.LastClear = 1000;
            q.Open = 1010;
            q.High = 1080;
            q.Low = 990;
            q.RiseLimit = 1100;
            q.FallLimit = 900;
            q.Average = 1040;
            q.TodayClear = 1045;
            for (int i = 0; i < 5; ++i) {
                q.Levels[i].BidPrice = 1049 - i;
                q.Levels[i].AskPrice = 1051 + i;
                q.Levels[i].BidVolume = 10 + i;
                q.Levels[i].AskVolume = 20 - i;
                q.Snapshots[i].Now = 1050 - i;
            }
            q.Volume = 5000;
            q.Turnover = 5.2e6;
            q.CurrentVolume = 30;
            q.Liquidity = 3;
            Time(q, 10, 30, 15);
            QuoteItem& row = Add(1000, L"600000", q, L"浦发银行");
            row.display.fiveDayVolume = 4000;
            row.display.totalShares = 2000;
            row.display.floatShares = 1500;
            row.display.netAssetsPerShare = 5.2;
            row.display.earningsPerShare = 0.8;
            row.display.expectedEarningsPerShare = 0.9;
            row.display.netProfit = 100;
            row.display.totalAssets = 5000;
            row.display.totalLiabilities = 3000;
        }
        {
            // Not traded yet; fundamentals that are not numbers or infinite.
            DynItemData q;
            q.LastClose = 2000;
            q.LastClear = 2000;
            q.Levels[0].BidPrice = 1990;
            q.Levels[0].BidVolume = 7;
            Time(q, 9, 15, 0);
            QuoteItem& row = Add(1000, L"600001", q, L"中国");
            row.display.netAssetsPerShare = std::numeric_limits<double>::quiet_NaN();
            row.display.earningsPerShare = std::numeric_limits<double>::infinity();
            row.display.expectedEarningsPerShare = -std::numeric_limits<double>::infinity();
            row.display.totalShares = 100;
        }
        {
            DynItemData q;
            q.Now = 1000;
            q.LastClose = 1000;
            q.LastClear = 1000;
            q.High = 1000;
            q.Low = 1000;
            q.Levels[0].BidVolume = 5;
            q.Levels[0].AskVolume = 5;
            q.Volume = 300;
            q.CurrentVolume = 1;
            Time(q, 14, 59, 59);
            QuoteItem& row = Add(1000, L"600002", q, L"啊");
            row.display.netAssetsPerShare = -2;
            row.display.earningsPerShare = -0.5;
            row.display.netProfit = -30;
            row.display.floatShares = 200;
        }
        {
            // The first share of its market; a volume that is not a number, an infinite turnover.
            DynItemData q;
            q.Now = 990;
            q.LastClose = 1000;
            q.LastClear = 1000;
            q.Volume = std::numeric_limits<double>::quiet_NaN();
            q.Turnover = std::numeric_limits<double>::infinity();
            Time(q, 11, 0, 0);
            QuoteItem& row = Add(1001, L"000001", q, L"------");
            row.display.fiveDayVolume = 100;
            row.display.floatShares = 50;
        }
        {
            DynItemData q;
            q.Now = 70000;
            q.LastClose = 69500;
            q.LastClear = 69000;
            q.High = 70500;
            q.Low = 68800;
            q.Amount = 1200;
            q.LastAmount = 1000;
            q.Volume = 800;
            q.CurrentVolume = 5;
            q.Turnover = 5.6e7;
            Time(q, 21, 5, 0);
            columns.SetExtension(Add(2000, L"CU2405", q, L"沪铜2405").key, 3, 2000);
        }
        {
            // No previous settlement: no change by the default reference price.
            DynItemData q;
            q.Now = 13000;
            q.LastClose = 12900;
            q.Amount = 500;
            q.Volume = 40;
            q.CurrentVolume = 2;
            Time(q, 25, 10, 0);
            columns.SetExtension(Add(2000, L"NI2405", q, L"").key, -2, 0);
        }
        {
            // The same prices as CU2405: ties.
            DynItemData q;
            q.Now = 70000;
            q.LastClose = 69500;
            q.LastClear = 69000;
            q.Amount = 900;
            q.LastAmount = 1000;
            q.Volume = 800;
            q.CurrentVolume = 9;
            Time(q, 21, 5, 0);
            columns.SetExtension(Add(2000, L"AL2405", q, L"沪铝2405").key, 3, 400);
        }
        {
            DynItemData q;
            q.Now = 2000;
            q.LastClose = 1900;
            q.LastClear = 1900;
            Add(8000, L"OPT", q, L"50ETF购3月");
            options.figures[L"OPT"] = 3.5;
            options.impliedVolatility[L"OPT"] = 0.2;
            options.exerciseStyle[L"OPT"] = 1;
            options.expiryDates[L"OPT"] = Veko::Utility::VirDate(2024, 3, 27, 0, 0, 0);
            options.subjects[L"OPT"] = block[0].key;
        }
        {
            DynItemData q;
            q.Now = 50;
            q.LastClose = 50;
            q.LastClear = 50;
            Add(8000, L"TINY", q, L"50ETF沽3月");
            options.figures[L"TINY"] = 0.0000001;
            options.impliedVolatility[L"TINY"] = 0.00005;
            options.exerciseStyle[L"TINY"] = 5;
        }
        {
            DynItemData q;
            q.Now = 10050;
            q.LastClose = 10000;
            q.LastClear = 10000;
            Add(1000, L"019547", q, L"国债");
            options.accruedInterest[L"019547"] = 1.5;
            options.treasuryFutures[L"T03"] = STKPTR(2000, L"T2403");
            options.netBasis = 0.25;
            options.impliedRepo = 0.031;
        }
        {
            DynItemData q;
            q.Now = 100;
            q.LastClose = 90;
            q.LastClear = 90;
            Add(9000, L"SP1", q, L"价差");
            spreads->legs[L"SP1"] = { { block[4].key, 1, 1.0 }, { block[6].key, 1, 1.0 } };
        }
        {
            // Its instrument has left the tables since the row was filled.
            DynItemData q;
            q.Now = 500;
            q.LastClose = 400;
            q.LastClear = 400;
            Add(2000, L"GONE", q, L"已退市");
            ASSERT_TRUE(columns.quotes.service->RemoveItemByCode(2000, L"GONE"));
        }
        {
            DynItemData q;
            q.Now = 300;
            q.LastClear = 200;
            QuoteItem row = columns.Row(2000, L"NEG", q, L"负市场");
            row.key.MarketID = -1;
            block.push_back(row);
        }
        {
            // The same name and latest price as 600000.
            DynItemData q;
            q.Now = 1050;
            q.LastClose = 1010;
            q.LastClear = 1010;
            Add(1000, L"600003", q, L"浦发银行");
        }
    }

    // A row of the block and its instrument in the tables, its key resolved as a report's is.
    QuoteItem& Add(int marketId, const std::wstring& code, const DynItemData& quote, const std::wstring& name)
    {
        block.push_back(columns.Row(marketId, code, quote, name));
        block.back().item.Name = name;
        {
            std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
            auto* market = Veko::MarketTable::Instance().FindMarket(marketId);
            market->GetItem(market->FindItemIndex(code))->Data.Name = name;
        }
        columns.quotes.service->ResolveStock(block.back().key);
        return block.back();
    }
    static void Time(DynItemData& quote, int hour, int minute, int second)
    {
        quote.UpdateTime.Year = 2024;
        quote.UpdateTime.Month = 3;
        quote.UpdateTime.Day = 5;
        quote.UpdateTime.Hour = hour;
        quote.UpdateTime.Minute = minute;
        quote.UpdateTime.Second = second;
    }

    // The strikes of the T-quote: some with one side only; key 50 of the order is missing from
    // the map, which holds 99 instead.
    void BuildStrikes()
    {
        const int sides[][2] = { { 0, 1 }, { 2, 3 }, { 4, -1 }, { -1, 5 }, { 6, 7 }, { 8, 9 }, { 10, 11 }, { 12, 13 } };
        const int keys[] = { 1, 2, 3, 4, 5, 6, 7, 99 };
        for (int i = 0; i < 8; ++i) {
            zrfunc::OptionTQuoteRow& strike = strikes[keys[i]];
            strike.hasCall = sides[i][0] >= 0;
            strike.hasPut = sides[i][1] >= 0;
            if (strike.hasCall) strike.call.row = block[static_cast<std::size_t>(sides[i][0])];
            if (strike.hasPut) strike.put.row = block[static_cast<std::size_t>(sides[i][1])];
        }
    }
    std::vector<int> StrikeOrder() const { return { 7, 50, 3, 1, 5, 2, 6, 4 }; }
    const QuoteItem* StrikeSide(int key, int side) const
    {
        const auto found = strikes.find(key);
        if (found == strikes.end()) return nullptr;
        if (side == 0) return found->second.hasPut ? &found->second.put.row : nullptr;
        return found->second.hasCall ? &found->second.call.row : nullptr;
    }
    // Every row once, not in the block's order, so that the sequence column shows what it keeps.
    std::vector<int> RowOrder() const
    {
        std::vector<int> order;
        const int count = static_cast<int>(block.size());
        for (int i = 0; i < count; ++i) order.push_back(i * 5 % count);
        return order;
    }

    // The key a sort gives the entry in this direction, as text: numbers in their shortest
    // exact form ("none" for the largest or lowest double of a row without a value), texts as
    // the hex of their GBK bytes, the sequence column the entry itself.
    std::string KeyText(int columnId, int entry, const QuoteItem* row, bool ascending)
    {
        const auto column = columns.columns->GetColumn(columnId);
        const int kind = column->GetValueKind();
        char buffer[64];
        if (columnId == 0) return std::to_string(entry);
        if (kind == 1) {
            double value = row ? zrfunc::GetColumnValue(services, *row, columnId) : zrfunc::NoColumnValue;
            if (value == zrfunc::NoColumnValue) value = ascending ? DBL_MAX : -DBL_MAX;
            // The key of a row without a value, whose place the direction tells.
            if (value == DBL_MAX || value == -DBL_MAX) return "none";
            const auto end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
            return std::string(buffer, end);
        }
        if (kind == 2) {
            const std::string bytes = row ? platform::WideToAnsi(zrfunc::GetColumnTextValue(services, *row, columnId)) : "";
            std::string text = "x";
            for (const unsigned char byte : bytes) {
                std::snprintf(buffer, sizeof(buffer), "%02X", byte);
                text += buffer;
            }
            return text;
        }
        std::int64_t value = row ? zrfunc::GetColumnIntValue(*row, columnId) : zrfunc::NoColumnIntValue;
        if (value == zrfunc::NoColumnIntValue) {
            value = ascending ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
        }
        return std::to_string(value);
    }

    // One line per column, set and direction: "22 rows up: k k k".
    std::map<std::string, std::string> SortEveryColumn()
    {
        std::map<std::string, std::string> lines;
        services = zrfunc::ColumnServices::Find();
        for (int id = 0; id < zrfunc::ColumnCount; ++id) {
            const auto column = columns.columns->GetColumn(id);
            for (const bool ascending : { true, false }) {
                const std::string direction = ascending ? "up" : "down";
                std::vector<int> order = RowOrder();
                const std::vector<int> before = order;
                column->SortRows(block, order, ascending);
                ExpectPermutation(before, order, id);
                lines[Name(id, "rows", direction)] = Keys(id, order, ascending, [this](int index) {
                    return &block[static_cast<std::size_t>(index)];
                });
                for (const int side : { 1, 0 }) {
                    std::vector<int> paired = StrikeOrder();
                    column->SortPairedRows(strikes, paired, ascending, side);
                    ExpectPermutation(StrikeOrder(), paired, id);
                    lines[Name(id, side ? "calls" : "puts", direction)] =
                        Keys(id, paired, ascending, [this, side](int key) { return StrikeSide(key, side); });
                }
            }
        }
        return lines;
    }
    static std::string Name(int id, const char* set, const std::string& direction)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "%03d %s %s", id, set, direction.c_str());
        return name;
    }
    template <class RowOf>
    std::string Keys(int id, const std::vector<int>& order, bool ascending, RowOf rowOf)
    {
        std::string text;
        for (const int entry : order) text += " " + KeyText(id, entry, rowOf(entry), ascending);
        return text;
    }
    static void ExpectPermutation(std::vector<int> before, std::vector<int> after, int id)
    {
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(before, after) << "column " << id;
    }

    static std::filesystem::path Record() { return std::filesystem::path(QUOTEFUNC_BOARDS_GOLDEN_DIR) / "column_sort_keys.txt"; }

    zrfunctest::ColumnStage columns;
    Handle<zrfunctest::TradingClock> clock { new zrfunctest::TradingClock };
    Handle<zrfunctest::SpreadContracts> spreads { new zrfunctest::SpreadContracts };
    std::vector<QuoteItem> block;
    std::map<int, zrfunc::OptionTQuoteRow> strikes;
    zrfunc::ColumnServices services;
};

TEST_F(ColumnSortKeysTest, EveryColumnSortsToTheRecordedKeys)
{
    BuildBlock();
    BuildStrikes();
    ASSERT_EQ(block.size(), 14u);
    const std::map<std::string, std::string> lines = SortEveryColumn();
    if (std::getenv("VEKO_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(Record().parent_path());
        std::ofstream out(Record());
        for (const auto& [name, keys] : lines) out << name << ":" << keys << "\n";
    }
    std::ifstream in(Record());
    ASSERT_TRUE(in) << Record();
    std::map<std::string, std::string> recorded;
    for (std::string line; std::getline(in, line);) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) recorded[line.substr(0, colon)] = line.substr(colon + 1);
    }
    ASSERT_EQ(recorded.size(), lines.size());
    for (const auto& [name, keys] : lines) EXPECT_EQ(keys, recorded[name]) << name;

    // Rows without a value come last both ways; an infinite value is none.
    for (const auto& [name, keys] : lines) {
        std::istringstream words(keys);
        bool seen = false;
        for (std::string key; words >> key;) {
            EXPECT_EQ(key.find("inf"), std::string::npos) << name;
            if (key == "none") seen = true;
            else EXPECT_FALSE(seen) << name << ": " << key << " after a row without a value";
        }
    }
}

// Without the quote data services every column still sorts, losing and doubling no row.
TEST_F(ColumnSortKeysTest, WithoutTheQuoteServicesEveryColumnKeepsItsRows)
{
    BuildBlock();
    BuildStrikes();
    const auto base = columns.quotes.service;
    const auto advance = columns.advance;
    struct Case {
        const char* what;
        bool base;
        bool advance;
    };
    // The advanced data service keeps the base service once it has found it: without the base
    // service comes first.
    for (const Case c : { Case { "no base service", false, true }, Case { "neither", false, false },
                          Case { "no advanced service", true, false } }) {
        SCOPED_TRACE(c.what);
        if (!c.base) columns.stage.registry->UnregisterAPI(base);
        if (!c.advance) columns.stage.registry->UnregisterAPI(advance);
        const std::map<std::string, std::string> lines = SortEveryColumn();
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(zrfunc::ColumnCount) * 6);
        // The change needs both: without either, no row has one.
        EXPECT_EQ(lines.at("022 rows down"), " none none none none none none none none none none none none none none");
        if (!c.base) columns.stage.registry->RegisterAPI(base);
        if (!c.advance) columns.stage.registry->RegisterAPI(advance);
    }
}

}  // namespace columnsortkeystest
