/*
 * Ties the exercise-order account kind to stock options: the constructor loads the contract map,
 * the key hooks forward to the shared stock-options key functions, and ApplyOptions sets two push
 * switches after the base has taken its options.
 */
#include "entity/kinds/StockOptionsEntityAccount.h"

#include "entity/kinds/FuturesKeys.h"
#include "sdk/kernel/JPath.h"

namespace Veko::Account {

namespace {

bool StockOptionsFlag(const Json::Value& options, const wchar_t* name)
{
    if (!options.isObject() || !options.isMember(name) || !options[name].isBool()) return true;
    return options[name].asBool();
}

}  // namespace

StockOptionsEntityAccount::StockOptionsEntityAccount()
{
    contractDB.SetContractHardMap(::GetJPathValue(ContractHardMapPath));
}

Json::Value StockOptionsEntityAccount::GetPositionKey(const Json::Value& record)
{
    return StockOptionsPositionKey(record);
}

bool StockOptionsEntityAccount::MatchPositionKey(const Json::Value& key, const Json::Value& other)
{
    return StockOptionsPositionKeysMatch(key, other);
}

Json::Value StockOptionsEntityAccount::MakeExecOrderKeySource(const Json::Value& record)
{
    return StockOptionsExecOrderKeySource(record);
}

void StockOptionsEntityAccount::ApplyOptions(const Json::Value& options)
{
    ExecOrderEntityAccount::ApplyOptions(options);
    // A call that leaves an option out sets its switch back to true, even if an earlier call had
    // made it false.
    EmuPushByQuery.exchange(StockOptionsFlag(options, L"EmuPushByQuery"));
    ServerHasNoPush.exchange(StockOptionsFlag(options, L"ServerHasNoPush"));
}

}  // namespace Veko::Account
