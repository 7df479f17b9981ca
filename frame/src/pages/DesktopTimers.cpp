// The desktop's timed work: quote cycling on a time-service timer, page autosave on window timer
// 10000, the 300 ms hover poll of the maximise buttons, and the options behind them.
#include <algorithm>

#include "controls/SkinButton.h"
#include "frame/main/LayoutTree.h"
#include "frame/main/WindowRegistry.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/winuser.h"
#include "sdk/component/CGlobalOptionDataRef.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr const wchar_t* DesktopTimersQuoteSection = L"行情配置";
constexpr const wchar_t* AutoSaveOption = L"框架.页面.自动保存页面配置";
constexpr const wchar_t* AutoSaveMinutesOption = L"框架.页面.自动保存页面配置时间间隔（分钟）";
constexpr const wchar_t* CycleOption = L"内容窗口.K线/走势/报价循环报价";
constexpr const wchar_t* CycleSecondsOption = L"内容窗口.K线/走势/报价循环报价.时间间隔";
constexpr const wchar_t* CrossCursorOption = L"内容窗口.十字光标联动";

using Veko::Interface::GlobalOptionSvcI;
using Veko::Interface::TimeServiceI;

auto Options() { return Veko::Kernel::GetNamedService<GlobalOptionSvcI, L"GlobalOptionSvc">(); }
auto Times() { return Veko::Kernel::GetNamedService<TimeServiceI, L"TimeSvc">(); }

// A copy of the section "行情配置"; null without the service.
Json::Value QuoteOptions()
{
    const auto options = Options();
    if (!options) return {};
    const auto reference = options->GetOptionDataRef();
    if (!reference) return {};
    const Json::Value* tree = reference->GetValue();
    return tree ? JsonGetValue(*tree, DesktopTimersQuoteSection, Json::Value()) : Json::Value();
}

UINT AutoSavePeriod(int minutes) { return static_cast<UINT>(minutes) * 60000u; }

}  // namespace

void CDlgDesktop::ReadDesktopOptions()
{
    if (!Options()) return;
    const Json::Value section = QuoteOptions();
    autoSave = JsonGetBool(section, AutoSaveOption, false);
    autoSaveMinutes = std::clamp(JsonGetInt(section, AutoSaveMinutesOption, 5), MinAutoSaveMinutes, MaxAutoSaveMinutes);
    cycleEnabled = JsonGetBool(section, CycleOption, false);
    cycleSeconds = JsonGetInt(section, CycleSecondsOption, 5);
}

void CDlgDesktop::ReadCrossCursorOption()
{
    FrameOptions::Values().crossCursorLinkage = JsonGetBool(QuoteOptions(), CrossCursorOption, false);
}

void CDlgDesktop::PostCycleState()
{
    Json::Value state(Json::objectValue);
    state[L"State"] = cycleEnabled ? L"Open" : L"Close";
    PostJsonMsg(MsgCycleState, state);
}

void CDlgDesktop::DeleteCycleTimer()
{
    if (cycleTimerId.isNull()) return;
    if (const auto times = Times()) {
        times->StopTimer(cycleTimerId);
        times->DeleteTimer(cycleTimerId);
    }
    cycleTimerId = Json::Value();
}

void CDlgDesktop::SetupCycleTimer()
{
    const auto times = Times();
    if (!times) return;
    const Json::Int64 period = static_cast<Json::Int64>(cycleSeconds) * 1000;
    Json::Value description(Json::objectValue);
    description[L"DueTime"] = period;
    description[L"Period"] = period;
    description[L"TimerFuncDesc"] = CycleOption;
    if (cycleEnabled) {
        if (!cycleTimerId.isNull()) {
            times->DeleteTimer(cycleTimerId);
            cycleTimerId = Json::Value();
        }
        cycleTimerId = times->CreateTimer(description);
        if (!cycleTimerId.isNull()) {
            if (m_msgHandler && !cycleTimerMsgRegistered) {
                m_msgHandler->AddMsg(Veko::Interface::MsgTimerFired);
                cycleTimerMsgRegistered = true;
            }
            times->StartTimer(cycleTimerId);
        }
    } else if (!cycleTimerId.isNull()) {
        times->StopTimer(cycleTimerId);
        times->DeleteTimer(cycleTimerId);
        cycleTimerId = Json::Value();
    }
    PostCycleState();
}

