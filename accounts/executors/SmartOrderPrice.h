// The smart order's price rule: the price fields of an order request ("40" order kind, "127"
// price kind, "129" price) from the action data, for the first order and every chase order. A
// limit price comes from the live quote by a named price type, moves by whole ticks in the
// order's direction and stays within the day's limits.
//
// Runs on the executor's thread; what it reads of other services takes their own locks.
#pragma once

#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Kernel {
class QuoteSubscriber;
}

namespace Veko::Account {

enum ChoosePriceResult : int {
    PriceChosen = 0,
    PriceNoPriceType = -1,
    PriceNoLimitPrice = -2,
    PriceNoDirection = -4,
    PriceNoInstrument = -100,
    PriceZero = -101,
};

// Fills the request's price fields from the action `data`; 0, or a negative ChoosePriceResult
// with nothing further changed ("40" and "127" are already written for -4, -100 and -101). The
// instrument joins the subscriber's wanted stocks (`subscriber` may be null). A price that is
// not finite is refused with -101, a "LimitPrice" that is present but no number with -2.
int ChoosePrice(const Json::Value& data, Json::Value& request, Kernel::QuoteSubscriber* subscriber);
// The contract record {"54", "63", "245", ...} of the data's "EntityAccountID" whose exchange
// and contract codes equal the contract's, compared exactly; null when there is none.
Json::Value FindContractRecord(const Json::Value& data, const Json::Value& contract);
// The quote key of {"ExchangeCode", "ContractCode"}; market id -1 without the advanced data
// service or for a contract that is no object.
STKPTR MakeStockKey(const Json::Value& contract);

}  // namespace Veko::Account
