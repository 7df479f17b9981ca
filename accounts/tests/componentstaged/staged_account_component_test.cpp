// The staged account component ZRAccount in an installation of the test's own, loaded by the
// kernel's container with the staged ZRSvc: its life cycle (the version, both managers in the
// registry from Start to Stop, the exchange maps read again at every Start, the billing worker),
// and accounts it creates from login records bound through the installation's trade-middleware
// table to the staged trade-API stand-in, logged in to the trade simulator on 127.0.0.1 and
// trading there, their books checked against the simulator's own record after every order.
#include <gtest/gtest.h>
#include <dirent.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "../../../simulators/tests/push/spawned_vksim.h"
#include "../support/HoldsWithin.h"
#include "../support/KindBooks.h"
#include "../support/TradeSimAddress.h"
#include "StagedInstallation.h"
#include "StagedTradeAccounts.h"
#include "entity/BaseEntityAccount.h"
#include "platform/module.h"
#include "entity/kinds/ContractListEntityAccount.h"
#include "entity/kinds/ForFurEntityAccount.h"
#include "entity/kinds/FuturesEntityAccount.h"
#include "entity/kinds/StockEntityAccount.h"
#include "entity/kinds/StockOptionsEntityAccount.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/Component.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

namespace stagedcomponent_test {

using accounttest::HoldsWithin;
using Veko::Utility::Handle;
namespace Account = Veko::Account;
namespace Interface = Veko::Interface;

constexpr const wchar_t* EntityAccountMgrName = L"Veko.Platform.Service.EntityAccountMgr";
constexpr const wchar_t* VirtualAccountMgrName = L"Veko.Platform.Service.VirtualAccountMgr";
constexpr const wchar_t* VersionPath = L"jpath://KRLT/Veko/System/Components/ZRAccount/Version";
// This map and the one below are joined by exchange name. With "SHFE": [2000] here and "SHFE":
// ["A"] in LoginTypeMap, the manager's GetExchangeList(2000) answers {"A"}. The component reads
// both at Start, so a test sets them before starting or loading it.
constexpr const wchar_t* ExchangeMapPath = L"jpath://KRLP/Veko/Trade/Common/ExchangeMap";
constexpr const wchar_t* LoginTypeMapPath = L"jpath://KRLP/Veko/Trade/Common/LoginTypeMap";
// 2027-01-05 10:00 in exchange milliseconds.
constexpr long long Morning = 1799143200000;

Json::Value J(const wchar_t* text) { return ParseJsonText(text); }

// The ids of this process's threads. Compared as sets, not counted: idle workers of the
// message centres that earlier tests' installations made end on their own a moment after their
// pool went, so a count can fall while a component starts a thread of its own.
std::set<std::string> StagedComponentThreadIds()
{
    // Linux lists one directory for each thread of the process under /proc/self/task, named by the
    // thread's id, so the file names are all that is needed.
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ids.insert(entry.path().filename());
    return ids;
}

// The threads running now that were not among `before`.
std::size_t StagedComponentNewThreads(const std::set<std::string>& before)
{
    // Counts only ids missing from the earlier set. With 10 and 11 before and 11 and 12 now the
    // answer is 1, though the number of threads has not changed.
    std::size_t count = 0;
    for (const std::string& id : StagedComponentThreadIds()) count += before.count(id) == 0 ? 1 : 0;
    return count;
}

// Four dot-separated decimal numbers.
bool IsFourPartVersion(const std::wstring& text)
{
    int parts = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t dot = std::min(text.find(L'.', at), text.size());
        const std::wstring part = text.substr(at, dot - at);
        if (part.empty() || part.find_first_not_of(L"0123456789") != std::wstring::npos) return false;
        ++parts;
        at = dot + 1;
    }
    return parts == 4;
}

