// A themed tree for the tree tests: a fake theme with the tree's colours, fonts, pens and the
// plus and minus pictures, and a native tree view subclassed by CCustomTreeCtrl2, as a dialog
// control is.
#pragma once

#include <memory>

#include "FakeTheme.h"
#include "controls/CustomTreeCtrl2.h"
#include "lists_fixture.h"

namespace liststest {

// A size x size picture: a grey square with a dark cross, or a bar for the minus.
inline std::unique_ptr<Gdiplus::Bitmap> SignPicture(int size, bool plus)
{
    auto image = std::make_unique<Gdiplus::Bitmap>(size, size);
    const int mid = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool mark = (y == mid && x > 1 && x < size - 2) || (plus && x == mid && y > 1 && y < size - 2);
            image->SetPixel(x, y, mark ? Gdiplus::Color(255, 40, 40, 40) : Gdiplus::Color(255, 200, 200, 200));
        }
    return image;
}

inline void AddTreeTheme(uitest::FakeThemeSvc& theme, bool withPens = true)
{
    auto colour = [&](const wchar_t* name, const wchar_t* value) { theme.items[L"Color"][name] = { { L"Color", value } }; };
    colour(L"树型控件背景颜色", L"0xFAFAFA");
    colour(L"树型控件边框颜色", L"0xC8C8C8");
    colour(L"树型控件选中项背景颜色", L"0xDDEBFF");
    colour(L"树型控件叶子节点文字颜色", L"0x333333");
    colour(L"树型控件根节点文字颜色", L"0x000000");
    colour(L"树型控件叶子节点选中项文字颜色", L"0x1C6FD0");
    colour(L"树型控件根节点选中项文字颜色", L"0x1C6FD0");
    theme.items[L"Font"][L"树型控件叶子节点字体"] = { { L"字体", L"Arial" }, { L"大小", L"-12" } };
    theme.items[L"Font"][L"树型控件根节点字体"] = { { L"字体", L"Arial" }, { L"大小", L"-13" }, { L"加粗", L"true" } };
    if (withPens) {
        theme.items[L"Pen"][L"树型控件竖线画笔"] = { { L"颜色", L"0xB0B0B0" }, { L"宽度", L"1" }, { L"线型", L"PS_SOLID" } };
        theme.items[L"Pen"][L"树型控件选中项竖线画笔"] = { { L"颜色", L"0x1C6FD0" }, { L"宽度", L"2" } };
    }
    theme.skins[L"弹出式窗口"][L"加号"] = L"plus.png";
    theme.skins[L"弹出式窗口"][L"减号"] = L"minus.png";
    theme.bitmaps[L"plus.png"] = SignPicture(11, true);
    theme.bitmaps[L"minus.png"] = SignPicture(11, false);
}

// Subclasses a fresh native tree with `tree`.
inline bool SubclassTree(CCustomTreeCtrl2& tree, CWnd& parent, RECT r, UINT id, DWORD style = 0)
{
    const HWND raw = ::CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                                       r.right - r.left, r.bottom - r.top, parent.m_hWnd, HMENU(id), HINSTANCE(), nullptr);
    return raw && tree.SubclassWindow(raw);
}

struct TreeItems {
    HTREEITEM groupA;
    HTREEITEM groupB;
    HTREEITEM childA1;
};

// Two groups of three entries each; the second has a sub-group of two.
inline TreeItems FillTree(CTreeCtrl& tree)
{
    TreeItems items;
    items.groupA = tree.InsertItem(L"弹出式窗口");
    items.childA1 = tree.InsertItem(L"系统", items.groupA);
    tree.InsertItem(L"行情", items.groupA);
    tree.InsertItem(L"交易", items.groupA);
    items.groupB = tree.InsertItem(L"界面");
    tree.InsertItem(L"字体", items.groupB);
    const HTREEITEM sub = tree.InsertItem(L"颜色", items.groupB);
    tree.InsertItem(L"背景", sub);
    tree.InsertItem(L"文字", sub);
    tree.InsertItem(L"快捷键", items.groupB);
    return items;
}

}  // namespace liststest
