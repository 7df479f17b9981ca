// The frame's bar and theme instructions: a bar's shown-state in the shared data tree (0 shown,
// 16 hidden, absent read as shown) toggled through "ShowFrameCW"/"HideFrameCW", the toolbar
// layout switch, the colour theme, and a numbered notification for each change.
#include <memory>

#include "frame/app/UsageEvents.h"
#include "frame/instruct/ZRFrameInstruct.h"
#include "frame/options/FrameOptions.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/kernel/JPath.h"

namespace {

using Veko::Interface::InstructParams;

constexpr int Shown = 0;
constexpr int Hidden = 16;

struct Bar {
    const wchar_t* cell;
    const wchar_t* address;
};

constexpr Bar NavigationBar { L"ZRNavigationBar", L"jpath://KRLT/Veko/System/Global/NavigationBarShowStatus" };
constexpr Bar NavFunction { L"NavFunction", L"jpath://KRLT/Veko/System/Global/ShowNavFunctionStatus" };
constexpr Bar HorizontalToolbar { L"ZRToolBar", L"jpath://KRLT/Veko/Global/ShowToolBarStatus" };
constexpr Bar VerticalToolbar { L"ZRToolBarVertical", L"jpath://KRLT/Veko/System/Global/ShowVerticalToolbarStatus" };
constexpr Bar StatusBar { L"ZRStatusBar", L"jpath://KRLT/Veko/Global/StateBarStatus" };
constexpr const wchar_t* ToolbarLayoutAddress = L"jpath://KRLT/Veko/System/Global/CurrentToolbarType";

constexpr std::uint32_t NavigationBarMsg = 10000507;
constexpr std::uint32_t NavFunctionMsg = 10000509;
constexpr std::uint32_t ToolBarMsg = 10000511;
constexpr std::uint32_t ToolbarLayoutMsg = 10000513;
constexpr std::uint32_t StatusBarMsg = 10000515;
constexpr std::uint32_t ThemeMsg = 10000519;
constexpr std::uint32_t UnfoldNavigationMsg = 10000558;

constexpr std::int32_t NavigationBarProperty = 58;
constexpr std::int32_t ToolbarLayoutProperty = 57;
constexpr const wchar_t* QuoteOptions = L"行情配置";
constexpr const wchar_t* AlwaysShownOption = L"系统.左侧功能导航栏常在";

Veko::Utility::Handle<Veko::Interface::InstructSvcI> Instructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

int StateOf(const Bar& bar) { return GetJPathInt(bar.address, Shown); }

void SetProperty(std::int32_t id, const wchar_t* text)
{
    if (const auto behaviour = UserBehaviour()) behaviour->SetProperty(id, text);
}

void RunFrameCW(Veko::Interface::InstructSvcI& instructions, const wchar_t* name, const wchar_t* cell,
                const wchar_t* dontRedraw = nullptr)
{
    InstructParams request { { L"FrameCW", cell } };
    if (dontRedraw) request[L"DontRedraw"] = dontRedraw;
    instructions.Execute(name, request, {});
}

Json::Value StateBody(const wchar_t* state)
{
    Json::Value body(Json::objectValue);
    body[L"State"] = state;
    return body;
}

// Steps 2 to 4 of a toggle; null when the state was neither shown nor hidden. `onChange` runs
// before the request with the bar's new shown flag.
template <class OnChange>
Json::Value Toggle(Veko::Interface::InstructSvcI& instructions, const Bar& bar, int state, OnChange onChange)
{
    if (state == Hidden) {
        onChange(true);
        RunFrameCW(instructions, L"ShowFrameCW", bar.cell);
        SetJPathInt(bar.address, Shown);
        return StateBody(L"Open");
    }
    if (state == Shown) {
        onChange(false);
        RunFrameCW(instructions, L"HideFrameCW", bar.cell);
        SetJPathInt(bar.address, Hidden);
        return StateBody(L"Close");
    }
    return {};
}

void ToggleAndPost(const Bar& bar, std::uint32_t msgId)
{
    const auto instructions = Instructions();
    if (!instructions) return;
    PostJsonMsgMove(msgId, Toggle(*instructions, bar, StateOf(bar), [](bool) {}));
}

void ShowNavigationBar()
{
    const auto instructions = Instructions();
    if (!instructions) return;
    const int state = StateOf(NavigationBar);
    Json::Value body = Toggle(*instructions, NavigationBar, state,
                              [](bool shown) { SetProperty(NavigationBarProperty, shown ? L"1" : L"0"); });
    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        Json::Value tree = options->GetOptions(Json::Value());
        if (!tree.isObject()) tree = Json::Value(Json::objectValue);
        Json::Value quote = tree.get(QuoteOptions, Json::Value(Json::objectValue));
        if (!quote.isObject()) quote = Json::Value(Json::objectValue);
        quote[AlwaysShownOption] = state == Hidden;
        tree[QuoteOptions] = quote;
        options->SetOptions(tree, Json::Value());
    }
    PostJsonMsgMove(NavigationBarMsg, std::move(body));
}

