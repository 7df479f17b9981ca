/*
 * Holds the steps that the drawn info panels share, as free functions that work on the panel's own
 * handles. Centre notices are turned into posted messages by RelayNotice and RelayMarkets and
 * reach the owner window through PostToOwner. The Record functions turn a stock key or the
 * window's data into a quote record, with null telling the panel to keep what it shows.
 * Resubscribe and RequestOnly point the subscriber at a new contract, and the last functions serve
 * mouse and text handling. At the end ReleaseOwner or DropSubscriber cuts the relays before the
 * handles are let go.
 */
#include "InfoPanelCommon.h"

#include <cwchar>
#include <set>

#include "charts/component/WndMsgAgent.h"
#include "charts/infopanels/IIQuoteSubscriber.h"
#include "charts/infopanels/InstrumentText.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"
#include "sdk/window/MsgReceiver.h"

namespace infopanelcommon {

namespace {

auto InfoPanelCommonQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

}  // namespace

void RegisterMessages(Veko::Kernel::MsgHandler* handler, std::uint32_t marketsMsg,
                      std::span<const std::uint32_t> notices, IIQuoteSubscriber* subscriber)
{
    // Without a handler the subscriber is not subscribed either. UnregisterMessages differs on
    // purpose of order: it unsubscribes even when the handler is already gone.
    if (!handler) return;
    handler->AddHPMsg(marketsMsg);
    for (const std::uint32_t id : notices) handler->AddMsg(id);
    if (subscriber) subscriber->Subscribe();
}

void UnregisterMessages(Veko::Kernel::MsgHandler* handler, std::uint32_t marketsMsg,
                        std::span<const std::uint32_t> notices, IIQuoteSubscriber* subscriber)
{
    if (handler) {
        handler->RemoveHPMsg(marketsMsg);
        for (const std::uint32_t id : notices) handler->RemoveMsg(id);
    }
    if (subscriber) subscriber->Unsubscribe();
}

void RelayNotice(CBaseUI& panel, std::span<const std::uint32_t> notices, std::uint32_t msgId,
                 const Json::Value& payload, const Json::Value& extra)
{
    bool relayed = false;
    for (const std::uint32_t id : notices) relayed = relayed || id == msgId;
    if (!relayed) return;
    // On the heap because the panel reads it after this call has returned, on another thread.
    // Ownership travels in lParam; PostToOwner deletes the array when the call reaches no panel.
    auto* array = new Json::Value(Json::arrayValue);
    array->append(payload);
    if (!extra.isNull()) array->append(extra);
    panel.PostMsg(ItemInfoCentreNoticeMsg, msgId, reinterpret_cast<LPARAM>(array));
}

void RelayMarkets(CBaseUI& panel, std::uint32_t marketsMsg, std::uint32_t msgId, void* data)
{
    if (msgId != marketsMsg || !data) return;
    // The set is read during this call alone; what is posted are plain market numbers, so nothing
    // refers to it afterwards.
    for (const int marketId : *static_cast<const std::set<int>*>(data))
        panel.PostMsg(ItemInfoMarketReinitMsg, static_cast<WPARAM>(marketId), 0);
}

int PostToOwner(const OwnerHandle& owner, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ItemInfoCentreNoticeMsg) {
        // The agent cannot free a JSON array: a call that reaches no panel would leak it, so
        // the relay hands it over only with a live owner and the array's release on failure.
        if (!owner || !GetWndMsgAgent()->PostCall(message, owner, wParam, lParam))
            delete reinterpret_cast<Json::Value*>(lParam);
        return 1;
    }
    // The payload kind tells the agent what the parameters carry, for instance a heap text in
    // wParam, so that it can release it when the call is not delivered.
    GetWndMsgAgent()->PostCall(message, owner, wParam, lParam, IIQuoteSubscriber::PayloadOf(message));
    return 1;
}

