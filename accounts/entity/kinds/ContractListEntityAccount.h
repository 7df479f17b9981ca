// ContractListEntityAccount: the broker-account kind that keeps a contract database of its own
// (ContractDB): every contract of the 6018 list mapped to its quote instrument, the contract
// records completed with their commission members, and the commission and margin rates of the
// 6078 and 6079 answers. The futures, stock-option, gold and foreign-futures kinds derive from
// it; the manager makes a plain one for an account type without a kind of its own.
//
// Rebuilds: after every new contract list (OnContractsUpdated: the commission file is loaded,
// then a full rebuild), on 30007 when a re-initialised market is one the contracts use, on
// 30010, and on Invoke "RebuildContractDB". Every rebuild posts one 50001 {account id} on the
// high-performance centre, the account recycling its payload. A map-only rebuild matches the
// keys the database kept from the last list it read, unless a new list came since.
//
// Commission file: <user data path>/TradeCfg/VKUser/<option "AccountMd5">/CommissionRate.json,
// saved by the destructor with the trading date. An "AccountMd5" that is no bare folder name
// builds no path: nothing is loaded or saved.
//
// Threads: the trade-API callback thread (answers, OnContractsUpdated), the high-performance
// centre's delivery thread (30007, 30010, Recycle) and callers' threads. pathLock guards
// commissionFilePath and is taken before the database's locks; the database guards itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "entity/BaseEntityAccount.h"
#include "entity/kinds/ContractDB.h"
#include "sdk/kernel/MsgRecycleI.h"

namespace Veko::Account {

class ContractListEntityAccount : public virtual BaseEntityAccount, public virtual Interface::MsgRecycleI {
public:
    static constexpr std::uint32_t MsgMarketsReinitialised = 30007;
    static constexpr std::uint32_t MsgRebuildContractDB = 30010;
    static constexpr std::uint32_t EAccountContractDBRebuiltMsg = 50001;

    ContractListEntityAccount();
    ~ContractListEntityAccount() override;

    // The mapping group (and with mapOnly false the information group) anew from the cached
    // contract list, then one 50001, also when the list gave nothing to rebuild.
    void RebuildContractDB(bool mapOnly);
    ContractDB& GetContractDB() { return contractDB; }
    // Empty until a contract list arrived with the user manager service present.
    std::wstring GetCommissionFilePath();

    // EntityAccountI.
    // "MarginRate" and "CommissionRate" of the contract the parameter names; null otherwise.
    Json::Value GetExtData(const Json::Value& type, const Json::Value& parameters) override;
    std::map<Json::Value, Json::Value> GetContractMap() override;
    // "RebuildContractDB" {"MapOnly": bool, default true} and "FindSTKPTR" {"Contract": record};
    // any other name goes to the base.
    Json::Value Invoke(const Json::Value& name, const Json::Value& argument, const Json::Value& second) override;
    Json::Value GetFeatures() override;
    Json::Value GetFeature(const std::wstring& name) override;
    bool IsContractValid(const Json::Value& contract) override;

    // MsgRecycleI: frees the payload of 50001; other ids are ignored.
    void Recycle(std::uint32_t msgId, void* data) override;

    // The kind hooks.
    void OnCommissionRateAnswer(Json::Value& answer) override;
    void OnMarginRateAnswer(Json::Value& answer) override;
    STKPTR FindSTKPTR(const Json::Value& contractKey) override;
    Json::Value FindContractByKey(const STKPTR& instrument, bool withInformation) override;
    Json::Value GetContractInfo(const Json::Value& contractKey) override;
    Json::Value ContractInfoMember(const Json::Value& contractKey, const wchar_t* name) override;
    Json::Value EnumContractByCode(const std::wstring& code) override;
    void OnContractsUpdated() override;
    void AddKindMsgs() override;

    // 30007 {set of MarketID} and 30010 from the high-performance centre.
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;

protected:
    // The commission file's path of the current user and option "AccountMd5"; empty without
    // the user manager service or for an unsafe option text.
    std::wstring BuildCommissionFilePath();

    ContractDB contractDB;
    std::wstring commissionFilePath;
    Matrix::CCSLock pathLock;
    // Set first in the destructor: no rebuild posts after it.
    std::atomic<bool> closing { false };
    // Changed by every new contract list (OnContractsUpdated): a map-only rebuild reuses the
    // keys the database kept from the list only while it stays the same.
    std::atomic<std::uint64_t> contractListRevision { 0 };
};

}  // namespace Veko::Account
