/*
 * Runs a numeric field with a painted spin knob. The knob is no window but a rectangle that OnSize
 * lays out, OnEraseBkgnd draws and OnLButtonDown tests. Step reads the field's text, changes the
 * number and writes it back; steps and typing both end in NotifyChange, which sends the parent an
 * edit-change command under editId.
 */
#include "options/strategy/widgets/SpinEdit.h"

#include "dialogs/ZRFuncDialogTemplates.h"
#include "options/strategy/common/StgyTheme.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {

BEGIN_MESSAGE_MAP(CSpinEdit, CDialogEx)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_EN_CHANGE(4036, OnEditChange)
END_MESSAGE_MAP()

CSpinEdit::CSpinEdit(double doubleStep, int mode, int intStep, CWnd* parent)
    : CDialogEx(TemplateId, parent), mode(mode), doubleStep(doubleStep), intStep(intStep)
{
    m_lpDialogTemplate = ZRFuncDialogTemplate(TemplateId);
}

CSpinEdit::~CSpinEdit()
{
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CSpinEdit::Create(CWnd* parent) { return CreateIndirect(ZRFuncDialogTemplate(TemplateId), parent) && GetSafeHwnd(); }

int CSpinEdit::OnCreate(LPCREATESTRUCT)
{
    if (static_cast<int>(Default()) == -1) return -1;
    const RECT none {};
    // Created without a size; OnSize gives it its place.
    edit.Create(editStyle, none, this, static_cast<UINT>(editId));
    return 0;
}

void CSpinEdit::OnSize(UINT, int cx, int cy)
{
    Default();
    const double x = GetDpiScaleX(), y = GetDpiScaleY();
    const int one = static_cast<int>(1 * x), knob = static_cast<int>(10 * x);
    knobRect = { cx - knob, 0, cx, cy };
    // Leaves room for a border around the field. At 100% scaling a client of 80 by 20 gives a knob
    // from x 70 to 80 and a field from (1, 1) to (69, 18).
    editRect = { one, static_cast<int>(1 * y), one + cx - static_cast<int>(2 * x) - knob,
                 static_cast<int>(1 * y) + cy - static_cast<int>(3 * y) };
    if (edit.GetSafeHwnd()) edit.MoveWindow(&editRect, TRUE);
}

BOOL CSpinEdit::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    const HDC hdc = dc->GetSafeHdc();
    // Fills the whole client; what the field and the knob image leave uncovered remains visible as
    // the border.
    if (QuoteTheme.borderBrush) ::FillRect(hdc, &client, QuoteTheme.borderBrush);
    if (Gdiplus::Bitmap* image = StgyTheme.ImgKnob) {
        const int width = knobRect.right - knobRect.left;
        const int height = static_cast<int>(image->GetHeight() * GetDpiScaleY());
        const int top = knobRect.top + ((knobRect.bottom - knobRect.top) - height) / 2;
        Gdiplus::Graphics graphics(hdc);
        graphics.DrawImage(image, Gdiplus::Rect(knobRect.left, top, width, height), 0, 0, static_cast<INT>(image->GetWidth()),
                           static_cast<INT>(image->GetHeight()), Gdiplus::UnitPixel);
    }
    return TRUE;
}

void CSpinEdit::OnLButtonDown(UINT, CPoint point)
{
    if (!::PtInRect(&knobRect, point)) {
        Default();
        return;
    }
    // On a knob 20 high, y from 0 to 9 steps up and from 10 on steps down.
    Step(point.y < knobRect.top + (knobRect.bottom - knobRect.top) / 2);
}

void CSpinEdit::Step(bool up)
{
    CString text;
    edit.GetWindowText(text);
    // The field may report the new text itself: the step tells the parent once.
    m_stepping = true;
    if (mode == WholeNumbers) {
        int value = _wtoi(text.GetString()) + (up ? intStep : -intStep);
        // Stepping down from 5 by 5 gives 0, which is put back to 5. Text that is no number reads
        // as 0, so the first step up gives one step.
        if (!allowNonPositive && value <= 0) value = intStep;
        edit.SetWindowText(platform::FormatW(L"%d", value).c_str());
    } else {
        double value = _wtof(text.GetString()) + (up ? doubleStep : -doubleStep);
        // Compared with Epsilon instead of 0, because subtracting decimals can leave a tiny rest
        // above zero.
        if (!allowNonPositive && value < Epsilon) value = doubleStep;
        // The inner call builds the format, the outer one uses it: 2 decimals make "%.2lf", and
        // 1.5 is written as 1.50.
        edit.SetWindowText(platform::FormatW(platform::FormatW(L"%%.%dlf", decimals).c_str(), value).c_str());
    }
    m_stepping = false;
    NotifyChange();
}

void CSpinEdit::OnEditChange()
{
    if (!m_stepping) NotifyChange();
}

void CSpinEdit::NotifyChange()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(editId), EN_CHANGE), static_cast<LPARAM>(edit.GetSafeHwnd()));
}

}  // namespace zrfunc::stgy
