// The title bar's tool buttons, their drop-down menus and the built-in menus refreshed before
// a menu opens (screens, custom cycles, indicators, web links).
#include "frame/bars/ToolBarButton.h"

#include "frame/app/CZRFrameApp.h"
#include "frame/bars/DlgTitleBar.h"
#include "frame/bars/TitleBarMenuFiles.h"
#include "frame/menus/MenuKeyFilter.h"
#include "frame/theme/FrameTheme.h"
#include "platform/afx/afxgdi.h"
#include "platform/gdiplus.h"
#include "sdk/component/CGlobalOptionDataRef.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/DpiScale.h"

// Keyed by control id, and the key order is also the order on screen: LayoutToolButtons goes
// through the map from the smallest id to the largest. An entry may have no window at the moment,
// so its handle is checked before use.
std::map<int, CToolBarButton*> g_mapToolButtons;

namespace {

// The element of the list with that "CtrlID" (the last one), or -1.
int LastIndexWithCtrlId(int id)
{
    int index = -1;
    int at = 0;
    ForEachMenuElement(g_jsonTitleMenus, [&](const Json::Value& element) {
        if (MenuNumber(element, L"CtrlID") == id) index = at;
        ++at;
    });
    return index;
}

// Compares the member's whole JSON value, not its text. The first match wins, while
// LastIndexWithCtrlId lets the last one win. The position counts from 0 in the order of
// ForEachMenuElement, as ElementAt expects.
int FirstIndexWith(const wchar_t* key, const Json::Value& value)
{
    int index = -1;
    int at = 0;
    ForEachMenuElement(g_jsonTitleMenus, [&](const Json::Value& element) {
        if (index < 0 && MenuMember(element, key) == value) index = at;
        ++at;
    });
    return index;
}

// Null for any index outside the list, so the -1 of a failed search can be passed in directly. The
// pointer leads into g_jsonTitleMenus itself: writing through it changes the shared list, and it
// must not be kept across a change that removes or replaces elements.
Json::Value* ElementAt(int index)
{
    Json::Value* found = nullptr;
    int at = 0;
    ForEachMenuElement(g_jsonTitleMenus, [&](Json::Value& element) {
        if (at++ == index) found = &element;
    });
    return found;
}

// The 20 stands in for a missing or non-numeric size and is not yet scaled; the caller applies the
// DPI scaling to either result.
int SizeOr20(const Json::Value& element, const wchar_t* key)
{
    const Json::Value& value = MenuMember(element, key);
    return (value.isIntegral() || value.isDouble()) ? MenuNumber(element, key) : 20;
}

// Searches in depth: an item is tested before its own sub-menu, and that sub-menu before the next
// item. A nested match under the first item therefore beats a direct match on the second.
Json::Value* FindByName(Json::Value& menu, const std::wstring& name, int depth = 0)
{
    if (depth >= CTitleBarMenus::MaxDepth) return nullptr;
    Json::Value* found = nullptr;
    ForEachMenuElement(menu, [&](Json::Value& item) {
        if (found || !item.isObject()) return;
        if (MenuText(item, L"Name") == name) found = &item;
        else if (item.isMember(L"Menu")) found = FindByName(item[L"Menu"], name, depth + 1);
    });
    return found;
}

// Looks at the direct items only. "选择指标" can also occur inside "指标叠加", and a search in depth could
// return that one instead of the one meant.
Json::Value* FindChildByName(Json::Value& menu, const std::wstring& name)
{
    Json::Value* found = nullptr;
    ForEachMenuElement(menu, [&](Json::Value& item) {
        if (!found && MenuText(item, L"Name") == name) found = &item;
    });
    return found;
}

// The array holding the first item of that name, cut right after it; null when none.
Json::Value* CutMenuAfterName(Json::Value& menu, const std::wstring& name, int depth = 0)
{
    if (!menu.isArray() || depth >= CTitleBarMenus::MaxDepth) return nullptr;
    for (Json::ArrayIndex i = 0; i < menu.size(); ++i) {
        if (MenuText(menu[i], L"Name") == name) {
            // Drops what an earlier refresh appended after the marker: [A, 屏幕列表, s1, s2] becomes
            // [A, 屏幕列表], ready for FillScreenListMenu to append again. Whatever the configuration
            // puts after the marker is lost too, so the marker has to be the last fixed item.
            menu.resize(i + 1);
            return &menu;
        }
        if (MenuMember(menu[i], L"Menu").isArray())
            if (Json::Value* cut = CutMenuAfterName(menu[i][L"Menu"], name, depth + 1)) return cut;
    }
    return nullptr;
}

// Whether the pointer is over the tool button of that control id.
bool PointerOverToolButton(int id)
{
    const auto found = g_mapToolButtons.find(id);
    if (found == g_mapToolButtons.end() || !found->second->GetSafeHwnd()) return false;
    // Uses the pointer's position now, not the one at the time of the report. Both calls give
    // screen coordinates, so nothing is converted.
    POINT cursor {};
    RECT r {};
    ::GetCursorPos(&cursor);
    found->second->GetWindowRect(&r);
    return ::PtInRect(&r, cursor) != FALSE;
}

}  // namespace

