#include "controls/FastMouseOrderList2.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "controls/CustomScrollBar.h"
#include "lists/ListViewCore.h"
#include "lists/OwerDrawListView.h"
#include "platform/afx/afxctrls.h"
#include "platform/format.h"
#include "trading/LadderPictures.h"
#include "trading/LadderText.h"

namespace {

constexpr int SummaryMarginPx = 2;  // the list inside the ladder, one pixel on every side
constexpr int BarRoom = 25;
constexpr int ProgressRightRoom = 18;
constexpr int ProgressHeight = 22;
constexpr COLORREF ProgressColour = 0x0000FF;
constexpr COLORREF AskBand = 0xCCEBCC;
constexpr COLORREF BidBand = 0xD8D8FF;
constexpr COLORREF ColumnFrame = 0xBBBBBB;

// The price step in raw units: rate x tick, taken to the nearest whole unit when the product
// lies within a hair of one (0.57 x 100 is 56.99999... in binary).
std::int64_t RawStep(std::int32_t rate, double tick)
{
    if (rate <= 0 || !std::isfinite(tick) || tick <= 0) return 0;
    const double raw = static_cast<double>(rate) * tick;
    if (!std::isfinite(raw) || raw >= static_cast<double>(INT_MAX)) return 0;
    const double nearest = std::round(raw);
    return static_cast<std::int64_t>(std::fabs(raw - nearest) < 1e-6 ? nearest : std::floor(raw));
}

}  // namespace

CFastMouseOrderList2::CFastMouseOrderList2()
    : m_list(std::make_unique<COwerDrawListView>()), m_progress(std::make_unique<CProgressCtrl>())
{
    zrctrls::LoadLadderTagStrip();
}

CFastMouseOrderList2::~CFastMouseOrderList2()
{
    EndDrag();
    if (m_progress && m_progress->m_hWnd) m_progress->DestroyWindow();
    m_list.reset();
    if (m_hWnd) DestroyWindow();
}

HBITMAP CFastMouseOrderList2::GethBitmap(UINT index) { return zrctrls::LadderBitmap(index); }

// ---- Children and columns ----

void CFastMouseOrderList2::SetColumn()
{
    if (!m_hWnd || m_list->m_hWnd) return;
    RECT client {};
    GetClientRect(&client);
    RECT inner = client;
    ::InflateRect(&inner, -1, -1);
    if (!m_list->Create(inner, this, ListId)) {
        ::MessageBoxW(m_hWnd, L"CREATE FAILE", L"", MB_OK);
        return;
    }
    m_list->ModifyStyle(0, WS_CLIPCHILDREN);
    m_list->OwerDrawData();
    m_list->m_pUserData = this;
    const RECT bar { inner.left, inner.top, inner.right - ProgressRightRoom, inner.top + ProgressHeight };
    if (m_progress->Create(WS_CHILD | WS_VISIBLE, bar, m_list.get(), ProgressId)) {
        m_progress->SetBarColor(ProgressColour);
        m_progress->SetStep(2);
        m_progress->ShowWindow(SW_HIDE);
    }
    m_list->ShowWindow(SW_SHOW);
    m_list->SetColouredColumn(1, 1, AskBand);
    m_list->SetColouredColumn(1, 3, BidBand);
    for (int column : { 1, 2, 3 }) m_list->SetColouredColumn(2, column, ColumnFrame);
    m_list->m_pfnDrawCell = &CFastMouseOrderList2::ListViewDrawItem;
    const int w = (client.right - client.left - SummaryMarginPx - BarRoom) / 5;
    m_list->AppendColumn(L"挂单", w);
    m_list->AppendColumn(L"普卖", w);
    m_list->AppendColumn(L"价格", w + 10);
    m_list->AppendColumn(L"普买", w);
    m_list->AppendColumn(L"挂单", w);
}

void CFastMouseOrderList2::ModifyColumn(int column, const wchar_t* title)
{
    m_list->SetColumnTitle(column, title);
    Repaint();
}

// ---- Data ----

void CFastMouseOrderList2::ChangeContract(const Json::Value& contract)
{
    m_contract = contract;
    m_recentrePending = true;
}

void CFastMouseOrderList2::UpdataBaseData(const std::shared_ptr<Veko::BaseItemData>& item) { m_item = item; }

void CFastMouseOrderList2::UpdataDynData(const Json::Value& contract, const Veko::DynItemData& quote)
{
    if (contract == m_contract) m_dyn = quote;
}