class StagedAccountComponentTest : public ::testing::Test {
protected:
    StagedAccountComponentTest()
    {
        // The stand-in where an installation has it: in the program folder.
        stagedtrade::LinkSimulatorTradeApi(installation.Root());
    }

    template <class I>
    Handle<I> Service(const wchar_t* name)
    {
        // The handle is empty when the container has no such service. The tests use that to see
        // that the managers are gone after an unload or a stop.
        return Handle<I>::DynamicCast(installation.Container().GetService(name));
    }
    Handle<Interface::EntityAccountMgrI> Manager() { return Service<Interface::EntityAccountMgrI>(EntityAccountMgrName); }

    frametest::StagedInstallation installation { "accounts_component_staged", { "ZRAccount" } };
};

// Load and unload are checked as a pair: the same two lookups that succeed while the component is
// loaded must come back empty after it is unloaded.
TEST_F(StagedAccountComponentTest, TheContainerLoadsTheComponentWhichPublishesItsVersionAndBothManagers)
{
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRAccount"));
    const Json::Value version = installation.Container().GetJPathValue(VersionPath, Json::Value());
    ASSERT_TRUE(version.isString());
    EXPECT_TRUE(IsFourPartVersion(version.asString())) << version.asString();
    EXPECT_TRUE(Manager());
    EXPECT_TRUE(Service<Interface::VirtualAccountMgrI>(VirtualAccountMgrName));

    ASSERT_TRUE(installation.Container().UnloadComponent(L"ZRAccount"));
    EXPECT_FALSE(Manager());
    EXPECT_FALSE(Service<Interface::VirtualAccountMgrI>(VirtualAccountMgrName));
}

TEST_F(StagedAccountComponentTest, TheShippedBusinessDataMapTheSimulatorsExchangesToTheirMarketsAndKinds)
{
    // As the host reads the installation's business file into the tree at start.
    std::ifstream file(installation.Root() / "Cfg" / "Business.json");
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // the declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const Json::Value business = ParseJsonText(Utf8ToWide(text));
    ASSERT_TRUE(business.isObject()) << text;
    // The data must be in the tree before the load below, because the exchange maps are read when
    // the component starts.
    installation.Container().SetJPathValue(L"jpath://KRLP", business);
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRAccount"));
    const auto manager = Manager();
    ASSERT_TRUE(manager);
    // Whole sets are compared, so a market that also answered with a second login type would fail,
    // not only one that lacks "8".
    const std::set<std::wstring> futures { L"8" };
    for (const int market : { 2000, 2100, 2200, 2300, 2400 }) EXPECT_EQ(manager->GetExchangeList(market), futures) << market;
    EXPECT_EQ(manager->GetExchangeList(3000), std::set<std::wstring> { L"9" });
    EXPECT_EQ(manager->GetExchangeList(1100), std::set<std::wstring> { L"0" });
    // Only the presence of an object is checked for each kind, not what the map holds.
    for (const wchar_t* kind : { L"Futures", L"StockOptions", L"Gold", L"ForFur", L"Stock" }) {
        const Json::Value map = installation.Container().GetJPathValue(
            std::wstring(L"jpath://KRLP/Veko/Trade/") + kind + L"/ContractHardMap", Json::Value());
        EXPECT_TRUE(map.isObject()) << kind;
    }
}

