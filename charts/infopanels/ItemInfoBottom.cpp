// The item information panel's drawing frame and bottom area: the off-screen bitmap and its
// copy, the section stack with the order area or lock notice of "委" and the trade list below
// it, the tab strip docked at the bottom (placing, switching, painting) and the hover over the
// clickable values.
#include <algorithm>

#include "charts/common/DrawHelpers.h"
#include "charts/common/MemDC.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/ZRGraphInstruct.h"
#include "charts/element/ChartRoutines.h"
#include "charts/element/TextGraph.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "InfoPanelCommon.h"
#include "controls/CustomTab.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/JsonGetters.h"

namespace {

// Not scaled: the border strips beside the list and the gap before the strip's separator.
constexpr int ItemInfoBottomBorder = 4;
constexpr int ItemInfoBottomSeparatorGap = 40;
// SelectBottomTab stores the chosen tab's name under this key inside 行情配置. Changing the text would
// orphan the choice already kept in the options.
constexpr const wchar_t* ItemInfoBottomTabKey = L"内容窗口.系统.信息窗口委笔选择状态";

// The two tabs that show the list child. They alone get row measuring, the border strips and a
// redraw on relayout; 资 goes without.
bool ItemInfoBottomListTab(const std::wstring& tab) { return tab == L"笔" || tab == L"委"; }

// A null pointer becomes a null HDC, on which DrawTabSheet and DrawTabBackground return at once.
HDC ItemInfoBottomDc(void* dc) { return dc ? static_cast<CDC*>(dc)->GetSafeHdc() : HDC(); }

// The strip hands back the owner it was given, which is the panel, not a window.
CItemInfoGraph* ItemInfoBottomPanel(void* owner) { return reinterpret_cast<CItemInfoGraph*>(static_cast<CWnd*>(owner)); }

void ItemInfoBottomDrawSheet(void* owner, void*, void* dc, int index, int left, int top, int right, int bottom)
{
    if (CItemInfoGraph* panel = ItemInfoBottomPanel(owner)) panel->DrawTabSheet(ItemInfoBottomDc(dc), index, RECT { left, top, right, bottom });
}

void ItemInfoBottomDrawBackground(void* owner, void*, void* dc, int left, int top, int right, int bottom)
{
    if (CItemInfoGraph* panel = ItemInfoBottomPanel(owner)) panel->DrawTabBackground(ItemInfoBottomDc(dc), RECT { left, top, right, bottom });
}

}  // namespace

// Needs `tab` to exist, as it is used unchecked. All three callbacks keep a raw pointer to this
// panel, so the strip must not call them once the panel is gone.
void CItemInfoGraph::InstallTabPainters()
{
    CWnd* self = reinterpret_cast<CWnd*>(this);
    tab->SetDrawTabSheetCallbackFun(self, &ItemInfoBottomDrawSheet);
    tab->SetDrawBKCallbackFun(self, &ItemInfoBottomDrawBackground);
    tab->SetTabMsgCallBack([this](HWND, UINT code, UINT, LPARAM record) { OnTabMessage(code, record); });
}

// Redraws the whole panel into the bitmap whatever the update rectangle says, then copies it out.
// The result is true only when something was drawn.
bool CItemInfoGraph::Paint(HDC dc, const RECT*)
{
    // A section stack's invalidations reach the agent's repaint too; its owner draws it.
    if (sectionsOnly) return false;
    if (drawRect.right - drawRect.left < 1 || !IsVisible()) return false;
    memBitmap->Resize(dc, drawRect.right - drawRect.left, drawRect.bottom - drawRect.top);
    RedrawContent();
    // A caller may pass the bitmap's own DC, and then the content is already in place. For another
    // DC the copy goes to the panel's corner in the host, because the bitmap's origin is that
    // corner.
    if (dc != memBitmap->GetDC()) memBitmap->BlitTo(dc, GetRect()->left, GetRect()->top);
    return true;
}

