#include "controls/VkOwnerDrawList2.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "controls/CustomScrollBar2.h"
#include "controls/EListView2.h"
#include "controls/VKTCtrlConfig2.h"
#include "platform/clock.h"
#include "platform/gdiplus.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "theme/SharedHelpers.h"

namespace {

constexpr const wchar_t* ListClass = L"OWERLISTVIEW";
// The erase handler paints the background itself only this long after creation.
constexpr DWORD EraseWindowMs = 1000;

int R(double value) { return static_cast<int>(std::lround(value)); }
int Scaled(double value) { return R(value * GetDpiScaleX()); }

void CopyText(wchar_t (&to)[256], const wchar_t* text)
{
    const std::size_t n = text ? std::min<std::size_t>(std::wcslen(text), CVkOwnerDrawList2::MaxText) : 0;
    if (n) std::wmemcpy(to, text, n);
    to[n] = L'\0';
}

// A cell as insertion makes it: no colours, not editable, empty.
OwnerDrawCell2 FreshCell()
{
    OwnerDrawCell2 cell;
    cell.background = CVkOwnerDrawList2::NoColour;
    cell.textColor = CVkOwnerDrawList2::NoColour;
    return cell;
}

CVkOwnerDrawList2* ListOf(void* list) { return static_cast<CVkOwnerDrawList2*>(list); }

}  // namespace

std::map<std::string, int> CVkOwnerDrawList2::m_mapStars;

BEGIN_MESSAGE_MAP(CVkOwnerDrawList2, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_NCPAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_WM_TIMER()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_NCLBUTTONDOWN()
ON_WM_KILLFOCUS()
ON_LBN_SELCHANGE(CVkOwnerDrawList2::DropListId, OnSelchangeList2)
END_MESSAGE_MAP()

void CVkOwnerDrawList2::InitListView()
{
    // Narrow strings in the local code page, as the callers look them up.
    const std::pair<const wchar_t*, int> stars[] = { { L"买入", 5 }, { L"增持", 4 }, { L"观望", 3 }, { L"减持", 2 }, { L"卖出", 1 } };
    for (const auto& [name, value] : stars) {
        char narrow[32] {};
        if (WideToAnsiBuffer(name, narrow, sizeof narrow, 0)) m_mapStars[narrow] = value;
    }
}

BOOL CVkOwnerDrawList2::RegisterWindowClass()
{
    return zrctrls::RegisterControlClass(ListClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, HBRUSH(COLOR_BTNFACE + 1));
}

CVkOwnerDrawList2::CVkOwnerDrawList2() { RegisterWindowClass(); }

CVkOwnerDrawList2::~CVkOwnerDrawList2()
{
    // Rows stored before a switch to the owner-drawn-data way are freed too (RemoveAll keeps them).
    for (Row* row : m_vecRows) delete row;
    m_vecRows.clear();
    for (CCustomScrollBar2** bar : { &m_pVScroll, &m_pHScroll }) {
        if (*bar && (*bar)->m_hWnd) (*bar)->DestroyWindow();
        delete *bar;
        *bar = nullptr;
    }
    if (m_hInnerFrameBrush) ::DeleteObject(m_hInnerFrameBrush);
    delete m_pView;
}

BOOL CVkOwnerDrawList2::Create(RECT& rect, CWnd* parent, UINT id)
{
    // The class belongs to this library's module, whoever creates the list.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!CWnd::Create(ListClass, L"", WS_CHILD, rect, parent, id)) return FALSE;
    m_nCtrlId = id;
    m_pOwnerWnd = parent;
    return TRUE;
}

int CVkOwnerDrawList2::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    m_hDC = ::GetDC(m_hWnd);
    m_pView = new _EListView2(m_hDC, this);
    m_pView->m_pfnTitle = &CVkOwnerDrawList2::OnDrawHead;
    m_pView->m_pfnCell = &CVkOwnerDrawList2::OnDrawItem;
    m_pView->m_pfnFoot = &CVkOwnerDrawList2::OnDrawFoot;
    m_pView->m_pfnRowBk = &CVkOwnerDrawList2::OnOwerDrawBK;
    if (CVKTCtrlConfig2::GetUIVersion(m_hWnd) == 1) {
        LOGFONTW font {};
        GetThemeFont(font, L"树型控件叶子节点字体");
        int height = font.lfHeight;
        DpiScaleXInPlace(height);
        m_pView->SetFonts(font.lfFaceName, height, font.lfWeight, font.lfFaceName, height, font.lfWeight);
        m_pView->m_nRowHeight = Scaled(30);
        m_pView->SetTitleHeight(Scaled(26));
        m_pView->m_clrTitleText = CVKTCtrlConfig2::m_sclrPopDlgText;
        m_pView->m_clrBk = CVKTCtrlConfig2::m_sclrBackGround;
        m_clrFixed = CVKTCtrlConfig2::m_sclrPopDlgText;
    }
    _EListView2::Replace(m_hInnerFrameBrush, CVKTCtrlConfig2::m_sclrBorder2);
    m_edit.SetList(this);
    m_edit.CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | ES_MULTILINE | ES_AUTOHSCROLL, RECT {}, this, 0);
    m_edit.ShowWindow(SW_HIDE);
    m_combo.SetList(this);
    m_combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, RECT { 0, 0, 100, 20 }, this, 0);
    m_combo.ShowWindow(SW_HIDE);
    if (!m_bOwnerDrawScroll) InitScrollBar();
    m_dropList.Create(WS_CHILD | WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY, RECT {}, this, DropListId);
    if (m_pfnShowTip) SetTimer(RestTimer, 100, nullptr);
    m_dwCreateTick = ::GetTickCount();
    return 0;
}