// The classes are named in the test's binary while the objects are made inside the component's
// library, so these casts succeed only if both sides agree on the type information of the account
// classes.
TEST_F(StagedAccountComponentTest, ItsAccountKindsAreReadBackAcrossTheLibraryBoundary)
{
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRAccount"));
    const auto manager = Manager();
    ASSERT_TRUE(manager);
    // Pairs a login record's kind with a check of the class that must come out. The lambdas
    // capture nothing, which lets them convert to plain function pointers.
    struct Row {
        Json::Value kind;
        bool (*is)(Interface::EntityAccountI*);
    };
    // The kind is accepted as text or as a number ("8" and 8 both give a futures account), and the
    // unknown "abc" ends up as a stock account like "0". The last two rows use typeid because they
    // ask for exactly that class; a dynamic_cast would also accept one derived from it.
    const Row rows[] = {
        { Json::Value(L"8"), [](Interface::EntityAccountI* a) { return dynamic_cast<Account::FuturesEntityAccount*>(a) != nullptr; } },
        { Json::Value(8), [](Interface::EntityAccountI* a) { return dynamic_cast<Account::FuturesEntityAccount*>(a) != nullptr; } },
        { Json::Value(L"9"), [](Interface::EntityAccountI* a) { return dynamic_cast<Account::ForFurEntityAccount*>(a) != nullptr; } },
        { Json::Value(L"abc"), [](Interface::EntityAccountI* a) { return dynamic_cast<Account::StockEntityAccount*>(a) != nullptr; } },
        { Json::Value(L"0"), [](Interface::EntityAccountI* a) { return dynamic_cast<Account::StockEntityAccount*>(a) != nullptr; } },
        { Json::Value(L"6"), [](Interface::EntityAccountI* a) { return dynamic_cast<Account::StockOptionsEntityAccount*>(a) != nullptr; } },
        { Json::Value(L"3"), [](Interface::EntityAccountI* a) { return typeid(*a) == typeid(Account::ContractListEntityAccount); } },
        { Json::Value(L"12"), [](Interface::EntityAccountI* a) { return typeid(*a) == typeid(Account::ContractListEntityAccount); } },
    };
    // Gathers the identities over all rows; insert() reports false on a repeat, so two accounts
    // sharing an identity fail, even the two made from "8" and 8.
    std::set<Json::Value> identities;
    for (const Row& row : rows) {
        SCOPED_TRACE(JsonToFastText(row.kind));
        Json::Value login(Json::objectValue);
        login[L"67"] = row.kind;
        login[L"795"] = L"999";
        const auto account = manager->CreateEntityAccount(login, Json::Value());
        ASSERT_TRUE(account);
        EXPECT_TRUE(row.is(account.get()));
        EXPECT_TRUE(dynamic_cast<Account::BaseEntityAccount*>(account.get()));
        // An account that has not logged in carries a generated UUID as its identity. After a
        // log-in the identity is built from key elements instead, as the trade tests further down
        // check.
        const Json::Value id = account->GetAccountID();
        EXPECT_EQ(id[L"Generator"], Json::Value(L"UUID"));
        EXPECT_TRUE(identities.insert(id[L"Identity"]).second);
        // The platform the installation does not have: no library user, every request "-8".
        EXPECT_EQ(account->Request(Json::Value(6012), J(L"[{}]"), Json::Value())[L"1"], Json::Value(L"-8"));
    }
}

// What the stand-in's scripted user was asked to send, as the library reports it.
Json::Value ScriptedSends(int user)
{
    using SentFn = const char* (*)(int);
    const auto sent = reinterpret_cast<SentFn>(::GetProcAddress(::GetModuleHandleW(L"VKTradeAPI_Sim.dll"), "StepScript_Sent"));
    const char* text = sent ? sent(user) : nullptr;
    return text ? ParseJsonText(Utf8ToWide(text)) : Json::Value();
}