// An unchanged rectangle returns before any relayout. The base class must take the new position
// first, since Relayout and the drawing read it back through GetRect().
void CItemInfoGraph::SetPos(int x, int y, int width, int height)
{
    const RECT* now = GetRect();
    if (now->left == x && now->top == y && now->right - now->left == width && now->bottom - now->top == height) return;
    TickListGraphParent::SetPos(x, y, width, height);
    // Bitmap coordinates start at 0,0: a panel of 200 x 300 at (50, 20) has GetRect() {50, 20,
    // 250, 320} and drawRect {0, 0, 200, 300}. Without a host DC the work ends after this, and
    // Paint sizes the bitmap itself.
    drawRect = RECT { 0, 0, width, height };
    ElementHost* host = GetHost();
    if (!host || !host->dc) return;
    memBitmap->Resize(host->dc, width, height);
    Relayout(width, height);
    Invalidate();
}

void CItemInfoGraph::RedrawContent()
{
    const HDC dc = memBitmap->GetDC();
    if (!dc) return;
    // A negative market id means that no instrument is set: only the background is filled, and the
    // areas and the list keep their former places.
    if (stock.MarketID < 0) {
        FillRect(dc, &drawRect, GetUIPropertyMgr()->brushes.background);
        return;
    }
    RedrawPanel();
}

// Paints from top to bottom with `y` as the running edge and works out the layout on the way.
// orderArea, noticeArea and listTop are results of this pass, so whoever places a window or the
// list by them must redraw first.
void CItemInfoGraph::RedrawPanel()
{
    const HDC dc = memBitmap->GetDC();
    if (!dc) return;
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    const ChartMetrics& metrics = properties->metrics;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    int y = drawRect.top;
    PaintSections(dc, y);
    const RECT element = *GetRect();
    const int tabHeight = GetTabHeight();

    if (bottomTab == L"委") {
        // With levelsArea.bottom 400 and itemPanelHeight 200 the area runs from 397 to 599. The
        // clamp below keeps it off the tab strip: with the panel's bottom at 620 and a strip of 30
        // it ends at 590.
        orderArea = RECT { levelsArea.left, levelsArea.bottom - 3, levelsArea.right,
                           levelsArea.bottom + metrics.itemPanelHeight - 1 };
        if (!IsRectEmpty(&drawRect)) orderArea.bottom = std::min<LONG>(orderArea.bottom, element.bottom - tabHeight);
        noticeArea = RECT { levelsArea.left, levelsArea.bottom - 3, levelsArea.right,
                            levelsArea.bottom + metrics.itemPanelRowHeight - 1 };
        if (lockNotice)
            lockNotice->SetPos(noticeArea.left, noticeArea.top, noticeArea.right - noticeArea.left,
                               noticeArea.bottom - noticeArea.top);
        const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
        // Without the engine the trade counts as not locked, so the login check alone decides.
        const int locked = engine ? engine->GetProperty(L"Lock") : 0;
        int next = 0;
        RECT underlined = noticeArea;
        // Reserves either the full order area or the single notice row. With y 300,
        // itemPanelHeight 200, itemPanelRowHeight 30 and itemPanelMargin 5, the list starts at 494
        // when logged in and unlocked, else at 324.
        if (zrgraph::ZRGraphInstruct::CheckTradeLogin(stock) && locked != 1) {
            next = y + metrics.itemPanelHeight - metrics.itemPanelMargin - 1;
            orderAreaBottom = element.top + next;
            underlined.bottom = orderArea.bottom;
        } else {
            next = y + metrics.itemPanelRowHeight - metrics.itemPanelMargin - 1;
            noticeBottom = element.top + next;
        }
        // The areas are in the host's coordinates, the bitmap in the panel's.
        const HGDIOBJ old = SelectObject(dc, properties->pens.separator);
        MoveToEx(dc, underlined.left - element.left, underlined.bottom - element.top, nullptr);
        LineTo(dc, underlined.right - element.left, underlined.bottom - element.top);
        SelectObject(dc, old);
        y = next;
    }
    // Host coordinates, for PlaceList below: a panel top of 100 and y 494 give 594.
    listTop = element.top + y;

    // Filled before the list child paints, because the child's area spans the panel's full width.
    if (ItemInfoBottomListTab(bottomTab)) {
        const int bottom = drawRect.bottom - tabHeight;
        const RECT left { drawRect.left, y, drawRect.left + ItemInfoBottomBorder, bottom };
        const RECT right { drawRect.right - ItemInfoBottomBorder, y, drawRect.right, bottom };
        FillRect(dc, &left, properties->brushes.background);
        FillRect(dc, &right, properties->brushes.background);
    }
    if (lockNotice) lockNotice->Paint(dc, nullptr);
    // The list is placed before it paints, so that it draws at the top edge found in this pass and
    // not at that of the pass before.
    PlaceList();
    if (listChild) listChild->Paint(dc, nullptr);
    SetBkMode(dc, oldMode);
}

