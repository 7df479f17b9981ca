/*
 * Exercises DrawLinePanelProvider in two settings: alone against a recording instruction service,
 * and inside a container that loads the staged VKTrade component. Alone, the provider gets its
 * service through a callable, so a test can hand it the recorder or an empty handle and then read
 * what was run. In the container, the request passes through the platform's instruction service to
 * a recording "DrawOrder" provider, which is registered before the first request. The fixture sets
 * environment and program folder before a container exists, and stops the container before it
 * undoes the folder and removes the files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DrawLinePanel.h"
#include "kernel/Container.h"
#include "platform/paths.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceInterface.h"

namespace {

using Veko::Interface::InstructParams;
using Veko::Interface::InstructProviderI;
using Veko::Interface::InstructRecords;
using Veko::TradeStandIn::DrawLinePanelProvider;
using Veko::Utility::Handle;

// One run as a recorder saw it. The text-map form fills params, while the recorders' ExecuteJson
// stores an empty map, so a JSON run that arrives unconverted shows up as missing parameters.
struct RanInstruction {
    std::wstring name;
    InstructParams params;
};

// The instruction service as the provider sees it: every run recorded, nothing indexed.
class RecordingInstructions : public Veko::Kernel::ServiceInterface, public Veko::Interface::InstructSvcI {
public:
    RecordingInstructions() : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1) {}

    void RegisterProvider(Handle<InstructProviderI>, const InstructParams&) override {}
    void UnregisterProvider(Handle<InstructProviderI>, const InstructParams&) override {}
    void ReloadInstructs(const InstructParams&) override {}
    std::shared_ptr<InstructRecords> GetInstructList() override { return nullptr; }
    Handle<InstructProviderI> GetInstructProvider(const std::wstring&) override { return {}; }
    bool HasInstruct(const std::wstring&) override { return false; }
    void ExecuteJson(const std::wstring& name, const Json::Value&, Json::Value&) override { ran.push_back({ name, {} }); }
    Json::Value Execute(const std::wstring& name, const InstructParams& params, const InstructParams& extra) override
    {
        // ran and extras grow together here, so one index names the same run in both. ExecuteJson
        // adds to ran alone, so the pairing holds only while runs come through Execute.
        ran.push_back({ name, params });
        extras.push_back(extra);
        return {};
    }
    void RunDeferredCall(std::uint32_t) override {}

    std::vector<RanInstruction> ran;
    std::vector<InstructParams> extras;
};

// Takes the window as any JSON value, so a case can send text, a number or a wrong type under the
// same member.
Json::Value PanelJson(const Json::Value& hwnd)
{
    Json::Value params(Json::objectValue);
    params[L"HwndDesktop"] = hwnd;
    return params;
}

// Runs "DrawOrder" with the window the menus gave, in each form they give it; ignores the rest.
TEST(DrawLinePanelProvider, RunsDrawOrderWithTheChartsWindowInEveryFormTheMenusSendIt)
{
    // map is read when json is false and params when it is true; the other stays empty. The text
    // "4242" and the number 4242 must both arrive as the text "4242". An array as the member, a
    // null or an array in place of the object must give an empty map: "DrawOrder" still runs, but
    // without a window.
    const struct {
        const char* form;
        bool json;
        InstructParams map;
        Json::Value params;
        InstructParams expected;
    } cases[] = {
        { "K-line menu's map", false, { { L"HwndDesktop", L"4242" } }, {}, { { L"HwndDesktop", L"4242" } } },
        { "function bar without a window", false, {}, {}, {} },
        { "tick menu's JSON text", true, {}, PanelJson(L"4242"), { { L"HwndDesktop", L"4242" } } },
        { "a number", true, {}, PanelJson(4242), { { L"HwndDesktop", L"4242" } } },
        { "a member that is no text", true, {}, PanelJson(Json::Value(Json::arrayValue)), {} },
        { "null", true, {}, Json::Value(), {} },
        { "an array", true, {}, Json::Value(Json::arrayValue), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // A new recorder and provider for each case, so that the count of 1 below belongs to this
        // case alone.
        const Handle<RecordingInstructions> instructions(new RecordingInstructions());
        DrawLinePanelProvider provider([&] { return Handle<Veko::Interface::InstructSvcI>(instructions); });
        Json::Value extra(Json::objectValue);
        // Both forms carry CallLater, a boolean in the JSON and a text in the map, so the check
        // for an empty extra map has something to catch.
        extra[L"CallLater"] = true;
        if (c.json)
            provider.ExecuteJson(L"ShowDrawLineOrderPanel", c.params, extra);
        else
            provider.Execute(L"ShowDrawLineOrderPanel", c.map, { { L"CallLater", L"true" } });
        ASSERT_EQ(instructions->ran.size(), 1u);
        EXPECT_EQ(instructions->ran[0].name, L"DrawOrder");
        EXPECT_EQ(instructions->ran[0].params, c.expected);
        // The caller's extra map (already acted on by the service) is not handed on.
        EXPECT_TRUE(instructions->extras[0].empty());
    }
}

TEST(DrawLinePanelProvider, OffersOnlyItsInstructionAndRunsNothingForOthersOrWithoutTheService)
{
    const Handle<RecordingInstructions> instructions(new RecordingInstructions());
    DrawLinePanelProvider provider([&] { return Handle<Veko::Interface::InstructSvcI>(instructions); });
    const auto records = provider.GetInstructs({});
    // The pointer and the count are asserted before front() is used, which needs a list with at
    // least one record.
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ(records->front().at(L"Instruct"), L"ShowDrawLineOrderPanel");
    EXPECT_EQ(records->front().at(L"Name"), L"画线下单");

    Json::Value extra;
    // "DrawOrder" is the name the provider runs, not one it answers; were it to answer it as well,
    // the recorder would show a run here.
    provider.Execute(L"DrawOrder", { { L"HwndDesktop", L"1" } }, {});
    provider.ExecuteJson(L"EndDrawLineOrder", PanelJson(L"1"), extra);
    EXPECT_TRUE(instructions->ran.empty());

    // The callable gives an empty handle, as when no instruction service is present. The run has
    // to notice this and return null instead of calling through the handle.
    DrawLinePanelProvider alone([] { return Handle<Veko::Interface::InstructSvcI>(); });
    EXPECT_TRUE(alone.Execute(L"ShowDrawLineOrderPanel", { { L"HwndDesktop", L"1" } }, {}).isNull());
}

// What the chart component's "DrawOrder" was asked, as a provider of that name.
class DrawOrderRecorder : public InstructProviderI {
public:
    std::shared_ptr<InstructRecords> GetInstructs(const InstructParams&) override
    {
        // The instruction service learns from this record that the provider answers "DrawOrder";
        // the test later asks for that name with HasInstruct.
        return std::make_shared<InstructRecords>(InstructRecords { { { L"Instruct", L"DrawOrder" }, { L"Name", L"画线下单" } } });
    }
    void ExecuteJson(const std::wstring& name, const Json::Value&, Json::Value&) override { ran.push_back({ name, {} }); }
    Json::Value Execute(const std::wstring& name, const InstructParams& params, const InstructParams&) override
    {
        ran.push_back({ name, params });
        return {};
    }
    std::vector<RanInstruction> ran;
};

class StagedDrawLinePanel : public ::testing::Test {
protected:
    StagedDrawLinePanel()
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        // The last argument of setenv, 1, replaces values that the calling environment already
        // has.
        m_home = std::filesystem::temp_directory_path() / ("vktrade_drawline_" + std::to_string(::getpid()));
        ::setenv("XDG_DATA_HOME", (m_home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
        ::setenv("VEKO_HEADLESS", "1", 1);
        platform::SetProgramFolderForTesting(vekotest::Widen(VEKO_TEST_PROGRAM_FOLDER));
    }
    ~StagedDrawLinePanel() override
    {
        // The container stops and its handle is dropped while the program folder still points to
        // the staged files; the home folder goes last. The check covers a test that ended before
        // it made a container.
        if (container) container->Stop();
        container = {};
        platform::SetProgramFolderForTesting(L"");
        // With an error_code, remove_all reports file errors through it instead of throwing, which
        // would end the program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }

    Handle<Veko::Kernel::Container> container;

private:
    std::filesystem::path m_home;
};

// The staged VKTrade answers the charts' request through the platform's own instruction
// service, and takes its instruction away when it is unloaded.
TEST_F(StagedDrawLinePanel, TheStagedStandInHandsTheChartsRequestToDrawOrderUntilItIsUnloaded)
{
    Json::Value configuration(Json::objectValue);
    configuration[L"ComponentListFile"] = L"TradeTestPlatformList.xml";
    container = Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
    container->Start();
    const auto instructions =
        Handle<Veko::Interface::InstructSvcI>::DynamicCast(container->GetService(L"Veko.Platform.Service.InstructSvc"));
    ASSERT_TRUE(instructions);
    // Registered before VKTrade is loaded, so a receiver for "DrawOrder" is in place when the
    // first request is passed on.
    const Handle<DrawOrderRecorder> drawOrder(new DrawOrderRecorder());
    instructions->RegisterProvider(drawOrder, { { L"AutoUpdate", L"true" } });
    ASSERT_TRUE(container->LoadComponent(L"VKTrade"));
    ASSERT_TRUE(instructions->HasInstruct(L"ShowDrawLineOrderPanel"));

    instructions->Execute(L"ShowDrawLineOrderPanel", { { L"HwndDesktop", L"77" } }, {});
    Json::Value extra;
    // Sent as JSON, yet it must reach the recorder through Execute: the recorder's ExecuteJson
    // would store an empty map, and the comparison with "78" would fail.
    instructions->ExecuteJson(L"ShowDrawLineOrderPanel", PanelJson(L"78"), extra);
    ASSERT_EQ(drawOrder->ran.size(), 2u);
    EXPECT_EQ(drawOrder->ran[0].name, L"DrawOrder");
    EXPECT_EQ(drawOrder->ran[0].params, (InstructParams { { L"HwndDesktop", L"77" } }));
    EXPECT_EQ(drawOrder->ran[1].params, (InstructParams { { L"HwndDesktop", L"78" } }));

    // After the unload the count stays at 2, so the request with "79" reached nobody, while
    // "DrawOrder" is still known: the unload left the test's own provider in place.
    ASSERT_TRUE(container->UnloadComponent(L"VKTrade"));
    EXPECT_FALSE(instructions->HasInstruct(L"ShowDrawLineOrderPanel"));
    instructions->Execute(L"ShowDrawLineOrderPanel", { { L"HwndDesktop", L"79" } }, {});
    EXPECT_EQ(drawOrder->ran.size(), 2u);
    EXPECT_TRUE(instructions->HasInstruct(L"DrawOrder"));
    // Taken out with the parameters it was registered with, while the container still runs; the
    // fixture stops it afterwards.
    instructions->UnregisterProvider(drawOrder, { { L"AutoUpdate", L"true" } });
}

}  // namespace
