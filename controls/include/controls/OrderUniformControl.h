// COrderUniformControl: the non-visual core that every order-entry window of the trading panels
// shares. It holds the trade account the window works for, the futures defaults of the trade
// configuration, the current contract with its quote snapshot and the registries of orders in
// flight; it filters and dispatches the trade engine's answers, resolves order prices, names the
// order entry of the calling window, writes the order log line, asks the questions that gate an
// order and watches the smart orders it sent and their re-orders.
//
// The trade services (engine, configuration, contracts) are looked up by name at every use: a
// caller that tests the handle skips its action when one is missing; using one that went away
// raises Veko::Utility::NullHandleException, which this class does not catch.
//
// Threads: the deriving window's UI thread calls everything, except StepFuncIdFilter, which the
// centre's worker may call (it touches no member). m_lockCancel guards m_mapCancelItems and
// m_mapCancelOrderKind, m_lockSmartOrders guards m_mapSmartOrders; no operation holds both.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/wintypes.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/SolePool.h"

namespace Veko::Interface {
class LogServiceI;
}

class ZRCTRLS_API COrderUniformControl {
public:
    // Copies the account, then reads the trading defaults (this class's OnUserCfgChanged).
    explicit COrderUniformControl(const Json::Value& account);
    virtual ~COrderUniformControl();
    COrderUniformControl(const COrderUniformControl&) = delete;
    COrderUniformControl& operator=(const COrderUniformControl&) = delete;

    // The message numbers and function numbers the controller reads.
    static constexpr long StepAnswerMsg = 58007020;
    static constexpr int LoginFunction = 6011;
    static constexpr int CancelFunction = 6022;
    static constexpr int OrderPushFunction = 56005;
    static constexpr int TradePushFunction = 56006;
    // The answers of the questions that let an operation go on.
    static constexpr UINT QuestionStyle = 0x40024;
    static constexpr UINT ErrorStyle = 0x40;

protected:
    // Reloads the futures defaults from the trade configuration; nothing changes without it.
    virtual void OnUserCfgChanged();
    virtual void OnGlobalCfgChanged();
    // True for every message but 58007020, and for that one when its first "RawContent" element
    // names a function the controller handles.
    virtual bool StepFuncIdFilter(long msgId, const Json::Value& payload);
    // Dispatches one trade answer by the header's function number; false for a number it does
    // not handle.
    virtual bool OnStepDataReturn(HWND window, const Json::Value& header, const Json::Value& body);
    // One smart-order notice {"SmartOrderId", "ReorderId", "State", "SubState", "Order",
    // "ErrorMsg"}; always -1.
    virtual long OnStgyReorderNotify(HWND window, const Json::Value& account, const Json::Value& notice);
    // The pending-cancel registry's update from a cancel answer (byRequest) or an order push;
    // places the waiting orders whose cancels are all done. Always false.
    virtual bool UpdateCancelItems(HWND window, const Json::Value& account, const Json::Value& header,
                                   const Json::Value& body, bool byRequest);
    // True when the body's "54" and "63" are exactly the current contract's exchange and code.
    virtual bool UpdateTradeItems(HWND window, const Json::Value& account, const Json::Value& header,
                                  const Json::Value& body, bool flag);

    // Makes the record the controller's account; the log id of its entity account when found.
    void UpdateTradeAccount(const Json::Value& account);
    // False without the trade engine.
    bool IsTradeConnected(HWND window);
    // The price kind of an order and its price, from a plain-number price text, else from the
    // price type code over the quote snapshot.
    unsigned long GetPrice(const Veko::DynItemData& quote, int divisor, unsigned long side, double tick,
                           const std::wstring& priceText, const std::wstring& priceType, int offset, double& price,
                           bool lastPriceFallback);
    // The configured price type of an order kind (1 opening, 2 closing; "" otherwise) and its
    // offset, which applies only when the order's own type is that one.
    std::wstring ConfiguredPriceType(int orderKind) const;
    int ConfiguredOffset(int orderKind, const std::wstring& orderPriceType) const;
    // The most-derived class of this object, as the compiler names it.
    std::wstring RunTimeClassName() const;
    // The order log line of a request before it is sent: `suffix` follows the entry name
    // ("：撤单", "：平仓", ...; "" for an insertion). Skipped without the log service.
    void WriteOrderLog(const std::wstring& suffix, const Json::Value& request);
    // The order as the user knows it: contract, side, price, lots.
    static std::wstring OrderSummaryText(const Json::Value& order);
    // A question that gates an order, a cancellation or a modification, caption "提示". The No
    // (or Cancel) button is the default, so a run nobody answers declines.
    int AskOrderQuestion(HWND window, const std::wstring& text, UINT style, COLORREF color = 0);

