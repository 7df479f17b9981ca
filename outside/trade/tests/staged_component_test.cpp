/*
 * Loads the staged VKTrade component into a container and checks it from outside, through the
 * interfaces and instructions it offers. One test goes through its services, instructions and
 * window types, then stops the container and finds services gone. The other drives "ExitTrade"
 * with scripted message box answers and watches a recording "ShowHideFrameCWs" provider to see
 * whether trading was left. The shared fixture sets up folders and environment before a container
 * exists; each test then makes the container, starts it and loads the component, in that order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "kernel/Container.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "platform/paths.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructProviderI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/LoginUIInterface.h"
#include "sdk/component/VKTI.h"
#include "sdk/component/VKTLoginToolI.h"

namespace {

using Veko::Utility::Handle;

class StagedTrade : public ::testing::Test {
protected:
    StagedTrade()
    {
        // The process id gives each running test program a folder of its own, so that data and
        // configuration written by one do not reach another.
        m_home = std::filesystem::temp_directory_path() / ("vktrade_home_" + std::to_string(::getpid()));
        ::setenv("XDG_DATA_HOME", (m_home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
        ::setenv("VEKO_HEADLESS", "1", 1);
        platform::SetProgramFolderForTesting(vekotest::Widen(VEKO_TEST_PROGRAM_FOLDER));
    }
    ~StagedTrade() override
    {
        // The container stops and is let go while the program folder is still set, and the home
        // folder is removed after that. A test that ended before it made a container has nothing
        // to stop.
        if (container) container->Stop();
        container = {};
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }

    // The handle is empty both when the container has no such service and when the service lacks
    // the interface asked for. The container must have been made, as it is used without a check.
    template <class I>
    Handle<I> Service(const std::wstring& key)
    {
        return Handle<I>::DynamicCast(container->GetService(key));
    }

    Handle<Veko::Kernel::Container> container;

private:
    std::filesystem::path m_home;
};

TEST_F(StagedTrade, TheStagedComponentOffersEngineConfigurationFunctionAndLogin)
{
    Json::Value configuration(Json::objectValue);
    configuration[L"ComponentListFile"] = L"TradeTestPlatformList.xml";
    container = Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
    container->Start();
    ASSERT_TRUE(container->LoadComponent(L"VKTrade"));

    const auto engine = Service<Veko::Interface::VKTEngineI>(L"Veko.Platform.Service.VKTEngine.1");
    ASSERT_TRUE(engine);
    engine->SetProperty(L"Lock", 1);
    // Starts at 0, so the 1 checked below can only have been written by GetProperty.
    int lock = 0;
    engine->GetProperty(L"Lock", &lock);
    EXPECT_EQ(lock, 1);
    EXPECT_TRUE(engine->GetActiveAccount().isNull());

    const auto config = Service<Veko::Interface::VKTConfigI>(L"Veko.Platform.Service.VKTConfig.1");
    ASSERT_TRUE(config);
    Json::Value section;
    ASSERT_TRUE(config->GetSection(L"公共参数交易下单设置", section)) << "the staged configuration file";
    EXPECT_EQ(section[L"版面设置"].asInt(), 1);

    EXPECT_TRUE(Service<Veko::Interface::VKTI>(L"Veko.Platform.Service.VKTDemoFunc.1"));
    EXPECT_TRUE(Service<Veko::Interface::VKTI>(L"Veko.Platform.Service.VKTAddinFuture.1"));
    EXPECT_TRUE(Service<Veko::Interface::VKTI>(L"Veko.Platform.Service.VKTAddinForeign.1"));
    const auto tool = Service<Veko::Interface::VKTLoginToolI>(L"Veko.TradeTool.LoginTool.1");
    ASSERT_TRUE(tool);
    // The login tool and the login interface are asked about the same instrument and must both say
    // no, as the test logs no account in.
    EXPECT_FALSE(tool->CheckLogin({ Veko::STKPTR(2000, L"rb2705") }, 0, 0)) << "nobody is logged in";
    const auto login = Service<Veko::Interface::LoginUIInterface>(L"Veko.Platform.Service.TradeLogin.1");
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->IsTradeLoggedIn({ Veko::STKPTR(2000, L"rb2705") }, 0, 0));
    const auto instructions = Service<Veko::Interface::InstructSvcI>(L"Veko.Platform.Service.InstructSvc");
    ASSERT_TRUE(instructions);
    instructions->ReloadInstructs({});
    EXPECT_TRUE(instructions->HasInstruct(L"VKTIShowLogin"));
    EXPECT_TRUE(instructions->HasInstruct(L"ExitTrade"));
    for (const wchar_t* name : { L"DragAndModifyOrder", L"EndDrawLineOrder", L"AddProfitLossConditionOrder" })
        EXPECT_TRUE(instructions->HasInstruct(name)) << "the chart lines' order instructions";
    const auto windows = Service<Veko::Interface::ContentWindowSvcI>(L"Veko.Platform.Service.ContentWindowSvc.1");
    ASSERT_TRUE(windows);
    // A set of the names, so count gives 0 or 1 even if a type is listed twice. Rows without a
    // "Type" member are passed over.
    std::set<std::wstring> types;
    const auto offered = windows->GetWindowTypes();
    ASSERT_TRUE(offered);
    for (const auto& row : *offered)
        if (const auto type = row.find(L"Type"); type != row.end()) types.insert(type->second);
    for (const wchar_t* type : { L"CWDlgTradeEmbedded", L"CWDlgTradeNormal", L"CWFastMousePanel" })
        EXPECT_EQ(types.count(type), 1u) << "the order panels' windows";
    EXPECT_EQ(types.count(L"MoneyBar_Simple"), 1u) << "the money bar's figures";

    // engine, tool and the other handles above are still held, so what is checked below is that
    // the container no longer hands the services out, not that the objects have ended.
    container->Stop();
    EXPECT_FALSE(Service<Veko::Interface::VKTEngineI>(L"Veko.Platform.Service.VKTEngine"));
    EXPECT_FALSE(Service<Veko::Interface::VKTLoginToolI>(L"Veko.TradeTool.LoginTool"));
    EXPECT_FALSE(Service<Veko::Interface::VKTI>(L"Veko.Platform.Service.VKTAddinFuture"));
}

// What the frame's "ShowHideFrameCWs" was asked: leaving trading hides the trade cells.
class FrameCellsRecorder : public Veko::Interface::InstructProviderI {
public:
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const Veko::Interface::InstructParams&) override
    {
        // The name offered here is what brings the component's "ShowHideFrameCWs" request to this
        // recorder.
        return std::make_shared<Veko::Interface::InstructRecords>(
            Veko::Interface::InstructRecords { { { L"Instruct", L"ShowHideFrameCWs" }, { L"Name", L"批量窗口显隐处理" } } });
    }
    // JSON runs are dropped, so ran counts just the runs that came with a text map.
    void ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) override {}
    Json::Value Execute(const std::wstring&, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams&) override
    {
        ran.push_back(params);
        return {};
    }
    std::vector<Veko::Interface::InstructParams> ran;
};

// "ExitTrade" asks first unless told not to; No, or nobody answering, stays in trading.
TEST_F(StagedTrade, ExitTradeLeavesOnlyWhenConfirmedOrToldNotToAsk)
{
    Json::Value configuration(Json::objectValue);
    configuration[L"ComponentListFile"] = L"TradeTestPlatformList.xml";
    container = Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
    container->Start();
    const auto instructions = Service<Veko::Interface::InstructSvcI>(L"Veko.Platform.Service.InstructSvc");
    ASSERT_TRUE(instructions);
    // Registered before the component is loaded, so the recorder is in place for the first
    // "ExitTrade".
    const Handle<FrameCellsRecorder> cells(new FrameCellsRecorder());
    instructions->RegisterProvider(cells, { { L"AutoUpdate", L"true" } });
    ASSERT_TRUE(container->LoadComponent(L"VKTrade"));
    instructions->ReloadInstructs({});
    // The exact map that leaving must send: nothing to show, and two cells to hide, given as one
    // text with a comma between them.
    const Veko::Interface::InstructParams hidden { { L"ShowCWs", L"" }, { L"HideCWs", L"CWVKTFrame,CWMiniMoneyBar" } };

    // The former setting is kept so that it can be put back at the end; other tests in the same
    // program may depend on it.
    const bool unattended = platform::headless::IsUnattended();
    // With nobody attending and no answer scripted, the message box must return by itself instead
    // of waiting. The check of the boxes below shows that it then returns IDNO.
    platform::headless::SetUnattended(true);
    platform::ClearDialogAnswers();
    Json::Value result;
    instructions->ExecuteJson(L"ExitTrade", Json::Value(), result);
    EXPECT_TRUE(cells->ran.empty()) << "nobody answered the question";
    // One answer is scripted for one box. The request after it finds none left and gets IDNO in
    // the unattended way again.
    platform::ScriptDialogAnswers({ { IDNO } });
    instructions->ExecuteJson(L"ExitTrade", Json::Value(), result);
    EXPECT_TRUE(cells->ran.empty()) << "No";
    Json::Value notTrue(Json::objectValue);
    // In the JSON form only a boolean true skips the question, so this text must still lead to a
    // box. In the text map further down the same text does count, since such a map holds nothing
    // but texts.
    notTrue[L"NoConform"] = L"true";
    instructions->ExecuteJson(L"ExitTrade", notTrue, result);
    EXPECT_TRUE(cells->ran.empty()) << "a text is not the flag: it asks";
    const auto boxes = platform::ShownMessageBoxes();
    // One box for each request so far: unanswered, answered No, and the text that is not the flag.
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, L"确定要退出交易吗？");
        EXPECT_EQ(box.caption, L"确认");
        EXPECT_EQ(box.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(box.result, IDNO);
    }

    // From here the runs go from 0 to 1 with Yes and to 3 with the two requests that do not ask,
    // while the boxes go from 3 to 4, for the Yes alone.
    platform::ScriptDialogAnswers({ { IDYES } });
    instructions->ExecuteJson(L"ExitTrade", Json::Value(), result);
    EXPECT_EQ(cells->ran, (std::vector<Veko::Interface::InstructParams> { hidden })) << "Yes";
    Json::Value noConfirm(Json::objectValue);
    noConfirm[L"NoConform"] = true;
    instructions->ExecuteJson(L"ExitTrade", noConfirm, result);
    instructions->Execute(L"ExitTrade", { { L"NoConform", L"true" } }, {});
    EXPECT_EQ(cells->ran.size(), 3u) << "the JSON and the text-map forms leave at once";
    EXPECT_EQ(platform::ShownMessageBoxes().size(), 4u) << "neither asked";
    platform::ClearDialogAnswers();
    platform::headless::SetUnattended(unattended);

    ASSERT_TRUE(container->UnloadComponent(L"VKTrade"));
    // Sent with the flag that skips the question, so an "ExitTrade" still in place would leave at
    // once; the count staying at 3 cannot be put down to an unanswered box.
    instructions->ExecuteJson(L"ExitTrade", noConfirm, result);
    EXPECT_EQ(cells->ran.size(), 3u) << "gone with the component";
    instructions->UnregisterProvider(cells, { { L"AutoUpdate", L"true" } });
}

}  // namespace
