/*
 * Keeps one controller's trading account with its price and hedge settings, dispatches trade
 * answers by function number, and names and logs its orders. Settings are read once in the
 * constructor and again on a configuration change, then served from the fields at each order.
 * Answers pass a function filter, then a dispatcher that hands the body to the trade-item and
 * pending-cancel updates. Log lines start with a name derived from the object's run-time class,
 * kept in a process-wide table and remembered per object.
 */
#include "controls/OrderUniformControl.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwnd.h"
#include "platform/crt.h"
#include "platform/windlg.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/util/JsonGetters.h"

namespace {

using Veko::Interface::VKTConfigI;
using Veko::Interface::VKTEngineI;

constexpr const wchar_t* FuturesCategory = L"期货";
constexpr const wchar_t* NoInsertConfirmOption = L"下单无需确认";

Veko::Utility::Handle<VKTConfigI> UniformConfig() { return Veko::Kernel::GetNamedService<VKTConfigI, L"VKTConfig">(); }
Veko::Utility::Handle<VKTEngineI> UniformEngine() { return Veko::Kernel::GetNamedService<VKTEngineI, L"VKTEngine">(); }

// The functions whose answers the controller handles.
const std::set<int>& UniformFunctions()
{
    static const std::set<int> functions { 56005, 56006, 6021, 6022, 6014, 6075, 6044, 6079, 6078, 6011 };
    return functions;
}

// A window that is already gone gives a null parent, so the box still opens, just without an
// owner.
CWnd* UniformParent(HWND window) { return ::IsWindow(window) ? CWnd::FromHandle(window) : nullptr; }

}  // namespace

// Static, so shared by every controller: a text stays in the set while its error box is open, and
// another controller receiving the same text then shows no second box.
std::set<std::wstring> COrderUniformControl::m_sPopupMsg;

COrderUniformControl::COrderUniformControl(const Json::Value& account) : m_jsonAccount(account)
{
    // Qualified because virtual dispatch from a constructor cannot reach an override in a derived
    // class; such a class has to load its own settings.
    COrderUniformControl::OnUserCfgChanged();
}

COrderUniformControl::~COrderUniformControl() = default;

void COrderUniformControl::OnUserCfgChanged()
{
    // Without the configuration service every field below keeps the value it had.
    if (!UniformConfig()) return;
    // Looked up again for every read: one gone meanwhile raises NullHandleException.
    std::wstring hedge;
    UniformConfig()->GetDefaultHedgeFlag(hedge, FuturesCategory);
    // Only the first character counts, stored as its code: a flag of "3" gives 51, an empty one
    // falls back to '1', which is 49. Both hedge fields start out equal.
    m_chHedgeFlag = m_chHedgeFlagTwin = hedge.empty() ? L'1' : static_cast<std::int32_t>(hedge[0]);
    std::wstring type;
    UniformConfig()->GetOpenPriceType(type, FuturesCategory);
    m_strOpenPriceType = type;
    m_nOpenPriceOffset = UniformConfig()->GetOpenPriceOffset(FuturesCategory);
    // Emptied so that the opening type cannot carry over into the closing one if the getter writes
    // nothing.
    type.clear();
    UniformConfig()->GetClosePriceType(type, FuturesCategory);
    m_strClosePriceType = type;
    m_nClosePriceOffset = UniformConfig()->GetClosePriceOffset(FuturesCategory);
    // Unlike the values above, this one belongs to an account: it reflects the m_jsonAccount held
    // at the time of this call.
    m_bNoInsertConfirm = UniformConfig()->GetAccountOption(m_jsonAccount, NoInsertConfirmOption);
}

void COrderUniformControl::OnGlobalCfgChanged() {}

void COrderUniformControl::UpdateTradeAccount(const Json::Value& account)
{
    // Set before the manager is looked up, so the switch holds even when there is none; m_nLogId
    // then keeps its previous value.
    m_jsonAccount = account;
    const auto entities = Veko::Kernel::GetNamedService<Veko::Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!entities) return;
    // Keyed access needs an object; for any other account the lookup runs with a null id.
    const Json::Value id = m_jsonAccount.isObject() ? m_jsonAccount[L"EAccountID"] : Json::Value();
    if (const auto entity = entities->GetEntityAccount(id)) m_nLogId = entity->GetLogID();
}

