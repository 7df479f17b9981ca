/*
 * Gives two dialog base classes, CVkDlg on CResizableDialog and CVkDlg2 on CResizableDialog2, the
 * same extras: a coloured background, an optional frame, remembered focus and a string parameter
 * map. Most of the work lies in the shared dialogs helpers, which get the window and the stored
 * settings. Setters only store values, and the paint and erase handlers read them at the next
 * repaint. The two classes differ in their handling of Escape and Enter and in what they answer to
 * an erase.
 */
#include "controls/VkDlg.h"

#include "DialogSteps.h"
#include "sdk/util/DpiScale.h"

namespace {

// Through the target's own calls, so that a dialog overriding them sees every entry. A copy
// first: a dialog copied into itself keeps its parameters.
template <typename Dialog>
BOOL CopyParamsInto(const std::map<std::string, std::string>& params, Dialog* target)
{
    if (!target) return FALSE;
    const auto copy = params;
    // Replaces rather than merges: a target holding a and b, given a source with only a, ends with
    // only a. A null target changes nothing and gives FALSE.
    target->ClearAllParams();
    for (const auto& [key, value] : copy) target->AddParam(key, value);
    return TRUE;
}

std::string ParamOf(const std::map<std::string, std::string>& params, const std::string& key)
{
    // Uses find, as operator[] would insert the missing key. An absent key and an empty value look
    // the same to the caller.
    const auto found = params.find(key);
    return found == params.end() ? std::string() : found->second;
}

}  // namespace

// ---- CVkDlg ----

BEGIN_MESSAGE_MAP(CVkDlg, CResizableDialog)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CVkDlg::CVkDlg(UINT templateId, CWnd* parent) : CResizableDialog(templateId, parent) {}

// Only the template ID and the parent are used; the arguments before them are accepted and
// ignored.
CVkDlg::CVkDlg(UINT, int, UINT, UINT, UINT, UINT, UINT, UINT templateId, CWnd* parent)
    : CResizableDialog(templateId, parent)
{
}

CVkDlg::~CVkDlg() = default;

INT_PTR CVkDlg::DoModal()
{
    // Set before the base call, which returns only when the dialog has closed, so code that runs
    // while it is open sees the flag.
    m_bModal = TRUE;
    return CResizableDialog::DoModal();
}

// Dialog resource IDs have 16 bits, so higher bits are cut off: 0x12345 becomes 0x2345.
BOOL CVkDlg::Create(UINT templateId, CWnd* parent) { return CResizableDialog::Create(templateId & 0xFFFF, parent); }

BOOL CVkDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    // Repeats the step from PreSubclassWindow, which runs before the template's controls have been
    // created; by now they exist.
    dialogs::StripChildStyles(m_hWnd);
    return TRUE;
}

void CVkDlg::PreSubclassWindow()
{
    dialogs::StripChildStyles(m_hWnd);
    CResizableDialog::PreSubclassWindow();
}

// Reports success whatever the base call returned, so callers cannot detect a failed destruction
// from the result.
BOOL CVkDlg::DestroyWindow()
{
    CResizableDialog::DestroyWindow();
    return TRUE;
}

BOOL CVkDlg::PreTranslateMessage(MSG* msg) { return CResizableDialog::PreTranslateMessage(msg); }

LRESULT CVkDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CResizableDialog::WindowProc(message, wParam, lParam);
}

void CVkDlg::SetWindowTextW(LPCWSTR text) { SetWindowText(text); }
// Does not repaint; the colour shows at the next erase.
void CVkDlg::SetBackgroundColor(COLORREF color) { m_clrBackground = color; }
void CVkDlg::SetLastFocus() { dialogs::FocusLastOrSelf(*this, m_hLastFocus); }
BOOL CVkDlg::IsFocusInWnd() const { return dialogs::IsAtOrBelow(::GetFocus(), m_hWnd); }
BOOL CVkDlg::IsFocusInWnd(HWND target) const { return dialogs::IsAtOrBelow(::GetFocus(), target); }
// Unlike the other two overloads, this one does not ask for the current focus: the search starts
// at the given window, with this dialog's window as its limit.
BOOL CVkDlg::IsFocusInWnd(HWND start, HWND target) const { return dialogs::ReachesBefore(start, target, m_hWnd); }

void CVkDlg::InitFrame() { dialogs::InvalidateFrame(*this, m_nFrameWidth); }
void CVkDlg::AddParam(const std::string& key, const std::string& value) { m_params[key] = value; }
std::string CVkDlg::GetParam(const std::string& key) { return ParamOf(m_params, key); }
void CVkDlg::EraseParam(const std::string& key) { m_params.erase(key); }
void CVkDlg::ClearAllParams() { m_params.clear(); }
BOOL CVkDlg::CopyParam(CVkDlg* target) { return CopyParamsInto(m_params, target); }

// Stores the settings without a repaint. InitFrame invalidates the frame using the width held at
// that time, so it belongs after this call.
void CVkDlg::SetDrawFrame(int draw, COLORREF color, LONG width)
{
    m_bDrawFrame = draw;
    m_clrFrame = color;
    m_nFrameWidth = width;
}

BOOL CVkDlg::OnEraseBkgnd(CDC* dc)
{
    // The result is dropped and TRUE returned, so Windows treats the background as erased in any
    // case.
    dialogs::FillBackground(*this, dc, m_clrBackground);
    return TRUE;
}

