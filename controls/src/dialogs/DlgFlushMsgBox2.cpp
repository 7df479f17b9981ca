#include "controls/DlgFlushMsgBox2.h"

#include <algorithm>

#include "dialogs/DialogResources.h"
#include "dialogs/MessageText.h"
#include "dialogs/OpenDialogs.h"
#include "platform/module.h"
#include "platform/winuser_dc.h"

namespace {

constexpr wchar_t TextFace[] = L"宋体";
constexpr int TextHeight = 14;
constexpr int RunGap = 16;
constexpr int TextLeft = 60;
constexpr int TextTop = 20;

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
    if (m_hUser32) ::FreeLibrary(m_hUser32);
}

CDlgFlushMsgBox2::SetLayeredAttributes CDlgFlushMsgBox2::LayeredAttributes() const
{
    if (!m_hUser32) return nullptr;
    return reinterpret_cast<SetLayeredAttributes>(::GetProcAddress(m_hUser32, "SetLayeredWindowAttributes"));
}

BOOL CDlgFlushMsgBox2::OnInitDialog()
{
    CShadowDlg::OnInitDialog();
    SetWindowText(m_caption.c_str());
    SIZE size {};
    GetMaxWidthAndTotalHeight(size);
    MoveDialog(size);
    m_nAlpha = FirstAlpha;
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(GetExStyle() ^ WS_EX_LAYERED));
    if (const SetLayeredAttributes set = LayeredAttributes()) set(m_hWnd, 0, static_cast<BYTE>(m_nAlpha), LWA_ALPHA);
    for (UINT_PTR id = 1; id <= LastTimer; ++id) SetTimer(id, static_cast<UINT>(id * TimerStepMs));
    return TRUE;
}

void CDlgFlushMsgBox2::GetMaxWidthAndTotalHeight(SIZE& size)
{
    size = SIZE {};
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    if (m_nForm == 2) {
        for (const zrctrls::TextRun& run : zrctrls::ReadTextRuns(m_runs)) {
            zrctrls::RunFontScope font(dc, zrctrls::CreateRunFont(run.size, run.weight, run.face));
            zrctrls::MeasureLines(dc, run.lines, size.cx, size.cy);
            size.cy += RunGap;
        }
    } else {
        zrctrls::RunFontScope font(dc, zrctrls::CreateRunFont(TextHeight, FW_NORMAL, TextFace));
        zrctrls::MeasureLines(dc, zrctrls::MessageLines(m_strText.GetString()), size.cx, size.cy);
    }
    ::ReleaseDC(m_hWnd, dc);
}

void CDlgFlushMsgBox2::MoveDialog(SIZE size)
{
    const SIZE box = zrctrls::FitWorkArea(m_hWnd, SIZE { std::max<LONG>(size.cx, 180) + 110, size.cy + 40 });
    SetWindowPos(nullptr, 0, 0, box.cx, box.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
}

void CDlgFlushMsgBox2::OnPaint()
{
    CPaintDC dc(this);
    RECT client {};
    GetClientRect(&client);
    ::SetBkMode(dc, TRANSPARENT);
    int y = TextTop;
    if (m_nForm == 2) {
        for (const zrctrls::TextRun& run : zrctrls::ReadTextRuns(m_runs)) {
            if (y >= client.bottom) break;
            zrctrls::RunFontScope font(dc, zrctrls::CreateRunFont(run.size, run.weight, run.face));
            ::SetTextColor(dc, run.color);
            y = zrctrls::DrawLines(dc, run.lines, TextLeft, y, client.bottom) + RunGap;
        }
        return;
    }
    zrctrls::RunFontScope font(dc, zrctrls::CreateRunFont(TextHeight, FW_NORMAL, TextFace));
    ::SetTextColor(dc, m_clrText);
    zrctrls::DrawLines(dc, zrctrls::MessageLines(m_strText.GetString()), TextLeft, y, client.bottom);
}

void CDlgFlushMsgBox2::OnTimer(UINT_PTR id)
{
    if (id >= LastTimer) {
        KillTimer(id);
        // Destroys and deletes this box when the registry holds it: nothing of it is touched after.
        zrctrls::OpenNotices2().Close(this);
        return;
    }
    m_nAlpha -= FadeStep;
    if (const SetLayeredAttributes set = LayeredAttributes())
        set(m_hWnd, 0, static_cast<BYTE>(std::max(m_nAlpha, 0)), LWA_COLORKEY | LWA_ALPHA);
    KillTimer(id);
    CShadowDlg::OnTimer(id);
}
