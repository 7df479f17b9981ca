// The strategy instructions: the provider's records, what each does through the manager, and
// the shipped menu entry that runs the manager window.
#include "StrategyWindowKit.h"

#include "manage/strategy/StrategyMgrInstruct.h"
#include "platform/codec.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/files/JsonFile.h"

namespace strategytest {

namespace {

using Veko::Interface::InstructParams;

class StrategyInstructions : public testing::Test {
protected:
    Json::Value Run(const wchar_t* name, const InstructParams& params = {})
    {
        return provider->Execute(name, params, {});
    }

    MainWindow main;
    WindowInstallation installation;
    Veko::Utility::Handle<Veko::Strategy::StrategyMgrInstruct> provider { new Veko::Strategy::StrategyMgrInstruct() };
};

TEST_F(StrategyInstructions, ListsTheSevenInTheirOrderAllSearchable)
{
    const auto records = provider->GetInstructs({});
    ASSERT_TRUE(records);
    std::vector<std::wstring> names;
    for (const auto& record : *records) {
        names.push_back(record.at(L"Instruct"));
        EXPECT_EQ(record.at(L"Searchable"), L"true");
    }
    EXPECT_EQ(names, (std::vector<std::wstring> { L"StrategyMgr", L"StartStrategy", L"StopStrategy", L"RemoveStrategy",
                                                  L"StrategyParam", L"StrategyDetail", L"LoadStrategy" }));
    EXPECT_EQ(records->front().at(L"Name"), L"策略管理");
    EXPECT_EQ(records->front().at(L"Description"), L"显示策略管理窗口。");
}

TEST_F(StrategyInstructions, ShowTheOneManagerWindowCentredEachTime)
{
    EXPECT_TRUE(Run(L"strategymgr").isNull());
    EXPECT_EQ(installation.manager->ManagerWindow(), nullptr) << "names compare exactly";
    EXPECT_TRUE(Run(L"StrategyMgr").isNull());
    auto* window = installation.manager->ManagerWindow();
    ASSERT_TRUE(window && window->m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(window->m_hWnd));
    ::SetWindowPos(window->m_hWnd, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    window->ShowWindow(SW_HIDE);
    Run(L"StrategyMgr");
    EXPECT_EQ(installation.manager->ManagerWindow(), window);
    EXPECT_TRUE(::IsWindowVisible(window->m_hWnd));
    RECT shown {}, parent {};
    ::GetWindowRect(window->m_hWnd, &shown);
    ::GetWindowRect(main.window.m_hWnd, &parent);
    EXPECT_NEAR((shown.left + shown.right) / 2, (parent.left + parent.right) / 2, 1);
    EXPECT_NEAR((shown.top + shown.bottom) / 2, (parent.top + parent.bottom) / 2, 1);
}

TEST_F(StrategyInstructions, LoadStartStopAndRemoveInstances)
{
    const std::size_t before = installation.manager->InstanceCount();
    EXPECT_TRUE(Run(L"LoadStrategy", { { L"StgyId", L"X" } }).isNull());
    Run(L"LoadStrategy", { { L"StgyId", L"X" } });
    Run(L"LoadStrategy", { { L"StgyId", L"NotListed" } });
    ASSERT_EQ(installation.manager->InstanceCount(), before + 2);
    const auto x = installation.manager->FindInstanceByStrategyName(L"X");
    Run(L"StartStrategy", { { L"StgyId", x->Id() }, { L"PointX", L"3" } });
    EXPECT_EQ(x->GetState(), Veko::Strategy::StrategyInst::Running);
    for (const wchar_t* id : { L"", L"nobody" }) {
        Run(L"StartStrategy", { { L"StgyId", id } });
        Run(L"StopStrategy", { { L"StgyId", id } });
        Run(L"StrategyDetail", { { L"StgyId", id } });
        Run(L"RemoveStrategy", { { L"StgyId", id } });
    }
    EXPECT_EQ(installation.manager->InstanceCount(), before + 2);
    Run(L"StopStrategy", { { L"StgyId", x->Id() } });
    EXPECT_EQ(x->GetState(), Veko::Strategy::StrategyInst::Stopped);
    Run(L"RemoveStrategy", { { L"StgyId", x->Id() } });
    EXPECT_EQ(installation.manager->InstanceCount(), before + 1);
    Json::Value extra;
    provider->ExecuteJson(L"LoadStrategy", Parse(LR"({"StgyId": "X"})"), extra);
    EXPECT_EQ(installation.manager->InstanceCount(), before + 1) << "the JSON form does nothing";
}

TEST_F(StrategyInstructions, TheShippedToolMenuRunsTheManagerWindow)
{
    const Json::Value menus = Veko::Utility::ReadJsonFile(
        platform::Utf8ToWide((managetest::ManageInstallation::Get().Root() / "Cfg" / "UICfg" / "ToolMenu.json").string()), {});
    bool listed = false;
    for (const Json::Value& menu : menus[L"Menus"]) {
        if (menu[L"Name"].asString() != L"工具") continue;
        for (const Json::Value& item : menu[L"Menu"])
            listed = listed || (item[L"Name"].asString() == L"策略管理" && item[L"Call"].asString() == L"StrategyMgr");
    }
    EXPECT_TRUE(listed);
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(instructions);
    instructions->RegisterProvider(Veko::Utility::Handle<Veko::Interface::InstructProviderI>(provider), {});
    instructions->ReloadInstructs({});
    instructions->Execute(L"StrategyMgr", {}, {});
    hl::PumpUntilIdle();
    instructions->UnregisterProvider(Veko::Utility::Handle<Veko::Interface::InstructProviderI>(provider), {});
    ASSERT_TRUE(installation.manager->ManagerWindow());
    EXPECT_TRUE(::IsWindowVisible(installation.manager->ManagerWindow()->m_hWnd));
}

}  // namespace

}  // namespace strategytest
