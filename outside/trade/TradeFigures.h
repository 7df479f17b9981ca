// What "模拟交易" reckons beside the broker's fund: the positions' floating profit at the last
// prices, the way the account's fund answer and the charts' position lines reckon it (a long
// position gains what the price rose over its average cost, times its lots and the contract's
// multiplier; a short one the other way), so that the equity shown follows the quotes between
// two fund answers; and the texts of its figures.
//
// Threads: the UI thread (the accounts and the quote data do their own locking).
#pragma once

#include <optional>
#include <set>
#include <string>

#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Interface {
class EntityAccountI;
}

namespace Veko::TradeStandIn {

// One position record's floating profit at `price` ("112" direction, "135" lots, the average
// cost in "136", for stock accounts in "139"); NaN when a figure is missing or not finite.
double PositionFloatingProfit(const Json::Value& position, double price, double multiplier, bool stockKind);

// The floating profit of the account's positions at the quotes the quote data hold now (the last
// price, else the previous settlement or close); none while a position has no instrument or no
// price there, or without the quote services.
std::optional<double> FloatingProfit(Interface::EntityAccountI& entity, bool stockKind);
// The equity of a fund record ("57" the static balance): with the floating profit at the last
// prices, else with the broker's position profit of the same answer ("101"); NaN without "57".
double DynamicEquity(const Json::Value& fund, Interface::EntityAccountI& entity, bool stockKind);

// The instruments of the account's positions, whose quotes the figures follow.
std::set<STKPTR> PositionInstruments(Interface::EntityAccountI& entity);

// Money with two decimals ("1000000.00", "-190.00").
std::wstring MoneyText(double value);
// An average price with `decimals` decimals (at most 10).
std::wstring DecimalText(double value, int decimals);
// The decimals of a price tick text ("1" 0, "0.5" 1, "0.010" 2); 0 for no number.
int TickDecimals(const std::wstring& tick);

}  // namespace Veko::TradeStandIn
