// History requests through the quote subscription service, the real stores and a quote session
// logged in to the quote simulator: the answer is decoded, merged into the history cache and
// announced by the service as 30002.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "../../../quotecom/tests/qsession/qsession_support.h"
#include "../../../quotecom/tests/support/shipped_templates.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "blocks/BlockMgr.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "quotecom/decoder/install_decoders.h"
#include "quotecom/decoder/veko_decoder.h"
#include "series/HisDataCache.h"
#include "sdk/quote/SeriesRecords.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "tables/MarketTable.h"

namespace {

using qsessiontest::WaitUntil;
using Veko::DataKey;
using Veko::STKPTR;
using Veko::Utility::Handle;

// A logged-in session over the simulator, the real base quote data service and stores in a
// private data folder.
class QuoteRequestEndToEnd : public qsessiontest::QuoteSessionFixture {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(std::filesystem::path(root.Path()) / "bin");
        platform::SetProgramFolderForTesting(root.Path() + L"/bin");
        QuoteSessionFixture::SetUp();
        // The answers are decoded by the process's templates through the installed decoders.
        ASSERT_TRUE(Veko::QuoteCom::GetTemplateParser().LoadOnce(quotetest::ShippedTemplateFile()));
        Veko::QuoteCom::QuoteAnswerDecoders decoders = qsessiontest::SimDecoders();
        Veko::QuoteCom::InstallPacketDecoders(decoders);
        session->SetDecoders(decoders);
        stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
        stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));

        base->AddMarket(2000);
        Veko::BaseItemData item;
        item.MarketID = 2000;
        item.VKCode = L"rb2701";
        item.PriceRate = 1;
        base->AddItem(item);
        ASSERT_TRUE(base->SetMarketAttachment(2000, Handle<Veko::Interface::SessionI>(session.get())));
    }
    void TearDown() override
    {
        QuoteSessionFixture::TearDown();
        Veko::QuoteCom::VekoDecoder::GetInstance().StopWorkers();
        base->SetMarketAttachment(2000, Handle<Veko::Interface::SessionI>());
        Veko::HisDataCache::Instance().ClearMarket(2000);
        Veko::HisDataCache::Instance().SaveQueue().TakeAll();
        Veko::BlockMgr::DestroyInstance();
        {
            std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
            Veko::MarketTable::Instance().ClearMarkets();
        }
        stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
        platform::SetProgramFolderForTesting(L"");
    }

    // The keys posted as 30002 so far.
    std::vector<DataKey> Posted()
    {
        std::lock_guard<std::mutex> guard(stage.hp->lock);
        std::vector<DataKey> keys;
        for (const auto& call : stage.hp->calls)
            if (call.operation == "PostAsync" && call.msgId == Veko::MsgRequestData && call.data)
                keys.push_back(*static_cast<DataKey*>(call.data));
        return keys;
    }
    std::vector<std::string> Sent()
    {
        std::vector<std::string> sent;
        for (const auto& entry : Requests("quote", 183)) sent.push_back(qsessiontest::Joined(entry));
        return sent;
    }
    std::size_t CachedBars(const DataKey& key)
    {
        Veko::Bytes bars;
        Veko::HisDataCache::Instance().GetSeries(key, bars);
        return bars.size() / Veko::KLineBar::Size;
    }

    quotetest::ScratchFolder root;
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<Veko::QuoteSubscribeSvc> subscriptions { new Veko::QuoteSubscribeSvc };
};

TEST_F(QuoteRequestEndToEnd, ADailyRequestComesBackAsRequestedDataAndPagesBackAfterwards)
{
    ASSERT_TRUE(LoginActive());
    DataKey day;
    day.Stock = STKPTR(2000, L"rb2701");
    day.DataType = L"KLine_Day";
    Json::Value options(Json::objectValue);
    options[L"Count"] = 10;

    ASSERT_EQ(subscriptions->RequestData(day, options), 0);
    ASSERT_TRUE(WaitUntil([&] { return !Posted().empty(); }));
    ASSERT_EQ(Posted().size(), 1u);
    EXPECT_EQ(Posted()[0], day);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], "1=13|2=0|3=2000|4=rb2701|9=10");
    ASSERT_EQ(CachedBars(day), 10u);

    // Ten bars cover a count of 10: the next request asks for the ten days before the oldest.
    Veko::Bytes bars;
    Veko::HisDataCache::Instance().GetSeries(day, bars);
    Veko::Utility::VirDate before = Veko::KLineBar::Decode(bars.data()).DateTime;
    before.PrevDay();
    ASSERT_EQ(subscriptions->RequestData(day, options), 0);
    ASSERT_TRUE(WaitUntil([&] { return Posted().size() == 2; }));
    ASSERT_EQ(Sent().size(), 2u);
    const int endDate = before.Year * 10000 + before.Month * 100 + before.Day;
    EXPECT_EQ(Sent()[1], "1=13|2=0|3=2000|4=rb2701|7=" + std::to_string(endDate) + "|9=10");
    EXPECT_EQ(CachedBars(day), 20u);
}

