/*
 * Shows the given stocks with a check box on each row and removes the checked ones from the
 * recent-view or self-selected block. SetStocks must come before the dialog runs, since
 * OnInitDialog builds m_rows from m_stocks through LoadRows. The owner-drawn list holds just a row
 * count: DrawCell paints from m_rows, and clicks return through WindowProc to OnRowClicked.
 * UpdateChecked then rebuilds m_checked, which OnBatchDelete works from.
 */
#include "tools/blocks/DlgBatchOperation.h"

#include <algorithm>

#include "controls/VKTCtrlConfig.h"
#include "controls/VKUIFunctions.h"
#include "platform/format.h"
#include "platform/gdiplus.h"
#include "platform/winuser.h"
#include "sdk/quote/Block.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "tools/blocks/BlockDialogParts.h"
#include "tools/blocks/CustomBlocks.h"

namespace zrtools {

namespace {

// Longest text a cell shows; longer ones are cut there.
constexpr std::size_t CellTextLimit = 30;
constexpr UINT CentredOneLine = 37;  // DT_CENTER | DT_VCENTER | DT_SINGLELINE

struct BatchCheckImages {
    std::vector<Gdiplus::Bitmap*> bitmaps;  // the theme's, never freed here
    BatchCheckMetrics metrics;
};

// One instance serves all dialogs of the process and is created on first use. Painting and the
// click test both read its metrics, so the two agree.
BatchCheckImages& CheckImages()
{
    static BatchCheckImages images;
    return images;
}

void LoadBatchCheckImage()
{
    BatchCheckImages& images = CheckImages();
    images.bitmaps.clear();
    if (Gdiplus::Bitmap* skin = GetSkinImage(L"报价界面", L"批量操作")) images.bitmaps.push_back(skin);
    // Without a theme image the height still needs a value, because the click test takes the size
    // of the check box from it.
    if (images.bitmaps.empty()) {
        images.metrics.height = ScaleY(13);
        return;
    }
    images.metrics.width = static_cast<int>(images.bitmaps.front()->GetWidth());
    images.metrics.height = static_cast<int>(images.bitmaps.front()->GetHeight());
}

std::wstring CellText(std::wstring text)
{
    // The limit counts wchar_t units, and a longer text simply ends there without an ellipsis: 34
    // units become the first 30.
    if (text.size() > CellTextLimit) text.resize(CellTextLimit);
    return text;
}

void DrawCheckBitmap(HDC dc, HBITMAP bitmap, int x, int y)
{
    if (!bitmap) return;
    BITMAP info {};
    // GetObjectW returns 0 for a handle that is no bitmap. Leaving here, before the memory DC is
    // made, means there is nothing to release.
    if (!::GetObjectW(bitmap, sizeof(info), &info)) return;
    const HDC source = ::CreateCompatibleDC(dc);
    // The previous object is kept so that it can be selected back before DeleteDC. The bitmap
    // belongs to the caller and must not stay selected in a DC.
    const auto old = ::SelectObject(source, bitmap);
    ::StretchBlt(dc, x, y, ScaleX(info.bmWidth), ScaleY(info.bmHeight), source, 0, 0, info.bmWidth, info.bmHeight,
                 SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

}  // namespace

const BatchCheckMetrics& GetBatchCheckMetrics() { return CheckImages().metrics; }

BEGIN_MESSAGE_MAP(CDlgBatchOperation, CDialogEx)
    ON_BN_CLICKED(CDlgBatchOperation::AddToBlockId, OnAddToBlock)
    ON_BN_CLICKED(CDlgBatchOperation::CloseId, OnClose9014)
    ON_BN_CLICKED(CDlgBatchOperation::CheckAllId, OnCheckAll)
    ON_BN_CLICKED(CDlgBatchOperation::UncheckAllId, OnUncheckAll)
    ON_BN_CLICKED(CDlgBatchOperation::InvertId, OnInvert)
    ON_BN_CLICKED(CDlgBatchOperation::DeleteId, OnBatchDelete)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgBatchOperation::CDlgBatchOperation(CWnd* parent)
{
    // Loaded in the constructor so that the metrics are set before the first cell is painted or
    // clicked.
    LoadBatchCheckImage();
    InitModalIndirect(&Template(), parent);
}

const platform::DialogTemplate& CDlgBatchOperation::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t = BlockDialogTemplate(TemplateId, L"批量操作", 193, 236);
        t.Control(FrameId, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, 2, 2, 135, 233);
        t.Control(AddToBlockId, L"Button", L"加入到板块", BlockButtonStyle, 140, 3, 50, 14);
        t.Control(DeleteId, L"Button", L"批量删除", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 140, 21, 50, 14);
        t.Control(CheckAllId, L"Button", L"全选中", BlockButtonStyle, 141, 168, 50, 14);
        t.Control(UncheckAllId, L"Button", L"全不选", BlockButtonStyle, 141, 186, 50, 14);
        t.Control(InvertId, L"Button", L"反选", BlockButtonStyle, 141, 203, 50, 14);
        t.Control(CloseId, L"Button", L"关闭", BlockButtonStyle, 141, 221, 50, 14);
        return t;
    }();
    return dialog;
}

void CDlgBatchOperation::SetStocks(const Json::Value& stocks)
{
    // Anything but an array is ignored, and the stocks set earlier stay.
    if (stocks.isArray()) m_stocks = stocks;
}

bool CDlgBatchOperation::DeletesFromBlock() const
{
    // The same test decides whether the delete button is shown and whether OnBatchDelete acts, so
    // the two cannot drift apart.
    return m_blockId == RecentViewBlockId || m_blockId == SelfSelectedBlockId;
}

BOOL CDlgBatchOperation::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetWindowText(m_caption.c_str());
    RECT place {};
    // The static frame from the template marks the place of the list. Its rectangle comes in
    // screen coordinates and must be turned into client ones before it can position a child
    // window.
    if (CWnd* frame = GetDlgItem(FrameId)) {
        frame->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    m_rowList.Create(place, this, RowListId);
    m_rowList.DrawBKDefault();
    // DrawCell casts its user argument back to CDlgBatchOperation, so the pointer stored here has
    // to be the dialog itself.
    m_rowList.SetvoidPoint(this);
    m_rowList.m_pfnDrawCell = &CDlgBatchOperation::DrawCell;
    m_rowList.OwerDrawData();
    m_rowList.ShowWindow(SW_SHOW);
    m_rowList.MoveWindow(&place);
    wchar_t name[] = L"合约名称";
    wchar_t code[] = L"合约代码";
    m_rowList.AddColumn(name, ScaleX(95), CentredOneLine, CentredOneLine);
    m_rowList.AddColumn(code, ScaleX(85), CentredOneLine, CentredOneLine);
    m_rowList.SetColorScheme(100);
    m_rowList.SetTitleHeight(ScaleY(20));
    m_rowList.SetItemHeight(ScaleY(20));
    if (CWnd* remove = GetDlgItem(DeleteId)) remove->ShowWindow(DeletesFromBlock() ? SW_SHOW : SW_HIDE);
    LoadRows();
    return TRUE;
}

void CDlgBatchOperation::LoadRows()
{
    m_rows.clear();
    if (const auto data = BlockData()) {
        for (const Json::Value& element : m_stocks) {
            Veko::STKPTR key(-1, L"", -1, -1);
            key.FromJson(element);
            const auto item = data->GetItemData(key);
            // A stock without item data gets no row but stays in m_stocks, so m_rows can be
            // shorter than the input. The leading 0 is the checked flag: a reload starts with all
            // rows unchecked.
            if (item) m_rows.push_back({ 0, item->Name, item->BRCode, key });
        }
    }
    m_rowList.SetItemCount(static_cast<int>(m_rows.size()), TRUE);
}

void CDlgBatchOperation::UpdateChecked()
{
    // Rebuilt from scratch instead of patched, so it follows row order and cannot hold a stock
    // twice through repeated toggling. Code that changes a checked flag has to call this
    // afterwards, because OnBatchDelete reads m_checked and not the rows.
    m_checked = Json::Value(Json::arrayValue);
    for (const BatchRow& row : m_rows)
        if (row.checked) m_checked.append(row.key.ToJson());
}

void CDlgBatchOperation::DrawCell(HDC dc, int row, int column, RECT* rect, HFONT, CWnd*, void* user, CVkOwnerDrawList*)
{
    auto* dialog = static_cast<CDlgBatchOperation*>(user);
    // The row index comes from the control, while m_rows may have been reloaded in between, so it
    // is checked before use.
    if (!dialog || !rect || row < 0 || row >= static_cast<int>(dialog->m_rows.size())) return;
    const BatchRow& line = dialog->m_rows[static_cast<std::size_t>(row)];
    const HBRUSH grid = ::CreateSolidBrush(RGB(227, 227, 227));
    const HFONT font = ::CreateFontW(ScaleX(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    // The old font is selected back at the end, before the new one is deleted, because GDI does
    // not delete an object properly while a DC still holds it. The font and brush are made anew
    // for each painted cell, so a return added below must release both.
    const auto oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    // Two copies of the cell rectangle: the grid frame is shifted left a little, while the text
    // position must not move with it.
    RECT frame = *rect;
    RECT text = *rect;
    std::wstring shown;
    if (column == 0) {
        DrawCheckBitmap(dc, CVKTCtrlConfig::m_shCheck[line.checked ? 1 : 0][0], rect->left + 2, rect->top + 4);
        ::OffsetRect(&frame, -1, 0);
        // Leaves room for the check box. The division is in whole numbers: an image width of 104
        // adds 13 pixels, and a width below 8 adds none.
        text.left += ScaleX(20) + GetBatchCheckMetrics().width / 8;
        shown = CellText(platform::FormatW(L"%s", line.Name.c_str()));
    } else {
        ::OffsetRect(&frame, -3, 0);
        shown = CellText(platform::FormatW(L"  %s", line.BRCode.c_str()));
    }
    ::FrameRect(dc, &frame, grid);
    ::DrawTextW(dc, shown.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
    ::DeleteObject(grid);
}

void CDlgBatchOperation::OnRowClicked()
{
    // The cell's x is the column and its y is the row. The check box is in column 0, so clicks in
    // other columns change nothing.
    const POINT cell = m_rowList.GetNowDownCell();
    if (cell.x != 0) return;
    const POINT at = m_rowList.GetXOffsetCell();
    const int h = GetBatchCheckMetrics().height;
    // The box is treated as a square with the image height as its side, measured from the cell's
    // corner. With h = 13, x from 2 to 15 and y from 3 to 16 count as hits, both ends included.
    if (at.x < 2 || at.x > h + 2 || at.y < 3 || at.y > h + 3) return;
    if (cell.y < 0 || cell.y >= static_cast<int>(m_rows.size())) return;
    BatchRow& row = m_rows[static_cast<std::size_t>(cell.y)];
    row.checked = row.checked ? 0 : 1;
    UpdateChecked();
    // The list holds no check state of its own, so it has to be repainted to show the new one.
    m_rowList.Invalidate(TRUE);
}

LRESULT CDlgBatchOperation::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == OwnerDrawListMsg) {
        // Several owner-drawn lists could send this message, so the sender in lParam is compared
        // with the dialog's own list. Other notifications are answered with 0 and go no further.
        if (wParam == 1 && reinterpret_cast<CVkOwnerDrawList*>(lParam) == &m_rowList) OnRowClicked();
        return 0;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

void CDlgBatchOperation::OnBatchDelete()
{
    if (!DeletesFromBlock()) return;
    if (m_checked.size() == 0) {
        VKUI_MsgBox(this, L"请选中要删除的合约！", L"提示", 0, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // No is the default: a run nobody answers deletes nothing.
    if (VKUI_MsgBox(nullptr, L"确认删除选中的合约吗？", L"提示", 0, MB_YESNO | MB_ICONQUESTION | MB_TOPMOST | MB_DEFBUTTON2) !=
        IDYES)
        return;
    const auto data = BlockData();
    const BlockRef block = data ? data->FindBlock(m_blockId) : BlockRef();
    // Without the service or the block nothing has been changed yet, so the rows and their checks
    // stay as they are.
    if (!block) return;
    // The removed stocks are collected as keys, so the filter below compares contracts by STKPTR
    // equality and does not depend on how their JSON is written.
    std::vector<Veko::STKPTR> removed;
    for (const Json::Value& element : m_checked) {
        Veko::STKPTR key(-1, L"", -1, -1);
        key.FromJson(element);
        block->RemoveStock(key);
        removed.push_back(key);
    }
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& element : m_stocks) {
        Veko::STKPTR key(-1, L"", -1, -1);
        key.FromJson(element);
        if (std::find(removed.begin(), removed.end(), key) == removed.end()) kept.append(element);
    }
    // The stocks are replaced before LoadRows, which rebuilds the rows from them. With five known
    // stocks and two checked, three unchecked rows remain.
    m_stocks = kept;
    m_checked = Json::Value(Json::arrayValue);
    LoadRows();
    m_rowList.Invalidate(TRUE);
    data->SaveCustomBlocks();
    // Sent after the save, so whoever reacts to the message finds the removal already stored.
    SendCustomBlockChanged(block->GetIdentity());
}

void CDlgBatchOperation::OnSize(UINT, int cx, int)
{
    Default();
    CWnd* frame = GetDlgItem(FrameId);
    if (!frame) return;
    RECT place {};
    frame->GetWindowRect(&place);
    ScreenToClient(&place);
    // Just the left and right edges follow the dialog; top and bottom keep their present values. A
    // client width of 400 puts the frame from 5 to 395, and the list is laid over the same
    // rectangle.
    place.left = 5;
    place.right = cx - 5;
    frame->MoveWindow(&place);
    if (m_rowList.GetSafeHwnd()) m_rowList.MoveWindow(&place);
}

}  // namespace zrtools