void CVkOwnerDrawList2::OnDestroy()
{
    if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
    if (m_pfnShowTip) KillTimer(RestTimer);
    for (CWnd* child : { static_cast<CWnd*>(&m_edit), static_cast<CWnd*>(&m_combo), static_cast<CWnd*>(&m_dropList) })
        if (child->m_hWnd) child->DestroyWindow();
    delete m_pView;
    m_pView = nullptr;
    for (CCustomScrollBar2** bar : { &m_pVScroll, &m_pHScroll }) {
        if (*bar && (*bar)->m_hWnd) (*bar)->DestroyWindow();
        delete *bar;
        *bar = nullptr;
    }
    Default();
}

void CVkOwnerDrawList2::OnSize(UINT, int cx, int cy)
{
    Default();
    if (!m_pView) return;
    m_pView->Resize(cx, cy);
    ScrollBar();
}


// ---- Columns ----

void CVkOwnerDrawList2::AddColumn(const wchar_t* title, int width, UINT titleFormat, UINT cellFormat)
{
    if (!m_pView) return;
    if (m_bCheckBoxColumn && m_bPlaceholderPending) {
        OwnerDrawColumn2 placeholder;
        placeholder.width = Scaled(30);
        placeholder.cellFormat = cellFormat;
        placeholder.titleFormat = titleFormat;
        m_vecColumns.push_back(placeholder);
        m_pView->m_arrWidths.Add(30);
        m_bPlaceholderPending = false;
    }
    OwnerDrawColumn2 column;
    CopyText(column.title, title);
    column.width = width;
    column.cellFormat = cellFormat;
    column.titleFormat = titleFormat;
    m_vecColumns.push_back(column);
    m_pView->m_arrWidths.Add(width);
    ScrollBar();
}

void CVkOwnerDrawList2::SetColumnWidth(int column, int width)
{
    if (!m_pView || column < 0 || column >= GetColumnCount()) return;
    m_vecColumns[column].width = width;
    if (column < m_pView->m_arrWidths.GetSize()) m_pView->m_arrWidths[column] = width;
    ScrollBar();
}

void CVkOwnerDrawList2::ResetColumn()
{
    m_vecColumns.clear();
    if (m_pView) {
        for (int i = 0; i < m_pView->m_arrWidths.GetSize(); ++i) m_pView->m_arrWidths[i] = 0;
        m_pView->m_arrWidths.RemoveAll();
    }
    ScrollBar();
}

const wchar_t* CVkOwnerDrawList2::GetColumnString(UINT column) const
{
    return column < m_vecColumns.size() ? m_vecColumns[column].title : nullptr;
}

int CVkOwnerDrawList2::GetFieldNum() const { return m_pView ? m_pView->m_arrWidths.GetSize() : 0; }

