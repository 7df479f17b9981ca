// The K-line window's first restore and the parameters the page hands it: the persistent
// data unit of its content window, the transient unit shared with the page, and the bar width.
#include "charts/kline/KLineState.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>
#include <map>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ImageGraph.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/wincaret.h"
#include "sdk/ui/ThemeValues.h"
#include "charts/kline/KLineDataLoading.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineQuoteSubscriber.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/common/MemDC.h"
#include "platform/format.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextSplit.h"
#include "sdk/window/ContentWindowI.h"

// One value shared by all windows of the process. NewParam and SaveParam write it, and Initialize
// reads it when the default cycle is set to the most recently used one.
KLineRecentCycle& KLineRecentlyUsedCycle()
{
    static KLineRecentCycle recent;
    return recent;
}

// Rewrites cycles that no longer exist on their own as a general cycle plus an interval; any other
// name leaves both arguments alone. In "KLine_10Min" the digits start at position 6 and the first
// M is at 8, so two characters, "10", become the interval. Three hours become 180 minutes.
void KLineConvertRetiredCycle(std::wstring& cycle, std::wstring& interval)
{
    if (cycle == L"KLine_10Min" || cycle == L"KLine_20Min") {
        interval = cycle.substr(6, cycle.find(L'M') - 6);
        cycle = L"KLine_AnyMin";
    } else if (cycle == L"KLine_3Hour") {
        cycle = L"KLine_AnyMin";
        interval = L"180";
    } else if (cycle == L"KLine_15Second") {
        cycle = L"KLine_AnySecond";
        interval = L"15";
    }
}

