#include "shell/QuoteMenuHead.h"

#include "sdk/quote/STKPTR.h"
#include "shell/ShellServices.h"

namespace zrfunc {
namespace {

struct MenuHeadBuilder {
    HMENU menu;
    UINT firstId;
    MenuRow& row;
    MENUITEMINFOW& item;
    MenuRows& rows;
    UINT position { 0 };

    BOOL AddItem(const wchar_t* identity)
    {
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
    if (CanOptionEnquiry(stock)) {
        head.AddItem(L"期权询价");
        head.AddSeparator();
    }
    head.AddItem(L"基本资料");
    head.AddItem(L"品种同列");
    head.AddItem(L"周期同列");
    head.AddItem(L"热点排名");
    return head.AddSeparator();
}

}  // namespace zrfunc
