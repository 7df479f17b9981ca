// Small pictures of the styled list, the skinned list with its bars and the tree in both looks.
#include <vector>

#include "controls/StyleListCtrl.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VkListCtrl.h"
#include "controls/VkScrollBar.h"
#include "tree_fixture.h"

namespace {

namespace hl = liststest::hl;

// A solid bitmap with a darker one-pixel frame, so that tiles and caps show where they sit.
HBITMAP Tile(int w, int h, COLORREF fill, COLORREF frame)
{
    HDC screen = ::GetDC(HWND());
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
    HDC dc = ::CreateCompatibleDC(screen);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH edge = ::CreateSolidBrush(frame);
    HBRUSH inside = ::CreateSolidBrush(fill);
    RECT all { 0, 0, w, h };
    ::FillRect(dc, &all, edge);
    RECT inner { 1, 1, w - 1, h - 1 };
    ::FillRect(dc, &inner, inside);
    ::SelectObject(dc, old);
    ::DeleteObject(edge);
    ::DeleteObject(inside);
    ::DeleteDC(dc);
    ::ReleaseDC(HWND(), screen);
    return bitmap;
}

class Golden : public liststest::Host {
protected:
    Golden()
    {
        stage.AddRegistry();
        stage.AddTheme();
        stage.theme->items[L"Font"][L"通用文字字体"] = { { L"字体", L"Arial" }, { L"大小", L"-12" } };
    }

    uitest::ContainerStage stage;
};

TEST_F(Golden, StyledListOfTenRows)
{
    auto bar = std::make_unique<Gdiplus::Bitmap>(4, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 4; ++x) bar->SetPixel(x, y, Gdiplus::Color(255, 255, 140, 0));
    stage.theme->skins[L"控件公共"][L"橙色条"] = L"bar.png";
    stage.theme->bitmaps[L"bar.png"] = std::move(bar);

    CImageList images;
    images.Create(16, 16, ILC_COLOR32, 2, 1);
    CBitmap blue, green;
    blue.Attach(Tile(16, 16, RGB(40, 90, 220), RGB(10, 30, 120)));
    green.Attach(Tile(16, 16, RGB(40, 180, 90), RGB(10, 90, 40)));
    images.Add(&blue, CLR_NONE);
    images.Add(&green, CLR_NONE);

    host.MoveWindow(100, 100, 300, 290);
    CStyleListCtrl2 list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
                            RECT { 0, 0, 300, 290 }, &host, 50));
    list.SetImageList(&images, LVSIL_SMALL);
    list.InsertColumn(0, L"代码", LVCFMT_LEFT, 90);
    list.InsertColumn(1, L"名称", LVCFMT_LEFT, 110);
    list.InsertColumn(2, L"涨幅", LVCFMT_RIGHT, 80);
    list.m_style.SetColumnStyle(2, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    list.m_style.SetItemTextColor(2, [](void*, int row, int, const wchar_t*) -> COLORREF {
        return row % 3 ? RGB(220, 30, 30) : RGB(20, 150, 40);
    });
    static const wchar_t* const names[] = { L"浦发银行", L"白云机场", L"东风汽车", L"中国国贸", L"首创股份" };
    for (int i = 0; i < 10; ++i) {
        LVITEMW item;
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        std::wstring code = L"6000" + std::to_wstring(10 + i);
        item.pszText = code.data();
        item.iImage = i % 3 == 0 ? -1 : i % 2;
        list.InsertItem(&item);
        list.SetItemText(i, 1, names[i % 5]);
        const std::wstring change = (i % 3 ? L"+1." : L"-0.") + std::to_wstring(i * 7) + L"%";
        list.SetItemText(i, 2, change.c_str());
    }
    list.SetSpecialRow({ 2, 6 });
    list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    list.Invalidate();
    liststest::ExpectGolden(host.m_hWnd, "style_list2");
    list.DestroyWindow();
}

