/*
 * Builds the row of function buttons on a chart and carries out their clicks. BuildFunctionBar
 * fills a button group, and a click then reaches the button's OnLButtonUp, which tests the
 * position and acts according to the button's class or name. The action is a message to the host
 * element, a named instruction run through a service, or a popup menu that leads to one of these.
 * Nothing is remembered here between clicks: windows, services and settings are looked up each
 * time.
 */
#include <memory>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BaseUI.h"
#include "charts/element/ImageGraph.h"
#include "platform/format.h"
#include "platform/winmenu.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/ui/ThemeValues.h"

using Veko::Interface::InstructParams;

namespace {

constexpr UINT FunctionMenuFlags = 0x1C0;  // return the command, no notification, vertical

void CountFunctionEvent(std::int32_t event)
{
    // The service is looked up on each call; if it isn't registered, the event is dropped without
    // an error.
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(event);
}

void RunFunctionInstruction(const std::wstring& name, const InstructParams& params)
{
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(name, params, InstructParams());
}

HWND FunctionHostWindow(CBaseUI* host) { return host && host->GetHost() ? host->GetHost()->hwnd : HWND(); }

// The page that holds the chart's cell: the window the chart draws on when that is the page
// itself (as in the combined window), else its parent. The page is the one that answers whether
// its cell is maximised.
HWND FunctionPageWindow(HWND hwnd)
{
    static const wchar_t asked[] = L"MAX";
    const HWND parent = hwnd ? GetParent(hwnd) : HWND();
    for (const HWND window : { hwnd, parent }) {
        // 0xFF marks "no answer". A window that knows the message overwrites it through the
        // pointer in lParam, and any other value counts as an answer, 0 included. SendMessageW
        // waits for the handler, so the address of a local variable stays valid.
        unsigned char answer = 0xFF;
        if (window) SendMessageW(window, FunctionBarAskMaximisedMsg, reinterpret_cast<WPARAM>(asked), reinterpret_cast<LPARAM>(&answer));
        if (answer != 0xFF) return window;
    }
    return parent;
}

// Each click builds its menu anew and destroys it after tracking; 0 when dismissed.
UINT TrackFunctionMenu(HWND hwnd, POINT at, const std::vector<std::pair<UINT, const wchar_t*>>& items)
{
    HMENU menu = CreatePopupMenu();
    for (const auto& [id, text] : items) AppendMenuW(menu, MF_STRING, id, text);
    // The click position is in client coordinates, while the menu is placed in screen coordinates.
    // Item ids must not be 0, since that result means nothing was chosen.
    if (hwnd) ClientToScreen(hwnd, &at);
    const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, FunctionMenuFlags, at.x, at.y, hwnd, nullptr));
    DestroyMenu(menu);
    return chosen;
}

}  // namespace

void CFunctionGraph::RunPenMenu(POINT at)
{
    std::vector<std::pair<UINT, const wchar_t*>> items;
    // The ids are fixed rather than counted, so leaving out the first item doesn't shift the cases
    // below.
    if (m_showAnalysis) items.emplace_back(10, L"画线分析");
    items.emplace_back(11, L"画线下单");
    items.emplace_back(12, L"画线预警");
    HWND hwnd = FunctionHostWindow(m_host);
    switch (TrackFunctionMenu(hwnd, at, items)) {
    case 10:
        CountFunctionEvent(226);
        RunFunctionInstruction(L"LineKit", {});
        break;
    case 11: {
        CountFunctionEvent(228);
        InstructParams params;
        // The parameters are text, so the window handle travels as a decimal number: 0x1A2B
        // becomes "6699".
        if (hwnd) params[L"HwndDesktop"] = platform::FormatW(L"%u", static_cast<unsigned>(static_cast<std::uint32_t>(hwnd)));
        RunFunctionInstruction(L"ShowDrawLineOrderPanel", params);
        break;
    }
    case 12:
        CountFunctionEvent(227);
        if (m_host) m_host->SendMsg(FunctionBarAlarmLineMsg, 0, 0);
        break;
    default: break;
    }
}

void CFunctionGraph::RunWindowMenu(POINT at)
{
    HWND hwnd = FunctionHostWindow(m_host);
    const UINT chosen = TrackFunctionMenu(hwnd, at, { { 10, L"品种同列" }, { 11, L"周期同列" } });
    // A dismissed menu gives 0 and must leave here, before the page is maximised or an event is
    // counted.
    if (chosen != 10 && chosen != 11) return;
    static const wchar_t maximise[] = L"MAX";
    if (const HWND page = FunctionPageWindow(hwnd))
        SendMessageW(page, FunctionBarMaximiseMsg, reinterpret_cast<WPARAM>(maximise), 0);
    CountFunctionEvent(chosen == 10 ? 112 : 117);
    RunFunctionInstruction(L"ChangeCurCW",
                           { { L"NewType", chosen == 10 ? L"MultiVekoTrend" : L"MultiCycle" }, { L"SpecialMax", L"true" } });
}