TEST_F(StagedAccountComponentTest, ThePlatformInformationReachesTheStandInAsTheLoginRecordGaveIt)
{
    std::filesystem::create_directories(installation.Root() / "Cfg" / "TradeMidware");
    std::ofstream(installation.Root() / "Cfg" / "TradeMidware" / "EntityAccount.ini")
        << WideToAnsi(L"[平台类别]\r\nPlatForm1=901,VKTradeAPI_Sim.dll\r\n");
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRAccount"));
    const auto manager = Manager();
    ASSERT_TRUE(manager);
    // `extra` is the part of the login record that varies, `platformInfo` the object the library
    // must be sent for it.
    struct Row {
        const wchar_t* extra;
        const wchar_t* platformInfo;
    };
    // The rows fix how the object is put together: members of MidwareUserCfg are carried over,
    // "992" is "1" even where the record says "0", and "993" takes LogPath, or an empty text when
    // there is none. A MidwareUserCfg that is not an object, as in the last row, adds nothing.
    const Row rows[] = {
        { LR"({"LogPath": "/logs/a", "MidwareUserCfg": {"990": "x", "992": "0"}})",
          LR"({"990": "x", "992": "1", "993": "/logs/a"})" },
        { LR"({"LogPath": "/logs/b"})", LR"({"992": "1", "993": "/logs/b"})" },
        { LR"({"MidwareUserCfg": ["x"]})", LR"({"992": "1", "993": ""})" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.extra);
        Json::Value record = J(row.extra);
        record[L"67"] = L"8";
        record[L"795"] = L"901";
        const auto account = manager->CreateEntityAccount(record, Json::Value());
        const auto base = dynamic_cast<Account::BaseEntityAccount*>(account.get());
        ASSERT_TRUE(base);
        EXPECT_EQ(base->GetTradeApi().GetLibraryFile(), L"VKTradeAPI_Sim.dll");
        // A positive handle shows that the library user was made when the account was created,
        // before any log-in. The script address and the lookup of what was sent both depend on it.
        ASSERT_GT(base->GetUserHandle(), 0);
        // A user scripted before the log-in keeps what the log-in sends: the platform
        // information first.
        base->GetTradeApi().SetAddress(L"TRADEIP", L"script:");
        account->Login(J(LR"([{}, {"67": "8", "53": "VKSIM", "249": "u", "58": "pw-u"}])"), Json::Value(L"script:"));
        const Json::Value sent = ScriptedSends(base->GetUserHandle());
        // Each send is an array with the header first and the parameters after it; member "3" of
        // the header is the function number. Exactly two sends are expected, 10100 and then 6011.
        ASSERT_TRUE(sent.isArray() && sent.size() == 2) << WideToUtf8(JsonToFastText(sent));
        EXPECT_EQ(sent[0u][0u][L"3"], Json::Value(L"10100"));
        ASSERT_EQ(sent[0u].size(), 2u);
        EXPECT_EQ(sent[0u][1u], J(row.platformInfo));
        EXPECT_EQ(sent[1u][0u][L"3"], Json::Value(L"6011"));
    }
}

// The staged library driven directly, as the container would, by its two exports.
class DirectComponentTest : public StagedAccountComponentTest {
protected:
    // RTLD_NOW resolves every function symbol at once, so a missing one fails here with the
    // loader's message and not in the middle of a test. The component itself is not made yet,
    // which lets a test take its list of threads first.
    void SetUp() override
    {
        const auto file = std::filesystem::path(VEKO_STAGE_BIN_DIR) / "Components" / "ZRAccount" / "libZRAccount.so";
        library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(library) << ::dlerror();
        create = reinterpret_cast<CreateComponentFn>(::dlsym(library, "CreateComponent"));
        destroy = reinterpret_cast<DestroyComponentFn>(::dlsym(library, "DestroyComponent"));
        ASSERT_TRUE(create && destroy);
    }
    // Destroys what a test left behind. A test that calls destroy() itself must set `component` to
    // null afterwards, or it would be destroyed twice. The installation is a member of the fixture
    // and so still exists at this point.
    void TearDown() override
    {
        if (component) destroy(component);
    }
    // Only constructs the component; Initialize and Start are left to the test. A failed assertion
    // here returns from this method alone, not from the test that called it.
    void Create()
    {
        component = create(Handle<Interface::ContainerI>(&installation.Container()));
        ASSERT_TRUE(component);
    }
    // The exchanges' markets; their login types stay {"SHFE": ["A"], "INE": ["B"]}.
    void SetExchangeMap(const wchar_t* text)
    {
        // Both maps are replaced whole, and a running component keeps what it read, so call this
        // before Start.
        installation.Container().SetJPathValue(ExchangeMapPath, J(text));
        installation.Container().SetJPathValue(LoginTypeMapPath, J(LR"({"SHFE": ["A"], "INE": ["B"]})"));
    }

