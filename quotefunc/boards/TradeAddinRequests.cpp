/*
 * Turns a board's order click into requests to the trade add-ins. An instrument category gives an
 * add-in name and a function id; PointOrderPassesTheGates checks the trading lock and the login;
 * RequestAddinOrder and RequestTradeAddin then fill a fixed-layout record and pass it with JSON
 * parameters to the add-in's InvokeFunction. Services are looked up anew for each call, and a
 * missing one ends the request quietly with 0, false or nothing done, except that the gate check
 * tells the user when there is no login tool.
 */
#include "boards/TradeAddinRequests.h"

#include <cstddef>

#include "controls/NoTradeEngine.h"
#include "controls/VKUIFunctions.h"
#include "options/trading/AddinRecord.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VKTI.h"
#include "sdk/component/VKTLoginToolI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/quote/STKPTR.h"

namespace zrfunc {

// Where the add-ins read the request's fields.
static_assert(offsetof(Veko::Interface::VKTFunctionRecord, window) == 0);
static_assert(offsetof(Veko::Interface::VKTFunctionRecord, command) == 4);
static_assert(Veko::Interface::VKTRecordSubCommandOffset == 8);
static_assert(Veko::Interface::VKTRecordCallerOffset == 272);
static_assert(Veko::Interface::VKTRecordCallerUnits == 128, "127 characters and the terminator");
// Puts the name at byte 144: its 64 two-byte units end at 272, where the caller begins.
static_assert(offsetof(Veko::Interface::VKTFunctionRecord, name) + 2 * 64 == Veko::Interface::VKTRecordCallerOffset);
static_assert(sizeof(Veko::Interface::VKTFunctionRecord) == 1040);

// The pairs here, in GetTradeAddinId and in AddinIdOfName must stay in step. An unknown category
// gives an empty name and id 0, which RequestAddinOrder takes as no request.
std::wstring GetTradeAddinName(const std::wstring& category)
{
    if (category == L"外盘") return L"VKTAddinForeign";
    if (category == L"期货") return L"VKTAddinFuture";
    return {};
}

int GetTradeAddinId(const std::wstring& category)
{
    if (category == L"外盘") return 2206;
    if (category == L"期货") return 1534;
    return 0;
}

int AddinIdOfName(const std::wstring& addinName)
{
    if (addinName == L"VKTAddinForeign") return 2206;
    if (addinName == L"VKTAddinFuture") return 1534;
    return 0;
}

// A virtual contract is replaced by the keys of its legs, in the service's order; any other
// instrument comes back alone, as does every instrument when the service is absent.
std::vector<Veko::STKPTR> TradeLoginInstruments(const Veko::STKPTR& instrument)
{
    const auto spreads = Veko::Kernel::GetNamedService<Veko::Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
    if (!spreads || !spreads->IsVirtualContract(instrument)) return { instrument };
    std::vector<Veko::STKPTR> legs;
    for (const Veko::Interface::VStockLeg& leg : spreads->GetLegs(instrument)) legs.push_back(leg.key);
    return legs;
}

static Veko::Utility::Handle<Veko::Interface::VKTLoginToolI> TradeAddinLoginTool()
{
    const auto registry = GetAPIMgr();
    if (!registry) return {};
    return Veko::Utility::Handle<Veko::Interface::VKTLoginToolI>::DynamicCast(registry->GetAPI(Veko::Interface::VKTLoginToolName));
}

bool CheckTradeLogin(const Veko::STKPTR& instrument)
{
    const std::vector<Veko::STKPTR> instruments = TradeLoginInstruments(instrument);
    const auto tool = TradeAddinLoginTool();
    // A missing tool gives the same false as a missing login, which is why
    // PointOrderPassesTheGates looks for the tool again.
    return tool && tool->CheckLogin(instruments, 0, 0);
}

void PromptTradeLogin(const Veko::STKPTR& instrument, std::function<void()> then)
{
    const auto tool = TradeAddinLoginTool();
    // `then` is dropped here without being run.
    if (!tool) return;
    if (then)
        tool->RequestLoginThen({ instrument }, 0, std::move(then));
    else
        tool->RequestLogin({ instrument }, 0);
}

// True only when the order can go on at once. When a login is asked for the answer is still false,
// and the order continues through `afterLogin` instead; a locked engine never passes `afterLogin`
// on.
bool PointOrderPassesTheGates(CWnd* owner, const Veko::STKPTR& instrument, std::function<void()> afterLogin)
{
    if (const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">()) {
        // Starts at 0, so a property that is not written does not block the order.
        int lock = 0;
        engine->GetProperty(L"Lock", &lock);
        if (lock == 1) {
            VKUI_MsgBox(owner, CString(L"交易已锁定，请解锁后再下单！"), CString(L"提示"), 0, MB_ICONINFORMATION);
            return false;
        }
    }
    if (!CheckTradeLogin(instrument)) {
        // Without the trade engine's login tool there is no login to ask for: the click says so.
        if (!TradeAddinLoginTool())
            ShowNoTradeEngine(owner ? owner->GetSafeHwnd() : HWND());
        else
            PromptTradeLogin(instrument, std::move(afterLogin));
        return false;
    }
    return true;
}

void ShowArbitrageOrderOfSpread(const Veko::STKPTR& instrument)
{
    const auto spreads = Veko::Kernel::GetNamedService<Veko::Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
    // Does nothing for an ordinary instrument, so a caller need not test for a spread first.
    if (!spreads || !spreads->IsVirtualContract(instrument)) return;
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"ShowArbitrageOrderDlg",
                              { { L"STKPTR", instrument.ToText() }, { L"Direct", L"0" }, { L"OC", L"0" } }, {});
}