void CVkDlg::OnSize(UINT type, int cx, int cy)
{
    CResizableDialog::OnSize(type, cx, cy);
    // The whole client area is invalidated because the frame follows the edges; repainting only
    // the newly exposed strip would leave the old frame lines behind.
    Invalidate(TRUE);
}

void CVkDlg::OnPaint() { dialogs::PaintFrame(*this, m_bDrawFrame, m_clrFrame, m_nFrameWidth); }

void CVkDlg::OnSetFocus(CWnd*)
{
    // The default handling runs only when focus could not be given back to the remembered window.
    if (!dialogs::RestoreFocus(m_hLastFocus)) Default();
}

void CVkDlg::OnLButtonDown(UINT, CPoint) { Default(); }

// ---- CVkDlg2 ----

BEGIN_MESSAGE_MAP(CVkDlg2, CResizableDialog2)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CVkDlg2::CVkDlg2(UINT templateId, CWnd* parent) : CResizableDialog2(templateId, parent), m_dScale(GetDpiScaleX()) {}

// Ignores the arguments before the template ID, as in CVkDlg, but also sets the frame width to 0.
CVkDlg2::CVkDlg2(UINT, int, UINT, UINT, UINT, UINT, UINT, UINT templateId, CWnd* parent)
    : CResizableDialog2(templateId, parent), m_nFrameWidth(0)
{
}

CVkDlg2::~CVkDlg2() = default;

INT_PTR CVkDlg2::DoModal()
{
    m_bModal = TRUE;
    return CResizableDialog2::DoModal();
}

BOOL CVkDlg2::Create(UINT templateId, CWnd* parent) { return CResizableDialog2::Create(templateId & 0xFFFF, parent); }

BOOL CVkDlg2::OnInitDialog()
{
    CResizableDialog2::OnInitDialog();
    // Run again once the controls exist, for the same reason as in CVkDlg.
    dialogs::StripChildStyles(m_hWnd);
    return TRUE;
}

void CVkDlg2::PreSubclassWindow()
{
    dialogs::StripChildStyles(m_hWnd);
    CResizableDialog2::PreSubclassWindow();
}

BOOL CVkDlg2::DestroyWindow()
{
    CResizableDialog2::DestroyWindow();
    return TRUE;
}

BOOL CVkDlg2::PreTranslateMessage(MSG* msg)
{
    // FALSE keeps Escape and Enter from becoming IDCANCEL and IDOK, so neither key closes the
    // dialog by itself; the message is still dispatched to the focused control. Other messages go
    // straight to CDialogEx, past CResizableDialog2.
    if (msg && msg->message == WM_KEYDOWN && (msg->wParam == static_cast<WPARAM>(VK_ESCAPE) || msg->wParam == static_cast<WPARAM>(VK_RETURN))) return FALSE;
    return CDialogEx::PreTranslateMessage(msg);
}

LRESULT CVkDlg2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CResizableDialog2::WindowProc(message, wParam, lParam);
}

void CVkDlg2::SetWindowTextW(LPCWSTR text) { SetWindowText(text); }
void CVkDlg2::SetBackgroundColor(COLORREF color) { m_clrBackground = color; }
void CVkDlg2::SetLastFocus() { dialogs::FocusLastOrSelf(*this, m_hLastFocus); }
BOOL CVkDlg2::IsFocusInWnd() const { return dialogs::IsAtOrBelow(::GetFocus(), m_hWnd); }
BOOL CVkDlg2::IsFocusInWnd(HWND target) const { return dialogs::IsAtOrBelow(::GetFocus(), target); }
BOOL CVkDlg2::IsFocusInWnd(HWND start, HWND target) const { return dialogs::ReachesBefore(start, target, m_hWnd); }

void CVkDlg2::InitFrame() { dialogs::InvalidateFrame(*this, m_nFrameWidth); }
void CVkDlg2::ClearAllParams() { m_params.clear(); }
// Goes through the target's ClearAllParams and AddParam, so a change to either also affects
// copying.
BOOL CVkDlg2::CopyParam(CVkDlg2* target) { return CopyParamsInto(m_params, target); }
void CVkDlg2::EraseParam(const std::string& key) { m_params.erase(key); }
std::string CVkDlg2::GetParam(const std::string& key) { return ParamOf(m_params, key); }
void CVkDlg2::AddParam(const std::string& key, const std::string& value) { m_params[key] = value; }

void CVkDlg2::SetDrawFrame(int draw, COLORREF color, LONG width)
{
    m_bDrawFrame = draw;
    m_clrFrame = color;
    m_nFrameWidth = width;
}

// Passes on whether the fill took place. FALSE tells Windows that the background still needs
// erasing, where CVkDlg claims it done regardless.
BOOL CVkDlg2::OnEraseBkgnd(CDC* dc) { return dialogs::FillBackground(*this, dc, m_clrBackground) ? TRUE : FALSE; }

void CVkDlg2::OnSize(UINT type, int cx, int cy)
{
    CResizableDialog2::OnSize(type, cx, cy);
    // Needed for the frame, which has to be drawn afresh along the new edges.
    Invalidate(TRUE);
}

void CVkDlg2::OnPaint() { dialogs::PaintFrame(*this, m_bDrawFrame, m_clrFrame, m_nFrameWidth); }

void CVkDlg2::OnSetFocus(CWnd*)
{
    // m_hLastFocus is tried first, so that coming back to the dialog returns to the control last
    // used.
    if (!dialogs::RestoreFocus(m_hLastFocus)) Default();
}

void CVkDlg2::OnLButtonDown(UINT, CPoint) { Default(); }
