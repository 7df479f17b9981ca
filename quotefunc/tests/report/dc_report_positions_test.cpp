// The position block: rows from the active trade account's positions through the trade
// contract service, and the stop columns built from the virtual account's stop conditions.
#include <filesystem>
#include <optional>

#include <unistd.h>

#include "sdk/component/EntityAccountI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "component/ContractServiceStubs.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/component/VirtualAccountI.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "database/DatabaseService.h"
#include "support/DCReportStage.h"
#include "virtual/account/VirtualAccountMgr.h"
#include "virtual/ordersets/OrderSetRegistry.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dcreportpositionstest {

using Veko::Utility::Handle;

// Exchange "BAD" has no instrument; other contracts are market 1 with their code.
class MappingContracts : public Veko::Kernel::ServiceInterface, public contracttest::UnreachedContractOps {
public:
    MappingContracts() : ServiceInterface(Veko::Interface::VKTContractSvcName, 1) {}
    Veko::STKPTR ContractToStock(const Json::Value&, const Json::Value& contract) override
    {
        if (contract[L"ExchangeCode"].asString() == L"BAD") return Veko::STKPTR(-1, L"", -1, -1);
        return Veko::STKPTR(1, contract[L"ContractCode"].asString());
    }
};

// The key is the query with a "742" member the report must drop.
class KeyingEntity : public Veko::Interface::EntityAccountI {
public:
    Json::Value GetAccountID() override { return Json::Value(L"E1"); }
    Json::Value GetLoginInfo() override { return {}; }
    Json::Value GetStatus() override { return {}; }
    Json::Value GetOption(const std::wstring&) override { return {}; }
    Json::Value GetData(const Json::Value& type, const Json::Value& parameters) override
    {
        if (type.asString() != L"GetPositionKey") return {};
        Json::Value key = parameters;
        key[L"742"] = L"serial";
        return key;
    }
};

class EntityAccounts : public Veko::Kernel::ServiceInterface, public Veko::Interface::EntityAccountMgrI {
public:
    EntityAccounts() : ServiceInterface(L"Veko.Platform.Service.EntityAccountMgr", 1) {}
    bool RebindEntityAccount(Handle<Veko::Interface::EntityAccountI>) override { return false; }
    void DestroyEntityAccount(const Json::Value&) override {}
    Handle<Veko::Interface::EntityAccountI> FindEntityAccount(const std::wstring&, const std::wstring&,
                                                             const std::wstring&) override
    {
        return {};
    }
    Handle<Veko::Interface::EntityAccountI> GetEntityAccount(const Json::Value& id) override
    {
        return id == Json::Value(L"E1") ? entity : Handle<Veko::Interface::EntityAccountI>();
    }
    std::set<Json::Value> GetEntityAccountIDs() override { return {}; }
    std::set<std::wstring> GetExchangeList(std::int32_t) override { return {}; }
    Handle<Veko::Interface::EntityAccountI> CreateEntityAccount(const Json::Value&, const Json::Value&) override
    {
        return {};
    }
    bool HasEntityAccount(const std::wstring&, const std::wstring&, const std::wstring&) override { return false; }
    Handle<Veko::Interface::EntityAccountI> entity { new KeyingEntity };
};