// Accepts one to six decimal digits with a value above zero: "15" and "007" pass, while "0", "-5"
// and "1234567" do not. The length limit also keeps the conversion far from overflow.
bool KLineIsIntervalText(const std::wstring& interval)
{
    if (interval.empty() || interval.size() > 6) return false;
    if (!std::all_of(interval.begin(), interval.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) return false;
    return std::wcstol(interval.c_str(), nullptr, 10) > 0;
}

namespace {

// Fetches the unit on first use and keeps it in the window. Without a content window the handle
// stays empty, so callers test it before use.
Veko::Utility::Handle<Veko::Utility::JsonDataUnit> KLineStatePersistent(CKLineWindowSingleGraph& window)
{
    if (!window.m_persistentData && window.m_contentWindow)
        window.m_persistentData = window.m_contentWindow->GetPersistentDataUnit(0);
    return window.m_persistentData;
}

// Returns a reference either into the object passed in or to a shared null value, so a missing
// member needs no special case and lookups can be chained. The object has to outlive the result,
// which is why callers keep a local copy of the unit's data or copy the member.
const Json::Value& KLineStateMember(const Json::Value& object, const wchar_t* key)
{
    static const Json::Value none;
    if (!object.isObject()) return none;
    const Json::Value* found = object.find(key, key + std::wcslen(key));
    return found ? *found : none;
}

bool KLineStateIsNumber(const Json::Value& value) { return value.isIntegral() || value.isDouble(); }

// The entries of one graph's element: an array or object of entries, anything else none.
template <typename Visit> void KLineStateEachEntry(const Json::Value& element, Visit visit)
{
    if (!element.isArray() && !element.isObject()) return;
    for (const Json::Value& entry : element) visit(entry);
}

}  // namespace

// The first restore, carried out once. Index names and the cycle are taken under the unit's lock,
// then the view settings are read from a copy. The buttons, graphs, subscriber and timers follow,
// and the bar width and layout come last because they need what was created before.
int CKLineWindowSingleGraph::Initialize()
{
    if (m_initialised) return 1;
    m_initialised = true;
    ApplyDefaults();
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    if (const auto unit = KLineStatePersistent(*this)) {
        Json::Value* data = unit->Lock();
        if (data) {
            if (!data->isObject()) *data = Json::Value(Json::objectValue);
            const Json::Value& graphs = KLineStateMember(*data, L"GraphIndexs");
            if (graphs.isArray()) {
                int position = 0;
                for (const Json::Value& element : graphs) {
                    // The position moves on even when the map has no graph there, so element i of
                    // the stored array always belongs to key i.
                    const auto found = m_graphIndexMap.find(position++);
                    if (found == m_graphIndexMap.end()) continue;
                    std::vector<IndexNamePair> names;
                    KLineStateEachEntry(element, [&names](const Json::Value& entry) {
                        names.push_back({ JsonGetWString(entry, L"IndexName", std::wstring()),
                                          JsonGetWString(entry, L"IndexInstId", std::wstring()) });
                    });
                    // Replaces the whole list of that graph. An element that is neither array nor
                    // object therefore leaves it empty.
                    found->second = std::move(names);
                }
            }
            // A missing "System" counts as true, so the cycle comes from the settings unless the
            // page explicitly opted out. Only then does the page's own stored cycle apply, with
            // the daily one as a fallback.
            if (JsonGetBool(*data, L"System", true)) {
                const std::wstring setting = properties->settings.defaultCycle;
                if (setting == L"最近使用周期") {
                    m_cycle = KLineRecentlyUsedCycle().cycle;
                    m_cycleParam = KLineRecentlyUsedCycle().interval;
                } else {
                    m_cycle = setting;
                }
            } else {
                m_cycle = JsonGetWString(*data, L"CurrentCycle", std::wstring(L"KLine_Day"));
            }
            // The conversion comes before the write-back, so a retired name is replaced in the
            // stored data too.
            KLineConvertRetiredCycle(m_cycle, m_cycleParam);
            (*data)[L"CurrentCycle"] = m_cycle;
        }
        // The unit is unlocked whether or not Lock returned data, as in the other methods here.
        unit->Unlock();
    }
    CreateGdiResources();
    if (const auto unit = KLineStatePersistent(*this)) {
        const Json::Value data = unit->GetData();
        if (JsonGetWString(data, L"QListButton", std::wstring()) == L"HIDE") m_showQuoteList = false;
        if (JsonGetWString(data, L"ItemInfoButton", std::wstring()) == L"HIDE") m_itemInfoButtonHidden = true;
        const Json::Value& user = KLineStateMember(data, L"UserData");
        if (user.isObject()) {
            m_reverseCoord = JsonGetBool(user, L"ReverseCoord", false);
            m_reverseSub = JsonGetBool(user, L"ReverseSubCoord", false);
            const Json::Value& kline = KLineStateMember(user, L"KLine");
            const Json::Value& count = KLineStateMember(kline, L"ViewCount");
            // Hand-edited data: a count that is no number is ignored, one outside what the
            // window draws is held to 1..12.
            if (KLineStateIsNumber(count)) {
                // The range is applied to the double before the conversion, as an int can't hold
                // every finite double. A stored 0 becomes 1, 40 becomes 12 and 2.7 becomes 2; an
                // infinite value keeps the current count.
                const double value = count.asDouble();
                m_viewCount = std::isfinite(value) ? static_cast<int>(std::clamp(value, 1.0, 12.0)) : m_viewCount;
                // The index lists and the scale are restored only together with a numeric view
                // count.
                RestoreIndexLists(kline);
                const Json::Value& scale = KLineStateMember(kline, L"Scale");
                m_viewScales.clear();
                // The ratios have to match the number of views exactly: two ratios for three views
                // are ignored, and the list stays empty.
                if (scale.isArray() && static_cast<int>(scale.size()) == m_viewCount) {
                    bool usable = true;
                    for (const Json::Value& ratio : scale) {
                        // NAN stands for an entry that is no number, so the one test below rejects
                        // it together with infinite and out-of-range values.
                        const double r = KLineStateIsNumber(ratio) ? ratio.asDouble() : NAN;
                        if (!std::isfinite(r) || r < 0 || r > 1) usable = false;
                        m_viewScales.push_back(static_cast<float>(r));
                    }
                    // One unusable ratio would leave a pane without a height: the table applies.
                    if (!usable) m_viewScales.clear();
                }
            }
        }
    }
    if (!m_imageButtons) {
        m_imageButtons = std::make_unique<CPImageGraphGroup>(this);
        m_imageButtons->m_noInfoBar = m_itemInfoButtonHidden;
        BuildFunctionBar(*m_imageButtons, m_functionBarType);
        // The pen menu offers "画线分析" on the K-line chart.
        for (const auto& child : m_imageButtons->GetChildren())
            if (auto* function = dynamic_cast<CFunctionGraph*>(child.get())) function->m_showAnalysis = true;
    }
    if (m_showQuoteList && !m_quoteListButton) {
        auto* button = new CPShowQutationList(this);
        button->SetName(L"复式报表");
        Gdiplus::Bitmap* normal = GetSkinImage(L"框架图片资源", L"复式报表");
        button->SetImages(normal, GetSkinImage(L"框架图片资源", L"复式报表-悬浮"), normal);
        Gdiplus::Bitmap* shown = GetSkinImage(L"框架图片资源", L"复式报表2");
        button->SetSecondImages(shown, GetSkinImage(L"框架图片资源", L"复式报表-悬浮2"), shown);
        button->m_offTip = L"显示复式报表\r\n";
        button->m_onTip = L"隐藏复式报表\r\n";
        button->UpdateImageSize();
        m_quoteListButton = button;
    }
    CreateGraphs();
    if (!m_subscriber) {
        const Veko::Utility::Handle<KQuoteSubscriber> subscriber(new KQuoteSubscriber);
        // The target is set before Subscribe, so an update that arrives during the subscription
        // already has a window to be posted to.
        subscriber->SetTargetElement(this);
        subscriber->SetBusy(false);
        // The window's pointer shares the subscriber's own count.
        m_subscriber = std::shared_ptr<KLineSubscriberI>(subscriber.get(),
                                                         [held = subscriber](KLineSubscriberI*) mutable { held = {}; });
        subscriber->Subscribe();
    }
    SetTimer(KLineCountdownTimer, 250);
    // Series counted during a paint are flushed by this timer.
    if (DataQueueControl()) SetTimer(KLinePollTimer, 25);
    if (m_tradeLines && m_dataKey.Stock.MarketID >= 0 && m_tradeLines->RebuildLines(m_dataKey)) Invalidate();
    if (!m_cursor) m_cursor = LoadCursorW(HINSTANCE(), IDC_ARROW);
    m_crossCursor.m_hwnd = m_host ? m_host->hwnd : HWND();
    ApplyBarWidth(false);
    // A holder may place the window before it sets it up (the combined window does): the panes
    // made just now get their places here, as a later move to the same place changes nothing.
    OnSize(0, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top);
    return 1;
}

// Takes over what the page prepared for this window. The stored values are read under the lock,
// but the instrument is only remembered there and set after the unlock. The cycle finally in
// effect is then written back and recorded as the most recently used one.
int CKLineWindowSingleGraph::NewParam(WPARAM, LPARAM)
{
    if (!m_contentWindow) return 0;
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(200);
    int assigned = 0;
    if (const auto transient = m_contentWindow->GetTransientDataUnit(0)) {
        // A nonzero "Assigned" makes the cycle stored in the page win over the user's default
        // cycle further down.
        if (const Json::Value* data = transient->Lock()) assigned = JsonGetInt(*data, L"Assigned", 0);
        transient->Unlock();
    }
    const auto unit = KLineStatePersistent(*this);
    if (!unit) return 0;
    Veko::STKPTR stock(-1, L"");
    stock.MarketID = -1;
    if (Json::Value* data = unit->Lock()) {
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        const Json::Value& subStocks = KLineStateMember(*data, L"SubStks");
        // Without "SubStks" the present overlays and the relative mode stay as they are; an empty
        // array, in contrast, clears the overlays.
        if (!subStocks.isNull()) {
            ApplySubStks(subStocks);
            m_relativeCoord = JsonGetInt(*data, L"RelativeCord", 1);
        }
        m_itemInfoVisible = JsonGetBool(*data, L"ItemInfoVisible", true);
        // A member of a multi window keeps its own cycle: it is not read here, and neither the
        // page nor the recently used cycle is updated from it below.
        if (!m_multiMember) {
            if (assigned != 0) {
                m_cycle = JsonGetWString(*data, L"CurrentCycle", m_cycle);
            } else {
                const std::wstring setting = GetUIPropertyMgr()->settings.defaultCycle;
                // The default cycle applies only if it is set, is a concrete cycle and the page
                // did not opt out through "System". With a weekly default and "System" false, the
                // stored cycle is taken, or the daily one if none is stored.
                if (setting.empty() || setting == L"最近使用周期" || !JsonGetBool(*data, L"System", true))
                    m_cycle = JsonGetWString(*data, L"CurrentCycle", std::wstring(L"KLine_Day"));
                else
                    m_cycle = setting;
            }
        }
        // A stored interval that is no count keeps the current one.
        const std::wstring interval = JsonGetWString(*data, L"Interval", m_cycleParam);
        if (KLineIsIntervalText(interval)) m_cycleParam = interval;
        m_activeBlock = JsonGetWString(*data, L"ActiveBlock", std::wstring());
        const Json::Value& active = KLineStateMember(*data, L"ActiveStock");
        if (active.isString()) stock.FromText(active.asString());
        const Json::Value& graphs = KLineStateMember(*data, L"GraphIndexs");
        // An empty array keeps the entries of all panes. Otherwise the elements are matched to the
        // panes in order: of five elements for three panes the last two are ignored, and panes
        // beyond the end of the array keep what they had.
        if (graphs.isArray() && !graphs.empty()) {
            std::size_t i = 0;
            for (const Json::Value& element : graphs) {
                if (i >= m_panes.size()) break;
                auto& entries = m_panes[i++].entries;
                entries.clear();
                KLineStateEachEntry(element, [&entries](const Json::Value& item) {
                    GraphIndexEntry entry;
                    entry.kind = JsonGetInt(item, L"IndexType", 0);
                    entry.name = JsonGetWString(item, L"IndexName", std::wstring());
                    entries.push_back(entry);
                });
            }
        }
    }
    unit->Unlock();
    if (const auto transient = m_contentWindow->GetTransientDataUnit(0))
        m_unitConversion = JsonGetBool(transient->GetData(), L"UnitConversion", false);
    // The market is still -1 if the page named no active instrument, and the shown one is then
    // left alone.
    if (stock.MarketID >= 0 && m_wndType == 0) SetStock(stock);
    // Writes back the values in effect, which may come from the default rather than the page. This
    // needs a second lock, as the first was released before SetStock.
    if (!m_multiMember) {
        if (Json::Value* data = unit->Lock()) {
            if (!data->isObject()) *data = Json::Value(Json::objectValue);
            (*data)[L"CurrentCycle"] = m_cycle;
            (*data)[L"Interval"] = m_cycleParam;
        }
        unit->Unlock();
        KLineRecentlyUsedCycle() = { m_cycle, m_cycleParam };
    }
    // Copied after the write-back, so the saved state includes the cycle and interval just stored.
    m_savedParam = unit->GetData();
    m_showCountdown = IsCountdownShown();
    return 0;
}

// Replaces the overlays instead of adding to them; a value that is neither array nor object leaves
// none.
void CKLineWindowSingleGraph::ApplySubStks(const Json::Value& value)
{
    m_overlayStocks.clear();
    if (!value.isArray() && !value.isObject()) return;
    for (const Json::Value& text : value) {
        // Hand-edited elements that name no instrument are skipped: an overlay of none would be
        // subscribed, drawn and saved back.
        if (!text.isString()) continue;
        Veko::STKPTR stock;
        stock.FromText(text.asString());
        if (stock.MarketID < 0 || stock.VKCode.empty()) continue;
        m_overlayStocks.push_back(stock);
    }
}

// Depends on m_cycle, so the result has to be fetched again after the cycle changes, as NewParam
// does at its end.
bool CKLineWindowSingleGraph::IsCountdownShown()
{
    return GetUIPropertyMgr()->settings.minuteCountdown && IsIntradayCycle(m_cycle);
}

// Changes the view only when both stored numbers are usable. On false the view is as before, and
// ApplyBarWidth falls back to the settings.
bool CKLineWindowSingleGraph::LoadBarWidth()
{
    const auto unit = KLineStatePersistent(*this);
    if (!unit) return false;
    const Json::Value user = KLineStateMember(unit->GetData(), L"UserData");
    const Json::Value& width = KLineStateMember(user, L"BarWidth");
    const Json::Value& gap = KLineStateMember(user, L"BarInterval");
    if (!KLineStateIsNumber(width) || !KLineStateIsNumber(gap)) return false;
    // A stored width that is no width, or a negative gap, would leave no bars to draw.
    const double w = width.asDouble();
    const double g = gap.asDouble();
    if (!std::isfinite(w) || !(w > 0) || !std::isfinite(g) || g < 0) return false;
    m_view.m_barWidth = w;
    m_view.m_barGap = g;
    return true;
}

// Stores the width only in a "UserData" object that already exists. SaveParam decides by that
// object where the view settings go, so creating it here would change the page's kind.
void CKLineWindowSingleGraph::SaveBarWidth()
{
    const auto unit = KLineStatePersistent(*this);
    if (!unit) return;
    if (Json::Value* data = unit->Lock()) {
        if (data->isObject() && (*data)[L"UserData"].isObject()) {
            (*data)[L"UserData"][L"BarWidth"] = m_view.m_barWidth;
            (*data)[L"UserData"][L"BarInterval"] = m_view.m_barGap;
        }
    }
    unit->Unlock();
}

// Sets the bar width and works out how many bars fit. A width of 8 with a gap ratio of 0.25 gives
// a gap of 2 and a pitch of 10, so an area of 805 holds 80 places. With a right margin of 5 bars,
// 75 are shown, and of 300 bars the first is number 225. A window that is not visible is left
// unchanged.
void CKLineWindowSingleGraph::ApplyBarWidth(bool forced)
{
    if (!IsVisible()) return;
    const QuoteSettings& settings = GetUIPropertyMgr()->settings;
    // LoadBarWidth also writes the view when it succeeds, so the order of the conditions matters.
    // If the change is forced and user pages are to be adjusted, it isn't called, and the settings
    // replace the page's own width.
    if ((settings.adjustUserPages && forced) || !LoadBarWidth()) {
        // A width that is not positive becomes 17 and a negative gap becomes 0, so the pitch
        // divided by below is above zero.
        m_view.m_barWidth = settings.barWidth > 0 ? settings.barWidth : 17;
        const double gap = m_view.m_barWidth * settings.barGapRatio;
        m_view.m_barGap = gap > 0 ? gap : 0;
        SaveBarWidth();
    }
    const double pitch = m_view.m_barWidth + m_view.m_barGap;
    m_view.m_barSlots = static_cast<int>(m_view.GetBarAreaWidth() / pitch);
    // The margin is updated once the number of places is known and before it is subtracted from
    // them.
    m_view.UpdateRightMargin();
    m_view.m_shownBarCount = m_view.m_barSlots - m_view.m_rightMarginBars;
    // Unless forced, the scroll position is kept as long as enough bars follow it. Otherwise the
    // view is moved to the end of the series, or to bar 0 if the series is shorter than the places
    // shown.
    if (forced || m_view.m_totalBars - m_view.m_firstBar < m_view.m_shownBarCount) {
        const int first = m_view.m_totalBars - m_view.m_shownBarCount;
        m_view.m_firstBar = first > 0 ? first : 0;
    }
    m_view.ApplyVisibleRange();
}

// Null, not an empty array, stands for no overlays; SaveParam then removes the stored members
// instead of writing them.
Json::Value CKLineWindowSingleGraph::BuildSubStks()
{
    if (m_overlayStocks.empty()) return Json::Value();
    Json::Value stocks(Json::arrayValue);
    for (const Veko::STKPTR& stock : m_overlayStocks) stocks.append(stock.ToText());
    return stocks;
}

// Puts both lists into the unit shared with the page, where LoadIndexLists reads them. Both texts
// are replaced on each call, so a caller that changes one has to pass the other along.
void CKLineWindowSingleGraph::WriteIndexLists(const std::wstring& mainList, const std::wstring& subList)
{
    if (!m_contentWindow) return;
    const auto unit = m_contentWindow->GetTransientDataUnit(0);
    if (!unit) return;
    if (Json::Value* data = unit->Lock()) {
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        if (!(*data)[L"KLine"].isObject()) (*data)[L"KLine"] = Json::Value(Json::objectValue);
        (*data)[L"KLine"][L"MainGraphIndex"] = mainList;
        (*data)[L"KLine"][L"SubGraphIndex"] = subList;
    }
    unit->Unlock();
}

// In panes from 1 on, the first entry is the pane's own index and the others lie over it, joined
// under the pane's number. If pane 2 holds A, B and C, "SubIndex" receives A and "OverSubIndex"
// receives "2": "B,C". Every named entry of pane 0 goes to "MainIndex".
void CKLineWindowSingleGraph::WriteKLineUserData(Json::Value& kline)
{
    if (!kline.isObject()) kline = Json::Value(Json::objectValue);
    Json::Value subIndex(Json::arrayValue);
    Json::Value mainIndex(Json::arrayValue);
    std::map<std::wstring, std::wstring> overlays;
    for (std::size_t i = 1; i < m_panes.size(); ++i) {
        const auto& entries = m_panes[i].entries;
        if (entries.empty()) continue;
        if (!entries[0].name.empty()) subIndex.append(entries[0].name);
        for (std::size_t j = 1; j < entries.size(); ++j) {
            std::wstring& value = overlays[platform::FormatW(L"%u", static_cast<unsigned>(i))];
            if (!value.empty()) value += L",";
            value += entries[j].name;
        }
    }
    if (!m_panes.empty())
        for (const GraphIndexEntry& entry : m_panes[0].entries)
            if (!entry.name.empty()) mainIndex.append(entry.name);
    Json::Value scale;
    // Writes at most one ratio per view. On restore, their number has to equal the stored view
    // count, or they are dropped.
    for (int i = 0; i < m_viewCount && i < static_cast<int>(m_panes.size()); ++i) scale.append(m_panes[i].ratio);
    Json::Value overSub;
    for (const auto& [key, value] : overlays) overSub[key] = value;
    // An empty index list leaves the stored one in place, whereas the scale and the overlays are
    // replaced each time.
    if (!subIndex.empty()) kline[L"SubIndex"] = subIndex;
    if (!mainIndex.empty()) kline[L"MainIndex"] = mainIndex;
    kline[L"Scale"] = scale;
    kline[L"OverSubIndex"] = overSub;
}

// Cycle, interval, quote level and overlays always go to the page's unit, if there is one. The
// view settings have two possible homes: a page with a "UserData" object keeps them there, and
// otherwise they become part of the global options.
int CKLineWindowSingleGraph::SaveParam(WPARAM, LPARAM)
{
    bool hasUserData = false;
    if (const auto unit = KLineStatePersistent(*this)) {
        if (Json::Value* data = unit->Lock()) {
            if (!data->isObject()) *data = Json::Value(Json::objectValue);
            (*data)[L"CurrentCycle"] = m_cycle;
            (*data)[L"Interval"] = m_cycleParam;
            (*data)[L"QuoteLevel"] = m_quoteLevel;
            const Json::Value stocks = BuildSubStks();
            if (!stocks.isNull()) {
                (*data)[L"SubStks"] = stocks;
                (*data)[L"RelativeCord"] = m_relativeCoord;
            } else {
                data->removeMember(L"SubStks");
                data->removeMember(L"RelativeCord");
            }
            KLineRecentlyUsedCycle() = { m_cycle, m_cycleParam };
            Json::Value& user = (*data)[L"UserData"];
            if (user.isObject()) {
                hasUserData = true;
                user[L"ReverseCoord"] = m_reverseCoord.load();
                user[L"ReverseSubCoord"] = m_reverseSub;
                if (!user[L"KLine"].isObject()) user[L"KLine"] = Json::Value(Json::objectValue);
                user[L"KLine"][L"ViewCount"] = m_viewCount;
                WriteKLineUserData(user[L"KLine"]);
            } else if (user.isNull()) {
                // The lookup with [] above adds the member as null when it was absent, and this
                // takes it out again. The reference user must not be used afterwards.
                data->removeMember(L"UserData");
            }
        }
        unit->Unlock();
    }
    if (hasUserData) return 0;
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return 0;
    // The options are read whole, changed in one section and set whole, so the other sections
    // survive. A tree or section of the wrong type is replaced by an empty object.
    Json::Value tree = options->GetOptions();
    if (!tree.isObject()) tree = Json::Value(Json::objectValue);
    Json::Value config = tree[L"行情配置"];
    if (!config.isObject()) config = Json::Value(Json::objectValue);
    config[L"内容窗口.K线.视图个数"] = m_viewCount;
    // Each ratio is written with two decimals and a comma after it, the last one included: 0.6 and
    // 0.2 give "0.60,0.20,".
    std::wstring ratios = m_panes.empty() ? std::wstring() : platform::FormatW(L"%.2f,", m_panes[0].ratio);
    std::vector<std::wstring> oldSubs;
    SplitQuoted(JsonGetWString(config, L"内容窗口.K线.默认副图指标", std::wstring()), L",", oldSubs);
    std::wstring subList;
    std::wstring mainList;
    std::map<std::wstring, std::wstring> overlays;
    const auto appendTo = [](std::wstring& list, const std::wstring& name) {
        if (!list.empty()) list += L",";
        list += name;
    };
    for (std::size_t i = 1; i < m_panes.size(); ++i) {
        const auto& entries = m_panes[i].entries;
        if (entries.empty()) continue;
        if (entries[0].name.empty()) {
            // A pane whose first entry has no name keeps the default saved earlier for its place.
            // Pane 1 corresponds to the first old name, so pane 2 takes oldSubs[1].
            if (i - 1 < oldSubs.size()) appendTo(subList, oldSubs[i - 1]);
            continue;
        }
        appendTo(subList, entries[0].name);
        for (std::size_t j = 1; j < entries.size(); ++j)
            appendTo(overlays[platform::FormatW(L"%u", static_cast<unsigned>(i))], entries[j].name);
        ratios += platform::FormatW(L"%.2f,", m_panes[i].ratio);
    }
    // The main pane's overlay entries are collected under "0", the others form the main list. The
    // key "0" comes into being only when there is such an overlay, as the conditional evaluates
    // one side only.
    if (!m_panes.empty())
        for (const GraphIndexEntry& entry : m_panes[0].entries)
            appendTo(IsOverlayEntry(entry) ? overlays[L"0"] : mainList, entry.name);
    config[L"内容窗口.K线.视图比例"] = ratios;
    Json::Value overSub(Json::objectValue);
    for (const auto& [key, value] : overlays) overSub[key] = value;
    config[L"内容窗口.K线.副图叠加指标"] = overSub;
    // Keeps the window's own map equal to what has just been saved.
    m_overSubIndex = overlays;
    tree[L"行情配置"] = config;
    options->SetOptions(tree);
    // The shared settings and the page's transient lists are brought up to date after the options
    // are set, so a later LoadIndexLists finds the lists just saved.
    GetUIPropertyMgr()->ReloadIndicatorLists(config);
    WriteIndexLists(mainList, subList);
    return 0;
}

// Publishes the cycle, the visible bars, the price range and the cursor's price to the unit shared
// with the page.
void CKLineWindowSingleGraph::PublishViewState()
{
    if (!m_contentWindow) return;
    const auto unit = m_contentWindow->GetTransientDataUnit(0);
    if (!unit) return;
    Json::Value* data = unit->Lock();
    if (!data) {
        unit->Unlock();
        return;
    }
    if (!data->isObject()) *data = Json::Value(Json::objectValue);
    (*data)[L"Cycle"] = m_cycle;
    (*data)[L"FirstK"] = m_view.m_firstBar;
    // The bars on the screen, which a series shorter than the shown places leaves fewer.
    (*data)[L"VisibleKNo"] = static_cast<int>(m_view.Anchors().size());
    const KLineBarAnchor* cursorBar = m_view.GetCursorBar();
    (*data)[L"CurrentKIndex"] = cursorBar ? cursorBar->index : 0;
    // Without a usable main graph the range goes out inverted, the maximum as the lowest double
    // and the minimum as the largest. Merging it with another range by minimum and maximum then
    // has no effect. The cursor's price is not written in that case.
    double minValue = 0;
    double maxValue = 0;
    const RECT rect = m_graphs.empty() ? RECT {} : m_graphs[0]->GetRect();
    const int h = rect.bottom - rect.top;
    // A main graph without height has no price per pixel: it publishes as no graph does.
    if (!m_graphs.empty() && h > 0) {
        m_graphs[0]->GetValueRange(minValue, maxValue);
        POINT cursor {};
        GetCursorPos(&cursor);
        if (m_host && m_host->hwnd) ScreenToClient(m_host->hwnd, &cursor);
        // The graph's rectangle is relative to this window's area, so the cursor is brought to the
        // same origin after the conversion to host coordinates.
        cursor.x -= m_rcClient.left;
        cursor.y -= m_rcClient.top;
        // Widens the range by about two pixels at each end. With 100 to 200 over 100 pixels, low
        // is 98 and high, which builds on the widened low, is 202.04. The step is then 104.04 /
        // 104, about 1.0004 per pixel. A cursor on the bottom edge has d = 2 and so reads about
        // 100.
        const double low = minValue - (maxValue - minValue) * 2 / h;
        const double high = maxValue + (maxValue - low) * 2 / h;
        const double d = rect.bottom - cursor.y + 2;
        const double step = (high - low) / (h + 4);
        (*data)[L"CursorValue"] = m_reverseCoord ? high - d * step : low + d * step;
        (*data)[L"ReverseCoord"] = m_reverseCoord.load();
        (*data)[L"MaxPrice"] = high;
        (*data)[L"MinPrice"] = low;
        (*data)[L"Top"] = static_cast<int>(rect.top);
        (*data)[L"Bottom"] = static_cast<int>(rect.bottom);
    } else {
        (*data)[L"MaxPrice"] = std::numeric_limits<double>::lowest();
        (*data)[L"MinPrice"] = std::numeric_limits<double>::max();
        (*data)[L"Top"] = 0;
        (*data)[L"Bottom"] = 0;
    }
    unit->Unlock();
}

namespace {

std::wstring KLineStateJoin(const std::vector<std::wstring>& names)
{
    std::wstring text;
    for (const std::wstring& name : names) text += (text.empty() ? L"" : L",") + name;
    return text;
}

std::vector<std::wstring> KLineStateSplit(const std::wstring& text)
{
    std::vector<std::wstring> names;
    SplitQuoted(text, L",", names);
    return names;
}

// The page's active instrument (or, for the multi views, the shown one) again.
void KLineStateFollowActiveStock(CKLineWindowSingleGraph& window)
{
    // The instrument is set again even if it did not change. If neither the page nor the window
    // has a valid one, only the active block is updated.
    const auto unit = KLineStatePersistent(window);
    if (!unit) return;
    const Json::Value data = unit->GetData();
    window.m_activeBlock = JsonGetWString(data, L"ActiveBlock", std::wstring());
    Veko::STKPTR active(-1, L"");
    const Json::Value& text = KLineStateMember(data, L"ActiveStock");
    if (text.isString()) active.FromText(text.asString());
    const std::wstring view = JsonGetWString(data, L"CurrView", std::wstring());
    // A copy, because SetStock replaces the key that this would otherwise refer to.
    const Veko::STKPTR shown = window.m_dataKey.Stock;
    // The multi views stay with the instrument they show instead of moving to the page's active
    // one. If they show none yet, they fall through to the active one like any other view.
    if ((view == L"MultiVekoKLine" || view == L"MultiVekoTrend") && shown.MarketID >= 0)
        window.SetStock(shown);
    else if (active.MarketID >= 0 && !active.VKCode.empty())
        window.SetStock(active);
}

}  // namespace

// Chooses the main and the sub list independently of each other. On a forced call, a default that
// differs from the one remembered replaces the page's list and is written to the page. In every
// other case the page's list applies, and the defaults only fill in when it is empty.
void CKLineWindowSingleGraph::LoadIndexLists(bool forced)
{
    Json::Value kline;
    if (m_contentWindow)
        if (const auto unit = m_contentWindow->GetTransientDataUnit(0)) kline = KLineStateMember(unit->GetData(), L"KLine");
    const std::wstring mainText = JsonGetWString(kline, L"MainGraphIndex", std::wstring());
    const std::wstring subText = JsonGetWString(kline, L"SubGraphIndex", std::wstring());
    const QuoteSettings& settings = GetUIPropertyMgr()->settings;
    const std::wstring defaultMain = KLineStateJoin(settings.defaultMainIndexes);
    const std::wstring defaultSub = KLineStateJoin(settings.defaultSubIndexes);
    // The joined text serves to detect a change of the defaults. It is remembered only on a forced
    // call, so a change noticed in an unforced one is still pending for the next forced one.
    if (forced && defaultMain != m_defaultMainText) {
        m_mainIndexes = settings.defaultMainIndexes;
        m_defaultMainText = defaultMain;
        WriteIndexLists(m_defaultMainText, m_defaultSubText);
    } else {
        m_mainIndexes = mainText.empty() ? settings.defaultMainIndexes : KLineStateSplit(mainText);
    }
    if (forced && defaultSub != m_defaultSubText) {
        m_subIndexes = settings.defaultSubIndexes;
        m_defaultSubText = defaultSub;
        WriteIndexLists(m_defaultMainText, m_defaultSubText);
    } else {
        m_subIndexes = subText.empty() ? settings.defaultSubIndexes : KLineStateSplit(subText);
    }
}

void CKLineWindowSingleGraph::ReadOverSubIndexSetting(const Json::Value& section)
{
    const Json::Value& overlays = KLineStateMember(section, L"内容窗口.K线.副图叠加指标");
    // An absent setting keeps the current map, while a value of another type clears it.
    if (overlays.isNull()) return;
    m_overSubIndex.clear();
    if (!overlays.isObject()) return;
    for (const std::wstring& name : overlays.getMemberNames())
        m_overSubIndex[name] = JsonGetWString(overlays, name.c_str(), std::wstring());
}

// The result says whether the page has its own record of overlays on the sub panes, not whether
// there are any. Only false leaves the map as it was.
bool CKLineWindowSingleGraph::LoadOverSubIndex()
{
    const auto unit = KLineStatePersistent(*this);
    if (!unit) return false;
    const Json::Value data = unit->GetData();
    const Json::Value& kline = KLineStateMember(KLineStateMember(data, L"UserData"), L"KLine");
    if (!kline.isObject() || !kline.isMember(L"OverSubIndex")) return false;
    // WriteKLineUserData stores null when there are no overlays, so a member that is present but
    // no object has to empty the map and still return true.
    m_overSubIndex.clear();
    const Json::Value& overlays = KLineStateMember(kline, L"OverSubIndex");
    if (overlays.isObject())
        for (const std::wstring& name : overlays.getMemberNames())
            m_overSubIndex[name] = JsonGetWString(overlays, name.c_str(), std::wstring());
    return true;
}

// Applies changed settings to a window already running. A hidden window takes over the settings
// and flags but does not set its instrument again, and returns 0.
int CKLineWindowSingleGraph::ReloadSettings(WPARAM reason, LPARAM)
{
    ApplyChartSettings(1);
    if (m_tradeLines) m_tradeLines->RebuildLines(m_dataKey);
    const auto unit = KLineStatePersistent(*this);
    // A page with its own "UserData" keeps its index arrangement. Only the others are rebuilt and
    // have their indexes requested again.
    if (!unit || !KLineStateMember(unit->GetData(), L"UserData").isObject()) {
        RebuildGraphIndexMap();
        UpdateIndexRequests();
    }
    const QuoteSettings& settings = GetUIPropertyMgr()->settings;
    m_showDrawingDetails = settings.drawLineDetails;
    m_showCountdown = IsCountdownShown();
    if (!IsVisible()) return 0;
    // SetStock gets a copy: it replaces the key it would read from.
    const Veko::STKPTR shown = m_dataKey.Stock;
    // Reason 2 sets the shown instrument once more. Any other reason, or a window that shows none,
    // goes by the page's active instrument.
    if (reason == 2 && shown.MarketID >= 0) SetStock(shown);
    else KLineStateFollowActiveStock(*this);
    if (!m_graphs.empty() && m_graphs[0])
        m_graphs[0]->Draw(m_overlayDC->GetDC(), m_view.m_firstBar, m_view.m_shownBarCount, false);
    Invalidate();
    return 1;
}
