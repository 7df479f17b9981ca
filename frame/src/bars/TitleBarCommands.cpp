// The title bar's commands, the running of chosen menu items, the layout and the painting.
#include <algorithm>

#include "frame/app/CZRFrameApp.h"
#include "frame/app/UsageEvents.h"
#include "frame/bars/DlgTitleBar.h"
#include "frame/bars/TitleBarMenuFiles.h"
#include "frame/bars/ToolBarButton.h"
#include "frame/menus/MenuKeyFilter.h"
#include "frame/theme/FrameTheme.h"
#include "frame/util/FrameUtility.h"
#include "frame/web/SignedWebLink.h"
#include "platform/afx/afxgdi.h"
#include "platform/gdiplus.h"
#include "platform/process.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/MapText.h"
#include "sdk/util/Folders.h"

namespace {

constexpr wchar_t TitleBarCommandsSkinGroup[] = L"框架图片资源";

auto TitleBarCommandsInstructions() { return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">(); }

// Without the instruction service the call is dropped silently, so callers need no check unless
// they have other work to skip.
void TitleBarCommandsRun(const std::wstring& name, const std::map<std::wstring, std::wstring>& params)
{
    if (const auto instructions = TitleBarCommandsInstructions()) instructions->Execute(name, params, {});
}

// Returns a null handle when the frame service is missing, so callers test the result before using
// it.
HWND MainWindow()
{
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    return frame ? frame->GetMainWnd() : HWND();
}

// The first SpecialFunc element of that id, or null.
const Json::Value* SpecialElement(const Json::Value& special, int id)
{
    const Json::Value* found = nullptr;
    ForEachMenuElement(special, [&](const Json::Value& element) {
        // The walk goes on after a hit; testing found first is what keeps the earliest match. The
        // pointer refers into special and lasts only as long as that value stays unchanged.
        if (!found && MenuNumber(element, L"CtrlID") == id) found = &element;
    });
    return found;
}

// The URL configured under Param is the starting value; without an app object it is returned as it
// stands.
std::wstring AddressOf(const Json::Value& element)
{
    std::wstring address = MenuText(MenuMember(element, L"Param"), L"URL");
    if (CZRFrameApp* app = GetFrameApp()) app->GetToolMenuURL(MenuText(element, L"Name"), address);
    return address;
}

// One line of JSON text, without the writer's line end.
std::wstring CompactText(const Json::Value& value)
{
    std::wstring text = value.toFastString();
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

}  // namespace

// Menu choices arrive with a zero lParam and so pass the notification test below. Returning TRUE
// marks the command as handled; an id that matches no case and neither range goes on to CDialog.
BOOL CDlgTitleBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // Commands are clicks and menu choices: the buttons' focus notices (they are BS_NOTIFY) are
    // none, or a click's focus change would open a tool menu twice.
    if (lParam && HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    // The configured menus are searched for every id before the fixed cases are tried. An id found
    // in no menu has no effect here and simply reaches the switch.
    OnMenuItemChosen(static_cast<int>(id));
    switch (id) {
    case 41:
        if (const HWND main = MainWindow()) ::ShowWindow(main, SW_MINIMIZE);
        return TRUE;
    case 42: OnMaxRestore(); return TRUE;
    case 43: TitleBarCommandsRun(L"Exit", {}); return TRUE;
    case 44: OnSkinMenu(); return TRUE;
    case 45:
    case 47: RunSpecialFunc(static_cast<int>(id)); return TRUE;
    case 50: TitleBarCommandsRun(L"PopZRCloudDlg", {}); return TRUE;
    case 51: TitleBarCommandsRun(L"ShowTrade", {}); return TRUE;
    case 52:
    case 53: OpenSpecialUrl(static_cast<int>(id)); return TRUE;
    // This is the fixed last item that FillThemeMenu appends. It lies just outside the theme range
    // tested below, so it is not taken for a theme.
    case 20201: TitleBarCommandsRun(L"PopupSettingDlg", { { L"MainTab", L"0" }, { L"SubTab", L"1" } }); return TRUE;
    default: break;
    }
    // Theme items carry 20100 plus their index in the list, so this range covers indexes 0 to 100.
    if (id >= 20100 && id <= 20200) {
        OnThemeChosen(id);
        return TRUE;
    }
    if ((id >= 130 && id <= 500) || id == 206) {
        OnToolButton(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Button 47 opens a popup when a menu is configured for it. Otherwise it behaves like 45 and runs
// the instructions listed under its CtrlID in m_jsonSpecialFunc.
void CDlgTitleBar::RunSpecialFunc(int ctrlId)
{
    if (ctrlId == 47 && !m_jsonCall47Menu.isNull()) {
        RegisterMenuWndClass();
        const HWND bar = m_hWnd;
        // A choice is posted to the bar instead of being run inside the popup's callback, so the
        // item runs later from the message loop. The bar is captured as a plain window handle, and
        // an id of 0, meaning no choice, is not posted.
        m_menuSecond.SetCallbacks([](int, int, bool* close) { *close = true; },
                                  [bar](int id, int, HWND) { if (id != 0) ::PostMessageW(bar, TitleBarMenuChosenMsg, id, 0); },
                                  [](int, int, int, bool*) {});
        m_menuSecond.SetStyle(0);
        ForEachMenuElement(m_jsonCall47Menu,
                           [&](const Json::Value& element) { m_menus.AppendMenuItems(m_menuSecond, 0, element, bar); });
        m_menuSecond.SetStyle(0);
        m_menuSecond.SetKeyFilter(&MenuClosesOnKey);
        // The popup opens 5 pixels under the button's lower left corner, in screen coordinates. If
        // the button has no window, r stays zero and the position is (0, 5).
        RECT r {};
        if (m_btnCall47.GetSafeHwnd()) m_btnCall47.GetWindowRect(&r);
        m_menuSecond.TrackPopup(bar, r.left, r.bottom + 5);
        return;
    }
    if (!TitleBarCommandsInstructions()) return;
    // Button 47 runs every matching element in order. The lambda holds ctrlId by reference, which
    // is how the change made for 45 reaches the later elements.
    ForEachMenuElement(m_jsonSpecialFunc, [&](const Json::Value& element) {
        if (MenuNumber(element, L"CtrlID") != ctrlId) return;
        TitleBarCommandsRun(MenuText(element, L"Call"), JsonObjectToStringMap(MenuMember(element, L"Param")));
        if (ctrlId == 45) ctrlId = -1;  // 45 runs its first element only
    });
}

void CDlgTitleBar::OpenSpecialUrl(int ctrlId)
{
    if (!TitleBarCommandsInstructions()) return;
    const Json::Value* element = SpecialElement(m_jsonSpecialFunc, ctrlId);
    if (!element) return;
    const std::wstring address = AddressOf(*element);
    // The test is made on the final address, after the app has had its chance to replace the
    // configured one. An address that fails it opens nothing.
    if (!IsWebAddress(address)) return;
    if (ctrlId == 52) OpenSignedWebLink(address);
    else OpenWebAddress(address);
}

// The menu must be empty on entry: the check mark is set by position n, which equals the theme's
// index only if no item stands before the first theme. Without the theme service only the
// separator and the settings item are added.
void CDlgTitleBar::FillThemeMenu(CMenu& menu)
{
    const auto themes = Veko::Kernel::GetNamedService<Veko::Interface::ThemeSvcI, L"ThemeSvc">();
    if (themes) {
        const auto current = themes->GetCurrentThemeId();
        const auto list = themes->GetThemeList();
        int n = 0;
        // A null list is treated as an empty one. A theme without info still gets an item, with an
        // empty name, so ids, positions and map keys stay in step.
        for (const std::wstring& id : list ? *list : std::vector<std::wstring>()) {
            const auto info = themes->GetThemeInfo(id);
            std::wstring name;
            if (info && info->count(L"Name")) name = info->at(L"Name");
            menu.AppendMenu(MF_STRING, 20100 + n, name.c_str());
            if (info && current && info->count(L"Identity") && info->at(L"Identity") == *current)
                menu.CheckMenuItem(n, MF_BYPOSITION | MF_CHECKED);
            // OnThemeChosen reads this after the menu is gone, so the mapping is kept in a member
            // and not in the menu.
            m_mapThemeIds[n] = id;
            ++n;
        }
    }
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 20201, L"颜色设置");
}

void CDlgTitleBar::OnSkinMenu()
{
    CMenu menu;
    menu.CreatePopupMenu();
    FillThemeMenu(menu);
    RECT r {};
    GetWindowRect(&r);
    // No return flag is passed, so the choice comes back to this window as WM_COMMAND and is
    // handled in OnCommand, not here.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, r.left, r.bottom, this);
    menu.DestroyMenu();
}

void CDlgTitleBar::OnThemeChosen(UINT id)
{
    // Undoes the offset used when the menu was filled: 20103 looks up index 3. An index that was
    // never filled is ignored.
    const auto found = m_mapThemeIds.find(static_cast<int>(id) - 20100);
    if (found == m_mapThemeIds.end()) return;
    const auto themes = Veko::Kernel::GetNamedService<Veko::Interface::ThemeSvcI, L"ThemeSvc">();
    if (!themes) return;
    themes->SetCurrentTheme(found->second);
    if (const auto behaviour = UserBehaviour()) behaviour->SetProperty(52, found->second);
}

LRESULT CDlgTitleBar::OnMenuItemMessage(WPARAM wParam, LPARAM)
{
    OnMenuItemChosen(static_cast<int>(wParam));
    return 0;
}

// Searches depth first, testing a node before its children, and the first match wins. The item is
// filled with a copy on success and left untouched otherwise. The depth limit ends the recursion
// on deeply nested menus.
bool CDlgTitleBar::FindItemById(int id, const Json::Value& node, Json::Value& item, int depth)
{
    if (!node.isObject() || depth >= CTitleBarMenus::MaxDepth) return false;
    if (MenuItemId(node) == id) {
        item = node;
        return true;
    }
    bool found = false;
    ForEachMenuElement(MenuMember(node, L"Menu"), [&](const Json::Value& child) {
        if (!found) found = FindItemById(id, child, item, depth + 1);
    });
    return found;
}

bool CDlgTitleBar::FindMenuItem(int id, Json::Value& item) const
{
    bool found = false;
    // The menu of button 47 is searched first, so it wins if an id also occurs in the title menus.
    // The cast gives both pointers the same const type, which the braced list needs.
    for (const Json::Value* list : { &m_jsonCall47Menu, static_cast<const Json::Value*>(&g_jsonTitleMenus) })
        ForEachMenuElement(*list, [&](const Json::Value& element) {
            if (!found) found = FindItemById(id, element, item);
        });
    return found;
}

// Both routes end here: commands from OnCommand and ids posted by the popup of button 47.
void CDlgTitleBar::OnMenuItemChosen(int id)
{
    // A menu closed without a choice reports 0, which an item lacking "id" would match.
    if (id <= 0) return;
    Json::Value item;
    if (!FindMenuItem(id, item)) return;
    Json::Value entry;
    // A selected entry runs with its TemplateCfg left as it is; only the item itself follows
    // m_bTemplateCfgAsText.
    switch (SelectMenuEntry(item, entry)) {
    case MenuChoice::Entry: ExecuteMenuItem(entry, false); break;
    case MenuChoice::Item: ExecuteMenuItem(item, m_bTemplateCfgAsText); break;
    case MenuChoice::Nothing: break;
    }
}

// Web pages and the two folder calls are handled first and work without the instruction service.
// Every other call needs that service and is passed on by name with its parameters.
void CDlgTitleBar::ExecuteMenuItem(const Json::Value& object, bool templateCfgAsText)
{
    const std::wstring call = MenuText(object, L"Call");
    if (call.empty()) return;
    if (call == L"ExecuteShellWWW") {
        const std::wstring name = MenuText(object, L"Name");
        // Items whose name contains the word for registration are counted as a usage event before
        // the page opens.
        if (name.find(L"注册") != std::wstring::npos)
            if (const auto behaviour = UserBehaviour()) behaviour->CountEvent(259);
        std::wstring address = MenuText(MenuMember(object, L"Param"), L"URL");
        if (CZRFrameApp* app = GetFrameApp()) app->GetToolMenuURL(name, address);
        OpenWebAddress(address);
        return;
    }
    if (call == L"GetUserDIR") {
        const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
        if (!users) return;
        const Json::Value info = users->GetUserInfo(Json::Value());
        const std::wstring folder = users->GetUserDataPathFor(info, Json::Value());
        if (!folder.empty()) platform::OpenDocument(folder);
        return;
    }
    if (call == L"GetSystemDIR") {
        platform::OpenDocument(GetModuleDirectory());
        return;
    }
    if (!TitleBarCommandsInstructions()) return;
    // Any Param configured on the item is ignored for this call.
    if (call == L"AddPage") {
        TitleBarCommandsRun(L"AddPage", {});
        return;
    }
    // This is a copy, so the changes below do not reach the stored menu. Anything that is not an
    // object is replaced by an empty one, because the named members set below need an object.
    Json::Value params = MenuMember(object, L"Param");
    if (!params.isObject()) params = Json::Value(Json::objectValue);
    // Instruction parameters are strings, so the nested configuration is turned into a single line
    // of JSON text before the map is built.
    if (templateCfgAsText && params.isMember(L"TemplateCfg")) params[L"TemplateCfg"] = CompactText(params[L"TemplateCfg"]);
    // For ShowChildFrame the subscript creates Ext when it is absent, so that instruction is
    // always given an Ext member.
    if (call == L"ChangeCycle") params[L"Assigned"] = L"1";
    else if (call == L"ShowChildFrame") params[L"Ext"] = CompactText(params[L"Ext"]);
    TitleBarCommandsRun(call, JsonObjectToStringMap(params));
}

void CDlgTitleBar::OnMaxRestore()
{
    const HWND main = MainWindow();
    if (!main) return;
    // The look shows what the next click will do, not the present state: a window about to be
    // restored gets the maximise picture, and the other way round.
    if (::IsZoomed(main)) {
        SetMaxButtonLook(true);
        ::ShowWindow(main, SW_RESTORE);
    } else {
        SetMaxButtonLook(false);
        ::ShowWindow(main, SW_MAXIMIZE);
    }
}

void CDlgTitleBar::SetMaxButtonLook(bool maximiseLook)
{
    const wchar_t* name = maximiseLook ? L"最大化窗口" : L"还原窗口";
    // If the skin has no such picture the old one stays, but the tip text below still changes.
    if (Gdiplus::Bitmap* image = GetSkinImage(TitleBarCommandsSkinGroup, name)) {
        static const int states[] = { 0, 1, 2 };
        m_btnMax.SetBack(image, 3, states, TRUE);
        if (m_btnMax.GetSafeHwnd()) m_btnMax.Invalidate();
    }
    m_btnMax.SetTipMsg(std::wstring(name) + L"\r\n");
}

void CDlgTitleBar::OnLButtonDown(UINT flags, CPoint point)
{
    if (const HWND main = MainWindow()) {
        if (::IsZoomed(main)) {
            RECT r {};
            ::GetWindowRect(main, &r);
            ::MoveWindow(main, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
            SetMaxButtonLook(true);
        }
        ::PostMessageW(main, WM_SYSCOMMAND, 0xF012, 0);
    }
    (void)flags;
    (void)point;
    // Default passes on the message being handled with its original parameters, which is why flags
    // and point are not used. The move command above was posted, so it is handled only after this
    // returns.
    Default();
}

void CDlgTitleBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A double click on the bar does the same as button 42.
    if (MainWindow()) OnMaxRestore();
    (void)flags;
    (void)point;
    Default();
}

void CDlgTitleBar::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    (void)cx;
    (void)cy;
    Default();
    LayoutButtons();
}

// Works in a fixed order: the left edge of the tool row, the tool buttons, then the right-hand
// buttons from the right edge inwards. A right-hand button that would reach into the tool row is
// hidden.
void CDlgTitleBar::LayoutButtons()
{
    if (!m_hWnd) return;
    const CZRFrameApp* app = GetFrameApp();
    const bool textLogo = app && app->m_userSettings.ShowName;
    // The name's width is used unscaled, and OnPaint draws the name in a rectangle of the same
    // width; the two must agree or the name would run under the tool buttons.
    if (textLogo) m_nToolLeft = app->m_userSettings.NameWidth;
    // The main-menu button's width goes first, so the first layout already starts the tool row
    // after it.
    if (!textLogo && m_imgMainMenu) {
        // The image holds three pictures side by side, so one button takes a third of it: a
        // 180-pixel image gives 60 before scaling.
        m_nToolLeft = ScaleX(static_cast<int>(m_imgMainMenu->GetWidth()) / 3);
        m_nMainMenuHeight = ScaleY(static_cast<int>(m_imgMainMenu->GetHeight()));
        if (m_btnMainMenu.GetSafeHwnd()) m_btnMainMenu.MoveWindow(0, 0, m_nToolLeft, m_nMainMenuHeight);
    }
    // Must follow the setting of m_nToolLeft. The result is the limit that both loops below
    // compare against.
    const int toolRight = LayoutToolButtons();
    RECT client {};
    GetClientRect(&client);
    const int W = client.right;
    const int H = client.bottom;
    const int step = ScaleX(28);
    const int gap = static_cast<int>(4 * GetDpiScaleX());
    int used = 0;
    // These buttons sit in equal slots, filled from the right. With W at 1000 and a step of 28,
    // button 43 is placed at 972, 42 at 944 and 41 at 916. A button without a window takes no
    // slot.
    for (int id : { 43, 42, 41, 44, 45 }) {
        CWnd& button = Button(id);
        if (!button.GetSafeHwnd()) continue;
        const ButtonSize size = id == 45 ? m_sizeCall45 : m_sizeClose;
        const int x = W - step - used;
        button.MoveWindow(x, (H - size.cy) / 2, size.cx, size.cy);
        used += step;
        // The slot is already counted in used, so W - used is its left edge. With toolRight at
        // 900, a slot starting at 916 is shown and one at 888 is hidden.
        button.ShowWindow(W - used >= toolRight ? SW_SHOW : SW_HIDE);
    }
    // These buttons take their own width plus a gap. With W at 1000, used at 140, a gap of 4 and a
    // width of 60, the button goes to 796 and used becomes 204.
    for (int id : { 47, 52, 51, 50, 53 }) {
        CWnd& button = Button(id);
        if (!button.GetSafeHwnd()) continue;
        // The result is dereferenced unchecked, so StoredSize must know every id in this list.
        const ButtonSize size = *StoredSize(id);
        used += gap;
        button.MoveWindow(W - size.cx - used, (H - size.cy) / 2, size.cx, size.cy);
        button.Invalidate();
        used += size.cx;
        button.ShowWindow(W - used >= toolRight ? SW_SHOW : SW_HIDE);
    }
}

int CDlgTitleBar::GetRightGroupLeft() const
{
    // The order is from the left inwards, the reverse of the placing in LayoutButtons, so the
    // first button with a window gives the edge. A hidden button still counts, as only its window
    // is tested.
    for (const CVKBmpButtonEx* button : { &m_btnUrl53, &m_btnCloud, &m_btnTrade }) {
        if (!button->GetSafeHwnd()) continue;
        RECT r {};
        button->GetWindowRect(&r);
        POINT p { r.left, r.top };
        ::ScreenToClient(m_hWnd, &p);
        return p.x;
    }
    RECT client {};
    GetClientRect(&client);
    return client.right;
}

std::shared_ptr<std::wstring> CDlgTitleBar::OnGetWidth(const std::wstring& query) const
{
    // Any other query is answered with a null pointer, not with an empty string.
    if (query != L"OnGetWidth") return {};
    return std::make_shared<std::wstring>(std::to_wstring(GetMapInt(m_mapParams, L"btnWidth")));
}

// Reports the background as erased, because OnPaint fills the whole client area itself; erasing
// here as well would cause flicker.
BOOL CDlgTitleBar::OnEraseBkgnd(CDC*) { return TRUE; }

// Everything is drawn into a memory bitmap and copied to the screen in one step, so no half-drawn
// state is seen.
void CDlgTitleBar::OnPaint()
{
    CPaintDC paint(this);
    RECT client {};
    GetClientRect(&client);
    const int W = client.right;
    const int H = client.bottom;
    CDC memory;
    memory.CreateCompatibleDC(&paint);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&paint, W, H);
    CBitmap* previous = memory.SelectObject(&bitmap);
    ::FillRect(memory.GetSafeHdc(), &client, GetFrameBrush(FrameBrush::TitleBackground));
    memory.SetBkColor(GetFrameColor(FrameColor::TitleBackground));
    memory.SetBkMode(TRANSPARENT);
    const CZRFrameApp* app = GetFrameApp();
    if (app && app->m_userSettings.ShowName) {
        RECT r { 0, 0, app->m_userSettings.NameWidth, H };
        if (const auto font = GetFrameFont(FrameFont::TitleBarCompany)) memory.SelectObject(font.get());
        memory.SetTextColor(GetFrameColor(FrameColor::TitleLeftText));
        memory.DrawText(app->m_userSettings.Name.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    int left = 0;
    if (!g_mapToolButtons.empty()) {
        // The map is ordered, so this is the button with the highest key; its right edge is where
        // the free space begins. With no tool buttons the space starts at 0.
        CToolBarButton* last = g_mapToolButtons.rbegin()->second;
        if (last->GetSafeHwnd()) {
            RECT r {};
            last->GetWindowRect(&r);
            POINT p { r.right, r.top };
            ::ScreenToClient(m_hWnd, &p);
            left = p.x;
        }
    }
    const int right = GetRightGroupLeft();
    // The caption takes precedence over the logo: when it is switched on but does not fit, the
    // middle stays empty.
    if (app && app->m_userSettings.ShowCaption) {
        const int width = app->m_userSettings.CaptionWidth;
        if (right - left > width) {
            if (const auto font = GetFrameFont(FrameFont::TitleBarVersion)) memory.SelectObject(font.get());
            memory.SetTextColor(GetFrameColor(FrameColor::TitleCentreText));
            // Centres the caption between the two button groups: with left 300, right 900 and
            // width 200 it spans 500 to 700.
            RECT r { (left + right - width) / 2, 1, (left + right - width) / 2 + width, H - 2 };
            memory.DrawText(app->m_userSettings.Caption.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    } else if (m_imgTabLogo) {
        const int w = ScaleX(static_cast<int>(m_imgTabLogo->GetWidth()));
        const int h = ScaleY(static_cast<int>(m_imgTabLogo->GetHeight()));
        // The logo is drawn at its full scaled width or not at all; only its height is limited to
        // the bar.
        if (right - left > w) {
            Gdiplus::Graphics graphics(memory.GetSafeHdc());
            graphics.DrawImage(m_imgTabLogo, static_cast<int>((left + right - w) * 0.5), static_cast<int>((H - h) * 0.5), w,
                               std::min(H, h));
        }
    }
    paint.BitBlt(0, 0, W, H, &memory, 0, 0, SRCCOPY);
    // The bitmap must not be selected in the device context when it is destroyed at the end of
    // this method, so the earlier one is put back.
    memory.SelectObject(previous);
}
