#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../shellkit/ShellTestKit.h"
#include "msgproxy/MsgProxyMgrSvc.h"
#include "sdk/window/MsgFilter.h"

using shellkit::ContainerScope;
using Veko::Interface::MsgFilterI;
using Veko::Interface::MsgHandlerI;
using Veko::Interface::MsgProxyI;
using Veko::Platform::MsgProxyMgrSvc;
using Veko::Utility::Handle;

namespace {

class TestFilter : public Veko::Kernel::MsgFilter {
public:
    TestFilter(std::int32_t answer, std::vector<std::uint32_t> normal = {}, std::vector<std::uint32_t> hp = {})
        : answer(answer), normalIds(std::move(normal)), hpIds(std::move(hp))
    {
    }
    std::vector<std::uint32_t> GetFilteredMsgIds() override { return normalIds; }
    std::int32_t FilterMsg(std::uint32_t, const Json::Value&, const Json::Value&) override { return answer; }
    std::vector<std::uint32_t> GetFilteredIds() override { return hpIds; }
    std::int32_t Filter(std::uint32_t, void*, const Json::Value&) override { return answer; }

    std::int32_t answer;
    std::vector<std::uint32_t> normalIds;
    std::vector<std::uint32_t> hpIds;
};

struct Received {
    std::uint32_t msgId;
    Json::Value payload;
    void* data;
    Json::Value extra;
};

class Client : public MsgHandlerI {
public:
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override
    {
        received.push_back({ msgId, {}, data, extra });
    }
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override
    {
        received.push_back({ msgId, payload, nullptr, extra });
    }
    std::vector<Received> received;
};

class Proxies : public testing::Test {
protected:
    ~Proxies() override { m_manager->OnStop(); }

    Handle<MsgProxyI> MakeProxy()
    {
        auto proxy = m_manager->CreateMsgProxy(Json::Value());
        proxy->SetClient(m_client);
        return proxy;
    }
    // "Register 1" and "Unregister 1" entries of a centre's log.
    template <class Centre>
    static std::vector<std::string> Registrations(const Centre& centre)
    {
        std::vector<std::string> entries;
        for (const auto& message : centre.log)
            if (message.operation == "Register" || message.operation == "Unregister")
                entries.push_back(message.operation + " " + std::to_string(message.msgId));
        return entries;
    }

