// The drawing manager's views, drawing references, drawing panel, option flags, message hand-off,
// drawing-type registry, settings file and the empty answers of what later parts fill in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/codec.h"
#include "platform/sync.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "support/DrawingFakes.h"

namespace {

using namespace drawingtest;
using Veko::LineKit::LineKitMgr;

// The manager is started in SetUp, after all members exist, those of derived fixtures included.
// Services that a derived fixture adds as members are therefore in place before OnInit.
class Manager : public testing::Test {
protected:
    void SetUp() override
    {
        manager = LineKitMgr::GetInstance();
        manager->OnInit();
    }

    ManagerStage stage;
    LineKitMgr* manager { nullptr };
};

TEST_F(Manager, GetInstanceKeepsOneManagerAndReleaseEndsIt)
{
    EXPECT_EQ(LineKitMgr::GetInstance(), manager);
    // PeekInstance answers without creating, which is why it can show below that the manager is
    // gone.
    EXPECT_EQ(LineKitMgr::PeekInstance(), manager);
    LineKitMgr::ReleaseInstance();
    EXPECT_EQ(LineKitMgr::PeekInstance(), nullptr);
    // A second release with no manager left must do nothing. The fixture's pointer is stale from
    // the first release on.
    LineKitMgr::ReleaseInstance();
}

TEST_F(Manager, ReleasingTheCurrentViewLeavesNoneAndResetsTheOperator)
{
    // An empty view is refused with false.
    EXPECT_FALSE(manager->ReleaseChartView({}));
    const Handle<RecordingChartView> view(new RecordingChartView);
    manager->SetCurrentChartView(view);
    // The operator starts at step 3, so the 0 found later shows that it was reset.
    const auto stepped = std::make_shared<SteppedOperator>(3);
    manager->SetCurrentOperator(stepped);
    manager->SetCreatingEntity(std::make_shared<NamedEntity>(L"a"));
    manager->SetHoverEntity(std::make_shared<NamedEntity>(L"b"));
    manager->SetSelectedEntity(std::make_shared<NamedEntity>(L"c"));

    EXPECT_TRUE(manager->ReleaseChartView(view));
    EXPECT_FALSE(manager->GetCurrentChartView());
    EXPECT_EQ(stepped->GetStep(), 0);
    EXPECT_FALSE(manager->GetCreatingEntity());
    EXPECT_FALSE(manager->GetHoverEntity());
    EXPECT_FALSE(manager->GetSelectedEntity());

    // Another view than the current one leaves the current one.
    manager->SetCurrentChartView(view);
    // The answer is true here although the current view stays, so callers must not read true as
    // "the current view was cleared".
    EXPECT_TRUE(manager->ReleaseChartView(Handle<RecordingChartView>(new RecordingChartView(L"other"))));
    EXPECT_EQ(manager->GetCurrentChartView(), view);
}

TEST_F(Manager, ClearEntityRefsEmptiesTheReferencesThatHoldTheIdentity)
{
    const auto a = std::make_shared<NamedEntity>(L"角度线_1");
    const auto b = std::make_shared<NamedEntity>(L"角度线_2");
    manager->SetCreatingEntity(a);
    manager->SetHoverEntity(b);
    // The same drawing sits in two references, and both must be emptied while the hover reference
    // to the other one stays.
    manager->SetSelectedEntity(a);
    manager->ClearEntityRefs(L"角度线_1");
    EXPECT_FALSE(manager->GetCreatingEntity());
    EXPECT_EQ(manager->GetHoverEntity(), b);
    EXPECT_FALSE(manager->GetSelectedEntity());
    // An identity that no reference holds changes nothing.
    manager->ClearEntityRefs(L"角度线_9");
    EXPECT_EQ(manager->GetHoverEntity(), b);
    // The empty identity is a wildcard, not a name to match: it clears the reference to 角度线_2 that
    // the two calls before left alone.
    manager->ClearEntityRefs(L"");
    EXPECT_FALSE(manager->GetHoverEntity());
}

TEST_F(Manager, RemovingADrawingByIdentityClearsItsReferencesAndRepaints)
{
    const Handle<RecordingChartView> view(new RecordingChartView);
    manager->SetCurrentChartView(view);
    // The drawing is in no list, just in the selection; its reference is still cleared and the
    // view still repainted once.
    manager->SetSelectedEntity(std::make_shared<NamedEntity>(L"角度线_1"));
    manager->RemoveEntityById(L"角度线_1");
    EXPECT_FALSE(manager->GetSelectedEntity());
    EXPECT_EQ(view->repaints, 1);
}

class ActiveWindow : public Manager {
protected:
    // Puts a new window of the given type in place as the active one; the manager reads the type
    // when it is asked.
    void Activate(const std::wstring& type)
    {
        const Handle<frametest::HandleWindow> window(new frametest::HandleWindow);
        window->SetType(type);
        windows->active = window;
    }

