// The staged management component registers the search service before the shortcut service:
// found by name across the libraries, it searches what the shipped category file lists once a
// desktop is announced, and it goes with the component's Stop.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ManageInstallation.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/SearchServiceI.h"
#include "sdk/component/ServiceGetter.h"

namespace managetest {

namespace {

using namespace std::chrono_literals;
using Veko::Utility::Handle;

constexpr const wchar_t* SearchName = L"Veko.Platform.Service.Search";

Veko::Interface::SearchResults Search(Veko::Interface::SearchServiceI& service, const std::wstring& query)
{
    Veko::Interface::SearchResults results;
    std::int32_t id = -1;
    service.Search({}, query, id, results, {});
    return results;
}

TEST(ManageComponent, RegistersTheSearchServiceThatFindsTheShippedFunctionKeysAfterADesktopIsMade)
{
    auto& container = ManageInstallation::Get().Container();
    const auto registry = GetAPIMgr();
    ASSERT_TRUE(registry);
    ASSERT_TRUE(container.LoadComponent(L"ZRManage"));

    const auto search = Handle<Veko::Interface::SearchServiceI>::DynamicCast(registry->GetAPI(SearchName, 1));
    ASSERT_TRUE(search);
    EXPECT_TRUE(registry->GetAPI(L"Veko.Platform.Service.Search.1"));
    EXPECT_EQ(search->GetVersion(), 1);
    EXPECT_TRUE(search->GetProperties().empty());
    EXPECT_TRUE(Search(*search, L"RX").empty()) << "the index is empty until a desktop is made";

    PostJsonMsg(10000569, Json::Value());
    const auto until = std::chrono::steady_clock::now() + 30s;
    Veko::Interface::SearchResults found;
    while ((found = Search(*search, L"RX")).empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Code, L"RX");
    EXPECT_EQ(found[0].Target, L"ChangeCycle");
    EXPECT_EQ(found[0].Kind, 16);
    EXPECT_EQ(found[0].Score, 0);
    ASSERT_TRUE(found[0].Params);
    EXPECT_EQ(found[0].Params->at(L"Cycle"), L"KLine_Day");
    EXPECT_EQ(Search(*search, L"X").size(), 0u) << "function keys match at their start only";
    EXPECT_EQ(Search(*search, L"Y").size(), 1u);

    ASSERT_TRUE(container.UnloadComponent(L"ZRManage"));
    EXPECT_FALSE(registry->GetAPI(SearchName, 1));
    // The result keeps its parameters after the service is gone.
    EXPECT_EQ(found[0].Params->at(L"Cycle"), L"KLine_Day");
}

}  // namespace

}  // namespace managetest