    Json::Value m_jsonAccount;
    std::int32_t m_chHedgeFlagTwin { 0 };
    std::int32_t m_chHedgeFlag { 0 };
    std::int32_t m_nOpenPriceOffset { 0 };
    std::int32_t m_nClosePriceOffset { 0 };
    bool m_bNoInsertConfirm { false };
    std::wstring m_strOpenPriceType;
    std::wstring m_strClosePriceType;
    std::map<std::wstring, std::wstring> m_mapPendingQueries;
    double m_dPriceTick { 0 };
    double m_dMarginRate { 0 };
    double m_dCommission[6] {};
    std::int32_t m_nPriceDecimals { 0 };
    std::int32_t m_nMaxBuy { 0 };
    std::int32_t m_nMaxSell { 0 };
    std::int32_t m_nPriceDivisor { 1 };
    Veko::DynItemData m_dynData {};
    std::shared_ptr<const Json::Value> m_spContractInfo;
    CSolePool<Veko::STKPTR> m_poolDynStocks;
    Veko::STKPTR m_stkCurrent { -1, L"", -1, -1 };
    Json::Value m_jsonContract;
    Json::Value m_jsonContractExtra;
    Json::Value m_jsonContractRaw;
    std::recursive_mutex m_lockCancel;
    std::recursive_mutex m_lockSmartOrders;
    std::map<Json::Value, Json::Value> m_mapCancelItems;
    std::map<Json::Value, int> m_mapCancelOrderKind;
    std::map<std::wstring, Json::Value> m_mapSmartOrders;
    // While the replacement of a modification is being sent: the replacement, so that the
    // monitor can say, when the broker refuses it, that the old order is already cancelled.
    Json::Value m_jsonPlacingReplacement;
    // 0 until the first UpdateTradeAccount finds the entity account.
    std::int32_t m_nLogId { 0 };
    // The texts of the error boxes open now.
    static std::set<std::wstring> m_sPopupMsg;

    // Order insertion, modification and the pending-cancel registry (OrderInsertion.cpp,
    // OrderModification.cpp, PendingCancelRegistry.cpp).
    //
    // Sends one order: checks, questions, the close split over position dates, smart orders
    // through the engine. True when sent or left waiting for cancels.
    bool InsertOrderWithConformProcess(const Json::Value& order, HWND window, int orderKind, bool confirm, bool check,
                                       bool flag);
    // Cancels each old order and leaves its replacement waiting until the cancel is through.
    bool ModifyOrderWithConformProcess(const std::wstring& question, const Json::Value& oldOrders,
                                       const Json::Value& newOrders, HWND window, int orderKind);
    // Registers cancel items {"65", "5"} under a key: an order to place once they are done, or a
    // marker {"Identity": ...} that places nothing.
    void AddCancelItems(const Json::Value& items, const Json::Value& key, int orderKind);
    // A deriving window calls it when it leaves the trade: an operation that was waiting in a
    // message box then sends nothing.
    void NoteTradeLeft() { ++m_nTradeExits; }
    std::uint32_t m_nTradeExits { 0 };

    // Cancelling, closing, locking and reversing (OrderCancellation.cpp, PositionClose.cpp,
    // PositionLock.cpp, PositionReverse.cpp). Each asks before it sends unless told not to, then
    // re-checks the trade password; an account switched across a box ends it unsent.
    //
    // Cancels the cancellable orders of the filter after the question "是否撤销当前合约所有可撤委托？"
    // (none with the account option "撤单无需确认"); the second without any question.
    void CancelAllOrderByStockWithConformProcess(const Json::Value& filter, HWND window);
    void CancelOrderByFilterWithConformProcess(const Json::Value& filter, HWND window);
    // One cancel and one log line per cancellable order, all registered so that a refusal is
    // shown once. Asks nothing.
    void CancelOrderByFilter(const Json::Value& filter);
    // Closes the available volume of each position of the filter (null: all) through the
    // order insertion. False when nothing was handed over: no connection, no account, no
    // position, declined, or the password re-check failed.
    bool ClosePositionByAvaliableWithConform(const Json::Value& filter, const Json::Value& orderTemplate, int orderKind,
                                             HWND window, bool confirm);
    // Evens out the buy and sell volume of each contract item with one opening order.
    void LockPositionWithConformProcess(const Json::Value& items, const Json::Value& orderTemplate, int orderKind,
                                        HWND window, bool confirm);
    // Closes the closable volume of each position of the contract item and opens as much on the
    // other side, both as one combination order.
    void ReversePositionWithConformProcess(const Json::Value& item, const Json::Value& orderTemplate, int orderKind,
                                           HWND window, bool confirm);

private:
    friend class COrderUniformControlProbe;

