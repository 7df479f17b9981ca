// Quote proxies: their message filter, their entries in the container and the shared list, and
// their part in the subscriptions.
#include <gmock/gmock.h>

#include "SubscribeStage.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/window/IDObj.h"
#include "sdk/window/MsgFilter.h"

using namespace subscribetest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// Inside this unnamed namespace these hide the stage's constants of the same names, which the
// using directive makes visible only as if at global scope.
const STKPTR A(1, L"A");
const STKPTR B(1, L"B");
const STKPTR C(2, L"C");

class Proxies : public SubscribeStage {
protected:
    Json::Value List()
    {
        const auto unit = Handle<Utility::JsonDataUnit>::DynamicCast(container->GetService(L"Veko.Proxy.QuoteProxys"));
        // The text stands for a missing entry, so a comparison with the empty object passes only
        // if the list is really there.
        return unit ? unit->GetData() : Json::Value(L"no list");
    }
    static std::wstring IdOf(const Handle<Interface::QuoteProxyI>& proxy)
    {
        return Handle<Interface::IDObjI>::DynamicCast(proxy)->GetID();
    }
    static Handle<Interface::MsgFilterI> FilterOf(const Handle<Interface::QuoteProxyI>& proxy)
    {
        return Handle<Interface::MsgFilterI>::DynamicCast(proxy);
    }
};

std::int32_t FilterQuote(Interface::MsgFilterI& filter, const STKPTR& stock)
{
    // The payload reaches the filter as an untyped pointer, so the object must be of the type that
    // belongs to the message id: a QuotePush here, a DataKey for MsgSeriesData.
    QuotePush push;
    push.Stock = stock;
    return filter.Filter(MsgQuoteUpdate, &push, Json::Value());
}

std::int32_t FilterSeries(Interface::MsgFilterI& filter, DataKey key)
{
    return filter.Filter(MsgSeriesData, &key, Json::Value());
}

TEST_F(Proxies, ANewProxyFiltersNothingAndSubscribesNothingUntilRefreshed)
{
    const auto proxy = service->CreateProxy(Parse(L"{\"AutoUpdate\": true}"));
    ASSERT_TRUE(proxy);
    EXPECT_THAT(FilterOf(proxy)->GetFilteredIds(), IsEmpty());

    proxy->SetStocks({ A });
    // Setting stocks asks nothing of the session, even with AutoUpdate on; the request goes out
    // with the refresh.
    EXPECT_THAT(journal.Take(), IsEmpty());
    service->RefreshSubscriptions(Json::Value());
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 sub 1:A"));
}

TEST_F(Proxies, AProxyWithStocksPassesQuoteUpdatesAboutThemOnly)
{
    const auto proxy = service->CreateProxy(Json::Value());
    proxy->SetStocks({ A, B });
    const auto filter = FilterOf(proxy);

    EXPECT_THAT(filter->GetFilteredIds(), ElementsAre(MsgQuoteUpdate));
    // The filter answers 1 for a message the proxy wants, -1 for one it rejects and 0 for message
    // ids it doesn't judge.
    EXPECT_EQ(FilterQuote(*filter, A), 1);
    // Case and the further stock fields don't matter, but the market does: code A in market 2 is
    // rejected below.
    EXPECT_EQ(FilterQuote(*filter, STKPTR(1, L"b", 9, 9)), 1);
    EXPECT_EQ(FilterQuote(*filter, C), -1);
    EXPECT_EQ(FilterQuote(*filter, STKPTR(2, L"A")), -1);
    EXPECT_EQ(FilterSeries(*filter, Key(A, L"KLine_Day")), -1);
    // Without a payload there is no stock to compare, so a quote update is rejected; for
    // MsgRequestData below, which the filter doesn't judge, a null payload still gives 0.
    EXPECT_EQ(filter->Filter(MsgQuoteUpdate, nullptr, Json::Value()), -1);
    std::wstring text = L"t";
    EXPECT_EQ(filter->Filter(MsgQuoteText, &text, Json::Value()), 0);
    EXPECT_EQ(filter->Filter(MsgRequestData, nullptr, Json::Value()), 0);
    // The normal-centre pair keeps its defaults.
    EXPECT_THAT(filter->GetFilteredMsgIds(), IsEmpty());
    EXPECT_EQ(filter->FilterMsg(MsgQuoteUpdate, Json::Value(), Json::Value()), 0);
}

TEST_F(Proxies, AProxyWithRequestsPassesTheirSeriesButNoQuoteUpdates)
{
    const auto proxy = service->CreateProxy(Json::Value());
    proxy->AddRequest(Key(A, L"KLine_Day"));
    const auto filter = FilterOf(proxy);

    EXPECT_THAT(filter->GetFilteredIds(), ElementsAre(MsgSeriesData));
    EXPECT_EQ(FilterQuote(*filter, A), -1);
    EXPECT_EQ(FilterSeries(*filter, Key(A, L"KLine_Day")), 1);
    EXPECT_EQ(FilterSeries(*filter, Key(A, L"KLine_Day", L"2")), -1);
    EXPECT_EQ(filter->Filter(MsgSeriesData, nullptr, Json::Value()), -1);

    proxy->AddStock(C);
    // The filter was fetched before the stock was added, so the ids have to follow the proxy's
    // present sets.
    EXPECT_THAT(filter->GetFilteredIds(), ElementsAre(MsgQuoteUpdate, MsgSeriesData));
    proxy->ClearRequests();
    proxy->ClearStocks();
    EXPECT_THAT(filter->GetFilteredIds(), IsEmpty());
}

