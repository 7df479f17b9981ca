#include "tools/capture/DlgCaptureScreen.h"

#include <algorithm>
#include <cwctype>

#include "platform/afx/afxrichedit.h"
#include "platform/afx/afxwin.h"
#include "platform/atlimage.h"
#include "platform/gdiplus.h"
#include "platform/richedit.h"
#include "platform/wincaret.h"
#include "platform/winuser.h"
#include "sdk/ui/ThemeValues.h"
#include "tools/capture/DlgCaptureColor.h"
#include "tools/capture/DlgCaptureTools.h"

namespace zrtools {

namespace {

constexpr int PanelGap = 10;
constexpr int PaletteGap = 5;
constexpr int TextBoxWidth = 200;
constexpr int TextBoxHeight = 90;
constexpr LONG TextTwips = 324;
constexpr UINT FirstTextBoxId = 2000;

const CRect NoSelection(-1, -1, -1, -1);

// A GDI pen and brush selected for the life of a scope.
class Ink {
public:
    Ink(HDC dc, int width, COLORREF colour, bool filled)
        : m_dc(dc), m_pen(::CreatePen(PS_SOLID, width, colour)),
          m_brush(filled ? ::CreateSolidBrush(colour) : HBRUSH())
    {
        m_oldPen = ::SelectObject(dc, m_pen);
        if (filled) m_oldBrush = ::SelectObject(dc, m_brush);
        else m_oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    }
    ~Ink()
    {
        ::SelectObject(m_dc, m_oldBrush);
        ::SelectObject(m_dc, m_oldPen);
        ::DeleteObject(m_pen);
        if (m_brush) ::DeleteObject(m_brush);
    }
    Ink(const Ink&) = delete;
    Ink& operator=(const Ink&) = delete;

private:
    HDC m_dc;
    HPEN m_pen;
    HBRUSH m_brush;
    HGDIOBJ m_oldPen;
    HGDIOBJ m_oldBrush;
};

std::wstring TrimmedLower(std::wstring text)
{
    const auto blank = [](wchar_t c) { return std::iswspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// The encoder of a chosen extension: anything but bmp and jpg is PNG (so "jpeg" is too).
const GUID& EncoderFor(const std::wstring& extension)
{
    const std::wstring ext = TrimmedLower(extension);
    if (ext == L"bmp") return Gdiplus::ImageFormatBMP;
    if (ext == L"jpg") return Gdiplus::ImageFormatJPEG;
    return Gdiplus::ImageFormatPNG;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCaptureScreen, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CONTEXTMENU()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CDlgCaptureScreen::CDlgCaptureScreen(CWnd* owner) : m_owner(owner)
{
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    m_virtualScreen = CRect(x, y, x + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), y + ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
    const HDC screen = ::GetDC(HWND());
    m_snapshotDc = ::CreateCompatibleDC(screen);
    m_snapshot = ::CreateCompatibleBitmap(screen, std::max(1, m_virtualScreen.Width()), std::max(1, m_virtualScreen.Height()));
    m_snapshotOld = ::SelectObject(m_snapshotDc, m_snapshot);
    ::ReleaseDC(HWND(), screen);
    GrabScreen();
    m_tracker.m_nStyle = CRectTracker::solidLine | CRectTracker::resizeInside;
    m_tracker.m_rect = NoSelection;
    InitModalIndirect(&Template(), owner);
}

CDlgCaptureScreen::~CDlgCaptureScreen()
{
    m_modeless = false;
    DestroyTextBoxes();
    m_toolsPalette.reset();
    m_colourPalette.reset();
    if (::IsWindow(GetSafeHwnd())) DestroyWindow();
    ::SelectObject(m_snapshotDc, m_snapshotOld);
    ::DeleteObject(m_snapshot);
    ::DeleteDC(m_snapshotDc);
}

const platform::DialogTemplate& CDlgCaptureScreen::Template()
{
    static const platform::DialogTemplate dialog = [] {
        // The snapshot is painted over the whole window: its panel and text boxes paint their own.
        platform::DialogTemplate t(TemplateId, 320, 200, WS_POPUP | WS_CLIPCHILDREN | DS_SETFONT);
        t.Font(L"宋体", 9);
        t.Control(PanelId, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, 7, 7, 170, 90);
        return t;
    }();
    return dialog;
}

bool CDlgCaptureScreen::CreateCapture()
{
    m_modeless = true;
    return CreateIndirect(&Template(), m_owner) != FALSE && GetSafeHwnd();
}

void CDlgCaptureScreen::PostNcDestroy() { CDialog::PostNcDestroy(); }

void CDlgCaptureScreen::GrabScreen()
{
    const HDC screen = ::GetDC(HWND());
    ::BitBlt(m_snapshotDc, 0, 0, m_virtualScreen.Width(), m_virtualScreen.Height(), screen, m_virtualScreen.left,
             m_virtualScreen.top, SRCCOPY);
    ::ReleaseDC(HWND(), screen);
}

BOOL CDlgCaptureScreen::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SetWindowPos(GetSafeHwnd(), HWND_TOPMOST, m_virtualScreen.left, m_virtualScreen.top, m_virtualScreen.Width(),
                 m_virtualScreen.Height(), SWP_SHOWWINDOW);
    m_panel.SubclassDlgItem(PanelId, this);
    CRect panel;
    m_panel.GetWindowRect(&panel);
    CSize size = panel.Size();
    if (Gdiplus::Bitmap* picture = GetSkinImage(L"框架图片资源", L"屏幕截图"))
        size = CSize(static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight()));
    m_panel.MoveWindow(PanelGap, PanelGap, size.cx, size.cy, TRUE);
    UpdatePanel();
    if (const HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IconId))) {
        SetIcon(icon, TRUE);
        SetIcon(icon, FALSE);
    }
    m_toolsPalette = std::make_unique<CDlgCaptureTools>(*this);
    if (!m_toolsPalette->CreatePalette()) m_toolsPalette.reset();
    m_colourPalette = std::make_unique<CDlgCaptureColor>(*this);
    if (!m_colourPalette->CreatePalette()) m_colourPalette.reset();
    return TRUE;
}

CRect CDlgCaptureScreen::Selection() const
{
    CRect rect = m_tracker.m_rect;
    rect.NormalizeRect();
    return rect;
}

CRichEditCtrl* CDlgCaptureScreen::TextBox(std::size_t index) const
{
    return index < m_textBoxes.size() ? m_textBoxes[index].get() : nullptr;
}

void CDlgCaptureScreen::SetTool(int tool) { m_tool = tool; }

void CDlgCaptureScreen::SetWidths(BYTE width)
{
    m_shapeWidth = width;
    m_curveWidth = width;
}

void CDlgCaptureScreen::EndCapture()
{
    m_ended = true;
    HidePalettes();
    if (!m_modeless) {
        EndDialog(IDCANCEL);
        return;
    }
    ShowWindow(SW_HIDE);
}

void CDlgCaptureScreen::Close()
{
    EndCapture();
    if (m_owner && ::IsWindow(m_owner->GetSafeHwnd()))
        ::SetWindowPos(m_owner->GetSafeHwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CDlgCaptureScreen::HidePalettes()
{
    if (m_toolsPalette) m_toolsPalette->ShowWindow(SW_HIDE);
    if (m_colourPalette) m_colourPalette->ShowWindow(SW_HIDE);
}

// A box that goes with the keyboard focus hands it back, so that Escape and Enter still reach
// the capture.
void CDlgCaptureScreen::DestroyTextBox(CRichEditCtrl& box)
{
    if (!::IsWindow(box.GetSafeHwnd())) return;
    const bool focused = ::GetFocus() == box.GetSafeHwnd();
    box.DestroyWindow();
    if (focused && ::IsWindow(GetSafeHwnd())) SetFocus();
}

void CDlgCaptureScreen::DestroyTextBoxes()
{
    for (auto& box : m_textBoxes) DestroyTextBox(*box);
    m_textBoxes.clear();
}

// A discarded selection takes its text boxes along: left, they would stand in the next
// selection and in its saved picture.
void CDlgCaptureScreen::Discard()
{
    DestroyTextBoxes();
    m_selectionExists = false;
    m_tool = CaptureNoTool;
    m_shapes.clear();
    m_tracker.m_rect = NoSelection;
    HidePalettes();
    Invalidate(FALSE);
}

void CDlgCaptureScreen::Undo()
{
    if (m_shapes.empty()) return;
    const CaptureShape last = m_shapes.back();
    m_shapes.pop_back();
    if (last.tool == CaptureText && !m_textBoxes.empty()) {
        DestroyTextBox(*m_textBoxes.back());
        m_textBoxes.pop_back();
    }
    CRect area = Selection();
    area.InflateRect(1, 1);
    InvalidateRect(&area, FALSE);
}

HBITMAP CDlgCaptureScreen::GrabSelection()
{
    const CRect selection = Selection();
    if (selection.IsRectEmpty()) return HBITMAP();
    UpdateWindow();
    const HDC screen = ::GetDC(HWND());
    const HDC memory = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, selection.Width(), selection.Height());
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, selection.Width(), selection.Height(), screen, m_virtualScreen.left + selection.left,
             m_virtualScreen.top + selection.top, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(HWND(), screen);
    return bitmap;
}

void CDlgCaptureScreen::Copy()
{
    if (const HBITMAP bitmap = GrabSelection()) {
        if (::OpenClipboard(GetSafeHwnd())) {
            ::EmptyClipboard();
            // The clipboard owns a bitmap it took.
            if (!::SetClipboardData(CF_BITMAP, HANDLE(bitmap.value))) ::DeleteObject(bitmap);
            ::CloseClipboard();
        } else {
            ::DeleteObject(bitmap);
        }
    }
    Close();
}

void CDlgCaptureScreen::Save()
{
    UpdateWindow();
    GrabScreen();
    CFileDialog dialog(FALSE, L"PNG", L"未命名", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                       L"PNG 图片格式 (*.png)|*.png|BMP 图片格式 (*.bmp)|*.bmp|JPG 图片格式 (*.jpg)|*.jpg||", this);
    if (dialog.DoModal() != IDOK) {
        EndCapture();
        return;
    }
    const CRect selection = Selection();
    CImage image;
    if (!selection.IsRectEmpty() && image.Create(selection.Width(), selection.Height(), 32)) {
        const HDC dc = image.GetDC();
        ::BitBlt(dc, 0, 0, selection.Width(), selection.Height(), m_snapshotDc, selection.left, selection.top, SRCCOPY);
        image.ReleaseDC();
        // A path that cannot be written leaves nothing; the capture ends all the same.
        image.Save(dialog.GetPathName().GetString(), EncoderFor(dialog.GetFileExt().GetString()));
    }
    EndCapture();
}

void CDlgCaptureScreen::PaintShape(CDC& dc, const CaptureShape& shape) const
{
    if (shape.tool != CaptureRectangle && shape.tool != CaptureEllipse && shape.tool != CaptureArrow) return;
    const POINT start { shape.startX, shape.startY };
    const POINT end = ClampInto(POINT { shape.endX, shape.endY }, Selection());
    const HDC hdc = dc.GetSafeHdc();
    if (shape.tool == CaptureArrow) {
        if (start.x == end.x && start.y == end.y) return;
        Ink ink(hdc, shape.width, shape.colour, true);
        const auto polygon = ArrowPolygon(start, end);
        ::Polygon(hdc, polygon.data(), static_cast<int>(polygon.size()));
        return;
    }
    Ink ink(hdc, shape.width, shape.colour, false);
    if (shape.tool == CaptureRectangle) ::Rectangle(hdc, start.x, start.y, end.x, end.y);
    else ::Ellipse(hdc, start.x, start.y, end.x, end.y);
}

void CDlgCaptureScreen::PaintCapture(CDC& dc)
{
    const HDC hdc = dc.GetSafeHdc();
    // Curves are drawn on the window as the mouse goes: while their tool is current, the
    // background stays as it is.
    if (m_tool != CaptureCurve)
        ::BitBlt(hdc, 0, 0, m_virtualScreen.Width(), m_virtualScreen.Height(), m_snapshotDc, 0, 0, SRCCOPY);
    if (m_selectionExists) {
        CRect frame = Selection();
        frame.InflateRect(1, 1);
        {
            Ink ink(hdc, 1, FrameColour, false);
            ::Rectangle(hdc, frame.left, frame.top, frame.right, frame.bottom);
        }
        const HBRUSH blue = ::CreateSolidBrush(FrameColour);
        for (int handle = CRectTracker::hitTopLeft; handle <= CRectTracker::hitLeft; ++handle) {
            CRect square;
            if (m_tracker.GetHandleRect(handle, &square)) ::FillRect(hdc, &square, blue);
        }
        ::DeleteObject(blue);
    }
    for (const CaptureShape& shape : m_shapes) PaintShape(dc, shape);
}

void CDlgCaptureScreen::OnPaint()
{
    CPaintDC dc(this);
    PaintCapture(dc);
}

BOOL CDlgCaptureScreen::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgCaptureScreen::UpdatePanel()
{
    if (!::IsWindow(m_panel.GetSafeHwnd())) return;
    POINT cursor {};
    ::GetCursorPos(&cursor);
    POINT client = cursor;
    ScreenToClient(&client);
    COLORREF pixel = 0;
    {
        CClientDC dc(this);
        pixel = ::GetPixel(dc.GetSafeHdc(), client.x, client.y);
        if (pixel == CLR_INVALID) pixel = 0;
    }
    m_panel.m_lines[0].Format(L"当前像素: (%d,%d,%d)", GetRValue(pixel), GetGValue(pixel), GetBValue(pixel));
    m_panel.m_lines[1].Format(L"坐标: (%d,%d) 大小: (%d,%d)", cursor.x, cursor.y, std::abs(m_tracker.m_rect.Width()),
                              std::abs(m_tracker.m_rect.Height()));
    if (!m_selectionExists && !m_selecting) {
        m_panel.m_lines[2] = L"按下鼠标左键不放开，拖动选择截取范围";
        m_panel.m_lines[3] = L"按ESC键或点击鼠标右键退出截屏";
    } else if (m_selecting) {
        m_panel.m_lines[2] = L"松开鼠标左键确定截取范围";
        m_panel.m_lines[3] = L"按ESC键或点击鼠标右键退出截屏";
    } else {
        m_panel.m_lines[2] = L"用鼠标左键调整截取范围的大小和位置";
        m_panel.m_lines[3] = L"用鼠标左键双击截取范围区域保存图像";
        m_panel.m_lines[4] = L"点击鼠标右键重新选择";
    }
    m_panel.Invalidate();
    // The window around the panel, so that the panel does not flicker.
    CRect client_area;
    GetClientRect(&client_area);
    CRect panel;
    m_panel.GetWindowRect(&panel);
    ScreenToClient(&panel);
    const HRGN around = ::CreateRectRgn(client_area.left, client_area.top, client_area.right, client_area.bottom);
    const HRGN hole = ::CreateRectRgn(panel.left, panel.top, panel.right, panel.bottom);
    ::CombineRgn(around, around, hole, RGN_DIFF);
    ::InvalidateRgn(GetSafeHwnd(), around, FALSE);
    ::DeleteObject(hole);
    ::DeleteObject(around);
    m_panel.m_painted = 1;
}

void CDlgCaptureScreen::AddTextBox(CPoint at)
{
    const CRect selection = Selection();
    const CRect box(at.x, at.y, std::min<int>(at.x + TextBoxWidth, selection.right),
                    std::min<int>(at.y + TextBoxHeight, selection.bottom));
    auto edit = std::make_unique<CRichEditCtrl>();
    const UINT id = FirstTextBoxId + static_cast<UINT>(m_textBoxes.size());
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN, box, this, id)) return;
    edit->ModifyStyleEx(0, WS_EX_TRANSPARENT);
    edit->SetSel(0, -1);
    CHARFORMATW format {};
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
    format.dwEffects = 0;
    format.yHeight = TextTwips;
    format.crTextColor = m_colour;
    wcsncpy(format.szFaceName, L"隶书", LF_FACESIZE - 1);
    edit->SetSelectionCharFormat(format);
    edit->SetBackgroundColor(FALSE, 0);
    edit->SetFocus();
    m_textBoxes.push_back(std::move(edit));
}

