// The quote lists' side of the trade add-ins: which add-in and function number serve a market
// category, whether the user can trade an instrument now (a virtual contract by its legs), the
// gates of a point order, and the two requests of the 1040-byte record (options/trading/): 1001
// opens an order window for an instrument at a price, 1002 hides a window an earlier 1001 opened.
//
// The add-ins are the services "Veko.Platform.Service." + add-in name (VKTI, version 1) of the
// API registry. Nothing is kept; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace Veko {
class STKPTR;
}
class CWnd;

namespace zrfunc {

inline constexpr std::int32_t TradeAddinOpenOrder = 1001;
inline constexpr std::int32_t TradeAddinHideWindow = 1002;

// "外盘" -> "VKTAddinForeign", "期货" -> "VKTAddinFuture", anything else empty (exact match).
std::wstring GetTradeAddinName(const std::wstring& category);
// "外盘" -> 2206, "期货" -> 1534, anything else 0.
int GetTradeAddinId(const std::wstring& category);
// "VKTAddinForeign" -> 2206, "VKTAddinFuture" -> 1534, anything else 0.
int AddinIdOfName(const std::wstring& addinName);

// The instruments a login check covers: a virtual contract's legs in their order, or the
// instrument alone (also without the virtual-contract service).
std::vector<Veko::STKPTR> TradeLoginInstruments(const Veko::STKPTR& instrument);
// The login tool's check of TradeLoginInstruments; false without the tool.
bool CheckTradeLogin(const Veko::STKPTR& instrument);
// The login tool's prompt for the instrument; nothing without the tool. `then`, when given, runs
// once the user logged in and can trade the instrument (never when the login is given up).
void PromptTradeLogin(const Veko::STKPTR& instrument, std::function<void()> then = {});

// The gates of a point order: the trade lock (the box "交易已锁定，请解锁后再下单！" over
// `owner` when the trade engine is locked) and the login check (the tool's prompt when the
// instrument cannot be traded now; `afterLogin`, when given, runs once that login succeeded;
// without the login tool, the box that no trade engine is installed).
// True when the order may go on now.
bool PointOrderPassesTheGates(CWnd* owner, const Veko::STKPTR& instrument, std::function<void()> afterLogin = {});
// "ShowArbitrageOrderDlg" for a virtual contract the virtual-contract service knows; nothing
// for any other instrument.
void ShowArbitrageOrderOfSpread(const Veko::STKPTR& instrument);

// Opens the add-in's order window for the instrument at the price text: the add-in's window
// number, 0 when nothing was sent or the add-in opened none.
std::int32_t RequestAddinOrder(HWND owner, int functionId, const Veko::STKPTR& instrument,
                               const std::wstring& addinName, const std::wstring& priceText);
// Hides the add-in window `window`; the add-in's answer, 0 when nothing was sent.
std::int32_t RequestTradeAddin(std::int32_t window, int functionId, const std::wstring& addinName);

}  // namespace zrfunc