TEST_F(Proxies, ProxiesAreFoundByIdentifierAndListedUntilReleased)
{
    const auto first = service->CreateProxy(Json::Value());
    const auto second = service->CreateProxy(Json::Value());
    const std::wstring firstId = IdOf(first);
    const std::wstring secondId = IdOf(second);
    ASSERT_NE(firstId, secondId);

    // Each member holds what the container answered for the registration.
    Json::Value expected(Json::objectValue);
    // at throws if the proxy was not registered under its identifier, where operator[] would
    // quietly add a zero.
    expected[firstId] = container->answered.at(firstId);
    expected[secondId] = container->answered.at(secondId);
    EXPECT_NE(expected[firstId], expected[secondId]);
    EXPECT_EQ(List(), expected);
    EXPECT_EQ(service->GetProxy(firstId).get(), first.get());

    service->ReleaseProxy(firstId);
    // The test's own handle keeps the object alive; only the entries under its identifier are
    // gone.
    EXPECT_FALSE(service->GetProxy(firstId));
    EXPECT_FALSE(container->GetService(firstId));
    EXPECT_EQ(List().getMemberNames(), std::vector<std::wstring> { secondId });
    EXPECT_EQ(service->GetProxy(secondId).get(), second.get());
}

TEST_F(Proxies, UnknownOrForeignIdentifiersGiveNoProxyAndReleaseNothingElse)
{
    const Handle<Utility::JsonDataUnit> foreign(new Utility::JsonDataUnit());
    container->RegisterService(L"foreign", Handle<Utility::Shared>(foreign));
    const auto proxy = service->CreateProxy(Json::Value());

    // The last three names do exist in the container but hold something other than a proxy.
    // GetProxy must tell them apart, and ReleaseProxy must leave such entries in place.
    for (const wchar_t* id : { L"", L"unknown", L"foreign", L"Veko.Proxy.QuoteProxys", L"Veko.Platform.Service.APIMgr" }) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(service->GetProxy(id));
        service->ReleaseProxy(id);
    }
    EXPECT_EQ(container->GetService(L"foreign").get(), static_cast<Utility::Shared*>(foreign.get()));
    EXPECT_TRUE(GetAPIMgr());
    EXPECT_EQ(List().getMemberNames(), std::vector<std::wstring> { IdOf(proxy) });
}

TEST_F(Proxies, AReleasedProxyKeepsItsStocksSubscribedUntilItIsRemoved)
{
    const auto proxy = service->CreateProxy(Json::Value());
    proxy->SetStocks({ A });
    service->RefreshSubscriptions(Json::Value());
    // Drops the first subscription's line, so the check at the end sees only what came after it.
    // The refresh following the release has to add nothing.
    journal.Take();

    // Release takes the proxy out of the container and the list but leaves it among the
    // subscribers; ending that takes RemoveSubscriber.
    service->ReleaseProxy(IdOf(proxy));
    service->RefreshSubscriptions(Json::Value());
    EXPECT_TRUE(service->IsStockSubscribed(A));

    service->RemoveSubscriber(Handle<Interface::QuoteSubscriberI>::DynamicCast(proxy), Json::Value());
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 unsub 1:A"));
}

TEST_F(Proxies, ShutDownReleasesEveryListedProxy)
{
    const std::wstring first = IdOf(service->CreateProxy(Json::Value()));
    const std::wstring second = IdOf(service->CreateProxy(Json::Value()));

    service->OnStop();

    EXPECT_FALSE(service->GetProxy(first));
    EXPECT_FALSE(service->GetProxy(second));
    EXPECT_EQ(List(), Json::Value(Json::objectValue));
}

TEST_F(Proxies, AProxyNeverRegistersForMessagesItself)
{
    const auto proxy = service->CreateProxy(Json::Value());
    const auto asSubscriber = Handle<Interface::QuoteSubscriberI>::DynamicCast(proxy);
    asSubscriber->Subscribe();
    asSubscriber->Unsubscribe();
    EXPECT_THAT(centre->calls, IsEmpty());
}

TEST_F(Proxies, WithoutAContainerAProxyIsMadeButNotFound)
{
    // Hides the stage's container for this test and ends before the fixture's destructor runs.
    componenttest::ContainerGlobalScope none(nullptr);
    const auto proxy = service->CreateProxy(Json::Value());
    ASSERT_TRUE(proxy);
    EXPECT_FALSE(service->GetProxy(IdOf(proxy)));
    // Without a container, this call and OnStop have nothing to show except that they return.
    service->ReleaseProxy(IdOf(proxy));
    service->OnStop();
}

}  // namespace
