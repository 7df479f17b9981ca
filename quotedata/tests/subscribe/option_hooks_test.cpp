// The calculations a quote push runs: the refreshes asked of the options data centre for an
// option or an option subject, which of a subject's options count as wanted, and the wiring to
// the real centres.
#include <gmock/gmock.h>

#include <utility>

#include "SubscribeStage.h"
#include "bonds/BondsDataCenter.h"
#include "options/OptionsDataCenter.h"
#include "subscribe/PushHooks.h"

using namespace subscribetest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const STKPTR Subject(1000, L"510050");
const STKPTR Call(1100, L"C1");
const STKPTR Put(1100, L"P1");
const STKPTR Far(1100, L"C9");

// Knows one subject with three options and writes each refresh into a list.
class RecordingCentre {
public:
    std::vector<std::wstring> calls;

    bool IsOption(const STKPTR& key) const { return key == Call || key == Put || key == Far; }
    bool IsOptionSubject(const STKPTR& key) const { return key == Subject; }
    std::set<STKPTR> CopyOptionsOfSubject(const STKPTR&) const { return { Call, Put, Far }; }
    void RefreshOptionAnalytics(const STKPTR& option) { calls.push_back(L"analytics " + option.VKCode); }
    void RefreshPreCloseVolatility(const STKPTR& option) { calls.push_back(L"preclose " + option.VKCode); }
    void RefreshSubjectOptions(const STKPTR& subject, const std::set<STKPTR>& options)
    {
        std::wstring line = L"subject " + subject.VKCode;
        // Options come in set order, so the expected text is fixed: Call and Put read "subject
        // 510050 C1 P1".
        for (const STKPTR& option : options) line += L" " + option.VKCode;
        calls.push_back(line);
    }
};

TEST(OptionRefreshes, EachKindOfStockAsksForItsOwnRefreshes)
{
    struct Case {
        STKPTR stock;
        bool isNewStatic;
        std::vector<std::wstring> calls;
    };
    // A subject is offered all three options, the filter drops Far, and what is left goes into one
    // subject refresh; with new static data a preclose refresh follows for each option kept. The
    // last row shares the subject's market 1000, so the market alone doesn't make a stock a
    // subject.
    const Case cases[] = {
        { Call, false, { L"analytics C1" } },
        { Call, true, { L"analytics C1", L"preclose C1" } },
        { Subject, false, { L"subject 510050 C1 P1" } },
        { Subject, true, { L"subject 510050 C1 P1", L"preclose C1", L"preclose P1" } },
        { STKPTR(1000, L"600000"), true, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stock.VKCode);
        RecordingCentre centre;
        std::set<STKPTR> offered;
        RefreshOptionsOnPush(centre, c.stock, c.isNewStatic, [&](std::set<STKPTR> options) {
            // Copied before Far is erased, so the count below shows what went into the filter, not
            // what came out.
            offered = options;
            options.erase(Far);
            return options;
        });
        EXPECT_EQ(centre.calls, c.calls);
        // An option is refreshed without asking the filter, so nothing was offered for it.
        EXPECT_EQ(offered.size(), c.stock == Subject ? 3u : 0u);
    }
}

TEST(OptionRefreshes, ASubjectWithNoWantedOptionStillRefreshesAnEmptyList)
{
    RecordingCentre centre;
    RefreshOptionsOnPush(centre, Subject, true, [](std::set<STKPTR>) { return std::set<STKPTR>(); });
    // No preclose line, although isNewStatic is true: those run per kept option, and none was
    // kept.
    EXPECT_THAT(centre.calls, ElementsAre(L"subject 510050"));
}

// A subscriber that shows only its sets, as another library's subscriber might.
class PlainSubscriber : public Interface::QuoteSubscriberI {
public:
    std::set<STKPTR> stocks;
    std::set<DataKey> requests;
    std::set<STKPTR> GetStocks() override { return stocks; }
    std::set<DataKey> GetRequests() override { return requests; }
    void Subscribe() override {}
    void Unsubscribe() override {}
};

class WantedOptions : public SubscribeStage {};

TEST_F(WantedOptions, AnOptionIsWantedByAStockOrARequestOfAnySubscriber)
{
    // The code differs from Call in case only and still counts as a want for it.
    Add(Subscriber({ STKPTR(1100, L"c1") }), Parse(L"{\"AutoUpdate\": false}"));
    const Handle<PlainSubscriber> plain(new PlainSubscriber());
    plain->requests = { Key(Put, L"Tick") };
    service->AddSubscriber(Handle<Interface::QuoteSubscriberI>(plain), Parse(L"{\"AutoUpdate\": false}"));

    EXPECT_EQ(service->KeepWanted({ Call, Put, Far }), (std::set<STKPTR> { Call, Put }));
    // The service isn't told of this change, yet the next answer follows it: KeepWanted has to
    // read each subscriber's sets when called, not remember them from AddSubscriber. Put falls out
    // with its request, and Far comes in as a stock.
    plain->requests.clear();
    plain->stocks = { Far };
    EXPECT_EQ(service->KeepWanted({ Call, Put, Far }), (std::set<STKPTR> { Call, Far }));
    EXPECT_THAT(service->KeepWanted({}), IsEmpty());
}

TEST_F(WantedOptions, WithoutSubscribersNoOptionIsWanted)
{
    EXPECT_THAT(service->KeepWanted({ Call, Put }), IsEmpty());
}