// Answers "EnumStopPosition" with `stops`.
class StopAccount : public Veko::Interface::VirtualAccountI {
public:
    Json::Value Invoke(const std::wstring& function, const Json::Value&, const Json::Value&) override
    {
        return function == L"EnumStopPosition" ? stops : Json::Value();
    }
    Json::Value GetAccountID() override { return {}; }
    Json::Value GetAccountInfo() override { return {}; }
    void SetOptions(const Json::Value&) override { }
    void SaveData(const Json::Value&) override { }
    void LoadData(const Json::Value&) override { }
    Json::Value GetStorageStatus(const Json::Value&) override { return {}; }
    void DetachAllEntityAccounts() override { }
    void DetachEntityAccount(Handle<Veko::Interface::EntityAccountI>) override { }
    void DetachEntityAccount(const Json::Value&) override { }
    void AttachEntityAccount(Handle<Veko::Interface::EntityAccountI>) override { }
    void AttachEntityAccount(const Json::Value&) override { }
    bool IsEntityAccountAttached(Handle<Veko::Interface::EntityAccountI>) override { return {}; }
    bool IsEntityAccountAttached(const Json::Value&) override { return {}; }
    void SetEntityAccounts(const Veko::Interface::VirtualAccountI::IdSet&) override { }
    Veko::Interface::VirtualAccountI::IdSet GetEntityAccounts(const Json::Value&) override { return {}; }
    Json::Value GetFund(const Json::Value&) override { return {}; }
    Json::Value GetTradeDetails(const Json::Value&) override { return {}; }
    Veko::Interface::VirtualAccountI::RecordSet GetOrders(const Json::Value&) override { return {}; }
    Veko::Interface::VirtualAccountI::RecordSet GetPositionDetails(const Json::Value&) override { return {}; }
    Json::Value GetData(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value Reserved20(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value GetPositionDetail(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value GetOrder(const Json::Value&, const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value CreateTradePlanID() override { return {}; }
    Json::Value GetTradePlanID(const Json::Value&) override { return {}; }
    Json::Value GetTradePlans(const Json::Value&) override { return {}; }
    void DeleteTradePlan(const Json::Value&, const Json::Value&) override { }
    void SetTradePlan(const Json::Value&, const Json::Value&) override { }
    Json::Value GetTradePlan(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value DeletePositionDetail(const Json::Value&) override { return {}; }
    Json::Value AddPositionDetail(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value ModifyPositionDetail(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value GetStrategyOrderDetail(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value GetTradeAction(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value ExecuteTradeAction(const Json::Value&, const Json::Value&, const Json::Value&, const Json::Value&) override { return {}; }
    void Reserved35(const Json::Value&) override { }
    void Refresh(const Json::Value&) override { }
    Json::Value Reserved38(const Json::Value&) override { return {}; }
    Json::Value Reserved39(const Json::Value&, const Json::Value&) override { return {}; }
    void UnlockData() override {}
    Json::Value* LockData() override { return nullptr; }
    void UnlockTradePlan(const Json::Value&, const Json::Value&) override {}
    Json::Value& LockTradePlan(const Json::Value&, const Json::Value&) override { return scratch; }
    void UnlockPositionDetail(const Json::Value&, const Json::Value&) override {}
    Json::Value& LockPositionDetail(const Json::Value&, const Json::Value&) override { return scratch; }
    bool MovePositionDetail(const Json::Value&, const Json::Value&, const Json::Value&) override { return false; }
    Json::Value scratch;
    Json::Value stops { Json::arrayValue };
};

class VirtualAccounts : public Veko::Kernel::ServiceInterface, public Veko::Interface::VirtualAccountMgrI {
public:
    VirtualAccounts() : ServiceInterface(L"Veko.Platform.Service.VirtualAccountMgr", 1) {}
    void DeleteVirtualAccount(const Json::Value&) override {}
    Handle<Veko::Interface::VirtualAccountI> GetVirtualAccount(const Json::Value& id) override
    {
        return id == Json::Value(L"V1") ? Handle<Veko::Interface::VirtualAccountI>(account.get())
                                        : Handle<Veko::Interface::VirtualAccountI>();
    }
    std::set<Json::Value> GetVirtualAccountIDs() override { return {}; }
    Handle<Veko::Interface::VirtualAccountI> CreateVirtualAccount(const Json::Value&) override { return {}; }
    Handle<StopAccount> account { new StopAccount };
};

struct StopCase {
    double profit { 0 };
    double loss { 0 };
    int volume { 1 };
    int decimals { 0 };
    const wchar_t* direction { L"0" };
    const wchar_t* contract { L"C100" };
    bool triggered { false };
    bool valid { true };
    const wchar_t* accountId { L"E1" };
    std::optional<double> currentLoss {};
};

Json::Value Stop(const StopCase& stopCase)
{
    Json::Value stop(Json::objectValue);
    stop[L"Status"][L"IsTriggered"] = stopCase.triggered;
    stop[L"Status"][L"IsValid"] = stopCase.valid;
    if (stopCase.currentLoss) stop[L"Status"][L"CurrStopLossPrice"] = *stopCase.currentLoss;
    Json::Value& order = stop[L"OrderAction"][L"SmartOrder"][L"Order"];
    order[L"EAccountId"] = stopCase.accountId;
    order[L"Contract"][L"ExchangeCode"] = L"SHFE";
    order[L"Contract"][L"ContractCode"] = stopCase.contract;
    order[L"Direction"] = stopCase.direction;
    Json::Value condition(Json::objectValue);
    condition[L"PositionStop"][L"StopLossPrice"] = stopCase.loss;
    condition[L"PositionStop"][L"StopProfitPrice"] = stopCase.profit;
    stop[L"ConditionList"].append(condition);
    Json::Value attach(Json::objectValue);
    attach[L"Volume"] = stopCase.volume;
    attach[L"PriceDeci"] = stopCase.decimals;
    stop[L"AttachObject"].append(attach);
    return stop;
}

Json::Value Position(const wchar_t* exchange, const wchar_t* contract, const wchar_t* direction)
{
    Json::Value position(Json::objectValue);
    if (exchange) position[L"54"] = exchange;
    if (contract) position[L"63"] = contract;
    if (direction) position[L"112"] = direction;
    return position;
}

class DCReportPositions : public zrfunctest::DCReportStage {
protected:
    DCReportPositions()
    {
        for (const Handle<Veko::Interface::ServiceInterfaceI>& service : Services())
            columns.stage.registry->RegisterAPI(service);
        account[L"EAccountID"] = L"E1";
        account[L"VAccountID"] = L"V1";
        engine->SetActiveAccount(account);
    }
    ~DCReportPositions() override
    {
        for (const Handle<Veko::Interface::ServiceInterfaceI>& service : Services())
            columns.stage.registry->UnregisterAPI(service);
    }
    std::vector<Handle<Veko::Interface::ServiceInterfaceI>> Services()
    {
        return { Handle<Veko::Interface::ServiceInterfaceI>(engine.get()),
                 Handle<Veko::Interface::ServiceInterfaceI>(contracts.get()),
                 Handle<Veko::Interface::ServiceInterfaceI>(entities.get()),
                 Handle<Veko::Interface::ServiceInterfaceI>(virtuals.get()) };
    }
    // The long position of C100 in the stop map.
    Json::Value EntryOf(const std::vector<StopCase>& stopCases, const wchar_t* direction = L"0")
    {
        virtuals->account->stops = Json::Value(Json::arrayValue);
        for (const auto& stopCase : stopCases) virtuals->account->stops.append(Stop(stopCase));
        const auto map = report->BuildStopMap(account);
        Json::Value key(Json::objectValue);
        key[L"54"] = L"SHFE";
        key[L"63"] = L"C100";
        key[L"112"] = direction;
        const auto found = map.find(key);
        return found == map.end() ? Json::Value() : found->second;
    }

    Json::Value account { Json::objectValue };
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Handle<MappingContracts> contracts { new MappingContracts };
    Handle<EntityAccounts> entities { new EntityAccounts };
    Handle<VirtualAccounts> virtuals { new VirtualAccounts };
};

TEST_F(DCReportPositions, StopConditionsMergeIntoOneEntryPerPosition)
{
    StopCase triggered { .profit = 3400, .volume = 9, .triggered = true };
    StopCase invalid { .profit = 3300, .volume = 9, .valid = false };
    StopCase otherAccount { .profit = 3200, .volume = 9, .accountId = L"E2" };
    const struct {
        const char* name;
        std::vector<StopCase> stops;
        const wchar_t* direction;
        const wchar_t* loss;
        const wchar_t* profit;
    } cases[] = {
        { "long keeps the lower profit", { { .profit = 3600, .volume = 1 }, { .profit = 3550, .volume = 3 } }, L"0",
          L"", L"3550/3" },
        { "equal prices add", { { .profit = 3600, .volume = 1 }, { .profit = 3600, .volume = 2 } }, L"0", L"",
          L"3600/3" },
        { "long keeps the higher loss", { { .loss = 3400, .volume = 1 }, { .loss = 3450, .volume = 2 } }, L"0",
          L"3450/2", L"" },
        { "short keeps the lower loss",
          { { .loss = 3500, .volume = 1, .direction = L"1" }, { .loss = 3450, .volume = 2, .direction = L"1" } },
          L"1", L"3450/2", L"" },
        { "short keeps the higher profit",
          { { .profit = 3100, .volume = 1, .direction = L"1" }, { .profit = 3000, .volume = 2, .direction = L"1" } },
          L"1", L"", L"3100/1" },
        { "triggered, invalid and foreign conditions count for nothing",
          { { .profit = 3600, .volume = 1 }, triggered, invalid, otherAccount }, L"0", L"", L"3600/1" },
        { "the status price replaces the condition's",
          { { .loss = 3000, .volume = 2, .decimals = 1, .currentLoss = 3520 } }, L"0", L"3520.0/2", L"" },
        { "absurd decimals are clamped", { { .profit = 3600, .volume = 1, .decimals = 400 } }, L"0", L"",
          L"3600.0000000000/1" },
    };
    for (const auto& c : cases) {
        const Json::Value entry = EntryOf(c.stops, c.direction);
        ASSERT_TRUE(entry.isObject()) << c.name;
        EXPECT_EQ(entry[L"3002"].asString(), c.loss) << c.name;
        EXPECT_EQ(entry[L"3003"].asString(), c.profit) << c.name;
    }
    EXPECT_TRUE(EntryOf({ triggered, invalid }).isNull());
}

TEST_F(DCReportPositions, BadStopListsGiveAnEmptyMap)
{
    for (const char* text : { "null", "{}", "[1, \"x\", null]",
                              R"([{"Status": {"IsValid": true}, "OrderAction": 3, "AttachObject": "x"}])",
                              R"([{"Status": {"IsValid": true}, "OrderAction": {"SmartOrder": {"Order":
                                 {"EAccountId": "E1", "Contract": [], "Direction": 0}}},
                                 "ConditionList": {}, "AttachObject": [{"Volume": "2", "PriceDeci": 1e30}]}])" }) {
        Json::Reader().parseUtf8(text, virtuals->account->stops);
        const auto map = report->BuildStopMap(account);
        for (const auto& [key, entry] : map) {
            EXPECT_EQ(entry[L"3002"].asString(), L"") << text;
            EXPECT_EQ(entry[L"3003"].asString(), L"") << text;
        }
    }
    Json::Value unknown = account;
    unknown[L"VAccountID"] = L"V9";
    virtuals->account->stops = Json::Value(Json::arrayValue);
    virtuals->account->stops.append(Stop({ .profit = 3600 }));
    EXPECT_TRUE(report->BuildStopMap(unknown).empty());
    EXPECT_TRUE(report->BuildStopMap(Json::Value()).empty());
}

TEST_F(DCReportPositions, PositionBlockShowsTheMappedPositionsWithTheirStops)
{
    Json::Value positions(Json::arrayValue);
    positions.append(Position(L"SHFE", L"C100", L"0"));
    positions.append(Position(L"BAD", L"C101", L"0"));
    positions.append(Position(L"SHFE", nullptr, L"0"));
    positions.append(Position(L"SHFE", L"C102", L"1"));
    positions.append(Json::Value(7));
    engine->SetContractPositions(positions);
    virtuals->account->stops.append(Stop({ .profit = 3520, .volume = 2, .decimals = 1 }));
    virtuals->account->stops.append(Stop({ .loss = 3400, .volume = 1, .decimals = 1 }));

    report->ShowBlockRows(L"CUSTOM_BLOCK_DEF_POSITION");
    ASSERT_EQ(ShownCodes(), (std::vector<std::wstring> { L"C100", L"C102" }));
    EXPECT_EQ(report->rows[0].position[L"3003"].asString(), L"3520.0/2");
    EXPECT_EQ(report->rows[0].position[L"3002"].asString(), L"3400.0/1");
    EXPECT_EQ(report->rows[0].position[L"63"].asString(), L"C100");
    EXPECT_EQ(report->rows[0].item.VKCode, L"C100");
    EXPECT_EQ(report->rows[0].item.MarketID, 1);
    // No condition on the short position: both texts there and empty.
    ASSERT_TRUE(report->rows[1].position.isMember(L"3002"));
    EXPECT_EQ(report->rows[1].position[L"3002"].asString(), L"");
    EXPECT_EQ(report->rows[1].position[L"3003"].asString(), L"");
    EXPECT_EQ(report->grid->GetRows(), 3);

    // Shown again: rebuilt from the engine, the messages registered only once.
    engine->SetContractPositions(Json::Value(Json::arrayValue));
    report->ShowBlockRows(L"CUSTOM_BLOCK_DEF_POSITION");
    EXPECT_TRUE(report->rows.empty());
    EXPECT_EQ(report->positionMsgsRegistered, 1);
}

TEST_F(DCReportPositions, NoAccountLockOrEngineLeavesTheBlockEmpty)
{
    Json::Value positions(Json::arrayValue);
    positions.append(Position(L"SHFE", L"C100", L"0"));
    engine->SetContractPositions(positions);
    report->ShowBlockRows(L"CUSTOM_BLOCK_DEF_POSITION");
    ASSERT_EQ(report->rows.size(), 1u);

    engine->SetProperty(L"Lock", 1);
    EXPECT_TRUE(report->GetPositions().isNull());
    report->ShowBlockRows(L"CUSTOM_BLOCK_DEF_POSITION");
    EXPECT_TRUE(report->rows.empty());
    engine->SetProperty(L"Lock", 0);

    engine->SetActiveAccount(Json::Value());
    EXPECT_TRUE(report->GetPositions().isNull());
    engine->SetActiveAccount(account);

    columns.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(engine.get()));
    report->ShowBlockRows(L"CUSTOM_BLOCK_DEF_POSITION");
    EXPECT_TRUE(report->rows.empty());
    columns.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(engine.get()));
}

// The account component's own virtual account and manager over the real database service: the
// stop position stored in "StopPositionList" reaches the block through Invoke("EnumStopPosition").
class DCReportStoredStops : public DCReportPositions {
protected:
    DCReportStoredStops()
    {
        std::filesystem::create_directories(m_folder);
        const std::wstring folder = m_folder.wstring();
        database = Handle<Veko::Platform::DatabaseService>(new Veko::Platform::DatabaseService([folder] { return folder; }));
        database->OnStart();
        columns.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(virtuals.get()));
        columns.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(database.get()));
        columns.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(manager.get()));
        account[L"VAccountID"] = manager->CreateVirtualAccount(Json::Value())->GetAccountID();
        engine->SetActiveAccount(account);
    }
    ~DCReportStoredStops() override
    {
        Veko::Account::OrderSetRegistry::Destroy();
        manager->OnStop();
        columns.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(manager.get()));
        columns.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(database.get()));
        columns.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(virtuals.get()));
        database->OnStop();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    void StoreStop(const wchar_t* id, const StopCase& stopCase)
    {
        Json::Value stop = Stop(stopCase);
        stop[L"Id"] = id;
        database->OpenStorage(L"StopPositionList", Json::Value())->OpenUnit(id, Json::Value())->SetData(stop);
    }

