// The worker threads of the post-login work over fakes: the one call each makes, and what
// each does without its service or with its run flag cleared.
#include <gtest/gtest.h>

#include "../support/BusinessStage.h"
#include "threads/WorkerThreads.h"

namespace {

using namespace logintest;
using Veko::Login::BaseDataLoadThread;
using Veko::Login::ThreadSlot;

class WorkerThreads : public BusinessStage {
protected:
    void RunToEnd(const ThreadSlot& thread)
    {
        thread->Start();
        thread->Join();
    }
};

TEST_F(WorkerThreads, BaseDataLoadsSendOnlyTheMarketAndASerialFlagForOptions)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* parameters;
    };
    const Case cases[] = {
        { L"StockBaseData", L"[{\"MarketID\":1000}]" },    { L"FuturesBaseData", L"[{\"MarketID\":1000}]" },
        { L"BondInfoData", L"[{\"MarketID\":1000}]" },     { L"BondValueData", L"[{\"MarketID\":1000}]" },
        { L"OptionBaseData", L"[{\"MarketID\":1000,\"SerialFlag\":1}]" },
    };
    for (const Case& c : cases) {
        RunToEnd(ThreadSlot(new BaseDataLoadThread(session, 1000, c.name)));
        EXPECT_EQ(journal.Entries().back(), std::wstring(c.name) + L" " + c.parameters + L" {\"Sync\":true}");
    }

    // A cleared run flag or an empty session: no request.
    const ThreadSlot stopped(new BaseDataLoadThread(session, 1000, L"StockBaseData"));
    stopped->RequestStop();
    RunToEnd(stopped);
    RunToEnd(ThreadSlot(new BaseDataLoadThread({}, 1000, L"StockBaseData")));
    EXPECT_EQ(journal.Entries().size(), std::size(cases));
}

TEST_F(WorkerThreads, EachOtherWorkerMakesItsOneCallOrNothingWithoutItsService)
{
    RunToEnd(ThreadSlot(new Veko::Login::BlockLoadThread));
    RunToEnd(ThreadSlot(new Veko::Login::BlockBuildingThread));
    RunToEnd(ThreadSlot(new Veko::Login::OptionsInitThread));
    RunToEnd(ThreadSlot(new Veko::Login::MetaSaveThread));
    EXPECT_EQ(journal.Entries(), (std::vector<std::wstring> { L"LoadUserMarket", L"ReloadBlocks", L"ResetDataCenters", L"SaveTables" }));

    Remove(data);
    Remove(options);
    for (ThreadSlot t : { ThreadSlot(new Veko::Login::BlockLoadThread), ThreadSlot(new Veko::Login::BlockBuildingThread),
                          ThreadSlot(new Veko::Login::OptionsInitThread), ThreadSlot(new Veko::Login::MetaSaveThread) })
        RunToEnd(t);
    EXPECT_EQ(journal.Entries().size(), 4u);
}

TEST_F(WorkerThreads, AWorkerThatEndsUnwaitedIsCollectedWithItsLastHandle)
{
    // Dropped while it runs, it runs to its end on its own; dropped after its end, it is
    // collected without a wait of its owner.
    std::atomic<bool> release { false };
    journal.SetHook([&](const std::wstring&) {
        while (!release) std::this_thread::sleep_for(1ms);
    });
    {
        ThreadSlot loose(new Veko::Login::MetaSaveThread);
        loose->Start();
    }
    release = true;
    EXPECT_TRUE(Eventually([&] { return journal.Has(L"SaveTables"); }));
    ThreadSlot ended(new Veko::Login::BlockLoadThread);
    ended->Start();
    EXPECT_TRUE(Eventually([&] { return !ended->IsRunning(); }));
    ended = {};
}

}  // namespace
