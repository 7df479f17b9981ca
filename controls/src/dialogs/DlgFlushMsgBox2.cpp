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
    auto measure = [&](const std::vector<std::wstring>& lines) {
        for (const std::wstring& line : lines) {
            const SIZE extent = zrctrls::LineExtent(dc, line);
            size.cx = std::max(size.cx, extent.cx);
            size.cy += extent.cy;
        }
    };
    if (m_nForm == 2) {
        for (const zrctrls::TextRun& run : zrctrls::ReadTextRuns(m_runs)) {
            const HFONT font = zrctrls::CreateRunFont(run.size, run.weight, run.face);
            const platform::AnyGdiObject old = ::SelectObject(dc, font);
            measure(run.lines);
            ::SelectObject(dc, old);
            ::DeleteObject(font);
            size.cy += RunGap;
        }
    } else {
        const HFONT font = zrctrls::CreateRunFont(TextHeight, FW_NORMAL, TextFace);
        const platform::AnyGdiObject old = ::SelectObject(dc, font);
        measure(zrctrls::MessageLines(m_strText.GetString()));
        ::SelectObject(dc, old);
        ::DeleteObject(font);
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
    // Lines below the client are not drawn: a long text costs nothing beyond what shows.
    auto draw = [&](const std::vector<std::wstring>& lines) {
        for (const std::wstring& line : lines) {
            if (y >= client.bottom) return;
            const SIZE extent = zrctrls::LineExtent(dc, line);
            zrctrls::DrawLine(dc, line, TextLeft, y, extent);
            y += extent.cy;
        }
    };
    if (m_nForm == 2) {
        for (const zrctrls::TextRun& run : zrctrls::ReadTextRuns(m_runs)) {
            if (y >= client.bottom) break;
            const HFONT font = zrctrls::CreateRunFont(run.size, run.weight, run.face);
            const platform::AnyGdiObject old = ::SelectObject(dc, font);
            ::SetTextColor(dc, run.color);
            draw(run.lines);
            ::SelectObject(dc, old);
            ::DeleteObject(font);
            y += RunGap;
        }
        return;
    }
    const HFONT font = zrctrls::CreateRunFont(TextHeight, FW_NORMAL, TextFace);
    const platform::AnyGdiObject old = ::SelectObject(dc, font);
    ::SetTextColor(dc, m_clrText);
    draw(zrctrls::MessageLines(m_strText.GetString()));
    ::SelectObject(dc, old);
    ::DeleteObject(font);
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
