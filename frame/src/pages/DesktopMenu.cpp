// The desktop's context menu: the view change from the relative-window configuration, the
// page and split commands, the linkage groups and the cell's own items, and the one command
// operation every chosen item comes back to.
#include <cwctype>

#include "frame/app/CZRFrameApp.h"
#include "frame/app/FrameLog.h"
#include "frame/content/WindowLock.h"
#include "frame/main/LayoutTree.h"
#include "frame/main/WindowRegistry.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/format.h"
#include "platform/winmenu.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/json_helpers.h"
#include "sdk/json/writer.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

using Veko::Utility::Handle;

namespace {

// A cell narrower and lower than this many pixels gets one plain split item instead of the submenu
// of insert directions.
constexpr int MinSplitPixels = 100;
// The change-view numbers that follow 250; the ones between belong to the desktop's toggles.
constexpr UINT ChangeViewTail[] = { 259, 260 };

Handle<Veko::Interface::InstructSvcI> DesktopMenuInstructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}
Handle<Veko::Interface::ContentWindowSvcI> WindowService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
}

// Runs a named instruction with no extra arguments, and does nothing when the instruction service
// is not registered.
void Execute(const std::wstring& name, const Veko::Interface::InstructParams& params)
{
    if (const auto instructions = DesktopMenuInstructions()) instructions->Execute(name, params, {});
}

// Compares lengths first, so a prefix never matches, then compares character by character in lower
// case: "TRUE" and "True" both equal "true".
bool SameTextNoCase(const std::wstring& a, const wchar_t* b)
{
    const std::wstring other(b);
    if (a.size() != other.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(other[i])) return false;
    return true;
}

// A member that is not a string reads as empty text, so a malformed menu entry yields an empty
// name or type and no conversion is attempted.
std::wstring MenuMember(const Json::Value& entry, const wchar_t* key)
{
    const Json::Value& value = JsonGetMember(entry, key);
    return value.isString() ? value.asString() : std::wstring();
}

void AppendItem(HMENU menu, UINT id, const std::wstring& text, bool checked = false)
{
    ::AppendMenuW(menu, MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), id, text.c_str());
}

// A submenu whose own item carries identifier 1.
void AppendSubmenu(HMENU menu, HMENU sub, const std::wstring& text)
{
    // Once inserted, the submenu belongs to its parent menu, and destroying the top menu destroys
    // it too. Callers therefore never destroy a submenu they have passed here.
    MENUITEMINFOW info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.wID = 1;
    info.hSubMenu = sub;
    // The structure wants a writable pointer, but inserting an item only reads the text, so the
    // cast does not lead to a write.
    info.dwTypeData = const_cast<LPWSTR>(text.c_str());
    ::InsertMenuItemW(menu, static_cast<UINT>(::GetMenuItemCount(menu)), TRUE, &info);
}

// Hands out a reference into the application object, or the shared null value when there is no
// application. Callers that keep an entry beyond the menu must copy it, as BuildChangeViewMenu
// does.
const Json::Value& RelativeWinCfg()
{
    const CZRFrameApp* app = GetFrameApp();
    return app ? app->m_relativeWinCfg : Json::Value::null;
}

// The next change-view identifier after `id`, or 0 when none is left.
UINT NextChangeViewId(UINT id)
{
    // The run is consecutive up to ChangeViewLast, then jumps over the toggles: 250 is followed by
    // 259, 259 by 260, and 260 by 0, which callers take as "no identifier left".
    if (id < ChangeViewLast) return id + 1;
    for (const UINT tail : ChangeViewTail)
        if (tail > id) return tail;
    return 0;
}

// Rewrites the two block members as JSON text, because RunChangeView passes on string members only
// and would drop them as arrays or objects. The parameter is taken by value, so the configuration
// itself stays unchanged. NewType is written last and replaces one already present.
Json::Value WithoutMenuParamTexts(Json::Value param, const std::wstring& type)
{
    for (const wchar_t* key : { L"ReInitBlocks", L"ReInitMultiBlocks" })
        param[key] = Json::FastWriter().write(param.get(key, Json::Value()));
    param[L"NewType"] = type;
    return param;
}

}  // namespace

