// A calculation whose formula reads another cycle, over ZRCom and ZRData in process and a quote
// session logged in to the quote simulator: the first calculation subscribes the day series,
// the simulator answers, and the next calculation carries its daily closes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>

#include "../../../quotecom/tests/qsession/qsession_support.h"
#include "../../../quotecom/tests/support/shipped_templates.h"
#include "LayersStage.h"
#include "charts/layers/CalcIfWrapper.h"
#include "charts/layers/VkDataReady.h"
#include "quotecom/decoder/install_decoders.h"
#include "quotecom/decoder/veko_decoder.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace live_peer_test {

using layerstest::Key;
using qsessiontest::WaitUntil;
using Veko::DataKey;
using Veko::STKPTR;
using Veko::Utility::Handle;

// Joins two worlds in one fixture: the quote session from the base fixture, which talks to the
// simulator, and the charts stage, whose registry gets the real base data and subscription
// services. Requests made by a calculation therefore reach the simulator, and the answers land in
// the same data service the calculation reads.
class LivePeer : public qsessiontest::QuoteSessionFixture {
protected:
    void SetUp() override
    {
        // The program folder is pointed into the scratch folder before the base SetUp runs, so the
        // session set-up already sees it.
        std::filesystem::create_directories(std::filesystem::path(root.Path()) / "bin");
        platform::SetProgramFolderForTesting(root.Path() + L"/bin");
        QuoteSessionFixture::SetUp();
        // A fatal failure here ends SetUp at once. The test body is then skipped, but gtest still
        // calls TearDown.
        ASSERT_TRUE(Veko::QuoteCom::GetTemplateParser().LoadOnce(quotetest::ShippedTemplateFile()));
        // The set starts from the simulator's decoders and is completed with the packet decoders
        // before the session receives it.
        Veko::QuoteCom::QuoteAnswerDecoders decoders = qsessiontest::SimDecoders();
        Veko::QuoteCom::InstallPacketDecoders(decoders);
        session->SetDecoders(decoders);
        stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
        stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        layerstest::LoadLayersIndicators();
        // The stage's time service converts no zones.
        GetUIPropertyMgr()->settings.timeZone = 0;

        // The market comes first, then its contract, then the attachment that ties market 2000 to
        // the logged-in session. The test's keys use the same market number and code.
        base->AddMarket(2000);
        Veko::BaseItemData item;
        item.MarketID = 2000;
        item.VKCode = L"rb2705";
        item.PriceRate = 1;
        base->AddItem(item);
        ASSERT_TRUE(base->SetMarketAttachment(2000, Handle<Veko::Interface::SessionI>(session.get())));
    }
    void TearDown() override
    {
        // The calculation goes first, while the session, the caches and the registered services it
        // works with still exist.
        wrapper.reset();
        QuoteSessionFixture::TearDown();
        Veko::QuoteCom::VekoDecoder::GetInstance().StopWorkers();
        base->SetMarketAttachment(2000, Handle<Veko::Interface::SessionI>());
        // The session is down and the decoder workers are stopped by now, so a late answer cannot
        // fill the cache again. These singletons outlive the test and would carry its day series
        // into the next one.
        Veko::HisDataCache::Instance().ClearMarket(2000);
        // The returned entries are dropped on purpose: this empties the queue without saving
        // anything.
        Veko::HisDataCache::Instance().SaveQueue().TakeAll();
        Veko::BlockMgr::DestroyInstance();
        {
            // The guard has its own block, so the table lock is released before the services are
            // unregistered.
            std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
            Veko::MarketTable::Instance().ClearMarkets();
        }
        stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
        // A fixed 8 is put back, not a value remembered from SetUp.
        GetUIPropertyMgr()->settings.timeZone = 8;
        platform::SetProgramFolderForTesting(L"");
    }