bool COrderUniformControl::IsTradeConnected(HWND window)
{
    const auto engine = UniformEngine();
    // A missing engine counts as not connected, which makes the closing and locking operations
    // return before doing anything.
    return engine && engine->IsTradeConnected(m_jsonAccount, window.value);
}

bool COrderUniformControl::UpdateTradeItems(HWND, const Json::Value&, const Json::Value&, const Json::Value& body,
                                            bool)
{
    const std::wstring none;
    // Exchange and contract must both match the current contract, since a contract code alone need
    // not be unique across exchanges.
    return JsonGetWString(body, L"54", none) == JsonGetWString(m_jsonContract, L"ExchangeCode", none) &&
           JsonGetWString(body, L"63", none) == JsonGetWString(m_jsonContract, L"ContractCode", none);
}

bool COrderUniformControl::StepFuncIdFilter(long msgId, const Json::Value& payload)
{
    // Passing this filter does not mean being handled: OnStepDataReturn still returns false for
    // numbers it has no case for.
    return IsStepFunctionWanted(static_cast<int>(msgId), payload, UniformFunctions());
}

bool COrderUniformControl::OnStepDataReturn(HWND window, const Json::Value& header, const Json::Value& body)
{
    const int function = _wtoi(JsonGetWString(header, L"3", L"-1").c_str());
    switch (function) {
    case LoginFunction: {
        // Runs before the smart-order lock is taken, because it may show a message box and so must
        // not hold that lock while the user reads it.
        ClearCancelRegistry();
        std::lock_guard<std::recursive_mutex> smart(m_lockSmartOrders);
        m_mapSmartOrders.clear();
        return true;
    }
    case CancelFunction:
    case 6101:
    case 6120:
        UpdateTradeItems(window, m_jsonAccount, header, body, false);
        // Matched by request number. Only an error answer (negative code) removes items here; a
        // successful one leaves them waiting for the order push that confirms the cancel.
        UpdateCancelItems(window, m_jsonAccount, header, body, true);
        return true;
    case OrderPushFunction:
        UpdateTradeItems(window, m_jsonAccount, header, body, false);
        // Matched by order number. This is the path that can place a waiting order, once a push
        // with status "4" or "5" removes the last item of its group.
        UpdateCancelItems(window, m_jsonAccount, header, body, false);
        return true;
    case TradePushFunction:
        UpdateTradeItems(window, m_jsonAccount, header, body, false);
        return true;
    default:
        return false;
    }
}

std::wstring COrderUniformControl::ConfiguredPriceType(int orderKind) const
{
    // Kind 1 opens and kind 2 closes; other kinds have no configured type and get an empty text.
    if (orderKind == 1) return m_strOpenPriceType;
    if (orderKind == 2) return m_strClosePriceType;
    return {};
}

int COrderUniformControl::ConfiguredOffset(int orderKind, const std::wstring& orderPriceType) const
{
    if (orderKind != 1 && orderKind != 2) return 0;
    // Compared with the configured type where it is kept: asked at every order.
    if (orderPriceType != (orderKind == 1 ? m_strOpenPriceType : m_strClosePriceType)) return 0;
    // The offset applies only to an order using the configured type: a closing order (kind 2)
    // priced with m_strClosePriceType gets m_nClosePriceOffset, with a different type 0.
    return orderKind == 1 ? m_nOpenPriceOffset : m_nClosePriceOffset;
}

