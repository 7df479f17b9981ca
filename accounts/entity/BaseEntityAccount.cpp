#include "entity/BaseEntityAccount.h"

#include <algorithm>
#include <utility>

#include "common/EAccountID.h"
#include "common/UuidID.h"
#include "entity/OrderState.h"
#include "entity/billing/CommonFunc.h"
#include "sdk/util/JsonMerge.h"

namespace Veko::Account {

namespace {

// Bytes of one raw trade and one raw order record.
constexpr std::size_t TradeRecordSize = 3152;
constexpr std::size_t OrderRecordSize = 2640;



// A member of the options: a boolean, else the default.
bool FlagOption(const Json::Value& options, const wchar_t* name, bool fallback)
{
    const Json::Value& value = options[name];
    return value.isBool() ? value.asBool() : fallback;
}

// A member of the options: an integer within 32 bits, else the default.
std::int32_t NumberOption(const Json::Value& options, const wchar_t* name, std::int32_t fallback)
{
    const Json::Value& value = options[name];
    return value.isInt() ? value.asInt() : fallback;
}

// Every element of an array or member of an object; nothing for other values.
template <class Visit>
void ForEachCached(const Json::Value& cache, Visit visit)
{
    if (!cache.isArray() && !cache.isObject()) return;
    for (const Json::Value& record : cache) visit(record);
}

}  // namespace

Json::Value NewEAccountID() { return NewUuidID(L"EAccountID"); }

std::size_t CopyWideBounded(wchar_t* destination, std::size_t capacity, const wchar_t* source)
{
    if (!destination || capacity == 0) return 0;
    std::size_t copied = 0;
    while (source && source[copied] != L'\0' && copied + 1 < capacity) {
        destination[copied] = source[copied];
        ++copied;
    }
    destination[copied] = L'\0';
    return copied;
}

BaseEntityAccount::BaseEntityAccount()
{
    tradeBuffer.SetUp(0, TradeRecordSize, 256);
    orderBuffer.SetUp(0, OrderRecordSize, 128);
    tradeApi.SetSendListener(&answerWatch);
    Matrix::CAutoLock guard(accountLock);
    statusRecord[L"Connect"] = false;
    statusRecord[L"ConnectStatus"] = L"Unknown";
    AttachAccountHandler();
}

BaseEntityAccount::~BaseEntityAccount()
{
    // No message may reach a half-destroyed account, nor a quote push, nor a send's note.
    tradeApi.SetSendListener(nullptr);
    DetachAccountHandler();
    ReleaseQuoteSubscriber();
    Matrix::CAutoLock guard(accountLock);
    // Else the time service would go on ticking for an account that is gone.
    DropTimers();
    tradeApi.Close();
}

Json::Value BaseEntityAccount::GetAccountID()
{
    Matrix::CAutoLock guard(identityLock);
    if (IsEAccountID(identity)) return identity;
    if (!identityAliases.empty() && IsEAccountID(*identityAliases.begin())) return *identityAliases.begin();
    return {};
}

Json::Value BaseEntityAccount::GetLoginInfo()
{
    Matrix::CAutoLock guard(accountLock);
    return loginRecord;
}

Json::Value BaseEntityAccount::GetStatus()
{
    Matrix::CAutoLock guard(accountLock);
    return statusRecord;
}

Json::Value BaseEntityAccount::GetStatusMember(const std::wstring& name)
{
    Matrix::CAutoLock guard(accountLock);
    return statusRecord.isObject() ? std::as_const(statusRecord)[name] : Json::Value();
}

std::wstring BaseEntityAccount::GetTradingDate()
{
    Matrix::CAutoLock guard(accountLock);
    const Json::Value& date = std::as_const(statusRecord)[L"75"];
    return date.isString() ? date.asString() : std::wstring();
}

void BaseEntityAccount::SetLoginRecord(const Json::Value& record)
{
    Matrix::CAutoLock guard(accountLock);
    loginRecord = record;
}

Json::Value BaseEntityAccount::GetOption(const std::wstring& key)
{
    Matrix::CAutoLock guard(optionsLock);
    if (key.empty()) return options;
    return options.isObject() && options.isMember(key) ? options[key] : Json::Value();
}

void BaseEntityAccount::SetOption(const std::wstring& key, const Json::Value& value)
{
    Matrix::CAutoLock guard(optionsLock);
    // A stored value that is no object gives way to one.
    if (!options.isObject()) options = Json::Value(Json::objectValue);
    options[key] = value;
}

void BaseEntityAccount::SetOptions(const Json::Value& value)
{
    Matrix::CAutoLock guard(optionsLock);
    options = value;
}

Json::Value& BaseEntityAccount::LockOptions()
{
    optionsLock.Enter();
    return options;
}

void BaseEntityAccount::UnlockOptions() { optionsLock.Leave(); }

void BaseEntityAccount::SetLogger(std::int32_t id, const std::wstring& path)
{
    logId = id;
    logPath = path;
}

void BaseEntityAccount::ApplyCreationOptions(const Json::Value& creation)
{
    Matrix::CAutoLock guard(accountLock);
    dispatcher.SetOptions(creation);
    ApplyOptions(creation);
}

void BaseEntityAccount::ApplyOptions(const Json::Value& given)
{
    Matrix::CAutoLock guard(accountLock);
    const Json::Value none(Json::objectValue);
    const Json::Value& o = given.isObject() ? given : none;
    AllowFilterPush = FlagOption(o, L"AllowFilterPush", false);
    StrongConsistencyPush = FlagOption(o, L"StrongConsistencyPush", false);
    EmuPushByQuery = FlagOption(o, L"EmuPushByQuery", false);
    EmuPushOnTestAcount = FlagOption(o, L"EmuPushOnTestAcount", true);
    RefreshAfterUnknownTrade = FlagOption(o, L"RefreshAfterUnknownTrade", false);
    BackgroundRefreshDelay = NumberOption(o, L"BackgroundRefreshDelay", 5000);
    AnswerTimeout = NumberOption(o, L"AnswerTimeout", 10000);
    CheckNewTradeDetailDelay = NumberOption(o, L"CheckNewTradeDetailDelay", 500);
    CheckNewOrderDelay = NumberOption(o, L"CheckNewOrderDelay", 500);
    CheckExistOrderDelay = NumberOption(o, L"CheckExistOrderDelay", 1000);
    AutoQueryMoneyDelay = NumberOption(o, L"AutoQueryMoneyDelay", 2000);
    AutoCheckInterval = NumberOption(o, L"AutoCheckInterval", 10000);
    ServerHasNoPush = FlagOption(o, L"ServerHasNoPush", false);
    BatchQueryCountT = NumberOption(o, L"BatchQueryCountT", 200);
    BatchQueryCountO = NumberOption(o, L"BatchQueryCountO", 200);
    StepCompatibility = FlagOption(o, L"StepCompatibility", false);
}

template <class Keep>
Json::Value BaseEntityAccount::SelectFromCache(const Json::Value& cache, Keep keep)
{
    Json::Value selected(Json::arrayValue);
    Matrix::CAutoLock guard(accountLock);
    ForEachCached(cache, [&](const Json::Value& record) {
        if (keep(record)) selected.append(record);
    });
    return selected;
}

Json::Value BaseEntityAccount::GetContracts(const Json::Value&, const Json::Value&)
{
    Matrix::CAutoLock guard(accountLock);
    return contractCache;
}

Json::Value BaseEntityAccount::FindListedContract(const std::wstring& exchange, const std::wstring& code, bool last)
{
    // Read in place: the list is long, and copying it for one record cost more than the search.
    Matrix::CAutoLock guard(accountLock);
    if (const Json::Value* listed = contractIndex.Find(contractCache, contractCacheGeneration, exchange, code, last))
        return *listed;
    // The index holds no such record: the list's own search decides, so that a list written in
    // place without moving the generation still answers as it reads.
    return PickListedContract(contractCache, exchange, code, last);
}

Json::Value BaseEntityAccount::FindListedContractMember(const std::wstring& exchange, const std::wstring& code,
                                                        bool last, const wchar_t* name)
{
    // The one member copied under the lock: the record is read where the list holds it.
    Matrix::CAutoLock guard(accountLock);
    if (const Json::Value* listed = contractIndex.Find(contractCache, contractCacheGeneration, exchange, code, last))
        return MemberOfRecord(*listed, name);
    return MemberOfRecord(PickListedContract(contractCache, exchange, code, last), name);
}

Json::Value BaseEntityAccount::GetFund(const Json::Value&, const Json::Value&)
{
    Matrix::CAutoLock guard(accountLock);
    return fundCache;
}

Json::Value BaseEntityAccount::GetTradeDetails(const Json::Value&, const Json::Value&)
{
    Matrix::CAutoLock guard(accountLock);
    return tradeDetailCache;
}

Json::Value BaseEntityAccount::FindContract(const Json::Value& code)
{
    return GetContractInfo(EnsureCommonFunc().MakeContractKey(code));
}

Json::Value BaseEntityAccount::GetOrders(const Json::Value& filter, const Json::Value& selection)
{
    const auto matches = [&](const Json::Value& record) { return filter.isNull() || JsonMatches(filter, record); };
    if (selection.isNull()) return SelectFromCache(orderCache, matches);
    if (!selection.isObject() || !selection.isMember(L"CanBeCancelled")) {
        Matrix::CAutoLock guard(accountLock);
        return orderCache;
    }
    const Json::Value& wanted = selection[L"CanBeCancelled"];
    const bool cancellable = wanted.isBool() && wanted.asBool();
    return SelectFromCache(orderCache, [&](const Json::Value& record) {
        return IsOrderCancellable(record) == cancellable && matches(record);
    });
}

Json::Value BaseEntityAccount::GetPositions(const Json::Value& parameters)
{
    if (parameters.isNull()) {
        Matrix::CAutoLock guard(accountLock);
        return positionCache;
    }
    if (parameters.isObject() && parameters[L"OnlyPosData"] == Json::Value(true))
        return SelectFromCache(positionCache,
                               [](const Json::Value& record) { return record.isObject() && record.isMember(L"63"); });
    return SelectFromCache(positionCache, [&](const Json::Value& record) { return JsonMatches(parameters, record); });
}

Json::Value BaseEntityAccount::GetData(const Json::Value& type, const Json::Value& parameters)
{
    // First, and before the name is copied out: every position detail of an order asks it,
    // before the order goes.
    static const Json::Value getPositionKey(L"GetPositionKey"), positionKey(L"PositionKey");
    if (type == getPositionKey || type == positionKey) return GetPositionKey(parameters);
    const Json::Value none;
    const Json::Value& contract = parameters.isObject() ? parameters[L"Contract"] : none;
    // Asked for every order filed, too: the one member is read where the information lies.
    static const Json::Value netPositionFlag(L"NetPositionFlag");
    if (type == netPositionFlag) {
        Json::Value flag;
        if (!contract.isNull()) {
            flag = ContractInfoMember(EnsureCommonFunc().MakeContractKey(contract), L"999");
        } else {
            const Json::Value info = GetData(Json::Value(L"ContractInfo"), parameters);
            if (info.isObject()) flag = info[L"999"];
        }
        return Json::Value(flag.isString() && flag.asString() == L"1");
    }
    const std::wstring name = type.isString() ? type.asString() : std::wstring();
    if (name == L"Contract") return GetContracts(parameters, Json::Value());
    if (name == L"Fund") return GetFund(parameters, Json::Value());
    if (name == L"Order") return GetOrders(parameters, Json::Value());
    if (name == L"Position") return GetPositions(parameters);
    if (name == L"TradeDetail") return GetTradeDetails(parameters, Json::Value());
    if (name == L"TradeAccount") return GetTradeAccounts(parameters);
    if (name == L"STKPTR") {
        const STKPTR instrument = FindSTKPTR(EnsureCommonFunc().MakeContractKey(contract));
        return instrument.MarketID >= 0 ? instrument.ToJson() : Json::Value();
    }
    if (name == L"ContractInfo") {
        if (!contract.isNull()) return GetContractInfo(EnsureCommonFunc().MakeContractKey(contract));
        const Json::Value& key = parameters.isObject() ? parameters[L"STKPTR"] : none;
        if (key.isNull()) return {};
        STKPTR instrument;
        instrument.FromJson(key);
        return instrument.MarketID >= 0 ? FindContractByKey(instrument, true) : Json::Value();
    }
    if (name == L"MarginRate" || name == L"CommissionRate") return GetExtData(type, parameters);
    Matrix::CAutoLock guard(accountLock);
    const auto cached = resultCache.find(type);
    return cached == resultCache.end() ? Json::Value() : cached->second;
}

Json::Value BaseEntityAccount::ContractInfoMember(const Json::Value& contractKey, const wchar_t* name)
{
    const Json::Value info = GetContractInfo(contractKey);
    return info.isObject() ? info[name] : Json::Value();
}

Json::Value BaseEntityAccount::Invoke(const Json::Value& name, const Json::Value& argument, const Json::Value& second)
{
    const std::wstring function = name.isString() ? name.asString() : std::wstring();
    if (function == L"GetPositionKey") return GetPositionKey(argument);
    if (function == L"MatchPositionKey") return Json::Value(MatchPositionKey(argument, second));
    if (function == L"EnumContractByCode")
        return argument.isString() ? EnumContractByCode(argument.asString()) : Json::Value();
    if (function == L"ClearDataCache") {
        Matrix::CAutoLock guard(accountLock);
        resultCache.erase(argument);
        return {};
    }
    if (function == L"IsMatchedProduct") return Json::Value(IsMatchedProduct(argument));
    if (function == L"GroupPositionVolumeByToday") {
        std::int64_t today = 0, total = 0, todayCount = 0, totalCount = 0;
        if (!GroupPositionVolumeByToday(argument, today, total, todayCount, totalCount)) return {};
        Json::Value volumes(Json::objectValue);
        volumes[L"Today"] = Json::Value(Json::Int64(today));
        volumes[L"Total"] = Json::Value(Json::Int64(total));
        volumes[L"TodayCount"] = Json::Value(Json::Int64(todayCount));
        volumes[L"TotalCount"] = Json::Value(Json::Int64(totalCount));
        return volumes;
    }
    if (function == L"StealData") {
        Matrix::CAutoLock guard(accountLock);
        orderCache = Json::Value(Json::arrayValue);
        positionCache = Json::Value(Json::arrayValue);
        ++positionCacheGeneration;
        tradeDetailCache = Json::Value(Json::arrayValue);
        ++tradeDetailCacheGeneration;
        tradeDetailIndex.Rebuild(tradeDetailCache);
        fundCache = Json::Value();
        return {};
    }
    return {};
}

Json::Value BaseEntityAccount::GetFeatures()
{
    Json::Value features(Json::objectValue);
    for (const wchar_t* name : { L"ContractInfo", L"ContractList", L"CloseTodayFirst" }) features[name] = false;
    return features;
}

Json::Value BaseEntityAccount::GetFeature(const std::wstring& name)
{
    if (name == L"ContractInfo" || name == L"ContractList" || name == L"CloseTodayFirst") return Json::Value(false);
    return {};
}

}  // namespace Veko::Account
