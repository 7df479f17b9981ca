/*
 * Shows log lines in a two-column list of time and text. Rows enter through AddRow, which can also
 * hand them to the shared TradeLogStore. The right-click menu and the double click copy the text
 * of the row under the cursor into m_remembered, and the viewer opens on that copy, so it has to
 * be set before the show command runs. Export reads the rows back from the list control, so the
 * file holds what is on display, not what is stored.
 */
#include "tools/tradelog/DlgLog.h"

#include <ctime>
#include <fstream>

#include "platform/afx/afxmenu.h"
#include "platform/codec.h"
#include "platform/commctrl_listview.h"
#include "platform/paths.h"
#include "platform/winmenu.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"
#include "tools/tradelog/DlgShowContent.h"
#include "tools/tradelog/TradeLogStore.h"
#include "tools/tradelog/TradeLogTime.h"

namespace zrtools {

namespace {

constexpr int TimeColumnWidth = 140;
constexpr int TextColumnWidth = 600;

std::wstring DefaultCsvName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions: a tm_mon of 0 prints as
    // month 1. Month and day are not zero-padded.
    return FormatText(L"%d年%d月%d日日志报表.csv", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgLog, CDialogEx)
    ON_WM_SIZE()
    ON_NOTIFY(NM_RCLICK, CDlgLog::ListId, OnListRightClick)
    ON_NOTIFY(NM_DBLCLK, CDlgLog::ListId, OnListDoubleClick)
    ON_COMMAND(CDlgLog::ClearCommand, OnClear)
    ON_COMMAND(CDlgLog::ShowCommand, OnShow)
    ON_COMMAND(CDlgLog::ExportCommand, OnExport)
END_MESSAGE_MAP()

const platform::DialogTemplate& CDlgLog::Template()
{
    // Built on the first call and kept for the rest of the process, so the pointer CreatePage
    // passes on stays valid.
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 555, 178, WS_CHILD | DS_CONTROL | DS_SETFONT);
        t.Font(L"宋体", 9);
        t.Control(ListId, WC_LISTVIEWW, L"",
                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 0,
                  0, 555, 178);
        return t;
    }();
    return dialog;
}

// Pages share one template, so each gets its own control id only after its window exists. Returns
// false when the window cannot be created.
bool CDlgLog::CreatePage(CWnd* parent, UINT id)
{
    if (!CreateIndirect(&Template(), parent)) return false;
    SetDlgCtrlID(static_cast<int>(id));
    return true;
}

BOOL CDlgLog::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_list.SubclassDlgItem(ListId, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES);
    m_list.SetTextColor(RGB(0, 0, 0));
    m_list.InsertColumn(0, L"时间", LVCFMT_LEFT, TimeColumnWidth);
    m_list.InsertColumn(1, L"信息内容", LVCFMT_LEFT, TextColumnWidth);
    return TRUE;
}

void CDlgLog::OnSize(UINT, int cx, int cy)
{
    Default();
    // WM_SIZE can arrive during creation, before OnInitDialog has attached m_list.
    if (m_list.GetSafeHwnd()) m_list.MoveWindow(0, 0, cx, cy);
}

void CDlgLog::AddRow(const std::optional<std::wstring>& time, const Json::Value& meta, bool store,
                     const std::wstring& text)
{
    // A full list is emptied as a whole instead of losing its oldest row, so the new line becomes
    // row 0. Lines already handed to the store are not touched.
    if (m_rowCount >= RowLimit) ClearRows();
    // One stamp serves both the list and the store, so the two agree on the time.
    const std::wstring stamp = time ? *time : FormatLogTime();
    const int row = m_list.InsertItem(m_rowCount, stamp.c_str());
    m_list.SetItemText(row, 1, text.c_str());
    ++m_rowCount;
    // A null meta suppresses storing even when store is true; callers use that for lines without
    // an account.
    if (store && !meta.isNull())
        TradeLogStore::Instance().Append(JsonGetValue(meta, L"EAccount", Json::Value()), JsonGetInt(meta, L"Type", 0),
                                         stamp, text);
}

void CDlgLog::ClearRows()
{
    // The count is both the next insertion index and the value tested against RowLimit, so it must
    // go back to 0 together with the rows.
    m_rowCount = 0;
    m_list.DeleteAllItems();
}

void CDlgLog::ShowRowText()
{
    CDlgShowContent content(m_remembered, this);
    content.DoModal();
}

// Converts the current cursor position from screen to list client coordinates, as HitTest expects.
// The result is negative when no row lies there.
int CDlgLog::RowUnderCursor() const
{
    POINT cursor {};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_list.GetSafeHwnd(), &cursor);
    return m_list.HitTest(CPoint(cursor));
}

void CDlgLog::OnListRightClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    // An empty list or a click off the rows gives a negative row and no menu, so the commands are
    // offered only for a real row.
    const int row = m_list.GetItemCount() > 0 ? RowUnderCursor() : -1;
    if (row < 0) return;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    POINT cursor {};
    ::GetCursorPos(&cursor);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ClearCommand, L"清空列表");
    menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCWSTR>(nullptr));
    menu.AppendMenu(MF_STRING, ShowCommand, L"查看");
    menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCWSTR>(nullptr));
    menu.AppendMenu(MF_STRING, ExportCommand, L"数据导出");
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command, with 0 for a
    // dismissed menu. The row text is then remembered before SendMessage runs the handler, because
    // OnShow displays m_remembered.
    const UINT chosen = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, cursor.x, cursor.y, this);
    m_remembered = std::wstring(m_list.GetItemText(row, 1));
    if (chosen) SendMessage(WM_COMMAND, chosen, 0);
}

void CDlgLog::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (const int row = RowUnderCursor(); row >= 0) m_remembered = std::wstring(m_list.GetItemText(row, 1));
    ShowRowText();
}

void CDlgLog::OnClear() { ClearRows(); }
void CDlgLog::OnShow() { ShowRowText(); }
void CDlgLog::OnExport() { ExportCsv(); }

// Each line ends in a comma and each row is preceded by its line break, so the text has no final
// newline. A row with time 09:30 and text ok becomes "09:30,ok," under the header.
std::wstring CDlgLog::CsvText() const
{
    std::wstring text = L"时间,信息内容,";
    const int rows = m_list.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        text += L"\r\n";
        text += std::wstring(m_list.GetItemText(row, 0));
        text += L",";
        text += std::wstring(m_list.GetItemText(row, 1));
        text += L",";
    }
    return text;
}

void CDlgLog::ExportCsv()
{
    const std::wstring name = DefaultCsvName();
    CFileDialog dialog(FALSE, L"csv", name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       L"Chart Seperate Value (*.csv)|*.csv|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK) return;
    // Binary mode keeps the \r\n pairs from CsvText as they are, and trunc replaces an existing
    // file, which the save dialog has already asked about.
    std::ofstream file(platform::ToFileSystemPath(std::wstring(dialog.GetPathName())), std::ios::binary | std::ios::trunc);
    if (!file) return;
    // The length written is that of the GBK bytes, which differs from the count of wide characters
    // once Chinese text is present.
    const std::string bytes = platform::WideToGbk(CsvText());
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zrtools
