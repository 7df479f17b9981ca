// The plug-in's exports and its two strategies on the staged platform services: the factory
// names, the module's container, the life-cycle results, the message tables, and one running
// instance of each strategy in the process.
#include <memory>
#include <string>

#include "PlugInStage.h"
#include "platform/codec.h"
#include "sdk/component/StrategyI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonConvert.h"
#include "smartorder/reorder/ReorderNotices.h"
#include "smartorder/smartorder/SmartOrderAlgorithmI.h"
#include "smartorder/strategy/AutoOrderStgy.h"
#include "smartorder/strategy/ModuleState.h"

// The tests reach the library through these three exports, as a host would, and then work on the
// strategies its factories create. The declarations are written out by hand and must match the
// definitions exactly: a C name carries no parameter types, so the linker would not notice a
// difference.
extern "C" std::int32_t InitModule(const wchar_t*, Veko::Interface::ContainerI*);
extern "C" std::int32_t ReleaseModule(const wchar_t*);
extern "C" void GetStrategyFactory(const wchar_t*, std::shared_ptr<Veko::Strategy::StrategyFactoryI>&);

namespace smartordertest {

namespace {

using namespace Veko::AutoOrder;
using Veko::Strategy::StrategyI;

// The platform's instance as far as a strategy reads it: its id.
class IdOnly : public Veko::Strategy::StrategyInstI {
public:
    explicit IdOnly(std::wstring id) { m_info.StgyId = std::move(id); }
    // Apart from the info, the getters answer with an empty pointer, an empty key or 0. A strategy
    // that starts to use its canvas or parameter set needs a fuller instance than this one.
    std::shared_ptr<StrategyI> GetStrategy() override { return {}; }
    std::shared_ptr<Veko::Strategy::StgyParamSetI> GetStgyParamSet() override { return {}; }
    Veko::Strategy::StrategyInfo GetStgyInfo() override { return m_info; }
    void SetStgyInfo(const Veko::Strategy::StrategyInfo& info) override { m_info = info; }
    std::shared_ptr<Veko::Strategy::CanvasI> GetCanvas() override { return {}; }
    std::uint32_t GetDataKeyCounter() override { return 0; }
    Veko::DataKey GetDataKey(std::uint32_t) override { return {}; }
    std::vector<Veko::DataKey> GetDataKeyList() override { return {}; }
    void WriteRunningInfo(const Json::Value&) override {}

private:
    Veko::Strategy::StrategyInfo m_info;
};

std::shared_ptr<Veko::Strategy::StrategyFactoryI> FactoryOf(const wchar_t* name)
{
    // The pointer starts empty and the export leaves it alone for an unknown name, so an empty
    // result means that the name was not accepted.
    std::shared_ptr<Veko::Strategy::StrategyFactoryI> factory;
    GetStrategyFactory(name, factory);
    return factory;
}

// Strategies get a plain pointer to first or second. Those are members of the fixture, so they
// outlive the strategies a test holds in local variables.
class PlugInStrategies : public testing::Test {
protected:
    // A strategy of the factory, given its instance and initialised.
    std::shared_ptr<StrategyI> Made(const wchar_t* name, IdOnly& instance)
    {
        const auto strategy = FactoryOf(name)->Create(Json::Value());
        // The instance is set before OnInitialize, so its id is already there when the strategy
        // sets itself up.
        strategy->SetStrategyInst(&instance);
        // This has to be an EXPECT: an ASSERT returns without a value, which a function with a
        // result does not allow.
        EXPECT_EQ(strategy->OnInitialize(Json::Value()), 0);
        return strategy;
    }
    static Veko::Strategy::TMsgParam Message(std::uint32_t type, const Json::Value& data)
    {
        Veko::Strategy::TMsgParam message;
        // The message ids are unsigned while the platform's type field is signed, hence the cast.
        message.type = static_cast<std::int32_t>(type);
        message.data = data;
        return message;
    }
    bool Warned(const std::wstring& start)
    {
        // The search covers everything the stage's log holds and compares only the start of a
        // line, so the rest of the wording can change freely.
        for (const WrittenLine& line : stage.log->Lines())
            if (line.text.starts_with(start)) return true;
        return false;
    }

