// Reloads on the message centres' threads while the search box's thread searches: every
// answer is whole, each result a consistent item, whichever list it came from.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "SearchFixture.h"
#include "sdk/component/MsgCenterAccess.h"

namespace concurrencytest {

using namespace managetest;
using namespace std::chrono_literals;

class SearchConcurrencyTest : public SearchTest {};

TEST_F(SearchConcurrencyTest, ReloadsWhileSearchingNeverTearAnAnswer)
{
    auto& data = SearchSources::Data();
    data.AddMarket(2000, L"上海期货交易所");
    for (int i = 0; i < 2000; ++i) {
        const std::wstring month = std::to_wstring(2000 + i);
        data.AddItem(2000, L"rb" + month, L"螺纹钢" + month);
    }
    auto service = MakeService();
    service->Data().LoadAll();

    std::atomic<bool> running { true };
    std::atomic<int> posts { 0 };
    std::thread poster([&] {
        while (running) {
            const auto slots = service->Data().ContractSlotMap();
            const auto pages = service->Data().PageItems();
            PostHPMsg(zrmanage::MsgMarketsReinitialised, nullptr, nullptr, {});
            PostJsonMsg(zrmanage::MsgDesktopCreated, Json::Value());
            ++posts;
            // The next pair once both were handled, so that the centres' queues stay short.
            while (running && (service->Data().ContractSlotMap() == slots || service->Data().PageItems() == pages))
                std::this_thread::yield();
        }
    });
    int searches = 0;
    const auto until = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < until || searches < 20) {
        for (const wchar_t* query : { L"rb", L"LW", L"螺纹", L"2" }) {
            const auto results = Query(*service, query);
            ASSERT_EQ(results.size(), 400u) << query;
            for (const auto& item : results) {
                ASSERT_EQ(item.Code.substr(0, 2), L"rb");
                ASSERT_EQ(item.Name, L"螺纹钢" + item.Code.substr(2));
                ASSERT_EQ(item.Target, item.Code);
                ASSERT_EQ(item.MarketID, 2000);
            }
        }
        ++searches;
    }
    running = false;
    poster.join();
    EXPECT_GT(posts.load(), 0);
}

}  // namespace concurrencytest
