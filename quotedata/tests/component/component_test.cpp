/*
 * Takes the data component through initialise, start, stop and uninitialise and compares what
 * reaches the services, the disk and the shared managers with fixed expectations. Each fixture
 * builds on ComponentStage, which supplies the container, the journal of service calls and the
 * component made by Make. The snapshot tests go through the market table and the files below
 * DataPath, and the message tests feed HandleHPMsg, OnHPMsg and OnVekoNotify and look at counting
 * agents or at ReinitTaskMgr. Much of the state lives in singletons that outlast a component, so
 * several tests check what Stop and Uninitialize leave in them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../blocks/BlockFixtures.h"
#include "ComponentStage.h"
#include "reinit/ReinitEnv.h"
#include "quotetables/TableHooks.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/kernel/ContainerAccess.h"

namespace {

using namespace componenttests;
using Veko::DataAgentMgr;
using Veko::DataKey;
using Veko::DynItemData;
using Veko::MarketRecord;
using Veko::MarketTable;
using Veko::QuotePush;
using Veko::ReinitTaskMgr;
using Veko::STKPTR;
using Lines = std::vector<std::wstring>;

// Container setting that must hold the version once Initialize has run.
const wchar_t* const VersionAddress = L"jpath://KRLT/Veko/System/Components/DataMgr/Version";

class DataComponent : public ComponentStage {};

TEST_F(DataComponent, StartAndStopRunTheirStepsInOrder)
{
    AddEverything();
    const auto component = Make();
    ASSERT_TRUE(component->Initialize());
    EXPECT_EQ(container->GetJPathValue(VersionAddress, Json::Value()), Json::Value(L"1.1.8.0"));

    ASSERT_TRUE(component->Start());
    // The whole journal is compared, so making and initialising the component must record nothing.
    // The services come first, the messages only after all four are registered, and the provider
    // last.
    EXPECT_EQ(journal.Lines(),
              (Lines { L"register " + std::wstring(BaseName), L"start " + std::wstring(SubscribeName),
                       L"add subscriber {\"AutoUpdate\":false}", L"register " + std::wstring(SubscribeName),
                       L"register " + std::wstring(AdvanceName), L"start " + std::wstring(OptionsName),
                       L"register " + std::wstring(OptionsName), L"add hp message 30001", L"add hp message 30002",
                       L"add message 10000860", L"add message 10000003", L"add message 10000104",
                       L"register provider" }));
    // The subscriber added is the base service's own.
    const auto base = Handle<Veko::BaseQuote::BaseQuoteDataSvc>::DynamicCast(container->GetService(BaseName));
    ASSERT_TRUE(base);
    ASSERT_EQ(subscriptions->subscribers.size(), 1u);
    EXPECT_EQ(subscriptions->subscribers[0].get(), base->GetScriptSubscriber().get());
    // The services are found under their name with ".1" appended as well as under the plain name
    // used for the base service above.
    for (const wchar_t* name : { BaseName, SubscribeName, AdvanceName, OptionsName })
        EXPECT_TRUE(container->GetService(std::wstring(name) + L".1")) << name;

    // The open timer: periodic, a second, started.
    ASSERT_EQ(timers->timers.size(), 1u);
    // Both names are bound to the entry inside the map, so the size has to be asserted first:
    // begin() of an empty map must not be dereferenced.
    const auto& [timerId, timer] = *timers->timers.begin();
    EXPECT_EQ(timer.options[L"DueTime"], Json::Value(1000));
    EXPECT_EQ(timer.options[L"Period"], Json::Value(1000));
    EXPECT_TRUE(timer.started);
    EXPECT_EQ(component->OpenTimerId(), Json::Value(timerId));
    ASSERT_EQ(instructions->providers.size(), 1u);

    // Remembers how far the journal has got, so that the next comparison covers the stop alone.
    const std::size_t mark = journal.Size();
    ASSERT_TRUE(component->Stop());
    // The stop mirrors the start backwards, with one exception: the subscriber is removed before
    // the options service goes, although it was added before the subscription service was
    // registered. A new step in the start needs its counterpart at the matching place here.
    EXPECT_EQ(journal.Since(mark),
              (Lines { L"unregister provider", L"remove message 10000104", L"remove message 10000003",
                       L"remove message 10000860", L"remove hp message 30002", L"remove hp message 30001",
                       L"remove subscriber {}", L"unregister " + std::wstring(OptionsName),
                       L"stop " + std::wstring(OptionsName), L"unregister " + std::wstring(AdvanceName),
                       L"unregister " + std::wstring(SubscribeName), L"stop " + std::wstring(SubscribeName),
                       L"unregister " + std::wstring(BaseName) }));
    // The local handle keeps the base service alive after it was unregistered, so its script
    // subscriber can still be compared. The call to at(0) throws if nothing was removed.
    EXPECT_EQ(subscriptions->removed.at(0).get(), base->GetScriptSubscriber().get());
    // The timer service of the stage keeps the entry and only marks it, so the map is not empty
    // after the stop.
    EXPECT_TRUE(timers->timers.begin()->second.deleted);
    EXPECT_TRUE(component->OpenTimerId().isNull());
    EXPECT_TRUE(instructions->providers.empty());
    for (const wchar_t* name : { BaseName, SubscribeName, AdvanceName, OptionsName })
        EXPECT_FALSE(container->GetService(name)) << name;

    // A second stop finds no service, provider or subscriber left; it only drops the messages again.
    const std::size_t second = journal.Size();
    EXPECT_TRUE(component->Stop());
    EXPECT_EQ(journal.Since(second), (Lines { L"remove message 10000104", L"remove message 10000003",
                                              L"remove message 10000860", L"remove hp message 30002",
                                              L"remove hp message 30001" }));
    EXPECT_TRUE(component->Hook(3));
    EXPECT_TRUE(component->Uninitialize());
}

TEST_F(DataComponent, EachServiceSignalsItsEventOnceItsLastReferenceGoes)
{
    AddEverything();
    const auto component = Make();
    ASSERT_TRUE(component->Initialize());
    ASSERT_TRUE(component->Start());

    // A waiter elsewhere holds the four events; the stop resets each before its service goes.
    std::vector<HANDLE> events;
    // The two TRUE arguments make each event manual-reset and signalled from the beginning.
    // Looking at such an event does not change it, and one found unsignalled after the stop must
    // have been reset by the stop.
    for (const wchar_t* name : { BaseName, SubscribeName, AdvanceName, OptionsName })
        events.push_back(CreateEventW(nullptr, TRUE, TRUE, name));
    // This extra reference keeps the advanced service alive beyond the stop. The fixture's own
    // handles, subscriptions and options, do the same for two others, which leaves the base
    // service as the one that can go at once.
    auto advance = container->GetService(std::wstring(AdvanceName) + L".1");
    ASSERT_TRUE(advance);

    ASSERT_TRUE(component->Stop());
    EXPECT_TRUE(IsSignalled(events[0])) << "nothing holds the base service";
    EXPECT_FALSE(IsSignalled(events[1])) << "the test holds the subscription service";
    EXPECT_FALSE(IsSignalled(events[2])) << "the test holds the advanced service";
    EXPECT_FALSE(IsSignalled(events[3])) << "the test holds the options service";

    // Emptying the last handle destroys the service, and that, not the stop, is what signals its
    // event.
    advance = {};
    EXPECT_TRUE(IsSignalled(events[2]));
    subscriptions = {};
    options = {};
    EXPECT_TRUE(IsSignalled(events[1]));
    EXPECT_TRUE(IsSignalled(events[3]));
    for (HANDLE event : events) CloseHandle(event);
}

TEST_F(DataComponent, WithoutTheRegistryNoServiceIsMadeButMessagesAndProviderAre)
{
    AddCentres();
    // The provider and timer services are present, so a missing timer at the end can only come
    // from the missing registry.
    AddService(instructions);
    AddService(timers);
    const auto component = Make();
    // Start is called without Initialize here and must still succeed.
    ASSERT_TRUE(component->Start());
    EXPECT_EQ(journal.Lines(), (Lines { L"add hp message 30001", L"add hp message 30002", L"add message 10000860",
                                        L"add message 10000003", L"add message 10000104", L"register provider" }));
    EXPECT_FALSE(container->GetService(BaseName));
    EXPECT_TRUE(component->OpenTimerId().isNull()) << "services are found through the registry only";
    ASSERT_TRUE(component->Stop());
    EXPECT_TRUE(instructions->providers.empty());
    EXPECT_EQ(timers->LiveTimers(), 0);
}

// Nothing is added to the container, so each step meets only absent services. It has to treat them
// as nothing to do, answer true and leave the journal empty.
TEST_F(DataComponent, WithoutAnyServiceEveryStepStillAnswersTrue)
{
    const auto component = Make();
    EXPECT_TRUE(component->Initialize());
    EXPECT_TRUE(component->Start());
    EXPECT_TRUE(component->OpenTimerId().isNull());
    EXPECT_TRUE(component->Stop());
    EXPECT_TRUE(component->Uninitialize());
    EXPECT_TRUE(journal.Lines().empty());
}

// ---- quote snapshots ----------------------------------------------------------------------

Veko::BaseItemData Item(int marketId, const std::wstring& code)
{
    Veko::BaseItemData item;
    item.MarketID = marketId;
    item.VKCode = code;
    return item;
}

void Fill(DynItemData& quote, int seed)
{
    auto* bytes = reinterpret_cast<std::uint8_t*>(&quote);
    // Gives each byte of the quote a value that depends on its position and the seed, modulo 256.
    // Seed 1 starts 1, 14, 27 and seed 2 starts 2, 15, 28, so two quotes filled with these seeds
    // differ in every byte and a swap of the items would be noticed.
    for (std::size_t b = 0; b < sizeof(DynItemData); ++b) bytes[b] = static_cast<std::uint8_t>(b * 13 + seed);
}

// Provides markets whose quotes the tests fill, let the component write to real.pb and compare
// byte by byte after a restore.
class Snapshots : public ComponentStage {
protected:
    // Markets 1000 (codes A, B) and 1001 (no items), each with its folder.
    void AddMarkets()
    {
        MarketTable& table = MarketTable::Instance();
        // Held until the function returns, so both markets are added under one lock.
        std::lock_guard guard(table.TableLock);
        for (const int id : { 1000, 1001 }) {
            MarketRecord market;
            market.Base.MarketID = id;
            if (id == 1000) {
                for (const wchar_t* code : { L"A", L"B" }) market.AddItem(Item(id, code), DynItemData());
            }
            // The record is moved into the table, so its items have to be added before this point.
            table.AddMarket(std::move(market));
            // The component skips a market that has no folder, so without this no snapshot would
            // be written.
            std::filesystem::create_directories(DataPath(std::to_string(id)));
        }
    }
    // Gives the live quote inside the table, not a copy. The market and the item must exist, as
    // neither lookup is checked, and the reference must not be used after Uninitialize has emptied
    // the table.
    DynItemData& Quote(int marketId, int index)
    {
        return MarketTable::Instance().FindMarket(marketId)->GetItem(index)->Quote();
    }
};

TEST_F(Snapshots, StopWritesThemAndTheRestoreMessageReadsThemBackExactly)
{
    AddMarkets();
    Fill(Quote(1000, 0), 1);
    Fill(Quote(1000, 1), 2);
    // Copies are taken because the table, and the quotes in it, are gone after Uninitialize.
    const DynItemData first = Quote(1000, 0);
    const DynItemData second = Quote(1000, 1);
    // A longer file from an earlier run is cut to the present items.
    WriteBytes(DataPath("1000/real.pb"), std::string(5 * sizeof(DynItemData), 'x'));

    const auto component = Make();
    ASSERT_TRUE(component->Stop()) << "without a start";
    // The five records' worth of old bytes must shrink to two, one for each item of market 1000.
    // Leftover bytes would make the size disagree with the item count, and the restore would then
    // refuse the file.
    EXPECT_EQ(ReadBytes(DataPath("1000/real.pb")).size(), 2 * sizeof(DynItemData));
    EXPECT_TRUE(std::filesystem::exists(DataPath("1001/real.pb")));
    EXPECT_EQ(std::filesystem::file_size(DataPath("1001/real.pb")), 0u) << "a market without items";

    // A new run with the same items.
    ASSERT_TRUE(component->Uninitialize());
    EXPECT_EQ(MarketTable::Instance().GetMarketCount(), 0);
    AddMarkets();
    const auto next = Make();
    ASSERT_TRUE(next->Initialize());
    // The items were added afresh with default quotes. This makes sure they differ from the saved
    // ones, as otherwise the match below would prove nothing, and it shows that Initialize alone
    // restores no quotes.
    EXPECT_NE(std::memcmp(&Quote(1000, 0), &first, sizeof(DynItemData)), 0);
    next->OnVekoNotify(Veko::DataMgr::MsgRestoreSnapshots, Json::Value(), Json::Value());
    EXPECT_EQ(std::memcmp(&Quote(1000, 0), &first, sizeof(DynItemData)), 0);
    EXPECT_EQ(std::memcmp(&Quote(1000, 1), &second, sizeof(DynItemData)), 0);
}

TEST_F(Snapshots, AFileOfAnotherItemCountOrNoFileChangesNothing)
{
    AddMarkets();
    // Market 1000 has two items, so a fitting file holds exactly two records. This one holds one
    // record and one byte more, and even the first item, for which there are enough bytes, must
    // stay as it is.
    WriteBytes(DataPath("1000/real.pb"), std::string(sizeof(DynItemData) + 1, 'x'));
    Fill(Quote(1000, 0), 5);
    const DynItemData kept = Quote(1000, 0);
    const auto component = Make();
    // Any payload: none is read.
    component->OnVekoNotify(Veko::DataMgr::MsgRestoreSnapshots, Json::Value(L"anything"), Json::Value());
    EXPECT_EQ(std::memcmp(&Quote(1000, 0), &kept, sizeof(DynItemData)), 0);

    // The same message with no file at all must leave the quote alone too.
    std::filesystem::remove(DataPath("1000/real.pb"));
    component->OnVekoNotify(Veko::DataMgr::MsgRestoreSnapshots, Json::Value(), Json::Value());
    EXPECT_EQ(std::memcmp(&Quote(1000, 0), &kept, sizeof(DynItemData)), 0);

    // A market whose folder is missing is skipped.
    std::filesystem::remove_all(DataPath("1001"));
    EXPECT_TRUE(component->Stop());
    // The stop must not create the missing folder itself.
    EXPECT_FALSE(std::filesystem::exists(DataPath("1001")));
}

TEST_F(Snapshots, AKLineMergedJustBeforeStopIsOnDiskAfterwards)
{
    AddEverything();
    const auto component = Make();
    ASSERT_TRUE(component->Initialize());
    ASSERT_TRUE(component->Start());

    DataKey day;
    day.Stock = STKPTR(1000, L"A");
    day.DataType = L"KLine_Day";
    Veko::KLineBar bar;
    bar.DateTime = Veko::Utility::VirDate(2024, 3, 1);
    bar.Close = 4321;
    // The bar is merged into memory right before the stop, so it is the stop that has to make sure
    // it gets written.
    Veko::HisDataCache::Instance().MergeSeries(day, Veko::EncodeRecords(std::vector<Veko::KLineBar> { bar }), 0);
    ASSERT_TRUE(component->Stop());

    // Reads the file itself instead of asking the cache, which could answer from memory and hide a
    // bar that was never written.
    const auto bars = Veko::DecodeRecords<Veko::KLineBar>(Veko::HisDataCache::ReadHisBody(Veko::HisDataCache::HisFilePath(day)));
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].Close, 4321);
}

// Unloaded at run time and loaded again, the component reads the series afresh: the ticks the
// first one held in memory are gone, the day bars it saved come back from their file.
TEST_F(Snapshots, AnUnloadedComponentForgetsTheSeriesItHeldAndKeepsTheirFiles)
{
    AddEverything();
    const auto component = Make();
    ASSERT_TRUE(component->Initialize());
    ASSERT_TRUE(component->Start());

    DataKey day;
    day.Stock = STKPTR(1000, L"A");
    day.DataType = L"KLine_Day";
    DataKey ticks = day;
    ticks.DataType = L"Tick";
    Veko::KLineBar bar;
    bar.DateTime = Veko::Utility::VirDate(2024, 3, 1);
    bar.Close = 4321;
    // The same reference is used again after Uninitialize, so the cache object has to stay in
    // existence and be emptied in place.
    Veko::HisDataCache& cache = Veko::HisDataCache::Instance();
    cache.MergeSeries(day, Veko::EncodeRecords(std::vector<Veko::KLineBar> { bar }), 0);
    // Two records' worth of equal bytes. Their content does not matter, since the test only asks
    // whether the series is held.
    cache.ReplaceSeries(ticks, Veko::Bytes(2 * Veko::TickRecord::Size, 7));
    // With a null buffer of length 0 the call copies nothing and just reports whether there is
    // data. This check makes the 0 expected after the unload meaningful.
    ASSERT_GT(cache.CopySeries(ticks, nullptr, 0), 0u);
    ASSERT_TRUE(component->Stop());
    ASSERT_TRUE(component->Uninitialize());

    EXPECT_EQ(cache.CopySeries(ticks, nullptr, 0), 0u) << "the unloaded component's ticks are still served";
    EXPECT_TRUE(cache.ListKeys(L"").empty());
    const auto next = Make();
    ASSERT_TRUE(next->Initialize());
    Veko::Bytes read;
    // The cache was emptied above, so a bar found here must have been loaded from the file.
    cache.GetSeries(day, read);
    const auto bars = Veko::DecodeRecords<Veko::KLineBar>(read);
    ASSERT_EQ(bars.size(), 1u) << "the saved day bars";
    EXPECT_EQ(bars[0].Close, 4321);
}

// ---- messages -----------------------------------------------------------------------------

// An agent that counts what the manager hands it.
class CountingAgent : public Veko::DataAgent {
public:
    using DataAgent::DataAgent;
    void GetData(std::vector<std::uint8_t>&) override {}
    int GetCount() override { return 0; }
    void Init() override {}
    bool LoadHistory() override { return false; }
    // Keeps the bare pointer so that a test can compare identities. It does not own the push,
    // which must still exist if anyone wants to read through it.
    void OnQuote(const void* payload) override { quotes.push_back(payload); }
    // Counts the request and answers false. HandleHPMsg is still expected to answer true, so its
    // result does not depend on this one.
    bool OnRequestData(const DataKey&) override
    {
        ++requests;
        return false;
    }
    bool OnTimer() override
    {
        ++ticks;
        return false;
    }
    void Reinit() override {}

    std::vector<const void*> quotes;
    int requests { 0 };
    int ticks { 0 };
};

class Messages : public ComponentStage {
protected:
    // One counting agent of the key's kind for stock (1000, "A").
    Handle<CountingAgent> Agent(const wchar_t* dataType)
    {
        DataAgentMgr* agents = DataAgentMgr::Instance();
        // The factory has to be in place before Register, so that the agent made for the key is a
        // CountingAgent and the cast below can succeed.
        agents->SetAgentFactory([](const DataKey& key) { return DataAgentMgr::AgentHandle(new CountingAgent(key)); });
        DataKey key;
        key.Stock = STKPTR(1000, L"A");
        key.DataType = dataType;
        return Handle<CountingAgent>::DynamicCast(agents->Register(key));
    }
};

TEST_F(Messages, QuotePushesReachTheAgentsWithTheirFlags)
{
    const auto component = Make();
    const auto tick = Agent(L"Tick");
    ASSERT_TRUE(tick);
    // A tick agent takes a push only when the flags say new tick (bit 8 of "FlashFlag").
    struct Case {
        bool hasFlash;
        int flash;
        bool newTick;
        bool newStatic;
        bool taken;
    };
    // With HasFlashFlag set, only the flag word decides: 0x100 is bit 8 and is taken, 0x40000 is
    // another bit and is not, and 0 is refused even though IsNewTick is true. Without it the word
    // is ignored and IsNewTick decides, so the last case is refused despite its 0x100.
    const Case cases[] = {
        { true, 0x100, false, false, true },  { true, 0x40000, false, false, false }, { true, 0, false, false, false },
        { true, 0, true, false, false },      { false, 0, true, false, true },       { false, 0x100, false, true, false },
    };
    for (const Case& c : cases) {
        QuotePush push;
        push.Stock = STKPTR(1000, L"A");
        push.HasFlashFlag = c.hasFlash;
        push.FlashFlag = c.flash;
        push.IsNewTick = c.newTick;
        push.IsNewStatic = c.newStatic;
        // One agent serves all cases, so pushes from the case before must be dropped for the size
        // check to hold.
        tick->quotes.clear();
        // The answer is true for a push that no agent takes as well: it says that the message was
        // handled, not that it was used.
        EXPECT_TRUE(component->HandleHPMsg(Veko::MsgQuoteUpdate, &push)) << c.flash;
        ASSERT_EQ(tick->quotes.size(), c.taken ? 1u : 0u) << c.hasFlash << " " << c.flash << " " << c.newTick;
        if (c.taken) {
            EXPECT_EQ(tick->quotes[0], &push) << "the push itself is passed on";
        }
    }

    DataKey key;
    key.Stock = STKPTR(1000, L"A");
    key.DataType = L"Tick";
    EXPECT_TRUE(component->HandleHPMsg(Veko::MsgRequestData, &key));
    EXPECT_EQ(tick->requests, 1);
}

TEST_F(Messages, NullPayloadsNegativeMarketsAndOtherIdsAreRefused)
{
    const auto component = Make();
    const auto tick = Agent(L"Tick");
    QuotePush push;
    push.Stock = STKPTR(-1, L"A");
    push.IsNewTick = true;
    DataKey key;
    key.Stock = STKPTR(-5, L"A");
    key.DataType = L"Tick";
    // A push with nothing wrong in it, so that the two cases using it can be refused for their
    // message id alone.
    QuotePush good;
    good.Stock = STKPTR(1000, L"A");
    good.IsNewTick = true;
    struct Case {
        std::uint32_t id;
        const void* data;
    };
    const Case cases[] = {
        { Veko::MsgQuoteUpdate, nullptr }, { Veko::MsgRequestData, nullptr }, { Veko::MsgQuoteUpdate, &push },
        { Veko::MsgRequestData, &key },    { Veko::MsgSeriesData, &good },    { 20001, &good },
    };
    for (const Case& c : cases) EXPECT_FALSE(component->HandleHPMsg(c.id, c.data)) << c.id;
    // Through the handler too: nothing reaches the agent.
    component->OnHPMsg(Veko::MsgQuoteUpdate, nullptr, Json::Value());
    component->OnHPMsg(Veko::MsgQuoteUpdate, &push, Json::Value());
    EXPECT_TRUE(tick->quotes.empty());
    EXPECT_EQ(tick->requests, 0);
}

TEST_F(Messages, TimerTicksRunTheAgentsOrTheDueReinitialisationAndNothingElse)
{
    AddRegistry();
    AddService(timers);
    // The default-made DataServiceMakers still leaves the component with its open timer, which the
    // first tick below relies on.
    const auto component = Make(Veko::DataMgr::DataServiceMakers {});
    ASSERT_TRUE(component->Initialize());
    ASSERT_TRUE(component->Start());
    const auto trend = Agent(L"Trend");
    ASSERT_TRUE(trend);
    // Builds the payload of a timer message, an object such as {"TimerID": "T99"}. The id may be
    // any JSON value, which lets the test send ids of the wrong type.
    const auto tickOf = [](const Json::Value& id) {
        Json::Value payload(Json::objectValue);
        payload[L"TimerID"] = id;
        return payload;
    };

    component->OnVekoNotify(Veko::Interface::MsgTimerFired, tickOf(component->OpenTimerId()), Json::Value());
    EXPECT_EQ(trend->ticks, 1) << "the open timer advances the trend agents";

    // Queueing a market is what gives the manager a timer, so the id can be read only after this
    // call.
    ReinitTaskMgr::Instance().AddMarket(2000);
    const Json::Value reinitTimer = ReinitTaskMgr::Instance().TimerId();
    ASSERT_FALSE(reinitTimer.isNull());

    // Ticks that belong to nobody, and payloads of any shape.
    Json::Value list(Json::arrayValue);
    // The right id inside an array: it must not count as a match for the timer itself.
    list.append(reinitTimer);
    for (const Json::Value& payload : { tickOf(Json::Value(L"T99")), tickOf(Json::Value(7)), tickOf(list),
                                        Json::Value(), Json::Value(L"T2"), Json::Value(Json::arrayValue),
                                        Json::Value(Json::objectValue) })
        component->OnVekoNotify(Veko::Interface::MsgTimerFired, payload, Json::Value());
    EXPECT_EQ(trend->ticks, 1);
    EXPECT_EQ(ReinitTaskMgr::Instance().QueuedMarkets(), (ReinitTaskMgr::MarketSet { 2000 }));
    EXPECT_FALSE(ReinitTaskMgr::Instance().HasThread());

    // The manager's own id empties the queue and starts its thread. The trend agent's count stays
    // at 1, so the two timers do not set off each other's work.
    component->OnVekoNotify(Veko::Interface::MsgTimerFired, tickOf(reinitTimer), Json::Value());
    EXPECT_TRUE(ReinitTaskMgr::Instance().QueuedMarkets().empty());
    EXPECT_TRUE(ReinitTaskMgr::Instance().HasThread());
    EXPECT_EQ(trend->ticks, 1);
    ASSERT_TRUE(component->Stop());
    EXPECT_FALSE(ReinitTaskMgr::Instance().HasThread()) << "the stop resets the manager";
}

TEST_F(Messages, TheTestInstructionQueuesWithTheProcessManager)
{
    AddService(instructions);
    const auto component = Make(Veko::DataMgr::DataServiceMakers {});
    ASSERT_TRUE(component->Initialize());
    ASSERT_TRUE(component->Start());
    ASSERT_EQ(instructions->providers.size(), 1u);
    // Calls the registered provider directly. The comma-separated text "2000,2001" must end up as
    // two separate markets in the queue.
    instructions->providers[0]->Execute(L"TestMarketReinit", { { L"MarketID", L"2000,2001" } }, {});
    EXPECT_EQ(ReinitTaskMgr::Instance().QueuedMarkets(), (ReinitTaskMgr::MarketSet { 2000, 2001 }));
    ASSERT_TRUE(component->Stop());
}

TEST_F(Messages, TheTablesQueueMarketsWithTheProcessManagerWhileInitialised)
{
    const auto component = Make(Veko::DataMgr::DataServiceMakers {});
    ASSERT_TRUE(component->Initialize());
    // Initialize is enough to connect the tables with the manager; the component is never started
    // here.
    Veko::QuoteTables::QueueMarketReinit(2003);
    EXPECT_EQ(ReinitTaskMgr::Instance().QueuedMarkets(), (ReinitTaskMgr::MarketSet { 2003 }));
    // A market passed on to the manager must not be recorded by the tables as well, or it would be
    // queued in two places.
    EXPECT_TRUE(Veko::QuoteTables::TakeRecordedReinits().empty());
    ASSERT_TRUE(component->Uninitialize());
    // With the component uninitialised, the tables go back to recording the request themselves, so
    // market 2004 is kept for TakeRecordedReinits.
    Veko::QuoteTables::QueueMarketReinit(2004);
    EXPECT_EQ(Veko::QuoteTables::TakeRecordedReinits(), (std::vector<int> { 2004 }));
}

TEST_F(DataComponent, InitialiseWiresTheReinitialisationToTheCalculatorsAndTheMainContractMarks)
{
    const auto component = Make();
    ASSERT_TRUE(component->Initialize());
    const Veko::ReinitHooks& hooks = Veko::ServiceReinitEnv::Hooks();
    // Both hooks are checked before either is called, and the test ends here if one is not set.
    ASSERT_TRUE(hooks.hasCalculator && hooks.buildFuturesVarieties);
    EXPECT_TRUE(hooks.hasCalculator(1));
    EXPECT_TRUE(hooks.hasCalculator(3));
    EXPECT_FALSE(hooks.hasCalculator(2));

    Veko::MarketTable& table = Veko::MarketTable::Instance();
    blocktest::AddMarket(table, 2000, L"上期所", L"SHFE");
    blocktest::AddItem(table, 2000, L"CU1", 1);
    // The mark is set to 1 beforehand so that the 0 expected below proves that the hook reached
    // this item and rewrote it.
    table.FindMarket(2000)->GetItem(0)->Data.MainContractMark = 1;
    hooks.buildFuturesVarieties();
    EXPECT_EQ(table.FindMarket(2000)->GetItem(0)->Data.MainContractMark, 0);

    ASSERT_TRUE(component->Uninitialize());
    // Asks for the hooks anew after Uninitialize: the calculator must be disconnected, so nothing
    // can call into a component that has been shut down.
    EXPECT_FALSE(Veko::ServiceReinitEnv::Hooks().hasCalculator);
}

}  // namespace