int CFunctionGraph::OnLButtonUp(UINT flags, int x, int y)
{
    if (!HitTest(flags, x, y)) return 0;
    // The names must match those given in BuildFunctionBar exactly; a button whose name matches no
    // branch still takes the click but does nothing. In the bar, 信息栏 and 画线详情 belong to the state
    // button classes, whose own handlers send the same messages.
    if (m_name == L"画笔")
        RunPenMenu({ x, y });
    else if (m_name == L"窗口")
        RunWindowMenu({ x, y });
    else if (m_name == L"信息栏") {
        if (m_host) m_host->SendMsg(FunctionBarItemInfoMsg, 0, 0);
    } else if (m_name == L"画线详情") {
        if (m_host) m_host->SendMsg(FunctionBarDrawDetailsMsg, 0, 0);
    } else if (m_name == L"品种诊断") {
        RunFunctionInstruction(L"ShowDiagnose", { { L"URL", GetUIPropertyMgr()->settings.diagnosisAddress } });
    }
    // Non-zero ends the group's search, so no later button is offered this click.
    return 1;
}

int CFunctionStateGraph::OnLButtonUp(UINT flags, int x, int y)
{
    if (!HitTest(flags, x, y)) return 0;
    if (m_name == L"画线详情" && m_host) m_host->SendMsg(FunctionBarDrawDetailsMsg, 0, 0);
    return 1;
}

int CPShowItemInfo::OnLButtonUp(UINT flags, int x, int y)
{
    if (!HitTest(flags, x, y)) return 0;
    // The button keeps no on/off flag of its own. Which picture it shows is settled at paint time,
    // when CPStateImageGraph::Paint asks the host.
    if (m_host) m_host->SendMsg(FunctionBarItemInfoMsg, 0, 0);
    return 1;
}

int CPShowQutationList::OnLButtonUp(UINT flags, int x, int y)
{
    if (!HitTest(flags, x, y)) return 0;
    if (m_host) m_host->SendMsg(FunctionBarQuoteListMsg, 0, 0);
    return 1;
}

namespace {

Gdiplus::Bitmap* BarImage(const wchar_t* name) { return GetSkinImage(L"框架图片资源", name); }

std::unique_ptr<CFunctionGraph> MakeFunctionButton(CBaseUI* host, const wchar_t* name, const wchar_t* tip,
                                                   const wchar_t* normal, const wchar_t* hover)
{
    auto button = std::make_unique<CFunctionGraph>(host);
    button->SetName(name);
    button->SetTip(std::wstring(tip) + L"\r\n");
    Gdiplus::Bitmap* image = BarImage(normal);
    // The normal picture also serves as the alternate one, so both pointers are equal; the
    // destructor of CPImageGraph allows for that.
    button->SetImages(image, BarImage(hover), image);
    // Must follow SetImages, as it measures the normal picture. The group lays the buttons out by
    // this size.
    button->UpdateImageSize();
    return button;
}

template <class Button>
std::unique_ptr<Button> MakeStateButton(CBaseUI* host, const wchar_t* name, const wchar_t* first,
                                        const wchar_t* firstHover, const wchar_t* second, const wchar_t* secondHover,
                                        const wchar_t* offTip, const wchar_t* onTip)
{
    auto button = std::make_unique<Button>(host);
    button->SetName(name);
    Gdiplus::Bitmap* normal = BarImage(first);
    button->SetImages(normal, BarImage(firstHover), normal);
    Gdiplus::Bitmap* normal2 = BarImage(second);
    button->SetSecondImages(normal2, BarImage(secondHover), normal2);
    button->m_offTip = std::wstring(offTip) + L"\r\n";
    button->m_onTip = std::wstring(onTip) + L"\r\n";
    // Only the first picture set is measured; the second is stretched into the same rectangle when
    // drawn.
    button->UpdateImageSize();
    return button;
}

}  // namespace

// Buttons appear from left to right in the order they are added, because the group lays them out
// backwards from its right edge. Kind 1 with diagnosis on gives 品种诊断, 画线详情, 画笔, 窗口, 信息栏; an
// unlisted kind gets only the first two. Existing children aren't cleared, so a second call on the
// same group adds a second set.
void BuildFunctionBar(CPImageGraphGroup& group, int kind)
{
    // The group's host is every button's host.
    CBaseUI* host = group.GetHost();

    if (GetUIPropertyMgr()->settings.itemDiagnosis)
        group.Add(MakeFunctionButton(host, L"品种诊断", L"品种诊断", L"品种诊断", L"品种诊断-悬浮"));
    group.Add(MakeStateButton<CFunctionStateGraph>(host, L"画线详情", L"画线详情", L"画线详情-悬浮", L"画线详情2",
                                                   L"画线详情2-悬浮", L"显示详情信息", L"隐藏详情信息"));
    const auto pen = [&] { group.Add(MakeFunctionButton(host, L"画笔", L"画线", L"画笔", L"画笔-悬浮")); };
    const auto infoBar = [&] {
        // Read while building, so the flag has to be set before BuildFunctionBar is called.
        if (group.m_noInfoBar) return;
        group.Add(MakeStateButton<CPShowItemInfo>(host, L"信息栏", L"信息栏", L"信息栏-悬浮", L"信息栏2",
                                                  L"信息栏-悬浮2", L"显示信息栏", L"隐藏信息栏"));
    };
    switch (kind) {
    case 1:
        pen();
        group.Add(MakeFunctionButton(host, L"窗口", L"多周期多品种", L"窗口", L"窗口-悬浮"));
        infoBar();
        break;
    case 2:
        pen();
        infoBar();
        break;
    case 3: pen(); break;
    default: break;
    }
    // Runs after the last Add so that every button gets the group's one shared tip window.
    for (const auto& child : group.GetChildren()) child->SetToolTip(group.GetToolTip());
}
