// The price-volume distribution against the quote simulator run as its own program (`vksim
// quote` on 127.0.0.1, manual clock), on the staged ZRSvc, ZRCom and ZRData: its content window
// made by the library's provider on a page desktop asks for au2702's distribution and its
// whole day of ticks, which the data component pages in from the simulator.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>

#include "DetailWindowLive.h"
#include "controls/CustomGrid.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "ticks/DCPriceVolumeDetail.h"
#include "ticks/WPriceVolumeDetail.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace pricevolumelivetest {

using namespace detailwindowlive;
using Veko::Utility::Handle;

class PriceVolumeLive : public DetailWindowLive {
protected:
    PriceVolumeLive() : DetailWindowLive("quotefunc_price_volume_live", false) { }

    void Open()
    {
        ASSERT_NO_FATAL_FAILURE(DetailWindowLive::Open(L"PriceVolumeDetail"));
        auto* window = dynamic_cast<zrfunc::CWPriceVolumeDetail*>(made.get());
        ASSERT_TRUE(window && window->Display());
        display = window->Display();
        made->DoCommand(L"NewParam", {});
    }
    Handle<Veko::Interface::BaseQuoteDataSvcI> Quotes() const
    {
        return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    }
    double QuoteVolume() const
    {
        Veko::DynItemData quote;
        if (const auto quotes = Quotes()) quotes->CopyQuote(Veko::STKPTR(2000, L"au2702"), &quote, sizeof quote);
        return quote.Volume;
    }
    long long NatureSum() const
    {
        return std::accumulate(std::begin(display->natureCounts), std::end(display->natureCounts), 0LL);
    }
    std::vector<Veko::TickRecord> CachedTicks() const
    {
        Veko::DataKey key;
        key.Stock = Veko::STKPTR(2000, L"au2702");
        key.DataType = L"Tick";
        std::int32_t n = 0;
        const auto quotes = Quotes();
        if (!quotes) return {};
        quotes->GetCachedSeriesData(key, nullptr, 0, &n);
        std::vector<Veko::TickRecord> ticks(static_cast<std::size_t>(std::max(n, 0)));
        std::int32_t read = 0;
        if (n > 0) quotes->GetCachedSeriesData(key, ticks.data(), static_cast<std::uint32_t>(n) * Veko::TickRecord::Size, &read);
        ticks.resize(static_cast<std::size_t>(std::clamp(read, 0, n)));
        return ticks;
    }
    double LevelsVolume() const
    {
        double sum = 0;
        for (const auto& [price, level] : display->levels) sum += level.BuyVolume + level.SellVolume;
        return sum;
    }
    double LevelVolume(std::int32_t price) const
    {
        const auto found = display->levels.find(price);
        return found == display->levels.end() ? 0 : found->second.BuyVolume + found->second.SellVolume;
    }
    zrfunc::CDCPriceVolumeDetail* display { nullptr };
};

TEST_F(PriceVolumeLive, TheNaturesOfAuCountTheWholeDayOnceItIsCached)
{
    ASSERT_TRUE(simulator.Tell("advance " + std::to_string(4 * 3600000 + 30 * 60000)));
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Open());

    // The day comes in runs of the simulator's pages; once it is whole the natures count it all.
    std::size_t ticks = 0;
    ASSERT_TRUE(WaitFor([&] {
        ticks = CachedTicks().size();
        return !display->levels.empty() && ticks > 3000 && NatureSum() > 0 &&
            NatureSum() == static_cast<long long>(QuoteVolume());
    })) << ticks << " ticks cached, natures " << NatureSum() << ", quote volume " << QuoteVolume();
    EXPECT_GT(display->mainGrid->GetRows(), 1);
}