// The lower edge never rises above listTop. With listTop 700, the panel's bottom at 720 and a
// strip of 30, the bottom would be 690; it becomes 700 and the list has height 0. An unchanged
// rectangle is not set again, as this runs on each redraw.
void CItemInfoGraph::PlaceList()
{
    const RECT element = *GetRect();
    listArea = RECT { element.left, listTop, element.right, std::max<LONG>(listTop, element.bottom - GetTabHeight()) };
    if (!listChild || EqualRect(listChild->GetRect(), &listArea)) return;
    listChild->SetPos(listArea.left, listArea.top, listArea.right - listArea.left, listArea.bottom - listArea.top);
}

// Docks the strip and, for the two list tabs, measures, redraws and places the order area again.
// Other tabs need only the strip moved.
void CItemInfoGraph::Relayout(int width, int height)
{
    if (tab && tab->GetSafeHwnd()) {
        if (width < 1 || height < 1) {
            tab->ShowWindow(SW_HIDE);
            // Gives each area zero width, so that a collapsed panel keeps no stale places.
            for (RECT* area : { &levelsArea, &belowLevelsArea, &listArea, &noticeArea, &orderArea }) area->left = area->right;
            tab->MoveWindow(0, 0, 0, 0);
        } else {
            tab->ShowWindow(SW_SHOW);
            const RECT element = *GetRect();
            const int strip = GetUIPropertyMgr()->metrics.stripHeight;
            // A virtual contract keeps the strip window but with height 0.
            tab->MoveWindow(element.left, element.bottom - strip, width, virtualContract ? 0 : strip);
        }
    }
    if (!ItemInfoBottomListTab(bottomTab)) return;
    MeasureRows();
    if (listChild) listChild->SetVisible(true);
    ScrollList(0, true);
    // Must come before UpdateEmbeddedOrderArea, which moves the order window to the orderArea
    // computed by this redraw.
    RedrawContent();
    if (bottomTab == L"笔") HideEmbeddedOrderArea();
    else if (width > 0 && height > 0) UpdateEmbeddedOrderArea();
    else HideEmbeddedOrderArea();
}

// Switches the tab in a fixed order: hide the list, take the sheet's name, store it, set the order
// state, then redraw. The name itself is the state that the other methods compare.
void CItemInfoGraph::SelectBottomTab(int index)
{
    // Happens even if the index is rejected below; a list tab shows the child again further down.
    if (listChild) listChild->SetVisible(false);
    if (!tab || index < 0 || index >= tab->GetTabSheetCount()) return;
    std::wstring name;
    tab->GetTabSheetName(index, name);
    bottomTab = name;

    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        Json::Value tree = options->GetOptions();
        const Json::Value config = JsonGetValue(tree, L"行情配置", Json::Value());
        const Json::Value stored = JsonGetValue(config, ItemInfoBottomTabKey, Json::Value());
        // Options are written only when the stored name differs, so choosing the same tab again
        // causes no write.
        if (!stored.isString() || stored.asString() != bottomTab) {
            // String keys need an object, so a value of another type is replaced by an empty one.
            // The whole tree is handed back, which keeps the other settings.
            if (!tree.isObject()) tree = Json::Value(Json::objectValue);
            if (!tree[L"行情配置"].isObject()) tree[L"行情配置"] = Json::Value(Json::objectValue);
            tree[L"行情配置"][ItemInfoBottomTabKey] = bottomTab;
            options->SetOptions(tree);
        }
    }

    if (bottomTab == L"资") {
        // Drops the clickable areas and the hovered name, so that hover and cursor no longer react
        // to values of the former tab.
        hotAreas.clear();
        hoverName.clear();
    }
    if (bottomTab != L"委") {
        HideTradeWindow();
        orderTabActive = false;
        if (lockNotice) lockNotice->SetVisible(false);
    } else {
        orderTabActive = true;
    }
    if (ItemInfoBottomListTab(bottomTab)) {
        MeasureRows();
        if (listChild) listChild->SetVisible(true);
        ScrollList(0, true);
        // Sets orderArea for the placing of the order window that follows.
        RedrawPanel();
        if (bottomTab == L"笔") HideEmbeddedOrderArea();
        else UpdateEmbeddedOrderArea();
        RequestSeries(ListDataType());
    }
    Invalidate();
}