DWORD CVkOwnerDrawList2::GetFieldWidth(int first, int last) const { return m_pView ? m_pView->FieldSpan(first, last) : 0; }

// ---- Rows and cells ----

int CVkOwnerDrawList2::InsertItemDraw(const wchar_t* text, bool update)
{
    if (m_bOwnerDrawData || m_vecColumns.empty()) return -1;
    Row* row = new (std::nothrow) Row;
    if (!row) return -1;
    try {
        row->assign(m_vecColumns.size(), FreshCell());
        CopyText((*row)[0].text, text);
        m_vecRows.push_back(row);
    } catch (const std::bad_alloc&) {
        delete row;
        return -1;
    }
    if (update) ManualScrollbar();
    return GetItemCount() - 1;
}

int CVkOwnerDrawList2::InsertItem(const wchar_t* text) { return InsertItemDraw(text, true); }

CVkOwnerDrawList2::Row* CVkOwnerDrawList2::RowAt(int row)
{
    if (m_bOwnerDrawData || row < 0 || row >= GetItemCount()) return nullptr;
    return m_vecRows[row];
}

OwnerDrawCell2* CVkOwnerDrawList2::CellAt(int row, int column)
{
    Row* cells = RowAt(row);
    if (!cells || column < 0 || column >= static_cast<int>(cells->size())) return nullptr;
    return &(*cells)[column];
}

OwnerDrawCell2* CVkOwnerDrawList2::GrownCellAt(int row, int column, bool blank)
{
    Row* cells = RowAt(row);
    if (!cells || column < 0) return nullptr;
    if (column >= static_cast<int>(cells->size()) && cells->size() < m_vecColumns.size()) {
        OwnerDrawCell2 added;
        if (!blank) added.background = NoColour;  // the text colour stays 0
        cells->resize(m_vecColumns.size(), added);
    }
    return column < static_cast<int>(cells->size()) ? &(*cells)[column] : nullptr;
}

OwnerDrawCell2* CVkOwnerDrawList2::GetCellRecord(int row, int column) { return CellAt(row, column); }

void CVkOwnerDrawList2::SetItemTxt(int row, int column, const wchar_t* text)
{
    if (OwnerDrawCell2* cell = GrownCellAt(row, column, false)) CopyText(cell->text, text);
}

wchar_t* CVkOwnerDrawList2::GetItemTxt(int row, int column)
{
    OwnerDrawCell2* cell = CellAt(row, column);
    return cell ? cell->text : nullptr;
}

void CVkOwnerDrawList2::SetItemData(int row, int column, DWORD data)
{
    if (OwnerDrawCell2* cell = CellAt(row, column)) cell->data = data;
}

DWORD CVkOwnerDrawList2::GetItemData(int row, int column)
{
    const OwnerDrawCell2* cell = CellAt(row, column);
    return cell ? cell->data : 0;
}

void CVkOwnerDrawList2::SetCellColor(int row, int column, COLORREF colour)
{
    if (OwnerDrawCell2* cell = CellAt(row, column)) cell->background = colour;
}

void CVkOwnerDrawList2::SetCellTxtColor(int row, int column, COLORREF colour)
{
    if (OwnerDrawCell2* cell = CellAt(row, column)) cell->textColor = colour;
}

void CVkOwnerDrawList2::SetCellEdit(int row, int column, int editable)
{
    if (OwnerDrawCell2* cell = CellAt(row, column)) cell->editable = editable != 0;
}

void CVkOwnerDrawList2::SetCellBmpButton(int row, int column, unsigned char state)
{
    if (OwnerDrawCell2* cell = GrownCellAt(row, column, true)) cell->buttonState = state;
}

unsigned char CVkOwnerDrawList2::GetCellBmpButtonStatus(int row, int column)
{
    const OwnerDrawCell2* cell = CellAt(row, column);
    return cell ? cell->buttonState : 0;
}

void CVkOwnerDrawList2::SetTipMsg(int row, int column, const wchar_t* text)
{
    if (OwnerDrawCell2* cell = GrownCellAt(row, column, true)) CopyText(cell->tip, text);
}

void CVkOwnerDrawList2::RemoveAt(UINT row)
{
    if (m_bOwnerDrawData || row >= m_vecRows.size()) return;
    delete m_vecRows[row];
    m_vecRows.erase(m_vecRows.begin() + row);
    if (m_pView) m_pView->m_nRowCount = GetItemCount();
    if (m_hWnd) Invalidate();
}

