/*
 * Builds the shared top part of a context menu and keeps a row list in step with it. Each command
 * item is paired with a row, and the row's position gives both the item's data and its offset from
 * the first id. BuildQuoteMenuHead inserts from the menu's top, AddQuoteMenuRow appends further
 * items to the same numbering, and CloseQuoteMenuHead adds a closing separator where one is
 * needed. QuoteMenuShortcutText only composes a caption.
 */
#include "shell/QuoteMenuHead.h"

#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/quote/STKPTR.h"
#include "shell/ShellServices.h"
#include "shell/ZRFuncCW.h"

namespace zrfunc {
namespace {

struct QuoteMenuHeadEntry {
    const wchar_t* identity;
    // The library's window the item opens; the item shows only while the library makes it.
    const wchar_t* windowType;
};

// A null window type means the item is shown unconditionally. The array order is the menu order.
constexpr QuoteMenuHeadEntry QuoteMenuHeadEntries[] = {
    { L"基本资料", L"F10" },
    { L"品种同列", nullptr },
    { L"周期同列", nullptr },
    { L"热点排名", L"HotSortWindow" },
};

struct MenuHeadBuilder {
    HMENU menu;
    UINT firstId;
    MenuRow& row;
    MENUITEMINFOW& item;
    MenuRows& rows;
    UINT position { 0 };

    BOOL AddItem(const wchar_t* identity)
    {
        // Taken before the push, so it is the new row's own position. With first id 1000 and two
        // rows already present, the item gets data 2 and id 1002.
        const UINT index = static_cast<UINT>(rows.size());
        row.clear();
        row[L"Identity"] = identity;
        rows.push_back(row);
        item = {};
        item.cbSize = sizeof(MENUITEMINFOW);
        item.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_ID;
        item.fType = MFT_STRING;
        item.dwTypeData = const_cast<wchar_t*>(identity);
        item.dwItemData = index;
        item.wID = firstId + index;
        return InsertMenuItemW(menu, position++, TRUE, &item);
    }
    // Its id is one above the last item's.
    BOOL AddSeparator()
    {
        // Saved before the record is wiped, because the previous id lives only there. No row is
        // pushed for a separator, so row positions keep matching the data of the command items.
        const UINT lastId = item.wID;
        item = {};
        item.cbSize = sizeof(MENUITEMINFOW);
        item.fMask = MIIM_FTYPE | MIIM_ID;
        item.fType = MFT_SEPARATOR;
        item.wID = lastId + 1;
        return InsertMenuItemW(menu, position++, TRUE, &item);
    }
};

}  // namespace

BOOL BuildQuoteMenuHead(const Veko::STKPTR& stock, HMENU menu, UINT firstId, MenuRow& row, MENUITEMINFOW& item,
                        const std::shared_ptr<MenuRows>& rows)
{
    if (!rows) return FALSE;
    MenuHeadBuilder head { menu, firstId, row, item, *rows };
    // When this applies, the enquiry takes the next row and the later items move up by one, so a
    // caller must go by "Identity" and not by a fixed id.
    if (CanOptionEnquiry(stock)) {
        head.AddItem(L"期权询价");
        head.AddSeparator();
    }
    for (const QuoteMenuHeadEntry& entry : QuoteMenuHeadEntries)
        if (!entry.windowType || ZRFuncCW::Offers(entry.windowType)) head.AddItem(entry.identity);
    return head.AddSeparator();
}

void AddQuoteMenuRow(MenuRows& rows, HMENU menu, int firstId, const std::wstring& text, const wchar_t* identity, UINT mask)
{
    const int index = static_cast<int>(rows.size());
    rows.push_back({ { L"Identity", identity } });
    MENUITEMINFOW info {};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    info.wID = static_cast<UINT>(firstId + index);
    info.dwItemData = static_cast<ULONG_PTR>(index);
    // The menu structure wants a writable pointer, hence the local copy, which must live until the
    // insertion below.
    std::wstring buffer = text;
    info.dwTypeData = buffer.data();
    info.cch = static_cast<UINT>(buffer.size());
    ::InsertMenuItemW(menu, static_cast<UINT>(::GetMenuItemCount(menu)), TRUE, &info);
}

void CloseQuoteMenuHead(HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    // The count is -1 for an invalid menu and 0 for an empty one; neither gets a separator.
    if (count <= 0) return;
    MENUITEMINFOW info {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(count - 1), TRUE, &info)) return;
    if (!(info.fType & MFT_SEPARATOR) || info.hSubMenu) ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

std::wstring QuoteMenuShortcutText(const wchar_t* name, const wchar_t* defaultKey)
{
    const wchar_t* const separator = L"\t\t";
    if (const auto shortcuts = Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">())
        return shortcuts->FormatMenuText(name, defaultKey, separator);
    // A name "A" with the key "F5" gives "A", two tabs and "F5".
    return std::wstring(name) + separator + defaultKey;
}

}  // namespace zrfunc
