// An account kind whose books the tests read under its lock, the net lots of one contract over
// position records, and the kinds' market orders: what the kinds' trade roads send and compare
// with the trade simulator's record.
#pragma once

#include <cmath>
#include <string>

#include "sdk/matrix/CCSLock.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

namespace accounttest {

template <class Kind>
class KindBooks : public Kind {
public:
    Json::Value Positions()
    {
        Veko::Matrix::CAutoLock guard(this->accountLock);
        return this->positionCache;
    }
    Json::Value Trades()
    {
        Veko::Matrix::CAutoLock guard(this->accountLock);
        return this->tradeDetailCache;
    }
};

// Long minus short of the contract, over position or trade records (a header first when `from`
// is 1); "135" is a position's volume, "113" a trade's.
inline long long NetLots(const Json::Value& records, Json::ArrayIndex from, const wchar_t* code,
                         const wchar_t* volume = L"135")
{
    long long net = 0;
    if (!records.isArray()) return 0;
    for (Json::ArrayIndex i = from; i < records.size(); ++i) {
        if (records[i][L"63"] != Json::Value(code) || !records[i][volume].isString()) continue;
        net += (records[i][L"112"] == Json::Value(L"0") ? 1 : -1) * WStringToInt(records[i][volume].asString());
    }
    return net;
}

// The records of a market order that opens ("117" "0") `volume` lots of the contract.
inline Json::Value MarketOrderRecords(const wchar_t* exchange, const wchar_t* code, const wchar_t* direction, int volume)
{
    Json::Value request = ParseJsonText(LR"([{}, {"40": "1", "117": "0"}])");
    request[1u][L"54"] = exchange;
    request[1u][L"63"] = code;
    request[1u][L"112"] = direction;
    request[1u][L"130"] = std::to_wstring(volume);
    return request;
}

// The volume-weighted price ("114") of the trade records from `from` on: the average of the
// position that they open.
inline double AveragePrice(const Json::Value& trades, Json::ArrayIndex from)
{
    double amount = 0, lots = 0;
    for (Json::ArrayIndex i = from; trades.isArray() && i < trades.size(); ++i) {
        const int volume = WStringToInt(trades[i][L"113"].asString());
        amount += volume * WStringToDouble(trades[i][L"114"].asString());
        lots += volume;
    }
    return lots > 0 ? amount / lots : 0;
}

// Empty when the account's net positions (a header first) are the simulator's (none): one
// position at most, with the simulator's direction and volume and the average `average`.
inline std::string NetPositionDisagrees(const Json::Value& positions, const Json::Value& simulators, double average)
{
    if (!positions.isArray() || positions.empty() || positions.size() - 1 != simulators.size())
        return "positions " + WideToUtf8(JsonToFastText(positions));
    if (simulators.empty()) return {};
    const Json::Value& mine = positions[1u];
    const Json::Value& theirs = simulators[0u];
    if (mine[L"112"] != theirs[L"112"] || mine[L"135"] != theirs[L"135"] ||
        std::fabs(WStringToDouble(mine[L"136"].asString()) - average) > 1e-6)
        return "position " + WideToUtf8(JsonToFastText(mine)) + " against " + WideToUtf8(JsonToFastText(theirs)) +
               " at " + std::to_string(average);
    return {};
}

}  // namespace accounttest
