// Strategy instances through the manager, with strategies from test factories: names, the
// state machine and the notices each step posts.
#include <gtest/gtest.h>

#include "StrategyTestKit.h"
#include "manage/canvas/GuiStrategyProxy.h"
#include "manage/strategy/StrategyInst.h"

namespace strategytest {

namespace {

using Veko::Strategy::StrategyInst;
using Veko::Strategy::TMsgParam;

class StrategyInstances : public testing::Test {
protected:
    // X and G (a chart strategy) in a group of their own, B built in; each with a factory,
    // unless `withoutFactory` names it.
    void Start(const std::wstring& withoutFactory = L"")
    {
        // The third argument 1 makes G a chart strategy; a fourth argument of 2 loads the library
        // named by the fifth. Py, Dll and Odd get no factory from this fixture, so they depend on
        // a loader, and here none of them gets one that works.
        folder.WriteCatalogue(Catalogue({ CatalogueGroup(L"示例", { CatalogueItem(L"X", 1), CatalogueItem(L"G", 2, 1),
                                                                    CatalogueItem(L"Py", 3, 0, 1, L"m"),
                                                                    CatalogueItem(L"Dll", 4, 0, 2, L"NoSuch"),
                                                                    CatalogueItem(L"Odd", 5, 0, 7) }),
                                          CatalogueGroup(L"内置策略分组", { CatalogueItem(L"B", 9) }) }));
        // Registration has to come before InitStrategyManager, which already creates and starts B:
        // an instance made without a factory has no strategy and answers -1 to Start. The names
        // are compared by text, since one side is a std::wstring.
        for (const wchar_t* name : { L"X", L"G", L"B" }) {
            if (name != withoutFactory) calls[name] = RegisterRecording(*manager, name);
        }
        manager->InitStrategyManager();
    }
    ~StrategyInstances() override { manager->ShutdownStrategyManager(); }

    StrategyFolder folder { "instances" };
    NoticeLog notices;
    std::shared_ptr<StrategyManager> manager = std::make_shared<StrategyManager>();
    // Has no entry for the name given as `withoutFactory`: operator[] would insert a null pointer,
    // so such a test must not read that name's counters.
    std::map<std::wstring, std::shared_ptr<StrategyCalls>> calls;
};

TEST_F(StrategyInstances, AreNamedAfterTheirStrategyUniquelyAmongTheLiving)
{
    Start();
    const std::wstring first = manager->CreateInstance(L"X", Json::Value());
    const std::wstring second = manager->CreateInstance(L"X", Json::Value());
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second);
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first, manager->FindInstance(first)->GetStgyInfo().StgyId);
    EXPECT_EQ(manager->FindInstance(first)->GetStgyInfo().InstName, L"X");
    EXPECT_EQ(manager->FindInstance(second)->GetStgyInfo().InstName, L"X_1");
    EXPECT_EQ(notices.For(first, 1), (std::vector<std::uint32_t> { 58007168 }));
    EXPECT_EQ(notices.For(second, 1), (std::vector<std::uint32_t> { 58007168 }));

    // The FindInstance results above were temporaries and have already let go, so the removal
    // drops the last reference and the strategy is destroyed at once. Keeping one in a local would
    // leave `destroyed` at 0.
    manager->RemoveInstance(first);
    EXPECT_EQ(notices.For(first, 2), (std::vector<std::uint32_t> { 58007168, 58007171 }));
    EXPECT_FALSE(manager->FindInstance(first));
    EXPECT_EQ(calls[L"X"]->destroyed, 1) << "the table held the only reference";
    // Removing the first instance freed the plain name, so the third takes X again. With X and X_1
    // both alive, the next free name is X_2.
    const std::wstring third = manager->CreateInstance(L"X", Json::Value());
    EXPECT_EQ(manager->FindInstance(third)->GetStgyInfo().InstName, L"X");
    EXPECT_EQ(manager->MakeUniqueInstanceName(L"X"), L"X_2");
}

