#include "tools/capture/DlgCaptureTools.h"

#include "platform/commctrl_tooltip.h"
#include "platform/winuser.h"
#include "tools/capture/DlgCaptureScreen.h"

namespace zrtools {

namespace {

struct ToolButton {
    int id;
    const wchar_t* tip;  // null: none
    const wchar_t* picture;
    int x;
};

constexpr ToolButton Buttons[] = {
    { 9004, L"矩形", L"矩形", 8 },       { 9006, L"椭圆", L"椭圆", 35 },     { 9007, L"箭头", L"箭头", 62 },
    { 9008, L"文本", L"文字", 89 },      { 9003, L"曲线", L"颜色选择", 116 }, { 9009, nullptr, L"撤销", 143 },
    { 9002, nullptr, L"复制", 170 },     { 9013, nullptr, L"保存", 197 },     { 9014, nullptr, L"关闭", 224 },
};

constexpr int TipDelayMs = 150;

// The frame's left edge under the current tool's button, tools 1 to 5.
int FrameLeft(int tool) { return 7 + 27 * (tool - 1); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCaptureTools, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgCaptureTools::CDlgCaptureTools(CDlgCaptureScreen& capture) : m_capture(capture) {}

CDlgCaptureTools::~CDlgCaptureTools()
{
    if (::IsWindow(GetSafeHwnd())) DestroyWindow();
}

const platform::DialogTemplate& CDlgCaptureTools::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 168, 16, WS_POPUP | DS_SETFONT);
        t.Font(L"宋体", 9);
        // Placed in pixels once their pictures are loaded.
        for (const ToolButton& b : Buttons)
            t.Control(b.id, L"Button", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, static_cast<short>(b.x * 2 / 3), 2, 12, 10);
        return t;
    }();
    return dialog;
}

bool CDlgCaptureTools::CreatePalette()
{
    return CreateIndirect(&Template(), &m_capture) != FALSE && GetSafeHwnd();
}

CRect CDlgCaptureTools::ButtonRect(int id)
{
    for (const ToolButton& b : Buttons)
        if (b.id == id) return CRect(b.x, CCaptureButton::Top, b.x + CCaptureButton::Width, CCaptureButton::Top + CCaptureButton::Height);
    return CRect();
}

CCaptureButton* CDlgCaptureTools::Button(int id)
{
    for (std::size_t i = 0; i < std::size(Buttons); ++i)
        if (Buttons[i].id == id) return &m_buttons[i];
    return nullptr;
}

BOOL CDlgCaptureTools::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, Width, Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_tips.Create(this, TTS_BALLOON | TTS_ALWAYSTIP);
    m_tips.SetDelayTime(TTDT_INITIAL, TipDelayMs);
    m_tips.SetTipTextColor(RGB(0, 0, 0));
    m_tips.SetTipBkColor(RGB(255, 255, 255));
    for (std::size_t i = 0; i < std::size(Buttons); ++i) {
        m_buttons[i].SubclassDlgItem(Buttons[i].id, this);
        m_buttons[i].LoadPicture(Buttons[i].picture, Buttons[i].x);
        if (Buttons[i].tip) m_tips.AddTool(&m_buttons[i], Buttons[i].tip);
    }
    m_tips.Activate(TRUE);
    return TRUE;
}

BOOL CDlgCaptureTools::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Owner-drawn buttons report a quick second press as a double click: it is a press too.
    if (HIWORD(wParam) != BN_CLICKED && HIWORD(wParam) != BN_DOUBLECLICKED) return CDialog::OnCommand(wParam, lParam);
    Act(LOWORD(wParam));
    return TRUE;
}

void CDlgCaptureTools::Act(int id)
{
    switch (id) {
    case 9004: m_capture.SetTool(CaptureRectangle); break;
    case 9006: m_capture.SetTool(CaptureEllipse); break;
    case 9007: m_capture.SetTool(CaptureArrow); break;
    case 9008: m_capture.SetTool(CaptureText); break;
    case 9003: m_capture.SetTool(CaptureCurve); break;
    case 9009:
        m_capture.SetTool(CaptureNoTool);
        m_capture.Undo();
        break;
    case 9002: m_capture.Copy(); return;
    case 9013: m_capture.Save(); return;
    case 9014: m_capture.Close(); return;
    default: return;
    }
    Invalidate();
}

BOOL CDlgCaptureTools::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgCaptureTools::OnPaint()
{
    CPaintDC dc(this);
    const HDC hdc = dc.GetSafeHdc();
    CRect client;
    GetClientRect(&client);
    const HBRUSH ground = ::CreateSolidBrush(CCaptureButton::Ground);
    ::FillRect(hdc, &client, ground);
    ::DeleteObject(ground);
    const int tool = m_capture.Tool();
    if (tool < CaptureRectangle || tool > CaptureCurve) return;
    const HPEN pen = ::CreatePen(PS_SOLID, 1, FrameColour);
    const HGDIOBJ oldPen = ::SelectObject(hdc, pen);
    const HGDIOBJ oldBrush = ::SelectObject(hdc, ::GetStockObject(NULL_BRUSH));
    const int x = FrameLeft(tool);
    ::Rectangle(hdc, x, 1, x + 21, 21);
    ::SelectObject(hdc, oldBrush);
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(pen);
}

}  // namespace zrtools
