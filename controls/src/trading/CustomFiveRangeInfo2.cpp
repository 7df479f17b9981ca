#include "controls/CustomFiveRangeInfo.h"

#include <algorithm>
#include <cmath>

#include "common/ControlWindow.h"
#include "controls/VKTCtrlConfig2.h"
#include "platform/afx/afxgdi.h"
#include "platform/winuser_dc.h"
#include "sdk/util/DpiScale.h"
#include "trading/FiveRangeText.h"

namespace {

constexpr const wchar_t* FiveRangeClass2 = L"Custom5BuySel";
constexpr COLORREF FiveRangeHoverFill2 = 0xDADADA;
constexpr int FiveRangeMaxRows2 = 6;
constexpr int FiveRangeVolumeInset2 = 5;

constexpr const wchar_t* AskLabels2[6] = { L"", L"五", L"四", L"三", L"二", L"一" };
constexpr const wchar_t* BidLabels2[5] = { L"一", L"二", L"三", L"四", L"五" };
constexpr const wchar_t* AskCircled2[6] = { L"", L"④", L"③", L"②", L"①", L"一" };
constexpr const wchar_t* BidCircled2[5] = { L"一", L"①", L"②", L"③", L"④" };

RECT FiveRangeRowSpan2(const CVkCustomFiveRangeInfo2::RowRects& row)
{
    return { row.label.left, row.label.top, row.volume.right + FiveRangeVolumeInset2, row.label.bottom };
}

bool FiveRangeInside2(const RECT& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

HFONT FiveRangeThemeOr2(HFONT theme, int height, int weight, const wchar_t* face, std::vector<HFONT>& own)
{
    if (theme) return theme;
    const HFONT made = zrctrls::FiveRangeFont(height, weight, face);
    own.push_back(made);
    return made;
}

}  // namespace

IMPLEMENT_DYNCREATE(CVkCustomFiveRangeInfo2, CWnd)

BEGIN_MESSAGE_MAP(CVkCustomFiveRangeInfo2, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CVkCustomFiveRangeInfo2::CVkCustomFiveRangeInfo2()
    : m_clrUp(CVKTCtrlConfig2::m_sclrFiveRangeTextUp),
      m_clrDown(CVKTCtrlConfig2::m_sclrFiveRangeTextDown),
      m_clrVolume(CVKTCtrlConfig2::m_sclrFiveRangeTextVolume)
{
    RegisterWindowClass();
    m_hFontText = FiveRangeThemeOr2(CVKTCtrlConfig2::m_hFontFiveRangeText, 12, 500, L"宋体", m_ownFonts);
    m_hFontNumber = FiveRangeThemeOr2(CVKTCtrlConfig2::m_hFontFiveRangeNumber, 15, 700, L"Arial", m_ownFonts);
    m_hFontTextZoom = FiveRangeThemeOr2(CVKTCtrlConfig2::m_hFontFiveRangeTextZoom, 12, 500, L"宋体", m_ownFonts);
    m_hFontNumberZoom = FiveRangeThemeOr2(CVKTCtrlConfig2::m_hFontFiveRangeNumberZoom, 15, 700, L"Arial", m_ownFonts);
}

CVkCustomFiveRangeInfo2::~CVkCustomFiveRangeInfo2()
{
    if (m_hWnd) DestroyWindow();
    for (HFONT font : m_ownFonts) ::DeleteObject(font);
}

BOOL CVkCustomFiveRangeInfo2::RegisterWindowClass()
{
    return zrctrls::RegisterControlClass(FiveRangeClass2, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                         HBRUSH(COLOR_BTNFACE + 1));
}

BOOL CVkCustomFiveRangeInfo2::Create(const RECT& rect, CDialogEx* owner, UINT id)
{
    m_pOwner = owner;
    m_nID = id;
    const LPCWSTR cls = AfxRegisterWndClass(CS_DBLCLKS);
    return CWnd::Create(cls, L"Custom5BuySelOption", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, owner, id);
}

void CVkCustomFiveRangeInfo2::GetPrimaryData()
{
    if (!zrctrls::FiveRangeCopyQuote(m_stk, m_dynData)) {
        m_bDataValid = false;
        return;
    }
    m_bDataValid = true;
    Repaint();
}

void CVkCustomFiveRangeInfo2::SetTextColor(COLORREF label, COLORREF up, COLORREF down, COLORREF equal, COLORREF volume)
{
    m_clrLabel = label;
    m_clrUp = up;
    m_clrDown = down;
    m_clrEqual = equal;
    m_clrVolume = volume;
    Repaint();
}

void CVkCustomFiveRangeInfo2::SetBgColor(COLORREF background, COLORREF border, COLORREF line)
{
    m_clrBg = background;
    m_clrBorder = border;
    m_clrLine = line;
    Repaint();
}

void CVkCustomFiveRangeInfo2::ResetData()
{
    m_dynData = Veko::DynItemData();
    m_stk = Veko::STKPTR(0, L"", 0, 0);
    Repaint();
}

double CVkCustomFiveRangeInfo2::GetNowPrice()
{
    return zrctrls::FiveRangeQuoteTexts(m_stk, m_dynData, m_bDataValid).NowPrice();
}

COLORREF CVkCustomFiveRangeInfo2::GetPriceColor(int sign)
{
    if (sign > 0) return 0x2224CC;
    if (sign < 0) return 0x5E8B0C;
    return 0;
}

void CVkCustomFiveRangeInfo2::ArrowShow() { zrctrls::FiveRangeArrowShow(m_stk); }

COLORREF CVkCustomFiveRangeInfo2::ColourOfPriceText(const std::wstring& text)
{
    const auto item = zrctrls::FiveRangeItem(m_stk);
    return zrctrls::FiveRangeColour(text, zrctrls::FiveRangeReference(item.get(), m_dynData), m_clrUp, m_clrDown,
                                    m_clrEqual);
}

// ---- Texts ----

std::wstring CVkCustomFiveRangeInfo2::GetSZPrice(const MouseArea& area)
{
    switch (area.kind) {
    case 0: return GetBuySZPrice(area.index);
    case 1: return GetSellPrice(area.index - static_cast<int>(m_sellRows.size()) + 6);
    case 2: return GetRiseLimitPrice();
    case 3: return GetFallLimitPrice();
    default: return {};
    }
}

std::wstring CVkCustomFiveRangeInfo2::ImpliedBid(int i)
{
    const auto item = zrctrls::FiveRangeItem(m_stk);
    const std::int32_t best = m_dynData.Levels[0].BidPrice;
    if (!item || !m_bDataValid || item->PriceRate <= 0 || best == 0 || best == INT_MIN) return zrctrls::FiveRangeMissing;
    return zrctrls::FiveRangePlainPrice(*item, static_cast<double>(best) / item->PriceRate - i * m_dPriceTick);
}

std::wstring CVkCustomFiveRangeInfo2::ImpliedAsk(int i)
{
    const auto item = zrctrls::FiveRangeItem(m_stk);
    const std::int32_t best = m_dynData.Levels[0].AskPrice;
    if (!item || !m_bDataValid || item->PriceRate <= 0 || best == 0 || best == INT_MIN) return zrctrls::FiveRangeMissing;
    return zrctrls::FiveRangePlainPrice(*item, static_cast<double>(best) / item->PriceRate + (5 - i) * m_dPriceTick);
}

std::wstring CVkCustomFiveRangeInfo2::GetBuySZPrice(int i)
{
    if (i == 5) return GetFallLimitPrice();
    if (i < 0 || i > 5) return zrctrls::FiveRangeMissing;
    const std::int32_t raw = m_dynData.Levels[i].BidPrice;
    if (raw == 0 && i >= 1) return ImpliedBid(i);
    return zrctrls::FiveRangeQuoteTexts(m_stk, m_dynData, m_bDataValid).Price(raw);
}

std::wstring CVkCustomFiveRangeInfo2::GetSellPrice(int i)
{
    const zrctrls::FiveRangeQuoteTexts texts(m_stk, m_dynData, m_bDataValid);
    if (i == 0) return texts.Price(m_dynData.Now);
    if (i < 1 || i > 5) return zrctrls::FiveRangeMissing;
    const std::int32_t raw = m_dynData.Levels[5 - i].AskPrice;
    if (raw == 0 && i <= 4) return ImpliedAsk(i);
    return texts.Price(raw);
}

std::wstring CVkCustomFiveRangeInfo2::GetBuySZVolume(int i)
{
    return zrctrls::FiveRangeQuoteTexts(m_stk, m_dynData, m_bDataValid).BidVolume(i);
}

std::wstring CVkCustomFiveRangeInfo2::GetSellVolume(int i)
{
    return zrctrls::FiveRangeQuoteTexts(m_stk, m_dynData, m_bDataValid).AskVolume(i);
}

std::wstring CVkCustomFiveRangeInfo2::GetSZRange()
{
    return zrctrls::FiveRangeQuoteTexts(m_stk, m_dynData, m_bDataValid).Change();
}

std::wstring CVkCustomFiveRangeInfo2::GetRiseLimitPrice()
{
    return zrctrls::FiveRangeQuoteTexts(m_stk, m_dynData, m_bDataValid).RiseLimit();
}

std::wstring CVkCustomFiveRangeInfo2::GetFallLimitPrice()
{
    return zrctrls::FiveRangeQuoteTexts(m_stk, m_dynData, m_bDataValid).FallLimit();
}

// ---- Layout ----

int CVkCustomFiveRangeInfo2::OnCreate(LPCREATESTRUCT create)
{
    if (Default() == -1) return -1;
    (void)create;
    RECT client {};
    GetClientRect(&client);
    m_nWidth = client.right - client.left;
    InitRect(0);
    return 0;
}

void CVkCustomFiveRangeInfo2::OnSize(UINT, int cx, int cy)
{
    m_nWidth = cx;
    InitRect(cy);
    Repaint();
}

void CVkCustomFiveRangeInfo2::SetMaxRows(int rows)
{
    m_maxRows = std::clamp(rows, 2, FiveRangeMaxRows2);
    if (!::IsWindow(m_hWnd)) return;
    RECT client {};
    GetClientRect(&client);
    InitRect(client.bottom - client.top);
    Repaint();
}

void CVkCustomFiveRangeInfo2::InitRect(int height)
{
    m_buyRows.clear();
    m_sellRows.clear();
    const float w = static_cast<float>(m_nWidth);
    const int label = static_cast<int>(w * 0.25f);
    const int price = static_cast<int>(w * 0.42857143f);
    const int volume = static_cast<int>(w * 0.32142857f);
    const int pad = static_cast<int>(std::lround(5 * GetDpiScaleX()));
    const int h = pad + zrctrls::FiveRangeTextHeight(m_hWnd, m_hFontText);
    const int h0 = pad + zrctrls::FiveRangeTextHeight(m_hWnd, m_hFontTextZoom);
    const int half = height / 2;
    int free = (half - 1) - h0 - h;
    free = free - pad >= 0 ? free - pad : 0;
    const int n = std::min(free / std::max(h, 1) + 2, m_maxRows);

    auto row = [&](int top, int bottom) {
        RowRects r;
        r.label = { 0, top, label, bottom };
        r.price = { label, top, label + price, bottom };
        r.volume = { label + price, top, label + price + volume - 5, bottom };
        return r;
    };
    int y = half - 1;
    for (int i = 0; i < n; ++i) {
        const int rh = i == 0 ? h0 : (i == n - 1 ? h + pad : h);
        m_sellRows.insert(m_sellRows.begin(), row(y - rh, y));
        y -= rh;
    }
    y = half + 1;
    for (int i = 0; i < n; ++i) {
        const int rh = i == 0 ? h0 : (i == n - 1 ? h + pad : h);
        m_buyRows.push_back(row(y, y + rh));
        y += rh;
    }
}

// ---- Drawing ----

void CVkCustomFiveRangeInfo2::OnPaint()
{
    CPaintDC dc(this);
    DrawView(dc.GetSafeHdc());
}

void CVkCustomFiveRangeInfo2::Repaint()
{
    if (m_hWnd) Invalidate(FALSE);
}

void CVkCustomFiveRangeInfo2::DrawView(HDC target)
{
    RECT client {};
    GetClientRect(&client);
    const int cw = client.right - client.left;
    const int ch = client.bottom - client.top;
    HDC dc = ::CreateCompatibleDC(target);
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, cw, ch);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    ::SetBkMode(dc, TRANSPARENT);

    HBRUSH back = ::CreateSolidBrush(m_clrBg);
    ::FillRect(dc, &client, back);
    ::DeleteObject(back);
    HBRUSH border = ::CreateSolidBrush(m_clrBorder);
    ::FrameRect(dc, &client, border);
    ::DeleteObject(border);

    const std::vector<RowRects>* hoverRows = m_hover.kind == 0 || m_hover.kind == 3 ? &m_buyRows
                                             : m_hover.kind == 1 || m_hover.kind == 2 ? &m_sellRows
                                                                                      : nullptr;
    if (hoverRows && m_hover.index >= 0 && m_hover.index < static_cast<int>(hoverRows->size())) {
        RECT fill = FiveRangeRowSpan2((*hoverRows)[static_cast<size_t>(m_hover.index)]);
        fill.left += 1;
        HBRUSH brush = ::CreateSolidBrush(FiveRangeHoverFill2);
        ::FillRect(dc, &fill, brush);
        ::DeleteObject(brush);
    }
    DrawRows(dc);

    ::BitBlt(target, 0, 0, cw, ch, dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

void CVkCustomFiveRangeInfo2::DrawCellText(HDC dc, const std::wstring& text, const RECT& cell, HFONT font,
                                           COLORREF colour, UINT align)
{
    HGDIOBJ old = ::SelectObject(dc, font);
    ::SetTextColor(dc, colour);
    RECT r = cell;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

void CVkCustomFiveRangeInfo2::DrawRows(HDC dc)
{
    const int n = static_cast<int>(m_sellRows.size());
    if (n < 2 || static_cast<int>(m_buyRows.size()) != n) return;
    const auto item = zrctrls::FiveRangeItem(m_stk);
    const bool circled = item && item->AskBidCount == 1;
    const bool data = item && m_bDataValid;
    const double reference = zrctrls::FiveRangeReference(item.get(), m_dynData);
    auto colourOf = [&](const std::wstring& text) {
        return zrctrls::FiveRangeColour(text, reference, m_clrUp, m_clrDown, m_clrEqual);
    };

    for (int r = 1; r < n; ++r) {
        const RowRects& row = m_sellRows[static_cast<size_t>(r)];
        const int k = r - n + 6;
        const bool zoom = r == n - 1;
        DrawCellText(dc, (circled ? AskCircled2 : AskLabels2)[k], row.label, zoom ? m_hFontTextZoom : m_hFontText,
                     m_clrLabel, DT_CENTER);
        if (!data) continue;
        const std::wstring price = GetSellPrice(k);
        DrawCellText(dc, price, row.price, zoom ? m_hFontNumberZoom : m_hFontNumber, colourOf(price), DT_RIGHT);
        DrawCellText(dc, GetSellVolume(k), row.volume, zoom ? m_hFontNumberZoom : m_hFontNumber, m_clrVolume, DT_RIGHT);
    }
    for (int r = 0; r < n - 1; ++r) {
        const RowRects& row = m_buyRows[static_cast<size_t>(r)];
        const bool zoom = r == 0;
        DrawCellText(dc, (circled ? BidCircled2 : BidLabels2)[r], row.label, zoom ? m_hFontTextZoom : m_hFontText,
                     m_clrLabel, DT_CENTER);
        if (!data) continue;
        const std::wstring price = GetBuySZPrice(r);
        DrawCellText(dc, price, row.price, zoom ? m_hFontNumberZoom : m_hFontNumber, colourOf(price), DT_RIGHT);
        DrawCellText(dc, GetBuySZVolume(r), row.volume, zoom ? m_hFontNumberZoom : m_hFontNumber, m_clrVolume, DT_RIGHT);
    }
    const RowRects& rise = m_sellRows.front();
    const RowRects& fall = m_buyRows.back();
    DrawCellText(dc, L"涨停", rise.label, m_hFontText, m_clrLabel, DT_CENTER);
    DrawCellText(dc, GetRiseLimitPrice(), rise.price, m_hFontNumber, m_clrUp, DT_RIGHT);
    DrawCellText(dc, L"跌停", fall.label, m_hFontText, m_clrLabel, DT_CENTER);
    DrawCellText(dc, GetFallLimitPrice(), fall.price, m_hFontNumber, m_clrDown, DT_RIGHT);

    const int right = rise.volume.right;
    DrawLine(dc, right, m_sellRows.front().label.bottom);
    DrawLine(dc, right, m_sellRows.back().label.bottom);
    DrawLine(dc, right, m_buyRows[static_cast<size_t>(n - 2)].label.bottom);
}

void CVkCustomFiveRangeInfo2::DrawLine(HDC& dc, int right, int y)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, m_clrLine);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, 5, y, nullptr);
    ::LineTo(dc, right, y);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

// ---- Mouse ----

void CVkCustomFiveRangeInfo2::OnMouseMove(UINT, CPoint point)
{
    RECT client {};
    GetClientRect(&client);
    if (!FiveRangeInside2(client, point)) {
        m_hover = {};
        ::ReleaseCapture();
        Repaint();
        return;
    }
    if (::GetCapture() != m_hWnd) SetCapture();
    const MouseArea old = m_hover;
    m_hover.kind = -1;
    const int n = static_cast<int>(m_buyRows.size());
    for (int r = 0; r < n - 1; ++r) {
        if (FiveRangeInside2(FiveRangeRowSpan2(m_buyRows[static_cast<size_t>(r)]), point)) {
            m_hover = { 0, r };
            if (m_hover != old) Repaint();
            return;
        }
    }
    if (n >= 1) {
        const RowRects& fall = m_buyRows.back();
        const RECT tail { fall.price.left, fall.price.top, fall.volume.right + FiveRangeVolumeInset2, fall.price.bottom };
        if (FiveRangeInside2(tail, point)) {
            m_hover = { 3, n - 1 };
            if (m_hover != old) Repaint();
            return;
        }
    }
    const int s = static_cast<int>(m_sellRows.size());
    for (int r = 0; r < s; ++r) {
        if (!FiveRangeInside2(FiveRangeRowSpan2(m_sellRows[static_cast<size_t>(r)]), point)) continue;
        if (r == 0) {
            m_hover = { 2, 0 };
            break;
        }
        m_hover = { 1, r };
        if (m_hover != old) Repaint();
        return;
    }
    if (m_hover.kind == -1) m_hover.index = -1;
    if (m_hover != old) Repaint();
    Default();
}

void CVkCustomFiveRangeInfo2::OnLButtonDown(UINT, CPoint)
{
    if (m_hover.kind != -1 && m_hover.index != -1 && SafeHwnd(m_pOwner)) {
        const std::wstring text = GetSZPrice(m_hover);
        m_pOwner->SendMessage(FiveRangePriceMsg2, m_nID, reinterpret_cast<LPARAM>(text.c_str()));
    }
    Default();
}

void CVkCustomFiveRangeInfo2::OnDestroy()
{
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_buyRows.clear();
    m_sellRows.clear();
    Default();
}
