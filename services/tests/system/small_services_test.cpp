/*
 * Exercises two small in-memory services: one keeps an active stock plus a linked stock with its
 * text, the other a single flag. Each test makes its own service, so no state passes between them.
 * The checks go from the unset state to set values, and one test has two writer threads race a
 * reader, which also decides when the writers end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "sdk/core/Handle.h"
#include "system/ActiveStkService.h"
#include "system/UniversalService.h"

using Veko::STKPTR;
using Veko::Platform::ActiveStkService;
using Veko::Platform::UniversalService;
using Veko::Utility::Handle;

namespace {

void ExpectUnset(const STKPTR& stock)
{
    EXPECT_EQ(stock.MarketID, -1);
    EXPECT_EQ(stock.VKCode, L"");
    EXPECT_EQ(stock.Market, -1);
    EXPECT_EQ(stock.Serial, -1);
}

}  // namespace

TEST(ActiveStock, StartsUnsetAndKeepsWhatWasSet)
{
    Handle<ActiveStkService> service(new ActiveStkService);
    EXPECT_EQ(service->GetName(), L"Veko.Platform.Service.ActiveStkService");
    ExpectUnset(service->GetActiveStock());
    STKPTR linked;
    // Starts non-empty so that the empty result proves the getter overwrites its output.
    std::wstring linkage = L"old";
    service->GetLinkedStock(linked, linkage);
    ExpectUnset(linked);
    EXPECT_EQ(linkage, L"");

    service->SetActiveStock(STKPTR(1, L"IF2506", 7, 42));
    service->SetLinkedStock(STKPTR(2, L"rb2510", 3, 9), L"Group1");
    const STKPTR active = service->GetActiveStock();
    EXPECT_EQ(active.MarketID, 1);
    EXPECT_EQ(active.VKCode, L"IF2506");
    EXPECT_EQ(active.Market, 7);
    EXPECT_EQ(active.Serial, 42);
    service->GetLinkedStock(linked, linkage);
    EXPECT_EQ(linked.VKCode, L"rb2510");
    EXPECT_EQ(linked.Serial, 9);
    EXPECT_EQ(linkage, L"Group1");
}

// Each writer sets stocks whose four fields agree; a reader must never see a mix of two.
TEST(ActiveStock, ReadersNeverSeeHalfAnUpdate)
{
    Handle<ActiveStkService> service(new ActiveStkService);
    std::atomic<bool> stop { false };
    std::atomic<int> torn { 0 };
    std::vector<std::thread> threads;
    for (int w = 0; w < 2; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; !stop; ++i) {
                // Writer 0 stays within 0..999 and writer 1 within 1000000..1000999, so -1 still
                // means unset.
                const int n = w * 1000000 + i % 1000;
                // Length and letter both follow from n: 30 gives 22 times 'e', so a code from
                // another update shows.
                service->SetActiveStock(STKPTR(n, std::wstring(20 + n % 7, L'a' + n % 26), n, n));
                service->SetLinkedStock(STKPTR(n, L"x"), std::to_wstring(n));
            }
        });
    }
    threads.emplace_back([&] {
        for (int i = 0; i < 20000; ++i) {
            const STKPTR s = service->GetActiveStock();
            // Skips the unset stock, seen before the first write, whose empty code would not fit
            // the formula.
            if (s.MarketID != -1 && (s.Market != s.MarketID || s.Serial != s.MarketID ||
                                     s.VKCode != std::wstring(20 + s.MarketID % 7, L'a' + s.MarketID % 26))) {
                ++torn;
            }
            STKPTR linked;
            std::wstring text;
            service->GetLinkedStock(linked, text);
            if (linked.MarketID != -1 && text != std::to_wstring(linked.MarketID)) ++torn;
        }
        // Ends the writers, whose loops have no other exit; without it the joins below would hang.
        stop = true;
    });
    for (auto& t : threads) t.join();
    EXPECT_EQ(torn, 0);
}

TEST(UniversalFlag, StartsClearAndKeepsTheLastValue)
{
    Handle<UniversalService> service(new UniversalService);
    EXPECT_EQ(service->GetFullName(), L"Veko.Platform.Service.UniversalService.1");
    EXPECT_FALSE(service->GetFlag());
    service->SetFlag(true);
    EXPECT_TRUE(service->GetFlag());
    // Going back to false shows that the setter stores its argument and does not merely raise the
    // flag.
    service->SetFlag(false);
    EXPECT_FALSE(service->GetFlag());
}
