// The chart windows' shared helpers: gates that make sure that the cloud account is logged in
// and bound, that a trading account is logged in and that price alarms are on (asking the user
// where allowed); short cuts to other components' instructions; and quote helpers (the
// self-selected block, the order-book depth a market's rights allow, a contract's tick and last
// price, rounding to the tick). Each looks its services up at every call and takes its default
// without them.
//
// Threads: the gates and short cuts show boxes and dialogs: user-interface thread. The quote
// helpers may be called from any thread.
#pragma once

#include <string>

#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Interface {
class DrawOrderI;
}

namespace zrgraph {

// The draw-line order service ("Veko.VekoTools.DrawOrder", outside the platform's service
// names), looked up by its full name; empty while it is not registered.
Veko::Utility::Handle<Veko::Interface::DrawOrderI> GetDrawOrder();

// An OK/Cancel box, "提示", warning icon, topmost; a null owner means the frame's main window.
bool ConfirmOkCancel(HWND owner, const std::wstring& text);
bool EnsureCloudAccountLogin(HWND owner, bool ask);
// `account`'s "EAccountID" names the trading account that must be bound.
bool EnsureCloudBinding(HWND owner, const Json::Value& account, bool ask);
bool EnsureTradeLogin(HWND owner, bool ask);
bool EnsureTradeAndCloudBinding(HWND owner, const Json::Value& account, bool ask);
bool EnsureAlarmEnabled();

void ShowOptionEnquiry(const Veko::STKPTR& key);
// {"Abort": true} when aborting, else null parameters.
void EndDrawLineOrder(bool abort);
// The semi-transparent notice over the main frame window.
void ShowFlushMsgBox(const std::wstring& text);
void OpenActivityWindow(const Veko::STKPTR& key);

bool IsInSelfStockBlock(const Veko::STKPTR& key);
bool CanOptionEnquiry(const Veko::STKPTR& key);
// Bit n of the quote rights ("jpath://KRLT/Veko/System/Quote/RB"), counted from 1.
bool HasQuoteRightBit(int n);
// The order-book levels to show: at least 1, 10 when the market's rights bit is set, capped by
// the depth kind (1: 1, 2: 5, 3: 10).
int GetQuoteLevelCount(int market, int levels, int kind);
double GetContractPriceTick(const Veko::STKPTR& key);
double GetContractLastPrice(const Veko::STKPTR& key);
// Rounds half-way values away from zero; a tick of 0 or less, or a quotient that is not a
// finite number within 64 bits, leaves the price.
void RoundToTick(double& price, double tick);
// The price a draw-line order goes at for a price under the cursor: on the tick (none for a
// tick of 0 or less) and cut to `decimals` digits (none when negative), so that the label's
// text and the order's price are one number.
double DrawOrderPrice(double price, double tick, int decimals);

}  // namespace zrgraph
