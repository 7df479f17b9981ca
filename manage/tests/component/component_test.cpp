// The staged management component loaded by the kernel's container beside the staged platform
// services, as the host loads it: the services it registers and withdraws, the shipped shortcut
// scheme behind them, and the frame's title-bar menu that shows its key.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "ManageInstallation.h"
#include "RecordingInstructions.h"
#include "charts/menu/MenuWnd.h"
#include "frame/common/TitleBarMenus.h"
#include "platform/codec.h"
#include "platform/winuser.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/Component.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/files/JsonFile.h"

namespace managetest {

namespace {

namespace fs = std::filesystem;
using Veko::Utility::Handle;

const testing::Environment* const installation = ManageInstallation::Register("manage_component", { "ZRManage" });

constexpr const wchar_t* ShortcutName = L"Veko.Platform.Service.ShortcutSvc";
constexpr const wchar_t* BehaviourName = L"Veko.Platform.Service.UserBehavior";

const CMenuWnd::Item* FindItem(const CMenuWnd& menu, const std::wstring& text)
{
    for (const CMenuWnd::Item& item : menu.GetItems()) {
        if (text == item.text) return &item;
        if (item.subMenu)
            if (const CMenuWnd::Item* found = FindItem(*item.subMenu, text)) return found;
    }
    return nullptr;
}

// The shipped title-bar menu of that name, as the title bar builds it.
std::wstring ShippedMenuShortcut(const std::wstring& title, const std::wstring& itemText)
{
    Json::Value menus = Veko::Utility::ReadJsonFile(
        platform::Utf8ToWide((ManageInstallation::Get().Root() / "Cfg" / "UICfg" / "ToolMenu.json").string()), {});
    for (Json::Value& menu : menus[L"Menus"]) {
        if (menu[L"Name"].asString() != title) continue;
        CTitleBarMenus builder;
        builder.registerMsg = [](std::uint32_t) {};
        builder.postQuery = [](std::uint32_t, const Json::Value&, bool) {};
        int counter = CTitleBarMenus::FirstIdCounter;
        builder.NumberMenuItems(menu, counter);
        CMenuWnd shown;
        builder.AppendMenuItems(shown, 0, menu, HWND(), 0);
        const CMenuWnd::Item* item = FindItem(shown, itemText);
        return item ? item->shortcut : L"(no such item)";
    }
    return L"(no such menu)";
}

TEST(ManageComponent, RegistersTheShippedShortcutsAndTheUserBehaviourUntilItStops)
{
    auto& container = ManageInstallation::Get().Container();
    const auto registry = GetAPIMgr();
    ASSERT_TRUE(registry);

    ASSERT_TRUE(container.LoadComponent(L"ZRManage"));
    Handle<RecordingInstructions> recorder(new RecordingInstructions({ L"CycleKLineTrend", L"ChangeCycle", L"UndoCW" }));
    recorder->Register();

    // Found across the libraries by name and by interface.
    const auto shortcuts = Handle<Veko::Interface::ShortcutSvcI>::DynamicCast(registry->GetAPI(ShortcutName, 1));
    ASSERT_TRUE(shortcuts);
    EXPECT_TRUE(registry->GetAPI(L"Veko.Platform.Service.ShortcutSvc.1"));
    EXPECT_TRUE((Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">()));
    const auto behaviour = Handle<Veko::Interface::UserBehaviorSvcI>::DynamicCast(registry->GetAPI(BehaviourName, 1));
    ASSERT_TRUE(behaviour);
    EXPECT_EQ(behaviour->GetProperties().at(L"Text"), L"用户行为管理");
    behaviour->CountEvent(218);

    // The shipped scheme: F5 switches between the K-line and the time-sharing chart.
    EXPECT_TRUE(shortcuts->HandleKey(VK_F5, 0));
    const auto calls = recorder->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, L"CycleKLineTrend");
    EXPECT_TRUE(calls[0].params.empty());
    EXPECT_FALSE(shortcuts->HandleKey(VK_F5, Veko::Interface::ShortcutModifierCtrl));
    EXPECT_EQ(shortcuts->GetShortcutText(L"K线走势切换"), L"F5");
    EXPECT_EQ(ShippedMenuShortcut(L"行情", L"K线走势切换"), L"F5");
    EXPECT_FALSE(shortcuts->GetShortcutHelpNotification().empty());

    std::vector<std::wstring> search;
    for (const auto& item : shortcuts->GetSearchShortcuts())
        search.push_back(item.Text + L" " + item.Instruct + L" " + item.InstructParam.at(L"Cycle"));
    EXPECT_EQ(search, (std::vector<std::wstring> { L"RX ChangeCycle KLine_Day", L"ZX ChangeCycle KLine_Week",
                                                   L"YX ChangeCycle KLine_Month" }));

    // The library's exports: a null component is no component.
    const std::string library = (ManageInstallation::Get().Root() / "bin" / "Components" / "ZRManage" / "libZRManage.so").string();
    void* const handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(handle) << library;
    EXPECT_TRUE(::dlsym(handle, "CreateComponent"));
    const auto destroy = reinterpret_cast<DestroyComponentFn>(::dlsym(handle, "DestroyComponent"));
    ASSERT_TRUE(destroy);
    destroy(nullptr);
    ::dlclose(handle);

    ASSERT_TRUE(container.UnloadComponent(L"ZRManage"));
    EXPECT_FALSE(registry->GetAPI(ShortcutName, 1));
    EXPECT_TRUE(registry->GetAPI(BehaviourName, 1)) << "the user-behaviour service stays";
    recorder->Unregister();
}

}  // namespace

}  // namespace managetest
