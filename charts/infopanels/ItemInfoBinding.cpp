// The stock binding of the item information panel: which instrument it shows and how it keeps
// that current (direct assignment, the window's "ActiveStock", the main-contract search, market
// re-initialisation, intraday reset, re-subscription, showing and hiding).
#include "charts/infopanels/ItemInfoGraph.h"

#include "charts/infopanels/IIQuoteSubscriber.h"
#include "charts/infopanels/InstrumentText.h"
#include "charts/common/MainContractChoice.h"
#include "InfoPanelCommon.h"
#include "controls/CustomTab.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/JsonGetters.h"

using Veko::STKPTR;
using Veko::Interface::BaseQuoteDataSvcI;
using Veko::Interface::GlobalOptionSvcI;
using Veko::Interface::QuoteSubscribeSvcI;

namespace {

Veko::Utility::Handle<BaseQuoteDataSvcI> ItemInfoBindingQuotes()
{
    return Veko::Kernel::GetNamedService<BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// Letter case counts here, unlike STKPTR's own comparison: "RB2701" is not "rb2701".
bool ItemInfoSameInstrument(const STKPTR& key, const Veko::BaseItemData& item)
{
    return key.MarketID == item.MarketID && key.VKCode == item.VKCode;
}

// Changes this one entry and leaves the others, unless the content is no object. A missing unit is
// passed over quietly.
void ItemInfoWriteActiveStock(const Veko::Utility::Handle<Veko::Utility::JsonDataUnit>& unit, const std::wstring& text)
{
    if (!unit) return;
    Json::Value* data = unit->Lock();
    if (data) {
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        (*data)[L"ActiveStock"] = text;
    }
    unit->Unlock();
}

}  // namespace

void CItemInfoGraph::SetStockKey(const STKPTR& key, bool force)
{
    // An invalid key is taken over and painted at once, so the panel does not go on showing the
    // former instrument's picture. The item record stays as it was.
    if (key.MarketID < 0) {
        stock = key;
        if (GetHost() && GetHost()->dc) Paint(GetHost()->dc, nullptr);
        return;
    }
    // Before a subscriber exists only a forced call goes on. After that, the instrument already
    // shown is skipped unless forced, which spares a needless reload.
    if (!subscriber) {
        if (!force) return;
    } else if (ItemInfoSameInstrument(key, item) && !force) {
        return;
    }
    const auto quotes = ItemInfoBindingQuotes();
    if (!quotes) return;
    const auto record = quotes->GetItemData(key);
    if (!record) return;
    // The embedded order window is brought into line after the panel has taken the new record.
    ApplyItemData(*record);
    SyncEmbeddedOrderStock();
}

// Takes the instrument from an activity, not from the window's data. Unlike SetStockKey it ignores
// an invalid key, so the panel keeps what it shows, and there is no way to force a reload.
void CItemInfoGraph::SetStock(const Json::Value& activity)
{
    if (!IsVisible()) return;
    STKPTR key;
    key = InstrumentFromText(JsonGetWString(activity, L"Stock", std::wstring()));
    if (key.MarketID < 0 || !subscriber || ItemInfoSameInstrument(key, item)) return;
    const auto quotes = ItemInfoBindingQuotes();
    if (!quotes) return;
    const auto record = quotes->GetItemData(key);
    if (!record) return;
    ApplyItemData(*record);
    SyncEmbeddedOrderStock();
}

// A missing "ActiveStock" gives an invalid key, which SetStockKey takes over as well, so the panel
// then stands without an instrument.
void CItemInfoGraph::FollowActiveStock(bool force)
{
    if (!owner) return;
    const UnitHandle unit = PersistentUnit();
    if (!unit) return;
    STKPTR key;
    key = InstrumentFromText(JsonGetWString(unit->GetData(), L"ActiveStock", std::wstring()));
    SetStockKey(key, force);
}

// Has two halves, one for the persistent and one for the transient data; a value other than 0
// skips that half.
void CItemInfoGraph::SyncWithWindowData(int skipPersistent, int skipTransient)
{
    if (!owner) return;
    if (skipPersistent == 0) {
        if (const UnitHandle unit = PersistentUnit()) {
            const Json::Value data = unit->GetData();
            const auto quotes = ItemInfoBindingQuotes();
            STKPTR key = stock;
            // A cell of a multi-stock window keeps its own instrument.
            const bool ownInstrument = windowKind == 0 || (windowKind == 2 && windowType == L"MultiStock");
            if (!ownInstrument) key = infopanelcommon::ActiveStockIn(data);
            // Without the quote data service only a cell stops here.
            if (quotes || ownInstrument) {
                const auto record = quotes ? quotes->GetItemData(key) : nullptr;
                // An instrument without a record ends the whole call, so the transient half is
                // skipped too.
                if (!record) return;
                ApplyItemData(*record);
                Invalidate();
            }
        }
    }
    if (skipTransient != 0) return;
    const UnitHandle transient = TransientUnit();
    if (!transient) return;
    const std::wstring left = JsonGetWString(transient->GetData(), L"左边内容窗口类型", std::wstring());
    // Next to "分时图" the tab should be "价", next to "K线图" any other. The tabs are rebuilt only when
    // this does not hold, so a fitting tab is left alone.
    if ((left == L"分时图" && bottomTab != L"价") || (left == L"K线图" && bottomTab == L"价")) RebuildBottomTabs();
}

// Finds the leading contract in two stages. A choice already remembered for the block and prefix
// is used at once; otherwise candidates are gathered and their quotes requested, and
// OnMainContractReply picks among them.
void CItemInfoGraph::StartMainContractSearch(const std::wstring& block, const std::wstring& prefix)
{
    const auto quotes = ItemInfoBindingQuotes();
    if (!quotes) return;
    if (const std::wstring text = TodaysMainContractText(block, prefix); !text.empty()) {
        const STKPTR remembered = InstrumentFromText(text);
        const auto found = quotes->FindBlock(block);
        // The remembered contract counts only while the block still contains it; otherwise the
        // search starts anew.
        if (found && found->Contains(remembered)) {
            ItemInfoWriteActiveStock(PersistentUnit(), remembered.ToText());
            FollowActiveStock(false);
            return;
        }
    }
    // The timer starts once: not while it is running and not after a reply has been handled.
    if (!mainContractDone && !mainContractTimer) {
        SetTimer(ItemInfoMainContractTimer, ItemInfoMainContractPeriod);
        mainContractTimer = true;
    }
    // Kept for OnMainContractReply, which remembers its choice under this block and prefix.
    mainContractBlock = block;
    mainContractPrefix = prefix;
    mainContractCandidates.clear();
    const auto found = quotes->FindBlock(block);
    if (!found) return;
    // Takes the members whose code begins with the prefix, letter case included: "rb" takes
    // "rb2701" but not "RB2701". An empty prefix takes them all.
    for (const STKPTR& member : found->GetStocks())
        if (member.VKCode.rfind(prefix, 0) == 0) mainContractCandidates.emplace(member, 0);
    const auto service = Veko::Kernel::GetNamedService<QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    if (!service) return;
    std::set<STKPTR> keys;
    for (const auto& [key, unused] : mainContractCandidates) keys.insert(key);
    const std::wstring awaited =
        service->GetQuoteFields(keys, { L"Field.BaseQuote.Amount", L"Field.BaseQuote.Volume" }, Json::Value());
    if (subscriber) subscriber->AwaitText(awaited);
}

// Owns the text and frees it on each way out; its content is not read. A null pointer does no
// harm.
void CItemInfoGraph::OnMainContractReply(std::wstring* text)
{
    const std::unique_ptr<std::wstring> held(text);
    // Set before the first return below, so the timer stops and is not started again even if no
    // contract can be chosen.
    mainContractDone = true;
    if (mainContractTimer) {
        KillTimer(ItemInfoMainContractTimer);
        mainContractTimer = false;
    }
    const auto quotes = ItemInfoBindingQuotes();
    if (!quotes) return;
    STKPTR best;
    double bestValue = 0.0;
    for (const auto& [candidate, unused] : mainContractCandidates) {
        Veko::DynItemData block {};
        // A candidate the quote tables do not know counts 0.
        if (quotes->CopyQuote(candidate, &block, sizeof(block)) <= 0) continue;
        // The largest sum of volume and amount wins. A volume of 1200 and an amount of 3000 make
        // 4200, which beats 4100. On a tie the earlier candidate stays, and a sum of 0 is not
        // chosen.
        const double value = block.Volume + block.Amount;
        if (value > bestValue) {
            bestValue = value;
            best = candidate;
        }
    }
    // Without a positive sum (quotes not loaded yet) nothing is written: the page keeps the
    // instrument it stored.
    if (best.MarketID < 0) return;
    // Without the unit the choice is not remembered either.
    const UnitHandle unit = PersistentUnit();
    if (!unit) return;
    ItemInfoWriteActiveStock(unit, best.ToText());
    RememberMainContract(mainContractBlock, mainContractPrefix, best);
    // Reads back the entry just written, so it has to come after the write.
    FollowActiveStock(false);
}

// Another market's re-initialisation does not concern the panel.
void CItemInfoGraph::OnMarketReinit(int marketId)
{
    if (marketId != stock.MarketID) return;
    const auto quotes = ItemInfoBindingQuotes();
    if (!quotes) return;
    // The instrument may be gone after the re-initialisation, so the service names one to use. An
    // invalid answer leaves the present one in place.
    const STKPTR valid = quotes->ValidStockOrFirst(stock);
    if (valid.MarketID >= 0) stock = valid;
    const auto record = quotes->GetItemData(stock);
    if (!record) return;
    item = *record;
    ApplyItemData(*record);
}

void CItemInfoGraph::ResetForMarket()
{
    // With the areas cleared, a click hits no order level until they are filled again.
    hotAreas.clear();
    hoverName.clear();
    BuildPriceFormat(item.Deci);
    // Only the "笔" and "委" tabs use the list. The embedded order area belongs to "委", so "笔" hides
    // it.
    if (bottomTab == L"笔" || bottomTab == L"委") {
        if (listChild) listChild->SetVisible(true);
        LayoutListColumns();
        ScrollList(0, true);
        if (bottomTab == L"笔") HideEmbeddedOrderArea();
        else UpdateEmbeddedOrderArea();
    }
    if (tab && tab->GetSafeHwnd()) RebuildBottomTabs();
    Invalidate();
}

// Builds the subscription again from nothing: the old instruments, pending entries and requests
// go, then the present instrument, its related ones and a new request come in. The service is
// refreshed last, when the set is complete.
void CItemInfoGraph::Resubscribe()
{
    if (!subscriber) return;
    subscriber->ClearStocks();
    subscriber->AddStock(stock);
    SubscribeRelatedStocks();
    subscriber->ClearPending();
    subscriber->ClearRequests();
    Veko::DataKey key;
    key.Stock = stock;
    subscriber->AddRequest(key);
    if (const auto service = Veko::Kernel::GetNamedService<QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
        service->RefreshSubscriptions(Json::Value());
}

// Only the value 1 shows the panel; any other hides it. Subscriptions follow visibility, so a
// hidden panel does not stay subscribed.
void CItemInfoGraph::ShowPanel(int show)
{
    const bool listTab = bottomTab == L"笔" || bottomTab == L"委";
    if (show == 1) {
        SetVisible(true);
        if (subscriber) subscriber->Subscribe();
        if (tab && tab->GetSafeHwnd()) tab->ShowWindow(SW_SHOW);
        if (listTab && listChild) listChild->SetVisible(true);
        if (windowKind == 1 || windowKind == 2) {
            // The sheet is worked out again from the tab's name: "委" is 1, "资" is 2 and any other
            // 0. A new tab needs its place here, or showing the panel would switch to the first
            // sheet.
            int index = 0;
            if (bottomTab == L"委") index = 1;
            else if (bottomTab == L"资") index = 2;
            if (tab && tab->GetSafeHwnd()) tab->SetActiveTabSheet(index, CCustomTab::ActiveKeepSub);
        }
        return;
    }
    SetVisible(false);
    if (subscriber) subscriber->Unsubscribe();
    if (tab && tab->GetSafeHwnd()) tab->ShowWindow(SW_HIDE);
    if (listTab && listChild) listChild->SetVisible(false);
    // Hidden whatever tab is active, along with the panel.
    HideEmbeddedOrderArea();
    // A window of kind 0 leaves the add-in windows open. Each command number goes with the add-in
    // named beside it.
    if (windowKind != 0) {
        CloseAddinWindow(827, L"VKTAddinPublic");
        CloseAddinWindow(1535, L"VKTAddinFuture");
    }
}
