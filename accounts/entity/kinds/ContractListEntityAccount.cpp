#include "entity/kinds/ContractListEntityAccount.h"

#include <set>
#include <utility>

#include "entity/billing/CommonFunc.h"
#include "platform/paths.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/util/Folders.h"

namespace Veko::Account {

namespace {

// "MapOnly" of a rebuild request: true unless the parameter sets it to false.
bool ContractListMapOnly(const Json::Value& argument)
{
    if (!argument.isObject()) return true;
    const Json::Value& mapOnly = argument[L"MapOnly"];
    return mapOnly.isBool() ? mapOnly.asBool() : true;
}

// The option names a folder inside the user's: no separator, drive, "..", NUL; empty is kept
// as the folder VKUser itself.
bool IsCommissionFolderName(const std::wstring& name) { return name.empty() || platform::IsSafeFileName(name); }

}  // namespace

ContractListEntityAccount::ContractListEntityAccount() { AddKindMsgs(); }

ContractListEntityAccount::~ContractListEntityAccount()
{
    closing = true;
    // A rebuild delivered now would run on a database about to go.
    DetachAccountHandler();
    const std::wstring path = GetCommissionFilePath();
    if (!path.empty()) contractDB.SaveCommissionRates(path, GetTradingDate());
}

void ContractListEntityAccount::AddKindMsgs()
{
    if (!m_msgHandler) return;
    m_msgHandler->AddHPMsg(MsgMarketsReinitialised);
    m_msgHandler->AddHPMsg(MsgRebuildContractDB);
}

void ContractListEntityAccount::RebuildContractDB(bool mapOnly)
{
    // The revision is taken before the list, so a list read before a change is never kept
    // under the revision that follows it.
    const std::uint64_t revision = contractListRevision.load();
    if (!mapOnly || !contractDB.RebuildKeptMappings(revision))
        contractDB.RebuildMappings(GetContracts(Json::Value(), Json::Value()), mapOnly, revision);
    // The recycler holds the account; none may be made while it is being destroyed. A delivery
    // thread that calls in while another thread drops the last handle finds the count at 0:
    // the retain then fails instead of resurrecting the account for the post.
    if (closing) return;
    const auto centre = GetHPMsgCenter();
    if (!centre) return;
    auto recycler = Utility::Handle<Interface::MsgRecycleI>::TryRetain(this);
    if (!recycler) return;
    centre->PostAsync(EAccountContractDBRebuiltMsg, new Json::Value(GetAccountID()), std::move(recycler), nullptr);
}

std::wstring ContractListEntityAccount::GetCommissionFilePath()
{
    Matrix::CAutoLock guard(pathLock);
    return commissionFilePath;
}

std::wstring ContractListEntityAccount::BuildCommissionFilePath()
{
    const auto users = Kernel::GetNamedService<Interface::UserMgrSvcI, L"UserMgrSvc">();
    if (!users) return {};
    const Json::Value options = GetOption(std::wstring());
    const Json::Value& md5 = options.isObject() ? options[L"AccountMd5"] : options;
    const std::wstring name = md5.isString() ? md5.asString() : std::wstring();
    if (!IsCommissionFolderName(name)) return {};
    const std::wstring folder = platform::JoinPath(users->GetUserDataPathFor(users->GetUserInfo()),
                                                   L"TradeCfg\\VKUser\\" + name);
    CreateDirectoryPath(folder);
    return platform::JoinPath(folder, L"CommissionRate.json");
}

void ContractListEntityAccount::OnContractsUpdated()
{
    ++contractListRevision;
    if (!Kernel::GetNamedService<Interface::UserMgrSvcI, L"UserMgrSvc">()) return;
    const std::wstring tradeDate = GetTradingDate();
    const std::wstring path = BuildCommissionFilePath();
    {
        Matrix::CAutoLock guard(pathLock);
        // The reload would drop what this trading day's answers stored since the last load.
        if (!commissionFilePath.empty() && contractDB.CommissionTradeDate() == tradeDate)
            contractDB.SaveCommissionRates(commissionFilePath, tradeDate);
        commissionFilePath = path;
        if (!path.empty()) contractDB.LoadCommissionRates(path, tradeDate);
    }
    RebuildContractDB(false);
}

void ContractListEntityAccount::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra)
{
    if (msgId == MsgRebuildContractDB) {
        RebuildContractDB(true);
        return;
    }
    if (msgId != MsgMarketsReinitialised) {
        BaseEntityAccount::OnHPMsg(msgId, data, extra);
        return;
    }
    if (!data) return;
    for (const int market : *static_cast<const std::set<int>*>(data)) {
        if (!contractDB.IsMarketUsed(market) && !contractDB.HasUnmatchedOnMarket(market)) continue;
        RebuildContractDB(true);
        return;
    }
}

