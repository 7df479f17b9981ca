// Ordering from the order-book levels of the item information and order-book panels: the unit
// selector, the hit on a level's price cell, the price handed to the linked windows, and the
// order itself (lock, login, spread dialog, the trade add-in's order window).
#include <memory>

#include "charts/common/PriceFormat.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/component/ZRGraphInstruct.h"
#include "charts/infopanels/EmbeddedTradeWnd.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "charts/infopanels/ItemPanKouInfoGraph.h"
#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwin.h"
#include "platform/format.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VKTI.h"
#include "sdk/component/VKTLoginToolI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/MarketCategory.h"

using Veko::STKPTR;
using Veko::Utility::Handle;

namespace {

// A click on the unit box switches the conversion in this category alone.
constexpr int InfoPanelOrderingUnitCategory = 9;

// The right and bottom edges do not belong to the area, so a point on the border of two adjoining
// cells hits just one. For 10 to 20, 10 is inside and 20 is not.
bool InfoPanelOrderingInside(const RECT& area, POINT point)
{
    return point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom;
}

}  // namespace

namespace levelorder {

// Looks the cells up by the names they are stored under, "Buy 1" or "Sell 1" upwards. The buy side
// and the lower levels come first, which settles overlapping areas. Without a hit, buy and level
// keep their values.
bool HitLevel(const std::map<std::wstring, RECT>& hotAreas, POINT point, bool& buy, int& level)
{
    for (const bool buySide : { true, false }) {
        for (int n = 1; n <= Veko::DynItemData::LevelCount; ++n) {
            const auto found = hotAreas.find(platform::FormatW(buySide ? L"Buy %d" : L"Sell %d", n));
            if (found == hotAreas.end() || !InfoPanelOrderingInside(found->second, point)) continue;
            buy = buySide;
            level = n;
            return true;
        }
    }
    return false;
}

// Gives the price of a level as text for the trade side. An empty result means no price can be
// given, and both click handlers stop on it.
std::wstring LevelPriceText(const Veko::DynItemData& quote, const Veko::BaseItemData& item, bool buy, int level)
{
    // A rate that is no positive number would send "inf" or "nan" to the trade side.
    if (!(item.PriceRate > 0) || level < 1 || level > Veko::DynItemData::LevelCount) return {};
    // Levels count from 1, the array from 0. A stored 35210 with a rate of 100 becomes 352.1, then
    // written with the item's decimals.
    const std::int32_t price = buy ? quote.Levels[level - 1].BidPrice : quote.Levels[level - 1].AskPrice;
    return FormatPrice(static_cast<double>(price) / item.PriceRate, item.Deci);
}

// Without the engine service the answer is no lock.
bool TradingLocked()
{
    const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
    return engine && engine->GetProperty(L"Lock") == 1;
}

// Add-ins are looked up under a full service name: "VKTAddinFuture" becomes
// "Veko.Platform.Service.VKTAddinFuture". Callers have to test the handle, as it is empty without
// a registry or a name.
Handle<Veko::Interface::VKTI> AddinFunction(const wchar_t* name)
{
    const auto registry = GetAPIMgr();
    if (!registry || !name) return {};
    return Handle<Veko::Interface::VKTI>::DynamicCast(registry->GetAPI(platform::FormatW(L"Veko.Platform.Service.%ls", name), 1));
}

// False means the add-in was not found. True means only that it was called: its result is not
// looked at, so it does not say that a window opened.
bool OpenOrderWindow(std::uint32_t window, int commandNumber, const STKPTR& key, const wchar_t* addinName,
                     const std::wstring& priceText, int panelId)
{
    const auto addin = AddinFunction(addinName);
    if (!addin) return false;
    Veko::Interface::VKTFunctionRecord record;
    Veko::Interface::WriteTradeRequest(record, window, 1001, 100, commandNumber, panelId);
    // Panel id 0 is what the order-book panel passes; the item information panel passes its
    // element id and leaves this part of the record as it is.
    if (panelId == 0)
        Veko::Interface::WriteRecordText(record, Veko::Interface::VKTRecordPanelOffset, Veko::Interface::VKTRecordPanelUnits,
                                         nullptr);
    Json::Value params(Json::objectValue);
    params[L"stk"] = key.ToJson();
    params[L"InitPrice"] = priceText;
    Json::Value result;
    Json::Value extra;
    // The record is a local passed by address, so it is valid only until this call returns.
    addin->InvokeFunction(&record, params, result, extra);
    return true;
}

// Runs the open callback once the trade login stands. Without a login it asks for one and returns
// at once, so the caller cannot take the return as a sign that an order window is open.
void StartOrder(const STKPTR& key, const std::wstring& kind, const std::function<void(int, const wchar_t*)>& open)
{
    if (!zrgraph::ZRGraphInstruct::CheckTradeLogin(key)) {
        const auto registry = GetAPIMgr();
        // The continuation holds copies of the key, the kind and the callback because it may run
        // long after this call has ended. It enters StartOrder from the top, so the login is
        // tested again. Without the login tool the click ends here.
        const auto tool = registry ? Handle<Veko::Interface::VKTLoginToolI>::DynamicCast(
                                         registry->GetAPI(Veko::Interface::VKTLoginToolName, 1))
                                   : Handle<Veko::Interface::VKTLoginToolI>();
        // Once logged in the click goes on to its order window.
        if (tool) tool->RequestLoginThen({ key }, 0, [key, kind, open] { StartOrder(key, kind, open); });
        return;
    }
    const auto virtuals = Veko::Kernel::GetNamedService<Veko::Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
    if (virtuals && virtuals->IsVirtualContract(key)) {
        if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            instructions->Execute(L"ShowArbitrageOrderDlg", { { L"STKPTR", key.ToText() }, { L"Direct", L"0" }, { L"OC", L"0" } },
                                  {});
    }
    // The command number and the add-in belong together and must be changed as a pair. Other
    // market kinds open nothing here.
    if (kind == L"外盘") open(2206, L"VKTAddinForeign");
    else if (kind == L"期货") open(1534, L"VKTAddinFuture");
}

}  // namespace levelorder

