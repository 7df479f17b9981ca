#include "tools/shell/TipEdit.h"

#include "platform/afx/afxwin.h"
#include "platform/gdiplus.h"
#include "platform/wincaret.h"
#include "platform/winuser.h"
#include "sdk/ui/ThemeValues.h"

namespace zrtools {

namespace {

constexpr int LineLeft = 10;
constexpr int FirstLineTop = 30;
constexpr int LineHeight = 20;
constexpr int LineStep = 22;
constexpr int CornerGap = 10;

}  // namespace

BEGIN_MESSAGE_MAP(CTipEdit, CEdit)
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_SETFOCUS()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CTipEdit::PreSubclassWindow()
{
    if (GetSafeHwnd()) ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    CEdit::PreSubclassWindow();
}

int CTipEdit::OnCreate(LPCREATESTRUCT)
{
    return Default() == -1 ? -1 : 0;
}

void CTipEdit::OnMouseMove(UINT, CPoint)
{
    m_painted = 0;
    CRect window;
    GetWindowRect(&window);
    const int width = window.Width();
    const int height = window.Height();
    if (m_left) {
        MoveWindow(CornerGap, CornerGap, width, height, TRUE);
        m_left = 0;
    } else {
        MoveWindow(::GetSystemMetrics(SM_CXSCREEN) - width - CornerGap, CornerGap, width, height, TRUE);
        m_left = 1;
    }
    Default();
}

void CTipEdit::OnSetFocus(CWnd*)
{
    Default();
    ::HideCaret(GetSafeHwnd());
}

HBRUSH CTipEdit::CtlColor(CDC* dc, UINT)
{
    dc->SetBkMode(TRANSPARENT);
    return HBRUSH();
}

BOOL CTipEdit::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height());
    CBitmap* previousBitmap = memory.SelectObject(&bitmap);

    if (!m_pictureLoaded) {
        m_picture = GetSkinImage(L"框架图片资源", L"屏幕截图");
        m_pictureLoaded = true;
    }
    if (m_picture) {
        Gdiplus::Graphics graphics(memory.GetSafeHdc());
        graphics.DrawImage(m_picture, Gdiplus::Rect(0, 0, client.Width(), client.Height()), 0, 0,
                           static_cast<INT>(m_picture->GetWidth()), static_cast<INT>(m_picture->GetHeight()),
                           Gdiplus::UnitPixel);
    }

    LOGFONTW description = ParseFontText({});
    GetThemeFont(description, L"通用小汉字");
    CFont font;
    font.CreateFontIndirect(&description);
    CFont* previousFont = memory.SelectObject(&font);
    COLORREF textColor = RGB(46, 46, 46);
    GetThemeColor(textColor, L"弹窗文字颜色");
    memory.SetTextColor(textColor);
    memory.SetBkMode(TRANSPARENT);
    for (int line = 0; line < 5; ++line) {
        const int top = FirstLineTop + line * LineStep;
        CRect row(LineLeft, top, client.Width() - LineLeft, top + LineHeight);
        memory.DrawText(m_lines[line], &row, DT_SINGLELINE | DT_VCENTER);
    }

    dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previousFont);
    memory.SelectObject(previousBitmap);
    return TRUE;
}

// The picture and lines are painted here too: the erase comes only from a BeginPaint whose
// update asked for one, and a panel shown or uncovered without it would stay unpainted.
void CTipEdit::OnPaint()
{
    CPaintDC dc(this);
    OnEraseBkgnd(&dc);
}

}  // namespace zrtools
