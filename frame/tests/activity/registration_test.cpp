// The activity manager's tables: registration by container and group, the queries over them,
// the one-way bindings, and the manager's life with the service.
#include <gtest/gtest.h>

#include "ActivityFakes.h"
#include "HeadlessEnvironment.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace registration_test {

namespace {

using namespace activitytest;
using Veko::Service::ActivityMgr;
using GroupList = Veko::Interface::ActivityMgrSvcI::GroupList;
using WindowList = Veko::Interface::ActivityMgrSvcI::WindowList;

class Registration : public ActivityStage {
protected:
    GroupList Groups(std::uint32_t container)
    {
        GroupList groups { 77 };
        return service->GetGroupList(groups, container);
    }
    // The names of the windows that DoStockActivity reaches in one list, in list order.
    std::string List(std::int32_t group, std::uint32_t container)
    {
        journal.entries.clear();
        service->DoStockActivity(Parse(L"{\"Function\":\"SyncPrice\"}"), group, container);
        std::string names;
        for (const Delivery& entry : journal.entries) names += (names.empty() ? "" : " ") + entry.window;
        return names;
    }
    std::vector<std::string> Names(const WindowList& windows)
    {
        std::vector<std::string> names;
        for (const Window& window : windows) names.push_back(dynamic_cast<FakeWindow&>(*window).Name());
        return names;
    }
};

TEST_F(Registration, AWindowMovedToAnotherGroupLeavesTheOldOneAndEndsTheNewList)
{
    const auto a = Make("A"), b = Make("B"), c = Make("C"), x = Make("X");
    service->AddAcceptor(x, 1, 0x100);
    service->AddAcceptor(a, 1, 0x100);
    service->AddAcceptor(b, 2, 0x100);
    service->AddAcceptor(c, 2, 0x100);
    service->AddAcceptor(a, 2, 0x100);
    EXPECT_EQ(List(1, 0x100), "X");
    EXPECT_EQ(List(2, 0x100), "B C A");

    service->AddAcceptor(x, 2, 0x100);
    EXPECT_EQ(Groups(0x100), (GroupList { 2 })) << "group 1 went with its last window";
    EXPECT_EQ(List(2, 0x100), "B C A X");
}

TEST_F(Registration, AddingTwiceKeepsOneEntryAndGroupMinusOneChangesNothing)
{
    const auto a = Make("A"), b = Make("B");
    service->AddAcceptor(a, 4, 0x100);
    service->AddAcceptor(b, 4, 0x100);
    service->AddAcceptor(a, 4, 0x100);
    service->AddAcceptorAndSetGroup(a, 4, 0x100);
    EXPECT_EQ(List(4, 0x100), "A B");

    service->AddAcceptor(a, -1, 0x100);
    service->AddAcceptor(b, -1, 0x300);
    EXPECT_EQ(List(4, 0x100), "A B");
    EXPECT_EQ(Groups(0x300), GroupList {});
    EXPECT_EQ(service->FindAcceptorGroup(a), 4);
}

TEST_F(Registration, RemovingTheLastWindowRemovesItsGroupAndContainer)
{
    const auto a = Make("A"), b = Make("B"), stranger = Make("S");
    service->AddAcceptor(a, 1, 0x100);
    service->AddAcceptor(b, 3, 0x100);
    service->RemoveAcceptor(stranger, 0x100);
    service->RemoveAcceptor(a, 0x200);
    EXPECT_EQ(Groups(0x100), (GroupList { 1, 3 })) << "what is not listed changes nothing";

    service->RemoveAcceptor(a, 0x100);
    EXPECT_EQ(Groups(0x100), (GroupList { 3 }));
    service->RemoveAcceptorAndClearGroup(b, 0x100);
    EXPECT_EQ(Groups(0x100), GroupList {});
    EXPECT_EQ(service->FindAcceptorGroup(b), -1);
}

TEST_F(Registration, AWindowIsListedOnceInEachOfSeveralContainersAndFoundInContainerOrder)
{
    const auto a = Make("A");
    service->AddAcceptor(a, 5, 0x200);
    service->AddAcceptor(a, 3, 0x100);
    EXPECT_EQ(service->FindAcceptorGroup(a), 3);
    EXPECT_EQ(Groups(0x200), (GroupList { 5 }));
    EXPECT_EQ(service->FindAcceptorGroup(Make("B")), -1);
    EXPECT_EQ(service->FindAcceptorGroup({}), -1);
}

TEST_F(Registration, GroupAcceptorsArePeersOfEveryContainerThatRefuseTheLinkInNeitherDirection)
{
    const auto a = Make("A"), b = Make("B"), c = Make("C"), d = Make("D"), e = Make("E"), f = Make("F");
    c->refused.insert(a.get());  // C refuses A
    a->refused.insert(d.get());  // A refuses D
    for (const auto& window : { b, a, c, d, e }) service->AddAcceptor(window, 0, 0x100);
    service->AddAcceptor(f, 7, 0x100);
    service->AddAcceptor(a, 2, 0x200);
    service->AddAcceptor(b, 2, 0x200);
    service->AddAcceptor({}, 2, 0x200);

    WindowList peers { a };
    EXPECT_EQ(Names(service->GetGroupAcceptors(peers, 0, a)), (std::vector<std::string> { "B", "E", "B" }))
        << "the group argument is not read; a peer of two containers comes twice";
    EXPECT_EQ(Names(service->GetGroupAcceptors(peers, 5, a)), (std::vector<std::string> { "B", "E", "B" }));
    EXPECT_TRUE(service->GetGroupAcceptors(peers, 1002, a).empty());
    EXPECT_TRUE(service->GetGroupAcceptors(peers, 0, {}).empty());
    EXPECT_TRUE(service->GetGroupAcceptors(peers, 0, Make("G")).empty());
}

TEST_F(Registration, BindingsAreOneWay)
{
    const auto a = Make("A"), b = Make("B"), c = Make("C");
    const auto silent = Make<StockWindow>("S");
    service->BindPair(a, c);
    service->BindPair(a, b);
    service->BindPair(a, b);
    service->BindPair(a, silent);
    service->BindPair(a, {});
    service->BindPair({}, b);
    const Json::Value record = Parse(L"{\"Function\":\"Sync\"}");

    service->DoBoundActivity(b, record);
    EXPECT_EQ(journal.Order(), "");
    service->DoBoundActivity(a, record);
    ASSERT_EQ(journal.entries.size(), 2u) << "each bound once; a window without Do2I takes nothing";
    EXPECT_EQ(journal.entries[0].record, record);

    journal.entries.clear();
    service->UnbindPair(a, b);
    service->UnbindPair(a, c);
    service->UnbindPair(b, a);
    service->DoBoundActivity(a, record);
    EXPECT_EQ(journal.Order(), "");
    service->DoBoundActivity({}, record);
}

TEST_F(Registration, TheLastUnbindingDropsTheEntryAndItsReferences)
{
    const auto a = Make("A"), b = Make("B");
    const int before = a->GetRef();
    service->BindPair(a, b);
    EXPECT_GT(a->GetRef(), before);
    service->UnbindPair(a, b);
    EXPECT_EQ(a->GetRef(), before);
}

TEST_F(Registration, TheStopHookDropsTheTablesTheFlagAndTheReferences)
{
    const auto source = Make("Src"), a = Make("A"), b = Make("B");
    const std::uint32_t home = Page(), other = Page();
    const Json::Value activity = Parse(L"{\"Function\":\"F\"}");
    service->AddAcceptor(source, 0, home);
    service->AddAcceptor(a, 0, other);
    service->SetActivityFlag(true);
    service->DoActivity(activity, source);
    EXPECT_EQ(journal.Order(), "A:Do") << "linked across pages";

    const int before = b->GetRef();
    service->BindPair(b, a);
    service->BindPair(a, b);
    EXPECT_GT(b->GetRef(), before);
    service->OnStop();
    EXPECT_FALSE(ActivityMgr::Exists());
    EXPECT_EQ(b->GetRef(), before);

    EXPECT_EQ(Groups(home), GroupList {}) << "a call after the stop starts from empty tables";
    EXPECT_TRUE(ActivityMgr::Exists());
    journal.entries.clear();
    service->DoBoundActivity(a, Json::Value());
    service->AddAcceptor(source, 0, home);
    service->AddAcceptor(a, 0, other);
    service->DoActivity(activity, source);
    EXPECT_EQ(journal.Order(), "") << "nor bindings, nor the linkage across pages";

    service->OnStop();
    service->OnStart();
    EXPECT_TRUE(ActivityMgr::Exists());
}

TEST_F(Registration, TheServiceIsNamedAndVersionedWithoutProperties)
{
    EXPECT_EQ(service->GetName(), L"Veko.Platform.Service.ActivityMgrSvc");
    EXPECT_EQ(service->GetFullName(), L"Veko.Platform.Service.ActivityMgrSvc.1");
    EXPECT_TRUE(service->GetProperties().empty());
}

}  // namespace

}  // namespace registration_test