    void* library { nullptr };
    CreateComponentFn create { nullptr };
    DestroyComponentFn destroy { nullptr };
    // Owned by the test from Create() until destroy(); null means there is nothing to destroy.
    Interface::ComponentI* component { nullptr };
};

TEST_F(DirectComponentTest, CreatedAndDestroyedWithoutALifeCycleItLeavesNoThreadAndNoService)
{
    // Taken before Create(), so that a thread started by the constructor would be counted as new.
    const std::set<std::string> threads = StagedComponentThreadIds();
    Create();
    destroy(component);
    component = nullptr;
    EXPECT_EQ(StagedComponentNewThreads(threads), 0u);
    EXPECT_FALSE(Manager());
    EXPECT_FALSE(Service<Interface::VirtualAccountMgrI>(VirtualAccountMgrName));
}

TEST_F(DirectComponentTest, StopTakesBothManagersDownLogsEveryAccountOutAndJoinsTheBillingWorker)
{
    const std::set<std::string> threads = StagedComponentThreadIds();
    Create();
    ASSERT_TRUE(component->Initialize());
    EXPECT_TRUE(IsFourPartVersion(installation.Container().GetJPathValue(VersionPath, Json::Value()).asString()));
    SetExchangeMap(LR"({"SHFE": [2000], "DCE": [2100]})");
    ASSERT_TRUE(component->Start());
    // The billing worker runs from Start on.
    EXPECT_GT(StagedComponentNewThreads(threads), 0u);
    // This handle is kept beyond Stop on purpose of the later comparison: while it holds the old
    // manager, a new one cannot be given the same address.
    const auto manager = Manager();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(Service<Interface::VirtualAccountMgrI>(VirtualAccountMgrName));
    EXPECT_EQ(manager->GetExchangeList(2000), (std::set<std::wstring> { L"A" }));

    // The handles keep the accounts alive after the managers are gone, so their status can still
    // be read once Stop has run.
    std::vector<Handle<Interface::EntityAccountI>> accounts;
    for (const wchar_t* kind : { L"8", L"3" }) {
        Json::Value login(Json::objectValue);
        login[L"67"] = kind;
        accounts.push_back(manager->CreateEntityAccount(login, Json::Value()));
        ASSERT_TRUE(accounts.back());
        // Without this check a "Failed" after Stop would prove nothing, since the account might
        // have had that status from the start.
        EXPECT_NE(accounts.back()->GetStatus()[L"ConnectStatus"], Json::Value(L"Failed"));
    }

    ASSERT_TRUE(component->Stop());
    EXPECT_FALSE(Manager());
    EXPECT_FALSE(Service<Interface::VirtualAccountMgrI>(VirtualAccountMgrName));
    for (const auto& account : accounts) EXPECT_EQ(account->GetStatus()[L"ConnectStatus"], Json::Value(L"Failed"));
    // A second stop finds nothing to take down and no worker to join.
    EXPECT_TRUE(component->Stop());

    // A new start reads the exchange maps again and registers new managers.
    SetExchangeMap(LR"({"INE": [2000]})");
    ASSERT_TRUE(component->Start());
    const auto again = Manager();
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), manager.get());
    // Market 2000 answered {"A"} through SHFE before. It now belongs to INE alone, so {"B"} shows
    // that the map was read anew and that nothing of the old one was kept.
    EXPECT_EQ(again->GetExchangeList(2000), (std::set<std::wstring> { L"B" }));
    // The accounts made before the stop are not carried over, although this test still holds
    // handles to them.
    EXPECT_TRUE(again->GetEntityAccountIDs().empty());
    ASSERT_TRUE(component->Stop());
    ASSERT_TRUE(component->Uninitialize());
    destroy(component);
    component = nullptr;
}