LRESULT CToolBarButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The report is an addition: the message still goes on to CSkinButton, which needs it for its
    // own handling.
    if (message == WM_MOUSEMOVE) OnMouseMove(static_cast<UINT>(wParam), CPoint(LOWORD(lParam), HIWORD(lParam)));
    return CSkinButton::WindowProc(message, wParam, lParam);
}

void CToolBarButton::OnMouseMove(UINT, CPoint)
{
    const int index = LastIndexWithCtrlId(GetDlgCtrlID());
    const Json::Value* element = ElementAt(index);
    if (!element) return;
    // The position is added to a copy, so it never gets into the shared list, and the copy can be
    // moved into the message. ToolButtonHover later reads "Name", "CtrlID" and the two positions
    // from it.
    Json::Value copy = *element;
    RECT r {};
    GetWindowRect(&r);
    copy[L"Pos.left"] = static_cast<int>(r.left);
    copy[L"Pos.bottom"] = static_cast<int>(r.bottom);
    PostJsonMsgMove(MsgToolButtonHover, std::move(copy));
}

void CDlgTitleBar::CreateToolButtons()
{
    const CZRFrameApp* app = GetFrameApp();
    ForEachMenuElement(g_jsonTitleMenus, [&](const Json::Value& element) {
        const int id = MenuNumber(element, L"CtrlID");
        const int width = ScaleX(SizeOr20(element, L"Width"));
        const int height = ScaleY(SizeOr20(element, L"Height"));
        // The link button 206 has no element in the list until it is first clicked, so it is
        // created along with 207 and borrows its height. Its caption is the user's own text, hence
        // a measured width, which is already in pixels and is not scaled again.
        if (id == 207 && app && !app->m_userSettings.webMenuItems.empty())
            MakeToolButton(206, app->m_userSettings.MenuName, MeasureLinkButton(app->m_userSettings.MenuName), height);
        MakeToolButton(id, MenuText(element, L"Name"), width, height);
    });
}

int CDlgTitleBar::MeasureLinkButton(const std::wstring& caption)
{
    int width = 0;
    if (CDC* dc = GetDC()) {
        CFont* previous = nullptr;
        const auto font = GetFrameFont(FrameFont::TitleBar);
        if (font) previous = dc->SelectObject(font.get());
        width = dc->GetTextExtent(caption.c_str(), static_cast<int>(caption.size())).cx;
        // The former font goes back before the DC is released and before the local font handle
        // ends, since a font must not be destroyed while it is selected.
        if (previous) dc->SelectObject(previous);
        ReleaseDC(dc);
    }
    // Leaves 8 unscaled pixels of room around the text: at a scale of 1.5, a text of 60 pixels
    // gives 72. Without a DC the result is this margin alone.
    return width + static_cast<int>(8 * GetDpiScaleX());
}

// One button per id: a repeated id keeps the first button with its caption and size. The button
// enters the map only after its window was created, and a failed one is deleted at once.
void CDlgTitleBar::MakeToolButton(int id, const std::wstring& caption, int width, int height)
{
    if (g_mapToolButtons.count(id)) return;
    auto* button = new CToolBarButton;
    if (!button->Create(caption, this, static_cast<UINT>(id))) {
        delete button;
        return;
    }
    // Only the size matters here. LayoutToolButtons reads it back from the window and chooses the
    // position.
    button->MoveWindow(0, 0, width, height);
    if (m_imgToolBtnBg) button->SetBgImageInfo(m_imgToolBtnBg, 3);
    if (m_imgToolBtnBg2) button->SetFocuseBgImage(m_imgToolBtnBg2);
    button->EnableImageText(TRUE);
    button->SetBGColor(GetFrameColor(FrameColor::TitleBackground), GetFrameColor(FrameColor::TitleHoverBackground),
                       GetFrameColor(FrameColor::TitleHoverBackground));
    button->SetTextColor(GetFrameColor(FrameColor::TitleText));
    button->SetBorderColor(GetFrameColor(FrameColor::TitleBackground));
    button->SetFont(GetFrameLogFont(FrameFont::TitleBar));
    g_mapToolButtons[id] = button;
}