    PlugInStage stage { "smartorder_strategies" };
    IdOnly first { L"instance-1" };
    IdOnly second { L"instance-2" };
};

TEST(PlugInExports, OnlyTheTwoExactNamesGiveAFactoryANewOneEachTime)
{
    // Each name is a near miss: other case, cut short, one letter short, a trailing blank, a
    // plural and nothing at all. A comparison by prefix or without case would let some of them
    // through.
    for (const wchar_t* name : { L"smartorder", L"Smart", L"SmartOrde", L"SmartOrder ", L"reorder", L"Reorders", L"" })
        EXPECT_FALSE(FactoryOf(name)) << platform::WideToUtf8(name);
    std::shared_ptr<Veko::Strategy::StrategyFactoryI> kept = FactoryOf(L"Reorder");
    GetStrategyFactory(L"nothing", kept);
    EXPECT_TRUE(kept) << "another name leaves the factory as it was";
    // A null name is allowed and is treated like an unknown one.
    GetStrategyFactory(nullptr, kept);
    EXPECT_TRUE(kept);
    for (const wchar_t* name : { L"SmartOrder", L"Reorder" }) {
        const auto one = FactoryOf(name);
        const auto two = FactoryOf(name);
        ASSERT_TRUE(one && two);
        EXPECT_NE(one, two);
    }
    // The casts tie each name to its class, so two swapped names would fail here.
    EXPECT_TRUE(std::dynamic_pointer_cast<AutoOrderStgy>(FactoryOf(L"SmartOrder")->Create(Json::Value())));
    EXPECT_TRUE(std::dynamic_pointer_cast<StgyReorder>(FactoryOf(L"Reorder")->Create(Json::Value())));
}

TEST_F(PlugInStrategies, TheFirstContainerIsKeptUntilEveryLoadWasReleased)
{
    // Stand-ins never looked into.
    auto* const a = reinterpret_cast<Veko::Interface::ContainerI*>(0x1000);
    auto* const b = reinterpret_cast<Veko::Interface::ContainerI*>(0x2000);
    auto* const c = reinterpret_cast<Veko::Interface::ContainerI*>(0x3000);
    // This is an object of the test's own, so the counting can be tried out without touching the
    // state the library keeps.
    ModuleState module;
    EXPECT_FALSE(module.Init(nullptr)) << "a null container is never kept";
    EXPECT_TRUE(module.Init(a));
    // Init answers true only for the call whose container is taken, so the caller knows whether to
    // pass it on.
    EXPECT_FALSE(module.Init(b));
    EXPECT_EQ(module.Container(), a);
    // Each Init counts as a load, also the one with null and the one that was refused. Each
    // therefore needs its own Release.
    EXPECT_EQ(module.Count(), 3);
    module.Release();
    module.Release();
    // Two of three loads were released, so one still holds a. This refused call is counted as well
    // and brings the count back to 2.
    EXPECT_FALSE(module.Init(b)) << "one load is still held";
    module.Release();
    module.Release();
    module.Release();
    module.Release();
    // Four releases meet a count of 2, and the extra two leave it at 0. A negative count would
    // keep the next first load from being recognised.
    EXPECT_EQ(module.Count(), 0);
    // Once the count is back at 0 the old container is forgotten, and a new one is taken.
    EXPECT_TRUE(module.Init(c));
    EXPECT_EQ(module.Container(), c);

    // The exports over the library's own state, with the process's container.
    Veko::Interface::ContainerI* const process = Veko::Kernel::g_container.load();
    // The process's container is needed here, because null would not be kept and a would then be
    // taken by the second load.
    ASSERT_TRUE(process);
    EXPECT_EQ(InitModule(L"SmartOrder", process), 0);
    // The export returns 0 even though this container is not taken: a second load is no error. The
    // address behind a is not real, so handing it over would crash the first code to use it.
    EXPECT_EQ(InitModule(L"Reorder", a), 0);
    EXPECT_EQ(TheModule().Container(), process);
    EXPECT_EQ(Veko::Kernel::g_container.load(), process) << "the second container is not handed over";
    EXPECT_EQ(ReleaseModule(L"Reorder"), 0);
    EXPECT_EQ(ReleaseModule(L"SmartOrder"), 0);
    // The state belongs to the whole process, so the test has to release as often as it loaded, or
    // later tests would find a load still held.
    EXPECT_EQ(TheModule().Count(), 0);
}

TEST_F(PlugInStrategies, StartAndStopAnswerAsTheirStrategyDoesAroundTheProxiesLife)
{
    for (const wchar_t* name : { L"SmartOrder", L"Reorder" }) {
        const auto strategy = FactoryOf(name)->Create(Json::Value());
        // Before OnInitialize the smart-order strategy refuses with -1, while the other answers 0
        // in every state tried here. The wstring makes this a comparison of text and not of
        // pointers.
        EXPECT_EQ(strategy->OnStop(Json::Value()), name == std::wstring(L"SmartOrder") ? -1 : 0) << "no proxy yet";
        strategy->SetStrategyInst(&first);
        EXPECT_EQ(strategy->GetStrategyInst(), &first);
        ASSERT_EQ(strategy->OnInitialize(Json::Value()), 0);
        EXPECT_EQ(strategy->OnStop(Json::Value()), 0) << "a stop without a start";
        EXPECT_EQ(strategy->OnStart(Json::Value()), 0);
        EXPECT_EQ(strategy->OnStop(Json::Value()), 0);
        EXPECT_EQ(strategy->OnDestroy(Json::Value()), 0);
        // OnDestroy takes the strategy back to where it was before OnInitialize, so starting and
        // stopping give the same answers as without a proxy.
        EXPECT_EQ(strategy->OnStart(Json::Value()), name == std::wstring(L"SmartOrder") ? -1 : 0);
        EXPECT_EQ(strategy->OnStop(Json::Value()), name == std::wstring(L"SmartOrder") ? -1 : 0);
    }
}

TEST_F(PlugInStrategies, EachStrategyHandsItsOwnMessagesToItsEngineAndIgnoresTheOthers)
{
    // The log is set up before the strategies and the first message, so a request posted wrongly
    // by one of the ignored messages would be caught too.
    Handle<managetest::MessageLog> caught(new managetest::MessageLog({ ReorderRequestMsg, SmartOrderStateMsg }));
    const auto smart = Made(L"SmartOrder", first);
    const auto chase = Made(L"Reorder", second);
    const Json::Value item = ParseJsonText(LR"({"Action": 2, "SmartOrderItem": {"Id": "M1",
        "Order": {"Volume": 2, "OffsetFlag": "1", "Contract": {"ExchangeCode": "SHFE", "ContractCode": "AG2406"}}}})");
    // The chase strategy has no smart-order engine, the smart-order one no chase engine.
    EXPECT_EQ(chase->OnMsg(Message(SmartOrderItemMsg, item)), 0);
    EXPECT_EQ(smart->OnMsg(Message(ReorderRequestMsg, ParseJsonText(LR"({"ReorderId": "x"})"))), 0);
    EXPECT_EQ(smart->OnMsg(Message(12345, Json::Value())), 0);
    // Checked before the real message goes out, so the one request found later can only come from
    // the smart-order strategy.
    EXPECT_TRUE(caught->Settled().empty());
    EXPECT_EQ(smart->OnMsg(Message(SmartOrderItemMsg, item)), 0);
    const auto posted = caught->Settled(1);
    // The list must have an entry before posted[0] is read, so the test stops here if it is empty.
    ASSERT_EQ(posted.size(), 1u) << "one child for the whole order";
    EXPECT_EQ(posted[0].id, ReorderRequestMsg);
    EXPECT_EQ(posted[0].payload[L"SmartOrderId"], Json::Value(L"M1"));