TEST_F(DirectComponentTest, ABillingWorkerThatCannotStartCostsALogLineNotTheManagers)
{
    Create();
    ASSERT_TRUE(component->Initialize());
    ASSERT_TRUE(component->Start());
    // Its thread runs already: the second start cannot start it again.
    EXPECT_NO_THROW(EXPECT_TRUE(component->Start()));
    // The failed start of the worker must leave both services registered, and the single Stop
    // below must still succeed after two starts.
    EXPECT_TRUE(Manager());
    EXPECT_TRUE(Service<Interface::VirtualAccountMgrI>(VirtualAccountMgrName));
    ASSERT_TRUE(component->Stop());
    ASSERT_TRUE(component->Uninitialize());
}

// The trade simulator with two accounts, futures ("ana", kind 8) and contract list ("cl", kind
// 3), which wrote the installation's trade-middleware table; the component loaded.
class ComponentTradeRoadTest : public StagedAccountComponentTest {
protected:
    // The order matters: the simulator writes its files under the installation root, its address
    // is awaited, and only then are the log-in file read and the component loaded. With the manual
    // clock, market time moves only when a test sends a "time" line.
    void SetUp() override
    {
        sim = std::make_unique<simtest::SpawnedVksim>(std::vector<std::string> {
            "trade", "--clock", "manual", "--install-root", installation.Root().string(), "--account", "ana:pw-a:8",
            "--account", "cl:pw-c:3" });
        ASSERT_TRUE(sim->Started());
        std::string ready;
        address = accounttest::ReadTradeAddress(*sim, ready);
        ASSERT_FALSE(address.empty()) << ready;
        Control("time " + std::to_string(now));
        std::ifstream login(installation.Root() / "Cfg" / "TradeMidware" / "TradeLogin.json");
        const std::string text((std::istreambuf_iterator<char>(login)), std::istreambuf_iterator<char>());
        // The platform type is taken from the file the simulator wrote, so the accounts are bound
        // to whatever entry it made in the table.
        platformType = ParseJsonText(Utf8ToWide(text))[L"795"].asString();
        ASSERT_FALSE(platformType.empty()) << text;
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRAccount"));
        manager = Manager();
        ASSERT_TRUE(manager);
    }
    void TearDown() override
    {
        // Runs while the simulator is still alive, since `sim` goes only with the fixture. The
        // manager is empty when SetUp stopped early, and then there is nothing to unload.
        if (manager) installation.Container().UnloadComponent(L"ZRAccount");
    }
    void Control(const std::string& line) { accounttest::ControlTradeSim(*sim, line); }
    Json::Value Book(const std::string& user) { return accounttest::TradeSimBook(*sim, user); }

