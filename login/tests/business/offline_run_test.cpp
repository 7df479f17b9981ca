// The offline sequence over fakes: everything from what is stored, no session, and a result
// that never reports a logged-in quote session.
#include <gtest/gtest.h>

#include "../support/BusinessStage.h"

namespace {

using namespace logintest;

class OfflineRun : public BusinessStage {
protected:
    OfflineRun()
    {
        data->AddMarket(2000, 0, 2, 0, 7);
        sessions->defaultSession = {};
    }
};

TEST_F(OfflineRun, LoadsWhatIsStoredReportsItsEndAndAnnouncesALogout)
{
    const Handle<Veko::Login::LoginThread> thread(new Veko::Login::LoginThread(window.Handle(), false, true));
    thread->Start();
    thread->Join();
    EXPECT_EQ(normal->Of(10000103).back().payload, Veko::Login::QuoteLoginState(false, false));

    EXPECT_EQ(Reports(), (std::vector<std::wstring> { L"8", L"16", L"3", L"17", L"18 2000", L"15", L"19", L"7", L"done" }));
    EXPECT_EQ(LoginSteps(), (std::vector<std::wstring> { L"DownloadMkInfosOK", L"DownloadNameTablesOK", L"BlockAllOK", L"DataAllOK" }));
    EXPECT_EQ(Lines(), (std::vector<std::wstring> {
                           L"40 行情|脱机浏览", L"40 行情|启动板块数据初始化线程", L"50 行情|清除行情数据", L"40 行情|载入元数据",
                           L"50 行情|启动虚拟品种会话初始化线程", L"40 行情|板块数据载入完成", L"50 行情|虚拟品种会话初始化完成",
                           L"40 行情|启动板块数据初始化线程", L"40 行情|板块数据初始化完成", L"40 行情|期权数据初始化完成",
                           L"10 行情|脱机浏览登录完成" }));
    // No session is used, no trace is kept, nothing is downloaded, saved or pruned.
    for (const wchar_t* call : { L"Set", L"Request", L"CheckNameTable", L"DownloadFile", L"Do ", L"SaveTables", L"FindBlock",
                                 L"QueueExtDataTask", L"BuildMainContractsBlock", L"LoadShortNames", L"ReinitMarketSubscriptions" })
        EXPECT_TRUE(journal.Starting(call).empty()) << platform::WideToUtf8(call);
    EXPECT_TRUE(sessions->Journal().empty());
    EXPECT_TRUE(traces->Nodes().empty());
    EXPECT_EQ(HPPosts(40004), 0u);
    // The option data were initialised before the run reported its end.
    EXPECT_TRUE(journal.Has(L"ResetDataCenters"));
    EXPECT_TRUE(journal.Has(L"ReloadBlocks"));
    EXPECT_LT(journal.Index(L"ResetMarkets"), journal.Index(L"LoadTables {\"MkInfoResume\":true}"));
    EXPECT_FALSE(component->optionsInitThread && component->optionsInitThread->IsRunning());
}

TEST_F(OfflineRun, AStopDuringTheOptionInitialisationEndsTheRunBeforeItsEnd)
{
    // The option initialisation is under way when the run is told to stop.
    const Handle<Veko::Login::LoginThread> thread(new Veko::Login::LoginThread(window.Handle(), false, true));
    journal.SetHook([&](const std::wstring& entry) {
        if (entry == L"ResetDataCenters") thread->RequestStop();
    });
    EXPECT_FALSE(Veko::Login::RunLoginBusiness(*thread));
    const auto reports = Reports();
    EXPECT_EQ(std::count(reports.begin(), reports.end(), L"done"), 0);
    const auto steps = LoginSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), L"BlockAllOK"), 0);
}

}  // namespace
