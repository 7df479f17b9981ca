// The normal sequence of the post-login work over fakes: what it reports, posts, logs and
// traces, the order of its calls across services and worker threads, and its early ends.
#include <gtest/gtest.h>

#include "../support/BusinessStage.h"
#include "business/BusinessRun.h"

namespace {

using namespace logintest;

// The fixture describes one complete successful run, and the tests alter single parts of it before
// calling Run. Changing the markets, lists or collections here therefore shifts the expected
// reports, log lines and journal entries in several tests.
class NormalRun : public BusinessStage {
protected:
    NormalRun()
    {
        // Markets 2000 (current, with items) and 2001 (out of date); the server's summary
        // is the stored one, so the stored market information is loaded again.
        data->AddMarket(2000, 0, 2, 5);
        // State 0 makes 2001 the only market whose name table is requested from the server, though
        // it has 3 items.
        data->AddMarket(2001, 0, 0, 3);
        Json::Value summary(Json::objectValue);
        summary[L"UpdateDate"] = 20261110;
        summary[L"UpdateTime"] = 90000;
        data->SetSummary(summary);
        // A list's section decides the folder: files under MBSYSCFG go to Cfg, those under
        // MBDATAFILE to Cfg/Block. The public list names two files and the own list one, so with
        // the two lists themselves a full run makes five downloads.
        session->Serve(true, L"mbsysdnlst.ini", "[MBSYSCFG]\r\na=pub.json\r\n[MBDATAFILE]\r\nb=pub_block.ini\r\n");
        session->Serve(true, L"pub.json", "{}");
        session->Serve(true, L"pub_block.ini", "[x]");
        session->Serve(false, L"mbsysdnlst.ini", "[MBSYSCFG]\r\n[MBDATAFILE]\r\nb=own_block.ini\r\n");
        session->Serve(false, L"own_block.ini", "[y]");
        // Market 2001 is put into the futures collection, which is why the futures base data are
        // requested for it and not for 2000.
        Json::Value futures(Json::arrayValue);
        futures.append(2001);
        SetTree(L"jpath://KRLP/Veko/Quote/Common/MarketCollections/期货", futures);
    }
};

TEST_F(NormalRun, ReportsPostsAndTracesEveryStepInOrder)
{
    EXPECT_TRUE(Run());

    // Step 9 names the listed files but not the lists themselves. The second 16 marks the reload
    // after an unchanged summary, and 2000 has an 18 without a 5 because its table is current.
    EXPECT_EQ(Reports(), (std::vector<std::wstring> { L"8", L"9 pub.json", L"9 pub_block.ini", L"9 own_block.ini", L"16", L"3",
                                                      L"16", L"17", L"4", L"18 2000", L"18 2001", L"5 2001", L"15", L"19",
                                                      L"11", L"7", L"10", L"12", L"20", L"13", L"6", L"done" }));
    EXPECT_EQ(LoginSteps(), (std::vector<std::wstring> { L"DownloadFilesOK", L"DownloadMkInfosOK", L"DownloadNameTablesOK",
                                                         L"BlockAllOK", L"DataAllOK" }));
    EXPECT_EQ(HPPosts(40004), 1u);
    // The message is a bare signal: it carries no data and hence no recycler to free any.
    for (const auto& call : highPerformance->calls) {
        if (call.msgId == 40004) {
            EXPECT_TRUE(!call.data && !call.recycler);
        }
    }

    std::vector<std::tuple<int, int, int>> trace;
    // The loop builds 34 entries: (12, 1, 0) for node 0, then (12, 0, 1) up to (12, 0, 33). Only
    // the first has 1 in the middle.
    for (int node = 0; node <= 33; ++node) trace.emplace_back(12, node == 0 ? 1 : 0, node);
    EXPECT_EQ(traces->Nodes(), trace);

    // The log is compared as one list, so a line added to the run or a step that moves must be
    // entered here at its new place too.
    EXPECT_EQ(Lines(), (std::vector<std::wstring> {
                           L"40 行情|普通登录", L"50 行情|暂停服务器自动重连", L"50 行情|LoginBusinessOK|false",
                           L"50 行情|切换至非并发模式", L"40 行情|下载配置文件|公用", L"40 行情|下载板块信息|公用",
                           L"40 行情|下载配置文件|自有", L"40 行情|下载板块信息|自有", L"50 行情|行情协议模板重新初始化",
                           L"50 行情|清除行情数据", L"50 行情|各下载线程重新初始化", L"50 行情|启动模板加载线程",
                           L"40 行情|载入MkInfo", L"40 行情|下载MkInfo", L"40 行情|数据无变更，重新载入MkInfo",
                           L"40 行情|载入码表摘要", L"40 行情|请求市场状态", L"40 行情|下载市场码表|2001",
                           L"50 行情|启动元数据保存线程", L"50 行情|启动虚拟品种会话初始化线程", L"50 行情|启动基本信息下载线程组",
                           L"40 行情|板块数据载入完成", L"50 行情|虚拟品种数据初始化完成", L"40 行情|启动板块数据初始化线程",
                           L"40 行情|期权基本数据下载完成", L"40 行情|启动期权数据初始化线程", L"40 行情|板块数据初始化完成",
                           L"40 行情|期权数据初始化完成", L"40 行情|财务数据下载完成", L"40 行情|期货基本数据下载完成",
                           L"40 行情|国债基本数据下载完成", L"40 行情|元数据保存完成", L"50 行情|设置扩展数据保存任务",
                           L"50 行情|恢复服务器自动重连", L"50 行情|切换至并发模式", L"50 行情|LoginBusinessOK|true",
                           L"50 行情|实时行情订阅关系重整", L"10 行情|数据下载及初始化完成" }));

    // The session's modes change before the first download and come back only at the end.
    const std::wstring sync = L"{\"Sync\":true}";
    EXPECT_EQ(journal.Starting(L"SetFlag"), (std::vector<std::wstring> { L"SetFlag 0", L"SetFlag 1" }));
    // LoginBusinessOK goes false before the mode changes and true only after both modes are
    // restored and the main fund subscription is made. Code that reads true can thus count on the
    // session being back in its normal modes. Rebuilding the market subscriptions comes after
    // that.
    EXPECT_LT(journal.Index(L"SetHighSpeedMode 1"), journal.Index(L"DownloadFile mbsysdnlst.ini public"));
    EXPECT_LT(journal.Index(L"SetInfoValue LoginBusinessOK false"), journal.Index(L"SetHighSpeedMode 1"));
    EXPECT_LT(journal.Index(L"SetFlag 1"), journal.Index(L"SetHighSpeedMode 0"));
    EXPECT_LT(journal.Index(L"SetHighSpeedMode 0"), journal.Index(L"SubscribeMainFund null null"));
    EXPECT_LT(journal.Index(L"SubscribeMainFund null null"), journal.Index(L"SetInfoValue LoginBusinessOK true"));
    EXPECT_LT(journal.Index(L"SetInfoValue LoginBusinessOK true"), journal.Index(L"ReinitMarketSubscriptions null"));
    EXPECT_EQ(journal.Starting(L"DownloadFile"),
              (std::vector<std::wstring> { L"DownloadFile mbsysdnlst.ini public", L"DownloadFile pub.json public",
                                           L"DownloadFile pub_block.ini public", L"DownloadFile mbsysdnlst.ini own",
                                           L"DownloadFile own_block.ini own" }));
    EXPECT_TRUE(fs::exists(root / "Cfg" / "pub.json"));
    EXPECT_TRUE(fs::exists(root / "Cfg" / "Block" / "own_block.ini"));
    // The templates are initialised again only after the last download, and the old tables are
    // cleared before the first stored table is loaded. Clearing any later would drop what had just
    // been loaded.
    EXPECT_LT(journal.Index(L"DownloadFile own_block.ini own"), journal.Index(L"Do {\"Function\":\"ReinitTemplateParser\"}"));
    EXPECT_LT(journal.Index(L"Do {\"Function\":\"ReinitTemplateParser\"}"), journal.Index(L"ResetMarkets"));
    EXPECT_LT(journal.Index(L"ResetMarkets"), journal.Index(L"LoadTables {\"MkInfoResume\":true}"));
    // Both markets' tables are loaded, while only 2001 is also checked with the server. The
    // summaries come before the tables they describe.
    EXPECT_EQ(journal.Starting(L"LoadTables"),
              (std::vector<std::wstring> { L"LoadTables {\"MkInfoResume\":true}", L"LoadTables {\"MkInfo\":true,\"NoClear\":true}",
                                           L"LoadTables {\"AllNameTableResumes\":true}",
                                           L"LoadTables {\"MarketID\":2000,\"NameTable\":true}",
                                           L"LoadTables {\"MarketID\":2001,\"NameTable\":true}" }));
    EXPECT_EQ(journal.Starting(L"CheckNameTable"), std::vector<std::wstring> { L"CheckNameTable 2001 " + sync });
    EXPECT_EQ(data->StateOf(2001), 2);
    // Workers: the blocks load before they are built, the option data after the option base data.
    EXPECT_LT(journal.Index(L"LoadUserMarket"), journal.Index(L"ReloadBlocks"));
    EXPECT_EQ(journal.Starting(L"FuturesBaseData"), std::vector<std::wstring> { L"FuturesBaseData [{\"MarketID\":2001}] " + sync });
    EXPECT_TRUE(journal.Starting(L"StockBaseData").empty());
    EXPECT_TRUE(journal.Has(L"ResetDataCenters"));
    EXPECT_TRUE(journal.Has(L"SaveTables"));
    EXPECT_LT(journal.Index(L"SaveTables"), journal.Index(L"BuildMainContractsBlock"));
    EXPECT_FALSE(journal.Has(L"LoadShortNames"));
    EXPECT_TRUE(journal.Has(L"QueueExtDataTask {\"Object\":\"ExtData\",\"Type\":\"SaveTask\"}"));
    // Looking up CUSTOM_BLOCK_ID_3 is the first call of the block pruning. It has to wait until
    // the tables are complete, or instruments not yet loaded would look as if they no longer
    // existed.
    EXPECT_LT(journal.Index(L"ReinitMarketSubscriptions null"), journal.Index(L"FindBlock CUSTOM_BLOCK_ID_3"));
    // Every worker was waited for (a slot keeps a worker that had ended before); the lists end empty.
    for (const auto* slot : { &component->blockLoadThread, &component->blockBuildingThread, &component->optionsInitThread,
                              &component->metaSaveThread, &component->vLoginThread })
        EXPECT_TRUE(!*slot || !(*slot)->IsRunning());
    EXPECT_TRUE(component->futuresThreads.empty() && component->stockThreads.empty());
}

TEST_F(NormalRun, ARunWhoseDownloadsFailStillReachesTheMarketsAndSucceeds)
{
    // Public: the second file is missing. Own: a long key, names of 31 and 32 units, a path
    // out of the folder, and a list that cannot be had at all on the second run below.
    session->Serve(true, L"mbsysdnlst.ini", "[MBSYSCFG]\r\na=pub.json\r\nb=missing.json\r\nc=third.json\r\n");
    session->Serve(true, L"third.json", "{}");
    const std::string name31(31, 'n'), name32(32, 'm');
    // The 1100-character key does not keep its value from being used. The 31-unit name is fetched,
    // while the 32-unit name and the two paths out of the folder lead to no request.
    session->Serve(false, L"mbsysdnlst.ini",
                   "[MBSYSCFG]\r\n" + std::string(1100, 'k') + "=" + name31 + "\r\nb=" + name32 +
                       "\r\nc=..\\Components\\libZRSvc.so\r\nd=../Components/libZRSvc.so\r\n");
    session->Serve(false, platform::Utf8ToWide(name31), "x");
    // The long name is served as well, so the lack of a request for it comes from its length and
    // not from a missing file.
    session->Serve(false, platform::Utf8ToWide(name32), "x");
    EXPECT_TRUE(Run());
    // The own list is requested although the public one broke off: a failure ends its own list and
    // not the download step.
    EXPECT_EQ(journal.Starting(L"DownloadFile"),
              (std::vector<std::wstring> { L"DownloadFile mbsysdnlst.ini public", L"DownloadFile pub.json public",
                                           L"DownloadFile missing.json public", L"DownloadFile mbsysdnlst.ini own",
                                           L"DownloadFile " + platform::Utf8ToWide(name31) + L" own" }));
    EXPECT_TRUE(fs::exists(root / "Cfg" / "pub.json"));
    EXPECT_FALSE(fs::exists(root / "Cfg" / "third.json"));
    const auto lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"40 行情|下载missing.json失败"), lines.end());
    EXPECT_EQ(Reports().back(), L"done");

    // Without any list on the server nothing else is fetched, and the run still succeeds.
    journal.Clear();
    fs::remove(root / "Cfg" / "mbsysdnlst.ini");
    const auto noList = Handle<BusinessSession>(new BusinessSession(journal));
    sessions->defaultSession = noList;
    EXPECT_TRUE(Run());
    EXPECT_EQ(journal.Starting(L"DownloadFile"),
              (std::vector<std::wstring> { L"DownloadFile mbsysdnlst.ini public", L"DownloadFile mbsysdnlst.ini own" }));
    const auto again = Lines();
    EXPECT_NE(std::find(again.begin(), again.end(), L"40 行情|下载mbsysdnlst.ini失败"), again.end());
}

