/*
 * Ties CMenu objects to menu handles and forwards menu work to the global menu calls. Two
 * per-thread maps, keyed by handle value, hold the ties: permanent ones made by Attach and undone
 * by Detach, and temporary wrappers that FromHandle makes on demand. Creating and loading both end
 * in Attach, so within a thread a handle has at most one permanent CMenu. Temporary wrappers last
 * until DeleteTempMap or the end of the thread, so a pointer got from FromHandle or GetSubMenu
 * must not be kept beyond that.
 */
#include <unordered_map>

#include "platform/afx/afxmenu.h"
#include "platform/afx/afxres.h"
#include "platform/afx/afxwnd.h"

namespace {

// The permanent map borrows its objects, which belong to whoever made them; the temporary map owns
// its wrappers.
struct MenuMaps {
    std::unordered_map<std::uint32_t, CMenu*> permanent;
    std::unordered_map<std::uint32_t, CMenu*> temporary;
    ~MenuMaps()
    {
        // With the handle cleared first, ~CMenu neither destroys a menu the wrapper never owned
        // nor looks into these maps while they are being torn down.
        for (auto& [h, m] : temporary) {
            m->m_hMenu = HMENU();
            delete m;
        }
    }
};

thread_local MenuMaps t_menus;

}  // namespace

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name)
{
    // An instance without a module state and a name the module lacks end the same way: null
    // handle, error 1814.
    AFX_MODULE_STATE* state = platform::afx::ModuleStateOf(instance);
    const auto* found = state ? state->m_resources.Find<platform::MenuTemplate>(AfxResourceKind::Menu, name) : nullptr;
    if (!found) {
        SetLastError(1814 /* ERROR_RESOURCE_NAME_NOT_FOUND */);
        return HMENU();
    }
    return LoadMenuIndirectW(found);
}

IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::~CMenu()
{
    // Only the permanently attached object destroys the menu; a temporary wrapper is not in the
    // permanent map, so its menu survives it.
    if (m_hMenu && FromHandlePermanent(m_hMenu) == this) DestroyMenu();
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    if (!hMenu) return nullptr;
    auto it = t_menus.permanent.find(hMenu.value);
    return it == t_menus.permanent.end() ? nullptr : it->second;
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu) return nullptr;
    if (CMenu* menu = FromHandlePermanent(hMenu)) return menu;
    // Indexing adds a null slot for a handle not seen before, and the reference fills it in place,
    // so repeated calls return the same wrapper.
    CMenu*& temp = t_menus.temporary[hMenu.value];
    if (!temp) {
        temp = new CMenu;
        temp->m_hMenu = hMenu;
    }
    return temp;
}

void CMenu::DeleteTempMap()
{
    // The wrappers are moved to a local map so the shared one is already empty while they are
    // deleted; clear() is there because a moved-from map has no promised content.
    auto temps = std::move(t_menus.temporary);
    t_menus.temporary.clear();
    for (auto& [h, m] : temps) {
        m->m_hMenu = HMENU();
        delete m;
    }
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // The null test is also how a failed ::CreateMenu or ::CreatePopupMenu becomes FALSE. A handle
    // that already has a permanent object is refused.
    if (m_hMenu || !hMenu || FromHandlePermanent(hMenu)) return FALSE;
    m_hMenu = hMenu;
    t_menus.permanent[hMenu.value] = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    const HMENU h = m_hMenu;
    if (h) {
        auto it = t_menus.permanent.find(h.value);
        // Comparing with this stops a temporary wrapper's Detach from dropping the entry of the
        // permanent object for the same handle.
        if (it != t_menus.permanent.end() && it->second == this) t_menus.permanent.erase(it);
    }
    m_hMenu = HMENU();
    return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }

BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCEW(nIDResource)); }

BOOL CMenu::LoadMenu(LPCWSTR lpszResourceName)
{
    // The current module's resources first, then the program's.
    const auto* found = AfxFindResource<platform::MenuTemplate>(AfxResourceKind::Menu, lpszResourceName);
    return found ? LoadMenuIndirect(found) : FALSE;
}

BOOL CMenu::LoadMenuIndirect(const platform::MenuTemplate* lpMenuTemplate)
{
    // Tested before loading, so no menu is built for an object that could not take it.
    if (m_hMenu) return FALSE;
    HMENU menu = ::LoadMenuIndirectW(lpMenuTemplate);
    if (!menu) return FALSE;
    // If Attach refuses, nothing else holds the new handle, so it is destroyed here.
    if (Attach(menu)) return TRUE;
    ::DestroyMenu(menu);
    return FALSE;
}
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu) return FALSE;
    // Detach runs first, so the object and the map have let go of the handle before it dies, and
    // the destructor will not destroy it again.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem)
{
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem)
{
    return ::InsertMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem)
{
    return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

// The members take info before fByPos, the global calls the other way round.
BOOL CMenu::InsertMenuItem(UINT uItem, LPMENUITEMINFOW info, BOOL fByPos) { return ::InsertMenuItemW(m_hMenu, uItem, fByPos, info); }
BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFOW info, BOOL fByPos) { return ::GetMenuItemInfoW(m_hMenu, uItem, fByPos, info); }
BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFOW info, BOOL fByPos) { return ::SetMenuItemInfoW(m_hMenu, uItem, fByPos, info); }
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    // With ids 10 to 12 and item 11, items 10 and 12 lose their check, 11 gets the radio mark and
    // id 20 is untouched. If the item lies outside the range, the range is still unchecked and the
    // result is FALSE.
    bool found = false;
    const int count = ::GetMenuItemCount(m_hMenu);
    for (int pos = 0; pos < count; ++pos) {
        const UINT id = ::GetMenuItemID(m_hMenu, pos);
        // By position the range and the item are positions; by command they are ids.
        const UINT key = (nFlags & MF_BYPOSITION) ? static_cast<UINT>(pos) : id;
        // An item that opens a submenu reports -1 as its id and is skipped, even when selecting by
        // position.
        if (key < nIDFirst || key > nIDLast || id == static_cast<UINT>(-1)) continue;
        MENUITEMINFOW info;
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        ::GetMenuItemInfoW(m_hMenu, static_cast<UINT>(pos), TRUE, &info);
        if (key == nIDItem) {
            info.fType |= MFT_RADIOCHECK;
            info.fState |= MFS_CHECKED;
            found = true;
        } else {
            info.fState &= ~MFS_CHECKED;
        }
        ::SetMenuItemInfoW(m_hMenu, static_cast<UINT>(pos), TRUE, &info);
    }
    return found ? TRUE : FALSE;
}

UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }

int CMenu::GetMenuString(UINT nIDItem, LPWSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuStringW(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The first call, without a buffer, only measures; the extra character is for the terminator.
    const int length = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    ::GetMenuStringW(m_hMenu, nIDItem, rString.GetBuffer(length + 1), length + 1, nFlags);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, SafeHwnd(pWnd), lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, const TPMPARAMS* lptpm)
{
    return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, SafeHwnd(pWnd), lptpm);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
