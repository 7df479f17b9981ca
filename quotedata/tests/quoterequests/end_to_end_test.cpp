// One history request through the real stores and a quote session logged in to the quote
// simulator: the answer is decoded, merged into the history cache and announced as 30002.
#include <gtest/gtest.h>

#include <mutex>

#include "../../../quotecom/tests/qsession/qsession_support.h"
#include "../../../quotecom/tests/support/shipped_templates.h"
#include "../../../quotecom/tests/support/subscribe_service.h"
#include "../support/ScratchRoot.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "blocks/BlockMgr.h"
#include "quotecom/decoder/install_decoders.h"
#include "quotecom/decoder/veko_decoder.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/kernel/MsgRecycleI.h"
#include "series/HisDataCache.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "tables/MarketTable.h"

namespace {

using qsessiontest::WaitUntil;
using Veko::DataKey;
using Veko::STKPTR;
using Veko::Utility::Handle;

// The service's request slots, with a post of 30002 when data arrived.
class SubscriptionStandIn : public quotetest::RecordingSubscribeSvc, public Veko::Interface::MsgRecycleI {
public:
    std::int32_t RequestData(const DataKey& key, const Json::Value& options) override
    {
        return service->RequestData(key, options);
    }
    bool RequestWeightData(std::int32_t marketId, const std::wstring& code, const Json::Value& options) override
    {
        return service->RequestWeightData(marketId, code, options);
    }
    void PushRequestData(const DataKey& key, const Json::Value&) override
    {
        PostHPMsg(Veko::MsgRequestData, new DataKey(key), nullptr, Handle<Veko::Interface::MsgRecycleI>(this));
    }
    void Recycle(std::uint32_t msgId, void* data) override
    {
        if (msgId == Veko::MsgRequestData) delete static_cast<DataKey*>(data);
    }

    Handle<Veko::QuoteSubscribeSvc> service { new Veko::QuoteSubscribeSvc };
};

class QuoteRequestEndToEnd : public ScratchRoot {
protected:
    void SetUp() override
    {
        ScratchRoot::SetUp();
        stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
        stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        ASSERT_TRUE(stage.StartSim());
        Veko::QuoteCom::ConnectMgr::Instance().Start();
        // The answers are decoded by the process's templates through the installed decoders.
        ASSERT_TRUE(Veko::QuoteCom::GetTemplateParser().LoadOnce(quotetest::ShippedTemplateFile()));
        session = new Veko::QuoteCom::QuoteSession;
        Veko::QuoteCom::QuoteAnswerDecoders decoders = qsessiontest::SimDecoders();
        Veko::QuoteCom::InstallPacketDecoders(decoders);
        session->SetDecoders(decoders);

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
        session->Logout(Json::Value());
        session->Dispose();
        Veko::QuoteCom::ConnectMgr::Instance().Stop();
        stage.quoteSim->Stop();
        Veko::QuoteCom::VekoDecoder::GetInstance().StopWorkers();
        stage.hp->RecycleAll();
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
        ScratchRoot::TearDown();
    }

    bool LoginActive()
    {
        Json::Value settings(Json::objectValue);
        settings[L"Address"] = L"127.0.0.1";
        settings[L"Port"] = stage.quoteSim->Port();
        settings[L"PushPort"] = stage.quoteSim->PushPort();
        settings[L"Username"] = L"u";
        settings[L"Password"] = L"";
        settings[L"BrokerID"] = 9;
        settings[L"SoftwareVersion"] = 1;
        settings[L"SoftwareID"] = 2;
        return session->Login(settings) && WaitUntil([&] { return session->GetStatus() == 5; });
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
    std::vector<std::string> Sent(int type)
    {
        std::vector<std::string> sent;
        for (const auto& entry : stage.quoteSim->Log()->Snapshot())
            if (entry.server == "quote" && entry.type == type) sent.push_back(qsessiontest::Joined(entry));
        return sent;
    }
    std::size_t CachedBars(const DataKey& key)
    {
        Veko::Bytes bars;
        Veko::HisDataCache::Instance().GetSeries(key, bars);
        return bars.size() / Veko::KLineBar::Size;
    }

    qsessiontest::SessionStage stage;
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<SubscriptionStandIn> subscriptions { new SubscriptionStandIn };
    Handle<Veko::QuoteCom::QuoteSession> session;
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
    ASSERT_EQ(Sent(183).size(), 1u);
    EXPECT_EQ(Sent(183)[0], "1=13|2=0|3=2000|4=rb2701|9=10");
    ASSERT_EQ(CachedBars(day), 10u);

    // Ten bars cover a count of 10: the next request asks for the ten days before the oldest.
    Veko::Bytes bars;
    Veko::HisDataCache::Instance().GetSeries(day, bars);
    Veko::Utility::VirDate before = Veko::KLineBar::Decode(bars.data()).DateTime;
    before.PrevDay();
    ASSERT_EQ(subscriptions->RequestData(day, options), 0);
    ASSERT_TRUE(WaitUntil([&] { return Posted().size() == 2; }));
    ASSERT_EQ(Sent(183).size(), 2u);
    EXPECT_EQ(Sent(183)[1], "1=13|2=0|3=2000|4=rb2701|7=" + std::to_string(before.Year * 10000 + before.Month * 100 + before.Day) + "|9=10");
    EXPECT_EQ(CachedBars(day), 20u);
}

TEST_F(QuoteRequestEndToEnd, WeightDataGoesOutForTheStockOfItsMarket)
{
    ASSERT_TRUE(LoginActive());
    EXPECT_TRUE(subscriptions->RequestWeightData(2000, L"rb2701", Json::Value()));
    ASSERT_TRUE(WaitUntil([&] { return !Sent(183).empty(); }));
    EXPECT_EQ(Sent(183)[0], "1=14|2=2000|3=rb2701");
    // No session serves a market the tables do not know.
    EXPECT_FALSE(subscriptions->RequestWeightData(9, L"rb2701", Json::Value()));
}

}  // namespace