int SendToOwner(const OwnerHandle& owner, UINT message, WPARAM wParam, LPARAM lParam)
{
    GetWndMsgAgent()->SendCall(message, owner, wParam, lParam, IIQuoteSubscriber::PayloadOf(message));
    return 1;
}

UnitHandle PersistentUnitOf(UnitHandle& cached, const OwnerHandle& owner)
{
    // A null result is not remembered: as long as the owner has no unit, the next call asks again.
    if (!cached && owner) cached = owner->GetPersistentDataUnit(0);
    return cached;
}

void ReleaseOwner(Veko::Kernel::MsgReceiver& panel, IIQuoteSubscriber* subscriber, OwnerHandle& owner,
                  UnitHandle& persistentUnit)
{
    // The relays of the centres and the subscriber post to the owner from their threads: they
    // are cut off (waiting for one that runs) before the owner goes.
    panel.DetachHandler();
    if (subscriber) subscriber->DetachOwner();
    owner = {};
    // Cleared along with the owner, since PersistentUnitOf fetches just into an empty cache and
    // would otherwise go on returning the old owner's unit.
    persistentUnit = {};
}

void DropSubscriber(Veko::Kernel::MsgReceiver& panel, SubscriberHandle& subscriber)
{
    panel.DetachHandler();
    if (subscriber) {
        // Detaching takes the lock that the quote callbacks hold, so a running one ends first and
        // later ones find no owner to post to.
        subscriber->DetachOwner();
        subscriber->Unsubscribe();
    }
    subscriber = {};
}

std::shared_ptr<Veko::BaseItemData> RecordForKey(const Veko::STKPTR& key, const Veko::BaseItemData& shown, bool force)
{
    // An invalid key leaves the panel as it is.
    if (key.MarketID < 0) return {};
    // The contract already shown gives null, which spares a rebind; force is for callers that need
    // its record again.
    if (!force && key.MarketID == shown.MarketID && key.VKCode == shown.VKCode) return {};
    const auto quotes = InfoPanelCommonQuotes();
    if (!quotes) return {};
    return quotes->GetItemData(key);
}

bool ActiveStockOf(const UnitHandle& unit, Veko::STKPTR& stock)
{
    if (!unit) return false;
    // True says that there was a unit, not that the stock is valid: the caller still has to check
    // the key.
    stock = InstrumentFromText(JsonGetWString(unit->GetData(), L"ActiveStock", std::wstring()));
    return true;
}

Veko::STKPTR ActiveStockIn(const Json::Value& data)
{
    const Json::Value active = JsonGetValue(data, L"ActiveStock", Json::Value());
    // Other JSON types are not converted but give an invalid key, which callers recognise by its
    // negative MarketID.
    return active.isString() ? InstrumentFromText(active.asString()) : Veko::STKPTR();
}

std::shared_ptr<Veko::BaseItemData> RecordOfWindowData(const UnitHandle& unit)
{
    if (!unit) return {};
    Json::Value data = unit->GetData();
    Veko::STKPTR key = ActiveStockIn(data);
    if (key.MarketID < 0) return {};
    if (const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">()) {
        const std::wstring block = JsonGetWString(data, L"ActiveBlock", std::wstring());
        // Example: the block names a list that lacks the newly chosen contract; it is then
        // replaced by the name the service gives for that contract. A block that holds the
        // contract is left alone, and without the service this step is skipped.
        if (block.empty() || !advance->IsStockInBlock(key, block)) {
            const std::wstring name = advance->GetStockBlockName(key, true);
            if (Json::Value* held = unit->Lock()) {
                // Indexing by name needs an object; JsonCpp rejects it on an array or a plain
                // value.
                if (!held->isObject()) *held = Json::Value(Json::objectValue);
                (*held)[L"ActiveBlock"] = name;
            }
            unit->Unlock();
            // Read again because another writer may have changed the stock between the first read
            // and the lock; the record must belong to what the unit holds now.
            data = unit->GetData();
            key = ActiveStockIn(data);
            if (key.MarketID < 0) return {};
        }
    }
    const auto quotes = InfoPanelCommonQuotes();
    if (!quotes) return {};
    return quotes->GetItemData(key);
}