TEST_F(NormalRun, ARelogingOmitsTheStoredSummariesAndResetsEveryNameTableState)
{
    // Market 2000 stays current only if the status answer says so again.
    session->onMarketStatus = [this] {
        // Market 2000 started in state 2, so reading 0 here proves that the reset happens before
        // the status request is answered.
        EXPECT_EQ(data->StateOf(2000), 0);
        EXPECT_EQ(data->StateOf(2001), 0);
    };
    EXPECT_TRUE(Run(true));
    const std::vector<int> steps = StepsOf(Reports());
    // The first four reports are the 8 and three 9s. What follows is 3, 16, 17, 4, 18, where a
    // first login has another 16 before the 3 for loading the stored summaries.
    EXPECT_EQ(std::vector<int>(steps.begin() + 4, steps.begin() + 9), (std::vector<int> { 3, 16, 17, 4, 18 }));
    EXPECT_EQ(journal.Starting(L"LoadTables"), std::vector<std::wstring> { L"LoadTables {\"MkInfo\":true,\"NoClear\":true}" });
    // The status answer does not set 2000 back to current, so both tables are checked with the
    // server, against one in a first login.
    EXPECT_EQ(journal.Starting(L"CheckNameTable").size(), 2u);
    // A new login traces 33 nodes, one fewer than the 34 of a first login.
    EXPECT_EQ(traces->Nodes().size(), 33u);
}