void CFastMouseOrderList2::UpdataOrderData(const Json::Value& orders, const Json::Value& contract)
{
    m_buyOrders.clear();
    m_sellOrders.clear();
    m_buyOrderTotal = m_sellOrderTotal = 0;
    const std::wstring code = zrctrls::MemberText(contract, L"ContractCode");
    const std::wstring exchange = zrctrls::MemberText(contract, L"ExchangeCode");
    const int rate = m_item ? m_item->PriceRate : 0;
    std::int64_t buyTotal = 0;
    std::int64_t sellTotal = 0;
    if (code.empty() || exchange.empty() || rate <= 0 || !orders.isArray()) return;
    for (const Json::Value& order : orders) {
        if (!order.isObject()) continue;
        if (zrctrls::MemberText(order, L"63") != code || zrctrls::MemberText(order, L"54") != exchange) continue;
        const std::wstring status = zrctrls::MemberText(order, L"156");
        if (status != L"0" && status != L"1" && status != L"2") continue;
        double price = 0;
        std::int64_t volume = 0;
        std::int64_t traded = 0;
        if (!zrctrls::ReadNumber(zrctrls::MemberText(order, L"129"), price)) continue;
        if (!zrctrls::ReadInteger(zrctrls::MemberText(order, L"130"), volume)) continue;
        if (!zrctrls::ReadInteger(zrctrls::MemberText(order, L"113"), traded)) traded = 0;
        // The nearest whole unit: "4.35" at a rate of 100 is 434.99999... and truncated it stood
        // a row too low, or between rows.
        const double key = std::round(static_cast<double>(rate) * price);
        if (!(key > INT_MIN && key < INT_MAX)) continue;
        const std::int64_t remaining = volume - traded;
        if (remaining < 1 || remaining > INT_MAX) continue;
        const wchar_t side = zrctrls::OrderSide(zrctrls::MemberText(order, L"112"));
        if (side == 0) continue;
        auto& tags = side == L'B' ? m_buyOrders : m_sellOrders;
        OrderTag& tag = tags[static_cast<int>(key)];
        tag.price = static_cast<int>(key);
        tag.volume = static_cast<int>(std::min<std::int64_t>(INT_MAX, tag.volume + remaining));
        (side == L'B' ? buyTotal : sellTotal) += remaining;
    }
    m_buyOrderTotal = static_cast<int>(std::min<std::int64_t>(INT_MAX, buyTotal));
    m_sellOrderTotal = static_cast<int>(std::min<std::int64_t>(INT_MAX, sellTotal));
    // A press on an icon lasts through new order data while its tag stays.
    if (m_pressedOnTag && m_list->m_hWnd) {
        const POINT pressed = m_list->PressedCell();
        if (OrderTag* tag = TagAt(pressed.x == 0, m_pressedPrice)) tag->armed = 1;
    }
}

void CFastMouseOrderList2::CaculateFivePriceVol()
{
    m_bids.clear();
    m_asks.clear();
    m_bidSum = m_askSum = 0;
    m_maxBidWidth = 0;
    if (!m_item) return;
    const double unit = m_item->VolShowUnit > 0 ? m_item->VolShowUnit : 1;
    HDC measure = m_list->Core() ? m_list->Core()->body.dc : nullptr;
    HGDIOBJ oldFont = measure ? ::SelectObject(measure, m_list->Core()->titleFont) : nullptr;
    for (const Veko::DynItemData::Level& level : m_dyn.Levels) {
        if (level.BidPrice > 0) {
            const std::wstring text = platform::FormatW(L"%.0lf", level.BidVolume / unit);
            if (measure) {
                SIZE size {};
                ::GetTextExtentPoint32W(measure, text.c_str(), static_cast<int>(text.size()), &size);
                m_maxBidWidth = std::max<int>(m_maxBidWidth, size.cx);
            }
            const int volume = _wtoi(text.c_str());
            m_bidSum += volume;
            m_bids.push_back({ level.BidPrice, volume, 0 });
        }
        if (level.AskPrice > 0) {
            const int volume = _wtoi(platform::FormatW(L"%.0lf", level.AskVolume / unit).c_str());
            m_askSum += volume;
            m_asks.push_back({ level.AskPrice, volume, 0 });
        }
    }
    if (measure) ::SelectObject(measure, oldFont);
}