    Handle<frametest::RecordingContentWindowSvc> windows { stage.Add<frametest::RecordingContentWindowSvc>() };
};

TEST_F(ActiveWindow, OnlyTheFiveChartTypesTakeDrawings)
{
    EXPECT_FALSE(manager->IsChartWindowActive());
    // The type must match exactly, letter case included: "vekokline" is no chart although
    // "VekoKLine" is.
    const struct {
        const wchar_t* type;
        bool chart;
    } cases[] = { { L"VekoKLine", true },      { L"MultiVekoKLine", true }, { L"MultiVekoTrend", true },
                  { L"MultiCycle", true },     { L"VekoTrend", true },      { L"QuoteReport", false },
                  { L"VekoTick", false },      { L"vekokline", false } };
    for (const auto& c : cases) {
        Activate(c.type);
        EXPECT_EQ(manager->IsChartWindowActive(), c.chart) << platform::WideToUtf8(c.type);
    }
}

TEST_F(ActiveWindow, TogglingThePanelOverAQuoteReportShowsTheNoticeAndKeepsTheFlag)
{
    const auto instructions = stage.Add<frametest::RecordingInstructSvc>();
    const auto frame = stage.Add<frametest::FakeUIFrame>();
    // A recognisable handle value, expected again as the text "4321" in the notice's parameters.
    frame->mainWnd = HWND(4321);
    Activate(L"QuoteReport");
    manager->TogglePanel();
    EXPECT_FALSE(manager->IsPanelShown());
    const auto shown = instructions->Named(L"FlushMSGBox");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].params, (Veko::Interface::InstructParams { { L"颜色", L"16777215" },
                                                                  { L"内容", L"画线工具仅在K线/分时图中有效！" },
                                                                  { L"标题", L"提示" },
                                                                  { L"窗口句柄", L"4321" } }));

    // Without the frame service the notice is left out; the flag still stays.
    stage.Remove(frame);
    manager->TogglePanel();
    // The count is still 1, the notice from before, so the second toggle sent none.
    EXPECT_EQ(instructions->Named(L"FlushMSGBox").size(), 1u);
    EXPECT_FALSE(manager->IsPanelShown());

    // Over a chart, and over no window at all, the flag flips.
    Activate(L"VekoKLine");
    manager->TogglePanel();
    EXPECT_TRUE(manager->IsPanelShown());
    // No active window is treated differently from a window of the wrong type: the panel may still
    // be toggled.
    windows->active = {};
    manager->TogglePanel();
    EXPECT_FALSE(manager->IsPanelShown());
    EXPECT_EQ(instructions->Named(L"FlushMSGBox").size(), 1u);
}

TEST_F(Manager, APostedOptionChangeSetsBothFlagsFromTheOptionTree)
{
    // Added after the manager has started, so the option service has to be looked up when the
    // options are read, not held from the start.
    const auto options = stage.Add<frametest::RecordingOptionSvc>();
    EXPECT_FALSE(manager->ShowLargerPeriods());
    options->SetQuoteOption(L"画线.穿越显示更大周期", true);
    options->SetQuoteOption(L"画线.穿越显示更小周期", true);
    PostJsonMsg(Veko::Interface::MsgGlobalOptionChanged, Json::Value());
    // A posted message is handled later, so the test pumps until both flags have changed instead
    // of checking at once.
    EXPECT_TRUE(PumpUntil([&] { return manager->ShowLargerPeriods() && manager->ShowSmallerPeriods(); }));

    // A value that is not a boolean reads as off.
    options->SetQuoteOption(L"画线.穿越显示更大周期", L"true");
    options->SetQuoteOption(L"画线.穿越显示更小周期", false);
    PostJsonMsg(Veko::Interface::MsgGlobalOptionChanged, Json::Value());
    EXPECT_TRUE(PumpUntil([&] { return !manager->ShowLargerPeriods() && !manager->ShowSmallerPeriods(); }));

    // Without the service the flags keep their values.
    options->SetQuoteOption(L"画线.穿越显示更大周期", true);
    // Sets the flag to true while the service is still there. The option is then changed to false
    // behind the removed service, so a flag that stays true shows that the second read did not
    // reach it.
    manager->ReadCrossPeriodOptions();
    stage.Remove(options);
    options->SetQuoteOption(L"画线.穿越显示更大周期", false);
    manager->ReadCrossPeriodOptions();
    EXPECT_TRUE(manager->ShowLargerPeriods());
}

