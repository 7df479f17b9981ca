// The time-sharing chart's window parameters (saved on 1028, restored on 1027) and the
// following of a product's main contract.
#include <algorithm>

#include "charts/trend/TrendGraph.h"
#include "TrendUnitLock.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendQuoteSubscriber.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/window/ContentWindowI.h"

namespace trend_graph_params_detail {

Veko::Utility::Handle<Veko::Interface::GlobalOptionSvcI> Options()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
}


// Gives the local date as eight digits, so 5 March 2024 becomes 20240305. FollowMainContract
// compares it as text with a cache entry's Date, so the zero padding has to stay.
std::wstring TodayText()
{
    SYSTEMTIME now {};
    ::GetLocalTime(&now);
    return platform::FormatW(L"%02d%02d%02d", static_cast<int>(now.wYear), static_cast<int>(now.wMonth),
                             static_cast<int>(now.wDay));
}

}  // namespace trend_graph_params_detail

// Looks the unit up on first need and keeps it. A null result is not kept, so a call made before
// the owner or its window exists does no harm: the next call tries again.
Veko::Utility::Handle<Veko::Utility::JsonDataUnit> CTrendGraph::PersistentUnit()
{
    if (!m_persistentData && m_owner)
        if (const auto window = m_owner->GetContentWindow()) m_persistentData = window->GetPersistentDataUnit(0);
    return m_persistentData;
}

// Writes to up to three places: the window's persistent unit, the owner's transient data and, only
// when the persistent unit holds no UserData, the shared options. Without an owner nothing is
// saved.
void CTrendGraph::SaveParams()
{
    namespace detail = trend_graph_params_detail;
    if (!m_owner) return;
    const int viewCount = m_coordinate->m_viewCount;
    std::wstring subIndex;
    if (m_subIndex) {
        // The bound is inclusive, so viewCount - 2 sub panes are saved: a count of 3 saves pane 0
        // alone, and a count of 2 gives a bound of -1 and saves none. The size test covers a pane
        // list shorter than the count.
        for (int i = 0; i <= viewCount - 3 && i < static_cast<int>(m_subIndex->m_panes.size()); ++i) {
            // An empty slot is skipped without leaving a blank between commas, so a name's place
            // in the text need not equal its pane index.
            if (!m_subIndex->m_panes[static_cast<std::size_t>(i)]) continue;
            if (!subIndex.empty()) subIndex += L",";
            subIndex += m_subIndex->m_panes[static_cast<std::size_t>(i)]->m_indicatorName;
        }
    }
    Json::Value scale(Json::arrayValue);
    // Saves at most six heights, and fewer when viewCount or m_proportions is smaller: eight views
    // with seven proportions still give six.
    for (int i = 0; i < std::min(viewCount, 6) && i < static_cast<int>(m_proportions.size()); ++i)
        scale.append(m_proportions[static_cast<std::size_t>(i)]);

    bool userData = false;
    if (const auto unit = PersistentUnit()) {
        // The lock lasts to the end of this block, so it is gone before the transient data and the
        // options service are touched. The references taken from Data() must not outlive it.
        TrendUnitLock lock(*unit);
        Json::Value& data = lock.Data();
        // This flag decides where the view settings go: into the window's own UserData when it is
        // there, otherwise into the shared options at the end.
        userData = data.isMember(L"UserData");
        // A negative MarketID stands for no product; the ActiveStock saved earlier is then left as
        // it was.
        if (m_stock.MarketID >= 0) data[L"ActiveStock"] = m_stock.ToText();
        if (userData) {
            // Members can be set only on an object, so a value of another kind is replaced by an
            // empty one. An existing object is kept along with members this method does not write.
            if (!data[L"UserData"].isObject()) data[L"UserData"] = Json::Value(Json::objectValue);
            Json::Value& trend = data[L"UserData"][L"Trend"];
            if (!trend.isObject()) trend = Json::Value(Json::objectValue);
            trend[L"ViewCount"] = viewCount;
            trend[L"SubIndexString"] = subIndex;
            trend[L"Scale"] = scale;
        }
        // These two keys are flat names containing a dot, not members of a Trend object, and they
        // are written with or without UserData.
        data[L"Trend.SubStks"] = m_coordinate->m_model.OverlaysToJson();
        data[L"Trend.RelativeCord"] = m_coordinate->m_model.relativeOverlay != 0;
    }
    if (Veko::Utility::JsonDataUnit* transient = m_owner->GetTransientData()) {
        TrendUnitLock lock(*transient);
        Json::Value& trend = lock.Data()[L"Trend"];
        if (!trend.isObject()) trend = Json::Value(Json::objectValue);
        trend[L"SubIndexString"] = subIndex;
    }
    // A window with its own UserData must not change the view count and heights held in the shared
    // options.
    if (userData) return;
    if (const auto options = detail::Options()) {
        // The whole option tree is copied, two members are changed and the tree is written back,
        // so the other settings have to stay in the copy.
        Json::Value all = options->GetOptions();
        if (!all.isObject()) all = Json::Value(Json::objectValue);
        if (!all[L"行情配置"].isObject()) all[L"行情配置"] = Json::Value(Json::objectValue);
        all[L"行情配置"][L"内容窗口.走势.视图个数"] = viewCount;
        all[L"行情配置"][L"内容窗口.走势.视图高度"] = scale;
        options->SetOptions(all);
    }
}