void CVkOwnerDrawList2::RemoveAll()
{
    if (m_bOwnerDrawData) return;
    for (Row* row : m_vecRows) delete row;
    m_vecRows.clear();
}

void CVkOwnerDrawList2::ResetContent()
{
    if (m_bOwnerDrawData) return;
    RemoveAll();
    if (m_pView) m_pView->m_nRowCount = 0;
    ScrollBar();
    if (m_hWnd) Invalidate();
    EndCombox();
    EndEdit(0);
}

void CVkOwnerDrawList2::SetItemCountNoScroll(int count, int redraw)
{
    if (!m_pView) return;
    m_pView->m_nRowCount = std::max(count, 0);
    if (redraw && m_hWnd) Invalidate();
}

void CVkOwnerDrawList2::SetItemCount(int count, int redraw)
{
    if (!m_pView) return;
    m_pView->m_nRowCount = std::max(count, 0);
    ScrollBar();
    if (redraw && m_hWnd) Invalidate();
}

int CVkOwnerDrawList2::GetItemCountS() const { return m_pView ? m_pView->m_nRowCount : 0; }

void CVkOwnerDrawList2::ManualScrollbar()
{
    if (m_pView) m_pView->m_nRowCount = GetItemCount();
    ScrollBar();
}

void CVkOwnerDrawList2::SetCurSel(int row)
{
    if (m_pView && row >= 0 && row < m_pView->m_nRowCount) m_pView->m_nSel = row;
}

int CVkOwnerDrawList2::GetCurSel() const
{
    if (!m_pView || m_pView->m_nRowCount <= 0) return -1;
    return m_pView->m_nSel;
}

void CVkOwnerDrawList2::SetStartRow(int row)
{
    if (m_pView) m_pView->m_nFirstRow = row;
}

int CVkOwnerDrawList2::GetRowStart() const { return m_pView ? m_pView->m_nFirstRow : 0; }

// ---- Heights, colours, flags ----

int CVkOwnerDrawList2::GetItemHeight(int row) const { return m_pView ? m_pView->RowHeight(row) : 0; }

void CVkOwnerDrawList2::SetItemHeight(int height)
{
    if (m_pView) m_pView->m_nRowHeight = height;
    ScrollBar();
}

void CVkOwnerDrawList2::SetItemsHeight(int* heights, int count)
{
    if (m_pView) m_pView->SetItemsHeight(heights, count);
    ScrollBar();
}

void CVkOwnerDrawList2::SetTitleHeight(int height)
{
    if (m_pView) m_pView->SetTitleHeight(height);
    ScrollBar();
}

void CVkOwnerDrawList2::SetFootHeight(int height)
{
    if (m_pView) m_pView->SetFootHeight(height);
    ScrollBar();
}

int CVkOwnerDrawList2::GetTitleHight() const { return m_pView ? m_pView->m_nTitleHeight : 0; }

void CVkOwnerDrawList2::SetBackColor(COLORREF colour)
{
    if (!m_pView) return;
    m_pView->m_clrBk = colour;
    _EListView2::Replace(m_pView->m_hBkBrush, colour);
}

void CVkOwnerDrawList2::SetHeadBackColor(COLORREF colour)
{
    if (!m_pView) return;
    m_pView->m_clrTitleBk = colour;
    _EListView2::Replace(m_pView->m_hTitleBkBrush, colour);
}

void CVkOwnerDrawList2::SetHeadSplitColor(COLORREF colour)
{
    if (!m_pView) return;
    m_pView->m_clrRowSplit = colour;
    _EListView2::Replace(m_pView->m_hSplitBrush, colour);
}

void CVkOwnerDrawList2::SetSelColor(COLORREF colour)
{
    if (!m_pView) return;
    m_pView->m_clrSel = colour;
    _EListView2::Replace(m_pView->m_hSelBrush, colour);
}

void CVkOwnerDrawList2::SetCellFrameColor(COLORREF colour)
{
    if (m_pView && m_hWnd) m_pView->m_clrCellFrame = colour;
}

