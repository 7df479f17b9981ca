/*
 * Specialises the first-generation stock combo with its own font, colours and frame. Its message
 * map routes StockComboRestoreText1 to the base class's OnSetComboxText, and the colour handlers
 * and OnPaint share one background brush that SetBackColor replaces.
 */
#include "combos/ComboPaint.h"
#include "controls/VkStockCombox.h"
#include "common/SdkNames.h"

IMPLEMENT_DYNAMIC(CVkStockCombox, CVkStockComboBase)

BEGIN_MESSAGE_MAP(CVkStockCombox, CVkStockComboBase)
    ON_MESSAGE(StockComboRestoreText1, OnSetComboxText)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CVkStockCombox::CVkStockCombox()
    : CVkStockComboBase(false, ::CreateFontW(DpiScaleY(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                             FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                             DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体"))
    , m_clrText(RGB(0, 0, 0))
    , m_clrBack(RGB(255, 255, 255))
{
    m_brBack.CreateSolidBrush(m_clrBack);
}

void CVkStockCombox::SetBackColor(COLORREF color)
{
    m_clrBack = color;
    // The old brush must go before a new one is created in the same object. No repaint is
    // requested, so the new colour appears with the next one.
    m_brBack.DeleteObject();
    m_brBack.CreateSolidBrush(color);
}

void CVkStockCombox::OnPaint()
{
    Default();
    COMBOBOXINFO info;
    if (!zrctrls::ComboInfo(m_hWnd, info)) return;
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // The band around the item and the button, then a frame along the inner edges.
    HRGN band = ::CreateRectRgnIndirect(&client);
    // Both areas are cut out of the client region, so the fill leaves the native text and button
    // untouched.
    HRGN item = ::CreateRectRgnIndirect(&info.rcItem);
    HRGN button = ::CreateRectRgnIndirect(&info.rcButton);
    ::CombineRgn(band, band, item, RGN_DIFF);
    ::CombineRgn(band, band, button, RGN_DIFF);
    ::FillRgn(dc, band, HBRUSH(m_brBack));
    // FillRgn does not take over the regions, so all three are released here.
    for (HRGN r : { band, item, button }) ::DeleteObject(r);
    HBRUSH frame = ::CreateSolidBrush(RGB(152, 162, 175));
    ::FrameRect(dc, &client, frame);
    ::DeleteObject(frame);
    ::ReleaseDC(m_hWnd, dc);
}

// Answers for the combo itself; OnCtlColor below answers for its child windows. The returned brush
// stays owned by this class, and Windows does not delete it.
HBRUSH CVkStockCombox::CtlColor(CDC* dc, UINT)
{
    dc->SetBkColor(m_clrBack);
    return HBRUSH(m_brBack);
}

HBRUSH CVkStockCombox::OnCtlColor(CDC* dc, CWnd* wnd, UINT type)
{
    // The base call's brush is dropped, and the colours are set after it so that they prevail.
    CVkStockComboBase::OnCtlColor(dc, wnd, type);
    dc->SetTextColor(m_clrText);
    dc->SetBkColor(m_clrBack);
    return HBRUSH(m_brBack);
}