TEST_F(Golden, SkinnedListWithItsBars)
{
    const int S = 14;
    std::vector<HBITMAP> made;
    auto keep = [&](HBITMAP b) {
        made.push_back(b);
        return b;
    };
    CVKTCtrlConfig::m_siScrollSize = S;
    CVKTCtrlConfig::m_siListRowHeightSmall = 23;
    CVKTCtrlConfig::m_shScroll[0] = keep(Tile(S, S, RGB(236, 236, 236), RGB(236, 236, 236)));
    CVKTCtrlConfig::m_shScroll[1] = CVKTCtrlConfig::m_shScroll[0];
    for (int k = 0; k < 4; ++k) CVKTCtrlConfig::m_shScrollArrow[k][0] = keep(Tile(S, S, RGB(150, 160, 190), RGB(90, 100, 130)));
    for (int d = 0; d < 2; ++d) {
        CVKTCtrlConfig::m_shScrollBarLeft[d][0] = keep(Tile(3, 3, RGB(120, 120, 120), RGB(120, 120, 120)));
        CVKTCtrlConfig::m_shScrollBarMid[d][0] = keep(Tile(S, S, RGB(190, 190, 200), RGB(190, 190, 200)));
        CVKTCtrlConfig::m_shScrollBarRight[d][0] = CVKTCtrlConfig::m_shScrollBarLeft[d][0];
        CVKTCtrlConfig::m_shScrollGripe[d][0] = keep(Tile(6, 6, RGB(90, 90, 90), RGB(60, 60, 60)));
    }
    CVKTCtrlConfig::m_shScrollCorner = keep(Tile(S, S, RGB(210, 210, 210), RGB(180, 180, 180)));
    CVKTCtrlConfig::m_shListHeader = keep(Tile(6, 23, RGB(228, 232, 240), RGB(205, 210, 222)));
    CVKTCtrlConfig::m_sclrListHeadText = RGB(40, 40, 40);
    CVKTCtrlConfig::m_sclrListHeadSplit = RGB(160, 160, 170);

    host.MoveWindow(100, 100, 260, 180);
    host.measuredHeight = 20;
    // The bars and the list name each other.
    struct Skinned {
        CVkScrollBar horizontal { &list, 0 };
        CVkScrollBar vertical { &list, 1 };
        CVkListCtrl list { &horizontal, &vertical };
    } set;
    CVkScrollBar& horizontal = set.horizontal;
    CVkScrollBar& vertical = set.vertical;
    CVkListCtrl& list = set.list;
    CVkScrollBar corner(&list, 2);
    ASSERT_TRUE(horizontal.Create(&host));
    ASSERT_TRUE(vertical.Create(&host));
    ASSERT_TRUE(corner.Create(&host));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT { 0, 0, 260 - S, 180 - S }, &host, 51));
    vertical.MoveWindow(260 - S, 0, S, 180 - S);
    horizontal.MoveWindow(0, 180 - S, 260 - S, S);
    corner.MoveWindow(260 - S, 180 - S, S, S);
    list.InsertColumn(0, L"购<行权价>沽", LVCFMT_LEFT, 110);
    list.InsertColumn(1, L"成交量", LVCFMT_RIGHT, 90);
    list.InsertColumn(2, L"持仓", LVCFMT_LEFT, 90);
    for (int i = 0; i < 30; ++i) {
        list.InsertItem(i, (L"合约" + std::to_wstring(i + 1)).c_str());
        list.SetItemText(i, 1, std::to_wstring(1000 + i * 37).c_str());
    }
    hl::PumpUntilIdle();
    list.SetTopIndex(5);
    hl::PumpUntilIdle();
    liststest::ExpectGolden(host.m_hWnd, "vk_list");
    list.DestroyWindow();
    for (CWnd* w : { static_cast<CWnd*>(&horizontal), static_cast<CWnd*>(&vertical), static_cast<CWnd*>(&corner) })
        w->DestroyWindow();
    for (HBITMAP b : made) ::DeleteObject(b);
    CVKTCtrlConfig::m_siScrollSize = 0;
    CVKTCtrlConfig::m_siListRowHeightSmall = 0;
    CVKTCtrlConfig::m_shListHeader = HBITMAP();
    CVKTCtrlConfig::m_shScrollCorner = HBITMAP();
    for (auto& s : CVKTCtrlConfig::m_shScroll) s = HBITMAP();
    for (auto& k : CVKTCtrlConfig::m_shScrollArrow) k[0] = HBITMAP();
    for (int d = 0; d < 2; ++d)
        CVKTCtrlConfig::m_shScrollBarLeft[d][0] = CVKTCtrlConfig::m_shScrollBarMid[d][0] =
            CVKTCtrlConfig::m_shScrollBarRight[d][0] = CVKTCtrlConfig::m_shScrollGripe[d][0] = HBITMAP();
}

TEST_F(Golden, TreeInBothLooks)
{
    liststest::AddTreeTheme(*stage.theme);
    auto icon = std::make_unique<Gdiplus::Bitmap>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) icon->SetPixel(x, y, Gdiplus::Color(255, 60, 130, 220));
    stage.theme->skins[L"弹出式窗口"][L"系统"] = L"system.png";
    stage.theme->bitmaps[L"system.png"] = std::move(icon);

    host.MoveWindow(100, 100, 400, 300);
    CCustomTreeCtrl2 list;
    ASSERT_TRUE(liststest::SubclassTree(list, host, RECT { 0, 0, 198, 300 }, 60));
    const auto a = liststest::FillTree(list);
    list.SetItemImage(a.groupA, L"弹出式窗口", L"系统");
    list.Expand(a.groupA, TVE_EXPAND);
    list.Expand(a.groupB, TVE_EXPAND);
    list.SelectItem(a.childA1);

    CCustomTreeCtrl2 normal;
    normal.SetNormalStyle(1);
    ASSERT_TRUE(liststest::SubclassTree(normal, host, RECT { 202, 0, 400, 300 }, 61));
    const auto b = liststest::FillTree(normal);
    normal.Expand(b.groupB, TVE_EXPAND);
    normal.Expand(normal.GetNextSiblingItem(normal.GetChildItem(b.groupB)), TVE_EXPAND);
    normal.SelectItem(normal.GetChildItem(b.groupB));
    liststest::ExpectGolden(host.m_hWnd, "tree_looks");
}

}  // namespace