// Places the buttons side by side from m_nToolLeft and returns the x just past the last one, or
// m_nToolLeft itself when no button has a window.
int CDlgTitleBar::LayoutToolButtons()
{
    int x = m_nToolLeft;
    RECT client {};
    GetClientRect(&client);
    for (auto& [id, button] : g_mapToolButtons) {
        if (!button->GetSafeHwnd()) continue;
        button->SetParent(this);
        RECT r {};
        button->GetWindowRect(&r);
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        // Centred vertically: in a bar 40 high, a button of 24 starts at 8.
        button->MoveWindow(x, (client.bottom - h) / 2, w, h);
        button->ShowWindow(SW_SHOW);
        x += w;
    }
    return x;
}

LRESULT CDlgTitleBar::OnShowToolMenu(WPARAM, LPARAM lParam)
{
    // lParam is the address of a JSON value that is only borrowed, so it has to stay valid until
    // the handler returns. Null is ignored.
    if (lParam) ShowToolMenu(*reinterpret_cast<const Json::Value*>(lParam));
    return 1;
}

LRESULT CDlgTitleBar::OnToolButtonHover(WPARAM, LPARAM lParam)
{
    if (lParam) ToolButtonHover(*reinterpret_cast<const Json::Value*>(lParam));
    return 1;
}

// Finds the title's element by "Name", fills m_menuTool from its "Menu" and opens it at the
// position in the body. Names therefore act as keys: of two titles with the same name, the first
// one's menu opens for both.
LRESULT CDlgTitleBar::ShowToolMenu(const Json::Value& body)
{
    RegisterMenuWndClass();
    const HWND bar = m_hWnd;
    m_menuTool.SetCallbacks([](int, int, bool* close) { *close = true; },
                            [](int id, int, HWND owner) {
                                // Posted, not sent, so the menu's callback returns before the
                                // command is handled. An id of 0 is no command.
                                if (owner && id != 0) ::PostMessageW(owner, TitleBarMenuChosenMsg, id, 0);
                            },
                            [](int, int, int, bool*) {});
    m_menuTool.SetStyle(0);
    m_menuTool.SetKeyFilter(&MenuClosesOnKey);
    const int index = FirstIndexWith(L"Name", MenuMember(body, L"Name"));
    if (const Json::Value* element = ElementAt(index))
        ForEachMenuElement(MenuMember(*element, L"Menu"),
                           [&](const Json::Value& item) { m_menus.AppendMenuItems(m_menuTool, 0, item, bar); });
    m_menuTool.TrackPopup(bar, MenuNumber(body, L"Pos.left"), MenuNumber(body, L"Pos.bottom"));
    return 1;
}

// Lets an open menu follow the pointer from title to title. It never opens the first menu: with
// none visible, the report is dropped.
LRESULT CDlgTitleBar::ToolButtonHover(const Json::Value& body)
{
    if (!m_menuTool.GetSafeHwnd() || !m_menuTool.IsWindowVisible()) return 1;
    RECT r {};
    m_menuTool.GetClientRect(&r);
    m_menuTool.ClientToScreen(&r);
    const int left = MenuNumber(body, L"Pos.left");
    // The open menu must hang from this row of buttons: its top, in screen coordinates, has to
    // equal the button's bottom edge exactly.
    if (MenuNumber(body, L"Pos.bottom") != r.top || left == r.left + 1 || left == r.right - 1) return 1;
    // Reports come through the message centre's workers, late and not always in order: one of
    // a button the pointer has left since would take the menu back under a title it crossed.
    if (!PointerOverToolButton(MenuNumber(body, L"CtrlID"))) return 1;
    // Sent, so the close is dealt with before the same m_menuTool is filled and shown again below.
    m_menuTool.SendMessage(WM_MENUWND_CLOSE, 0, 0);
    m_bTemplateCfgAsText = true;
    // Has to come before ShowToolMenu, which reads the items from the shared list.
    RefreshBuiltInMenus(FirstIndexWith(L"Name", MenuMember(body, L"Name")));
    ShowToolMenu(body);
    return 1;
}