void HideNavigationBar()
{
    const auto instructions = Instructions();
    if (!instructions) return;
    Json::Value body;
    if (StateOf(NavigationBar) == Shown) body = Toggle(*instructions, NavigationBar, Shown, [](bool) {});
    PostJsonMsgMove(NavigationBarMsg, std::move(body));
}

void ShowToolBar()
{
    if (!Instructions()) return;
    const std::wstring layout = GetJPathString(ToolbarLayoutAddress, L"Vertical");
    if (layout == L"Horizontal") ToggleAndPost(HorizontalToolbar, ToolBarMsg);
    else if (layout == L"Vertical") ToggleAndPost(VerticalToolbar, ToolBarMsg);
}

void SwitchToolbar(const InstructParams& params)
{
    const auto instructions = Instructions();
    if (!instructions) return;
    const int horizontal = StateOf(HorizontalToolbar);
    const int vertical = StateOf(VerticalToolbar);
    const Json::Value stored = GetJPathValue(ToolbarLayoutAddress);
    // Absent reads as "Vertical"; a recorded empty text leaves the choice to the caller.
    const std::wstring layout = stored.isString() ? stored.asString() : L"Vertical";
    if ((layout == L"Horizontal" && horizontal == Hidden) || (layout == L"Vertical" && vertical == Hidden))
        instructions->Execute(L"ShowToolBar", {}, {});
    std::wstring toHide = layout.empty() ? InstructParam(params, L"CWType")
                                         : (layout == L"Vertical" ? VerticalToolbar.cell : HorizontalToolbar.cell);
    if (toHide.empty()) return;
    RunFrameCW(*instructions, L"HideFrameCW", toHide.c_str(), L"true");
    const bool toHorizontal = toHide == VerticalToolbar.cell;
    SetProperty(ToolbarLayoutProperty, toHorizontal ? L"0" : L"1");
    SetJPathInt(HorizontalToolbar.address, toHorizontal ? Shown : Hidden);
    SetJPathInt(VerticalToolbar.address, toHorizontal ? Hidden : Shown);
    if (toHorizontal) SetJPathToolbarHorizontal(ToolbarLayoutAddress);
    else SetJPathToolbarVertical(ToolbarLayoutAddress);
    RunFrameCW(*instructions, L"ShowFrameCW", toHorizontal ? HorizontalToolbar.cell : VerticalToolbar.cell, L"false");
    PostJsonMsgMove(ToolbarLayoutMsg, StateBody(toHorizontal ? L"上" : L"右"));
}

void ActivateTheme(Veko::Interface::ThemeSvcI& themes, const std::wstring& identity)
{
    themes.SetCurrentTheme(identity);
    Json::Value body(Json::objectValue);
    body[L"State"] = identity;
    PostJsonMsgMove(ThemeMsg, std::move(body));
}

Veko::Utility::Handle<Veko::Interface::ThemeSvcI> Themes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::ThemeSvcI, L"ThemeSvc">();
}

}  // namespace

void ZRFrameInstruct::BarCommand(const std::wstring& name, const InstructParams& params)
{
    if (name == L"ShowNavigationBar") ShowNavigationBar();
    else if (name == L"HideNavigationBar") HideNavigationBar();
    else if (name == L"FoldNavigationBar") {
        const auto instructions = Instructions();
        if (instructions && !FrameOptions::Values().navigationBarAlwaysShown)
            instructions->Execute(L"HideNavigationBar", params, {});
    } else if (name == L"UnFoldNavigationBar") {
        const auto instructions = Instructions();
        if (instructions && StateOf(NavigationBar) == Hidden) instructions->Execute(L"ShowNavigationBar", params, {});
        Json::Value body(Json::objectValue);
        body[L"Show"] = true;
        PostJsonMsgMove(UnfoldNavigationMsg, std::move(body));
    } else if (name == L"ShowNavFunction") ToggleAndPost(NavFunction, NavFunctionMsg);
    else if (name == L"ShowStateBar") ToggleAndPost(StatusBar, StatusBarMsg);
    else if (name == L"ShowToolBar") ShowToolBar();
    else if (name == L"SwitchToolbar") SwitchToolbar(params);
    else if (name == L"ChangeTheme") {
        if (const auto themes = Themes()) ActivateTheme(*themes, InstructParam(params, L"Theme"));
    } else if (name == L"SwitchTheme") {
        const auto themes = Themes();
        if (!themes) return;
        const auto current = themes->GetCurrentThemeId();
        ActivateTheme(*themes, current && *current == L"black" ? L"white" : L"black");
    }
}