    // Creates the account from the installation's platform type and logs it in; empty unless
    // its status says "OK".
    Handle<Interface::EntityAccountI> LogIn(const wchar_t* kind, const wchar_t* user, const wchar_t* password)
    {
        // The record only creates the account and binds it to its library; user and password
        // travel in the separate log-in array passed to Connect. The outcome comes later, so the
        // status is polled. Failures are reported with EXPECT and an empty handle, because the
        // fatal assertions cannot be used in a function that returns a value.
        Json::Value record(Json::objectValue);
        record[L"67"] = kind;
        record[L"795"] = platformType;
        record[L"249"] = user;
        const auto account = manager->CreateEntityAccount(record, Json::Value());
        if (!account) return {};
        const auto base = dynamic_cast<Account::BaseEntityAccount*>(account.get());
        EXPECT_TRUE(base);
        if (!base) return {};
        EXPECT_EQ(base->GetTradeApi().GetLibraryFile(), L"VKTradeAPI_Sim.dll");
        Json::Value login = J(LR"([{}, {"53": "VKSIM"}])");
        login[1u][L"67"] = kind;
        login[1u][L"249"] = user;
        login[1u][L"58"] = password;
        account->Connect(login, Json::Value(address));
        if (!HoldsWithin([&] { return account->GetStatus()[L"ConnectStatus"] == Json::Value(L"OK"); })) return {};
        return account;
    }
    // Each trade of the simulator's record booked once, and nothing else; empty when so.
    static std::string TradesDisagree(const Json::Value& trades, const Json::Value& book)
    {
        // Counts how often each "66" value was booked, skipping element 0 of the account's list.
        // Equal numbers of distinct values are not enough: against T1 and T2, a list of T1, T2, T2
        // passes the size check but has T2 twice, and one of T1, T3 has T2 zero times. An answer
        // that is not an array counts as no trades.
        std::map<std::wstring, int> booked;
        for (Json::ArrayIndex i = 1; trades.isArray() && i < trades.size(); ++i) ++booked[trades[i][L"66"].asString()];
        if (booked.size() != book[L"trades"].size()) return "trades booked " + std::to_string(booked.size());
        for (const Json::Value& t : book[L"trades"])
            if (booked[t[L"66"].asString()] != 1) return "trade " + WideToUtf8(JsonToFastText(t));
        return {};
    }
    // Net lots of the contract in the simulator's positions.
    static long long SimNet(const Json::Value& book, const wchar_t* code)
    {
        return accounttest::NetLots(book[L"positions"], 0, code);
    }
    // A market order through the account, the market moved until the simulator holds it filled
    // and the account booked what the simulator did; the simulator's record then.
    Json::Value Fill(Interface::EntityAccountI& account, const std::string& user, const wchar_t* direction, int volume)
    {
        // The number of orders before the insert is also the index the new one will have: with
        // none before, the wait is for a size of 1 and for status "3" in slot 0. The size is
        // tested first, so the slot is not read before it exists.
        const Json::ArrayIndex orders = Book(user)[L"orders"].size();
        account.InsertOrder(accounttest::MarketOrderRecords(L"SHFE", L"rb2701", direction, volume), Json::Value());
        Json::Value book;
        const bool done = HoldsWithin([&] {
            // `now` belongs to the fixture and only grows, so a later Fill goes on from the time
            // the last one reached. Each poll moves the market one second.
            now += 1000;
            Control("time " + std::to_string(now));
            book = Book(user);
            return book[L"orders"].size() == orders + 1 && book[L"orders"][orders][L"156"] == Json::Value(L"3") &&
                   TradesDisagree(account.GetTradeDetails(Json::Value(), Json::Value()), book).empty();
        });
        EXPECT_TRUE(done) << WideToUtf8(JsonToFastText(book));
        // Returned even if the wait ran out; it is then the last record polled, and the
        // expectation above has already failed.
        return book;
    }
    // The account's books against the simulator's record: every order's status and traded
    // volume, every trade once, and the net position of rb2701.
    void ExpectBooksEqual(Interface::EntityAccountI& account, const Json::Value& book)
    {
        // Trades and orders are compared once, which relies on Fill having waited for the trades.
        // Only the net position is polled, at the end.
        EXPECT_EQ(TradesDisagree(account.GetTradeDetails(Json::Value(), Json::Value()), book), "");
        std::map<std::wstring, Json::Value> orders;
        // Elements that are not objects or have no "65" are passed over, so they do not count in
        // the size comparison below.
        for (const Json::Value& o : account.GetOrders(Json::Value(), J(L"{}")))
            if (o.isObject() && o.isMember(L"65")) orders[o[L"65"].asString()] = o;
        ASSERT_EQ(orders.size(), book[L"orders"].size());
        for (const Json::Value& o : book[L"orders"]) {
            // An order the account does not know gets a null record from the map's operator[], so
            // it shows up as a mismatch in the two comparisons.
            const Json::Value& mine = orders[o[L"65"].asString()];
            EXPECT_EQ(mine[L"156"], o[L"156"]) << WideToUtf8(JsonToFastText(mine));
            EXPECT_EQ(mine[L"113"], o[L"113"]) << WideToUtf8(JsonToFastText(mine));
        }
        EXPECT_TRUE(HoldsWithin([&] {
            return accounttest::NetLots(account.GetPositions(Json::Value()), 1, L"rb2701") == SimNet(book, L"rb2701");
        })) << WideToUtf8(JsonToFastText(account.GetPositions(Json::Value())));
    }