namespace {

struct ClassNames {
    std::wstring className;
    std::wstring entryName;
};

// A class's demangled name and its order-entry name, made once per class. The table is never
// destroyed: a panel may still log while the process ends.
const ClassNames& ClassNamesOf(const std::type_info& type)
{
    static std::mutex* const lock = new std::mutex();
    static auto* const names = new std::unordered_map<std::type_index, ClassNames>();
    std::lock_guard guard(*lock);
    auto known = names->find(type);
    if (known == names->end()) {
        const char* mangled = type.name();
        int status = 0;
        char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        const std::string name = status == 0 && demangled ? demangled : mangled;
        // The demangler allocates its result with malloc, so it is freed here, after the copy into
        // name; free accepts the null of a failed call.
        std::free(demangled);
        // Widens byte by byte, which is right for ASCII class names.
        std::wstring className(name.begin(), name.end());
        std::wstring entryName = GetOrderEntryName(className);
        known = names->emplace(type, ClassNames { std::move(className), std::move(entryName) }).first;
    }
    // The reference outlives the lock: entries are never erased, and an unordered_map does not
    // move its elements when it rehashes. KeptClassText relies on this when it stores the address.
    return known->second;
}

// One of a panel's texts in the table, looked up once per panel rather than under the table's
// lock at every order.
const std::wstring& KeptClassText(std::atomic<const std::wstring*>& kept, const std::type_info& type,
                                  std::wstring ClassNames::*text)
{
    // Pairs with the release store below, so a thread that sees the pointer also sees the finished
    // text. Two threads arriving together both store the same address.
    const std::wstring* known = kept.load(std::memory_order_acquire);
    if (!known) {
        known = &(ClassNamesOf(type).*text);
        kept.store(known, std::memory_order_release);
    }
    return *known;
}

// The module of every order line; never destroyed, as the table above.
const std::wstring& OrderLogModule()
{
    static const std::wstring* const module = new std::wstring(L"下单入口");
    return *module;
}

}  // namespace

std::wstring COrderUniformControl::RunTimeClassName() const { return ClassName(); }

const std::wstring& COrderUniformControl::ClassName() const
{
    // typeid yields the most derived class only once construction is complete; a first call from a
    // base constructor would fix the base's name for the object's whole life.
    return KeptClassText(m_className, typeid(*this), &ClassNames::className);
}

const std::wstring& COrderUniformControl::EntryName() const
{
    return KeptClassText(m_entryName, typeid(*this), &ClassNames::entryName);
}

void COrderUniformControl::WriteOrderLog(const std::wstring& suffix, const Json::Value& request)
{
    // Without a log service the line is dropped and the caller carries on with the order.
    if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
        WriteOrderLogTo(*log, suffix, request);
}

void COrderUniformControl::WriteOrderLogTo(Veko::Interface::LogServiceI& log, const std::wstring& suffix,
                                           const Json::Value& request)
{
    // The order goes on at once: the logger copies the request only when it takes the line, and
    // writes it where it writes the line. One line: the JSON writer may end its text with a line
    // break, which the log line must not carry.
    Veko::Interface::LogLineParts parts;
    parts.Add(EntryName()).Add(suffix).Extra().Add(request).OneLineExtra();
    log.WriteLogParts(m_nLogId, 40, 14, OrderLogModule(), std::move(parts));
}

void COrderUniformControl::WriteOrderLogText(int logId, const std::wstring& suffix, const std::wstring& text)
{
    const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">();
    if (!log) return;
    // Uses the caller's log id instead of m_nLogId and builds the entry name anew from
    // RunTimeClassName at each call.
    log->WriteLog(logId, 40, 14, L"下单入口", GetOrderEntryName(RunTimeClassName()) + suffix, text);
}

int COrderUniformControl::AskOrderQuestion(HWND window, const std::wstring& text, UINT style, COLORREF color)
{
    return AskOrderQuestionBox(window, text, style, color);
}

// Replaces whatever default button the style asks for: MB_YESNO (0x4) becomes 0x104, so pressing
// Enter answers No.
int AskOrderQuestionBox(HWND window, const std::wstring& text, UINT style, COLORREF color)
{
    // A box defaults to its first button (OK, Yes); unattended, that would send the order.
    return VKUI_MsgBox(UniformParent(window), text.c_str(), L"提示", color, (style & ~MB_DEFMASK) | MB_DEFBUTTON2);
}