    // Registers the smart orders of an "InsertSmartOrder" answer ("AccountIdList").
    void AddSmartOrderToMonitor(const Json::Value& answer);

    // What a waiting order of the registry may place, beside its key (under m_lockCancel): the
    // account it was registered for, and for a modification's replacement the lots its
    // cancelled orders left untraded, which bound its volume.
    struct CancelGroupLimit {
        Json::Value account;
        bool boundByUntraded { false };
        long long untraded { 0 };
    };
    std::map<Json::Value, CancelGroupLimit> m_mapCancelLimits;
    // Where each order number and request number is outstanding (the group's key in
    // m_mapCancelItems, once per item), so that an answer visits only the groups that hold it;
    // and the groups registered empty. A group leaves the map only once it holds no item.
    std::map<std::wstring, std::vector<const Json::Value*>> m_mapCancelKeysByOrder;
    std::map<std::wstring, std::vector<const Json::Value*>> m_mapCancelKeysByRequest;
    std::vector<Json::Value> m_vecEmptyCancelKeys;
    void IndexCancelItem(const Json::Value* key, const Json::Value& item, bool add);
    // Empties the registry at a login; a modification's replacement it drops is logged and
    // named in one box, since it is not placed.
    void ClearCancelRegistry();
    void ForgetCancelRegistry();
    // True when a cancel of the order is outstanding here (under m_lockCancel).
    bool IsCancelPending(const std::wstring& orderNo);
    // True when every old order of a modification (by "65") has its cancel outstanding here.
    bool AllCancelsPending(const Json::Value& oldOrders);
    void RegisterCancelItems(const Json::Value& items, const Json::Value& key, int orderKind, bool boundByUntraded);
    // True (and one log line) when the account changed or the trade was left since `account`
    // and `exits` were taken, across a message box.
    bool AccountLeftSince(const Json::Value& account, std::uint32_t exits, const Json::Value& record);
    // The trade-password re-check after a question: passes when the configuration wants none,
    // else when the user typed the password into the modal check.
    bool TradePasswordChecked();
    // WriteOrderLog's line to the log service the caller already holds.
    void WriteOrderLogTo(Veko::Interface::LogServiceI& log, const std::wstring& suffix, const Json::Value& request);
    // An order log line whose third text is given as it stands ("" for none).
    void WriteOrderLogText(int logId, const std::wstring& suffix, const std::wstring& text);
    // RunTimeClassName's text in the process's table of class names, which is never destroyed.
    const std::wstring& ClassName() const;
    // GetOrderEntryName of ClassName, kept in the same table.
    const std::wstring& EntryName() const;

    // Set at the first ClassName or EntryName, on whichever thread asks.
    mutable std::atomic<const std::wstring*> m_className { nullptr };
    mutable std::atomic<const std::wstring*> m_entryName { nullptr };
};

// The price kind and price of an order record whose quote is looked up through the trade
// contract and quote data services (missing ones raise NullHandleException).
ZRCTRLS_API wchar_t ResolveOrderPrice(const Json::Value& account, const Json::Value& order,
                                      const std::wstring& priceText, const std::wstring& priceType, int offset,
                                      double& price);
// The order-entry name of a window class name ("闪电下单" for one holding "CDlgTradeSpeed"); ""
// for a class of no known entry.
ZRCTRLS_API std::wstring GetOrderEntryName(const std::wstring& className);

// The box of a question that gates an order (caption "提示", No or Cancel the default), for the
// windows that ask one without being a controller; COrderUniformControl::AskOrderQuestion asks
// through it.
ZRCTRLS_API int AskOrderQuestionBox(HWND window, const std::wstring& text, UINT style, COLORREF color);