TEST_F(WantedOptions, PushesReachTheRealCentresOfTheRegistry)
{
    const Handle<OptionsDataCenter> options(new OptionsDataCenter());
    const Handle<BondsDataCenter> bonds(new BondsDataCenter());
    QuoteSubscribeSvc::Environment env;
    env.dataCentre = [&](int type) {
        centresAsked.push_back(type);
        if (type == DataCenterRegistry::OptionsType) return DataCenterRegistry::CentreHandle(options);
        return DataCenterRegistry::CentreHandle(bonds);
    };
    service->SetEnvironment(std::move(env));
    Add(Subscriber({ Subject }), Parse(L"{\"AutoUpdate\": false}"));
    DynItemData block;

    // Empty centres know no option: the push goes out all the same.
    service->PushQuote(Subject, Parse(L"{\"IsNewStatic\": true, \"IsNewQuote\": true}"), &block);
    EXPECT_THAT(centresAsked, ElementsAre(DataCenterRegistry::OptionsType, DataCenterRegistry::BondsType));
    ASSERT_EQ(centre->posted.size(), 1u);
    EXPECT_TRUE(centre->Payload<QuotePush>(0).Quote);
}

TEST_F(WantedOptions, PushesAskForTheCentresAgainOnlyWhenTheGenerationMoves)
{
    Handle<BondsDataCenter> bonds;
    std::uint64_t generation = 5;
    QuoteSubscribeSvc::Environment env;
    env.dataCentre = [&](int type) {
        centresAsked.push_back(type);
        return type == DataCenterRegistry::BondsType ? DataCenterRegistry::CentreHandle(bonds)
                                                     : DataCenterRegistry::CentreHandle();
    };
    env.centreGeneration = [&] { return generation; };
    service->SetEnvironment(std::move(env));
    const Json::Value flags = Parse(L"{\"IsNewQuote\": true}");
    DynItemData block;
    // Returns what two pushes asked for, starting from an empty list. Two entries therefore mean
    // that the first push asked for both types and the second used the kept answers.
    const auto pushTwice = [&] {
        centresAsked.clear();
        service->PushQuote(Subject, flags, &block);
        service->PushQuote(Call, flags, &block);
        return centresAsked;
    };

    // First no centre at all, then a bonds centre, then another one.
    EXPECT_THAT(pushTwice(), ElementsAre(DataCenterRegistry::OptionsType, DataCenterRegistry::BondsType));
    // An empty answer is kept too: without a centre and with the generation still 5, nothing is
    // asked again.
    EXPECT_THAT(pushTwice(), IsEmpty());
    bonds = new BondsDataCenter();
    // Without the new generation the service would go on with the answer it kept, here no centre.
    ++generation;
    // Updates of the first rounds are still undelivered, yet the data centres are asked for: that
    // happens at the push, not when its update goes out.
    EXPECT_THAT(pushTwice(), ElementsAre(DataCenterRegistry::OptionsType, DataCenterRegistry::BondsType));
    EXPECT_THAT(pushTwice(), IsEmpty());
    // The test keeps the old centre so that its reference count can be read later. One reference
    // is this handle; a second would be the service's.
    const Handle<BondsDataCenter> first = std::exchange(bonds, Handle<BondsDataCenter>(new BondsDataCenter()));
    ++generation;
    EXPECT_THAT(pushTwice(), ElementsAre(DataCenterRegistry::OptionsType, DataCenterRegistry::BondsType));
    // The replaced centre is no longer kept.
    EXPECT_EQ(first->GetRef(), 1);
    // Each instrument's next update goes out once the one before was delivered.
    while (!centre->posted.empty()) centre->Deliver();
    // Five pushTwice calls came before, each with two pushes of one message: 5 x 2 = 10.
    EXPECT_EQ(centre->recycled, 10);

    // A source given without a generation is asked on every push.
    QuoteSubscribeSvc::Environment plain;
    plain.dataCentre = [&](int type) {
        centresAsked.push_back(type);
        return DataCenterRegistry::CentreHandle();
    };
    service->SetEnvironment(std::move(plain));
    // 2 is the options type and 1 the bonds type; both pushes ask for both.
    EXPECT_THAT(pushTwice(), ElementsAre(2, 1, 2, 1));
}

TEST_F(WantedOptions, ACalculationSwitchedOnLaterAsksForItsCentreAtTheSameGeneration)
{
    QuoteSubscribeSvc::Environment env;
    env.dataCentre = [&](int type) {
        centresAsked.push_back(type);
        return DataCenterRegistry::CentreHandle();
    };
    env.centreGeneration = [] { return std::uint64_t { 9 }; };
    service->SetEnvironment(std::move(env));
    const Json::Value flags = Parse(L"{\"IsNewQuote\": true}");
    DynItemData block;

    container->tree[QuoteSubscribeSvc::BondCalcAddress] = false;
    // The switch counts from the next OnStart, so the tree is set before it. With bonds off, two
    // pushes ask for the options centre once.
    service->OnStart();
    service->PushQuote(Call, flags, &block);
    service->PushQuote(Call, flags, &block);
    EXPECT_THAT(centresAsked, ElementsAre(DataCenterRegistry::OptionsType));
    // With the entry gone the container answers with the caller's default, which has to switch the
    // bond calculation on.
    container->tree.clear();
    service->OnStart();
    service->PushQuote(Call, flags, &block);
    service->PushQuote(Call, flags, &block);
    // The list was not cleared in between: the first 2 is left from before, then the first push
    // after OnStart asks for 2 and 1 although the generation is still 9, and the second push asks
    // for nothing.
    EXPECT_THAT(centresAsked, ElementsAre(2, 2, 1));
}

}  // namespace