COLORREF CVkOwnerDrawList2::GetHeadTextColor() const { return m_pView ? m_pView->m_clrTitleText : 0; }
COLORREF CVkOwnerDrawList2::GetRowTextColor() const { return m_pView ? m_pView->m_clrRowText : 0; }
COLORREF CVkOwnerDrawList2::GetCellFrameColor() const
{
    return m_pView ? m_pView->m_clrCellFrame ^ m_pView->m_clrBk : 0;
}

void CVkOwnerDrawList2::SetFont(const wchar_t* headFace, int headHeight, int headWeight, const wchar_t* contentFace,
                                int contentHeight, int contentWeight)
{
    if (m_pView) m_pView->SetFonts(headFace, headHeight, headWeight, contentFace, contentHeight, contentWeight);
    ScrollBar();
}

void CVkOwnerDrawList2::SetColorScheme(int scheme)
{
    if (!m_pView || !m_hWnd) return;
    m_pView->SetColorScheme(scheme);
    if (CVKTCtrlConfig2::GetUIVersion(m_hWnd) == 1) {
        m_pView->m_clrTitleText = CVKTCtrlConfig2::m_sclrPopDlgText;
        m_pView->m_clrBk = CVKTCtrlConfig2::m_sclrBackGround;
    }
    for (CCustomScrollBar2* bar : { m_pVScroll, m_pHScroll }) {
        if (!bar) continue;
        if (scheme == 0) {
            bar->SetScrollBarBKColor(CVKTCtrlConfig2::m_sclrListScrollBarBK);
            bar->SetScrollBarBlockLowColor(CVKTCtrlConfig2::m_scrlListScrollBarBlockLow);
            bar->SetScrollBarBlockHighColor(CVKTCtrlConfig2::m_sclrListScrollBarBlockHigh);
            bar->SetScrollBarArrowLowColor(CVKTCtrlConfig2::m_scrlListScrollBarArrowNormal);
            bar->SetScrollBarArrowHighColor(CVKTCtrlConfig2::m_sclrListScrollBarArrowHigh);
            bar->SetScrollBarArrowUnableColor(CVKTCtrlConfig2::m_sclrListScrollBarArrowUnable);
        } else if (scheme == 6) {
            bar->SetScrollBarBKColor(CVKTCtrlConfig2::m_sclrListScrollBarBK_s);
            bar->SetScrollBarBlockLowColor(CVKTCtrlConfig2::m_scrlListScrollBarBlockLow_s);
            bar->SetScrollBarBlockHighColor(CVKTCtrlConfig2::m_sclrListScrollBarBlockHigh_s);
            bar->SetScrollBarArrowLowColor(CVKTCtrlConfig2::m_scrlListScrollBarArrowLow_s);
            bar->SetScrollBarArrowHighColor(CVKTCtrlConfig2::m_sclrListScrollBarArrowHigh_s);
            bar->SetScrollBarArrowUnableColor(CVKTCtrlConfig2::m_sclrListScrollBarArrowUnable_s);
        }
    }
}

void CVkOwnerDrawList2::SetSortFlag(int column, int direction)
{
    m_dwSortFlag = (static_cast<DWORD>(direction & 0xFFFF) << 16) | static_cast<DWORD>(column & 0xFFFF);
    if (m_hWnd) Invalidate();
}

void CVkOwnerDrawList2::SetFrameType(int type)
{
    m_nFrameType = type;
    if (m_pView && (type == 0 || type == 1)) m_pView->m_bOutFrame = type != 0;
}

void CVkOwnerDrawList2::ShowOutFrame(bool show)
{
    if (!m_pView || !m_hWnd) return;
    m_nFrameType = show ? 1 : 0;
    m_pView->m_bOutFrame = show;
}

void CVkOwnerDrawList2::ShowRowFrame(bool show)
{
    if (!m_pView || !m_hWnd) return;
    m_bRowFrame = show;
    m_pView->m_bRowFrame = show;
}

void CVkOwnerDrawList2::ShowHeaderFrame(bool show)
{
    if (!m_pView || !m_hWnd) return;
    m_bTitleFrame = show;
    m_pView->m_bTitleFrame = show;
}

void CVkOwnerDrawList2::DrawBKDefault()
{
    if (m_pView && m_hWnd) m_pView->m_bDefaultBk = true;
}

