#include "charts/kline/KGraph.h"

#include <cfloat>
#include <cmath>

#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineWindowBaseGraph.h"
#include "controls/ToolTip.h"
#include "sdk/util/DpiScale.h"

CKGraph::CKGraph(CKLineWindowBaseGraph* owner, int layer)
    : m_owner(owner),
      m_layer(layer),
      m_bottomMargin(layer == 0 ? ScaleX(24) : 1),
      m_minimum(DBL_MAX),
      m_maximum(-DBL_MAX),
      m_scaleTop(-DBL_MAX),
      m_scaleBottom(DBL_MAX),
      m_topMargin(layer == 0 ? ScaleX(15) : ScaleX(2))
{
}

CKGraph::~CKGraph()
{
    if (m_toolTip) {
        if (m_toolTip->GetSafeHwnd()) m_toolTip->DestroyWindow();
        delete m_toolTip;
        m_toolTip = nullptr;
    }
}

void CKGraph::Init() {}

void CKGraph::Uninit() {}

bool CKGraph::IsFullChart() { return m_owner && m_owner->GetCWID() == L"KLineChart"; }

bool CKGraph::DrawBackground(HDC dc, int)
{
    if (!dc) return true;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    if (IsFullChart()) {
        HGDIOBJ old = SelectObject(dc, ui->pens.separator);
        MoveToEx(dc, m_drawArea.left, m_rect.top, nullptr);
        LineTo(dc, m_drawArea.left, m_rect.bottom);
        MoveToEx(dc, m_drawArea.right, m_rect.top, nullptr);
        LineTo(dc, m_drawArea.right, m_rect.bottom);
        MoveToEx(dc, m_rect.left, m_rect.bottom, nullptr);
        LineTo(dc, m_rect.right, m_rect.bottom);
        SelectObject(dc, old);
    } else {
        FrameRect(dc, &m_drawArea, ui->brushes.separator);
    }
    return true;
}

void CKGraph::Paint(HDC dc, POINT, bool)
{
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, GetUIPropertyMgr()->pens.separator);
    if (IsFullChart()) {
        const int x = m_leftAxis ? m_drawArea.left : m_drawArea.right;
        MoveToEx(dc, x, m_rect.top, nullptr);
        LineTo(dc, x, m_rect.bottom);
        MoveToEx(dc, m_rect.left, m_rect.bottom, nullptr);
        LineTo(dc, m_rect.right, m_rect.bottom);
    } else {
        MoveToEx(dc, m_drawArea.left, m_rect.top, nullptr);
        LineTo(dc, m_drawArea.right, m_rect.top);
        MoveToEx(dc, m_drawArea.left, m_rect.bottom, nullptr);
        LineTo(dc, m_drawArea.right, m_rect.bottom);
    }
    SelectObject(dc, old);
}

void CKGraph::PaintTop(HDC, int, int, const RECT&) {}

void CKGraph::PaintDrawings(HDC) {}

void CKGraph::SetOwner(CKLineWindowBaseGraph* owner) { m_owner = owner; }

bool CKGraph::CalcRange() { return true; }

int CKGraph::OnLButtonDblClk(UINT, POINT) { return 0; }

int CKGraph::OnLButtonDown(UINT, POINT) { return 0; }

int CKGraph::OnLButtonUp(UINT, POINT) { return 0; }

int CKGraph::OnRButtonDown(UINT, POINT) { return 0; }

int CKGraph::OnRButtonUp(UINT, POINT) { return 0; }

int CKGraph::OnMouseMove(UINT, POINT) { return 0; }

void CKGraph::HideToolTip()
{
    if (m_toolTip && m_toolTip->IsShow()) m_toolTip->Hide();
}

int CKGraph::OnKeyDown(UINT, UINT, UINT) { return 0; }

int CKGraph::OnKeyUp(UINT, UINT, UINT) { return 0; }

