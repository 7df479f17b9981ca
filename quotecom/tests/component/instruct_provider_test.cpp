/*
 * Runs the provider's five instructions by name and checks what they do to the services around
 * them. Each test enters just the services it needs into the stage's container; the provider looks
 * them up there and ends quietly when one is missing. The fakes record the calls they receive, and
 * a line sink collects the text an instruction shows. The test account is read from a file under a
 * scratch configuration folder, so the fixture redirects that folder before each test and puts it
 * back afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/base_data_service.h"
#include "../support/idle_session.h"
#include "component_support.h"
#include "platform/paths.h"
#include "quotecom/component/instruct_provider.h"
#include "quotecom/net/socket_io.h"
#include "quotecom/sessmgr/session_mgr_svc.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/ServerManageSvcI.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace {

using Veko::Interface::InstructParams;
using Veko::Interface::SessionI;
using Veko::QuoteCom::InstructProvider;
using Veko::QuoteCom::SessionMgrSvc;
using Veko::Utility::Handle;

// Market 2001 with a list, a resume and records of what was changed.
class MarketData : public quotetest::NullBaseQuoteDataSvc {
public:
    std::shared_ptr<Veko::BaseMarketData> GetMarketData(std::int32_t marketId) override
    {
        if (marketId != 2001 || !market) return {};
        // Hands out a copy, so a change made by an instruction counts only when it comes back
        // through SetMarketData.
        return std::make_shared<Veko::BaseMarketData>(*market);
    }
    bool SetMarketData(const Veko::BaseMarketData& data) override
    {
        stored.push_back(data);
        return true;
    }
    std::shared_ptr<StockList> GetMarketStocks(std::int32_t marketId) override
    {
        // No list gives an empty pointer, while a list without entries gives a valid, empty one;
        // the instructions treat the two differently.
        if (marketId != 2001 || !stocks) return {};
        return std::make_shared<StockList>(*stocks);
    }
    bool RemoveItem(const Veko::STKPTR& key) override
    {
        removed.push_back(key);
        return true;
    }
    Json::Value GetMarketResume(std::int32_t marketId) override { return marketId == 2001 ? resume : Json::Value(); }
    // Stores the new value apart from the resume that is read, so a second run starts again from
    // the value the test set.
    void SetNameTableResume(std::int32_t marketId, Json::Value value) override { storedResumes.emplace_back(marketId, value); }
    void SetUserMarketOption(std::int32_t value) override { userOptions.push_back(value); }

    // Left unset, this stands for a market that is not known, which is how the tests cover the
    // silent endings.
    std::optional<Veko::BaseMarketData> market;
    std::optional<StockList> stocks;
    Json::Value resume;
    std::vector<Veko::BaseMarketData> stored;
    std::vector<Veko::STKPTR> removed;
    std::vector<std::pair<int, Json::Value>> storedResumes;
    std::vector<int> userOptions;
};

// Answers GetRTDataServer with the result and server it was given.
class Servers : public Veko::Kernel::ServiceInterface, public Veko::Interface::ServerManageSvcI {
public:
    Servers() : ServiceInterface(L"Veko.Platform.Service.ServerManageSvc", 1) { }
    std::int32_t GetRTDataServer(const std::wstring& identity, Json::Value& out) override
    {
        asked.push_back(identity);
        // The server is written out even when the result is -1, so a caller that looked only at
        // the server would wrongly go on.
        out = server;
        return result;
    }
    std::int32_t result { 0 };
    Json::Value server;
    std::vector<std::wstring> asked;

    std::int32_t LoadServerLists() override { return 0; }
    Json::Value GetServerList(std::int32_t) override { return {}; }
    std::int32_t GetServerGroup(const std::wstring&, Json::Value&) override { return -1; }
    std::int32_t LoadServerScores() override { return 0; }
    std::int32_t SetServerScore(const std::wstring&, std::int32_t) override { return -1; }
    std::int32_t SaveServerScores() override { return -1; }
    std::int32_t GetNextRTDataServer(const std::wstring&, Json::Value&) override { return -1; }
    std::int32_t GetServers(Json::Value&) override { return -1; }
    std::int32_t ResetServerScores() override { return -1; }
    std::int32_t GetCloudServer(const std::wstring&, Json::Value&) override { return -1; }
    bool RunSpeedTest() override { return false; }
    std::int32_t GetCurrentRTDataServer(Json::Value&) override { return -1; }
    std::int32_t ReportServerFailure(const std::wstring&, std::int32_t) override { return -1; }
    std::int32_t SelectServer(const std::wstring&) override { return -1; }
    Json::Value GetProxySettings() override { return {}; }
    void SetProxySettings(const Json::Value&) override { }
    void SetBackupServerCount(std::int32_t) override { }
    std::int32_t GetBackupServerCount() override { return 0; }
    void DecreaseBackupServerCount(std::int32_t) override { }
};

// A session that records its log-outs and, as a Do2I, its functions.
class DoSession : public quotetest::IdleSession, public Veko::Interface::Do2I {
public:
    Json::Value GetSessionID() override { return Json::Value(L"do"); }
    void Logout(const Json::Value&) override { ++logouts; }
    Json::Value Do(const Json::Value& input) override
    {
        done.push_back(input);
        return {};
    }
    int logouts { 0 };
    std::vector<Json::Value> done;
};

// Has no Do2I, so it stands for a default session that cannot run named functions.
class PlainSession : public quotetest::IdleSession {
public:
    Json::Value GetSessionID() override { return Json::Value(L"plain"); }
};

class QuoteInstructions : public ::testing::Test {
protected:
    QuoteInstructions()
    {
        // The account path depends on the user's configuration folder. Pointing that at a scratch
        // folder keeps the tests from reading or overwriting a real account file.
        const std::filesystem::path home = std::filesystem::path(m_scratch.Path()) / "config";
        std::filesystem::create_directories(home);
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid after the change.
        m_previousHome = ::getenv("XDG_CONFIG_HOME") ? ::getenv("XDG_CONFIG_HOME") : "";
        ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        // The sink captures this fixture, so it has to be removed before the fixture is gone.
        Veko::QuoteCom::SetNetLineSink([this](const std::wstring& line) { lines.push_back(line); });
    }
    ~QuoteInstructions() override
    {
        // Done first, while the list of lines still exists: members are destroyed only after this
        // body, and a line written later would otherwise reach a dead object.
        Veko::QuoteCom::SetNetLineSink({});
        if (m_previousHome.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", m_previousHome.c_str(), 1);
    }

    // Passes an empty second parameter map, so the tests vary only the name and the first map.
    Json::Value Run(const std::wstring& name, const InstructParams& params = {})
    {
        return provider->Execute(name, params, {});
    }
    void WriteAccount(const std::string& text, mode_t mode)
    {
        // Built with the platform's own folder functions, so the file follows the folder set in
        // the constructor.
        const std::string path = std::filesystem::path(platform::ToFileSystemPath(platform::GetUserConfigFolder())) / "QuoteTestAccount.ini";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream is flushed and closed at the end of this statement. The mode is
        // then set explicitly, so the umask has no influence on the permissions that the tests
        // depend on. Writing again replaces the earlier text.
        std::ofstream(path) << text;
        ::chmod(path.c_str(), mode);
    }
    // The manager exists in each test but can be found by the provider only after this call.
    void AddManager() { stage.AddService(manager); }

    // Declared first so that the container is in place before the provider and the manager are
    // made and until after they are destroyed.
    componentstest::ComponentStage stage;
    Handle<InstructProvider> provider { new InstructProvider };
    Handle<SessionMgrSvc> manager { new SessionMgrSvc };
    std::vector<std::wstring> lines;

private:
    quotetest::ScratchFolder m_scratch;
    std::string m_previousHome;
};

TEST_F(QuoteInstructions, FiveRecordsInTheirOrderNoneSearchable)
{
    const auto records = provider->GetInstructs({});
    ASSERT_TRUE(records);
    const std::vector<std::vector<std::wstring>> expected {
        { L"TEST_CON", L"连接行情连接", L"创建行情连接。测试用。" },
        { L"TEST_DIS", L"断开行情连接", L"断开当前的行情连接。" },
        { L"TEST_REINIT", L"模拟市场重新初始化", L"模拟市场重新初始化。" },
        { L"TEST_RMSTK", L"删除品种", L"模拟删除品种。" },
        { L"ChangeQuotePassword", L"修改行情账号密码", L"根据传入的参数修改行情账号的密码。" },
    };
    ASSERT_EQ(records->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& record = (*records)[i];
        // Four entries, together with the four keys read below, mean that a record holds nothing
        // else.
        EXPECT_EQ(record.size(), 4u);
        EXPECT_EQ(record.at(L"Instruct"), expected[i][0]);
        EXPECT_EQ(record.at(L"Name"), expected[i][1]);
        EXPECT_EQ(record.at(L"Description"), expected[i][2]);
        EXPECT_EQ(record.at(L"Searchable"), L"false");
    }
}

// Every instruction ends silently when its services are missing; unknown names do nothing.
TEST_F(QuoteInstructions, MissingServicesAndUnknownNamesEndSilently)
{
    // "test_con" and "TEST" show that names are matched in full and with their case.
    for (const wchar_t* name : { L"TEST_CON", L"TEST_DIS", L"TEST_REINIT", L"TEST_RMSTK", L"ChangeQuotePassword",
                                 L"test_con", L"", L"TEST" })
        EXPECT_TRUE(Run(name).isNull()) << name;
    // Starting from a value that is not null shows that ExecuteJson leaves the caller's result
    // alone, not that it sets it to null.
    Json::Value result(L"kept");
    provider->ExecuteJson(L"TEST_DIS", Json::Value(Json::objectValue), result);
    EXPECT_EQ(result, Json::Value(L"kept"));

    // Services present, but no session and no market.
    AddManager();
    const Handle<MarketData> data(new MarketData);
    stage.AddService(data);
    // TEST_RMSTK is not in this round: with the data service present it sets the user option even
    // when there is no list, so it would not end without an effect.
    for (const wchar_t* name : { L"TEST_DIS", L"TEST_REINIT", L"ChangeQuotePassword" }) EXPECT_TRUE(Run(name).isNull());
    EXPECT_TRUE(data->stored.empty());
    EXPECT_TRUE(lines.empty());
}

TEST_F(QuoteInstructions, RemovingAStockShowsTheCountAndAgesTheResume)
{
    const Handle<MarketData> data(new MarketData);
    stage.AddService(data);
    data->stocks = MarketData::StockList { Veko::STKPTR(2001, L"IF2601"), Veko::STKPTR(2001, L"IF2602") };
    Json::Value resume(Json::objectValue);
    resume[L"UpdateDate"] = 20261110;
    resume[L"UpdateTime"] = 0;
    resume[L"CheckSum"] = 77;
    resume[L"Other"] = L"kept";
    data->resume = resume;

    EXPECT_TRUE(Run(L"TEST_RMSTK").isNull());
    // The count is taken before the removal, so it still says 2. The first entry of the list is
    // the one removed.
    EXPECT_EQ(lines, (std::vector<std::wstring> { L"现在数目：2", L"删除品种(2001,IF2601)" }));
    ASSERT_EQ(data->removed.size(), 1u);
    EXPECT_EQ(data->removed[0].VKCode, L"IF2601");
    ASSERT_EQ(data->storedResumes.size(), 1u);
    // Ageing lowers the date and the checksum by one each, 20261110 to 20261109 and 77 to 76, and
    // sets the time to -1. Keys it does not know, such as "Other", are kept.
    Json::Value aged = resume;
    aged[L"UpdateDate"] = 20261109;
    aged[L"UpdateTime"] = -1;
    aged[L"CheckSum"] = 76;
    EXPECT_EQ(data->storedResumes[0], std::make_pair(2001, aged));
    EXPECT_EQ(data->userOptions, std::vector<int> { 2001 });
}

TEST_F(QuoteInstructions, RemovingFromAnEmptyMarketStillAgesTheResume)
{
    const Handle<MarketData> data(new MarketData);
    stage.AddService(data);
    data->stocks = MarketData::StockList {};
    Json::Value resume(Json::objectValue);
    resume[L"UpdateDate"] = 5;
    // The time is overwritten without being read, so a text in its place does no harm.
    resume[L"UpdateTime"] = L"not a number";
    data->resume = resume;

    Run(L"TEST_RMSTK");
    EXPECT_EQ(lines, std::vector<std::wstring> { L"现在数目：0" });
    EXPECT_TRUE(data->removed.empty());
    ASSERT_EQ(data->storedResumes.size(), 1u);
    const Json::Value& aged = data->storedResumes[0].second;
    // The date is lowered as a plain number, 5 to 4, with no calendar involved. The resume has no
    // checksum, which counts as 0 and so becomes -1.
    EXPECT_EQ(aged[L"UpdateDate"], Json::Value(4));
    EXPECT_EQ(aged[L"UpdateTime"], Json::Value(-1));
    EXPECT_EQ(aged[L"CheckSum"], Json::Value(-1));

    // No list and no resume object: nothing is written or stored, the option is still set.
    data->stocks.reset();
    // An array is not an object, so there is nothing to age and no second resume is stored. The
    // list is missing as well, so this time no count is shown, where an empty list showed 0.
    data->resume = Json::Value(Json::arrayValue);
    lines.clear();
    Run(L"TEST_RMSTK");
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(data->storedResumes.size(), 1u);
    EXPECT_EQ(data->userOptions, (std::vector<int> { 2001, 2001 }));
}

TEST_F(QuoteInstructions, ReinitialisationMarksMarket2001)
{
    const Handle<MarketData> data(new MarketData);
    stage.AddService(data);
    // Without the market nothing is stored and no line is written; the single line expected at the
    // end covers this run too.
    Run(L"TEST_REINIT");
    EXPECT_TRUE(data->stored.empty());

    Veko::BaseMarketData market;
    market.MarketID = 2001;
    market.Name = L"中金所";
    // Starts at -1 so that the change to 1 is visible. The name and InitState are set to check
    // that the rest of the record is written back unchanged.
    market.Status = -1;
    market.InitState = 2;
    data->market = market;
    Run(L"TEST_REINIT");
    ASSERT_EQ(data->stored.size(), 1u);
    EXPECT_EQ(data->stored[0].Status, 1);
    EXPECT_EQ(data->stored[0].InitState, 2);
    EXPECT_EQ(data->stored[0].Name, L"中金所");
    EXPECT_EQ(lines, std::vector<std::wstring> { L"设置市场重新初始化" });
}

TEST_F(QuoteInstructions, ConnectLogsANewQuoteSessionInWithTheTestAccount)
{
    AddManager();
    const Handle<Servers> servers(new Servers);
    stage.AddService(servers);
    Json::Value server(Json::objectValue);
    // A loopback address, so the login attempt stays on this machine.
    server[L"Address"] = L"127.0.0.1";
    server[L"Port"] = 1;
    servers->server = server;

    // No server known: no session.
    servers->result = -1;
    Run(L"TEST_CON");
    EXPECT_EQ(manager->GetSessionList().size(), 0u);
    EXPECT_EQ(servers->asked, std::vector<std::wstring> { L"" });

    servers->result = 0;
    // Mode 0600 is needed: an account file that others may read is ignored, and the user name
    // below would then be empty.
    WriteAccount("[TestAccount]\nUsername=tester\nPassword=123456\nBrokerID=8\n", 0600);
    Run(L"TEST_CON");
    ASSERT_EQ(manager->GetSessionList().size(), 1u);
    const auto session = manager->GetDefaultSession();
    EXPECT_EQ(session->GetInfoValue(L"SessionInfo")[L"SessionType"], Json::Value(L"QuoteSession"));
    // Status 1 right after the instruction returns is not yet the 5 that a login query reports as
    // logged in.
    EXPECT_EQ(session->GetStatus(), 1);
    const Json::Value user = session->GetInfoValue(L"UserData");
    EXPECT_EQ(user[L"Username"], Json::Value(L"tester"));
    // The file holds text, but the broker id arrives as a number.
    EXPECT_EQ(user[L"BrokerID"], Json::Value(8));
    EXPECT_EQ(session->GetInfoValue(L"Server")[L"Address"], Json::Value(L"127.0.0.1"));
    // Ends the login attempt before the fixture takes the manager and the line sink away.
    session->Logout(Json::Value());
}

// An account file others may read is not used; no file gives empty texts and 0.
TEST_F(QuoteInstructions, TheTestAccountIsReadOnlyFromAPrivateFile)
{
    // No file has been written yet, so this read shows the defaults.
    const auto account = Veko::QuoteCom::ReadTestAccount();
    EXPECT_EQ(account.username, L"");
    EXPECT_EQ(account.password, L"");
    EXPECT_EQ(account.brokerId, 0);

    // The text is the same as in the next write; only the mode differs, so the permissions alone
    // decide between empty values and the account.
    WriteAccount("[TestAccount]\nUsername=tester\nPassword=123456\nBrokerID=8\n", 0644);
    EXPECT_EQ(Veko::QuoteCom::ReadTestAccount().username, L"");
    WriteAccount("[TestAccount]\nUsername=tester\nPassword=123456\nBrokerID=8\n", 0600);
    const auto read = Veko::QuoteCom::ReadTestAccount();
    EXPECT_EQ(read.username, L"tester");
    EXPECT_EQ(read.password, L"123456");
    EXPECT_EQ(read.brokerId, 8);
}

TEST_F(QuoteInstructions, DisconnectLogsTheDefaultSessionOut)
{
    AddManager();
    // With a manager but no default session the instruction does nothing.
    Run(L"TEST_DIS");
    const Handle<DoSession> session(new DoSession);
    // The test keeps its own handle, so the counter can still be read after the log-out.
    manager->SetDefaultSession(Handle<SessionI>(session.get()), Json::Value());
    Run(L"TEST_DIS");
    EXPECT_EQ(session->logouts, 1);
}

TEST_F(QuoteInstructions, ChangeOfPasswordGoesToTheDefaultSessionsDo)
{
    AddManager();
    const Handle<DoSession> session(new DoSession);
    manager->SetDefaultSession(Handle<SessionI>(session.get()), Json::Value());

    Run(L"ChangeQuotePassword");
    // Only the three known parameters are passed on; "Other" must not appear in the request.
    Run(L"ChangeQuotePassword", { { L"Username", L"u" }, { L"OldPassword", L"111111" }, { L"NewPassword", L"222222" },
                                  { L"Other", L"x" } });
    ASSERT_EQ(session->done.size(), 2u);
    // The first call had no parameters, and the request still carries all three keys with empty
    // texts, so the receiver always finds the same shape.
    Json::Value empty(Json::objectValue);
    empty[L"Function"] = L"ChangePassword";
    empty[L"Username"] = L"";
    empty[L"OldPassword"] = L"";
    empty[L"NewPassword"] = L"";
    EXPECT_EQ(session->done[0], empty);
    Json::Value given = empty;
    given[L"Username"] = L"u";
    given[L"OldPassword"] = L"111111";
    given[L"NewPassword"] = L"222222";
    EXPECT_EQ(session->done[1], given);

    // A default session without named functions is left alone.
    manager->DestroySession(Json::Value(L"do"));
    // With this session as the default, the instruction finds no named functions to call. The
    // count of 2 below confirms that the earlier session, still held by the test, gets no further
    // request.
    manager->SetDefaultSession(Handle<SessionI>(new PlainSession), Json::Value());
    EXPECT_TRUE(Run(L"ChangeQuotePassword").isNull());
    EXPECT_EQ(session->done.size(), 2u);
}

}  // namespace

#pragma GCC diagnostic pop
