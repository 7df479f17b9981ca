// An account kind whose books the tests read under its lock, and the net lots of one contract
// over position records: what the kinds' trade roads compare with the trade simulator's record.
#pragma once

#include "sdk/matrix/CCSLock.h"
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

}  // namespace accounttest