// An empty handle stands for an empty name or an absent registry; both callers test it before use.
static Veko::Utility::Handle<Veko::Interface::VKTI> TradeAddinService(const std::wstring& addinName)
{
    if (addinName.empty()) return {};
    const auto registry = GetAPIMgr();
    if (!registry) return {};
    return Veko::Utility::Handle<Veko::Interface::VKTI>::DynamicCast(
        registry->GetAPI(std::wstring(Veko::Kernel::ServiceNamePrefix) + addinName, 1));
}

// Returns the add-in's own result, or 0 when no request was sent.
std::int32_t RequestAddinOrder(HWND owner, int functionId, const Veko::STKPTR& instrument,
                               const std::wstring& addinName, const std::wstring& priceText)
{
    if (addinName.empty() || functionId == 0) return 0;
    const auto addin = TradeAddinService(addinName);
    if (!addin) return 0;
    Veko::Interface::VKTFunctionRecord record;
    // Window handles have 32 significant bits, so the narrowing loses nothing.
    FillAddinRecord(record, static_cast<std::uint32_t>(owner), TradeAddinOpenOrder, AddinKindOrderWindow,
                    AddinWindowName(AddinKindOrderWindow, functionId));
    Json::Value parameters(Json::objectValue);
    parameters[L"stk"] = instrument.ToJson();
    // Passed as the text the user saw, so no digits change through a conversion to a number.
    parameters[L"InitPrice"] = priceText;
    Json::Value result;
    Json::Value extra;
    return addin->InvokeFunction(&record, parameters, result, extra);
}

std::int32_t RequestTradeAddin(std::int32_t window, int functionId, const std::wstring& addinName)
{
    const auto addin = TradeAddinService(addinName);
    if (!addin) return 0;
    Veko::Interface::VKTFunctionRecord record;
    // The record's window field carries the window to hide here, where RequestAddinOrder puts the
    // owner; the window name is built the same way in both.
    FillAddinRecord(record, static_cast<std::uint32_t>(window), TradeAddinHideWindow, AddinKindOrderWindow,
                    AddinWindowName(AddinKindOrderWindow, functionId));
    Json::Value result;
    Json::Value extra;
    return addin->InvokeFunction(&record, Json::Value(), result, extra);
}

}  // namespace zrfunc
