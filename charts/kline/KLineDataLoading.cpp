// The K-line window's data: the subscriber's creation, the instrument change, the requests,
// the arriving series and the history requests.
#include "charts/kline/KLineDataLoading.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <cwctype>
#include <memory>

#include "charts/common/MemDC.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineQuoteSubscriber.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/DataLib.h"
#include "charts/common/MainContractChoice.h"
#include "platform/format.h"
#include "charts/component/ThisComponent.h"
#include "charts/element/ImageGraph.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "sdk/util/DpiScale.h"
#include "platform/crt.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/quote/MarketData.h"
#include "sdk/quote/UnitConversion.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/window/ContentWindowI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/util/ItemData.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"

namespace {

Veko::Utility::Handle<Veko::Interface::QuoteSubscribeSvcI> KLineLoadingSubscriptions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
}

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> KLineLoadingQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// Null when the window holds no subscriber or one of another type, so the callers test the result
// before they use it.
KQuoteSubscriber* KLineLoadingSubscriber(CKLineWindowSingleGraph& window)
{
    return dynamic_cast<KQuoteSubscriber*>(window.m_subscriber.get());
}

// Market, type, parameter and date must match exactly; only the instrument code ignores case, so
// "cu01" and "CU01" give the same key. Both ends of both codes are passed to std::equal, so codes
// of different lengths compare as different and neither is read past its end.
bool KLineLoadingSameKey(const Veko::DataKey& a, const Veko::DataKey& b)
{
    if (a.Stock.MarketID != b.Stock.MarketID || a.DataType != b.DataType || a.Param != b.Param || a.Date != b.Date)
        return false;
    return std::equal(a.Stock.VKCode.begin(), a.Stock.VKCode.end(), b.Stock.VKCode.begin(), b.Stock.VKCode.end(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// The series notification's key from the string table; the text is removed in any case.
bool KLineLoadingTakeKey(LPARAM id, Veko::DataKey& key)
{
    // An id of 0 names no text, so the string table is left alone.
    if (id == 0) return false;
    const auto container = GetContainer();
    if (!container) return false;
    // The text has to be copied out before the entry is removed on the next line; a second read
    // with the same id can't rely on it.
    const std::wstring text = container->GetString(static_cast<std::int32_t>(id));
    container->RemoveString(static_cast<std::int32_t>(id));
    key.FromText(text);
    // A text without a usable market leaves the caller with false, and the key must then not be
    // used.
    return key.Stock.MarketID >= 0;
}

// The window's bar list from the loaded series: today's bars alone in a today-only minute view.
void KLineLoadingFillBars(CKLineWindowSingleGraph& window)
{
    CDataLib* library = window.GetDataLib();
    if (!library) return;
    if (window.IsTodayOnlyMinuteView()) {
        const auto quotes = KLineLoadingQuotes();
        // The handle stays in this local through the BuildDayTimeAxis call, which gets only the
        // raw pointer. Without the quote service the pointer is null and the time conversion stays
        // off.
        const auto market = quotes ? quotes->GetMarketData(window.m_dataKey.Stock.MarketID) : nullptr;
        const bool convert =
            market && GetUIPropertyMgr()->settings.timeZoneFlag && IsIntradayCycle(window.m_dataKey.DataType);
        library->BuildDayTimeAxis(window.m_tradingDate, convert, window.m_dataKey.Stock, market.get());
    } else {
        library->CollectSeriesTimes(Veko::STKPTR(-1, L""));
    }
    // The recalculation comes after either branch, because both change the time axis the bars
    // stand on.
    library->RecalcAll();
}

// The number of bars on the library's time axis.
int KLineLoadingAxisCount(CKLineWindowSingleGraph& window)
{
    CDataLib* library = window.GetDataLib();
    if (!library) return 0;
    // The list is needed only as the call's output; the callers use nothing but the returned
    // count.
    std::vector<Veko::Utility::VirDate> axis;
    return library->GetTimeAxis(axis);
}

// The unit conversion of the instrument's product, for the groups that carry one.
bool KLineLoadingUnitConversion(const Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI>& quotes,
                                const Veko::STKPTR& stock, const Veko::BaseItemData* item, double& rate, int& decimals)
{
    if (!quotes || !item) return false;
    const Veko::MarketGroup group = quotes->GetGroup(stock.MarketID, item->GroupID);
    // For other groups the function ends here with false and leaves rate and decimals untouched,
    // so a caller should set its defaults beforehand, as SetStock does with 1.0 and 0.
    if (group.Flag != 130 && group.Flag != 131) return false;
    Veko::DataKey productKey;
    productKey.Stock = stock;
    productKey.DataType = L"ProductInfo";
    // The product name is looked for in three steps: the instrument's ProductInfo data, then the
    // variety taken from its code, then the whole code. The later steps run only while the name is
    // still empty.
    std::wstring product = GetField2004Text(quotes->GetExtData(productKey, false));
    if (product.empty()) product = GetVarietyFromCode(stock.VKCode);
    if (product.empty()) product = stock.VKCode;
    std::wstring localUnit;
    std::wstring foreignUnit;
    return ConvertQuoteUnit(product.c_str(), rate, decimals, localUnit, foreignUnit);
}

// Fetches the unit on first use and keeps it in the window. While there is no content window, or
// it returns nothing, the result is null and the next call tries again.
Veko::Utility::Handle<Veko::Utility::JsonDataUnit> KLineLoadingPersistent(CKLineWindowSingleGraph& window)
{
    if (!window.m_persistentData && window.m_contentWindow)
        window.m_persistentData = window.m_contentWindow->GetPersistentDataUnit(0);
    return window.m_persistentData;
}

// Changes the one member ActiveStock under the unit's lock and keeps the others. Without a unit
// the call does nothing.
void KLineLoadingWriteActiveStock(CKLineWindowSingleGraph& window, const std::wstring& text)
{
    const auto unit = KLineLoadingPersistent(window);
    if (!unit) return;
    Json::Value* data = unit->Lock();
    if (data) {
        // JsonCpp allows access by member name only on an object or a null value, so a value of
        // another kind is first replaced by an empty object.
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        (*data)[L"ActiveStock"] = text;
    }
    // Unlock is called even when Lock gave no data, so each Lock has its Unlock.
    unit->Unlock();
}

}  // namespace

// Takes apart a text of the form MAX(block,prefix). For "MAX(AB,cu)" the comma is at 6, so the
// block is the 2 characters from 4, "AB", and the prefix is the 10 - 6 - 2 = 2 characters from 7,
// "cu". The prefix may be empty, the block may not. The first comma splits, so further commas go
// into the prefix.
bool SplitKLineMainContractText(const std::wstring& text, std::wstring& block, std::wstring& prefix)
{
    if (!text.starts_with(L"MAX(") || text.size() < 6 || text.back() != L')') return false;
    const std::size_t comma = text.find(L',', 4);
    if (comma == std::wstring::npos) return false;
    block = text.substr(4, comma - 4);
    prefix = text.substr(comma + 1, text.size() - comma - 2);
    return !block.empty();
}

// Shows the main contract of a block. A contract remembered for today is used at once; otherwise
// the volume and amount of the matching contracts are requested, and OnMainContractAnswer chooses
// among them later.
void RequestKLineMainContract(CKLineWindowSingleGraph& window, const std::wstring& block, const std::wstring& prefix)
{
    const auto quotes = KLineLoadingQuotes();
    if (!quotes) return;
    if (const std::wstring text = TodaysMainContractText(block, prefix); !text.empty()) {
        Veko::STKPTR remembered;
        remembered.FromText(text);
        const auto found = quotes->FindBlock(block);
        // The remembered contract counts only while the block still contains it; otherwise the
        // choice is made anew from the quotes.
        if (remembered.MarketID >= 0 && found && found->Contains(remembered)) {
            KLineLoadingWriteActiveStock(window, remembered.ToText());
            window.SetStock(remembered);
            return;
        }
    }
    // One timer at most runs at a time, with a period of 2000 ms, and none is started once an
    // answer has come. OnMainContractAnswer stops it.
    if (!window.m_mainContractFound && window.m_mainContractTimer == 0) {
        window.SetTimer(KLineMainContractTimer, 2000);
        window.m_mainContractTimer = KLineMainContractTimer;
    }
    // The answer arrives in a separate call, so block and prefix are kept here for
    // RememberMainContract.
    window.m_mainContractBlock = block;
    window.m_mainContractPrefix = prefix;
    // Cleared before the block lookup, so that a block that isn't found leaves no candidates of an
    // earlier request behind.
    window.m_varietyContracts.clear();
    const auto found = quotes->FindBlock(block);
    if (!found) return;
    // An empty prefix fits every code, so the whole block then becomes the candidate list.
    for (const Veko::STKPTR& member : found->GetStocks())
        if (member.VKCode.starts_with(prefix))
            window.m_varietyContracts.insert(Veko::STKPTR(member.MarketID, member.VKCode));
    const auto subscriptions = KLineLoadingSubscriptions();
    if (!subscriptions || window.m_varietyContracts.empty()) return;
    const std::wstring awaited = subscriptions->GetQuoteFields(
        window.m_varietyContracts, { L"Field.BaseQuote.Amount", L"Field.BaseQuote.Volume" }, Json::Value());
    // The subscriber is given the text returned by the request, so that it can tell this answer
    // from others.
    if (KQuoteSubscriber* subscriber = KLineLoadingSubscriber(window)) subscriber->AwaitText(awaited);
}

// Picks the candidate with the largest sum of volume and amount from the quotes now cached, stores
// it as the active instrument, remembers it for its block and prefix and switches the window to
// it. Returns 1 only after such a switch.
int CKLineWindowSingleGraph::OnMainContractAnswer(WPARAM wParam, LPARAM)
{
    // The answer's text belongs to the receiver.
    const std::unique_ptr<std::wstring> held(reinterpret_cast<std::wstring*>(wParam));
    m_mainContractFound = true;
    if (m_mainContractTimer) {
        KillTimer(KLineMainContractTimer);
        m_mainContractTimer = 0;
    }
    const auto quotes = KLineLoadingQuotes();
    if (!quotes) return 0;
    Veko::STKPTR best;
    double bestValue = 0;
    for (const Veko::STKPTR& candidate : m_varietyContracts) {
        Veko::DynItemData quote {};
        // A candidate without a cached quote is passed over and doesn't stop the search.
        if (quotes->CopyQuote(candidate, &quote, sizeof quote) <= 0) continue;
        const double value = quote.Volume + quote.Amount;
        // The comparison is strict and starts from 0. With sums of 0, 500 and 500 the second
        // candidate wins: zero never does, and a tie keeps the one that comes first in the set's
        // order.
        if (value > bestValue) {
            bestValue = value;
            best = candidate;
        }
    }
    // Without a positive sum (quotes not loaded yet) nothing is written: the page keeps the
    // instrument it stored.
    if (best.MarketID < 0) return 0;
    KLineLoadingWriteActiveStock(*this, best.ToText());
    RememberMainContract(m_mainContractBlock, m_mainContractPrefix, best);
    SetStock(best);
    return 1;
}

// Takes the page's stored instrument into the window, and with it the active block, which is read
// even if the instrument then stays the same.
void ApplyKLineActiveStock(CKLineWindowSingleGraph& window)
{
    const auto unit = KLineLoadingPersistent(window);
    if (!unit) return;
    const Json::Value data = unit->GetData();
    window.m_activeBlock = JsonGetWString(data, L"ActiveBlock", std::wstring());
    Veko::STKPTR active;
    active.FromText(JsonGetWString(data, L"ActiveStock", std::wstring()));
    const std::wstring view = JsonGetWString(data, L"CurrView", std::wstring());
    // In these two views the window keeps its own instrument and ignores the page's. The copy
    // matters: SetStock takes a reference and resets m_dataKey before it reads the argument, so
    // passing m_dataKey.Stock itself would lose the instrument.
    if ((view == L"MultiVekoKLine" || view == L"MultiVekoTrend") && window.m_dataKey.Stock.MarketID >= 0)
        window.SetStock(Veko::STKPTR(window.m_dataKey.Stock));
    else if (active.MarketID >= 0 && !active.VKCode.empty())
        window.SetStock(active);
}

// A wParam of 0 makes the window inactive, any other value active. Requests are cleared in both
// cases; on activation ApplyKLineActiveStock leads through SetStock to ResubscribeData, which
// registers them again.
int CKLineWindowSingleGraph::Activate(WPARAM wParam, LPARAM)
{
    // A view that was moved is kept if the page still shows the same instrument, since going on to
    // SetStock would reset it. Both keys are filled with the instrument alone, so cycle and date
    // play no part in the comparison.
    if (m_view.m_viewMoved) {
        if (const auto unit = KLineLoadingPersistent(*this)) {
            Veko::STKPTR active;
            active.FromText(JsonGetWString(unit->GetData(), L"ActiveStock", std::wstring()));
            Veko::DataKey activeKey;
            activeKey.Stock = active;
            Veko::DataKey ownKey;
            ownKey.Stock = m_dataKey.Stock;
            if (KLineLoadingSameKey(activeKey, ownKey)) return 1;
        }
    }
    const bool wasInactive = m_inactive;
    m_inactive = wParam == 0;
    if (m_subscriber) {
        m_subscriber->ClearPendingCounters();
        if (KQuoteSubscriber* subscriber = KLineLoadingSubscriber(*this)) {
            subscriber->ClearRequests();
            subscriber->ClearStocks();
        }
        // The refresh follows the clearing, so that the service sees the subscriber's emptied
        // lists.
        if (const auto subscriptions = KLineLoadingSubscriptions()) subscriptions->RefreshSubscriptions(Json::Value());
    }
    // Repaints on the change from active to inactive only; a repeated deactivation doesn't paint
    // again.
    if (m_inactive && !wasInactive) RepaintAll();
    if (wParam != 0) ApplyKLineActiveStock(*this);
    return 1;
}

// wParam is the market's id. The message matters only if the main instrument or an overlay belongs
// to that market; otherwise 0 is returned and nothing changes.
int CKLineWindowSingleGraph::OnMarketReinit(WPARAM wParam, LPARAM)
{
    const int market = static_cast<int>(wParam);
    const bool ours = market == m_dataKey.Stock.MarketID ||
        std::any_of(m_overlayStocks.begin(), m_overlayStocks.end(),
                    [market](const Veko::STKPTR& overlay) { return overlay.MarketID == market; });
    if (!ours) return 0;
    if (const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">()) {
        // The call works on copies, so the window's instrument changes only when the result is 1.
        Veko::STKPTR stock = m_dataKey.Stock;
        std::wstring block = m_activeBlock;
        if (advance->GetStockBlockValue(stock, block, false, -1) == 1) {
            m_dataKey.Stock = stock;
            if (const auto unit = KLineLoadingPersistent(*this)) {
                Json::Value* data = unit->Lock();
                if (data) {
                    if (!data->isObject()) *data = Json::Value(Json::objectValue);
                    (*data)[L"ActiveStock"] = stock.ToText();
                    (*data)[L"ActiveBlock"] = m_activeBlock;
                }
                unit->Unlock();
            }
            NewParam(0, 0);
        }
    }
    if (const auto quotes = KLineLoadingQuotes()) {
        // Each overlay is replaced by the valid instrument the service gives for it, or dropped if
        // there is none. The order of the remaining ones stays the same.
        std::vector<Veko::STKPTR> kept;
        for (const Veko::STKPTR& overlay : m_overlayStocks) {
            const Veko::STKPTR valid = quotes->ValidStockOrFirst(overlay);
            if (valid.MarketID >= 0) kept.push_back(valid);
        }
        m_overlayStocks = kept;
    }
    if (IsTodayOnlyMinuteView())
        if (const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">())
            m_tradingDate = time->GetTimeOfMinuteIndex(0, m_dataKey.Stock);
    return 1;
}

// True for the minute cycles below one hour while the today-only option is on. A free minute cycle
// is judged by its parameter: "45" qualifies, "60" doesn't.
bool CKLineWindowSingleGraph::IsTodayOnlyMinuteView()
{
    if (!m_todayOnlyMinutes) return false;
    static const std::array<const wchar_t*, 7> minutes = { L"KLine_Min",   L"KLine_3Min",  L"KLine_5Min",
                                                           L"KLine_10Min", L"KLine_15Min", L"KLine_20Min",
                                                           L"KLine_30Min" };
    if (std::any_of(minutes.begin(), minutes.end(), [&](const wchar_t* name) { return m_cycle == name; })) return true;
    return m_cycle == L"KLine_AnyMin" && _wtoi(m_cycleParam.c_str()) < 60;
}

// Drops the cached series of the main instrument and of the overlays without requesting them
// again. Returns 0 only if the quote service is missing.
int CKLineWindowSingleGraph::RefreshData()
{
    const auto quotes = KLineLoadingQuotes();
    if (!quotes) return 0;
    Veko::DataKey key = m_dataKey;
    // For second bars the tick series is the one to drop. The overlay keys are copied from this
    // key afterwards and so get the same type.
    if (key.IsSecondKLine()) key.DataType = L"Tick";
    quotes->DropSeries(key);
    for (const Veko::STKPTR& overlay : m_overlayStocks) {
        Veko::DataKey other = key;
        other.Stock = overlay;
        quotes->DropSeries(other);
    }
    return 1;
}

// Compares the settings with the window's own values and redoes the layout or the bars only where
// they differ. The result is m_paintScope, which keeps its earlier value if no step here sets it.
int CKLineWindowSingleGraph::ApplyChartSettings(int forced)
{
    const QuoteSettings& settings = GetUIPropertyMgr()->settings;
    // The index lists: LoadIndexLists reads them where the state restoring asks for them; here
    // they would replace the lists a window was made with before its set-up.
    m_showLeftAxis = settings.showLeftAxis ? 1 : 0;
    m_timeZoneAdjust = settings.timeZoneFlag ? 1 : 0;
    m_crossPen = settings.dashedCross ? GetUIPropertyMgr()->pens.crossDashed : GetUIPropertyMgr()->pens.cross;

    if (m_view.m_barWidth != settings.barWidth || m_view.m_barGap != settings.barGap) {
        ApplyBarWidth(forced != 0);
        m_paintScope = 17;
    }
    if (m_hollowUpBars != int(settings.hollowUp) || m_hollowDownBars != int(settings.hollowDown) ||
        m_antiAlias != int(settings.antiAlias) || m_showDayDivider != int(settings.showDayDivider)) {
        m_hollowUpBars = settings.hollowUp;
        m_hollowDownBars = settings.hollowDown;
        m_antiAlias = settings.antiAlias;
        m_showDayDivider = settings.showDayDivider;
        m_paintScope = 17;
    }
    // The settings hold the fraction already.
    const double margin = settings.rightMargin;
    if (m_view.m_rightMarginRatio != margin) {
        m_view.m_rightMarginRatio = margin;
        UpdateRightMargin();
        m_view.m_shownBarCount = m_view.m_barSlots - m_view.m_rightMarginBars;
        // Pulls the first bar back if the new margin would leave empty slots. With 100 slots and a
        // margin of 10, 90 bars fit; of 200 bars from 150 on only 50 would show, so the first bar
        // becomes 200 - 90 = 110. With fewer bars than fit it becomes 0.
        if (m_view.m_totalBars - m_view.m_firstBar < m_view.m_shownBarCount)
            m_view.m_firstBar =
                m_view.m_totalBars > m_view.m_shownBarCount ? m_view.m_totalBars - m_view.m_shownBarCount : 0;
        ApplyVisibleRange();
        m_paintScope = 17;
    }
    if (m_indexInfoWrap != settings.indexTitleWrap) {
        m_indexInfoWrap = settings.indexTitleWrap;
        LayoutPanes();
        m_paintScope = 17;
    }
    if (m_indexInfoArrow != settings.indexTitleArrow) {
        m_indexInfoArrow = settings.indexTitleArrow;
        m_paintScope = 17;
    }
    if (m_todayOnlyMinutes != int(settings.todayMinutesOnly)) {
        m_todayOnlyMinutes = settings.todayMinutesOnly;
        // IsTodayOnlyMinuteView's cycles, whichever way the flag now stands.
        const int saved = m_todayOnlyMinutes;
        // IsTodayOnlyMinuteView returns false at once while the flag is off, so it is set just for
        // this question. It must be restored before KLineLoadingFillBars, which asks again and
        // needs the real value.
        m_todayOnlyMinutes = 1;
        const bool minuteView = IsTodayOnlyMinuteView();
        m_todayOnlyMinutes = saved;
        if (minuteView) {
            KLineLoadingFillBars(*this);
            m_view.m_totalBars = KLineLoadingAxisCount(*this);
            if (m_view.m_totalBars > 0) {
                const int room = m_view.m_barSlots - m_view.m_rightMarginBars;
                // Shows the newest bars. With 100 slots, a margin of 10 and 240 bars, the first is
                // 240 + 10 - 100 = 150 and min(100, 90) = 90 are shown. With 50 bars the view
                // starts at 0 and shows all 50.
                m_view.m_firstBar = room >= m_view.m_totalBars
                    ? 0
                    : m_view.m_totalBars + m_view.m_rightMarginBars - m_view.m_barSlots;
                m_view.m_shownBarCount = std::min(m_view.m_barSlots, m_view.m_totalBars - m_view.m_firstBar);
                ApplyVisibleRange();
            }
            m_paintScope = 17;
        }
    }
    if (int(settings.showRightAxis) != m_showRightAxis || int(settings.hidePriceAxis) != m_hideValueAxis) {
        m_hideValueAxis = settings.hidePriceAxis;
        // Hiding the value axis turns off both sides. Otherwise exactly one side is shown, the
        // left one being the opposite of the right.
        if (m_hideValueAxis) {
            m_showLeftAxis = 0;
            m_showRightAxis = 0;
        } else {
            m_showRightAxis = settings.showRightAxis;
            m_showLeftAxis = !m_showRightAxis;
        }
        m_paintScope = 17;
        const double scale = GetDpiScaleX();
        int x = m_rcClient.right;
        // x is the right edge of the image buttons. At a scale of 1, with the client edge at 1000
        // and a right axis of 60, it is 1000 - 60 - 5 = 935, and the buttons span 855 to 935.
        if (m_showRightAxis && !m_showLeftAxis) {
            x -= m_view.m_rightAxisWidth + static_cast<int>(5 * scale);
        } else {
            bool itemInfo = false;
            if (const auto unit = KLineLoadingPersistent(*this)) {
                const Json::Value data = unit->GetData();
                // A missing or non-boolean ItemInfoVisible counts as visible. Only without a
                // persistent unit does the value stay false.
                itemInfo = !(data.isObject() && data[L"ItemInfoVisible"].isBool()) || data[L"ItemInfoVisible"].asBool();
            }
            x -= static_cast<int>((itemInfo ? 5 : 20) * scale);
        }
        if (m_imageButtons) m_imageButtons->SetRect({ x - static_cast<int>(80 * scale), 2, x, 20 });
        OnSize(0, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top);
        UpdateBarRange();
        LayoutPanes();
        LayoutDrawingArea();
        if (m_quoteListButton) {
            // The button is moved but keeps its size; it starts 4 pixels from the client edge, or
            // from the left axis if that is the one shown.
            const RECT current = m_quoteListButton->GetRect();
            const int left = m_showRightAxis ? m_rcClient.left + 4 : m_rcClient.left + m_view.m_leftAxisWidth + 4;
            m_quoteListButton->SetRect(
                { left, 2, left + (current.right - current.left), (current.bottom - current.top) + 2 });
        }
    }
    if (!settings.showOrderLines) m_paintScope = 17;
    m_switchIndexes.clear();
    // Splits the list at commas and leaves out empty pieces: "MA,,KDJ" gives two entries. The
    // condition allows start to equal the size, so that a trailing comma ends in one last empty
    // piece and the break.
    for (std::size_t start = 0; start <= settings.commonSwitchIndicators.size();) {
        const std::size_t comma = settings.commonSwitchIndicators.find(L',', start);
        const std::size_t end = comma == std::wstring::npos ? settings.commonSwitchIndicators.size() : comma;
        if (end > start) m_switchIndexes.push_back(settings.commonSwitchIndicators.substr(start, end - start));
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
    return m_paintScope;
}

// Matches the exact names, case included. The answer decides on the time zone conversion of the
// axis and on the PartTick request in ResubscribeData.
bool IsIntradayCycle(const std::wstring& cycle)
{
    static const std::array<const wchar_t*, 15> intraday = {
        L"KLine_Min",   L"KLine_3Min",  L"KLine_5Min",  L"KLine_10Min",   L"KLine_15Min",
        L"KLine_20Min", L"KLine_30Min", L"KLine_AnyMin", L"KLine_Hour",   L"KLine_2Hour",
        L"KLine_3Hour", L"KLine_4Hour", L"KLine_5Second", L"KLine_15Second", L"KLine_30Second",
    };
    return std::any_of(intraday.begin(), intraday.end(), [&](const wchar_t* name) { return cycle == name; });
}

// For these cycles the name alone doesn't give the bar length, so their keys must also carry
// m_cycleParam in Param.
bool IsAnyKLineCycle(const std::wstring& cycle)
{
    return cycle == L"KLine_AnySecond" || cycle == L"KLine_AnyMin" || cycle == L"KLine_AnyDay";
}

// Brings a loaded series into the window: the library takes the data, the time axis follows if it
// is the main series, then the range is updated and the window drawn.
void LoadKLineWindowSeries(CKLineWindowSingleGraph& window, Veko::DataKey key)
{
    // Has to come before the comparison with m_dataKey below, which covers Param too; SetStock
    // gives m_dataKey the same parameter.
    if (IsAnyKLineCycle(key.DataType)) key.Param = window.m_cycleParam;
    CDataLib* library = window.GetDataLib();
    if (!library) return;
    // Without a waiting overlay the given series is loaded. With one, the overlay's series is
    // loaded instead, under the same cycle but without a date.
    if (window.m_pendingOverlay.MarketID < 0) {
        library->LoadKLineSeries(key, window.m_unitConversion ? 1 : 0);
    } else if (const auto quotes = KLineLoadingQuotes()) {
        Veko::DataKey pending = key;
        pending.Stock = window.m_pendingOverlay;
        pending.Date.clear();
        const Veko::DataKey base = pending.GetBaseKey();
        const int wanted = JsonGetInt(ParseJsonText(quotes->GetSeriesInfo(base)), L"HisKLineCount", 0);
        std::int32_t cached = 0;
        // Called with no buffer and a size of 0, because only the count is wanted.
        quotes->GetCachedSeriesData(base, nullptr, 0, &cached);
        // Until the series has both an expected count and cached bars, history is requested and
        // m_pendingOverlay stays set, so the next arriving series tries again.
        if (wanted < 1 || cached < 1) {
            window.RequestHistory();
        } else {
            library->LoadKLineSeries(pending, window.m_unitConversion ? 1 : 0);
            window.m_suppressRecalc = true;
            window.m_pendingOverlay = Veko::STKPTR();
        }
    }
    // An overlay's series doesn't rebuild the time axis; only the main instrument's does.
    if (KLineLoadingSameKey(key, window.m_dataKey)) KLineLoadingFillBars(window);
    window.UpdateBarRange();
    window.Render(1);
}

// Switches the window to another instrument: key, trading date, unit conversion and price decimals
// are set first, then the view is reset and the data requested. A negative market only causes a
// repaint and returns 0. The argument must not refer to m_dataKey.Stock, which is reset before the
// argument is read.
int CKLineWindowSingleGraph::SetStock(const Veko::STKPTR& stock)
{
    if (stock.MarketID < 0) {
        RepaintAll();
        return 0;
    }
    const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">();
    // The old instrument has to be recorded here, before m_dataKey is overwritten.
    if (behaviour && m_dataKey.Stock.MarketID >= 0) behaviour->RecordFirstTime(18, m_dataKey.Stock.ToText(), true);
    m_dataKey = Veko::DataKey();
    m_dataKey.Stock = stock;
    m_dataKey.DataType = m_cycle;
    if (behaviour) {
        behaviour->RecordValue(17, stock.ToText());
        behaviour->CountText(19, stock.ToText());
        behaviour->RecordFirstTime(18, stock.ToText(), false);
    }
    if (const auto order = zrgraph::GetDrawOrder()) {
        Json::Value param(Json::objectValue);
        param[L"STK"] = stock.ToJson();
        order->SetParam(static_cast<int>(reinterpret_cast<std::intptr_t>(m_tradeLines)), param);
    }
    if (IsAnyKLineCycle(m_cycle)) m_dataKey.Param = m_cycleParam;
    LayoutQueryWindow();
    if (m_tradeLines && m_tradeLines->RebuildLines(m_dataKey)) Invalidate();
    if (const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">())
        m_tradingDate = time->GetTimeOfMinuteIndex(0, stock);
    const auto quotes = KLineLoadingQuotes();
    m_itemData = quotes ? quotes->GetItemData(stock) : nullptr;
    double rate = 1.0;
    int decimals = 0;
    // Needs the item data fetched just above, as its group decides whether a conversion applies.
    // Without one, prices keep a factor of 1 and the item's own decimals, or 0 decimals if there
    // is no item.
    m_unitConversion = KLineLoadingUnitConversion(quotes, stock, m_itemData.get(), rate, decimals);
    if (m_unitConversion) {
        m_conversionRate = rate;
        m_conversionDeci = decimals;
        m_priceFactor = rate;
        m_priceDecimals = decimals;
    } else {
        m_priceFactor = 1.0;
        m_priceDecimals = m_itemData ? m_itemData->Deci : 0;
    }
    ResetView();
    ResubscribeData();
    UpdateIndexRequests();
    RepaintAll();
    return 1;
}

// Builds the subscriber's request list anew from the instrument, the cycle and the overlays, and
// refreshes the subscriptions last, when the list is complete. Returns 0 if there is no subscriber
// of the expected type.
int CKLineWindowSingleGraph::ResubscribeData()
{
    KQuoteSubscriber* subscriber = KLineLoadingSubscriber(*this);
    if (!subscriber) return 0;
    subscriber->ClearPendingCounters();
    subscriber->ClearRequests();
    Veko::DataKey key;
    key.Stock = m_dataKey.Stock;
    key.DataType = m_cycle;
    if (IsAnyKLineCycle(m_cycle)) key.Param = m_cycleParam;
    subscriber->AddRequest(key);
    for (const Veko::STKPTR& overlay : m_overlayStocks) {
        Veko::DataKey other = key;
        other.Stock = overlay;
        subscriber->AddRequest(other);
    }
    // OnSeriesDataMsg redraws the countdown when this PartTick data arrives.
    if (IsIntradayCycle(m_cycle)) {
        Veko::DataKey partTick;
        partTick.Stock = m_dataKey.Stock;
        partTick.DataType = L"PartTick";
        subscriber->AddRequest(partTick);
    }
    if (const auto subscriptions = KLineLoadingSubscriptions()) subscriptions->RefreshSubscriptions(Json::Value());
    return 1;
}

int CKLineWindowSingleGraph::OnSeriesDataMsg(WPARAM, LPARAM lParam)
{
    Veko::DataKey key;
    if (!KLineLoadingTakeKey(lParam, key)) return 1;
    // Data of another cycle, such as a late answer after a cycle change, is not loaded. PartTick
    // is the exception: it redraws the countdown if that is shown.
    if (key.DataType != m_cycle) {
        if (!key.IsPartTick() || !m_showCountdown) return 0;
        // Into the window picture only: the next copy to the screen takes it along.
        if (HDC picture = m_overlayDC ? m_overlayDC->GetDC() : HDC()) DrawCountdown(picture);
        return 1;
    }
    LoadKLineWindowSeries(*this, key);
    return 1;
}

// Loads the rebuilt series into the library only; axis, range and picture are left as they are.
int CKLineWindowSingleGraph::OnSeriesRebuiltMsg(WPARAM, LPARAM lParam)
{
    Veko::DataKey key;
    if (!KLineLoadingTakeKey(lParam, key)) return 0;
    if (IsAnyKLineCycle(key.DataType)) key.Param = m_cycleParam;
    if (CDataLib* library = GetDataLib()) library->LoadKLineSeries(key, m_unitConversion ? 1 : 0);
    return 0;
}

// Loads the main series and all overlays again from what the library can get, without sending a
// request. The axis is filled once at the end, after every series is in.
void CKLineWindowSingleGraph::ReloadAllSeries()
{
    CDataLib* library = GetDataLib();
    if (!library) return;
    Veko::DataKey key = m_dataKey;
    if (IsAnyKLineCycle(key.DataType)) key.Param = m_cycleParam;
    library->LoadKLineSeries(key, m_unitConversion ? 1 : 0);
    for (const Veko::STKPTR& overlay : m_overlayStocks) {
        Veko::DataKey other = key;
        other.Stock = overlay;
        other.Date.clear();
        library->LoadKLineSeries(other, m_unitConversion ? 1 : 0);
    }
    KLineLoadingFillBars(*this);
    UpdateBarRange();
}

// Requests more data for the main instrument and the overlays, which share its cycle and parameter
// but not its date.
void CKLineWindowSingleGraph::RequestHistory()
{
    const auto subscriptions = KLineLoadingSubscriptions();
    if (!subscriptions) return;
    std::vector<Veko::DataKey> keys { m_dataKey };
    for (const Veko::STKPTR& overlay : m_overlayStocks) {
        Veko::DataKey other = m_dataKey;
        other.Stock = overlay;
        other.Date.clear();
        keys.push_back(other);
    }
    if (m_dataKey.IsSecondKLine()) {
        Json::Value options(Json::objectValue);
        // Asks for two screens of bars, but at least 300: 120 slots give 300, 400 slots give 800.
        // Second cycles are requested without looking at the cache.
        options[L"Count"] = std::max(300, 2 * m_view.m_barSlots);
        for (const Veko::DataKey& key : keys) subscriptions->RequestData(key, options);
        return;
    }
    const auto quotes = KLineLoadingQuotes();
    if (!quotes) return;
    for (const Veko::DataKey& key : keys) {
        const Veko::DataKey base = key.GetBaseKey();
        const int wanted = JsonGetInt(ParseJsonText(quotes->GetSeriesInfo(base)), L"HisKLineCount", 0);
        std::int32_t cached = 0;
        quotes->GetCachedSeriesData(base, nullptr, 0, &cached);
        // Only a series with fewer cached bars than its HisKLineCount is requested. If that count
        // is missing it is 0, and no request goes out.
        if (cached < wanted) subscriptions->RequestData(key, Json::Value());
    }
}
