// The component's Stop at points all through a post-login run over fakes: with the run held
// inside a call (of the login thread or of a worker it may be waiting for) until it is told
// to stop, Stop must return, every thread must have ended and the run must not go on past its
// next check. Meant to run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <future>

#include "../support/BusinessStage.h"

namespace {

using namespace logintest;
using Veko::Login::LoginThread;
using Veko::Login::ThreadSlot;

// Holds the first call that starts with `point` until the login thread's run flag is cleared.
class Gate {
public:
    explicit Gate(std::wstring point) : m_point(std::move(point)) {}

    void At(const std::wstring& entry, const Handle<LoginThread>& thread)
    {
        if (m_point.empty() || !entry.starts_with(m_point) || m_passed.exchange(true)) return;
        {
            std::lock_guard guard(m_lock);
            m_reached = true;
        }
        m_changed.notify_all();
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (thread->ShouldRun() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    }
    bool WaitReached()
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, 10s, [&] { return m_reached; });
    }

private:
    const std::wstring m_point;
    std::atomic<bool> m_passed { false };
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_reached { false };
};

class StopPoints : public BusinessStage, public ::testing::WithParamInterface<const wchar_t*> {
protected:
    StopPoints()
    {
        data->AddMarket(2000, 0, 2, 5);
        data->AddMarket(2001, 0, 0, 3);
        data->blocks[L"CUSTOM_BLOCK_RECENT_VIEW"] = Handle<Veko::Block>(new Veko::Block);
        session->Serve(true, L"mbsysdnlst.ini", "[MBSYSCFG]\r\na=pub.json\r\n");
        session->Serve(true, L"pub.json", "{}");
        session->Serve(false, L"mbsysdnlst.ini", "[MBDATAFILE]\r\nb=own.ini\r\n");
        session->Serve(false, L"own.ini", "[x]");
        Json::Value markets(Json::arrayValue);
        markets.append(2000);
        markets.append(2001);
        SetTree(L"jpath://KRLP/Veko/Quote/Common/MarketCollections/期货", markets);
        SetTree(L"jpath://KRLP/Veko/Quote/Common/MarketCollections/国内股票", markets);
        options->optionMarkets = { 2000 };
        options->bondMarkets = { 2001 };
    }

    // Stop on the test thread, as the container calls it; a hang ends the program.
    void StopWithin(std::chrono::seconds limit)
    {
        auto stopped = std::async(std::launch::async, [&] { return component->Stop(); });
        if (stopped.wait_for(limit) != std::future_status::ready) {
            ADD_FAILURE() << "Stop did not return";
            std::_Exit(1);
        }
        EXPECT_TRUE(stopped.get());
    }
    void ExpectNothingRuns()
    {
        for (const ThreadSlot* slot : { &component->blockLoadThread, &component->blockBuildingThread, &component->optionsInitThread,
                                        &component->metaSaveThread, &component->vLoginThread, &component->loginThread })
            EXPECT_TRUE(!*slot || !(*slot)->IsRunning());
        for (const auto* list : { &component->bondThreads, &component->optionThreads, &component->stockThreads, &component->futuresThreads })
            EXPECT_TRUE(list->empty());
        EXPECT_FALSE(thread->IsRunning());
    }

    Handle<LoginThread> thread { new LoginThread(window.Handle(), false, false) };
};

TEST_P(StopPoints, StopReturnsAndTheRunEndsAtItsNextCheck)
{
    const std::wstring point = GetParam();
    Gate gate(point == L"before" || point == L"after" ? L"" : point);
    journal.SetHook([&](const std::wstring& entry) { gate.At(entry, thread); });
    ASSERT_TRUE(component->Start());
    component->PutLoginThread(thread);
    thread->Start();
    if (point == L"after") {
        ASSERT_TRUE(Eventually([&] { return !thread->IsRunning(); }));
    } else if (point != L"before") {
        ASSERT_TRUE(gate.WaitReached()) << platform::WideToUtf8(point);
    }
    StopWithin(30s);
    ExpectNothingRuns();

    // After the last check (before the short names) a run completes; a run stopped before it
    // never gives the session back its normal mode.
    const bool completes = point == L"after" || point == L"BuildMainContractsBlock" || point == L"SubscribeMainFund" ||
                           point == L"ReinitMarketSubscriptions" || point == L"FindBlock CUSTOM_BLOCK_RECENT_VIEW";
    const auto states = normal->Of(10000103);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].payload[L"State"], Json::Value(completes ? L"Login" : L"Logout"));
    EXPECT_EQ(journal.Has(L"SetFlag 1"), completes);
    EXPECT_EQ(journal.Has(L"SetInfoValue LoginBusinessOK true"), completes);
}

INSTANTIATE_TEST_SUITE_P(AllThroughTheRun, StopPoints,
                         ::testing::Values(L"before", L"DownloadFile mbsysdnlst.ini public", L"DownloadFile pub.json",
                                           L"DownloadFile mbsysdnlst.ini own", L"DownloadFile own.ini", L"Do ",
                                           L"ResetMarkets", L"LoadUserMarket", L"RequestNameTables",
                                           L"RequestNameTableStatus", L"CheckNameTable 2001", L"SaveTables",
                                           L"StockBaseData", L"FuturesBaseData", L"OptionBaseData", L"BondValueData",
                                           L"ReloadBlocks", L"ResetDataCenters", L"BuildMainContractsBlock",
                                           L"SubscribeMainFund", L"ReinitMarketSubscriptions",
                                           L"FindBlock CUSTOM_BLOCK_RECENT_VIEW", L"after"));

class WorkerWait : public StopPoints {};

TEST_F(WorkerWait, AClearedRunFlagDuringAWorkerWaitEndsTheRunAtTheNextCheck)
{
    // The metadata are saved last: the run waits for them, is told to stop meanwhile, finishes
    // the wait with its line and goes no further.
    journal.SetHook([&](const std::wstring& entry) {
        if (entry != L"SaveTables") return;
        // Trace node 28 comes just before the run starts to wait for this worker.
        const auto waiting = [&] {
            for (const auto& node : traces->Nodes())
                if (std::get<2>(node) == 28) return true;
            return false;
        };
        while (!waiting()) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(100ms);
        thread->RequestStop();
    });
    component->PutLoginThread(thread);
    EXPECT_FALSE(Veko::Login::RunLoginBusiness(*thread));
    const auto lines = Lines();
    EXPECT_EQ(lines.back(), L"40 行情|元数据保存完成");
    EXPECT_FALSE(journal.Has(L"BuildMainContractsBlock"));
    EXPECT_EQ(Reports().back(), L"6");
}

}  // namespace