TEST_F(Manager, AnActiveWindowChangeFromAWorkerIsHandledOnTheManagersThread)
{
    const DWORD ui = ::GetCurrentThreadId();
    // Sent on this thread: at once.
    SendJsonMsg(Veko::Interface::MsgActiveWindowChanged, Json::Value());
    EXPECT_EQ(manager->PanelUpdatesForTesting(), 1);
    EXPECT_EQ(manager->LastPanelUpdateThreadForTesting(), ui);

    // Delivered on another thread, as the combined windows' posts are: handed back here.
    std::thread([&] { manager->OnVekoNotify(Veko::Interface::MsgActiveWindowChanged, {}, {}); }).join();
    // The worker has been joined, yet the count is unchanged: its call just queued the update. It
    // runs once this thread pumps messages, which keeps panel work on the thread that started the
    // manager.
    EXPECT_EQ(manager->PanelUpdatesForTesting(), 1);
    EXPECT_TRUE(PumpUntil([&] { return manager->PanelUpdatesForTesting() == 2; }));
    EXPECT_EQ(manager->LastPanelUpdateThreadForTesting(), ui);

    // Through the centre's workers.
    PostJsonMsg(Veko::Interface::MsgActiveWindowChanged, Json::Value());
    EXPECT_TRUE(PumpUntil([&] { return manager->PanelUpdatesForTesting() == 3; }));
    EXPECT_EQ(manager->LastPanelUpdateThreadForTesting(), ui);
}

TEST_F(Manager, TheRegistryAnswersTheLatestFactoryOfATypeAndNothingForOthers)
{
    const auto first = std::make_shared<CountingFactory>();
    const auto second = std::make_shared<CountingFactory>();
    manager->RegisterEntityImpl(L"射线", first);
    // Registering a type again replaces its factory; the counts below show that the first one is
    // not asked any more.
    manager->RegisterEntityImpl(L"射线", second);
    EXPECT_EQ(manager->GetEntityImplFactory(L"射线"), second);
    EXPECT_FALSE(manager->GetEntityImplFactory(L"直线"));
    EXPECT_FALSE(manager->CreateEntityImpl(L"直线"));
    // The counting factory makes no implementation, so an empty answer alone would not show that
    // it was asked. Its counter does.
    EXPECT_FALSE(manager->CreateEntityImpl(L"射线"));
    EXPECT_EQ(second->made, 1);
    EXPECT_EQ(first->made, 0);
    // Stopping empties it.
    manager->OnExit();
    EXPECT_FALSE(manager->GetEntityImplFactory(L"射线"));
    EXPECT_FALSE(manager->GetPen(L"default"));
}

TEST_F(Manager, RunEntityScriptNamesWhatIsMissing)
{
    // Each row supplies one thing more than the row before, so the message shows the order of the
    // checks: view, then transform, then the drawing's implementation.
    const struct {
        bool view;
        bool transform;
        const char* said;
    } cases[] = { { false, false, "ptrChartView is null pointer." },
                  { true, false, "ptrTrans is null pointer." },
                  { true, true, "ptrEntityImpl is null pointer." } };
    for (const auto& c : cases) {
        const Handle<RecordingChartView> view(new RecordingChartView);
        if (c.transform) view->transform = Handle<Veko::LineKit::CoordTransI>(new FlatTransform);
        // Both branches are converted to the interface handle because the conditional operator
        // needs one common type.
        manager->SetCurrentChartView(c.view ? Handle<Veko::Interface::ChartViewI>(view) : Handle<Veko::Interface::ChartViewI>());
        // Capturing must begin before the call, as the message goes to the standard error stream
        // while the answer is an empty string in all three cases.
        testing::internal::CaptureStderr();
        EXPECT_EQ(manager->RunEntityScript(L"没有的线", 0, nullptr, 0, nullptr, false), L"");
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.said), std::string::npos) << c.said;
    }
}

TEST_F(Manager, WithoutAToolbarThereIsNoStyleButViewsAreMade)
{
    // The sevens are markers: without a toolbar the call answers false and leaves the colour
    // passed in as it was.
    int color = 7, width = 7, style = 7;
    EXPECT_FALSE(manager->GetToolBarStyle(color, width, style));
    EXPECT_EQ(color, 7);
    int context = 0;
    const auto view = manager->CreateChartView(&context, L"3,000000,KLine_Day,KLine");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetChartKey(), L"3,000000,KLine_Day,KLine");
}

// Uses no fixture, because the settings file must be in place before OnInit reads it and the
// fixture would have started the manager already.
TEST(ManagerStart, ReadsTheSettingsFileOfTheConfigurationFolder)
{
    frametest::InstallRoot root("linekit_manager_start");
    root.Write("Cfg/LineKit/dtcfg.json", R"({"PenList": [{"Id": "default", "Color": "0xFF123456"}]})");
    ManagerStage stage;
    LineKitMgr* const manager = LineKitMgr::GetInstance();
    manager->OnInit();
    // The file has no pen "7", so the lookup falls back to the "default" pen. Asserting that it
    // exists first keeps the comparison below from passing on two empty pointers.
    ASSERT_TRUE(manager->GetPen(L"7"));
    EXPECT_EQ(manager->GetPen(L"7"), manager->GetPen(L"default"));
    // The file gave no brush: the built-ins.
    ASSERT_TRUE(manager->GetBrush(L"2"));
    ASSERT_TRUE(manager->GetFont(L"1"));
    // The built-in fonts have no entry named "default", so this lookup answers empty instead of
    // falling back.
    EXPECT_FALSE(manager->GetFont(L"default"));
}

}  // namespace