void CDlgDesktop::ReloadCycleOptions()
{
    const Json::Value section = QuoteOptions();
    const bool enabled = JsonGetBool(section, CycleOption, false);
    const int seconds = JsonGetInt(section, CycleSecondsOption, 5);
    if (!Times() || (enabled == cycleEnabled && seconds == cycleSeconds)) return;
    cycleEnabled = enabled;
    cycleSeconds = seconds;
    SetupCycleTimer();
}

void CDlgDesktop::OnCycleTimer(const Json::Value& body)
{
    if (!IsWindowVisible() || cycleTimerId.isNull()) return;
    const Json::Value id = JsonGetValue(body, L"TimerID", Json::Value());
    if (!id.isString() || !cycleTimerId.isString() || id.asString() != cycleTimerId.asString()) return;
    PostMessage(DesktopCycleStep);
}

LRESULT CDlgDesktop::OnCycleStepMsg(WPARAM, LPARAM)
{
    CycleStep();
    return 0;
}

void CDlgDesktop::CycleStep()
{
    if (GetWindowRegistry().FindNamedWindow(L"CD") != GetSafeHwnd() || nodeOfHolder.size() > 1) return;
    for (const auto& entry : nodeOfHolder) const_cast<ContentWindowHolder*>(entry.first)->CycleReport();
}

void CDlgDesktop::SetAutoSave(bool on)
{
    autoSave = on;
    Json::Value state(Json::objectValue);
    state[L"State"] = on ? L"true" : L"false";
    PostJsonMsg(MsgAutoSaveState, state);
}

LRESULT CDlgDesktop::OnToggleAutoSaveMsg(WPARAM, LPARAM)
{
    ToggleAutoSave();
    return 0;
}

void CDlgDesktop::ToggleAutoSave()
{
    const bool on = !autoSave;
    if (on)
        SetTimer(AutoSaveTimerId, AutoSavePeriod(autoSaveMinutes));
    else
        KillTimer(AutoSaveTimerId);
    if (const auto options = Options()) {
        Json::Value all = options->GetOptions();
        if (!all.isObject()) all = Json::Value(Json::objectValue);
        if (!all[DesktopTimersQuoteSection].isObject()) all[DesktopTimersQuoteSection] = Json::Value(Json::objectValue);
        all[DesktopTimersQuoteSection][AutoSaveOption] = on;
        options->SetOptions(all);
        PostJsonMsg(MsgOptionsChanged, Json::Value());
    }
    SetAutoSave(on);
}

LRESULT CDlgDesktop::OnAutoSaveMsg(WPARAM, LPARAM)
{
    AutoSaveTick();
    return 0;
}

void CDlgDesktop::AutoSaveTick()
{
    if (rootNode && pageRecord.PageID > 1000) SavePage(pageRecord.PageID, rootNode.get());
}

void CDlgDesktop::OnTimer(UINT_PTR id)
{
    if (id == AutoSaveTimerId) {
        if (!IsSystemPageId(naviPageId)) SendMessage(DesktopAutoSave);
    } else if (id == HoverPollTimerId) {
        if (IsWindowVisible()) HoverPoll();
    }
}

void CDlgDesktop::HoverPoll()
{
    POINT cursor {};
    ::GetCursorPos(&cursor);
    for (const auto& entry : nodeOfHolder) {
        const ContentWindowHolder* holder = entry.first;
        CSkinButton* button = holder->GetMaxButton();
        if (!button || !::IsWindow(button->GetSafeHwnd())) continue;
        ::SetWindowPos(button->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        RECT cell = holder->GetCellRect();
        ClientToScreen(&cell);
        const bool inside = cursor.x >= cell.left && cursor.x < cell.right && cursor.y >= cell.top && cursor.y < cell.bottom;
        const BOOL hover = inside && !holder->IsMaximized();
        if (button->IsAlawysHover() == hover) continue;
        button->SetAlawysHover(hover);
        button->Invalidate();
    }
}