// Loads the saved parameters into m_windowParams, applies the simple settings and then opens a
// product. A MaxStock entry takes precedence over ActiveStock, because the main contract may have
// changed since the save.
void CTrendGraph::RestoreParams()
{
    if (!m_owner) return;
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(201);
    const auto unit = PersistentUnit();
    m_windowParams = unit ? unit->GetData() : Json::Value();
    if (!m_windowParams.isObject()) m_windowParams = Json::Value(Json::objectValue);
    // Reading through a const reference matters: looking up an absent key yields a null value
    // here, while the non-const operator would insert the key into m_windowParams.
    const Json::Value& params = m_windowParams;

    Veko::STKPTR stock;
    const Json::Value& active = params[L"ActiveStock"];
    if (active.isString()) stock.FromText(active.asString());
    const Json::Value& block = params[L"ActiveBlock"];
    if (block.isString() && !block.asString().empty()) m_activeBlock = block.asString();
    VirDate date;
    if (params.isMember(L"Date")) date.FromJson(params[L"Date"]);
    const Json::Value& info = params[L"ItemInfoVisible"];
    // Only a real boolean is accepted. A missing or wrongly typed value falls back to the default:
    // true for the item info, false for the unit conversion below.
    m_itemInfoVisible = info.isBool() ? info.asBool() : true;
    const Json::Value& conversion = params[L"UnitConversion"];
    m_unitConversion = conversion.isBool() ? conversion.asBool() : false;

    const Json::Value& follow = params[L"MaxStock"];
    // The mere presence of the key ends the restore, even when its content is unusable;
    // ActiveStock is then not opened from here.
    if (params.isMember(L"MaxStock")) {
        // A following without its block or prefix has nothing to watch.
        if (follow.isObject() && follow[L"Block"].isString() && follow[L"Prefix"].isString())
            FollowMainContract(follow[L"Block"].asString(), follow[L"Prefix"].asString(), false);
        return;
    }
    // A product equal to the current one is not opened again, and neither is one without a market
    // or code.
    if (m_multiKind == 0 && stock.MarketID >= 0 && !stock.VKCode.empty() && !(stock == m_stock)) ChangeStock(stock, date);
}

// Has a quick and a slow way. A contract cached today is opened at once, with no timer or
// subscription. Otherwise the block and prefix are remembered, the timer is set and quotes are
// requested for the matching contracts. Passing skipCache forces the slow way.
void CTrendGraph::FollowMainContract(const std::wstring& block, const std::wstring& prefix, bool skipCache)
{
    namespace detail = trend_graph_params_detail;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    const auto found = quotes->FindBlock(block);
    const auto options = detail::Options();
    if (options && !skipCache) {
        const Json::Value all = options->GetOptions();
        const Json::Value& cache = all.isObject() ? all[L"品种主力"] : Json::Value::null;
        // The cache key joins both parts with a bar, so block "A" and prefix "cu" look up "A|cu".
        const Json::Value& entry = cache.isObject() ? cache[block + L"|" + prefix] : Json::Value::null;
        if (entry.isObject() && entry[L"Date"].isString() && entry[L"stk"].isString() &&
            entry[L"Date"].asString() == detail::TodayText() && !entry[L"stk"].asString().empty()) {
            Veko::STKPTR main;
            main.FromText(entry[L"stk"].asString());
            // A cached contract counts only while the block still contains it; if it does not,
            // control falls through to the timer and the quote request.
            if (main.MarketID >= 0 && found && found->Contains(main)) {
                VirDate date;
                if (const auto unit = PersistentUnit()) {
                    TrendUnitLock lock(*unit);
                    Json::Value& data = lock.Data();
                    // The contract is stored as ActiveStock and the saved date read under one
                    // lock, which is released before ChangeStock runs.
                    data[L"ActiveStock"] = main.ToText();
                    if (data.isMember(L"Date")) date.FromJson(data[L"Date"]);
                }
                ChangeStock(main, date);
                return;
            }
        }
    }
    // The running flag keeps a repeated call from setting the timer again.
    if (!m_mainHold && !m_mainTimerRunning) {
        SetTimer(TrendMainContractTimer, 2000);
        m_mainTimerRunning = true;
    }
    m_mainBlock = block;
    m_mainPrefix = prefix;
    // Candidates of an earlier following must go first, or they would be mixed into the new
    // request.
    m_mainCandidates.clear();
    if (found) {
        // Takes the codes that begin with the prefix: "cu" accepts "cu2405" and rejects "ag2406".
        // An empty prefix accepts the whole block, and a code shorter than the prefix never
        // matches.
        for (const Veko::STKPTR& stock : found->GetStocks())
            if (stock.VKCode.compare(0, prefix.size(), prefix) == 0)
                m_mainCandidates.insert(Veko::STKPTR(stock.MarketID, stock.VKCode, -1, -1));
    }
    const auto subscriptions = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    // Returning here leaves the timer, block and prefix set above in place.
    if (!subscriptions || m_mainCandidates.empty()) return;
    const std::wstring text = subscriptions->GetQuoteFields(
        m_mainCandidates, { L"Field.BaseQuote.Amount", L"Field.BaseQuote.Volume" }, Json::Value());
    if (m_subscriber && !text.empty()) m_subscriber->AwaitText(text);
}
