// Menu handles and their items.
#include <algorithm>
#include <cwchar>

#include "menu_state.h"

namespace platform::menus {

MenuTable& Menus()
{
    static MenuTable t;
    return t;
}

bool SnapshotItems(HMENU menu, std::vector<MenuItem>& out)
{
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    auto it = t.menus.find(menu.value);
    if (it == t.menus.end()) return false;
    out = it->second.items;
    return true;
}

}  // namespace platform::menus

using namespace platform::menus;

namespace {

constexpr DWORD kErrorInvalidMenuHandle = 1401;
constexpr DWORD kErrorMenuItemNotFound = 1456;

Menu* FindLocked(HMENU menu)
{
    auto& t = Menus();
    auto it = t.menus.find(menu.value);
    if (it == t.menus.end()) {
        SetLastError(kErrorInvalidMenuHandle);
        return nullptr;
    }
    return &it->second;
}

// Finds an item by position, or by command id searching sub-menus depth-first as Windows does.
MenuItem* ItemLocked(HMENU menu, UINT item, bool byPosition, Menu** owner = nullptr, size_t* index = nullptr)
{
    Menu* m = FindLocked(menu);
    if (!m) return nullptr;
    if (byPosition) {
        if (item >= m->items.size()) return nullptr;
        if (owner) *owner = m;
        if (index) *index = item;
        return &m->items[item];
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        if (it.subMenu) {
            if (MenuItem* inner = ItemLocked(it.subMenu, item, false, owner, index)) return inner;
        } else if (it.id == item && !(it.type & MFT_SEPARATOR)) {
            if (owner) *owner = m;
            if (index) *index = i;
            return &it;
        }
    }
    return nullptr;
}

HMENU NewMenu(bool popup)
{
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    std::uint32_t v = 0x00200000u | t.next++;
    t.menus[v].popup = popup;
    return HMENU(v);
}

MenuItem ItemFromFlags(UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text)
{
    MenuItem it;
    it.type = flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBREAK | MF_MENUBARBREAK);
    it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    if (flags & MF_POPUP) it.subMenu = HMENU(static_cast<std::uint32_t>(idOrSubMenu));
    else it.id = static_cast<UINT>(idOrSubMenu);
    if (flags & MF_OWNERDRAW) it.data = reinterpret_cast<ULONG_PTR>(text);
    else if (text && !(flags & (MF_SEPARATOR | MF_BITMAP))) it.text = text;
    return it;
}

BOOL InsertAt(HMENU menu, UINT position, bool byPosition, MenuItem item)
{
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    Menu* m = FindLocked(menu);
    if (!m) return FALSE;
    if (item.subMenu && !t.menus.count(item.subMenu.value)) {
        SetLastError(kErrorInvalidMenuHandle);
        return FALSE;
    }
    if (byPosition) {
        size_t at = std::min<size_t>(position, m->items.size());
        m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
        return TRUE;
    }
    Menu* owner = nullptr;
    size_t index = 0;
    // A missing command id appends, as Windows does.
    if (!ItemLocked(menu, position, false, &owner, &index)) {
        m->items.push_back(std::move(item));
        return TRUE;
    }
    owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    return TRUE;
}

void DestroyLocked(HMENU menu)
{
    auto& t = Menus();
    auto it = t.menus.find(menu.value);
    if (it == t.menus.end()) return;
    std::vector<MenuItem> items = std::move(it->second.items);
    t.menus.erase(it);
    for (auto& item : items)
        if (item.subMenu) DestroyLocked(item.subMenu);
}

BOOL Remove(HMENU menu, UINT position, UINT flags, bool destroySub)
{
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    Menu* owner = nullptr;
    size_t index = 0;
    if (!ItemLocked(menu, position, flags & MF_BYPOSITION, &owner, &index)) {
        if (FindLocked(menu)) SetLastError(kErrorMenuItemNotFound);
        return FALSE;
    }
    HMENU sub = owner->items[index].subMenu;
    owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
    if (destroySub && sub) DestroyLocked(sub);
    return TRUE;
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu)
{
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    if (!FindLocked(menu)) return FALSE;
    DestroyLocked(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    return t.menus.count(menu.value) ? TRUE : FALSE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text)
{
    return InsertAt(menu, 0xFFFFFFFFu, true, ItemFromFlags(flags, idOrSubMenu, text));
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text)
{
    return InsertAt(menu, position, flags & MF_BYPOSITION, ItemFromFlags(flags, idOrSubMenu, text));
}

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info)
{
    if (!info) return FALSE;
    MenuItem it;
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) it.type = info->fType;
    if (info->fMask & MIIM_STATE) it.state = info->fState;
    if (info->fMask & MIIM_ID) it.id = info->wID;
    if (info->fMask & MIIM_SUBMENU) it.subMenu = info->hSubMenu;
    if (info->fMask & MIIM_DATA) it.data = info->dwItemData;
    if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) && info->dwTypeData && !(it.type & (MFT_SEPARATOR | MFT_OWNERDRAW)))
        it.text = info->dwTypeData;
    return InsertAt(menu, item, byPosition, std::move(it));
}

BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text)
{
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    MenuItem* it = ItemLocked(menu, position, flags & MF_BYPOSITION);
    if (!it) return FALSE;
    *it = ItemFromFlags(flags, idOrSubMenu, text);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, false); }

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    MenuItem* it = ItemLocked(menu, item, check & MF_BYPOSITION);
    if (!it) return static_cast<DWORD>(-1);
    DWORD old = it->state & MF_CHECKED;
    it->state = (it->state & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    MenuItem* it = ItemLocked(menu, item, enable & MF_BYPOSITION);
    if (!it) return -1;
    BOOL old = static_cast<BOOL>(it->state & (MF_GRAYED | MF_DISABLED));
    it->state = (it->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info)
{
    if (!info) return FALSE;
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    MenuItem* it = ItemLocked(menu, item, byPosition);
    if (!it) return FALSE;
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = it->type;
    if (info->fMask & MIIM_STATE) info->fState = it->state;
    if (info->fMask & MIIM_ID) info->wID = it->id;
    if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it->subMenu;
    if (info->fMask & MIIM_DATA) info->dwItemData = it->data;
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
        // Without a buffer the length comes back; with one, the text as far as it fits.
        UINT length = static_cast<UINT>(it->text.size());
        if (info->dwTypeData && info->cch > 0) {
            UINT n = std::min(length, info->cch - 1);
            std::wmemcpy(info->dwTypeData, it->text.data(), n);
            info->dwTypeData[n] = 0;
            info->cch = n;
        } else {
            info->cch = length;
        }
    }
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info)
{
    if (!info) return FALSE;
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    MenuItem* it = ItemLocked(menu, item, byPosition);
    if (!it) return FALSE;
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) it->type = info->fType;
    if (info->fMask & MIIM_STATE) it->state = info->fState;
    if (info->fMask & MIIM_ID) it->id = info->wID;
    if (info->fMask & MIIM_SUBMENU) it->subMenu = info->hSubMenu;
    if (info->fMask & MIIM_DATA) it->data = info->dwItemData;
    if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) && info->dwTypeData) it->text = info->dwTypeData;
    return TRUE;
}

int GetMenuItemCount(HMENU menu)
{
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    Menu* m = FindLocked(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    MenuItem* it = position < 0 ? nullptr : ItemLocked(menu, static_cast<UINT>(position), true);
    if (!it || it->subMenu) return static_cast<UINT>(-1);
    return it->id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    MenuItem* it = ItemLocked(menu, item, flags & MF_BYPOSITION);
    if (!it) return static_cast<UINT>(-1);
    return it->type | it->state | (it->subMenu ? MF_POPUP : 0);
}

HMENU GetSubMenu(HMENU menu, int position)
{
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    MenuItem* it = position < 0 ? nullptr : ItemLocked(menu, static_cast<UINT>(position), true);
    return it ? it->subMenu : HMENU();
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags)
{
    auto& t = Menus();
    std::lock_guard<std::mutex> guard(t.mutex);
    MenuItem* it = ItemLocked(menu, item, flags & MF_BYPOSITION);
    if (!it) return 0;
    int length = static_cast<int>(it->text.size());
    if (!buffer || maxCount <= 0) return length;
    int n = std::min(length, maxCount - 1);
    std::wmemcpy(buffer, it->text.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

namespace platform {

MenuTemplate& MenuTemplate::Item(UINT id, std::wstring text, UINT flags)
{
    MenuTemplateItem item;
    item.flags = flags & ~(MF_POPUP | MF_SEPARATOR);
    item.id = id;
    item.text = std::move(text);
    items.push_back(std::move(item));
    return *this;
}

MenuTemplate& MenuTemplate::Separator()
{
    MenuTemplateItem item;
    item.separator = true;
    items.push_back(std::move(item));
    return *this;
}

MenuTemplate& MenuTemplate::Popup(std::wstring text, const MenuTemplate& sub, UINT flags)
{
    MenuTemplateItem item;
    item.flags = flags & ~(MF_POPUP | MF_SEPARATOR);
    item.text = std::move(text);
    item.popup = true;
    item.children = sub.items;
    items.push_back(std::move(item));
    return *this;
}

}  // namespace platform

namespace {

void AppendTemplateItems(HMENU menu, const std::vector<platform::MenuTemplateItem>& items)
{
    for (const auto& item : items) {
        if (item.separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else if (item.popup) {
            HMENU sub = CreatePopupMenu();
            AppendTemplateItems(sub, item.children);
            AppendMenuW(menu, item.flags | MF_POPUP, static_cast<UINT_PTR>(sub.value), item.text.c_str());
        } else {
            AppendMenuW(menu, item.flags, item.id, item.text.c_str());
        }
    }
}

}  // namespace

HMENU LoadMenuIndirectW(const platform::MenuTemplate* menuTemplate)
{
    if (!menuTemplate) {
        SetLastError(87 /* ERROR_INVALID_PARAMETER */);
        return HMENU();
    }
    HMENU menu = CreateMenu();
    AppendTemplateItems(menu, menuTemplate->items);
    return menu;
}