void CDlgDesktop::OnContextMenu(CWnd* window, CPoint point)
{
    POINT cursor {};
    ::GetCursorPos(&cursor);
    // The cell under the pointer gets the focus before the menu is built, because the menu's
    // contents and the chosen command both depend on which cell has it.
    if (rootNode)
        if (LayoutNode* leaf = LeafAtScreenPoint(*rootNode, cursor)) FocusCell(leaf);
    const HMENU menu = ::CreatePopupMenu();
    // These rows link building and running: an item's identifier is a base plus an index into
    // them, so the same list must reach the command operation unchanged.
    MenuRows rows;
    const POINT screen { point.x, point.y };
    if (BuildContentWindowMenu(menu, window ? window->GetSafeHwnd() : HWND(), screen, rows)) {
        // With TPM_RETURNCMD the choice comes back as the return value and no WM_COMMAND is sent.
        // A dismissed menu returns 0, which the command operation ignores.
        const UINT id = static_cast<UINT>(::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL, point.x,
                                                             point.y, GetSafeHwnd(), nullptr));
        OnContentWindowMenuCommand(menu, id, rows);
    }
    ::DestroyMenu(menu);
}

// Picks the cell a command applies to, in this order: the remembered holder when this thread has
// no keyboard focus, the cell whose window holds the focus, the cell under the pointer, and last
// the remembered holder again. The result may be null, and callers check for that.
LayoutNode* CDlgDesktop::FindTargetCell() const
{
    const HWND focus = ::GetFocus();
    if (focusedHolder && !focus) return FindNode(focusedHolder);
    if (focus)
        for (const auto& [holder, node] : nodeOfHolder) {
            const auto window = holder->GetWindow();
            const HWND handle = window ? window->GetHandle() : HWND();
            // The focus is often on a control inside the cell's window, so descendants count as
            // well as the window itself.
            if (handle && (handle == focus || ::IsChild(handle, focus))) return node;
        }
    if (rootNode) {
        POINT cursor {};
        ::GetCursorPos(&cursor);
        if (LayoutNode* leaf = LeafAtScreenPoint(*rootNode, cursor)) return leaf;
    }
    return focusedHolder ? FindNode(focusedHolder) : nullptr;
}