TEST_F(NormalRun, OptionalServicesAndTheShortNameSwitch)
{
    Remove(options);
    Remove(traces);
    Remove(subscriptions);
    container->UnregisterService(L"MemDataTree");
    globals->tree[L"行情配置"][L"系统.合约名称启用短名称"] = true;
    // The removed service's fake is given a bond market on purpose. If the run could still reach
    // it there would be work for it, so the empty "Bond" list shows that the absent service is
    // really left out.
    options->bondMarkets = { 2000 };
    EXPECT_TRUE(Run());
    EXPECT_TRUE(journal.Has(L"LoadShortNames"));
    EXPECT_TRUE(journal.Starting(L"Bond").empty());
    EXPECT_FALSE(journal.Has(L"ResetDataCenters"));
    EXPECT_FALSE(journal.Has(L"ReinitMarketSubscriptions null"));
    const auto lines = Lines();
    // The line is logged even without the subscription service, so it does not prove that the
    // subscriptions were rebuilt; only the journal entry does.
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"50 行情|实时行情订阅关系重整"), lines.end());
    // Without the shared data tree the worker for the virtual instruments is not created, and its
    // slot stays empty.
    EXPECT_FALSE(component->vLoginThread);
    EXPECT_EQ(Reports().back(), L"done");

    // A switch that is not a boolean reads false.
    globals->tree[L"行情配置"][L"系统.合约名称启用短名称"] = 1;
    EXPECT_FALSE(Veko::Login::ReadShortNameSwitch());
    Remove(globals);
    EXPECT_FALSE(Veko::Login::ReadShortNameSwitch());
}

