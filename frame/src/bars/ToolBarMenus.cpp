// What the toolbar's menus do with a chosen item.
#include "frame/bars/ToolBarMenus.h"

#include "charts/menu/MenuWnd.h"
#include "frame/bars/DlgToolBar.h"
#include "frame/menus/CycleParams.h"
#include "frame/menus/MenuKeyFilter.h"
#include "frame/panels/ToolbarCfg.h"
#include "platform/crt.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/util/JsonGetters.h"

namespace {

// Reads the cycles afresh at the time of the choice, so a cycle deleted while the menu was open
// gives null.
Json::Value UserCycleOf(int uid)
{
    for (const Json::Value& cycle : ReadUserCycles())
        if (cycle.isObject() && cycle.get(L"UID", Json::Value()).isIntegral() && JsonGetInt(cycle, L"UID", 0) == uid)
            return cycle;
    return Json::Value();
}

// Sub-menu headings carry this as their data: their ids may be a function's UID too (the group
// "趋势线" is 500, as is its first tool), and a click on a heading toggles nothing.
constexpr int HeadingData = 1;

int IndexOf(ToolBarMenus::Kind kind) { return static_cast<int>(kind); }

}  // namespace

ToolBarMenus::ToolBarMenus(CDlgToolBar& toolbar) : m_toolbar(toolbar) {}

ToolBarMenus::~ToolBarMenus() = default;

// Each kind has its own menu window, created on first use and kept for later openings; the
// reference stays good as long as this object lives.
CMenuWnd& ToolBarMenus::Menu(Kind kind)
{
    auto& menu = m_menus[IndexOf(kind)];
    if (!menu) menu = std::make_unique<CMenuWnd>(kind == Kind::Functions ? 1 : 0);
    return *menu;
}

void ToolBarMenus::Open(Kind kind, POINT screenPoint)
{
    RegisterMenuWndClass();
    CMenuWnd& menu = Menu(kind);
    // The function selection stays open for more toggles; a cycle menu closes on a choice.
    const bool staysOpen = kind == Kind::Functions;
    // The callbacks hold `this` and run while the menu is open, so this object has to outlive its
    // menus, which it owns. They are set again at every opening.
    menu.SetCallbacks([staysOpen](int, int, bool* close) { *close = !staysOpen; },
                      [this, kind](int id, int data, HWND) {
                          if (data == HeadingData && kind == Kind::Functions) return;
                          if (kind == Kind::Functions) OnFunctionChosen(id);
                          else if (kind == Kind::Cycles) OnCycleChosen(id);
                          else OnUserCycleChosen(id);
                      },
                      nullptr);
    std::vector<ToolBarMenuItem> items;
    // Both cycle menus store their fixed ids in the same m_fixedIds, so it describes the one
    // opened last, and RunFixedItem compares a choice with exactly those ids.
    if (kind == Kind::Functions) items = FunctionMenuItems(m_toolbar.Screen());
    else if (kind == Kind::Cycles) items = CycleMenuItems(ToolbarCfg::Instance().GetSysCycleList(), ReadUserCycles(), m_fixedIds);
    else items = UserCycleMenuItems(ReadUserCycles(), m_fixedIds);
    for (const ToolBarMenuItem& item : items) {
        menu.AppendItem(item.parent, item.text.c_str(), item.id, item.hasSubMenu ? HeadingData : 0, item.hasSubMenu, 0, 0, 0,
                        static_cast<BYTE>(item.check), 0, nullptr, nullptr);
    }
    menu.SetStyle(staysOpen ? 1 : 0);
    menu.SetKeyFilter(&MenuClosesOnKey);
    menu.TrackPopup(m_toolbar.GetSafeHwnd(), screenPoint.x, screenPoint.y);
}

// Toggles the tool for the current screen first, so that the refresh and the message after it work
// from the new selection.
void ToolBarMenus::OnFunctionChosen(int id)
{
    if (id == 0) return;
    ToolbarCfg::Instance().ToggleUserTool(m_toolbar.Screen(), id);
    m_toolbar.Refresh(true);
    const HWND window = m_toolbar.GetSafeHwnd();
    ::PostMessageW(window, WM_PAINT, 0, 0);
    Json::Value body(Json::objectValue);
    body[L"HWND"] = static_cast<Json::Int64>(window.value);
    PostJsonMsg(CDlgToolBar::MsgToolFunctionsChanged, body);
}

void ToolBarMenus::OnCycleChosen(int id)
{
    // Fixed items are tested before any cycle, so they win should a cycle carry the same id. After
    // that the configured cycles come before the user's.
    if (id == 0 || RunFixedItem(id)) return;
    Json::Value record = ToolbarCfg::Instance().FindByCtrlID(id);
    if (record.isNull()) record = UserCycleOf(id);
    ChangeCycle(id, record);
}

void ToolBarMenus::OnUserCycleChosen(int id)
{
    if (id == 0 || RunFixedItem(id)) return;
    ChangeCycle(id, UserCycleOf(id));
}

// Returns true when the id was one of the two fixed items. Their messages are posted, so the work
// starts only after the menu's callback has returned.
bool ToolBarMenus::RunFixedItem(int id)
{
    const UINT message = id == m_fixedIds.manager ? CDlgToolBar::CycleManagerMsg
        : id == m_fixedIds.addCycle               ? CDlgToolBar::SelfCycleMsg
                                                  : 0;
    if (message) ::PostMessageW(m_toolbar.GetSafeHwnd(), message, 0, 0);
    return message != 0;
}

// A null record gives an empty parameter object with type 0 and number 0, and the instruction is
// still sent for a non-zero id. The focus goes back to the active window in either case.
void ToolBarMenus::ChangeCycle(int id, const Json::Value& record)
{
    Json::Value params = record.isObject() ? record : Json::Value(Json::objectValue);
    // The type is stored as text, so "143" becomes 143; a missing one or text that is no number
    // becomes 0.
    const int code = _wtoi(JsonGetWString(record, L"cycleType", L"0").c_str());
    CycleToParams(params, code, JsonGetInt(record, L"num", 0));
    if (id != 0) CDlgToolBar::RunInstruction(L"ChangeCycle", CDlgToolBar::TextMembers(params));
    CDlgToolBar::FocusActiveWindow();
}