void ContractListEntityAccount::Recycle(std::uint32_t msgId, void* data)
{
    if (msgId != EAccountContractDBRebuiltMsg || !data) return;
    delete static_cast<Json::Value*>(data);
}

Json::Value ContractListEntityAccount::GetExtData(const Json::Value& type, const Json::Value& parameters)
{
    const std::wstring name = type.isString() ? type.asString() : std::wstring();
    if (name == L"MarginRate") return contractDB.GetRate(ContractDB::Rates::Margin, parameters);
    if (name == L"CommissionRate") return contractDB.GetRate(ContractDB::Rates::Commission, parameters);
    return {};
}

std::map<Json::Value, Json::Value> ContractListEntityAccount::GetContractMap() { return contractDB.GetContractMap(); }

Json::Value ContractListEntityAccount::Invoke(const Json::Value& name, const Json::Value& argument,
                                              const Json::Value& second)
{
    const std::wstring function = name.isString() ? name.asString() : std::wstring();
    if (function == L"RebuildContractDB") {
        RebuildContractDB(ContractListMapOnly(argument));
        return {};
    }
    if (function == L"FindSTKPTR") {
        const Json::Value none;
        const Json::Value key = EnsureCommonFunc().MakeContractKey(argument.isObject() ? argument[L"Contract"] : none);
        if (key.isNull()) return {};
        const STKPTR found = contractDB.LookupWithEquivalents(key);
        return IsMatchedSTKPTR(found) ? found.ToJson() : Json::Value();
    }
    return BaseEntityAccount::Invoke(name, argument, second);
}

Json::Value ContractListEntityAccount::GetFeatures()
{
    Json::Value features = BaseEntityAccount::GetFeatures();
    features[L"ContractInfo"] = true;
    features[L"ContractList"] = true;
    return features;
}

Json::Value ContractListEntityAccount::GetFeature(const std::wstring& name)
{
    if (name == L"ContractInfo" || name == L"ContractList") return Json::Value(true);
    return BaseEntityAccount::GetFeature(name);
}

bool ContractListEntityAccount::IsContractValid(const Json::Value& contract)
{
    const Json::Value key = EnsureCommonFunc().MakeContractKey(contract);
    return !key.isNull() && contractDB.IsContractValid(key);
}

void ContractListEntityAccount::OnCommissionRateAnswer(Json::Value& answer)
{
    contractDB.StoreRateAnswer(ContractDB::Rates::Commission, answer);
}

void ContractListEntityAccount::OnMarginRateAnswer(Json::Value& answer)
{
    contractDB.StoreRateAnswer(ContractDB::Rates::Margin, answer);
}

STKPTR ContractListEntityAccount::FindSTKPTR(const Json::Value& contractKey) { return contractDB.FindSTKPTR(contractKey); }

Json::Value ContractListEntityAccount::FindContractByKey(const STKPTR& instrument, bool withInformation)
{
    return contractDB.FindContractByKey(instrument, withInformation);
}

Json::Value ContractListEntityAccount::GetContractInfo(const Json::Value& contractKey)
{
    return contractDB.GetContractInfo(contractKey);
}

Json::Value ContractListEntityAccount::ContractInfoMember(const Json::Value& contractKey, const wchar_t* name)
{
    return contractDB.ContractInfoMember(contractKey, name);
}

Json::Value ContractListEntityAccount::EnumContractByCode(const std::wstring& code)
{
    return contractDB.EnumContractByCode(code);
}

}  // namespace Veko::Account