void CDlgCaptureScreen::OnLButtonDown(UINT, CPoint point)
{
    if (m_tracker.HitTest(point) == CRectTracker::hitNothing) {
        if (!m_textBoxes.empty()) {
            // Ends the last box's editing, as a click elsewhere would.
            m_textBoxes.back()->SetFocus();
            m_textBoxes.back()->PostMessage(WM_KILLFOCUS, 0, 0);
        }
        if (!m_selectionExists) {
            m_selectionStart = point;
            m_selecting = true;
        }
        return;
    }
    m_drawing = true;
    m_startPoint = m_lastPoint = point;
    if (m_tool != CaptureNoTool) {
        if (m_tool == CaptureText) AddTextBox(point);
        m_shapes.push_back({ m_tool, m_shapeWidth, m_colour, point.x, point.y, point.x, point.y });
        if (m_tool == CaptureText) ButtonUp(point);
        return;
    }
    if (!m_selectionExists) return;
    if (m_tracker.Track(this, point, TRUE)) m_moved = true;
    POINT now {};
    ::GetCursorPos(&now);
    ScreenToClient(&now);
    ButtonUp(now);
}

void CDlgCaptureScreen::ButtonUp(CPoint point)
{
    m_selecting = false;
    m_drawing = false;
    const bool moved = m_moved;
    m_moved = false;
    if (!moved) {
        const int hit = m_tracker.HitTest(point);
        if (hit == CRectTracker::hitNothing || hit == CRectTracker::hitMiddle) return;
    }
    PlacePalettes();
}

