// The layer's input: the title buttons with their tip, and the drawing tools' view that gets
// the mouse, the keys, the paint and the context menu of the drawing area.
#include <algorithm>

#include "charts/common/CoordTrans.h"
#include "charts/common/LineKitMouseCapture.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BaseUI.h"
#include "charts/kline/KGraphIndex.h"
#include "charts/kline/KLineWindowBaseGraph.h"
#include "charts/layers/ChartDrawUtils.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/IndexInfo.h"
#include "controls/ToolTip.h"
#include "platform/wincaret.h"
#include "qrcalc/CalcInterface.h"
#include "platform/winmenu.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ChartViewI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LineKitSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/CodePage.h"

namespace {

// Answer for a press that a title button has used up, distinct from the plain 1 given for keys and
// hits.
constexpr int KGraphInputHandled = 0x10001;

auto KGraphInputLineKit() { return Veko::Kernel::GetNamedService<Veko::Interface::LineKitSvcI, L"LineKitSvr">(); }

// A rectangle left empty contains no point, so a button that has not been laid out can't be
// pressed.
bool KGraphInputInside(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

// Converts the drawing area's corner in two steps, from the element to the host window and from
// there to the screen. A step whose window is missing is skipped, so without an owner the corner
// comes back in layer coordinates.
POINT CKGraphIndex::DrawAreaOnScreen()
{
    POINT corner { m_drawArea.left, m_drawArea.top };
    if (!m_owner) return corner;
    if (CBaseUI* element = m_owner->GetElement()) element->PointToHost(&corner);
    if (CWnd* host = m_owner->GetHostWnd())
        if (host->GetSafeHwnd()) ClientToScreen(host->GetSafeHwnd(), &corner);
    return corner;
}

// Makes the point relative to the drawing area, then lets the transform turn it into bar
// coordinates. Before a transform exists, the relative pixel position is returned unchanged.
Veko::LineKit::gePoint CKGraphIndex::ToBarPoint(POINT point)
{
    Veko::LineKit::gePoint screen(point.x - m_drawArea.left, point.y - m_drawArea.top);
    Veko::LineKit::gePoint bar = screen;
    if (m_coordTrans) m_coordTrans->Scs2Bar(screen, bar);
    return bar;
}

// The service keeps one current view for all panes, so each pane claims that place before it
// passes on a mouse event.
void CKGraphIndex::MakeViewCurrent()
{
    if (const auto lineKit = KGraphInputLineKit()) lineKit->SetCurrentChartView(m_drawingView);
}

// Replaces the drawing view after the data key or main index has changed. The transform and the
// mouse capture are made once and reused; the view is released and created anew. If creation
// fails, m_drawingView stays empty and the input handlers fall back to answering 0 or to the title
// buttons and hit test.
void CKGraphIndex::AttachDrawingView()
{
    const auto lineKit = KGraphInputLineKit();
    if (!lineKit || !m_owner) return;
    if (m_drawingView) lineKit->ReleaseChartView(m_drawingView);
    m_drawingView = {};
    if (!m_coordTrans) m_coordTrans = Veko::Utility::Handle<CCoordTrans>(new CCoordTrans);
    const int width = m_drawArea.right - m_drawArea.left;
    const int height = m_drawArea.bottom - m_drawArea.top;
    // The capture works in screen coordinates. Once it exists, SetRect keeps its rectangle up to
    // date.
    if (!m_mouseCapture) {
        const POINT corner = DrawAreaOnScreen();
        m_mouseCapture = Veko::Utility::Handle<CLineKitMouseCaptrue>(
            new CLineKitMouseCaptrue(RECT { corner.x, corner.y, corner.x + width, corner.y + height }));
    }
    const Veko::DataKey& key = m_owner->GetDataKey();
    // The range of the whole area, margins included: the candles sit within the margins.
    m_coordTrans->SetRange(m_firstBar, m_capacity, m_scaleBottom, m_scaleTop);
    m_coordTrans->m_dataKey = key;
    m_coordTrans->m_items.clear();
    m_owner->GetPaneIndexRequests(m_layer, m_coordTrans->m_items);
    m_coordTrans->m_width = static_cast<unsigned>(std::max(width, 0));
    m_coordTrans->m_height = static_cast<unsigned>(std::max(height, 0));
    m_coordTrans->RecalcScale();
    m_coordTrans->m_lib = m_owner->GetDataLib();
    m_coordTrans->m_spacing = m_barGap;
    m_coordTrans->m_barWidth = m_barWidth;

    // Stored before the key is built, as the key is made from this name and the data key.
    m_mainName = m_owner->GetPaneMainIndexName(m_layer);
    lineKit->GetChartKey(m_chartKey, key, m_mainName);
    Veko::Utility::Handle<Veko::Interface::ChartViewI> made;
    m_drawingView = lineKit->CreateChartView(made, m_owner, m_chartKey);
    if (!m_drawingView) return;
    m_drawingView->SetRect(m_drawArea.left, m_drawArea.top, width, height);
    m_drawingView->SetCoordTrans(m_coordTrans);
    Veko::LineKit::StockRecord record;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (const auto item = quotes ? quotes->GetItemData(key.Stock) : nullptr) {
        record.Code = item->VKCode;
        record.Name = item->Name;
        record.Precision = item->Deci;
    }
    std::wstring caption = CycleTypeToDisplayName(key.DataType);
    // A custom period puts its parameter before the period's name; the index description then
    // follows both.
    if (key.IsCustomPeriod()) caption = key.Param + caption;
    // The length is bounded by the array, because a description that fills it may have no
    // terminating zero.
    if (const IndexInfoRecord* info = QueryIndexInfo(m_mainName))
        caption += AnsiToWide(info->info.desc, static_cast<int>(strnlen(info->info.desc, sizeof info->info.desc)));
    record.IndexPeriod = caption;
    m_drawingView->SetStockRecord(record);
    m_drawingView->SetMouseCaptureHandler(m_mouseCapture);
    Veko::Utility::Handle<Veko::Interface::ChartViewI> current;
    // The main layer takes the current place if nobody holds it; a sub pane waits for a mouse
    // event.
    if (!lineKit->GetCurrentChartView(current) && m_layer == 0) lineKit->SetCurrentChartView(m_drawingView);
}

// Scale type and direction can change without a new view, so they are brought up to date before
// each drawing. The scale is recalculated just when its type differs; sub panes use type 1.
void CKGraphIndex::PaintDrawings(HDC dc)
{
    if (!m_drawingView || !m_owner) return;
    if (m_coordTrans) {
        const int scaleType = m_layer == 0 ? m_owner->GetCoordSystem() : 1;
        if (scaleType != m_coordTrans->m_scaleType) {
            m_coordTrans->m_scaleType = scaleType;
            m_coordTrans->RecalcScale();
        }
        m_coordTrans->m_inverted = m_layer == 0 ? m_owner->IsReverseCoord() : m_owner->IsReverseSub();
    }
    m_drawingView->Draw(dc);
}

int CKGraphIndex::OnLButtonDblClk(UINT flags, POINT point)
{
    const POINT p { point.x - m_titleArea.left, point.y - m_titleArea.top };
    // The second press of a fast double click arrives here. It is swallowed on the cycle button,
    // so it neither switches again nor reaches the drawing view.
    if (KGraphInputInside(m_cycleButton, p)) return KGraphInputHandled;
    // A view in the middle of an operation is asked first; if it is idle or answers 0, the hit
    // test decides.
    if (m_drawingView && !m_drawingView->IsIdle())
        if (const int answer = m_drawingView->OnLButtonDblClk(flags, point)) return answer;
    ChartSelection selection;
    return HitTest(point, selection) ? 1 : 0;
}

// The title buttons are tried before the drawing tools, so a press on them can't start a drawing.
// Their rectangles are relative to the title area, hence the shifted point. Layer 0 switches or
// lists main indexes, other layers those of their own pane.
int CKGraphIndex::OnLButtonDown(UINT flags, POINT point)
{
    if (m_owner) {
        const POINT p { point.x - m_titleArea.left, point.y - m_titleArea.top };
        if (KGraphInputInside(m_cycleButton, p)) {
            HideToolTip();
            if (m_layer == 0) m_owner->CycleMainIndex();
            else m_owner->SwitchIndex(m_layer, 1);
            return KGraphInputHandled;
        }
        if (KGraphInputInside(m_listButton, p)) {
            HideToolTip();
            if (m_layer == 0) m_owner->ShowMainIndexMenu();
            else m_owner->ShowSubGraphIndexMenu(m_layer);
            return KGraphInputHandled;
        }
        if (m_layer == 0 && KGraphInputInside(m_mainListButton, p)) {
            m_owner->ShowCycleMenu();
            return KGraphInputHandled;
        }
    }
    if (!m_drawingView) return 0;
    MakeViewCurrent();
    return m_drawingView->OnLButtonDown(flags, ToBarPoint(point));
}

int CKGraphIndex::OnLButtonUp(UINT flags, POINT point)
{
    if (!m_drawingView) return 0;
    MakeViewCurrent();
    return m_drawingView->OnLButtonUp(flags, ToBarPoint(point));
}

int CKGraphIndex::OnRButtonDown(UINT flags, POINT point)
{
    // With left-button dragging the right button belongs to the chart's range selection.
    if (GetUIPropertyMgr()->settings.leftDrag || !m_drawingView) return 0;
    MakeViewCurrent();
    return m_drawingView->OnRButtonDown(flags, ToBarPoint(point));
}

int CKGraphIndex::OnRButtonUp(UINT flags, POINT point)
{
    if (!m_drawingView) return 0;
    MakeViewCurrent();
    return m_drawingView->OnRButtonUp(flags, ToBarPoint(point));
}

int CKGraphIndex::OnMouseMove(UINT flags, POINT point)
{
    // Windows also sends mouse moves when the pointer has not moved; dropping these spares the tip
    // and the view needless work.
    if (point.x == m_lastMouse.x && point.y == m_lastMouse.y) return 0;
    m_lastMouse = point;
    UpdateToolTip(point);
    if (!m_drawingView) return 0;
    MakeViewCurrent();
    return m_drawingView->OnMouseMove(flags, ToBarPoint(point));
}

int CKGraphIndex::OnKeyDown(UINT key, UINT, UINT)
{
    // End steps to the next index and Home to the previous one. With an owner present the drawing
    // view doesn't see these two keys.
    if ((key == VK_END || key == VK_HOME) && m_owner) {
        m_owner->SwitchIndex(m_layer, key == VK_END ? 1 : -1);
        return 1;
    }
    return m_drawingView ? m_drawingView->OnKeyDown(key, 1) : 0;
}

int CKGraphIndex::OnKeyUp(UINT key, UINT, UINT) { return m_drawingView ? m_drawingView->OnKeyUp(key, 1) : 0; }

// Shows a tip for the list or cycle button and hides it anywhere else. If both rectangles hold the
// point, the list button wins.
void CKGraphIndex::UpdateToolTip(POINT point)
{
    const POINT p { point.x - m_titleArea.left, point.y - m_titleArea.top };
    const bool onList = KGraphInputInside(m_listButton, p);
    if (!onList && !KGraphInputInside(m_cycleButton, p)) {
        HideToolTip();
        return;
    }
    const wchar_t* text = onList ? L"切换指标及设置\r\n" : L"循环切换指标\r\n";
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    // The tip object is made on first use, and its window is created again whenever the handle is
    // gone.
    if (!m_toolTip) m_toolTip = new CToolTip;
    if (!m_toolTip->GetSafeHwnd()) m_toolTip->Create(RECT {}, m_owner ? m_owner->GetHostWnd() : nullptr, 0x800);
    RECT title = m_titleArea;
    if (m_owner) m_owner->RectToScreen(&title);
    const SIZE size = m_toolTip->CalcSize(text);
    // The tip sits below the top of the title by its own height plus 12: a title at 100 and a tip
    // 20 high give 132.
    POINT at { title.left, title.top + size.cy + 12 };
    m_toolTip->Show(text, &at, title.right + 30);
}

// Appends the drawing view's commands for the point under the cursor and returns 1, or 0 when
// there are none. The entries stay in m_viewMenuItems, because OnMenuCommand needs them to find
// the chosen command.
int CKGraphIndex::BuildContextMenu(HMENU menu, UINT firstId, std::vector<Json::Value>& items)
{
    if (!menu || !m_drawingView) return 0;
    m_viewMenuItems.clear();
    POINT cursor {};
    GetCursorPos(&cursor);
    if (m_owner)
        if (CWnd* host = m_owner->GetHostWnd())
            if (host->GetSafeHwnd()) ScreenToClient(host->GetSafeHwnd(), &cursor);
    m_drawingView->BuildContextMenu(ToBarPoint(cursor), m_viewMenuItems);
    if (m_viewMenuItems.empty()) return 0;
    for (const Json::Value& entry : m_viewMenuItems) {
        // The index is taken before the push, so it names the new element of the shared list. With
        // firstId 500 and 3 items present, the next command gets id 503 and item data 3.
        const UINT index = static_cast<UINT>(items.size());
        Json::Value identity(Json::objectValue);
        identity[L"Identity"] = entry[L"Instruct"];
        items.push_back(identity);
        const std::wstring text = entry[L"Desc"].asString();
        MENUITEMINFOW info {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_FTYPE | MIIM_STATE;
        info.fType = MFT_STRING;
        info.fState = 0;
        info.wID = firstId + index;
        info.dwItemData = index;
        // InsertMenuItemW copies the string, so the local text may end with this round of the
        // loop.
        info.dwTypeData = const_cast<wchar_t*>(text.c_str());
        info.cch = static_cast<UINT>(text.size());
        InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
    }
    return 1;
}

// Looks up the chosen identity among the entries kept by BuildContextMenu and executes the first
// match. The entries are dropped whether or not one matched, so another command needs a newly
// built menu.
int CKGraphIndex::OnMenuCommand(const Json::Value& item, int)
{
    const std::wstring identity = item.isObject() ? item[L"Identity"].asString() : std::wstring();
    int result = 0;
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (instructions && !m_viewMenuItems.empty()) {
        for (const Json::Value& entry : m_viewMenuItems) {
            if (!entry.isObject() || entry[L"Instruct"].asString() != identity) continue;
            Veko::Interface::InstructParams params;
            if (entry.isMember(L"UserData")) params[L"UserData"] = entry[L"UserData"].asString();
            instructions->Execute(identity, params, {});
            result = 1;
            break;
        }
    }
    m_viewMenuItems.clear();
    return result;
}

// Finds the drawing kind of a selected line from the stock, index id and line number that HitTest
// stores. The result is -1 if no line is selected or no entry delivers it.
int CKGraphIndex::GetSelectionDrawKind(const ChartSelection& selection)
{
    if (!m_owner || selection.outputLine < 0) return -1;
    CDataLib* lib = m_owner->GetDataLib();
    if (!lib) return -1;
    std::vector<SubStockItem> list;
    m_owner->GetPaneIndexRequests(m_layer, list);
    for (const SubStockItem& entry : list) {
        if (!(entry.key.Stock == selection.key) || entry.indexId != selection.indicator) continue;
        _outputdata* line = nullptr;
        lib->GetOutput(entry, &line, selection.outputLine, nullptr);
        if (line) return line->kind;
    }
    return -1;
}