private:
    std::filesystem::path m_folder { std::filesystem::temp_directory_path() /
                                     ("dcstops_" + std::to_string(::getpid()) + "_" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name()) };

protected:
    Handle<Veko::Platform::DatabaseService> database;
    Handle<Veko::Account::VirtualAccountMgr> manager { new Veko::Account::VirtualAccountMgr };
};

TEST_F(DCReportStoredStops, TheBlockShowsTheStopColumnsOfAStoredStopPosition)
{
    Json::Value positions(Json::arrayValue);
    positions.append(Position(L"SHFE", L"C100", L"0"));
    engine->SetContractPositions(positions);
    StoreStop(L"S1", { .profit = 3520, .volume = 2, .decimals = 1 });
    StoreStop(L"S2", { .loss = 3400, .volume = 1, .decimals = 1 });

    report->ShowBlockRows(L"CUSTOM_BLOCK_DEF_POSITION");
    ASSERT_EQ(ShownCodes(), (std::vector<std::wstring> { L"C100" }));
    EXPECT_EQ(report->rows[0].position[L"3003"].asString(), L"3520.0/2");
    EXPECT_EQ(report->rows[0].position[L"3002"].asString(), L"3400.0/1");

    // Removed through the account: the column empties on the next showing.
    const auto virtualAccount = manager->GetVirtualAccount(account[L"VAccountID"]);
    Json::Value which(Json::objectValue);
    which[L"Id"] = L"S1";
    virtualAccount->Invoke(L"RemoveStopPosition", which, Json::Value());
    report->ShowBlockRows(L"CUSTOM_BLOCK_DEF_POSITION");
    ASSERT_EQ(report->rows.size(), 1u);
    EXPECT_EQ(report->rows[0].position[L"3003"].asString(), L"");
    EXPECT_EQ(report->rows[0].position[L"3002"].asString(), L"3400.0/1");
}

}  // namespace dcreportpositionstest