    // Searches the stage's recorded posts for a data request message carrying this key. The lock
    // is held for the whole scan because the answer can be posted while the test is polling.
    bool Posted(const DataKey& key)
    {
        std::lock_guard<std::mutex> guard(stage.hp->lock);
        // The operation, message id and null checks must precede the cast: the payload is an
        // untyped pointer and is read as a DataKey only for this message.
        for (const auto& call : stage.hp->calls)
            if (call.operation == "PostAsync" && call.msgId == Veko::MsgRequestData && call.data &&
                *static_cast<DataKey*>(call.data) == key)
                return true;
        return false;
    }
    // Copies the first output line, one entry per value. Results that are no number become NaN
    // instead of being left out, so positions stay aligned with the output.
    std::vector<double> Line()
    {
        _outputdata* out = nullptr;
        const int count = wrapper->GetOutput(&out, 0, nullptr);
        std::vector<double> values;
        for (int i = 0; i < count; ++i) {
            const CalcParam* value = GetOutputValue(out, 0, i);
            values.push_back(CalcParamIsNumber(*value) ? CalcParamToDouble(*value) : NAN);
        }
        return values;
    }

    quotetest::ScratchFolder root;
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<Veko::QuoteSubscribeSvc> subscriptions { new Veko::QuoteSubscribeSvc };
    // Declared after the services, so it is destroyed before them even if TearDown has not reset
    // it.
    std::unique_ptr<CCalcIfWrapper> wrapper;
};

TEST_F(LivePeer, AnotherCycleArrivesFromTheSimulatorForTheNextCalculation)
{
    ASSERT_TRUE(LoginActive());
    const DataKey minutes = Key(2000, L"rb2705", L"KLine_5Min");
    const DataKey day = Key(2000, L"rb2705", L"KLine_Day");
    // Steps of six hours spread the 30 bars over a little more than seven days, so the line can
    // meet several daily closes.
    const std::vector<Veko::KLineBar> bars = layerstest::Bars(Veko::Utility::VirDate(2026, 11, 2, 9, 5, 0), 30, 6 * 60);

    wrapper = std::make_unique<CCalcIfWrapper>();
    wrapper->Setup(minutes, L"TOTHER", L"");
    wrapper->SetBars(0, 0, bars.data(), static_cast<int>(bars.size()));
    ASSERT_TRUE(wrapper->Calculate(true, 0));
    for (const double value : Line()) EXPECT_TRUE(std::isnan(value)) << "nothing loaded yet";
    // The calculation itself must have left this request behind; the test never subscribes the day
    // series directly.
    ASSERT_TRUE(wrapper->GetFeeder()->GetSubscriber()->HasRequest(day));

    ASSERT_TRUE(WaitUntil([&] { return Posted(day); })) << "the simulator's answer to the day request";
    // This stage's centre records posts without delivering them: the agents get theirs here.
    Veko::DataAgentMgr::Instance()->OnRequestData(day);
    std::int32_t count = 0;
    // With no buffer the call only reports the record count. The buffer is then sized by the
    // record's Size and filled by a second call.
    ASSERT_GT(base->GetSeriesData(day, nullptr, 0, &count), 0);
    Veko::Bytes bytes(static_cast<std::size_t>(count) * Veko::KLineBar::Size);
    base->GetSeriesData(day, bytes.data(), static_cast<std::int32_t>(bytes.size()), &count);
    std::set<double> closes;
    for (const Veko::KLineBar& bar : Veko::DecodeRecords<Veko::KLineBar>(bytes)) closes.insert(bar.Close);
    ASSERT_FALSE(closes.empty());

    // The same minute bars are set again, so the arrived day series is what differs from the first
    // calculation.
    wrapper->SetBars(0, 0, bars.data(), static_cast<int>(bars.size()));
    ASSERT_TRUE(wrapper->Calculate(true, 0));
    int carried = 0;
    for (const double value : Line()) {
        if (std::isnan(value)) continue;
        EXPECT_TRUE(closes.count(value)) << value << " is no daily close of the simulator";
        ++carried;
    }
    // Bars without a daily value are skipped above, so a line of nothing but NaN would pass the
    // loop. This makes sure at least one close was carried.
    EXPECT_GT(carried, 0);
}

}  // namespace live_peer_test