void CVkOwnerDrawList2::SetAlternateDrawBk()
{
    if (m_pView && m_hWnd) m_pView->m_bAlternate = true;
}

void CVkOwnerDrawList2::SetCustomBkCol(int column)
{
    if (m_pView && m_hWnd) m_pView->m_vecCustomCols.push_back(column);
}

void CVkOwnerDrawList2::SetShowTipStr(const std::wstring& text)
{
    if (m_pView && m_hWnd) m_pView->m_strEmptyText = text;
}

void CVkOwnerDrawList2::SetShowTip(bool show)
{
    if (!m_pView || !m_hWnd) return;
    m_pView->m_bShowEmptyText = show;
    Invalidate();
}

void CVkOwnerDrawList2::SetFirstColumCheckBoxType(bool on)
{
    m_bCheckBoxColumn = on;
    if (on) {
        m_pCheckImage = CVKTCtrlConfig2::m_simgCheck;
        m_sizeCheck = CVKTCtrlConfig2::m_sizeCheck;
    }
}

// ---- Hit tests ----

POINT CVkOwnerDrawList2::GetCell(POINT point) const
{
    return m_pView && m_hWnd ? m_pView->CellFromPoint(point.x, point.y) : POINT { -1, -1 };
}

RECT CVkOwnerDrawList2::GetCellRect(POINT cell) const
{
    return m_pView && m_hWnd ? m_pView->CellRect(cell.x, cell.y) : RECT {};
}

RECT CVkOwnerDrawList2::GetHeadRect(int column) const { return m_pView ? m_pView->TitleRect(column) : RECT {}; }

int CVkOwnerDrawList2::IsOnHead(POINT point) const { return m_pView ? m_pView->TitleColumnAt(point.x, point.y) : -1; }

// ---- Default drawing ----

void CVkOwnerDrawList2::DrawCheckPart(HDC dc, int x, const RECT& rect, bool ticked)
{
    if (!m_pCheckImage) return;
    const int partWidth = static_cast<int>(m_pCheckImage->GetWidth()) / 8;
    const int y = rect.top + (rect.bottom - rect.top - m_sizeCheck.cy) / 2;
    Gdiplus::Graphics graphics(dc);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    graphics.DrawImage(m_pCheckImage, Gdiplus::Rect(x, y, m_sizeCheck.cx, m_sizeCheck.cy), (ticked ? 4 : 0) * partWidth, 0,
                       partWidth, static_cast<int>(m_pCheckImage->GetHeight()), Gdiplus::UnitPixel);
}

void CVkOwnerDrawList2::OnOwerDrawBK(int row, HDC dc, RECT* rect, void* list)
{
    CVkOwnerDrawList2* self = ListOf(list);
    if (self->m_pfnDrawRowBk) self->m_pfnDrawRowBk(dc, row, rect, self->m_pOwnerWnd, self);
}

void CVkOwnerDrawList2::OnDrawHead(HDC titleDC, HDC, int column, RECT& rect, void* list)
{
    CVkOwnerDrawList2* self = ListOf(list);
    if (self->m_bCheckBoxColumn && column == 0) {
        const bool ticked = self->m_pfnIsHeadChecked && self->m_pfnIsHeadChecked(self->m_pOwnerWnd, self);
        self->DrawCheckPart(titleDC, rect.left + Scaled(2), rect, ticked);
        return;
    }
    wchar_t text[260] {};
    UINT format = static_cast<UINT>(-1);
    const bool exists = column >= 0 && column < self->GetColumnCount();
    if (exists) {
        const OwnerDrawColumn2& record = self->m_vecColumns[column];
        format = record.titleFormat;
        const wchar_t* arrow = L"";
        if (static_cast<int>(self->m_dwSortFlag & 0xFFFF) == column) arrow = (self->m_dwSortFlag >> 16) ? L"↑" : L"↓";
        std::swprintf(text, 260, L"%ls%ls", record.title, arrow);
    }
    if (self->m_pfnDrawHead) {
        self->m_pfnDrawHead(titleDC, column, rect, text, format, self->m_pOwnerWnd);
        return;
    }
    ::SetTextColor(titleDC, self->m_pView->m_clrTitleText);
    if (exists) {
        const int fullRight = rect.right;
        rect.left += 3;
        rect.right -= 3;
        if (self->m_vecColumns[column].dropList) {
            rect.right -= Scaled(12);
            if (rect.right < rect.left + 15) {
                rect.right = rect.left;
                text[0] = L'\0';
            } else {
                FillDownTriangle(titleDC, RECT { rect.right + 1, rect.top + 7, fullRight - 3, rect.bottom - 7 });
            }
        }
    }
    ::DrawTextW(titleDC, text, -1, &rect, format);
}