// Walks the configured entries recursively and fills `menu`, storing the command for each
// identifier in menuCommands. nextId is passed by reference so that all submenus draw from one
// sequence and no two items share a number.
void CDlgDesktop::BuildChangeViewMenu(HMENU menu, const Json::Value& entries,
                                      const std::shared_ptr<std::vector<TextMap>>& types, const std::wstring& currentType,
                                      UINT& nextId, int depth)
{
    if (!GetWindowRegistry().FindFocusWindow(L"CFC")) return;
    if (!entries.isArray() && !entries.isObject()) return;
    for (const Json::Value& entry : entries) {
        const std::wstring name = MenuMember(entry, L"MenuName");
        const std::wstring type = MenuMember(entry, L"CWName");
        // The type already on show is not offered as a change. An empty current type switches this
        // test off, so entries without a type are not dropped by mistake.
        if (!currentType.empty() && currentType == type) continue;
        if (entry.isObject() && entry.isMember(L"SubMenus")) {
            // A definition nested without end would exhaust the stack: cut it at a fixed depth.
            if (depth + 1 >= ChangeViewMenuDepth) {
                WriteFrameLog(2, L"ContentWindowMenu nested too deep; cut at " + name);
                continue;
            }
            const HMENU sub = ::CreatePopupMenu();
            BuildChangeViewMenu(sub, entry[L"SubMenus"], types, currentType, nextId, depth + 1);
            AppendSubmenu(menu, sub, name);
            continue;
        }
        if (name == L"Seperator") {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        if (!types) continue;
        // An entry is listed only if the service knows its type and marks it Public. The loop
        // stops at the first matching row, so a type registered twice still gives one item.
        for (const TextMap& row : *types) {
            const auto t = row.find(L"Type");
            const auto p = row.find(L"Public");
            if (t == row.end() || t->second != type || p == row.end() || !SameTextNoCase(p->second, L"true")) continue;
            // Zero means the sequence is used up. The entry is logged and left out, since an item
            // with identifier 0 could not be told from a dismissed menu.
            if (nextId == 0) {
                WriteFrameLog(2, L"ContentWindowMenu has more view items than identifiers; left out: " + name);
                break;
            }
            // The command starts as a copy of the configuration stored under the type's name, and
            // the entry's own Param then goes in as MenuParam. The copy keeps the change out of
            // the shared configuration.
            Json::Value command = JsonGetMember(RelativeWinCfg(), type);
            const Json::Value& param = JsonGetMember(entry, L"Param");
            if (!param.isNull()) {
                // MenuParam can only be set on an object, so a missing or differently shaped
                // configuration is replaced by an empty one first.
                if (!command.isObject()) command = Json::Value(Json::objectValue);
                command[L"MenuParam"] = param.isObject() ? WithoutMenuParamTexts(param, type) : param;
            }
            AppendItem(menu, nextId, name);
            menuCommands[nextId] = command;
            nextId = NextChangeViewId(nextId);
            break;
        }
    }
}

// Fills the menu and returns whether it should be shown. Without a target cell it returns false
// even though the first submenus are already in place; the caller then just destroys the menu. The
// rows it leaves behind must go to the command operation together with the menu.
bool CDlgDesktop::BuildContentWindowMenu(HMENU menu, HWND, POINT screen, MenuRows& rows)
{
    const HMENU views = ::CreatePopupMenu();
    if (const auto service = WindowService()) {
        // Identifiers are handed out afresh for each menu, so entries from the previous one must
        // go or a number could run an old command.
        menuCommands.clear();
        const auto types = service->GetWindowTypes();
        const Json::Value& definition = JsonGetMember(RelativeWinCfg(), L"ContentWindowMenu");
        if (!definition.isNull()) {
            std::wstring current;
            ContentWindowHolder* focused = GetWindowRegistry().FindFocusWindow(L"CFC");
            // The current type is looked up only if the focused holder has a window. Otherwise it
            // stays empty and every public type is offered.
            if (focused && focused->GetWindow())
                if (const auto active = service->GetActiveWindow()) current = active->GetType();
            UINT next = ChangeViewFirst;
            BuildChangeViewMenu(views, definition, types, current, next, 0);
        }
    }
    AppendSubmenu(menu, views, L"变换画面");

    const HMENU page = ::CreatePopupMenu();
    AppendItem(page, 18, L"关闭窗口");
    AppendItem(page, 50, L"全屏 (&F7)");
    AppendItem(page, 20, L"保存页面");
    AppendItem(page, 21, L"另存页面");
    AppendItem(page, 22, L"还原页面");
    AppendSubmenu(menu, page, L"页面设置");

    LayoutNode* node = FindTargetCell();
    ContentWindowHolder* holder = node ? FindHolder(node) : nullptr;
    if (!holder) return false;
    const auto window = holder->GetWindow();

    // Splitting is allowed unless the window's own data sets EnableCutWnd to false; a cell with no
    // window can be split as well.
    bool canSplit = true;
    if (window)
        if (const auto unit = window->GetPersistentDataUnit(0)) canSplit = JsonGetBool(unit->GetData(), L"EnableCutWnd", true);
    if (canSplit) {
        const int width = node->width, height = node->height;
        // Both sides have to be short for the plain item: a cell of 90 by 80 gets it, while one of
        // 300 by 80 gets the submenu.
        if (width < MinSplitPixels && height < MinSplitPixels) {
            AppendItem(menu, 1, L"切分页面");
        } else {
            const HMENU split = ::CreatePopupMenu();
            if (width >= MinSplitPixels) AppendItem(split, 13, L"左插入");
            if (height >= MinSplitPixels) {
                AppendItem(split, 14, L"右插入");
                AppendItem(split, 15, L"上插入");
                AppendItem(split, 16, L"下插入");
            }
            AppendSubmenu(menu, split, L"切分页面");
        }
    }

    const FrameOptionValues& options = FrameOptions::Values();
    if (options.linkageMenuOnRightClick &&
        Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">()) {
        // The holder's own group is the starting value, and an integer LinkageGroup in the
        // persistent data overrides it. The result is written back to the holder, so the check
        // mark and the holder agree.
        int group = holder->GetLinkageGroup();
        const std::wstring& dataId = holder->GetPersistentDataId();
        if (const auto container = GetContainer(); container && !dataId.empty()) {
            if (const auto unit = Handle<Veko::Utility::JsonDataUnit>::DynamicCast(container->GetService(dataId))) {
                if (const Json::Value* data = unit->Lock()) {
                    const Json::Value& stored = JsonGetMember(*data, L"LinkageGroup");
                    if (stored.isInt()) group = stored.asInt();
                }
                // Unlock follows Lock in either case, including when Lock gave no data.
                unit->Unlock();
            }
            holder->RefreshLinkageGroup(group);
        }
        // Zero or a negative setting means 10 groups, and larger settings stop at 1000, so 5000
        // gives 1000. Group indexes thus end at 999 and cannot collide with 1002, which marks the
        // independent group.
        const int count = options.maxLinkageGroups <= 0 ? 10 : std::min(options.maxLinkageGroups, 1000);
        const HMENU linkage = ::CreatePopupMenu();
        std::wstring independent = L"独立分组";
        if (const auto shortcuts = Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">())
            independent = shortcuts->FormatMenuText(independent, L"Alt+D", L"\t\t");
        // The identifier is taken from the row count before the row is added, so identifier minus
        // DesktopRowBase is that row's index. Adding an item without its row would shift every
        // later one.
        auto addRow = [&](HMENU into, const std::wstring& text, bool checked) {
            AppendItem(into, DesktopRowBase + static_cast<UINT>(rows.size()), text, checked);
            rows.push_back({ { L"Identity", text } });
        };
        addRow(linkage, independent, group == 1002);
        // Captions count from 1 and groups from 0, so the caption ending in 1 is checked for group
        // 0.
        for (int k = 0; k < count; ++k) addRow(linkage, platform::FormatW(L"联动分组%d", k + 1), group == k);
        MENUITEMINFOW info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        // The submenu's own item takes a row too, keeping numbers and rows in step. Starting from
        // an empty list with 10 groups, row 0 is the independent one, rows 1 to 10 are the groups
        // and this is row 11.
        info.wID = DesktopRowBase + static_cast<UINT>(rows.size());
        info.hSubMenu = linkage;
        info.dwTypeData = const_cast<LPWSTR>(L"联动设置");
        ::InsertMenuItemW(menu, static_cast<UINT>(::GetMenuItemCount(menu)), TRUE, &info);
        rows.push_back({ { L"Identity", L"联动设置" } });
    }

    if (!window) {
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendItem(menu, 18, L"关闭窗口");
    } else if (const auto added = window->BuildMenu(menu, static_cast<std::int32_t>(ContentRowBase), screen.x, screen.y, rows)) {
        // The window's list replaces the desktop's. Both identifier ranges index this one list, so
        // the linkage rows have to keep their places in it.
        rows = *added;
    }
    return true;
}

// Runs the command stored for a change-view identifier. An unknown identifier, or an entry whose
// MenuOpt is not Instruct, does nothing.
void CDlgDesktop::RunChangeView(UINT id)
{
    const auto found = menuCommands.find(id);
    if (found == menuCommands.end()) return;
    const Json::Value& entry = found->second;
    const auto instructions = DesktopMenuInstructions();
    if (JsonGetWString(entry, L"MenuOpt", L"") != L"Instruct" || !instructions) return;
    Veko::Interface::InstructParams params;
    const Json::Value& menuParam = JsonGetMember(entry, L"MenuParam");
    if (menuParam.isObject())
        for (const std::wstring& key : menuParam.getMemberNames())
            if (menuParam[key].isString()) params[key] = menuParam[key].asString();
    // Set after the copied members, so these two values win over entries of the same name. The
    // window handle travels as a decimal 32-bit number.
    params[L"HwndDesktop"] = std::to_wstring(static_cast<std::int32_t>(GetSafeHwnd().value));
    params[L"Source"] = L"Menu";
    instructions->Execute(JsonGetWString(entry, L"Instruct", L""), params, {});
}

// Carries out a chosen identifier in three stages: fixed numbers in the switch, then linkage rows
// and change-view entries, then the window's own items. It works on the holder registered as
// focused, and without one nothing runs.
void CDlgDesktop::OnContentWindowMenuCommand(HMENU, UINT id, MenuRows& rows)
{
    ContentWindowHolder* holder = GetWindowRegistry().FindFocusWindow(L"CFC");
    if (!holder) return;
    const LPARAM cell = reinterpret_cast<LPARAM>(holder);
    const auto window = holder->GetWindow();
    const int pageId = pageRecord.PageID;
    switch (id) {
    case 0: return;
    case 2: holder->UndoCW({}); return;
    // Cell commands are posted, not called, so they run after this operation has returned and the
    // menu is gone. The holder travels as a raw pointer in lParam.
    case 11: PostMessage(1055, 0, cell); return;
    case 12: PostMessage(1056, 0, cell); return;
    case 13: PostMessage(1057, 1, cell); return;
    case 14: PostMessage(1058, 0, cell); return;
    case 15: PostMessage(1059, 1, cell); return;
    case 16: PostMessage(1060, 0, cell); return;
    case 17: PostMessage(DesktopPopOut, 0, cell); return;
    case 18: PostMessage(DesktopCloseCell, 0, cell); return;
    case 19: PostMessage(1064, 0, cell); return;
    case 20: Execute(L"SavePageCfg", {}); return;
    case 21: Execute(L"SavePageAsMySubPage", {}); return;
    case 22: Execute(L"RestorePage", {}); return;
    case 50: PostMessage(DesktopMaximiseCell, 0, cell); return;
    case 251:
        if (window) ToggleContentWindowLock(window);
        return;
    case 252:
    case 253:
    case 254:
    case 256: {
        if (pageId < 0) return;
        // Each toggle owns one bit of the page's linkage state, which TestLinkageState reads.
        // Choosing 253 on a page with state 2 gives 6, and choosing it again gives 2. A page seen
        // for the first time starts at 0.
        const int bit = id == 252 ? 2 : id == 253 ? 4 : id == 254 ? 8 : 32;
        linkageStates[pageId] ^= bit;
        return;
    }
    case 255:
        // The option flips only when there is an instruction service to carry the change out, so
        // the setting and its effect stay together.
        if (DesktopMenuInstructions()) {
            FrameOptions::Values().crossCursorLinkage = !FrameOptions::Values().crossCursorLinkage;
            Execute(L"EnableCursorLink", {});
        }
        return;
    case 257:
        if (pageId >= 0) sequenceLinkageFlags[pageId] = !sequenceLinkageFlags[pageId];
        return;
    case 258: {
        // The option changes even without an activity service; the service is merely told the new
        // value.
        bool& multi = FrameOptions::Values().multiScreenLinkage;
        multi = !multi;
        if (const auto activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">())
            activities->SetActivityFlag(multi);
        return;
    }
    default: break;
    }
    if (id >= DesktopRowBase && id < ContentRowBase) {
        const std::size_t index = id - DesktopRowBase;
        if (index < rows.size()) holder->SetLinkGroup(TextMap(rows[index]));
        return;
    }
    // The toggles from 251 to 258 have already returned from the switch, so the numbers arriving
    // here are change-view ones.
    if (id >= ChangeViewFirst && id <= 260) {
        RunChangeView(id);
        return;
    }
    if (id >= ContentRowBase) {
        const std::size_t index = id - ContentRowBase;
        if (index >= rows.size() || !window) return;
        const TextMap row = rows[index];
        // A result other than 0 means the window dealt with the item itself. On 0 the row's
        // Identity is run as an instruction, with the whole row as its parameters.
        if (window->OnMenuCommand(row, static_cast<std::int32_t>(id)) != 0) return;
        if (const auto instructions = DesktopMenuInstructions()) {
            const auto identity = row.find(L"Identity");
            instructions->Execute(identity == row.end() ? std::wstring() : identity->second, row, {});
        }
    }
}

BOOL CDlgDesktop::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) != DesktopMaximiseCommand) return CVekoDlg::OnCommand(wParam, lParam);
    // Marks the layout as changed even if no target cell is found. ShowNaviPage later reads this
    // to decide whether a system page has to be rebuilt.
    layoutModified = true;
    if (LayoutNode* node = FindTargetCell())
        if (ContentWindowHolder* holder = FindHolder(node)) PostMessage(DesktopMaximiseCell, 0, reinterpret_cast<LPARAM>(holder));
    return TRUE;
}
