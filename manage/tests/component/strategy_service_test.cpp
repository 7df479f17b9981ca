// The staged management component publishes the strategy manager service before the search
// service, and its Stop shuts the manager down while the service stays registered.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ManageInstallation.h"
#include "platform/codec.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/StrategyListI.h"
#include "sdk/component/StrategyMgrSvcI.h"

namespace managetest {

namespace {

using Veko::Utility::Handle;

constexpr const wchar_t* StrategyName = L"Veko.Platform.Service.StrategyMgrSvr";

// Asks the registry, as the search service's announcement arrives, whether the strategy
// manager service was registered before it.
class SearchAnnouncement : public Veko::Kernel::MsgHandler {
public:
    SearchAnnouncement() { AddHPMsg(Veko::Interface::MsgApiRegistered); }
    void OnHPMsg(std::uint32_t, void* data, const Json::Value&) override
    {
        const auto* record = static_cast<const Veko::Interface::ApiMsgRecord*>(data);
        if (!record || record->name != L"Veko.Platform.Service.Search") return;
        strategiesFirst = GetAPIMgr()->HasAPI(StrategyName) ? 1 : 0;
    }
    std::atomic<int> strategiesFirst { -1 };
};

TEST(ManageComponent, PublishesTheStrategyManagerBeforeTheSearchServiceAndShutsItDownAtStop)
{
    auto& container = ManageInstallation::Get().Container();
    const auto registry = GetAPIMgr();
    ASSERT_TRUE(registry);
    const std::filesystem::path catalogue = ManageInstallation::Get().Root() / "Cfg" / "Strategy" / "stgyCfg.json";
    std::filesystem::create_directories(catalogue.parent_path());
    std::ofstream(catalogue) << R"({"StgyGroupList": [{"GroupName": "示例", "StgyItems": [{"Name": "X", "Index": 4}]}]})";

    Handle<SearchAnnouncement> announcement(new SearchAnnouncement());
    ASSERT_TRUE(container.LoadComponent(L"ZRManage"));
    const auto service = Handle<Veko::Interface::StrategyMgrSvcI>::DynamicCast(registry->GetAPI(StrategyName, 1));
    ASSERT_TRUE(service) << "found across the libraries by name and by interface";
    EXPECT_EQ(registry->GetAPI(std::wstring(StrategyName) + L".1"), registry->GetAPI(StrategyName, 1));
    EXPECT_EQ(service->GetProperties().at(L"Text"), L"策略管理");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (announcement->strategiesFirst.load() < 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    EXPECT_EQ(announcement->strategiesFirst.load(), 1);
    announcement->RemoveAllMsgs();

    ASSERT_NE(service->GetStrategyList(), nullptr);
    EXPECT_EQ(service->GetStrategyList()->GetItemId(L"X"), 65540);
    EXPECT_FALSE(service->CreateInstance(L"X", Json::Value()).empty());

    ASSERT_TRUE(container.UnloadComponent(L"ZRManage"));
    EXPECT_EQ(registry->GetAPI(StrategyName, 1), Handle<Veko::Interface::ServiceInterfaceI>(service));
    // A call through it reaches a new manager that was never started.
    EXPECT_EQ(service->GetStrategyList()->GetItemId(L"X"), 0);
    EXPECT_EQ(service->CreateInstance(L"X", Json::Value()), L"");
    EXPECT_EQ(service->GetInstance(L"anything"), nullptr);
}

}  // namespace

}  // namespace managetest