void CDlgCaptureScreen::OnLButtonUp(UINT, CPoint point) { ButtonUp(point); }

void CDlgCaptureScreen::PlacePalettes()
{
    if (!m_selectionExists) return;
    const CRect selection = Selection();
    const int height = m_virtualScreen.Height();
    int top = selection.bottom + PaletteGap;
    for (CDialog* palette : { static_cast<CDialog*>(m_toolsPalette.get()), static_cast<CDialog*>(m_colourPalette.get()) }) {
        if (!palette) continue;
        CRect rect;
        palette->GetWindowRect(&rect);
        int y = top;
        if (y + rect.Height() + 1 > height) y = height - 1 - rect.Height();
        // Owned by a topmost window, the palettes are topmost too, above it.
        ::SetWindowPos(palette->GetSafeHwnd(), HWND_TOPMOST, m_virtualScreen.left + selection.right - rect.Width(),
                       m_virtualScreen.top + y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        top = y + rect.Height() + PaletteGap;
    }
}

void CDlgCaptureScreen::OnLButtonDblClk(UINT, CPoint)
{
    HidePalettes();
    Save();
}

void CDlgCaptureScreen::OnMouseMove(UINT, CPoint point)
{
    if (m_selecting) {
        m_tracker.m_rect = CRect(m_selectionStart.x + 1, m_selectionStart.y + 1, point.x, point.y);
        m_selectionExists = true;
        Invalidate(FALSE);
    } else if (m_drawing && m_tool == CaptureNoTool) {
        m_moved = true;
        Invalidate(FALSE);
    } else if (m_drawing && (m_tool == CaptureRectangle || m_tool == CaptureEllipse || m_tool == CaptureArrow)) {
        if (!m_shapes.empty()) {
            m_shapes.back().endX = point.x;
            m_shapes.back().endY = point.y;
        }
        CRect area = Selection();
        area.InflateRect(1, 1);
        InvalidateRect(&area, FALSE);
    } else if (m_drawing && m_tool == CaptureCurve) {
        CClientDC dc(this);
        Ink ink(dc.GetSafeHdc(), m_curveWidth, m_colour, false);
        ::MoveToEx(dc.GetSafeHdc(), m_lastPoint.x, m_lastPoint.y, nullptr);
        ::LineTo(dc.GetSafeHdc(), point.x, point.y);
        m_lastPoint = point;
    }
    UpdatePanel();
}

void CDlgCaptureScreen::OnContextMenu(CWnd*, CPoint)
{
    if (!m_selectionExists) {
        EndCapture();
        return;
    }
    Discard();
    UpdatePanel();
}

void CDlgCaptureScreen::OnCancel()
{
    m_selecting = false;
    OnContextMenu(nullptr, CPoint());
}

void CDlgCaptureScreen::OnOK() { EndCapture(); }

BOOL CDlgCaptureScreen::OnSetCursor(CWnd* wnd, UINT hitTest, UINT)
{
    if (wnd == this && m_selectionExists) {
        if (m_tool == CaptureNoTool) {
            if (m_tracker.SetCursor(this, hitTest)) return TRUE;
        } else if (hitTest == HTCLIENT) {
            POINT point {};
            ::GetCursorPos(&point);
            ScreenToClient(&point);
            if (m_tracker.HitTest(point) != CRectTracker::hitNothing) {
                ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_CROSS));
                return TRUE;
            }
        }
    }
    return static_cast<BOOL>(Default());
}

void RunCaptureScreen(HWND owner)
{
    CDlgCaptureScreen capture(CWnd::FromHandle(owner));
    capture.DoModal();
}

}  // namespace zrtools