TEST_F(PriceVolumeLive, APushedTradeAddsItsVolumeToTheLevelOfItsPrice)
{
    ASSERT_TRUE(simulator.Tell("advance " + std::to_string(4 * 3600000 + 30 * 60000)));
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Open());
    // The distribution the simulator answers accounts for the quote's volume, no more.
    ASSERT_TRUE(WaitFor([&] { return !display->levels.empty() && LevelsVolume() == QuoteVolume(); }))
        << "levels " << LevelsVolume() << ", quote volume " << QuoteVolume();

    // The clock goes from one trade to the next, so that each push carries one trade, whose
    // volume goes to the level of its price and nowhere else: up when the price rose over the
    // trade before, down when it fell, half each at the same price.
    Veko::DynItemData quote;
    const auto copyQuote = [&] {
        const auto quotes = Quotes();
        return quotes && quotes->CopyQuote(Veko::STKPTR(2000, L"au2702"), &quote, sizeof quote);
    };
    ASSERT_TRUE(copyQuote());
    std::set<std::int32_t> directions;
    for (int trade = 0; trade < 10; ++trade) {
        SCOPED_TRACE(trade);
        const double before = quote.Volume;
        const std::int32_t price = quote.Now;
        std::map<std::int32_t, Veko::PVEntry> was;
        for (const auto& [at, level] : display->levels) was[at] = level;
        ASSERT_TRUE(simulator.Tell("next au2702"));
        ASSERT_TRUE(simulator.Tell("pump"));
        ASSERT_TRUE(WaitFor([&] { return copyQuote() && quote.Volume > before && LevelsVolume() == quote.Volume; }))
            << "levels " << LevelsVolume() << ", quote volume " << quote.Volume << " (was " << before << ")";
        const double lots = quote.CurrentVolume;
        EXPECT_EQ(quote.Volume - before, lots);
        const int direct = quote.Now > price ? 1 : quote.Now < price ? 2 : 0;
        EXPECT_EQ(quote.TradeDirect, direct);
        directions.insert(quote.TradeDirect);
        const Veko::PVEntry& level = display->levels.at(quote.Now);
        const Veko::PVEntry& old = was[quote.Now];
        EXPECT_EQ(level.BuyVolume - old.BuyVolume, direct == 1 ? lots : direct == 2 ? 0 : lots / 2);
        EXPECT_EQ(level.SellVolume - old.SellVolume, direct == 2 ? lots : direct == 1 ? 0 : lots / 2);
        for (const auto& [at, other] : display->levels)
            if (at != quote.Now) {
                EXPECT_EQ(other.BuyVolume + other.SellVolume, was[at].BuyVolume + was[at].SellVolume) << at;
            }
    }
    EXPECT_GT(directions.size(), 1u);

    // Trades pushed back to back, each instrument's in the order they came: none is counted
    // twice or lost.
    const double before = QuoteVolume();
    for (int trade = 0; trade < 40; ++trade) {
        ASSERT_TRUE(simulator.Tell("next au2702"));
        ASSERT_TRUE(simulator.Tell("pump"));
    }
    ASSERT_TRUE(WaitFor([&] {
        return copyQuote() && quote.Volume > before && LevelsVolume() == quote.Volume && LevelVolume(quote.Now) > 0;
    })) << "levels " << LevelsVolume() << ", quote volume " << quote.Volume << " (was " << before << ")";
}

TEST_F(PriceVolumeLive, AReinitialisedMarketAndAReconnectEachRebuildTheDistribution)
{
    ASSERT_TRUE(simulator.Tell("advance " + std::to_string(4 * 3600000 + 30 * 60000)));
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(WaitFor([&] { return !display->levels.empty() && LevelsVolume() == QuoteVolume(); }))
        << "levels " << LevelsVolume() << ", quote volume " << QuoteVolume();

    // The server re-initialises the market, which queues it for a re-initialisation after a
    // random delay of minutes; the data component's test instruction runs the queue now. The
    // window learns it from 30007 alone (its market's set) and loads the distribution again.
    const int beforeReinit = display->rebuilds;
    ASSERT_TRUE(simulator.Tell("reinit"));
    const auto instructions =
        Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(instructions);
    instructions->ReloadInstructs({});
    ASSERT_TRUE(instructions->HasInstruct(L"TestMarketReinit"));
    instructions->Execute(L"TestMarketReinit", { { L"MarketID", L"2000" }, { L"ReinitNow", L"true" } }, {});
    ASSERT_TRUE(WaitFor([&] { return display->marketReinits > 0; })) << "30007 never reached the window";
    EXPECT_EQ(display->marketReinits, 1);
    EXPECT_GT(display->rebuilds, beforeReinit);
    ASSERT_TRUE(WaitFor([&] { return !display->levels.empty() && LevelsVolume() == QuoteVolume(); }))
        << "levels " << LevelsVolume() << ", quote volume " << QuoteVolume();

    // The connection drops and the session comes back: again a rebuild, and the levels follow
    // the trades pushed after it.
    const int beforeDrop = display->rebuilds;
    session->SetFlag(true);  // reconnects on its own, as the login component leaves it
    ASSERT_TRUE(simulator.Tell("drop"));
    ASSERT_TRUE(WaitFor([&] { return display->sessionReturns > 0; })) << "the session's return never reached the window";
    EXPECT_GT(display->rebuilds, beforeDrop);
    const double before = QuoteVolume();
    ASSERT_TRUE(simulator.Tell("next au2702"));
    ASSERT_TRUE(simulator.Tell("pump"));
    ASSERT_TRUE(WaitFor([&] { return QuoteVolume() > before && LevelsVolume() == QuoteVolume(); }))
        << "levels " << LevelsVolume() << ", quote volume " << QuoteVolume() << " (was " << before << ")";
    // One reconnection, one return, one re-initialisation: nothing came twice.
    EXPECT_EQ(display->sessionReturns, 1);
    EXPECT_EQ(display->marketReinits, 1);
}

}  // namespace pricevolumelivetest
