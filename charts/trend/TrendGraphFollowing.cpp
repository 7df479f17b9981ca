// Which contract, which day and which overlays the chart shows: the variety's main contract
// (10061, then 1029), a history day (9999), a market's names read again (1030), the overlay
// choice (10021), the view count (10022), the price alarm placed by drawing (1031) and the
// periodic reload (10060).
#include <cwctype>
#include <memory>

#include "charts/common/MainContractChoice.h"
#include "charts/component/ChartHelpers.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/trend/TrendGraph.h"
#include "TrendUnitLock.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trend/TrendQuoteSubscriber.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/GraphIndex2.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "platform/sync.h"
#include "platform/winuser.h"
#include "sdk/component/AlarmMgrI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/ItemData.h"

namespace {

// The chart whose alarm line holds the mouse, and the hook that sees its host lose the capture:
// the pointer is confined by one chart at a time.
thread_local CTrendGraph* t_confiningChart = nullptr;
thread_local HWND t_confiningHost;
thread_local HHOOK t_captureHook;

LRESULT CaptureLossHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    const HHOOK hook = t_captureHook;
    if (code >= 0 && lParam) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == WM_CAPTURECHANGED && call->hwnd == t_confiningHost && t_confiningChart &&
            HWND(static_cast<std::uint32_t>(call->lParam)) != t_confiningHost)
            t_confiningChart->ReleaseAlarmConfinement();
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

namespace trend_graph_following_detail {

using Veko::Utility::VirDate;

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> Quotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

Veko::Utility::Handle<Veko::Interface::QuoteSubscribeSvcI> Subscriptions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
}

bool SameContract(const Veko::STKPTR& a, const Veko::STKPTR& b)
{
    if (a.MarketID != b.MarketID || a.VKCode.size() != b.VKCode.size()) return false;
    for (std::size_t i = 0; i < a.VKCode.size(); ++i)
        if (std::towlower(a.VKCode[i]) != std::towlower(b.VKCode[i])) return false;
    return true;
}

// "yyyymmdd" read digit by digit; anything else, or a day the calendar lacks, is no day.
bool ReadEightDigitDay(const std::wstring& text, VirDate& day)
{
    if (text.size() != 8) return false;
    int digits[8] {};
    for (std::size_t i = 0; i < 8; ++i) {
        if (text[i] < L'0' || text[i] > L'9') return false;
        digits[i] = text[i] - L'0';
    }
    const VirDate read(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3], digits[4] * 10 + digits[5],
                       digits[6] * 10 + digits[7]);
    if (read.Year < 1 || !read.IsValid(true)) return false;
    day = read;
    return true;
}


}  // namespace trend_graph_following_detail