TEST_F(StrategyInstances, StartAndStopFollowTheStateMachine)
{
    Start();
    const std::wstring id = manager->CreateInstance(L"X", Json::Value());
    const auto instance = manager->FindInstance(id);
    ASSERT_TRUE(instance);
    EXPECT_EQ(calls[L"X"]->created, 1);
    EXPECT_EQ(calls[L"X"]->initialized, 1);
    EXPECT_EQ(instance->GetState(), StrategyInst::Created);

    EXPECT_EQ(instance->Stop(Json::Value()), -1) << "never started";
    EXPECT_EQ(calls[L"X"]->stopped, 0);
    // A non-zero answer from the strategy turns into -1 and leaves the state at Created, so the
    // start can be tried again.
    calls[L"X"]->startAnswer = 1;
    EXPECT_EQ(instance->Start(Json::Value()), -1);
    EXPECT_EQ(instance->GetState(), StrategyInst::Created);
    calls[L"X"]->startAnswer = 0;
    EXPECT_EQ(instance->Start(Json::Value()), 0);
    EXPECT_EQ(instance->Start(Json::Value()), -1) << "already running";
    // Two, not three: the refused start and the successful one reached the strategy, while the
    // call on the running instance was turned away by the state alone.
    EXPECT_EQ(calls[L"X"]->started, 2);
    EXPECT_EQ(instance->GetState(), StrategyInst::Running);
    manager->StopInstance(id, Json::Value());
    EXPECT_EQ(instance->GetState(), StrategyInst::Stopped);
    EXPECT_EQ(instance->Stop(Json::Value()), -1);
    manager->StartInstance(id, Json::Value());
    EXPECT_EQ(instance->GetState(), StrategyInst::Running);
    // Posted in the order create, start, stop, start, but listed by number. The start that the
    // strategy refused and the calls turned away by the state added none.
    EXPECT_EQ(notices.For(id, 4), (std::vector<std::uint32_t> { 58007168, 58007169, 58007169, 58007170 }));

    // Unknown identifiers and names do nothing and post nothing.
    manager->StartInstance(L"nobody", Json::Value());
    manager->StopInstance(L"", Json::Value());
    manager->RemoveInstance(L"nobody");
    EXPECT_EQ(manager->CreateInstance(L"Unknown", Json::Value()), L"");
    EXPECT_TRUE(manager->GetInstanceDesc(L"nobody").isNull());
    EXPECT_EQ(manager->GetInstanceProxy(L"nobody"), nullptr);
    // B adds one creation and one start, X one creation, two starts and one stop: 2 + 3 + 1 = 6.
    // The total from All is 6 as well, so the calls with unknown names posted nothing.
    EXPECT_EQ(notices.Count(58007168, 2) + notices.Count(58007169, 3) + notices.Count(58007170, 1), 6u)
        << "B's two, then the four above";
    EXPECT_EQ(notices.All().size(), 6u);
}

TEST_F(StrategyInstances, HandleMessagesOnlyWhileRunningAndChartStrategiesAnnounceEach)
{
    Start();
    const auto background = manager->FindInstance(manager->CreateInstance(L"X", Json::Value()));
    const auto chart = manager->FindInstance(manager->CreateInstance(L"G", Json::Value()));
    TMsgParam message;
    message.type = 10000851;
    EXPECT_EQ(chart->HandleMessage(message), -1) << "not running: dropped";
    EXPECT_EQ(calls[L"G"]->messages, 0);
    ASSERT_EQ(background->Start(Json::Value()), 0);
    ASSERT_EQ(chart->Start(Json::Value()), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(background->HandleMessage(message), 0);
        EXPECT_EQ(chart->HandleMessage(message), 0);
    }
    EXPECT_EQ(calls[L"X"]->messages, 3);
    EXPECT_EQ(calls[L"G"]->messages, 3);
    // The chart instance was sent four messages, one of them before its start, and three were
    // announced: a dropped message posts no 10000315. The background instance handled the same
    // three without a notice.
    EXPECT_EQ(notices.For(chart->Id(), 5), (std::vector<std::uint32_t> { 10000315, 10000315, 10000315, 58007168, 58007169 }));
    EXPECT_EQ(notices.For(background->Id(), 2), (std::vector<std::uint32_t> { 58007168, 58007169 }));

    ASSERT_EQ(chart->Stop(Json::Value()), 0);
    EXPECT_EQ(chart->HandleMessage(message), -1);
    EXPECT_EQ(calls[L"G"]->messages, 3);
}

TEST_F(StrategyInstances, WriteTheirRunningInformationAndKeys)
{
    Start();
    const auto instance = manager->FindInstance(manager->CreateInstance(L"X", Json::Value()));
    Json::Value info(Json::objectValue);
    info[L"Title"] = L"t";
    instance->WriteRunningInfo(info);
    EXPECT_EQ(instance->GetRunningInfo(), info);
    EXPECT_EQ(notices.For(instance->Id(), 2), (std::vector<std::uint32_t> { 10000314, 58007168 }));

    EXPECT_EQ(instance->GetDataKeyCounter(), 0u);
    EXPECT_EQ(instance->GetDataKey(0), Veko::DataKey());
    Veko::DataKey first;
    first.Stock = Veko::STKPTR(1, L"rb2705");
    first.DataType = L"KLine_Day";
    Veko::DataKey second = first;
    second.DataType = L"KLine_Min";
    instance->AddDataKey(first);
    instance->AddDataKey(second);
    EXPECT_EQ(instance->GetDataKey(1), second) << "the index counts";
    EXPECT_EQ(instance->GetDataKey(2), Veko::DataKey());
    // The new key takes the place of the first entry, so {first, second} becomes {second, second};
    // equal keys are not merged.
    instance->SetDataKey(second);
    EXPECT_EQ(instance->GetDataKeyList(), (std::vector<Veko::DataKey> { second, second }));
    EXPECT_EQ(instance->GetCanvas(), instance->Proxy()->GetCanvas()) << "the chart proxy's canvas";
}

