/*
 * Shows a message, either plain text in one colour or a list of styled runs, in a box that fades
 * and closes by itself. OnInitDialog measures the message, places the box and only then starts the
 * timers; those below LastTimer lower the alpha, and LastTimer closes the box through the
 * OpenNotices registry. Body feeds both measuring and painting, so the two work from the same
 * content and line length.
 */
#include "controls/DlgFlushMsgBox.h"

#include "dialogs/DialogResources.h"
#include "dialogs/MessageText.h"
#include "dialogs/NoticeSteps.h"
#include "dialogs/OpenDialogs.h"
#include "platform/module.h"

BEGIN_MESSAGE_MAP(CDlgFlushMsgBox, CDialogEx)
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgFlushMsgBox::CDlgFlushMsgBox(CWnd* parent, const Json::Value& runs, const CString& caption)
    : CDialogEx(TemplateId, parent), m_hUser32(::LoadLibraryW(L"User32.DLL")), m_runs(runs), m_nForm(2),
      m_caption(caption.GetString())
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CDlgFlushMsgBox::CDlgFlushMsgBox(CWnd* parent, const CString& text, const CString& caption, COLORREF color)
    : CDialogEx(TemplateId, parent), m_hUser32(::LoadLibraryW(L"User32.DLL")), m_strText(text),
      m_caption(caption.GetString()), m_clrText(color)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CDlgFlushMsgBox::~CDlgFlushMsgBox()
{
    // Pairs with the LoadLibraryW in either constructor; OnTimer needs the handle for as long as
    // the box fades.
    if (m_hUser32) ::FreeLibrary(m_hUser32);
}

BOOL CDlgFlushMsgBox::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetWindowText(m_caption.c_str());
    SIZE size {};
    GetMaxWidthAndTotalHeight(size);
    MoveDialog(size);
    m_nAlpha = FirstAlpha;
    zrctrls::StartFading(*this, m_hUser32, m_nAlpha, LastTimer, TimerStepMs);
    return TRUE;
}

zrctrls::NoticeBody CDlgFlushMsgBox::Body() const
{
    // Carries a pointer to m_runs, so the result must not outlive the box; callers build it afresh
    // for each use.
    return { m_nForm == 2, &m_runs, m_strText.GetString(), m_clrText, zrctrls::LongLineChars };
}

void CDlgFlushMsgBox::GetMaxWidthAndTotalHeight(SIZE& size) { size = zrctrls::MeasureNotice(m_hWnd, Body()); }

void CDlgFlushMsgBox::MoveDialog(SIZE size) { zrctrls::PlaceNotice(*this, size); }

void CDlgFlushMsgBox::OnPaint()
{
    CPaintDC dc(this);
    RECT client {};
    GetClientRect(&client);
    zrctrls::PaintNotice(dc, client, Body());
}

void CDlgFlushMsgBox::OnTimer(UINT_PTR id)
{
    if (id >= LastTimer) {
        KillTimer(id);
        // Destroys and deletes this box when the registry holds it: nothing of it is touched after.
        zrctrls::OpenNotices().Close(this);
        return;
    }
    // Without the system library the alpha stays where it was.
    if (m_hUser32) {
        m_nAlpha -= FadeStep;
        zrctrls::FadeTo(m_hWnd, m_hUser32, m_nAlpha);
    }
    // Each timer counts once. Windows repeats a timer until it is killed, and a second tick would
    // take FadeStep off again.
    KillTimer(id);
    Default();
}