    std::unique_ptr<simtest::SpawnedVksim> sim;
    std::wstring address;
    std::wstring platformType;
    Handle<Interface::EntityAccountMgrI> manager;
    long long now { Morning };
};

TEST_F(ComponentTradeRoadTest, ACreatedFuturesAccountLogsInIsFiledUnderItsKeyIdAndTradesAsTheSimulatorRecords)
{
    const auto account = LogIn(L"8", L"ana", L"pw-a");
    ASSERT_TRUE(account);
    ASSERT_TRUE(dynamic_cast<Account::FuturesEntityAccount*>(account.get()));
    const Json::Value id = account->GetAccountID();
    ASSERT_EQ(id[L"Generator"], Json::Value(L"KeyElements")) << WideToUtf8(JsonToFastText(id));
    // Polled because the account may be filed under its new identity a moment after its status
    // turns "OK".
    EXPECT_TRUE(HoldsWithin([&] { return manager->GetEntityAccount(id) == account; }));
    EXPECT_EQ(manager->FindEntityAccount(id[L"67"].asString(), id[L"249"].asString(), id[L"879"].asString()), account);
    EXPECT_TRUE(manager->HasEntityAccount(L"8", id[L"249"].asString(), id[L"879"].asString()));
    // Same user and same "879" but another kind: the kind is part of the key, so nothing may be
    // found.
    EXPECT_FALSE(manager->HasEntityAccount(L"3", id[L"249"].asString(), id[L"879"].asString()));

    ExpectBooksEqual(*account, Fill(*account, "ana", L"0", 2));
    ExpectBooksEqual(*account, Fill(*account, "ana", L"0", 3));
    const Json::Value book = Book("ana");
    // The second Fill adds to the first: 2 + 3 lots in direction "0" make 5.
    EXPECT_EQ(SimNet(book, L"rb2701"), 5);
}

TEST_F(ComponentTradeRoadTest, AFuturesAndAContractListAccountTradeSideBySideEachOnItsOwnBooks)
{
    const auto futures = LogIn(L"8", L"ana", L"pw-a");
    const auto contracts = LogIn(L"3", L"cl", L"pw-c");
    ASSERT_TRUE(futures && contracts);
    ASSERT_TRUE(dynamic_cast<Account::FuturesEntityAccount*>(futures.get()));
    ASSERT_EQ(typeid(*contracts), typeid(Account::ContractListEntityAccount));
    EXPECT_NE(futures->GetAccountID(), contracts->GetAccountID());

    // Both accounts trade rb2701, in turns and in different directions, so a trade booked on the
    // wrong account would upset its count of trades or its net position.
    ExpectBooksEqual(*contracts, Fill(*contracts, "cl", L"1", 2));
    ExpectBooksEqual(*futures, Fill(*futures, "ana", L"0", 1));
    ExpectBooksEqual(*contracts, Fill(*contracts, "cl", L"0", 1));
    // Neither booked the other's trades.
    ExpectBooksEqual(*futures, Book("ana"));
    // Direction "1" counts negative: -2 from the first order and +1 from the last leave -1,
    // untouched by the futures account's lot.
    EXPECT_EQ(SimNet(Book("cl"), L"rb2701"), -1);
}

}  // namespace stagedcomponent_test
