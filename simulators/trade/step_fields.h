// The STEP function numbers and field ids the trade simulator reads and writes. Records are
// objects of texts keyed by the field id in decimal; the trade-API library and its servers
// give the fields their meaning, and these are the meanings this broker gives them.
#pragma once

namespace sim::trade::step {

// Functions.
constexpr int kLogin = 6011;
constexpr int kFund = 6012;
constexpr int kTrades = 6013;
constexpr int kPositions = 6014;
constexpr int kNewTrades = 6016;
constexpr int kContracts = 6018;
constexpr int kOrders = 6019;
constexpr int kChangedOrders = 6020;
constexpr int kInsertOrder = 6021;
constexpr int kCancelOrder = 6022;
constexpr int kTradeAccounts = 6040;
constexpr int kMaxOpen = 6044;
constexpr int kCommissionRates = 6078;
constexpr int kMarginRates = 6079;
constexpr int kPlatformInfo = 10100;
constexpr int kExecOrders = 6103;
constexpr int kOrderPush = 56005;
constexpr int kTradePush = 56006;
constexpr int kExecOrderPush = 56103;

// Header of every answer and push.
constexpr const wchar_t* kCode = L"1";        // 0, negative on failure
constexpr const wchar_t* kText = L"2";        // what went wrong
constexpr const wchar_t* kFunction = L"3";
constexpr const wchar_t* kRequest = L"5";     // the request's number, echoed; pushes have none
constexpr const wchar_t* kCount = L"6";       // records that follow
constexpr const wchar_t* kTotal = L"7";

// Login.
constexpr const wchar_t* kUser = L"249";
constexpr const wchar_t* kPassword = L"58";
constexpr const wchar_t* kKind = L"67";
constexpr const wchar_t* kTradingDay = L"75";  // YYYY-MM-DD
constexpr const wchar_t* kLoginFlag = L"358";  // "0": the login answer proper

// Contracts.
constexpr const wchar_t* kExchange = L"54";
constexpr const wchar_t* kContract = L"63";
constexpr const wchar_t* kName = L"64";
constexpr const wchar_t* kMultiplier = L"244";
constexpr const wchar_t* kTick = L"245";
constexpr const wchar_t* kVolumeUnit = L"1008";
constexpr const wchar_t* kContractKind = L"436";  // "1" futures, "2" options, "3" combinations

// Orders and trades.
constexpr const wchar_t* kPriceType = L"40";   // "1" market, else limit
constexpr const wchar_t* kTimeKey = L"46";
constexpr const wchar_t* kOrderNo = L"65";
constexpr const wchar_t* kTradeNo = L"66";
constexpr const wchar_t* kDirection = L"112";  // "0" buy, "1" sell
constexpr const wchar_t* kTraded = L"113";     // an order's traded volume, a trade's volume
constexpr const wchar_t* kPrice = L"114";      // an order's average traded price, a trade's price
constexpr const wchar_t* kOffset = L"117";     // "0" open, "1" close, "2" close today, "6" close
constexpr const wchar_t* kHedge = L"119";      // "1" speculation (the default)
constexpr const wchar_t* kLimitPrice = L"129";
constexpr const wchar_t* kVolume = L"130";
constexpr const wchar_t* kStatus = L"156";
constexpr const wchar_t* kCancelled = L"158";
constexpr const wchar_t* kCursor = L"7011";
constexpr const wchar_t* kRecordKind = L"7013";  // "0": an ordinary trade
constexpr const wchar_t* kBatch = L"7014";
constexpr const wchar_t* kExecKind = L"261";     // an exercise order's kind

// Positions.
constexpr const wchar_t* kPositionVolume = L"135";
constexpr const wchar_t* kOpenPrice = L"136";
constexpr const wchar_t* kAvailable = L"137";
constexpr const wchar_t* kPositionPrice = L"139";
constexpr const wchar_t* kPositionCost = L"144";
constexpr const wchar_t* kFrozenVolume = L"145";
constexpr const wchar_t* kMargin = L"152";
constexpr const wchar_t* kOpenCost = L"714";
constexpr const wchar_t* kPositionPart = L"742";  // "0": the whole position
constexpr const wchar_t* kTodayVolume = L"743";
constexpr const wchar_t* kEarlierVolume = L"744";

// Fund.
constexpr const wchar_t* kBalance = L"57";        // pre-balance + close profit - commission
constexpr const wchar_t* kFundAvailable = L"93";  // balance - margin - frozen
constexpr const wchar_t* kFundMargin = L"95";
constexpr const wchar_t* kFundFrozen = L"96";     // margin and commission held by working orders
constexpr const wchar_t* kFundFrozenMargin = L"94";       // the margin part of "96"
constexpr const wchar_t* kFundFrozenCommission = L"100";  // the commission part of "96"
constexpr const wchar_t* kCommission = L"97";
constexpr const wchar_t* kCloseProfit = L"98";
constexpr const wchar_t* kPreBalance = L"99";
constexpr const wchar_t* kPositionProfit = L"101";  // at the last prices, outside the balance (also a position's)

// Trade accounts.
constexpr const wchar_t* kTradeAccount = L"52";
constexpr const wchar_t* kClientId = L"161";
constexpr const wchar_t* kAccountClass = L"168";

// The most lots openable.
constexpr const wchar_t* kMaxVolume = L"250";

// Rates: the margin rate by money and the commission pairs (by money, by lot) of opening,
// closing and closing today.
constexpr const wchar_t* kMarginRate = L"747";
constexpr const wchar_t* kOpenByMoney = L"750";
constexpr const wchar_t* kOpenByVolume = L"747";
constexpr const wchar_t* kCloseByMoney = L"751";
constexpr const wchar_t* kCloseByVolume = L"748";
constexpr const wchar_t* kCloseTodayByMoney = L"752";
constexpr const wchar_t* kCloseTodayByVolume = L"749";

}  // namespace sim::trade::step
