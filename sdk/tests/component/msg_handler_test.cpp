#include <gtest/gtest.h>

#include <algorithm>

#include "ComponentFakes.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/MsgHandler.h"

using componenttest::ContainerGlobalScope;
using componenttest::FakeContainer;
using componenttest::RecordingHPMsgCenter;
using componenttest::RecordingMsgCenter;
using Veko::Interface::MsgRecycleI;
using Veko::Kernel::MsgHandler;
using Veko::Utility::Handle;

namespace {

class NullRecycler : public MsgRecycleI {
public:
    void Recycle(std::uint32_t, void*) override {}
};

class Messaging : public testing::Test {
protected:
    Messaging() { m_container->running = true; }
    // The centre getters' caches are shared by all tests: let them drop this test's centres.
    ~Messaging() override
    {
        m_container->running = false;
        GetNormalMsgCenter();
        GetHPMsgCenter();
    }

    void AddCentres()
    {
        m_container->RegisterService(NormalMsgCenterName, m_normal);
        m_container->RegisterService(HPMsgCenterName, m_hp);
    }

    std::vector<std::string> Operations(const std::vector<componenttest::CentreCall>& calls)
    {
        std::vector<std::string> operations;
        for (const auto& call : calls) operations.push_back(call.operation + " " + std::to_string(call.msgId));
        return operations;
    }