namespace {

// Borrows the host's window as the owner of the message box through a temporary CWnd. Without a
// host window, or if attaching fails, the box has no owner.
void InfoPanelOrderingLockBox(ElementHost* host)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWnd parent;
    const bool attached = host && host->hwnd && parent.Attach(host->hwnd);
    VKUI_MsgBox(attached ? &parent : nullptr, L"交易已锁定，请解锁后再下单！", L"提示", 0, MB_ICONINFORMATION);
    // The handle must be let go before the local CWnd ends, because its destructor destroys a
    // window it still holds, which here would be the host's.
    if (attached) parent.Detach();
}

// What opens a level's order window, by value: it may run later, once the trade login
// succeeded, and then only while the panel's window is still there.
std::function<void(int, const wchar_t*)> OrderOpener(ElementHost* host, const STKPTR& key, const std::wstring& priceText,
                                                     int panelId)
{
    // The handle is kept as a number, and the host pointer is not captured, so the closure does
    // not depend on the host still existing.
    const std::uint32_t window = host ? static_cast<std::uint32_t>(host->hwnd.value) : 0;
    return [window, key, priceText, panelId](int command, const wchar_t* addin) {
        // A window number of 0 skips the test, so a panel without a host window still reaches the
        // add-in. Any other number must still name a window.
        if (window != 0 && !::IsWindow(HWND(window))) return;
        levelorder::OpenOrderWindow(window, command, key, addin, priceText, panelId);
    };
}

}  // namespace

// ---- The item information panel ----

void CItemInfoGraph::ToggleUnitConversion()
{
    // The flag is turned first; the message, the stored value and the price format below all use
    // the new state.
    unitConversion = !unitConversion;
    if (windowMgrId != 0)
        PostMessageW(GetWndMsgAgent()->GetCustomerWnd(), 20001, static_cast<WPARAM>(windowMgrId), unitConversion ? 1 : 0);
    // Kept in the window's transient data under "UnitConversion". Unlock follows Lock even when no
    // data came back.
    if (const UnitHandle transient = TransientUnit()) {
        Json::Value* data = transient->Lock();
        if (data) {
            if (!data->isObject()) *data = Json::Value(Json::objectValue);
            (*data)[L"UnitConversion"] = unitConversion;
        }
        transient->Unlock();
    }
    // Switched on, prices use the conversion's decimals and rate; switched off, the item's own
    // decimals and a factor of 1. Format and factor have to change together, or converted prices
    // would show with the wrong number of decimals.
    if (unitConversion) {
        BuildPriceFormat(conversionDecimals);
        priceFactor = conversionRate;
    } else {
        BuildPriceFormat(item.Deci);
        priceFactor = 1.0;
    }
    Invalidate();
    SetPriceFormat(item.Deci, unitConversion);
    ReloadList(0);
    if (listChild) listChild->SetVisible(true);
}

