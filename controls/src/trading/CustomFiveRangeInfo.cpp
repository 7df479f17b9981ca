/*
 * Draws a quote ladder as a child window: the latest price and five ask rows on top, five bid rows
 * below, and a last row with the two limit prices. TransDynData starts GetPrimaryData, which
 * copies the quote for m_stk into m_dynData and asks for a repaint; OnPaint then draws through
 * DrawView and DrawRows, taking each text from the getters. InitRect lays out the row rectangles
 * that drawing and hit testing share. A mouse move sets m_hover, and a left click sends the price
 * under it to the owner.
 */
#include "controls/CustomFiveRangeInfo.h"

#include <cmath>

#include "controls/VKTCtrlConfig.h"
#include "platform/afx/afxgdi.h"
#include "platform/gdiplus.h"
#include "platform/winuser_dc.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "trading/FiveRangeText.h"

namespace {

constexpr COLORREF FiveRangeBack1 = 0xF6F6F6;
constexpr COLORREF FiveRangeBorder1 = 0xBBBBBB;
// COLORREF keeps blue in the high byte, so this value is RGB(208, 211, 218).
constexpr COLORREF FiveRangeLine1 = 0xDAD3D0;
constexpr COLORREF FiveRangeLabel1 = 0x303030;
constexpr COLORREF FiveRangeHover1 = 0xDADADA;
// These names are look-up keys passed to GetSkinImage, not display text.
constexpr const wchar_t* FiveRangeUpArrow1 = L"交易五档盘口向上箭头";
constexpr const wchar_t* FiveRangeDownArrow1 = L"交易五档盘口向下箭头";

// Indexed by row: row 0 is the latest price, then the asks run from the fifth down to the first,
// so the best ask sits next to the best bid.
constexpr const wchar_t* AskLabels1[6] = { L"最新", L"卖五", L"卖四", L"卖三", L"卖二", L"卖一" };
constexpr const wchar_t* BidLabels1[5] = { L"买一", L"买二", L"买三", L"买四", L"买五" };

int FiveRangeMargin1() { return static_cast<int>(5 * GetDpiScaleX()); }

// The right and bottom edges are excluded, so a pixel on the border between two rows belongs only
// to the lower one.
bool FiveRangeInside1(const RECT& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

RECT FiveRangeRowSpan1(const CVkCustomFiveRangeInfo::RowRects& row)
{
    // The volume cell stops one margin short to keep the right-aligned digits off the edge. The
    // margin is added back here, so the highlight and the hit test cover that strip too.
    return { row.label.left, row.label.top, row.volume.right + FiveRangeMargin1(), row.label.bottom };
}

void FiveRangeText1(HDC dc, const std::wstring& text, const RECT& cell, HFONT font, COLORREF colour, UINT align)
{
    HGDIOBJ old = ::SelectObject(dc, font);
    ::SetTextColor(dc, colour);
    RECT r = cell;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

void FiveRangeFill1(HDC dc, const RECT& r, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

}  // namespace

IMPLEMENT_DYNCREATE(CVkCustomFiveRangeInfo, CWnd)

BEGIN_MESSAGE_MAP(CVkCustomFiveRangeInfo, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CVkCustomFiveRangeInfo::CVkCustomFiveRangeInfo()
    : m_clrDown(CVKTCtrlConfig::m_sclrFiveRangeTextDown),
      m_clrUp(CVKTCtrlConfig::m_sclrFiveRangeTextUp),
      m_hFontNumber(CVKTCtrlConfig::m_fontFiveRangeNumber),
      m_hFontText(CVKTCtrlConfig::m_fontFiveRangeText)
{
    RegisterWindowClass();
    const double factor = GetDpiScaleY();
    // Only fonts made here go into m_ownFonts. Those taken from CVKTCtrlConfig are not this
    // object's to delete, and the destructor leaves them alone.
    if (!m_hFontNumber) {
        m_hFontNumber = zrctrls::FiveRangeFont(static_cast<int>(15 * factor), 700, L"Arial");
        m_ownFonts.push_back(m_hFontNumber);
    }
    if (!m_hFontText) {
        m_hFontText = zrctrls::FiveRangeFont(static_cast<int>(12 * factor), 500, L"宋体");
        m_ownFonts.push_back(m_hFontText);
    }
}

CVkCustomFiveRangeInfo::~CVkCustomFiveRangeInfo()
{
    // The window goes first, because its painting uses the fonts deleted next.
    if (m_hWnd) DestroyWindow();
    for (HFONT font : m_ownFonts) ::DeleteObject(font);
}

BOOL CVkCustomFiveRangeInfo::RegisterWindowClass() { return CVkCustomFiveRangeInfo2::RegisterWindowClass(); }

BOOL CVkCustomFiveRangeInfo::Create(const RECT& rect, CDialogEx* owner, UINT id)
{
    // Owner and id are kept for OnLButtonDown, which sends the clicked price to the owner with the
    // id as wParam.
    m_pOwner = owner;
    m_nID = id;
    // CS_DBLCLKS is what makes Windows deliver the WM_LBUTTONDBLCLK listed in the message map.
    const LPCWSTR cls = AfxRegisterWndClass(CS_DBLCLKS);
    return CWnd::Create(cls, L"Custom5BuySelOption", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, owner, id);
}

LRESULT CVkCustomFiveRangeInfo::TransDynData(WPARAM wParam, LPARAM)
{
    // wParam carries the address of the updated instrument's key. A null address or another
    // instrument is ignored, so the quote is copied only for the one on display.
    const auto* updated = reinterpret_cast<const Veko::STKPTR*>(wParam);
    if (updated && *updated == m_stk) GetPrimaryData();
    return 0;
}

void CVkCustomFiveRangeInfo::GetPrimaryData()
{
    if (!zrctrls::FiveRangeCopyQuote(m_stk, m_dynData)) {
        m_bDataValid = false;
        return;
    }
    m_bDataValid = true;
    Repaint();
}

void CVkCustomFiveRangeInfo::ResetData()
{
    // Quote and instrument are emptied together, so the old figures do not stay paired with
    // another instrument.
    m_dynData = Veko::DynItemData();
    m_stk = Veko::STKPTR(0, L"", 0, 0);
    Repaint();
}

double CVkCustomFiveRangeInfo::GetNowPrice()
{
    return zrctrls::FiveRangeQuoteTexts(m_stk, m_dynData, m_bDataValid).NowPrice();
}

void CVkCustomFiveRangeInfo::ArrowShow() { zrctrls::FiveRangeArrowShow(m_stk); }

void CVkCustomFiveRangeInfo::Repaint()
{
    // No background erase is requested, since DrawView fills the whole client area itself. Before
    // the window exists there is nothing to do.
    if (m_hWnd) Invalidate(FALSE);
}

// ---- Texts: empty levels show "--" ----

std::wstring CVkCustomFiveRangeInfo::GetSZPrice(const MouseArea& area)
{
    // The kinds are set by OnMouseMove: 0 is a bid row, 1 an ask-side row, 2 the rise limit, 3 the
    // fall limit and -1 nothing.
    switch (area.kind) {
    case 0: return GetBuySZPrice(area.index);
    case 1: return GetSellPrice(area.index);
    case 2: return GetRiseLimitPrice();
    case 3: return GetFallLimitPrice();
    default: return {};
    }
}

std::wstring CVkCustomFiveRangeInfo::GetBuySZPrice(int i)
{
    // Index 5 is the limits row, which has no bid level; the remaining valid indexes 0 to 4 go
    // straight into Levels.
    if (i == 5) return GetFallLimitPrice();
    if (i < 0 || i > 5) return zrctrls::FiveRangeMissing;
    return zrctrls::FiveRangeQuoteTexts(m_stk, m_dynData, m_bDataValid).Price(m_dynData.Levels[i].BidPrice);
}

std::wstring CVkCustomFiveRangeInfo::GetSellPrice(int i)
{
    const zrctrls::FiveRangeQuoteTexts texts(m_stk, m_dynData, m_bDataValid);
    if (i == 0) return texts.Price(m_dynData.Now);
    if (i < 1 || i > 5) return zrctrls::FiveRangeMissing;
    // Levels run from the best price outwards while the ask rows run the other way: row 1 reads
    // Levels[4] and row 5 reads Levels[0].
    return texts.Price(m_dynData.Levels[5 - i].AskPrice);
}

std::wstring CVkCustomFiveRangeInfo::GetBuySZVolume(int i)
{
    return zrctrls::FiveRangeQuoteTexts(m_stk, m_dynData, m_bDataValid).BidVolume(i);
}

std::wstring CVkCustomFiveRangeInfo::GetSellVolume(int i)
{
    return zrctrls::FiveRangeQuoteTexts(m_stk, m_dynData, m_bDataValid).AskVolume(i);
}

std::wstring CVkCustomFiveRangeInfo::GetSZRange()
{
    return zrctrls::FiveRangeQuoteTexts(m_stk, m_dynData, m_bDataValid).Change();
}

std::wstring CVkCustomFiveRangeInfo::GetRiseLimitPrice()
{
    return zrctrls::FiveRangeQuoteTexts(m_stk, m_dynData, m_bDataValid).RiseLimit();
}

std::wstring CVkCustomFiveRangeInfo::GetFallLimitPrice()
{
    return zrctrls::FiveRangeQuoteTexts(m_stk, m_dynData, m_bDataValid).FallLimit();
}

COLORREF CVkCustomFiveRangeInfo::ColourOf(const std::wstring& priceText)
{
    // Held in a local so that the item outlives the use of its raw pointer in the next statement.
    const auto item = zrctrls::FiveRangeItem(m_stk);
    return zrctrls::FiveRangeColour(priceText, zrctrls::FiveRangeReference(item.get(), m_dynData), m_clrUp, m_clrDown,
                                    GetPriceColor(0));
}

// ---- Layout: twelve rows of a twelfth of the height ----

int CVkCustomFiveRangeInfo::OnCreate(LPCREATESTRUCT create)
{
    if (Default() == -1) return -1;
    (void)create;
    RECT client {};
    GetClientRect(&client);
    m_nWidth = client.right - client.left;
    // Whole pixels only: a height of 250 gives rows of 20, and the 10 pixels left over stay empty
    // at the bottom.
    m_nRowHeight = (client.bottom - client.top) / 12;
    InitRect();
    return 0;
}

void CVkCustomFiveRangeInfo::OnSize(UINT, int cx, int cy)
{
    m_nWidth = cx;
    m_nRowHeight = cy / 12;
    InitRect();
    Repaint();
}

void CVkCustomFiveRangeInfo::InitRect()
{
    m_sellRows.clear();
    m_buyRows.clear();
    // With a width of 300 and a margin of 5, the label spans 0 to 64, the price 64 to 181 and the
    // volume 181 to 293. Each share is cut to whole pixels, so a few may remain on the right.
    const float w = static_cast<float>(m_nWidth);
    const int margin = FiveRangeMargin1();
    const int label = static_cast<int>(w * 0.21428572f);
    const int price = static_cast<int>(w * 0.39285713f);
    const int volume = static_cast<int>(w * 0.39285713f) - margin;
    // The first half of the rows goes to m_sellRows and the rest to m_buyRows, so a bid row's
    // index starts again at 0.
    for (int r = 0; r < 2 * RowsPerSide; ++r) {
        const int top = r * m_nRowHeight;
        const int bottom = top + m_nRowHeight;
        RowRects row;
        row.label = { 0, top, label, bottom };
        row.price = { label, top, label + price, bottom };
        row.volume = { label + price, top, label + price + volume, bottom };
        // The last row holds two pairs of arrow and price instead of label, price and volume. At a
        // width of 300 and a margin of 5, the rise limit spans 32 to 149 and the fall limit 182 to
        // 295; the arrows go in the gaps before them.
        if (r == 2 * RowsPerSide - 1) {
            const int narrow = static_cast<int>(w * 0.10714286f);
            row.label = { 0, top, narrow, bottom };
            row.price = { narrow, top, narrow + static_cast<int>(w * 0.39285713f), bottom };
            row.volume = { static_cast<int>(w * 0.60714287f), top, m_nWidth - margin, bottom };
        }
        (r < RowsPerSide ? m_sellRows : m_buyRows).push_back(row);
    }
}

// ---- Drawing ----

HBITMAP CVkCustomFiveRangeInfo::CreateMyBitmap(HDC dc, int width, int height)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The pixel pointer is not needed, as all drawing goes through a DC. The caller owns the
    // bitmap and must delete it.
    return ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
}

void CVkCustomFiveRangeInfo::DrawArrow(HDC& dc, std::wstring name, int x, int y)
{
    Gdiplus::Bitmap* image = GetSkinImage(L"交易", name);
    // Without a skin image the arrow is simply left out; the limit price beside it is still drawn.
    if (!image) return;
    const int w = static_cast<int>(image->GetWidth());
    const int h = static_cast<int>(image->GetHeight());
    if (w <= 0 || h <= 0) return;
    Gdiplus::Graphics graphics(dc);
    // Centred in the row: a row height of 20 and an image height of 10 move it down by 5. Passing
    // width and height makes GDI+ draw it pixel for pixel, whatever resolution the image states.
    graphics.DrawImage(image, static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y + (m_nRowHeight - h) / 2),
                       static_cast<Gdiplus::REAL>(w), static_cast<Gdiplus::REAL>(h));
}

void CVkCustomFiveRangeInfo::OnPaint()
{
    CPaintDC dc(this);
    DrawView(dc.GetSafeHdc());
}

void CVkCustomFiveRangeInfo::DrawView(HDC target)
{
    RECT client {};
    GetClientRect(&client);
    const int cw = client.right - client.left;
    const int ch = client.bottom - client.top;
    // Everything is drawn into a bitmap and copied in one step at the end, so the window never
    // shows a half-drawn state.
    HDC dc = ::CreateCompatibleDC(target);
    HBITMAP bitmap = CreateMyBitmap(target, cw, ch);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    ::SetBkMode(dc, TRANSPARENT);

    FiveRangeFill1(dc, client, FiveRangeBack1);
    HBRUSH border = ::CreateSolidBrush(FiveRangeBorder1);
    ::FrameRect(dc, &client, border);
    ::DeleteObject(border);
    HPEN outline = ::CreatePen(PS_SOLID, 1, FiveRangeBorder1);
    HGDIOBJ oldPen = ::SelectObject(dc, outline);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, client.left, client.top, client.right, client.bottom);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(outline);

    const int margin = FiveRangeMargin1();
    // The highlight is painted before DrawRows so that the texts lie on top of it. The index is
    // checked because the rows may have been cleared or rebuilt since the last mouse move.
    if (m_hover.kind == 0 || m_hover.kind == 1) {
        const auto& rows = m_hover.kind == 0 ? m_buyRows : m_sellRows;
        if (m_hover.index >= 0 && m_hover.index < static_cast<int>(rows.size()))
            FiveRangeFill1(dc, FiveRangeRowSpan1(rows[static_cast<size_t>(m_hover.index)]), FiveRangeHover1);
    } else if ((m_hover.kind == 2 || m_hover.kind == 3) && m_buyRows.size() == RowsPerSide) {
        RECT cell = m_hover.kind == 2 ? m_buyRows.back().price : m_buyRows.back().volume;
        // Widened by the same margin as in OnMouseMove, so the lit area equals the area that
        // reacts.
        if (m_hover.kind == 3) cell.right += margin;
        FiveRangeFill1(dc, cell, FiveRangeHover1);
    }
    DrawRows(dc);

    ::BitBlt(target, 0, 0, cw, ch, dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

void CVkCustomFiveRangeInfo::DrawRows(HDC dc)
{
    // The vectors are empty before the first layout and after OnDestroy; back(), front() and the
    // fixed index 4 below rely on this check.
    if (m_sellRows.size() != RowsPerSide || m_buyRows.size() != RowsPerSide) return;
    const auto item = zrctrls::FiveRangeItem(m_stk);
    // Without an item or a valid quote the rows show their labels only.
    const bool data = item && m_bDataValid;
    for (int r = 0; r < RowsPerSide; ++r) {
        const RowRects& row = m_sellRows[static_cast<size_t>(r)];
        FiveRangeText1(dc, AskLabels1[r], row.label, m_hFontText, FiveRangeLabel1, DT_CENTER);
        if (!data) continue;
        const std::wstring price = GetSellPrice(r);
        const COLORREF colour = ColourOf(price);
        FiveRangeText1(dc, price, row.price, m_hFontNumber, colour, DT_CENTER);
        // The latest-price row has no volume, so its last cell shows the price change instead.
        // Price and last cell share one colour.
        FiveRangeText1(dc, r == 0 ? GetSZRange() : GetSellVolume(r), row.volume, m_hFontNumber, colour, DT_RIGHT);
    }
    for (int r = 0; r < RowsPerSide - 1; ++r) {
        const RowRects& row = m_buyRows[static_cast<size_t>(r)];
        FiveRangeText1(dc, BidLabels1[r], row.label, m_hFontText, FiveRangeLabel1, DT_CENTER);
        if (!data) continue;
        const std::wstring price = GetBuySZPrice(r);
        const COLORREF colour = ColourOf(price);
        FiveRangeText1(dc, price, row.price, m_hFontNumber, colour, DT_CENTER);
        FiveRangeText1(dc, GetBuySZVolume(r), row.volume, m_hFontNumber, colour, DT_RIGHT);
    }
    const RowRects& limits = m_buyRows.back();
    const int margin = FiveRangeMargin1();
    DrawArrow(dc, FiveRangeUpArrow1, margin, limits.label.top + 1);
    // The second arrow starts one margin right of the middle: at a width of 300 and a margin of 5,
    // x is 155, ahead of the fall limit cell.
    DrawArrow(dc, FiveRangeDownArrow1, static_cast<int>(m_nWidth * 0.5) + margin, limits.label.top + 1);
    FiveRangeText1(dc, GetRiseLimitPrice(), limits.price, m_hFontNumber, m_clrUp, DT_RIGHT);
    FiveRangeText1(dc, GetFallLimitPrice(), limits.volume, m_hFontNumber, m_clrDown, DT_RIGHT);

    HPEN pen = ::CreatePen(PS_SOLID, 1, FiveRangeLine1);
    HGDIOBJ old = ::SelectObject(dc, pen);
    // Separators go below the latest price, below the best ask and below the fifth bid, which
    // splits the ladder into its four blocks.
    for (const RECT* cell : { &m_sellRows.front().label, &m_sellRows.back().label, &m_buyRows[4].label }) {
        ::MoveToEx(dc, 5, cell->bottom, nullptr);
        ::LineTo(dc, m_sellRows.front().volume.right, cell->bottom);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

// ---- Mouse: no capture, the highlight stays until the next move inside ----

void CVkCustomFiveRangeInfo::OnMouseMove(UINT, CPoint point)
{
    // The former area is kept so that the window is repainted only when the highlight really
    // changes, not on every move.
    const MouseArea old = m_hover;
    m_hover = {};
    // Stops before the limits row, whose two prices are separate targets and are tested by cell
    // below.
    for (int r = 0; r < RowsPerSide - 1 && m_buyRows.size() == RowsPerSide; ++r)
        if (FiveRangeInside1(FiveRangeRowSpan1(m_buyRows[static_cast<size_t>(r)]), point)) m_hover = { 0, r };
    // The arrow parts of the limits row match neither cell, so pointing at them clears the
    // highlight.
    if (m_hover.kind == -1 && m_buyRows.size() == RowsPerSide) {
        const RowRects& limits = m_buyRows.back();
        RECT volume = limits.volume;
        volume.right += FiveRangeMargin1();
        if (FiveRangeInside1(limits.price, point)) m_hover = { 2, RowsPerSide - 1 };
        else if (FiveRangeInside1(volume, point)) m_hover = { 3, RowsPerSide - 1 };
    }
    // Ask rows are tried only while nothing else has matched, and the loop ends at the first hit.
    for (int r = 0; m_hover.kind == -1 && r < static_cast<int>(m_sellRows.size()); ++r)
        if (FiveRangeInside1(FiveRangeRowSpan1(m_sellRows[static_cast<size_t>(r)]), point)) m_hover = { 1, r };
    if (m_hover != old) Repaint();
    if (m_hover.kind == -1) Default();
}

void CVkCustomFiveRangeInfo::OnLButtonDown(UINT, CPoint)
{
    // The price comes from the area found by the last mouse move; the click's own position is not
    // looked at.
    if (m_hover.kind != -1 && m_hover.index != -1 && SafeHwnd(m_pOwner)) {
        const std::wstring text = GetSZPrice(m_hover);
        // SendMessage returns only after the owner has handled the message, which keeps the local
        // text alive. The pointer is invalid afterwards, so the owner must copy the text during
        // the call.
        m_pOwner->SendMessage(FiveRangePriceMsg, m_nID, reinterpret_cast<LPARAM>(text.c_str()));
    }
    Default();
}

void CVkCustomFiveRangeInfo::OnDestroy()
{
    // With the rows gone, a late paint or mouse move finds no cells to draw or hit.
    m_buyRows.clear();
    m_sellRows.clear();
    Default();
}
