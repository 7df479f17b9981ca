/*
 * Shows a plain or styled message in a shadowed box that fades and closes by itself. OnInitDialog
 * hands the caption, content and schedule to OpenNotice, and each timer tick goes through
 * FadeNoticeStep until that reports the end, when the OpenNotices2 registry closes the box.
 * Measuring and painting both take their content from Body.
 */
#include "controls/DlgFlushMsgBox2.h"

#include "dialogs/DialogResources.h"
#include "dialogs/MessageText.h"
#include "dialogs/NoticeSteps.h"
#include "dialogs/OpenDialogs.h"
#include "platform/module.h"

namespace {

// Used for opening and for every tick: the timers that are started and the steps that answer them
// must follow the same schedule.
constexpr zrctrls::FadeSchedule DlgFlushMsgBox2Fading { CDlgFlushMsgBox2::FirstAlpha, CDlgFlushMsgBox2::FadeStep, CDlgFlushMsgBox2::LastTimer, CDlgFlushMsgBox2::TimerStepMs,
                                         false };

}  // namespace

BEGIN_MESSAGE_MAP(CDlgFlushMsgBox2, CShadowDlg)
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgFlushMsgBox2::CDlgFlushMsgBox2(CWnd* parent, const CString& text, const CString& caption, COLORREF color)
    : CShadowDlg(TemplateId, parent), m_caption(caption.GetString()), m_strText(text), m_clrText(color),
      m_hUser32(::LoadLibraryW(L"User32.DLL"))
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CDlgFlushMsgBox2::CDlgFlushMsgBox2(CWnd* parent, const Json::Value& runs, const CString& caption)
    : CShadowDlg(TemplateId, parent), m_runs(runs), m_caption(caption.GetString()),
      m_hUser32(::LoadLibraryW(L"User32.DLL")), m_nForm(2)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CDlgFlushMsgBox2::~CDlgFlushMsgBox2()
{
    // Gives back the reference taken by the constructor; a failed load left null and has nothing
    // to release.
    if (m_hUser32) ::FreeLibrary(m_hUser32);
}

BOOL CDlgFlushMsgBox2::OnInitDialog()
{
    CShadowDlg::OnInitDialog();
    zrctrls::OpenNotice(*this, m_caption, Body(), m_hUser32, m_nAlpha, DlgFlushMsgBox2Fading);
    return TRUE;
}

zrctrls::NoticeBody CDlgFlushMsgBox2::Body() const
{
    // Form 2, set by the constructor that takes runs, selects m_runs. They are passed by address,
    // so the result is valid only while this box exists.
    return { m_nForm == 2, &m_runs, m_strText.GetString(), m_clrText, zrctrls::MessageLineChars };
}

void CDlgFlushMsgBox2::GetMaxWidthAndTotalHeight(SIZE& size) { size = zrctrls::MeasureNotice(m_hWnd, Body()); }

void CDlgFlushMsgBox2::MoveDialog(SIZE size) { zrctrls::PlaceNotice(*this, size); }

void CDlgFlushMsgBox2::OnPaint()
{
    CPaintDC dc(this);
    RECT client {};
    GetClientRect(&client);
    zrctrls::PaintNotice(dc, client, Body());
}

void CDlgFlushMsgBox2::OnTimer(UINT_PTR id)
{
    if (!zrctrls::FadeNoticeStep(*this, id, m_hUser32, m_nAlpha, DlgFlushMsgBox2Fading)) {
        // Destroys and deletes this box when the registry holds it: nothing of it is touched after.
        zrctrls::OpenNotices2().Close(this);
        return;
    }
    // Reached only while the box is still open; after Close the base must not be called on it.
    CShadowDlg::OnTimer(id);
}