    const auto noted = stage.log->Noted();
    // There is one note for each of the four OnMsg calls, in call order, so messages that are then
    // ignored are noted as well.
    ASSERT_EQ(noted.size(), 4u);
    EXPECT_EQ(noted[0], L"15 AutoOrderStgy StgyReorder::OnMsg,m_iMsg=58007176");
    EXPECT_EQ(noted[3], L"15 AutoOrderStgy AutoOrderStgy::OnMsg,m_iMsg=58007176");
    caught->RemoveAllMsgs();
    smart->OnDestroy(Json::Value());
    chase->OnDestroy(Json::Value());
}

TEST_F(PlugInStrategies, ASecondInstanceOfAStrategyCannotStartWhileTheFirstRuns)
{
    for (const wchar_t* name : { L"SmartOrder", L"Reorder" }) {
        // Two instances may be created and initialised side by side; only starting is exclusive.
        const auto one = Made(name, first);
        const auto other = Made(name, second);
        ASSERT_EQ(one->OnStart(Json::Value()), 0);
        // A repeated start of the running instance succeeds, so the refusal depends on who holds
        // the place and not just on it being taken.
        EXPECT_EQ(one->OnStart(Json::Value()), 0) << "the running one again";
        EXPECT_EQ(other->OnStart(Json::Value()), -1) << platform::WideToUtf8(name);
        EXPECT_TRUE(Warned(L"警告|"));
        // Stopped or destroyed, the first makes way.
        one->OnStop(Json::Value());
        EXPECT_EQ(other->OnStart(Json::Value()), 0);
        // The roles are now swapped: having run before gives the first instance no claim while the
        // second one runs.
        EXPECT_EQ(one->OnStart(Json::Value()), -1);
        // Destroyed while running and without a stop, the second must still give up its place, or
        // the next start would fail.
        other->OnDestroy(Json::Value());
        // The first was only stopped and not destroyed, so it starts again without another
        // OnInitialize.
        EXPECT_EQ(one->OnStart(Json::Value()), 0);
        // This frees the place once more. The starts after the loop use new strategies of the same
        // two names and would be refused otherwise.
        one->OnDestroy(Json::Value());
    }
    // Two different strategies run side by side.
    const auto smart = Made(L"SmartOrder", first);
    const auto chase = Made(L"Reorder", second);
    EXPECT_EQ(smart->OnStart(Json::Value()), 0);
    // Each strategy has a place of its own; with a shared one this second start would give -1.
    EXPECT_EQ(chase->OnStart(Json::Value()), 0);
}

}  // namespace

}  // namespace smartordertest