std::shared_ptr<Veko::BaseItemData> RecordAfterReinit(int marketId, const Veko::STKPTR& stock)
{
    if (marketId != stock.MarketID) return {};
    const auto quotes = InfoPanelCommonQuotes();
    if (!quotes) return {};
    const Veko::STKPTR valid = quotes->ValidStockOrFirst(stock);
    // If the service finds no valid stock, the original key is still tried, so the panel can keep
    // its contract.
    return quotes->GetItemData(valid.MarketID >= 0 ? valid : stock);
}

void SaveWindowData(const UnitHandle& unit)
{
    if (!unit) return;
    unit->Lock();
    unit->Unlock();
}

void DropSeries(const Veko::STKPTR& stock, const std::wstring& dataType)
{
    const auto quotes = InfoPanelCommonQuotes();
    if (!quotes) return;
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = dataType;
    quotes->DropSeries(key);
}

void RequestOnly(IIQuoteSubscriber& subscriber, const Veko::DataKey& key)
{
    // The marks left by the previous request go first, so they cannot hold back or answer for the
    // new one. The refresh comes last, when the subscriber's list is complete.
    subscriber.ClearPending();
    subscriber.ClearRequests();
    subscriber.AddRequest(key);
    if (const auto service = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
        service->RefreshSubscriptions(Json::Value());
}

void Resubscribe(IIQuoteSubscriber* subscriber, const Veko::STKPTR& stock)
{
    if (!subscriber) return;
    subscriber->ClearStocks();
    // The request alone would not do: OnQuoteUpdate lets a push through only for a stock on this
    // list.
    subscriber->AddStock(stock);
    Veko::DataKey key;
    key.Stock = stock;
    RequestOnly(*subscriber, key);
}

void ActivateHostOnClick(CBaseUI& panel, const MSG* message)
{
    // Posted, not sent, so the click's own handling finishes before the host reacts.
    if (message && message->message == WM_LBUTTONDOWN && panel.IsVisible() && panel.GetHost() && panel.GetHost()->hwnd)
        PostMessageW(panel.GetHost()->hwnd, 10000, 0, 0);
}

void MeasureText(HDC dc, HFONT font, const wchar_t* text, SIZE& size)
{
    HGDIOBJ old {};
    // The DC belongs to the caller, so its previous font is put back below; with no font given,
    // old stays null and nothing is restored.
    if (font) old = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    if (old) SelectObject(dc, old);
}

POINT CursorInPanel(CBaseUI& panel)
{
    POINT point {};
    GetCursorPos(&point);
    if (ElementHost* host = panel.GetHost(); host && host->hwnd) ScreenToClient(host->hwnd, &point);
    panel.PointToLocal(&point);
    return point;
}

bool TrackHover(const std::map<std::wstring, RECT>& areas, POINT point, std::wstring& hover)
{
    const auto held = areas.find(hover);
    // The held area wins where areas overlap: with A and B both under the cursor and hover on B, B
    // stays, although the search below would meet A first in the map's name order.
    if (held != areas.end() && PtInRect(&held->second, point)) return false;
    hover.clear();
    for (const auto& [name, area] : areas) {
        if (!PtInRect(&area, point)) continue;
        hover = name;
        break;
    }
    // Also returned when hover was empty and stays empty, so true does not prove a change.
    return true;
}

int UpdateHandCursor(const std::map<std::wstring, RECT>& areas, POINT point)
{
    for (const auto& [name, area] : areas) {
        if (!PtInRect(&area, point)) continue;
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return 1;
    }
    // While the left button is down the cursor is left alone, so a drag that leaves the areas
    // keeps its shape.
    if (!(GetKeyState(VK_LBUTTON) & 0x8000)) SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return 0;
}

}  // namespace infopanelcommon