// `record` is read only for a selection and may be null. A selection is also ignored until the
// bitmap has a DC, since switching draws into it.
void CItemInfoGraph::OnTabMessage(UINT code, LPARAM record)
{
    if (code == CCustomTab::CTN_SHEETSELECTED) {
        if (record && memBitmap->GetDC())
            SelectBottomTab(reinterpret_cast<const CCustomTab::NMSheetSelected*>(record)->index);
    } else if (code == CCustomTab::CTN_MOUSEMOVE) {
        if (tab && tab->GetSafeHwnd()) tab->Invalidate(TRUE);
    }
}

// Relies on the strip painting its sheets in ascending order. With three sheets and sheet 1
// active, the call for 0 draws shape and name, the call for 1 only the name, and the call for 2
// draws its own shape, then the active sheet over both neighbours, then its own name.
void CItemInfoGraph::DrawTabSheet(HDC dc, int index, const RECT& sheet)
{
    if (!dc || !tab) return;
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    const int active = tab->GetActiveTabSheet();
    const HPEN pen = CreatePen(PS_SOLID, 1, properties->colors.boundary);
    const auto drawName = [&](int which, const RECT& where) {
        std::wstring name;
        tab->GetTabSheetName(which, name);
        RECT text = where;
        // Moves the centred name right by half of this inset, clear of the slanted or left edge of
        // the shape.
        text.left += ScaleByDpi(4);
        const HGDIOBJ oldFont = properties->fonts.reportTab.font ? HGDIOBJ(SelectObject(dc, properties->fonts.reportTab.font)) : HGDIOBJ();
        SetTextColor(dc, properties->colors.text);
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        SetBkMode(dc, oldMode);
        if (oldFont) SelectObject(dc, oldFont);
    };
    if (index != active) DrawTabShape(dc, pen, properties->brushes.background, sheet.left, true);
    RECT activeSheet {};
    if (index == tab->GetTabSheetCount() - 1 && tab->GetItemRect(active, activeSheet)) {
        // Over its neighbours on both sides, open towards the panel above.
        const HBRUSH history = CreateSolidBrush(properties->colors.historyBack);
        DrawTabShape(dc, pen, history, activeSheet.left, false);
        DeleteObject(history);
        drawName(active, activeSheet);
    }
    drawName(index, sheet);
    // The pen is made anew for each sheet, so without this every repaint would leak GDI handles.
    DeleteObject(pen);
}

// Fills the strip and draws its upper line only to the right of the tabs: with the last sheet's
// left at 120 the line starts at 160. Without sheets the background is all there is.
void CItemInfoGraph::DrawTabBackground(HDC dc, const RECT& strip)
{
    if (!dc) return;
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    FillRect(dc, &strip, properties->brushes.background);
    const int count = tab ? tab->GetTabSheetCount() : 0;
    RECT last {};
    if (count < 1 || !tab->GetItemRect(count - 1, last)) return;
    const HGDIOBJ old = SelectObject(dc, properties->pens.boundary);
    MoveToEx(dc, last.left + ItemInfoBottomSeparatorGap, strip.top, nullptr);
    LineTo(dc, strip.right, strip.top);
    SelectObject(dc, old);
}

// The arguments are ignored, as the helpers ask for the cursor position themselves. A virtual
// contract gets no hover, but its cursor shape is still updated.
int CItemInfoGraph::OnMouseMove(UINT, POINT)
{
    if (!virtualContract) {
        TrackHover();
        Invalidate();
    }
    UpdateCursor();
    return 1;
}

void CItemInfoGraph::TrackHover()
{
    infopanelcommon::TrackHover(hotAreas, infopanelcommon::CursorInPanel(*this), hoverName);
}

int CItemInfoGraph::UpdateCursor()
{
    return infopanelcommon::UpdateHandCursor(hotAreas, infopanelcommon::CursorInPanel(*this));
}
