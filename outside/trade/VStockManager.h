// The virtual-contract manager's stand-in, "Veko.Platform.Service.VStockMgrSvc2": the user's
// spread contracts (kind 10001) as items of one market of the quote tables, kept in
// "VStockStandIn.json" of the user's folder (the configuration folder before a user is known)
// and reloaded at start. It computes no spread quotes.
//
// The contracts enter the quote tables when made and again after each login rebuilt the
// tables (their market only while there are contracts) (the login's steps "DownloadNameTablesOK", "BlockAllOK" and "DataAllOK"), so that a
// block's spreads keep resolving. Records of the file that cannot be read are kept as they
// stand and written back with the others.
//
// As the outside manager of spread alarms it keeps each record that the alarm manager
// announces (58007166) in the database "AlarmList" under its "Id"; it evaluates none.
//
// Threads: any thread; m_lock guards the contracts and the store path and is held while the
// quote tables are written. Lock order: m_lock, then the quote tables' locks.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/component/MsgHandler.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/core/Handle.h"

namespace Veko::TradeStandIn {

// The quote tables' market of the user's contracts: a temporary market, never written to the
// market files.
inline constexpr std::int32_t VStockMarketId = 100001;
inline constexpr std::uint32_t LoginStepMsg = 10000104;
inline constexpr std::uint32_t AlarmAddedMsg = 58007166;

class VStockManager : public Kernel::ServiceInterface, public Interface::VStockMgrSvc2I {
public:
    VStockManager();

    // Reads the store of the current user's folder and enters its contracts; registers for the
    // login steps and the alarm announcements. Stop withdraws from the centre.
    void Start();
    void Stop();
    // The login steps' work, also called directly: the store of the folder now current, and
    // every contract in the quote tables.
    void Refresh();
    void KeepAlarm(const Json::Value& alarm);
    std::wstring StorePath() const;

    void CreateVStock(STKPTR& key, const BaseMarketData& market, const MarketGroup& group, const BaseItemData& item,
                      const std::vector<Interface::VStockLeg>& legs, const Json::Value& definition,
                      const Json::Value& options) override;
    void DeleteVStock(const STKPTR& key) override;
    void Reserved2() override {}
    void Reserved3() override {}
    bool IsVirtualContract(const STKPTR& key) override;
    void GetVStockList(std::vector<STKPTR>& keys, std::int32_t kind) override;
    std::vector<Interface::VStockLeg> GetLegs(const STKPTR& key) override;
    void QueryVStock(const STKPTR& key, Json::Value& record, std::wstring& name, std::wstring& express) override;
    void GetVStockOptions(Json::Value& options, const STKPTR& key) override;
    void RenameVStock(const STKPTR& key, const std::wstring& name) override;
    void Reserved10() override {}
    void Reserved11() override {}
    void Reserved12() override {}
    void Reserved13() override {}
    void GetVStockInfo(Json::Value& info, const STKPTR& key) override;

private:
    struct Contract {
        std::int32_t number { 0 };
        std::wstring code;
        std::wstring name;
        bool system { false };
        BaseMarketData market;
        MarketGroup group;
        BaseItemData item;
        std::vector<Interface::VStockLeg> legs;
        Json::Value definition;
        Json::Value options;
    };
    class Receiver;

    mutable std::mutex m_lock;
    std::wstring m_path;
    std::vector<Contract> m_contracts;
    // Records of the file that are no contract: written back as they came.
    Json::Value m_unreadable { Json::arrayValue };
    std::int32_t m_nextNumber { 1 };
    Utility::Handle<Receiver> m_receiver;

    std::wstring CurrentStorePath() const;
    void LoadLocked();
    void SaveLocked() const;
    void EnterTablesLocked();
    // Null when the key is none of ours.
    Contract* FindLocked(const STKPTR& key);
    static Json::Value ToJson(const Contract& contract);
    static bool FromJson(const Json::Value& record, Contract& contract);
};

}  // namespace Veko::TradeStandIn
