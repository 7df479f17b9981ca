/*
 * Shows notices in one of two layouts chosen by m_nMode: 1 is a single text with one button, 2 a
 * list of notices beside the text of the selected one. OnInitDialog reveals the controls of the
 * mode and fills them. In the list layout, the previous and next buttons and a click in the list
 * set m_nCurIndex and then call ShowNotice, which updates the text, source, title and expiry line.
 * PlaceText sizes the text box against the list, at the start and after each resize.
 */
#include "controls/DlgNotice.h"

#include "dialogs/DialogResources.h"
#include "platform/crt.h"
#include "platform/winuser_controls.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr int TextGap = 2;

// yyyymmdd as text or as a whole number; anything else is no deadline.
int DeadlineOf(const Json::Value& notice)
{
    const Json::Value value = JsonGetValue(notice, L"DeadLine", Json::Value());
    // Text that does not start with a number gives 0, which ShowNotice treats as no deadline.
    if (value.isString()) return _wtoi(value.asString().c_str());
    return JsonGetInt(notice, L"DeadLine", 0);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNotice, CVkDlg)
ON_WM_SIZE()
ON_BN_CLICKED(CDlgNotice::IdSingleOk, OnOk)
ON_BN_CLICKED(IDOK, OnOk)
ON_BN_CLICKED(CDlgNotice::IdPrevious, OnPrevious)
ON_BN_CLICKED(CDlgNotice::IdNext, OnNext)
ON_LBN_SELCHANGE(CDlgNotice::IdList, OnSelectNotice)
END_MESSAGE_MAP()

CDlgNotice::CDlgNotice() : CVkDlg(TemplateId, nullptr)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CDlgNotice::~CDlgNotice() = default;

void CDlgNotice::DoDataExchange(CDataExchange* dx)
{
    CVkDlg::DoDataExchange(dx);
    DDX_Control(dx, IdSingleOk, m_btnSingleOk);
    DDX_Control(dx, IDOK, m_btnOk);
    DDX_Control(dx, IdPrevious, m_btnPrevious);
    DDX_Control(dx, IdNext, m_btnNext);
    DDX_Control(dx, IdList, m_list);
    DDX_Control(dx, IdText, m_edit);
    DDX_Control(dx, IdSourceLabel, m_stSourceLabel);
    DDX_Control(dx, IdSource, m_stSource);
    DDX_Control(dx, IdExpiry, m_stExpiry);
}

// Anything but an array counts as no notices, so the index checks and both step buttons need no
// type test of their own.
int CDlgNotice::NoticeCount() const { return m_notices.isArray() ? static_cast<int>(m_notices.size()) : 0; }

BOOL CDlgNotice::OnInitDialog()
{
    CVkDlg::OnInitDialog();
    AddAnchor(IdExpiry, TOP_RIGHT);
    AddAnchor(IdList, TOP_LEFT, BOTTOM_LEFT);
    AddAnchor(IdSingleOk, BOTTOM_CENTER);
    AddAnchor(IdPrevious, BOTTOM_RIGHT);
    AddAnchor(IdNext, BOTTOM_RIGHT);
    AddAnchor(IDOK, BOTTOM_RIGHT);
    if (m_nMode == 1) {
        m_edit.ShowWindow(SW_SHOW);
        m_btnSingleOk.ShowWindow(SW_SHOW);
        PlaceText();
        m_edit.SetWindowText(m_strContent);
        SetWindowText(m_strCaption);
    } else if (m_nMode == 2) {
        for (CWnd* control : std::initializer_list<CWnd*> { &m_stSourceLabel, &m_stSource, &m_stExpiry, &m_list, &m_edit,
                                                            &m_btnPrevious, &m_btnNext, &m_btnOk })
            control->ShowWindow(SW_SHOW);
        PlaceText();
        for (int i = 0; i < NoticeCount(); ++i)
            m_list.AddString(JsonGetWString(m_notices[static_cast<Json::ArrayIndex>(i)], L"Caption", L"").c_str());
        // Selecting by code sends no LBN_SELCHANGE, so the first notice has to be shown by an
        // explicit call.
        m_list.SetCurSel(0);
        if (m_nCurIndex >= 0 && m_nCurIndex < NoticeCount()) ShowNotice(m_nCurIndex);
    }
    return TRUE;
}