bool CTrendGraph::OnFollowingMsg(UINT command, WPARAM wParam, LPARAM)
{
    using namespace trend_graph_following_detail;
    switch (command) {
    case 10061: {
        // The variety to follow, from the page's data.
        const auto unit = PersistentUnit();
        if (!unit) return true;
        const Json::Value settings = unit->GetData();
        const Json::Value& variety = settings.isObject() ? settings[L"MaxStock"] : Json::Value::null;
        // Without its block and prefix there is nothing to watch.
        if (!variety.isObject() || !variety[L"Block"].isString() || !variety[L"Prefix"].isString()) return true;
        m_mainCandidates.clear();
        m_candidatesComplete = false;
        if (m_mainTimerRunning) KillTimer(TrendMainContractTimer);
        m_mainTimerRunning = false;
        FollowMainContract(variety[L"Block"].asString(), variety[L"Prefix"].asString(), false);
        return true;
    }
    case 1029: {
        // The answer's text belongs to the receiver.
        const std::unique_ptr<std::wstring> answer(reinterpret_cast<std::wstring*>(wParam));
        m_candidatesComplete = true;
        if (m_mainTimerRunning) KillTimer(TrendMainContractTimer);
        m_mainTimerRunning = false;
        const auto quotes = Quotes();
        if (!quotes) return true;
        Veko::STKPTR winner;
        double best = 0;
        for (const Veko::STKPTR& candidate : m_mainCandidates) {
            Veko::DynItemData quote {};
            if (quotes->CopyQuote(candidate, &quote, sizeof quote) <= 0) continue;
            // Volume and open interest; a later candidate must do strictly better.
            const double score = quote.Volume + quote.Amount;
            if (score > best) {
                best = score;
                winner = candidate;
            }
        }
        // With no score above 0 the quotes are not in yet: the page keeps the contract it
        // stored and the chart what it shows.
        if (winner.MarketID < 0) return true;
        VirDate date;
        if (const auto unit = PersistentUnit()) {
            TrendUnitLock lock(*unit);
            Json::Value& data = lock.Data();
            data[L"ActiveStock"] = winner.ToText();
            if (data.isMember(L"Date")) date.FromJson(data[L"Date"]);
        }
        RememberMainContract(m_mainBlock, m_mainPrefix, winner);
        ChangeStock(winner, date);
        return true;
    }
    case 9999: {
        const auto container = GetContainer();
        if (!container) return true;
        Veko::DataKey key;
        key.FromText(container->TakeString(static_cast<std::int32_t>(wParam)));
        if (!key.IsHisTrend() || !m_coordinate) return true;
        VirDate day;
        if (!ReadEightDigitDay(key.Date, day)) return true;
        m_coordinate->m_model.ReloadDay(m_stock, day);
        Veko::DataKey own = key;
        own.Stock = m_stock;
        FeedIndicatorData(own);
        UpdateCursorTimeFromMouse();
        Invalidate();
        return true;
    }
    case 1030: {
        const auto quotes = Quotes();
        if (!quotes || !m_coordinate) return true;
        const int market = static_cast<int>(wParam);
        TrendChartModel& model = m_coordinate->m_model;
        const std::vector<Veko::STKPTR> overlays = model.overlays;
        bool requested = false;
        for (const Veko::STKPTR& overlay : overlays) {
            if (overlay.MarketID != market) continue;
            Veko::STKPTR resolved = overlay;
            if (quotes->ResolveStock(resolved)) {
                // Its series asked for again under the new names.
                if (m_subscriber) {
                    Veko::DataKey request;
                    request.Stock = overlay;
                    request.DataType = m_dataType;
                    m_subscriber->AddRequest(request);
                    requested = true;
                }
            } else {
                model.RemoveOverlay(overlay);
                m_coordinate->UpdateScales(true);
                Invalidate();
            }
        }
        if (requested)
            if (const auto subscriptions = Subscriptions()) subscriptions->RefreshSubscriptions(Json::Value());
        if (m_stock.MarketID == market) {
            const Veko::STKPTR valid = quotes->ValidStockOrFirst(m_stock);
            const Veko::STKPTR shown = valid.MarketID >= 0 && !SameContract(valid, m_stock) ? valid : m_stock;
            ChangeStock(shown, VirDate());
        }
        return true;
    }
    case 10021: {
        const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
        if (!instructions || !m_coordinate) return true;
        // Null is the cancelled dialog; an answer of another shape carries nothing to read.
        const Json::Value result = instructions->Execute(L"AddOvlpStk", { { L"CurrentBlock", m_mainBlock } }, {});
        if (!result.isObject()) return true;
        TrendChartModel& model = m_coordinate->m_model;
        const Json::Value& relative = result[L"RelativeCord"];
        model.relativeOverlay = (relative.isBool() ? relative.asBool() : true) ? 1 : 0;
        const Json::Value& chosen = result[L"SelStks"];
        bool added = false;
        if (chosen.isArray()) {
            for (Json::ArrayIndex i = 0; i < chosen.size(); ++i) {
                if (!chosen[i].isString()) continue;
                Veko::STKPTR stock;
                stock.FromText(chosen[i].asString());
                if (stock.MarketID < 0 || stock.VKCode.empty() || SameContract(stock, m_stock)) continue;
                if (!model.AddOverlay(stock)) continue;
                if (!m_subscriber) continue;
                Veko::DataKey request;
                request.Stock = stock;
                request.DataType = m_dataType;
                m_subscriber->AddRequest(request);
                added = true;
            }
        }
        if (added)
            if (const auto subscriptions = Subscriptions()) subscriptions->RefreshSubscriptions(Json::Value());
        model.Layout();
        m_coordinate->UpdateScales(true);
        Invalidate();
        return true;
    }
    case 10022: {
        const int count = static_cast<int>(wParam);
        // A chart has one to six views.
        if (count < 1 || count > 6 || count == GetViewCount()) return true;
        SetViewCount(count);
        RebuildSubIndicatorSet();
        return true;
    }
    case 1031: {
        TradeLineMgrI* const lines = m_mainGraph ? m_mainGraph->m_tradeLines : nullptr;
        // Without the manager there is no line to place, so nothing to confine the mouse to.
        if (!lines) return true;
        const HWND host = GetHostWindow();
        if (Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">() &&
            !zrgraph::EnsureCloudAccountLogin(host, true))
            return true;
        if (!zrgraph::EnsureAlarmEnabled()) return true;
        // One confinement at a time: this chart's earlier one, or another chart's, goes first.
        ReleaseAlarmConfinement();
        if (t_confiningChart) t_confiningChart->ReleaseAlarmConfinement();
        m_alarmLineText = lines->AddTempAlarmLine();
        m_drawLineAlarm = true;
        RECT area = MainPriceArea();
        if (host) MapWindowPoints(host, HWND(), reinterpret_cast<POINT*>(&area), 2);
        ClipCursor(&area);
        m_alarmConfined = true;
        // Held with the capture, so that another window taking it lets the mouse go.
        if (host) {
            t_confiningChart = this;
            t_confiningHost = host;
            SetCapture(host);
            if (!t_captureHook) t_captureHook = SetWindowsHookExW(WH_CALLWNDPROC, &CaptureLossHookProc, HINSTANCE(), GetCurrentThreadId());
        }
        return true;
    }
    case 10060:
        if (m_subscriber && m_subscriber->IsBusy()) return true;
        RefreshReference();
        return true;
    default: return false;
    }
}

