/*
 * Paints a combo box itself, both the closed face and the items of the open list. Mouse handlers
 * keep a hover and a pressed flag and invalidate the window; OnPaint turns the flags into a look
 * that picks the background and text colours. List items get their look from the item state
 * instead. The colour, picture and frame setters only store values, so a change shows at the next
 * paint.
 */
#include "controls/CustomComboBox.h"

#include <algorithm>
#include <string>

#include "combos/ComboFace.h"
#include "combos/ComboPaint.h"
#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "platform/gdiplus.h"
#include "statics/LabelPaint.h"

using zrctrls::ComboFace;

IMPLEMENT_DYNAMIC(CCustomComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CCustomComboBox, CComboBox)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_SIZE()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CCustomComboBox::CCustomComboBox() = default;

BOOL CCustomComboBox::RegisterWindowClass() { return zrctrls::RegisterControlClass(L"MFCCustomComboBoxCtrl"); }

// Keeps the pointer, not a copy: the picture must stay alive for as long as the control can paint.
void CCustomComboBox::SetBtnImage(Gdiplus::Image* image, int frames)
{
    m_pBtnImage = image;
    m_nBtnFrames = frames;
}

void CCustomComboBox::SetBkClr(COLORREF normal, COLORREF over, COLORREF pressed)
{
    m_clrBack[ComboFace::Normal] = normal;
    m_clrBack[ComboFace::Over] = over;
    m_clrBack[ComboFace::Pressed] = pressed;
}

void CCustomComboBox::SetTextClr(COLORREF normal, COLORREF over, COLORREF pressed)
{
    m_clrText[ComboFace::Normal] = normal;
    m_clrText[ComboFace::Over] = over;
    m_clrText[ComboFace::Pressed] = pressed;
}

void CCustomComboBox::MeasureItem(LPMEASUREITEMSTRUCT item) { item->itemHeight = static_cast<UINT>(DpiScaleY(22)); }

void CCustomComboBox::PreSubclassWindow() { CComboBox::PreSubclassWindow(); }

// Reports the background as erased without drawing, which avoids flicker; OnPaint's two fills
// cover the whole client area.
BOOL CCustomComboBox::OnEraseBkgnd(CDC*) { return TRUE; }

void CCustomComboBox::DrawFaceText(HDC dc, const wchar_t* text, RECT box, COLORREF color) const
{
    // The font is built from m_logFont for each call, so a change there needs no cached font
    // renewed. DrawItemText takes it out of the DC again before it is deleted here.
    const HFONT font = ::CreateFontIndirectW(&m_logFont);
    zrctrls::DrawItemText(dc, text, box, font, color, DT_WORD_ELLIPSIS);
    if (font) ::DeleteObject(font);
}

void CCustomComboBox::OnPaint()
{
    CPaintDC paint(this);
    COMBOBOXINFO info;
    // Leaving here doesn't cause endless repainting, since constructing the CPaintDC has already
    // validated the window.
    if (!zrctrls::ComboInfo(m_hWnd, info)) return;
    const auto look = ComboFace::StateLook(m_bHover != FALSE, m_bPressed != FALSE);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const HDC dc = paint.m_hDC;
    zrctrls::FillSolid(dc, RECT { client.left, client.top, info.rcButton.left, client.bottom }, m_clrBack[look]);
    zrctrls::FillSolid(dc, RECT { info.rcButton.left, client.top, client.right, client.bottom }, m_clrBack[ComboFace::Normal]);
    const HBRUSH frame = ::CreateSolidBrush(m_clrFrame);
    ::FrameRect(dc, &client, frame);
    ::DeleteObject(frame);
    if (m_pBtnImage) {
        // Centred by one frame's width: the whole strip's width would push a picture of
        // several frames off the button.
        const int frames = std::max(m_nBtnFrames, 1);
        // A strip 96 pixels wide with 4 frames at scale 1 gives w = 24; on a button 40 wide the
        // picture starts (40 - 24) / 2 = 8 pixels in.
        const int w = DpiScaleX(static_cast<int>(m_pBtnImage->GetWidth())) / frames;
        const int h = DpiScaleY(static_cast<int>(m_pBtnImage->GetHeight()));
        const RECT& b = info.rcButton;
        const int x = b.left + ((b.right - b.left) - w) / 2;
        const int y = b.top + ((b.bottom - b.top) - h) / 2;
        zrctrls::DrawStripFrame(dc, m_pBtnImage, frames, 0, RECT { x, y, x + w, y + h });
    }
    const COLORREF text = IsWindowEnabled() ? m_clrText[look] : ::GetSysColor(COLOR_GRAYTEXT);
    const std::wstring shown = zrctrls::ComboText(info.hwndItem ? info.hwndItem : m_hWnd);
    DrawFaceText(dc, shown.c_str(), info.rcItem, text);
}

void CCustomComboBox::OnMouseMove(UINT, CPoint)
{
    zrctrls::TrackLeave(m_hWnd, 1);
    Default();
}

void CCustomComboBox::OnSize(UINT, int cx, int)
{
    // The standard handling lays out the combo box first, so the item rectangle read below belongs
    // to the new size.
    Default();
    COMBOBOXINFO info;
    if (!zrctrls::ComboInfo(m_hWnd, info) || !info.hwndItem) return;
    const RECT& item = info.rcItem;
    ::MoveWindow(info.hwndItem, item.left, item.top, cx - DpiScaleX(25) - item.left, item.bottom - item.top, TRUE);
}

void CCustomComboBox::OnMouseHover(UINT flags, CPoint)
{
    // Further hover messages while already hovering would only repaint the same face. The pressed
    // flag is therefore settled once per visit, until OnMouseLeave clears both.
    if (m_bHover) return;
    m_bHover = TRUE;
    m_bPressed = flags == MK_LBUTTON ? TRUE : FALSE;
    Invalidate();
}

void CCustomComboBox::OnMouseLeave()
{
    m_bHover = FALSE;
    m_bPressed = FALSE;
    Invalidate();
}

void CCustomComboBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    // Windows passes -1 when there is no item to draw, as in an empty list.
    if (static_cast<int>(item->itemID) == -1) return;
    const auto look = ComboFace::ItemLook(item->itemState);
    RECT box = item->rcItem;
    ::InflateRect(&box, 1, 1);
    zrctrls::FillSolid(item->hDC, box, m_clrBack[look]);
    CString text;
    GetLBText(static_cast<int>(item->itemID), text);
    if (text.IsEmpty()) return;
    DrawFaceText(item->hDC, text.GetString(), box, m_clrText[look]);
}
