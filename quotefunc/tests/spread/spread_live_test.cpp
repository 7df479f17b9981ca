// The calendar-spread report on the staged data services logged in to `vksim quote --options
// --clock manual`: the first market's variety IF by month, and a fixed price of one month
// redrawing its row alone and flashing the cells of its row and column.
#include "support/OptionChainLive.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "options/spread/DlgCalendarSpreadReport.h"
#include "options/spread/WCalendarSpreadReport.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "shell/QuoteOptions.h"

namespace spreadlivetest {
namespace {

using namespace optionlive;
using Veko::STKPTR;
namespace hl = platform::headless;

class SpreadLive : public OptionWindowLive {
protected:
    SpreadLive() : OptionWindowLive("quotefunc_spread_live") {}

    void SetUp() override
    {
        OptionWindowLive::SetUp();
        if (HasFatalFailure()) return;
        zrfunc::DefaultSpreadMarkets = L"2300,2000,2200,2400";
        zrfunc::FlashOnChange = true;
        window = dynamic_cast<zrfunc::CWCalendarSpreadReport*>(OpenWindow(L"ArbCalendarSpreadReportChart"));
        ASSERT_TRUE(window && window->Report());
        // The ticks come from the test.
        Report().KillTimer(zrfunc::SpreadTickTimer);
        hl::PumpUntilIdle();
    }
    zrfunc::CDlgCalendarSpreadReport& Report() { return *window->Report(); }
    int RowOf(const wchar_t* code)
    {
        const auto& rows = Report().rows;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].key.VKCode == code) return static_cast<int>(i);
        return -1;
    }
    // IF2703's row once its quote is in, with every earlier flash over: -1 when it never came.
    int QuietIF2703Row()
    {
        zrfunc::CDlgCalendarSpreadReport& d = Report();
        const int row = RowOf(L"IF2703");
        if (row < 0 || !WaitFor([&] { return d.rows[static_cast<std::size_t>(row)].quote.RiseLimit > 0; })) return -1;
        for (int i = 0; i < 10; ++i) d.OnSpreadTick();
        for (auto& r : d.rows) r.flashBits = 0;
        return row;
    }

    zrfunc::CWCalendarSpreadReport* window { nullptr };
};

TEST_F(SpreadLive, TheFirstMarketShowsIfByMonthAndAFixedPriceFlashesItsRowAndColumn)
{
    zrfunc::CDlgCalendarSpreadReport& d = Report();
    ASSERT_FALSE(d.marketIds.empty());
    EXPECT_EQ(d.marketIds[0], 2300);
    std::vector<std::wstring> codes;
    for (const auto& row : d.rows) codes.push_back(row.key.VKCode);
    EXPECT_EQ(codes, (std::vector<std::wstring> { L"IF2612", L"IF2701", L"IF2703", L"IF2706" }));
    const int row = QuietIF2703Row();
    ASSERT_GE(row, 0) << "no quote of IF2703";

    std::vector<int> redrawn;
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.hwnd == d.GetSafeHwnd() && r.message == zrfunc::SpreadRowMsg && !r.sent) redrawn.push_back(static_cast<int>(r.wParam));
    });
    const Veko::DynItemData before = d.rows[static_cast<std::size_t>(row)].quote;
    // Inside its day's limits, away from its price, on its price grid (the book's spread is a
    // whole number of ticks).
    const int step = before.Levels[0].AskPrice - before.Levels[0].BidPrice;
    ASSERT_GT(step, 0);
    const int price = before.Now + 5 * step <= before.RiseLimit ? before.Now + 5 * step : before.Now - 5 * step;
    ASSERT_TRUE(FixPrice(Stock(2300, L"IF2703"), price));
    EXPECT_TRUE(WaitFor([&] { return d.rows[static_cast<std::size_t>(row)].quote.Now == price; }, 30s))
        << "IF2703 never came at " << price;
    hl::RemoveMessageSpy(spy);
    ASSERT_FALSE(redrawn.empty());
    EXPECT_TRUE(std::all_of(redrawn.begin(), redrawn.end(), [&](int r) { return r == row; })) << "only IF2703's row";
    EXPECT_TRUE(d.IsFlashing(row));
    const int grid = row + 1;
    for (int other = 1; other <= 4; ++other) {
        if (other == grid) continue;
        EXPECT_TRUE(d.SpreadCell(grid, other).flash) << "its row, column " << other;
        EXPECT_TRUE(d.SpreadCell(other, grid).flash) << "its column, row " << other;
    }
    const int first = RowOf(L"IF2612") + 1, second = RowOf(L"IF2701") + 1;
    EXPECT_FALSE(d.SpreadCell(first, second).flash) << "a cell of neither";
}

// A repaint between a price's arrival in the store and its push reaching the window (another
// row's push, an expose) already shows the new price: the change still flashes, and only while
// its ticks last.
TEST_F(SpreadLive, APriceARepaintShowsBeforeItsPushStillFlashes)
{
    zrfunc::CDlgCalendarSpreadReport& d = Report();
    const int row = QuietIF2703Row();
    ASSERT_GE(row, 0) << "no quote of IF2703";

    const STKPTR stock = Stock(2300, L"IF2703");
    const Veko::DynItemData before = d.rows[static_cast<std::size_t>(row)].quote;
    const int step = before.Levels[0].AskPrice - before.Levels[0].BidPrice;
    ASSERT_GT(step, 0);
    const int price = before.Now + 3 * step <= before.RiseLimit ? before.Now + 3 * step : before.Now - 3 * step;
    ASSERT_TRUE(FixPrice(stock, price));
    // The store has it; the window's queue is not pumped until the repaint has run.
    const auto until = std::chrono::steady_clock::now() + 30s;
    Veko::DynItemData stored;
    while ((quotes->CopyQuote(stock, &stored, sizeof stored), stored.Now != price) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(stored.Now, price) << "the store never had IF2703 at " << price;
    d.grid.Redraw(FALSE);
    ::UpdateWindow(d.grid.GetSafeHwnd());
    EXPECT_EQ(d.rows[static_cast<std::size_t>(row)].quote.Now, price) << "the repaint showed the old price";
    hl::PumpUntilIdle();

    EXPECT_TRUE(d.IsFlashing(row)) << "the change did not flash";
    for (int i = 0; i < zrfunc::SpreadFlashTicks; ++i) d.OnSpreadTick();
    EXPECT_TRUE(d.IsFlashing(row)) << "the flash ended early";
    d.OnSpreadTick();
    d.grid.Redraw(FALSE);
    ::UpdateWindow(d.grid.GetSafeHwnd());
    EXPECT_FALSE(d.IsFlashing(row)) << "repaints of an unchanged price keep it flashing";
}

}  // namespace
}  // namespace spreadlivetest