TEST_F(NormalRun, WithoutItsServicesOrASessionTheRunEndsAtOnce)
{
    struct Case {
        const char* name;
        bool data;
        bool manager;
        bool session;
        std::vector<std::wstring> lines;
    };
    // The two services are looked up before the first log line, the default session after it. That
    // is why only the last row has a line.
    const Case cases[] = {
        { "no base quote data", false, true, true, {} },
        { "no session manager", true, false, true, {} },
        { "no default session", true, true, false, { L"40 行情|普通登录" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logger.lines.clear();
        if (!c.data) Remove(data);
        if (!c.manager) Remove(sessions);
        if (!c.session) sessions->defaultSession = {};
        EXPECT_FALSE(Run());
        EXPECT_TRUE(Reports().empty());
        EXPECT_TRUE(journal.Entries().empty());
        EXPECT_EQ(Lines(), c.lines);
        // Everything is put back after each row, so every row lacks exactly one thing.
        Add(data);
        Add(sessions);
        sessions->defaultSession = session;
    }
    EXPECT_TRUE(LoginSteps().empty());
}

TEST_F(NormalRun, TheVirtualInstrumentSessionIsNamedByTheSharedDataUnit)
{
    // This thread is never started. It only supplies the window handle and the flags that
    // BusinessRun needs.
    const Handle<Veko::Login::LoginThread> thread(new Veko::Login::LoginThread(HWND(), false, false));
    Veko::Login::BusinessRun run(*thread, *component);
    // Starts the worker and reads its session id from the component's slot. The text "none" stands
    // for a slot without such a thread, which keeps that case apart from a thread whose id is
    // null.
    const auto started = [&] {
        run.StartVirtualLogin();
        const auto* login = dynamic_cast<const Veko::Login::VLoginThread*>(component->vLoginThread.get());
        return login ? login->sessionId : Json::Value(L"none");
    };
    EXPECT_EQ(started(), Json::Value(L"V1"));
    // Without the member, or with a unit that holds no object, the thread has no session to log in.
    memDataTree->SetData(Json::Value(Json::objectValue));
    EXPECT_EQ(started(), Json::Value());
    memDataTree->SetData(Json::Value(L"Internal.Session.VStock"));
    EXPECT_EQ(started(), Json::Value());
    // The last worker is waited for before the objects it may use go out of scope.
    component->JoinThreadSlot(component->vLoginThread);
}

TEST_F(NormalRun, WithTheDialogGoneTheRunCompletesWithoutReports)
{
    window.Destroy();
    // Reporting to a destroyed window does not fail the run. The five downloads and five login
    // steps equal those of a full run, so neither depends on the dialog.
    EXPECT_TRUE(Run());
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(journal.Starting(L"DownloadFile").size(), 5u);
    EXPECT_EQ(LoginSteps().size(), 5u);
}

}  // namespace