TEST_F(StrategyInstances, WithoutAFactoryOrALoaderGiveNothingToRun)
{
    Start(L"X");
    const std::wstring id = manager->CreateInstance(L"X", Json::Value());
    ASSERT_FALSE(id.empty()) << "a built-in item without a factory still makes an instance";
    const auto instance = manager->FindInstance(id);
    EXPECT_FALSE(instance->GetStrategy());
    EXPECT_EQ(instance->Start(Json::Value()), -1);
    EXPECT_EQ(instance->Stop(Json::Value()), -1);
    EXPECT_EQ(instance->HandleMessage(TMsgParam()), -1);

    for (const wchar_t* name : { L"Py", L"Dll", L"Odd" }) {
        EXPECT_FALSE(manager->LoadStrategyModule(name)) << name;
        EXPECT_EQ(manager->CreateInstance(name, Json::Value()), L"") << name;
    }
    // True although X has no factory: a built-in item has nothing to load, so success here does
    // not promise a strategy.
    EXPECT_TRUE(manager->LoadStrategyModule(L"X"));
    EXPECT_FALSE(manager->LoadStrategyModule(L"Unknown"));
    EXPECT_EQ(notices.Count(58007168, 2), 2u) << "B's and X's only";
}

TEST_F(StrategyInstances, BuiltInStrategiesStartOnceWithTheManager)
{
    Start();
    ASSERT_EQ(manager->InstanceCount(), 1u);
    const auto builtin = manager->FindInstanceByStrategyName(L"B");
    ASSERT_TRUE(builtin);
    EXPECT_EQ(builtin->GetState(), StrategyInst::Running);
    EXPECT_TRUE(manager->IsInstanceInGroup(L"内置策略分组", builtin->Id()));
    EXPECT_FALSE(manager->IsInstanceInGroup(L"示例", builtin->Id()));

    // Finds the instance of B made during initialisation and creates no second one. The start is
    // passed on to it and refused because it is Running, so `started` stays 1.
    manager->StartBuiltinStrategies();
    EXPECT_EQ(manager->InstanceCount(), 1u);
    EXPECT_EQ(calls[L"B"]->created, 1);
    EXPECT_EQ(calls[L"B"]->started, 1) << "the running instance refuses the second start itself";
    EXPECT_EQ(builtin->GetState(), StrategyInst::Running);

    // Shut-down stops every instance and lets them go, without OnStop at the end.
    manager->ShutdownStrategyManager();
    EXPECT_EQ(calls[L"B"]->stopped, 1);
    EXPECT_EQ(manager->InstanceCount(), 0u);
    EXPECT_EQ(manager->CreateInstance(L"X", Json::Value()), L"") << "a stopping manager adds nothing";
    // `builtin` keeps the instance alive after the manager's table is emptied, so its final state
    // can still be read.
    EXPECT_EQ(builtin->GetState(), StrategyInst::Stopped);
    EXPECT_EQ(calls[L"B"]->destroyed, 0) << "this test still holds it";
}

TEST(StrategyTexts, NameTypesAndStates)
{
    // Only the low byte of the type counts: 256 is 0x100, whose low byte is 0, so it reads as type
    // 0, while 255 keeps its value and falls to the default text.
    const std::vector<std::pair<int, std::wstring>> types { { 0, L"后台策略" }, { 1, L"界面策略" }, { 2, L"预警" },
                                                            { 3, L"条件单" },   { 4, L"Dummy" },   { 255, L"Dummy" },
                                                            { 256, L"后台策略" } };
    for (const auto& [type, text] : types) EXPECT_EQ(Veko::Strategy::StrategyTypeText(type), text) << type;
    EXPECT_EQ(Veko::Strategy::InstanceStateText(1), L"运行中");
    for (const int state : { 0, 2, 7 }) EXPECT_EQ(Veko::Strategy::InstanceStateText(state), L"已停止");
}

}  // namespace

}  // namespace strategytest