// One row per step from a step above the rise limit down to the fall limit, in 64 bits, at most
// MaxRows of them round the last price; compact mode keeps only quoted prices and the last one
// inside the quoted range.
void CFastMouseOrderList2::CaculatePricePoint(double tick)
{
    m_prices.clear();
    m_rowStep = 0;
    if (!m_item) return;
    const std::int64_t step = RawStep(m_item->PriceRate, tick);
    if (step < 1) return;
    std::int64_t rise = m_dyn.RiseLimit;
    std::int64_t fall = m_dyn.FallLimit;
    if (rise == 0 && fall == 0) {
        fall = step;
        rise = 2 * static_cast<std::int64_t>(m_dyn.LastClose);
        m_dyn.FallLimit = static_cast<std::int32_t>(fall);
        m_dyn.RiseLimit = static_cast<std::int32_t>(std::clamp<std::int64_t>(rise, INT_MIN, INT_MAX));
    }
    if (rise - fall <= 0) return;
    const std::int64_t top = rise + step;
    // Rows i = 0 … last hold top − i × step; only prices an int holds.
    std::int64_t first = 0;
    std::int64_t last = (rise - fall) / step + 1;
    if (top > INT_MAX) first = (top - INT_MAX + step - 1) / step;
    if (top - last * step < INT_MIN) last = (top - INT_MIN) / step;
    if (first > last) return;
    if (last - first + 1 > MaxRows) {
        std::int64_t around = m_dyn.Now;
        if (around == 0 && !m_bids.empty()) around = m_bids.front().price;
        if (around == 0 && !m_asks.empty()) around = m_asks.front().price;
        const std::int64_t centre = around != 0 ? (top - around) / step : (first + last) / 2;
        const std::int64_t from = std::clamp<std::int64_t>(centre - MaxRows / 2, first, last - MaxRows + 1);
        if (!m_cappedLogged) zrctrls::LogLadderRowsCapped(last - first + 1, MaxRows);
        m_cappedLogged = true;
        first = from;
        last = from + MaxRows - 1;
    }
    const std::int64_t hi = !m_asks.empty() ? m_asks.back().price : (!m_bids.empty() ? m_bids.front().price : 0);
    const std::int64_t lo = !m_bids.empty() ? m_bids.back().price : (!m_asks.empty() ? m_asks.front().price : 0);
    m_prices.reserve(static_cast<size_t>(last - first + 1));
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t price = top - i * step;
        if (m_compactPrices && price <= hi && price >= lo && price != m_dyn.Now && !BidAt(static_cast<int>(price)) &&
            !AskAt(static_cast<int>(price)))
            continue;
        m_prices.push_back(static_cast<int>(price));
    }
    m_rowStep = static_cast<int>(step);
}

// Above the quoted range rows are steps from the top; elsewhere the descending rows are halved.
int CFastMouseOrderList2::RowOfPrice(std::int64_t price) const
{
    if (m_prices.empty()) return -1;
    const std::int64_t top = m_prices.front();
    if (m_rowStep > 0 && price <= top && (top - price) % m_rowStep == 0) {
        const std::int64_t row = (top - price) / m_rowStep;
        if (row < static_cast<std::int64_t>(m_prices.size()) && m_prices[static_cast<size_t>(row)] == price)
            return static_cast<int>(row);
    }
    if (price > INT_MAX || price < INT_MIN) return -1;
    const auto found = std::lower_bound(m_prices.begin(), m_prices.end(), static_cast<int>(price), std::greater<int>());
    return found != m_prices.end() && *found == price ? static_cast<int>(found - m_prices.begin()) : -1;
}

const CFastMouseOrderList2::DepthCell* CFastMouseOrderList2::BidAt(int price) const
{
    for (const DepthCell& cell : m_bids)
        if (cell.price == price) return &cell;
    return nullptr;
}

const CFastMouseOrderList2::DepthCell* CFastMouseOrderList2::AskAt(int price) const
{
    for (const DepthCell& cell : m_asks)
        if (cell.price == price) return &cell;
    return nullptr;
}

void CFastMouseOrderList2::SetPriceTypeSort(bool compact)
{
    m_compactPrices = compact;
    UpdataDrawData();
}

void CFastMouseOrderList2::UpdataDrawData()
{
    const std::wstring tick = zrctrls::MemberText(m_contract, L"245");
    double value = 0;
    m_priceTick = tick.empty() ? 0.01 : (zrctrls::ReadNumber(tick, value) ? value : 0);
    CaculateFivePriceVol();
    CaculatePricePoint(m_priceTick);
    if (!m_list->m_hWnd) return;
    // The layout (and the scroll bar with it) changes only with the number of rows.
    const int rows = static_cast<int>(m_prices.size());
    if (!m_list->Core() || m_list->Core()->rowCount != rows) m_list->SetItemCount(rows, FALSE);
    if (m_recentrePending) {
        SetNewPriceHCentre();
        if (m_dyn.Now != 0) m_recentrePending = false;
    } else if (m_autoCentre && m_centreIdle && m_dyn.Now != 0) {
        const int found = RowOfPrice(m_dyn.Now);
        const int row = found >= 0 ? found : static_cast<int>(m_prices.size());
        if (std::abs(row - m_centreRow) > DriftLimitRows) StartCountdown();
    }
    if (m_sweep) RefreshFrameParam(true);
    Repaint();
}