void CTrendGraph::ReleaseAlarmConfinement()
{
    if (!m_alarmConfined) return;
    m_alarmConfined = false;
    m_drawLineAlarm = false;
    m_alarmLineText.clear();
    ClipCursor(nullptr);
    if (t_confiningChart != this) return;
    t_confiningChart = nullptr;
    if (t_captureHook) UnhookWindowsHookEx(t_captureHook);
    t_captureHook = HHOOK();
    if (GetCapture() == t_confiningHost) ReleaseCapture();
    t_confiningHost = HWND();
}

RECT CTrendGraph::MainPriceArea() const
{
    if (!m_coordinate) return RECT {};
    // The panes lie in the chart's own coordinates.
    RECT area = m_coordinate->m_priceRect;
    OffsetRect(&area, m_rect.left, m_rect.top);
    area.top += m_coordinate->m_titleHeight;
    area.left += m_coordinate->m_sideMargin;
    area.right -= m_coordinate->m_sideMargin;
    if (area.right < area.left) area.right = area.left;
    if (area.bottom < area.top) area.bottom = area.top;
    return area;
}

void CTrendGraph::RemoveOverlayStock(const Veko::STKPTR& stock)
{
    if (!m_coordinate || !trend_graph_following_detail::Quotes()) return;
    m_coordinate->m_model.RemoveOverlay(stock);
    m_coordinate->UpdateScales(true);
    Invalidate();
}

void CTrendGraph::SetRelativeOverlays(bool relative)
{
    if (!m_coordinate) return;
    m_coordinate->m_model.relativeOverlay = relative ? 1 : 0;
    m_coordinate->m_model.Layout();
    m_coordinate->UpdateScales(true);
    Invalidate();
}

void CTrendGraph::RebuildSubIndicatorSet()
{
    CGraphIndex2* main = m_mainGraph ? m_mainGraph->m_indicator.get() : nullptr;
    // A fresh record for the same indicator and the chart's contract.
    if (main && !main->m_indicatorName.empty()) main->SetIndicator(main->m_indicatorName);
    if (m_coordinate) m_coordinate->UpdateScales(true);
    RebuildIndicators();
}