// Each way out returns 1, so the result does not tell whether a level was hit or an order started.
int CItemInfoGraph::OnLButtonDown(UINT, POINT point)
{
    PointToLocal(&point);
    // The click is not used up by the unit box: it goes on to the level test below.
    if (category == InfoPanelOrderingUnitCategory && InfoPanelOrderingInside(unitBoxRect, point)) ToggleUnitConversion();

    bool buy = false;
    int level = 0;
    if (!levelorder::HitLevel(hotAreas, point, buy, level)) return 1;
    // The linked windows get the price kept for the cell, found under the same name as its area.
    // This comes before the order tests, so they are told even for a virtual contract, under a
    // trading lock or with click ordering off.
    const auto& prices = buy ? buyLevelPrices : sellLevelPrices;
    if (const auto found = prices.find(platform::FormatW(buy ? L"Buy %d" : L"Sell %d", level)); found != prices.end())
        SyncOrderPrice(found->second);
    if (virtualContract) return 1;

    // The order takes the quote of the moment of the click, not the price kept for the cell, so it
    // can differ from the one just handed to the linked windows.
    Veko::DynItemData fresh {};
    if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
        quotes->CopyQuote(stock, &fresh, sizeof(fresh));
    const std::wstring priceText = levelorder::LevelPriceText(fresh, item, buy, level);
    if (priceText.empty()) return 1;
    const std::wstring kind = Veko::GetMarketCategoryName(stock);
    if (!clickOrderEnabled) return 1;
    if (levelorder::TradingLocked()) {
        InfoPanelOrderingLockBox(GetHost());
        return 1;
    }
    // While the "委" tab is showing, a click goes no further than the price sync above and opens no
    // separate order window.
    if (kind.empty() || bottomTab == L"委") return 1;
    levelorder::StartOrder(stock, kind, OrderOpener(GetHost(), stock, priceText, static_cast<int>(GetElementId())));
    return 1;
}

// Hands one price to two receivers: the embedded trade window by message, and other windows by a
// stock activity. Both get the same text, written with the item's decimals, together with the
// instrument.
void CItemInfoGraph::SyncOrderPrice(double price)
{
    Json::Value params(Json::objectValue);
    params[L"OrderPrice"] = ::FormatPrice(price, item.Deci);
    params[L"ActiveStock"] = stock.ToText();
    // Sent, not posted: the window reads the value before this returns.
    if (tradeWindow && tradeWindow->GetSafeHwnd())
        tradeWindow->SendMessage(CEmbeddedTradeWnd::SyncPriceMsg, reinterpret_cast<WPARAM>(&params), 0);
    Json::Value activity(Json::objectValue);
    activity[L"Function"] = L"SyncPrice";
    activity[L"ActivityParam"] = params;
    if (const auto activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">())
        activities->DoStockActivity(activity, 1003, 0);
}

// Builds the opener and runs it at once. It does not go through StartOrder, so no login request
// comes before it.
void CItemInfoGraph::OpenAddinOrder(int commandNumber, const STKPTR& key, const wchar_t* addinName,
                                    const std::wstring& priceText)
{
    OrderOpener(GetHost(), key, priceText, static_cast<int>(GetElementId()))(commandNumber, addinName);
}

// ---- The order-book panel ----

int CItemPanKouInfoGraph::OnLButtonDown(UINT, POINT point)
{
    PointToLocal(&point);
    // The areas, prices and conversion state of this panel live in the sections object, so without
    // it a click can hit nothing.
    if (!sections) return 1;
    if (sections->category == InfoPanelOrderingUnitCategory && InfoPanelOrderingInside(sections->unitBoxRect, point)) {
        sections->unitConversion = !sections->unitConversion;
        // The flag is stored under the same name the item information panel uses, here reached
        // through the owner.
        if (const UnitHandle unit = owner ? owner->GetTransientDataUnit(0) : UnitHandle()) {
            Json::Value* data = unit->Lock();
            if (data) {
                if (!data->isObject()) *data = Json::Value(Json::objectValue);
                (*data)[L"UnitConversion"] = sections->unitConversion;
            }
            unit->Unlock();
        }
        sections->priceFactor = sections->unitConversion ? sections->conversionRate : 1.0;
        sections->SetPriceFormat(item.Deci, sections->unitConversion);
        Invalidate();
    }

    bool buy = false;
    int level = 0;
    if (!levelorder::HitLevel(sections->hotAreas, point, buy, level)) return 1;
    // Unlike the item information panel, no price is handed to linked windows here, so a virtual
    // contract has nothing left to do.
    if (sections->virtualContract) return 1;
    // The quote is copied over the one the sections hold, so the panel's own data is refreshed
    // too. Without the service the price comes from the last copy.
    if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
        quotes->CopyQuote(stock, &sections->quote, sizeof(sections->quote));
    const std::wstring priceText = levelorder::LevelPriceText(sections->quote, item, buy, level);
    if (priceText.empty()) return 1;
    const std::wstring kind = Veko::GetMarketCategoryName(stock);
    if (!clickOrderEnabled) return 1;
    if (levelorder::TradingLocked()) {
        InfoPanelOrderingLockBox(GetHost());
        return 1;
    }
    if (kind.empty()) return 1;
    // The 0 is the panel id, which makes OpenOrderWindow clear the panel units text in the
    // request.
    levelorder::StartOrder(stock, kind, OrderOpener(GetHost(), stock, priceText, 0));
    return 1;
}

// The same direct opening as in the item information panel, but with panel id 0.
void CItemPanKouInfoGraph::OpenAddinOrder(int commandNumber, const STKPTR& key, const wchar_t* addinName,
                                          const std::wstring& priceText)
{
    OrderOpener(GetHost(), key, priceText, 0)(commandNumber, addinName);
}