void CVkOwnerDrawList2::OnDrawItem(HDC bodyDC, bool, int row, int column, RECT& rect, void* list)
{
    CVkOwnerDrawList2* self = ListOf(list);
    if (!self->m_bOwnerDrawData) {
        if (column >= self->GetColumnCount()) return;
        OwnerDrawCell2* cell = self->CellAt(row, column);
        if (!cell) return;
        if (cell->background < NoColour) {
            const HBRUSH brush = ::CreateSolidBrush(cell->background);
            const RECT inner { rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1 };
            ::FillRect(bodyDC, &inner, brush);
            ::DeleteObject(brush);
        }
        cell->lastRect = rect;
        if (!cell->text[0]) return;
        RECT r = rect;
        r.left += Scaled(3);
        r.right -= Scaled(3);
        const int length = static_cast<int>(std::wcslen(cell->text));
        SIZE sample {};
        ::GetTextExtentPoint32W(bodyDC, L"试", 1, &sample);
        SIZE whole {};
        ::GetTextExtentPoint32W(bodyDC, cell->text, length, &whole);
        wchar_t shown[256] {};
        const int width = r.right - r.left;
        if (whole.cx > width && sample.cx > 0) {
            const int n = std::min({ std::max(width / sample.cx - 3, 0), length, 252 });
            std::wmemcpy(shown, cell->text, n);
            std::wmemcpy(shown + n, L"...", 3);
        } else {
            std::wmemcpy(shown, cell->text, length);
        }
        const bool coloured = cell->textColor < NoColour;
        const COLORREF old = coloured ? ::SetTextColor(bodyDC, cell->textColor) : 0;
        ::DrawTextW(bodyDC, shown, -1, &r, self->m_vecColumns[column].cellFormat);
        if (coloured) ::SetTextColor(bodyDC, old);
        return;
    }
    _EListView2* view = self->m_pView;
    RECT r = rect;
    r.left += Scaled(2);
    if (self->m_pfnDrawRowHead) {
        r.right = r.left + Scaled(21);
        const int used = self->m_pfnDrawRowHead(bodyDC, row, column, &r, view->m_hContentFont, self->m_pOwnerWnd,
                                                self->m_pUserData, self);
        r.left += used + Scaled(5);
        r.right = rect.right;
        if (used > 0) {
            const HBRUSH brush = ::CreateSolidBrush(view->m_clrCellFrame ^ view->m_clrBk);
            const RECT frame { rect.left, rect.top - 1, r.left, rect.bottom };
            ::FrameRect(bodyDC, &frame, brush);
            ::DeleteObject(brush);
        }
    }
    if (!(self->m_bCheckBoxColumn && column == 0)) {
        // A caller without a cell drawing draws nothing rather than crash the paint.
        if (self->m_pfnDrawCell)
            self->m_pfnDrawCell(bodyDC, row, column, &r, view->m_hContentFont, self->m_pOwnerWnd, self->m_pUserData, self);
        if (self->m_pfnCellMouse) {
            int state = self->m_ptPressed.x == column && self->m_ptPressed.y == row ? self->m_nMouseState : 4;
            self->m_pfnCellMouse(bodyDC, self->m_ptMouse.x, self->m_ptMouse.y - view->m_nTitleHeight, column, row, &r,
                                 &state, self->m_pUserData);
        }
        return;
    }
    if (self->m_pfnHasRowCheck && self->m_pfnHasRowCheck(row, self->m_pOwnerWnd, self)) {
        const bool ticked = self->m_pfnIsRowChecked && self->m_pfnIsRowChecked(row, self->m_pOwnerWnd, self);
        self->DrawCheckPart(bodyDC, rect.left + Scaled(2), rect, ticked);
    }
}