// ---- Centring ----

int CFastMouseOrderList2::ListRowHeight() const { return m_list->m_hWnd ? m_list->FirstRowHeight() : 0; }

int CFastMouseOrderList2::TopVisibleRow() const
{
    const int h = ListRowHeight();
    return h > 0 ? m_list->GetRowStart() / h : 0;
}

void CFastMouseOrderList2::StartCountdown()
{
    if (!m_progress->m_hWnd) return;
    m_progress->SetRange(0, 100);
    m_progress->SetPos(0);
    m_progress->ShowWindow(SW_SHOW);
    m_countdown = 0;
    m_centreIdle = false;
    SetTimer(CentreTimer, 5);
}

void CFastMouseOrderList2::StopCountdown()
{
    KillTimer(CentreTimer);
    m_countdown = 0;
    m_centreIdle = true;
    if (m_progress->m_hWnd) m_progress->ShowWindow(SW_HIDE);
}

void CFastMouseOrderList2::SetNewPriceHCentre()
{
    if (!m_list->m_hWnd) return;
    GetClientRect(&m_clientRect);
    const int h = ListRowHeight();
    if (h <= 0) return;
    const int count = static_cast<int>(m_prices.size());
    auto rowOr = [&](std::int64_t price) {
        const int row = RowOfPrice(price);
        return row >= 0 ? row : count;
    };
    int c = count / 2;
    if (m_dyn.Now != 0)
        c = rowOr(m_dyn.Now);
    else if (!m_bids.empty())
        c = rowOr(m_bids.front().price);
    else if (!m_asks.empty())
        c = rowOr(m_asks.front().price);
    m_visibleRows = (m_clientRect.bottom - m_clientRect.top) / h;
    // Kept inside the rows: a centre near either end shows the end rather than empty room.
    RECT listClient {};
    m_list->GetClientRect(&listClient);
    const int body = listClient.bottom - listClient.top - (m_list->Core() ? m_list->Core()->titleHeight : 0);
    const std::int64_t largest = std::max<std::int64_t>(0, static_cast<std::int64_t>(count) * h - body);
    std::int64_t offset = static_cast<std::int64_t>(c - m_visibleRows / 2) * h;
    offset = std::clamp<std::int64_t>(offset, 0, (largest + h - 1) / h * h);
    const int position = static_cast<int>(offset);
    if (m_list->VerticalBar() && m_list->VerticalBar()->m_hWnd && m_list->VerticalBar()->IsWindowVisible()) {
        m_list->SetScrollPosition(true, position - position % h);
        m_list->VerticalBar()->Invalidate(TRUE);
    }
    if (m_list->Core()) m_list->Core()->vOffset = position;
    if (c >= 0 && c < count) m_list->SetCurSel(c);
    m_centreRow = c;
    StopCountdown();
    Repaint();
}

int CFastMouseOrderList2::DriftRows() const
{
    const int h = ListRowHeight();
    if (h <= 0) return 0;
    CCustomScrollBar* bar = m_list->VerticalBar();
    const int scrolled = bar && bar->m_hWnd && bar->IsWindowVisible() ? bar->GetPos() / h : 0;
    return m_centreRow - m_visibleRows / 2 - scrolled;
}

void CFastMouseOrderList2::Repaint()
{
    if (m_list->m_hWnd) m_list->Invalidate(TRUE);
}

// ---- Messages ----

LRESULT CFastMouseOrderList2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        OnTimer(wParam);
        return 0;
    }
    if (message == ListViewNotifyMsg) return OnListViewMsg(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

void CFastMouseOrderList2::OnTimer(UINT_PTR id)
{
    if (id == ScrollDownTimer || id == ScrollUpTimer) {
        ScrollStep(id == ScrollDownTimer);
        return;
    }
    if (id != CentreTimer) return;
    if (m_countdown >= CountdownSteps) {
        StopCountdown();
        SetNewPriceHCentre();
        return;
    }
    ++m_countdown;
    m_progress->StepIt();
    SetTimer(CentreTimer, 100);
}
