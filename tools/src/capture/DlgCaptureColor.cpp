#include "tools/capture/DlgCaptureColor.h"

#include "platform/winuser.h"
#include "tools/shell/SkinFile.h"
#include "tools/capture/DlgCaptureScreen.h"

namespace zrtools {

namespace {

struct ColourColumn {
    int left;  // the cell frame's left edge
    COLORREF upper;
    COLORREF lower;
};

constexpr ColourColumn Columns[] = {
    { 118, RGB(0, 0, 0), RGB(255, 255, 255) },      { 133, RGB(128, 128, 128), RGB(192, 192, 192) },
    { 148, RGB(128, 0, 0), RGB(251, 56, 56) },      { 163, RGB(247, 136, 58), RGB(255, 255, 0) },
    { 178, RGB(48, 132, 48), RGB(153, 204, 0) },    { 193, RGB(56, 90, 211), RGB(56, 148, 228) },
    { 208, RGB(128, 0, 128), RGB(243, 27, 243) },   { 223, RGB(0, 153, 153), RGB(22, 220, 220) },
};

constexpr int WidthCell = 30;
constexpr int FirstColour = 120;
constexpr int ColourCell = 15;
constexpr int ColourRowHeight = 15;
constexpr RECT CurrentColour { 87, 3, 111, 27 };
constexpr SIZE DefaultSize { 240, 30 };

}  // namespace

CaptureColourChoice ChooseCaptureColour(int x, int y)
{
    CaptureColourChoice choice;
    if (x < 3 * WidthCell) {
        choice.width = x < WidthCell ? 1 : x < 2 * WidthCell ? 2 : 3;
        const int left = 1 + 25 * (choice.width - 1);
        choice.frame = RECT { left, 4, left + 20, 26 };
        return choice;
    }
    if (x < FirstColour) return choice;
    // The last column reaches to the window's right edge.
    const std::size_t column = std::min<std::size_t>(static_cast<std::size_t>((x - FirstColour) / ColourCell), std::size(Columns) - 1);
    const ColourColumn& c = Columns[column];
    const bool upper = y < ColourRowHeight;
    choice.colour = upper ? c.upper : c.lower;
    choice.frame = upper ? RECT { c.left, 0, c.left + 13, 15 } : RECT { c.left, 15, c.left + 13, 30 };
    return choice;
}

BEGIN_MESSAGE_MAP(CDlgCaptureColor, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDlgCaptureColor::CDlgCaptureColor(CDlgCaptureScreen& capture) : m_capture(capture) {}

CDlgCaptureColor::~CDlgCaptureColor()
{
    if (::IsWindow(GetSafeHwnd())) DestroyWindow();
    if (m_ground) ::DeleteObject(m_ground);
}

const platform::DialogTemplate& CDlgCaptureColor::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 160, 20, WS_POPUP | DS_SETFONT);
        t.Font(L"宋体", 9);
        return t;
    }();
    return dialog;
}

bool CDlgCaptureColor::CreatePalette()
{
    return CreateIndirect(&Template(), &m_capture) != FALSE && GetSafeHwnd();
}

BOOL CDlgCaptureColor::OnInitDialog()
{
    CDialog::OnInitDialog();
    SIZE size = DefaultSize;
    const std::wstring path = SkinFileOnDisk(L"框架图片资源", L"屏幕截图工具");
    if (!path.empty() && SUCCEEDED(m_picture.Load(path.c_str()))) {
        size = SIZE { m_picture.GetWidth(), m_picture.GetHeight() };
        m_ground = ::CreatePatternBrush(m_picture);
    }
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Before any click the remembered point is (0, 0): the thinnest pen.
    Apply();
    return TRUE;
}

void CDlgCaptureColor::Apply()
{
    const CaptureColourChoice choice = ChooseCaptureColour(m_click.x, m_click.y);
    if (choice.width) m_capture.SetWidths(static_cast<BYTE>(choice.width));
    if (choice.colour) m_capture.SetColour(*choice.colour);
}

void CDlgCaptureColor::OnLButtonDown(UINT, CPoint point)
{
    m_click = point;
    Apply();
    Invalidate();
}

BOOL CDlgCaptureColor::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgCaptureColor::OnPaint()
{
    CPaintDC dc(this);
    const HDC hdc = dc.GetSafeHdc();
    CRect client;
    GetClientRect(&client);
    if (m_ground) ::FillRect(hdc, &client, m_ground);
    else ::FillRect(hdc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (const auto frame = ChooseCaptureColour(m_click.x, m_click.y).frame) {
        const HPEN pen = ::CreatePen(PS_SOLID, 1, FrameColour);
        const HGDIOBJ oldPen = ::SelectObject(hdc, pen);
        const HGDIOBJ oldBrush = ::SelectObject(hdc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(hdc, frame->left, frame->top, frame->right, frame->bottom);
        ::SelectObject(hdc, oldBrush);
        ::SelectObject(hdc, oldPen);
        ::DeleteObject(pen);
    }
    const HBRUSH current = ::CreateSolidBrush(m_capture.Colour());
    ::FillRect(hdc, &CurrentColour, current);
    ::DeleteObject(current);
}

}  // namespace zrtools