void CVkOwnerDrawList2::OnDrawFoot(HDC footDC, HDC, int column, RECT& rect, void* list)
{
    CVkOwnerDrawList2* self = ListOf(list);
    if (!self->m_pfnDrawFoot) return;
    const HPEN pen = ::CreatePen(PS_SOLID, 1, self->m_pView->m_clrCellFrame ^ self->m_pView->m_clrBk);
    const HGDIOBJ old = ::SelectObject(footDC, pen);
    ::MoveToEx(footDC, rect.left, rect.top, nullptr);
    ::LineTo(footDC, rect.right, rect.top);
    ::MoveToEx(footDC, rect.right, rect.top + 1, nullptr);
    ::LineTo(footDC, rect.right, rect.bottom);
    ::SelectObject(footDC, old);
    ::DeleteObject(pen);
    const bool exists = column >= 0 && column < self->GetColumnCount();
    const OwnerDrawColumn2* record = exists ? &self->m_vecColumns[column] : nullptr;
    self->m_pfnDrawFoot(footDC, column, rect, record, record ? record->titleFormat : 0, self->m_pOwnerWnd);
}

// ---- Painting and frames ----

void CVkOwnerDrawList2::OnPaint()
{
    PAINTSTRUCT paint {};
    ::BeginPaint(m_hWnd, &paint);
    if (m_pView) m_pView->Draw();
    for (CCustomScrollBar2* bar : { m_pVScroll, m_pHScroll })
        if (bar && bar->m_hWnd && bar->IsWindowVisible()) bar->Invalidate();
    DrawFrame(nullptr);
    ::EndPaint(m_hWnd, &paint);
}

BOOL CVkOwnerDrawList2::OnEraseBkgnd(CDC* dc)
{
    if (dc && m_pView && ::GetTickCount() - m_dwCreateTick <= EraseWindowMs) {
        RECT client {};
        ::GetClientRect(m_hWnd, &client);
        const HBRUSH brush = ::CreateSolidBrush(m_pView->m_clrBk);
        ::FillRect(dc->GetSafeHdc(), &client, brush);
        ::DeleteObject(brush);
    }
    DrawFrame(nullptr);
    return TRUE;
}

void CVkOwnerDrawList2::OnNcPaint()
{
    Default();
    if (!m_pView) return;
    const int viewHeight = m_pView->m_rcView.bottom - m_pView->m_rcView.top;
    if (viewHeight < m_pView->RowBottom(-1) + m_pView->m_nTitleHeight && m_pView->IsWiderThanView()) {
        const HDC dc = ::GetWindowDC(m_hWnd);
        if (!dc) return;
        RECT window {};
        ::GetWindowRect(m_hWnd, &window);
        const int w = ::GetSystemMetrics(SM_CXHSCROLL);
        const int h = ::GetSystemMetrics(SM_CXVSCROLL);
        const RECT corner { window.right - window.left - w, window.bottom - window.top - h, window.right - window.left,
                            window.bottom - window.top };
        ::FillRect(dc, &corner, HBRUSH(::GetStockObject(WHITE_BRUSH)));
        ::ReleaseDC(m_hWnd, dc);
    }
}

void CVkOwnerDrawList2::DrawFrame(HBRUSH brush)
{
    if (m_nFrameType == 0 || !m_hWnd) return;
    if (m_nFrameType == 2) {
        DrawInnerFrame();
        return;
    }
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    RECT r {};
    ::GetWindowRect(m_hWnd, &r);
    POINT corners[2] = { { r.left, r.top }, { r.right, r.bottom } };
    ::ScreenToClient(parent, &corners[0]);
    ::ScreenToClient(parent, &corners[1]);
    const RECT frame { corners[0].x - 1, corners[0].y - 1, corners[1].x + 1, corners[1].y + 1 };
    const HDC dc = ::GetDC(parent);
    if (!dc) return;
    const HBRUSH own = brush ? HBRUSH() : ::CreateSolidBrush(0xB2B2B2);
    ::FrameRect(dc, &frame, brush ? brush : own);
    if (own) ::DeleteObject(own);
    ::ReleaseDC(parent, dc);
}

void CVkOwnerDrawList2::DrawInnerFrame()
{
    if (!m_hDC || !m_hInnerFrameBrush) return;
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    ::FrameRect(m_hDC, &client, m_hInnerFrameBrush);
}