void CDlgTitleBar::OnToolButton(UINT id)
{
    CWnd* control = GetDlgItem(static_cast<int>(id));
    if (!control) return;
    // The first click on 206 finds nothing, and its element is then appended to the list; later
    // clicks find that element here. Any other unknown id is ignored.
    int index = FirstIndexWith(L"CtrlID", Json::Value(static_cast<int>(id)));
    if (index < 0) {
        if (id != 206) return;
        if (!g_jsonTitleMenus.isArray()) g_jsonTitleMenus = Json::Value(Json::arrayValue);
        g_jsonTitleMenus.append(MakeLinkMenu());
        index = static_cast<int>(g_jsonTitleMenus.size()) - 1;
    }
    RefreshBuiltInMenus(index);
    Json::Value body(Json::objectValue);
    if (const Json::Value* element = ElementAt(index)) body[L"Name"] = MenuMember(*element, L"Name");
    RECT r {};
    control->GetWindowRect(&r);
    body[L"Pos.left"] = static_cast<int>(r.left);
    body[L"Pos.bottom"] = static_cast<int>(r.bottom);
    m_bTemplateCfgAsText = true;
    ShowToolMenu(body);
}

// Brings the generated parts of one title's menu up to date just before it opens. Each part is
// found by its caption, and a title that has none of them costs no service call. Without the
// option service nothing is refreshed, not even the indicator menus.
void CDlgTitleBar::RefreshBuiltInMenus(int index)
{
    Json::Value* element = ElementAt(index);
    if (!element || !element->isObject() || !element->isMember(L"Menu")) return;
    Json::Value& menu = (*element)[L"Menu"];
    // The cut has to come first: it deletes the items behind the marker, and a pointer found
    // earlier to one of them would dangle.
    Json::Value* screens = CutMenuAfterName(menu, L"屏幕列表");
    Json::Value* cycles = FindByName(menu, L"自定义周期");
    Json::Value* overlay = FindChildByName(menu, L"指标叠加");
    Json::Value* mainShape = FindByName(menu, L"主图形态");
    // Later serves only as a sign that the item exists; the item is looked up again before it is
    // changed.
    Json::Value* select = FindChildByName(menu, L"选择指标");
    if (!screens && !cycles && !overlay && !mainShape && !select) return;
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    const auto reference = options->GetOptionDataRef(Json::Value());
    Json::Value tree;
    // Copied, so the fills below work on a tree of their own; it stays null when there is no
    // option data.
    if (reference && reference->GetValue()) tree = *reference->GetValue();
    if (cycles) FillCustomCycleMenu(*cycles, tree);
    if (screens) FillScreenListMenu(*screens, tree);
    if (overlay) {
        Json::Value* sub = overlay->isObject() && overlay->isMember(L"Menu") ? FindChildByName((*overlay)[L"Menu"], L"选择指标") : nullptr;
        if (sub) RefreshIndexMenu(*sub);
    }
    if (mainShape) {
        ExpandMainIndexMenu(*mainShape);
        // The counter goes back to its start only together with a renumbering of all title menus
        // and the separate 47 menu, because a choice is reported by id alone.
        m_menus.m_nIdCounter = CTitleBarMenus::FirstIdCounter;
        m_menus.NumberAllMenus(g_jsonTitleMenus, m_jsonCall47Menu);
    }
    // The list may have moved while numbering; look the marker up again.
    if (Json::Value* again = ElementAt(index); again && select)
        if (Json::Value* item = FindChildByName((*again)[L"Menu"], L"选择指标")) RefreshIndexMenu(*item);
    // Keeps the file's tree in step with the working list, but only if a file object was read.
    if (g_jsonToolMenuFile.isObject()) g_jsonToolMenuFile[L"Menus"] = g_jsonTitleMenus;
}