    Handle<FakeContainer> m_container { new FakeContainer };
    Handle<RecordingMsgCenter> m_normal { new RecordingMsgCenter };
    Handle<RecordingHPMsgCenter> m_hp { new RecordingHPMsgCenter };
    ContainerGlobalScope m_scope { m_container.get() };
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(Messaging, AddWithoutCentreRecordsNothing)
{
    Handle<MsgHandler> handler(new MsgHandler);
    handler->AddMsg(7);
    handler->AddHPMsg(8);
    AddCentres();
    handler->RemoveAllMsgs();
    EXPECT_TRUE(m_normal->calls.empty());
    EXPECT_TRUE(m_hp->calls.empty());
    EXPECT_EQ(handler->GetRef(), 1);
}

TEST_F(Messaging, RegistrationsReachTheirCentreAndRemoveAllEmptiesBoth)
{
    AddCentres();
    Handle<MsgHandler> handler(new MsgHandler);
    handler->AddMsg(1);
    handler->AddMsg(2);
    handler->AddHPMsg(3);
    EXPECT_EQ(handler->GetRef(), 4) << "each registration holds a reference";
    EXPECT_EQ(m_normal->calls[0].handler, handler.get());

    handler->RemoveMsg(1);
    handler->RemoveHPMsg(3);
    EXPECT_EQ(handler->GetRef(), 2);
    handler->AddHPMsg(4);
    handler->RemoveAllMsgs();
    EXPECT_EQ(handler->GetRef(), 1);
    EXPECT_EQ(Operations(m_normal->calls), (Strings { "Register 1", "Register 2", "Unregister 1", "Unregister 2" }));
    EXPECT_EQ(Operations(m_hp->calls), (Strings { "Register 3", "Unregister 3", "Register 4", "Unregister 4" }));

    handler->RemoveAllMsgs();
    EXPECT_EQ(m_normal->calls.size(), 4u);
    EXPECT_EQ(m_hp->calls.size(), 4u);
}

TEST_F(Messaging, RemoveAllKeepsTheSetOfAMissingCentre)
{
    AddCentres();
    Handle<MsgHandler> handler(new MsgHandler);
    handler->AddMsg(1);
    handler->AddHPMsg(2);
    m_container->running = false;  // look the centres up afresh from now on
    m_container->UnregisterService(HPMsgCenterName);
    handler->RemoveAllMsgs();
    EXPECT_EQ(Operations(m_hp->calls), (Strings { "Register 2" }));

    m_container->RegisterService(HPMsgCenterName, m_hp);
    handler->RemoveAllMsgs();
    EXPECT_EQ(Operations(m_hp->calls), (Strings { "Register 2", "Unregister 2" }));
    EXPECT_EQ(Operations(m_normal->calls), (Strings { "Register 1", "Unregister 1" }));
}

TEST_F(Messaging, TheLastRegistrationMayBeTheOnlyOwner)
{
    AddCentres();
    MsgHandler* handler = new MsgHandler;
    handler->AddMsg(1);
    handler->AddHPMsg(2);
    handler->RemoveMsg(1);
    EXPECT_EQ(handler->GetRef(), 1);
    handler->RemoveHPMsg(2);  // the object ends here, after its sets were updated
    EXPECT_EQ(m_hp->registered[2].size(), 0u);
}

TEST_F(Messaging, CentreGettersKeepTheCentreWhileRunning)
{
    AddCentres();
    EXPECT_EQ(GetNormalMsgCenter().get(), m_normal.get());
    EXPECT_EQ(GetHPMsgCenter().get(), m_hp.get());
    const int lookups = m_container->serviceLookups;
    GetNormalMsgCenter();
    GetHPMsgCenter();
    EXPECT_EQ(m_container->serviceLookups, lookups);

    m_container->running = false;
    EXPECT_EQ(GetNormalMsgCenter().get(), m_normal.get());
    EXPECT_EQ(GetNormalMsgCenter().get(), m_normal.get());
    EXPECT_EQ(m_container->serviceLookups, lookups + 2);
    {
        ContainerGlobalScope none(nullptr);
        EXPECT_FALSE(GetNormalMsgCenter());
        EXPECT_FALSE(GetHPMsgCenter());
    }
}

TEST_F(Messaging, PostingAndSendingReachTheCentres)
{
    AddCentres();
    Handle<MsgHandler> sender(new MsgHandler);
    Handle<MsgRecycleI> recycler(new NullRecycler);
    const Json::Value payload(L"p");
    int data = 0;

    PostJsonMsg(10, payload);
    Json::Value taken(L"t");
    PostJsonMsgMove(11, std::move(taken));
    Json::Value takenFromSender(L"s");
    PostJsonMsgMove(12, std::move(takenFromSender), sender.get());
    SendJsonMsg(13, payload);
    PostHPMsg(14, &data, sender.get(), recycler);

    EXPECT_EQ(Operations(m_normal->calls), (Strings { "Post(copy) 10", "Post(take) 11", "Post(take) 12", "Send 13" }));
    EXPECT_EQ(payload, Json::Value(L"p"));
    EXPECT_TRUE(taken.isNull());
    EXPECT_EQ(m_normal->calls[1].payload, Json::Value(L"t"));
    EXPECT_EQ(m_normal->calls[0].handler, nullptr);
    EXPECT_EQ(m_normal->calls[1].handler, nullptr);
    EXPECT_EQ(m_normal->calls[2].handler, sender.get());
    EXPECT_EQ(m_normal->calls[3].handler, nullptr);
    ASSERT_EQ(m_hp->calls.size(), 1u);
    EXPECT_EQ(m_hp->calls[0].operation, "PostAsync");
    EXPECT_EQ(m_hp->calls[0].data, &data);
    EXPECT_EQ(m_hp->calls[0].handler, sender.get());
    EXPECT_EQ(m_hp->calls[0].recycler, recycler.get());
}

TEST_F(Messaging, WithoutCentresNothingIsPostedAndPayloadsStay)
{
    Json::Value taken(L"t");
    PostJsonMsgMove(11, std::move(taken));
    PostJsonMsg(10, Json::Value(1));
    SendJsonMsg(13, Json::Value(1));
    PostHPMsg(14, nullptr, nullptr, Handle<MsgRecycleI>());
    EXPECT_EQ(taken, Json::Value(L"t"));
    EXPECT_TRUE(m_normal->calls.empty());
    EXPECT_TRUE(m_hp->calls.empty());
}

// A poster that asks leaves its payload unmade on a "no": that answer comes only from a centre
// that says so, or when there is no centre to post to.
TEST_F(Messaging, ListenedIsTheCentresAnswerAndNoWithoutACentre)
{
    class DeafTo11 : public RecordingMsgCenter {
    public:
        bool IsListened(std::uint32_t msgId) override { return msgId != 11; }
    };
    EXPECT_FALSE(IsJsonMsgListened(10));
    AddCentres();
    EXPECT_TRUE(IsJsonMsgListened(10));  // a centre that cannot tell says yes
    m_container->running = false;
    GetNormalMsgCenter();  // drops the kept centre
    m_container->running = true;
    m_container->RegisterService(NormalMsgCenterName, Handle<RecordingMsgCenter>(new DeafTo11));
    EXPECT_TRUE(IsJsonMsgListened(10));
    EXPECT_FALSE(IsJsonMsgListened(11));
}

TEST_F(Messaging, BatchesAreRegisteredNumberByNumberAndAllRemovedAgain)
{
    AddCentres();
    Handle<MsgHandler> handler(new MsgHandler);
    handler->AddMsgs({ 1, 2, 3 });
    handler->AddHPMsgs({ 4, 5 });
    handler->AddMsg(6);
    EXPECT_EQ(Operations(m_normal->calls), (Strings { "Register 1", "Register 2", "Register 3", "Register 6" }));
    EXPECT_EQ(Operations(m_hp->calls), (Strings { "Register 4", "Register 5" }));
    EXPECT_EQ(handler->GetRef(), 1 + 6) << "a centre that knows no batch holds a handle per number";

    handler->RemoveMsg(2);
    handler->RemoveAllMsgs();
    Strings removed;
    for (const auto& call : m_normal->calls)
        if (call.operation == "Unregister") removed.push_back(std::to_string(call.msgId));
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (Strings { "1", "2", "3", "6" }));
    EXPECT_EQ(Operations(m_hp->calls).size(), 4u);
    EXPECT_EQ(handler->GetRef(), 1);
}

// Numbers given twice, out of order, or removed without being added: RemoveAll unregisters
// each number still followed once, and none removed before.
TEST_F(Messaging, RemoveAllUnregistersEachNumberStillFollowedOnce)
{
    AddCentres();
    Handle<MsgHandler> handler(new MsgHandler);
    handler->AddMsgs({ 9, 3, 9, 7 });
    handler->AddMsg(3);
    handler->AddMsg(1);
    handler->AddHPMsgs({ 5, 4, 5 });
    handler->AddHPMsg(8);
    handler->RemoveMsg(7);
    handler->RemoveMsg(2);
    handler->RemoveHPMsg(4);
    m_normal->calls.clear();
    m_hp->calls.clear();
    handler->RemoveAllMsgs();
    const auto unregistered = [](const auto& calls) {
        Strings numbers;
        for (const auto& call : calls) {
            EXPECT_EQ(call.operation, "Unregister");
            numbers.push_back(std::to_string(call.msgId));
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    };
    EXPECT_EQ(unregistered(m_normal->calls), (Strings { "1", "3", "9" }));
    EXPECT_EQ(unregistered(m_hp->calls), (Strings { "5", "8" }));
    // Nothing is left to remove.
    handler->RemoveAllMsgs();
    EXPECT_EQ(m_normal->calls.size(), 3u);
    EXPECT_EQ(m_hp->calls.size(), 2u);
}