    ContainerScope m_kit;
    Handle<MsgProxyMgrSvc> m_manager { new MsgProxyMgrSvc };
    Handle<Client> m_client { new Client };
};

TEST_F(Proxies, TheFirstFilterSayingYesPassesOtherwiseAnyNoDrops)
{
    struct Case {
        std::vector<std::int32_t> answers;
        bool passes;
    };
    const std::vector<Case> cases { { { 0, -1, 1 }, true }, { { 0, -1 }, false }, { { 0, 0 }, true },
                                    { {}, true }, { { -1 }, false }, { { 1, -1 }, true } };
    for (const Case& item : cases) {
        const auto proxy = MakeProxy();
        proxy->AddMsg(7, Json::Value());
        proxy->AddHPMsg(8, Json::Value());
        for (const std::int32_t answer : item.answers) proxy->AddFilter(Handle<MsgFilterI>(new TestFilter(answer)));
        m_client->received.clear();

        m_kit.normal->Send(7, Json::Value(1), nullptr);
        int data = 0;
        m_kit.highPerformance->Send(8, &data, {}, nullptr);
        EXPECT_EQ(m_client->received.size(), item.passes ? 2u : 0u) << ::testing::PrintToString(item.answers);
        proxy->UnregisterAll();
    }
}

TEST_F(Proxies, ClientsGetTheProxysUserDataWithEveryMessage)
{
    const auto proxy = MakeProxy();
    proxy->AddMsg(7, Json::Value());
    proxy->AddHPMsg(8, Json::Value());
    m_kit.normal->Send(7, Json::Value(L"body"), nullptr);
    ASSERT_EQ(m_client->received.size(), 1u);
    EXPECT_TRUE(m_client->received[0].extra.isMember(L"UserData"));
    EXPECT_TRUE(m_client->received[0].extra[L"UserData"].isNull());
    EXPECT_EQ(m_client->received[0].payload.asString(), L"body");

    Json::Value userData;
    userData[L"Strategy"] = 3;
    proxy->SetUserData(userData);
    EXPECT_EQ(proxy->GetUserData(), userData);
    int data = 0;
    m_kit.highPerformance->Send(8, &data, {}, nullptr);
    ASSERT_EQ(m_client->received.size(), 2u);
    EXPECT_EQ(m_client->received[1].data, &data);
    EXPECT_EQ(m_client->received[1].extra[L"UserData"], userData);

    proxy->SetClient({});
    EXPECT_FALSE(proxy->GetClient());
    m_kit.normal->Send(7, Json::Value(), nullptr);
    EXPECT_EQ(m_client->received.size(), 2u);
}

TEST_F(Proxies, FiltersDecideWhichIdsAreSubscribed)
{
    const auto proxy = MakeProxy();
    const Handle<MsgFilterI> first(new TestFilter(0, { 1, 2 }, { 11 }));
    const Handle<MsgFilterI> second(new TestFilter(0, { 2, 3 }, { 12 }));
    proxy->AddFilter(first);
    EXPECT_EQ(Registrations(*m_kit.normal), std::vector<std::string>({ "Register 1", "Register 2" }));

    m_kit.normal->log.clear();
    m_kit.highPerformance->log.clear();
    proxy->AddFilter(second);
    proxy->RemoveFilter(first);
    EXPECT_EQ(Registrations(*m_kit.normal), std::vector<std::string>({ "Register 3", "Unregister 1" }));
    EXPECT_EQ(Registrations(*m_kit.highPerformance), std::vector<std::string>({ "Register 12", "Unregister 11" }));
    EXPECT_EQ(m_kit.normal->Registrations(1), 0u);
    EXPECT_EQ(m_kit.normal->Registrations(2), 1u);

    proxy->ClearFilters();
    EXPECT_EQ(m_kit.normal->Registrations(2), 0u);
    EXPECT_EQ(m_kit.normal->Registrations(3), 0u);
    EXPECT_EQ(m_kit.highPerformance->Registrations(12), 0u);
}

TEST_F(Proxies, OwnMessagesDoNotComeBackAnonymousOnesDo)
{
    const auto proxy = MakeProxy();
    proxy->AddMsg(7, Json::Value());
    proxy->AddHPMsg(8, Json::Value());

    proxy->PostMsg(7, Json::Value(1), false);
    proxy->SendMsg(7, Json::Value(2), false);
    proxy->PostHPMsg(8, nullptr, {}, false);
    proxy->SendHPMsg(8, nullptr, {}, false);
    m_kit.normal->Deliver();
    m_kit.highPerformance->Deliver();
    EXPECT_TRUE(m_client->received.empty());

    proxy->PostMsg(7, Json::Value(1), true);
    proxy->SendMsg(7, Json::Value(2), true);
    Json::Value moved(L"moved");
    proxy->PostMsgMove(7, std::move(moved), true);
    proxy->PostHPMsg(8, nullptr, {}, true);
    proxy->SendHPMsg(8, nullptr, {}, true);
    m_kit.normal->Deliver();
    m_kit.highPerformance->Deliver();
    std::vector<std::uint32_t> ids;
    for (const auto& message : m_client->received) ids.push_back(message.msgId);
    EXPECT_EQ(ids, std::vector<std::uint32_t>({ 7, 8, 7, 7, 8 }));
    EXPECT_EQ(m_client->received[3].payload.asString(), L"moved");
}

TEST_F(Proxies, ProxiesAreFoundByTheirUuid)
{
    const auto first = MakeProxy();
    const auto second = MakeProxy();
    const Json::Value id = first->GetID();
    ASSERT_TRUE(id.isString());
    EXPECT_EQ(id.asString().size(), 36u);
    EXPECT_EQ(second->GetID().asString().size(), 36u);
    EXPECT_NE(id, second->GetID());
    EXPECT_EQ(m_manager->GetMsgProxy(id), first);

    for (const Json::Value& unknown : { Json::Value(), Json::Value(5), Json::Value(L"nope"), Json::Value(Json::arrayValue) }) {
        EXPECT_FALSE(m_manager->GetMsgProxy(unknown));
        m_manager->RemoveMsgProxy(unknown);
    }
    EXPECT_EQ(m_manager->GetMsgProxy(second->GetID()), second);
}

TEST_F(Proxies, ARemovedProxyKeepsItsSubscriptionsUntilItUnregisters)
{
    const auto proxy = MakeProxy();
    proxy->AddMsg(7, Json::Value());
    m_manager->RemoveMsgProxy(proxy->GetID());
    EXPECT_FALSE(m_manager->GetMsgProxy(proxy->GetID()));
    m_kit.normal->Send(7, Json::Value(), nullptr);
    EXPECT_EQ(m_client->received.size(), 1u);

    proxy->UnregisterAll();
    m_kit.normal->Send(7, Json::Value(), nullptr);
    EXPECT_EQ(m_client->received.size(), 1u);
    EXPECT_EQ(m_kit.normal->Registrations(7), 0u);
}

TEST_F(Proxies, StoppingTheManagerUnregistersEveryProxy)
{
    const auto first = MakeProxy();
    const auto second = MakeProxy();
    first->AddMsg(7, Json::Value());
    second->AddHPMsg(8, Json::Value());
    second->RemoveHPMsg(9);
    m_manager->OnStop();
    EXPECT_EQ(m_kit.normal->Registrations(7), 0u);
    EXPECT_EQ(m_kit.highPerformance->Registrations(8), 0u);
    EXPECT_FALSE(m_manager->GetMsgProxy(first->GetID()));
}

TEST_F(Proxies, FiltersByNameAreLookedUpInTheContainer)
{
    const auto proxy = MakeProxy();
    m_kit.container->RegisterService(L"Db.1234", Handle<MsgFilterI>(new TestFilter(-1, { 5 })));
    m_kit.container->RegisterService(L"NotAFilter", Handle<Veko::Utility::Shared>(new Veko::Utility::Shared));

    for (const Json::Value& name : { Json::Value(L"NotAFilter"), Json::Value(L"Unknown"), Json::Value(3), Json::Value() })
        proxy->AddFilterByName(name);
    EXPECT_TRUE(Registrations(*m_kit.normal).empty());

    proxy->AddFilterByName(Json::Value(L"Db.1234"));
    EXPECT_EQ(m_kit.normal->Registrations(5), 1u);
    m_kit.normal->Send(5, Json::Value(), nullptr);
    EXPECT_TRUE(m_client->received.empty()) << "the filter drops it";

    proxy->RemoveFilterByName(Json::Value(L"NotAFilter"));
    EXPECT_EQ(m_kit.normal->Registrations(5), 1u);
    proxy->RemoveFilterByName(Json::Value(L"Db.1234"));
    EXPECT_EQ(m_kit.normal->Registrations(5), 0u);
}

TEST_F(Proxies, PropertiesDescribeTheManager)
{
    const auto properties = m_manager->GetProperties();
    EXPECT_EQ(properties.at(L"Name"), L"消息代理管理");
    EXPECT_EQ(properties.at(L"Description"),
              L"创建、访问及管理消息代理。消息代理可以实现消息的定向转发。主要用于支持消息的订阅和响应分开进行的需求。");
}

TEST(ProxiesWithoutCentres, NothingIsRegisteredOrRecorded)
{
    Handle<MsgProxyMgrSvc> manager(new MsgProxyMgrSvc);
    const auto proxy = manager->CreateMsgProxy(Json::Value());
    proxy->AddMsg(7, Json::Value());
    proxy->PostMsg(7, Json::Value(), false);
    proxy->AddFilter(Handle<MsgFilterI>(new TestFilter(1, { 1 })));
    proxy->AddFilterByName(Json::Value(L"X"));
    proxy->UnregisterAll();

    // With centres again, the proxy has nothing to unregister.
    ContainerScope kit;
    proxy->UnregisterAll();
    EXPECT_TRUE(kit.normal->log.empty());
    manager->OnStop();
}

}  // namespace