int CKGraph::BuildContextMenu(HMENU, UINT, std::vector<Json::Value>&) { return 0; }

int CKGraph::OnMenuCommand(const Json::Value&, int) { return 0; }

bool CKGraph::SetView(int first, int capacity, int shown, double barWidth, double barGap)
{
    m_firstBar = first;
    m_capacity = capacity;
    m_shownBars = shown;
    m_barWidth = barWidth;
    m_barGap = barGap;
    return CalcRange();
}

bool CKGraph::HitTest(POINT, ChartSelection& selection)
{
    selection.Reset();
    return false;
}

bool CKGraph::HitTitle(POINT, ChartSelection& selection)
{
    selection.Reset();
    return false;
}

void CKGraph::SetRect(int left, int top, int right, int bottom)
{
    m_rect = { left, top, right, bottom };
    const int height = bottom - top;
    if (height > 0 && m_titleHeight < height) {
        m_drawArea.left = m_leftAxis ? left + m_leftAxisWidth : left;
        m_drawArea.right = !m_leftAxis && m_rightAxis ? right - m_rightAxisWidth : right;
        m_drawArea.top = top + m_titleHeight;
        m_drawArea.bottom = bottom;
        m_dataArea = { m_drawArea.left, m_drawArea.top + m_topMargin, m_drawArea.right, m_drawArea.bottom - m_bottomMargin };
        m_titleArea = { m_drawArea.left, top, m_drawArea.right, m_drawArea.top };
    } else {
        m_drawArea = m_dataArea = m_titleArea = m_rect;
    }
}

void CKGraph::DrawTitle(HDC, const RECT&) {}

void CKGraph::StretchRange()
{
    const int d = m_dataArea.bottom - m_dataArea.top;
    if (d < 1) {
        m_scaleTop = m_scaleBottom = 0;
        return;
    }
    const double u = (m_maximum - m_minimum) / d;
    m_scaleTop = m_maximum + u * m_topMargin;
    m_scaleBottom = m_minimum - u * m_bottomMargin;
}

bool CKGraph::HasRange() const { return m_minimum != DBL_MAX && m_maximum != -DBL_MAX; }

void CKGraph::SetTitleHeight(int height, bool wrap)
{
    m_titleHeight = height;
    if (m_layer == 0) m_twoLineTitle = wrap ? 1 : 0;
}

void CKGraph::SetAxes(bool leftShown, bool rightShown, int leftWidth, int rightWidth)
{
    m_leftAxis = leftShown ? 1 : 0;
    m_rightAxis = rightShown ? 1 : 0;
    m_leftAxisWidth = leftWidth;
    m_rightAxisWidth = rightWidth;
}

void CKGraph::SetQuoteListButton(CPShowQutationList* button, int leftOffset)
{
    m_quoteListButton = button;
    m_titleStart = leftOffset;
}

void CKGraph::RestoreCursorRect(HDC target, HDC backBuffer)
{
    if (!target || !backBuffer) return;
    const RECT& t = m_titleArea;
    BitBlt(target, t.left, t.top, t.right - t.left, t.bottom - t.top, backBuffer, t.left, t.top, SRCCOPY);
}

bool CKGraph::GetValueRange(double& minValue, double& maxValue)
{
    minValue = m_minimum;
    maxValue = m_maximum;
    return HasRange();
}

bool CKGraph::GetExtendedRange(double& minValue, double& maxValue)
{
    minValue = m_scaleBottom;
    maxValue = m_scaleTop;
    if (!HasRange()) return false;
    // The scale covers the drawing area; the window maps values over the whole layer.
    const int area = m_drawArea.bottom - m_drawArea.top;
    const int whole = m_rect.bottom - m_rect.top;
    if (area > 0 && whole > area) maxValue = m_scaleBottom + (m_scaleTop - m_scaleBottom) * whole / area;
    return std::isfinite(minValue) && std::isfinite(maxValue);
}