void CDlgNotice::PlaceText()
{
    // WM_SIZE can arrive while the dialog is being created, before the controls are attached.
    if (!m_edit.GetSafeHwnd() || !m_list.GetSafeHwnd()) return;
    RECT client {}, list {};
    GetClientRect(&client);
    m_list.GetWindowRect(&list);
    ScreenToClient(&list);
    // Both layouts take their measures from the list, so its window is needed in mode 1 too. In
    // mode 2, a list ending at 150 in a client 500 wide puts the text at 152 with a width of 348.
    if (m_nMode == 1) m_edit.MoveWindow(0, 0, client.right, list.bottom);
    else if (m_nMode == 2) m_edit.MoveWindow(list.right + TextGap, list.top, client.right - list.right - TextGap, list.bottom - list.top);
}

void CDlgNotice::ShowNotice(int index)
{
    if (index < 0 || index >= NoticeCount()) return;
    // Keeps the list in step when the change came from a button; m_nCurIndex is left to the
    // caller.
    m_list.SetCurSel(index);
    const Json::Value& notice = m_notices[static_cast<Json::ArrayIndex>(index)];
    const CString caption = JsonGetWString(notice, L"Caption", L"").c_str();
    const CString source = JsonGetWString(notice, L"Source", L"").c_str();
    const int deadline = DeadlineOf(notice);
    m_strContent = JsonGetWString(notice, L"Content", L"").c_str();

    m_stSource.SetWindowTextW(source);
    m_stSource.Invalidate(TRUE);
    m_edit.SetWindowText(m_strContent);
    // A notice without a caption leaves the window title as it stands.
    if (!caption.IsEmpty()) SetWindowText(caption);
    if (deadline < 1) {
        m_stExpiry.ShowWindow(SW_HIDE);
        return;
    }
    CString expiry;
    // 20240315 splits into 20240315 / 10000 = 2024, 315 / 100 = 3 and 20240315 % 100 = 15, shown
    // as 2024, 03 and 15.
    expiry.Format(L"本公告将于%d年%02d月%02d日后无效", deadline / 10000, deadline % 10000 / 100, deadline % 100);
    m_stExpiry.SetWindowTextW(expiry);
    m_stExpiry.Invalidate(TRUE);
    m_stExpiry.ShowWindow(SW_SHOW);
}

void CDlgNotice::OnOk() { CDialog::OnOK(); }

void CDlgNotice::OnPrevious()
{
    const int count = NoticeCount();
    if (count == 0) return;
    // Wraps at the start: with three notices, index 0 becomes 3 - 1 = 2, and index 2 becomes 1.
    m_nCurIndex = (m_nCurIndex > 0 ? m_nCurIndex : count) - 1;
    ShowNotice(m_nCurIndex);
}

void CDlgNotice::OnNext()
{
    const int count = NoticeCount();
    if (count == 0) return;
    // Wraps at the end: with three notices, index 2 would become 3 and goes to 0 instead.
    m_nCurIndex = m_nCurIndex + 1 >= count ? 0 : m_nCurIndex + 1;
    ShowNotice(m_nCurIndex);
}

void CDlgNotice::OnSelectNotice()
{
    const int selected = m_list.GetCurSel();
    // GetCurSel gives a negative value when nothing is selected; the current notice then stays.
    if (selected < 0) return;
    m_nCurIndex = selected;
    ShowNotice(selected);
}

void CDlgNotice::OnSize(UINT type, int cx, int cy)
{
    CVkDlg::OnSize(type, cx, cy);
    // After the base has handled the new size, so that the list is measured where it then stands.
    PlaceText();
}