// Replaces the item's "Menu" with the user's cycles followed by the configured "FixedMenu" items.
// As the list is built anew, the fixed items come back at the end on every refresh and do not pile
// up.
void CDlgTitleBar::FillCustomCycleMenu(Json::Value& item, const Json::Value& tree)
{
    Json::Value list(Json::arrayValue);
    ForEachMenuElement(MenuMember(tree, L"Menu"), [&](const Json::Value& entry) {
        if (!entry.isObject()) return;
        Json::Value copy = entry;
        copy[L"id"] = m_menus.NextId();
        if (MenuMember(entry, L"Param").isObject()) {
            copy[L"Param"][L"Interval"] = std::to_wstring(MenuNumber(entry, L"num"));
            const std::wstring type = MenuText(entry, L"cycleType");
            // For cycleType "143" and num 7 the parameters are Interval "7" and Cycle
            // "KLine_AnyMin"; "150" gives seconds, and every other type, a missing one included,
            // counts as days.
            copy[L"Param"][L"Cycle"] = type == L"143" ? L"KLine_AnyMin" : type == L"150" ? L"KLine_AnySecond" : L"KLine_AnyDay";
        }
        list.append(copy);
    });
    if (MenuMember(item, L"FixedMenu").isArray())
        for (const Json::Value& fixed : item[L"FixedMenu"]) list.append(fixed);
    item[L"Menu"] = list;
}

// The list is the array that CutMenuAfterName returned, so the screens land right behind the
// marker.
void CDlgTitleBar::FillScreenListMenu(Json::Value& list, const Json::Value& tree)
{
    if (!list.isArray()) return;
    ForEachMenuElement(MenuMember(MenuMember(tree, L"子窗口"), L"子窗口列表"), [&](const Json::Value& entry) {
        const Json::Value& system = MenuMember(entry, L"System");
        const std::wstring name = MenuText(entry, L"Name");
        Json::Value item(Json::objectValue);
        item[L"Name"] = std::wstring(L"[") + (system.isBool() && system.asBool() ? L"系统屏幕" : L"用户屏幕") + L"] " + name;
        item[L"Call"] = L"ShowChildFrame";
        Json::Value params(Json::objectValue);
        // The bare name goes into the parameters; the "[系统屏幕] " or "[用户屏幕] " prefix is for display
        // only.
        params[L"Name"] = name;
        params[L"NaviPageID"] = MenuMember(entry, L"PageID");
        if (!MenuMember(entry, L"Ext").isNull()) params[L"Ext"] = entry[L"Ext"];
        item[L"Param"] = params;
        item[L"Menu"] = Json::Value();
        item[L"id"] = m_menus.NextId();
        list.append(item);
    });
}

// The overlay and the sub-chart selection share the caption "选择指标", so "Call" tells which list to
// build. With any other call the item keeps its content, but the ids are renumbered all the same.
void CDlgTitleBar::RefreshIndexMenu(Json::Value& item)
{
    const std::wstring call = MenuText(item, L"Call");
    if (call == L"OlvpIndex") ExpandOverlayIndexMenu(item);
    else if (call == L"SelectIndex") ExpandSubIndexMenu(item);
    m_menus.m_nIdCounter = CTitleBarMenus::FirstIdCounter;
    m_menus.NumberAllMenus(g_jsonTitleMenus, m_jsonCall47Menu);
}

Json::Value CDlgTitleBar::MakeLinkMenu()
{
    const CZRFrameApp* app = GetFrameApp();
    Json::Value element(Json::objectValue);
    const std::wstring name = app ? app->m_userSettings.MenuName : std::wstring();
    element[L"CtrlID"] = 206;
    element[L"UID"] = 106;
    element[L"Desc"] = name;
    element[L"Name"] = name;
    element[L"Height"] = 24;
    element[L"Width"] = static_cast<int>(35 * GetDpiScaleX());
    Json::Value menu(Json::arrayValue);
    if (app)
        for (const WebMenuItem& link : app->m_userSettings.webMenuItems) {
            Json::Value item(Json::objectValue);
            // A link named "-" becomes a separator, which gets neither a call nor an id and so
            // cannot be chosen.
            if (link.Name == L"-") {
                item[L"Type"] = L"Splitter";
            } else {
                item[L"Name"] = link.Name;
                item[L"Call"] = L"ExecuteShellWWW";
                item[L"Param"][L"URL"] = link.URL;
                item[L"id"] = m_menus.NextId();
            }
            menu.append(item);
        }
    element[L"Menu"] = menu;
    element[L"id"] = m_menus.NextId();
    return element;
}
