// The charts' subscription fake feeds a real quote subscriber all five kinds of push.
#include <gtest/gtest.h>

#include "component/ComponentFakes.h"
#include "kernel/Container.h"
#include "testing/RecordingQuoteSubscribeSvc.h"

namespace quote_subscribe_fake_test {

using chartstest::RecordingQuoteSubscribeSvc;
using Veko::Utility::Handle;

// Each callback appends the message number of its own kind, so the one vector shows which pushes
// arrived and in what order.
class CountingSubscriber : public Veko::Kernel::QuoteSubscriber {
public:
    std::vector<std::uint32_t> seen;
    std::wstring text;
    void OnQuoteUpdate(const Veko::QuotePush*, const Json::Value&) override { seen.push_back(Veko::MsgQuoteUpdate); }
    void OnRequestData(const Veko::DataKey*, const Json::Value&) override { seen.push_back(Veko::MsgRequestData); }
    void OnSeriesData(const Veko::DataKey*, const Json::Value&) override { seen.push_back(Veko::MsgSeriesData); }
    void OnText(const std::wstring* pushed, const Json::Value&) override
    {
        seen.push_back(Veko::MsgQuoteText);
        // The text is copied out of the pointer, so the later check does not depend on how long
        // the pushed string lives.
        text = *pushed;
    }
    void OnRecord(const Veko::STKPTR*, const Json::Value&) override { seen.push_back(Veko::MsgQuoteRecord); }
};

TEST(QuoteSubscribeFakeTest, SubscribersGetEveryPushAndRequestsAreRecorded)
{
    Handle<Veko::Kernel::Container> container(new Veko::Kernel::Container);
    componenttest::ContainerGlobalScope scope(container.get());
    Handle<componenttest::CountingAPIMgr> registry(new componenttest::CountingAPIMgr(*container));
    container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
    Handle<RecordingQuoteSubscribeSvc> service(new RecordingQuoteSubscribeSvc);
    // The subscriber is handed no service. It can only reach this one through the current
    // container and its registry, so both registrations come before Subscribe.
    registry->RegisterAPI(service);

    Handle<CountingSubscriber> subscriber(new CountingSubscriber);
    const Veko::STKPTR stock(1, L"IF2406");
    subscriber->AddStock(stock);
    subscriber->Subscribe();
    ASSERT_EQ(service->Subscribers().size(), 1u);
    EXPECT_TRUE(service->IsStockSubscribed(stock));

    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = L"KLine_Day";
    service->RequestData(key, Json::Value());
    service->PushQuote(stock, Json::Value(), nullptr);
    service->PushRequestData(key, Json::Value());
    service->PushSeries(key);
    service->PushText(L"task-7", Json::Value());
    service->PushRecord(stock, Json::Value());
    // The pushes run as quote, request data, series, text and record, which gives 30001 to 30005
    // in rising order. The RequestData call before them adds nothing here; it shows up in Requests
    // instead.
    EXPECT_EQ(subscriber->seen, (std::vector<std::uint32_t> { 30001, 30002, 30003, 30004, 30005 }));
    EXPECT_EQ(subscriber->text, L"task-7");
    ASSERT_EQ(service->Requests().size(), 1u);
    EXPECT_EQ(service->Requests()[0].request.DataType, L"KLine_Day");

    subscriber->Unsubscribe();
    EXPECT_TRUE(service->Subscribers().empty());
    // A push with nobody subscribed must leave the count at the five from before. Without this
    // push the check would hold even if Unsubscribe did nothing.
    service->PushText(L"late", Json::Value());
    EXPECT_EQ(subscriber->seen.size(), 5u);
}

}  // namespace quote_subscribe_fake_test
