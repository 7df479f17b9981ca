// The virtual-account manager: creation under given and new ids, look-up, deletion with its
// line, and the stop that closes every account.
#include "vaccount_fixture.h"
#include "virtual/account/VirtualAccountMgr.h"

namespace vaccounttest {
namespace {

using Veko::Account::VirtualAccountMgr;

class VAccountMgrTest : public VAccountTest {
protected:
    // As the container's stop does: the accounts leave the normal centre and end here, each
    // joining its save thread. Left in the centre, an account ended with the stage's container,
    // maybe on its own save thread while that thread still took the container.
    void TearDown() override { manager->OnStop(); }

    Handle<VirtualAccountMgr> manager { new VirtualAccountMgr };
};

TEST_F(VAccountMgrTest, ARecordWithoutIdGetsANewAccountUnderANewId)
{
    EXPECT_EQ(manager->GetName(), L"Veko.Platform.Service.VirtualAccountMgr");
    EXPECT_EQ(manager->GetVersion(), 1);
    for (const Json::Value& record : { Record({ { L"VAccountType", L"Full" } }), Record({ { L"VAccountType", L"Base" } }),
                                       Json::Value(), Json::Value(3), Record({ { L"Type", L"vaccountid" } }) }) {
        SCOPED_TRACE(platform::WideToUtf8(record.toFastString()));
        const auto created = manager->CreateVirtualAccount(record);
        ASSERT_TRUE(created);
        const Json::Value id = created->GetAccountID();
        EXPECT_EQ(id[L"Type"], Json::Value(L"VAccountID"));
        EXPECT_EQ(id[L"Generator"], Json::Value(L"UUID"));
        EXPECT_EQ(id[L"Identity"].asString().size(), 36u);
        EXPECT_EQ(manager->GetVirtualAccount(id).get(), created.get());
    }
    EXPECT_EQ(manager->GetVirtualAccountIDs().size(), 5u);
}

TEST_F(VAccountMgrTest, CreatingTwiceWithOneIdGivesTheFiledAccount)
{
    const auto first = manager->CreateVirtualAccount(id);
    first->SetOptions(Record({ { L"Name", L"a" } }));
    Json::Value withType = id;
    withType[L"VAccountType"] = L"Base";
    const auto second = manager->CreateVirtualAccount(id);
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(second->GetAccountInfo(), Record({ { L"Name", L"a" } }));
    EXPECT_EQ(manager->GetVirtualAccountIDs(), std::set<Json::Value>({ id }));
    // An id with other members is another key.
    EXPECT_NE(manager->CreateVirtualAccount(withType).get(), first.get());
}

TEST_F(VAccountMgrTest, DeletingDropsTheAccountWithOneLine)
{
    const auto account = manager->CreateVirtualAccount(id);
    const Json::Value other = VAccountID(L"V2");
    manager->CreateVirtualAccount(other);

    manager->DeleteVirtualAccount(VAccountID(L"unknown"));
    manager->DeleteVirtualAccount(Json::Value(L"V1"));
    EXPECT_TRUE(stage.log->lines.empty());

    manager->DeleteVirtualAccount(id);
    EXPECT_FALSE(manager->GetVirtualAccount(id));
    EXPECT_TRUE(manager->GetVirtualAccount(other));
    ASSERT_EQ(stage.log->lines.size(), 1u);
    EXPECT_EQ(stage.log->lines[0].text, L"虚拟账号删除成功，ID[" + id.toFastString() + L"]");
    EXPECT_EQ(stage.log->lines[0].level, 40);
    EXPECT_EQ(stage.log->lines[0].tag, 1000);
    EXPECT_EQ(stage.log->lines[0].module, L"VAccountMgr");
    // The caller's handle still works.
    EXPECT_EQ(account->GetAccountID(), id);
}

TEST_F(VAccountMgrTest, IdsOfEveryJsonTypeFindNothing)
{
    manager->CreateVirtualAccount(id);
    Json::Value array(Json::arrayValue);
    array.append(id);
    for (const Json::Value& bad : { Json::Value(), Json::Value(1), Json::Value(2.5), Json::Value(L"V1"), Json::Value(false),
                                    array, Record({ { L"Identity", L"V1" } }) }) {
        EXPECT_FALSE(manager->GetVirtualAccount(bad));
        manager->DeleteVirtualAccount(bad);
    }
    EXPECT_EQ(manager->GetVirtualAccountIDs().size(), 1u);
}

TEST_F(VAccountMgrTest, StopClosesAndForgetsEveryAccount)
{
    const auto account = manager->CreateVirtualAccount(id);
    manager->CreateVirtualAccount(Json::Value());
    manager->OnStop();
    EXPECT_TRUE(manager->GetVirtualAccountIDs().empty());
    EXPECT_FALSE(manager->GetVirtualAccount(id));
    EXPECT_TRUE(stage.log->lines.empty());
}

}  // namespace
}  // namespace vaccounttest