// The trend of an earlier day through the service, the session's decoder and the cache: the
// points carry the day's running volume, so one less the one before is the model's minute.
TEST_F(QuoteRequestEndToEnd, AnEarlierTrendsPointsDifferByTheModelsMinuteVolumes)
{
    ASSERT_TRUE(LoginActive());
    const struct {
        const char* from;     // the date asked
        int offset;           // calendar days back
        int day;              // the day answered
    } cases[] = { { "20261109", 4, 20261105 },    // Monday: the Thursday before
                  { "20261110", 1, 20261109 } };  // Tuesday: the Monday
    for (const auto& k : cases) {
        DataKey key;
        key.Stock = STKPTR(2000, L"rb2701");
        key.DataType = L"HisTrend";
        key.Date = platform::Utf8ToWide(k.from);
        Json::Value options(Json::objectValue);
        options[L"Offset"] = k.offset;
        const std::size_t before = Sent().size();
        ASSERT_EQ(subscriptions->RequestData(key, options), 0);
        ASSERT_TRUE(WaitUntil([&] { return Sent().size() == before + 1; }));
        EXPECT_EQ(Sent().back(), std::string("1=11|2=2000|3=rb2701|4=") + k.from + "|5=1|8=" + std::to_string(k.offset));

        const auto expected = stage.model->Trend("rb2701", k.day);
        ASSERT_FALSE(expected.empty());
        // Cached under the day answered, or as the current trend while the market's day is unset.
        DataKey dated = key;
        dated.Date = std::to_wstring(k.day);
        DataKey current = key;
        current.DataType = L"Trend";
        current.Date.clear();
        std::vector<Veko::TrendPoint> points;
        ASSERT_TRUE(WaitUntil([&] {
            for (const DataKey& candidate : { dated, current }) {
                Veko::Bytes bytes;
                Veko::HisDataCache::Instance().GetSeries(candidate, bytes);
                points = Veko::DecodeRecords<Veko::TrendPoint>(bytes);
                if (points.size() == expected.size())
                    return true;
            }
            return false;
        })) << k.day << ": " << points.size() << " points";
        for (std::size_t i = 1; i < points.size(); ++i)
            ASSERT_EQ(points[i].Volume - points[i - 1].Volume, double(expected[i].volume)) << k.day << " " << i;
        EXPECT_EQ(points.back().Volume, double(expected.back().totalVolume));
        EXPECT_EQ(points.back().DateTime.Day, k.day % 100);
        Veko::HisDataCache::Instance().ClearMarket(2000);
    }
}

// After the close, au2702's whole day (its night session first) comes over several pages of
// ticks down to serial 0.
TEST_F(QuoteRequestEndToEnd, AWholeDayOfTicksArrivesOverSeveralPages)
{
    Veko::BaseItemData item;
    item.MarketID = 2000;
    item.VKCode = L"au2702";
    item.PriceRate = 100;
    base->AddItem(item);
    stage.clock->Set(sim::market::TimeOf(20261110, 15 * 60 + 30));
    ASSERT_TRUE(LoginActive());
    const auto expected = stage.model->Ticks("au2702", 20261110);
    ASSERT_GT(expected.size(), 6000u);

    DataKey key;
    key.Stock = STKPTR(2000, L"au2702");
    key.DataType = L"Tick";
    Json::Value options(Json::objectValue);
    options[L"Count"] = 3000;
    // Each request pages back from the oldest tick held, as a chart scrolled back does.
    std::vector<Veko::TickRecord> ticks;
    for (int page = 0; page < 10; ++page) {
        const std::size_t sent = Sent().size(), held = ticks.size();
        if (subscriptions->RequestData(key, options) != 0)
            break;  // nothing before serial 0
        ASSERT_TRUE(WaitUntil([&] {
            Veko::Bytes bytes;
            Veko::HisDataCache::Instance().GetSeries(key, bytes);
            ticks = Veko::DecodeRecords<Veko::TickRecord>(bytes);
            return Sent().size() > sent && ticks.size() > held;
        })) << page << ": " << ticks.size() << " of " << expected.size();
    }
    EXPECT_GE(Sent().size(), 3u);
    ASSERT_EQ(ticks.size(), expected.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        ASSERT_EQ(ticks[i].Serial, int(i));
        ASSERT_EQ(ticks[i].Now, expected[i].price) << i;
    }
    EXPECT_EQ(ticks.front().DateTime.Day, 9);  // the night before
}

TEST_F(QuoteRequestEndToEnd, WeightDataGoesOutForTheStockOfItsMarket)
{
    ASSERT_TRUE(LoginActive());
    EXPECT_TRUE(subscriptions->RequestWeightData(2000, L"rb2701", Json::Value()));
    ASSERT_TRUE(WaitUntil([&] { return !Sent().empty(); }));
    EXPECT_EQ(Sent()[0], "1=14|2=2000|3=rb2701");
    // No session serves a market the tables do not know.
    EXPECT_FALSE(subscriptions->RequestWeightData(9, L"rb2701", Json::Value()));
}

}  // namespace
