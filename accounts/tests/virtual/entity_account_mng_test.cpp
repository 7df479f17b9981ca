// The broker accounts bound to a virtual account: by handle and by id, an account its manager
// dropped, and the set replaced from ids.
#include "vaccount_fixture.h"
#include "virtual/account/EntityAccountMng.h"

namespace vaccounttest {
namespace {

using accounttest::LocalDataStage;
using Veko::Account::EntityAccountMng;

TEST_F(VAccountTest, MngAttachesEachAccountOnceAndDetachesWhatIsNotBound)
{
    EntityAccountMng mng;
    EXPECT_TRUE(mng.GetIDs().empty());
    EXPECT_TRUE(mng.Attach(stage.account));
    // Binding the same account again still answers true; the id set shows it is held once.
    EXPECT_TRUE(mng.Attach(stage.account));
    EXPECT_EQ(mng.GetIDs(), EntityAccountMng::IdSet({ LocalDataStage::EntityID(L"EA1") }));

    const auto other = stage.AddAccount(L"EA2");
    // Detach of an account that was never bound answers true as well: the result does not tell
    // whether something was removed. The binding of EA1 must survive it.
    EXPECT_TRUE(mng.Detach(other));
    EXPECT_TRUE(mng.IsAttached(stage.account));
    EXPECT_FALSE(mng.IsAttached(other));

    EXPECT_FALSE(mng.Attach({}));
    EXPECT_FALSE(mng.Detach({}));
    EXPECT_FALSE(mng.IsAttached({}));
    EXPECT_EQ(mng.GetIDs().size(), 1u);

    mng.DetachAll();
    EXPECT_TRUE(mng.GetIDs().empty());
}

TEST_F(VAccountTest, MngResolvesIdsThroughTheManagerOnly)
{
    EntityAccountMng mng;
    const Json::Value ea1 = LocalDataStage::EntityID(L"EA1");
    EXPECT_TRUE(mng.AttachByID(ea1));
    EXPECT_TRUE(mng.IsAttachedByID(ea1));
    EXPECT_FALSE(mng.AttachByID(LocalDataStage::EntityID(L"nobody")));

    // Dropped by the manager: bound still, but found by handle only.
    stage.manager->accounts.clear();
    EXPECT_FALSE(mng.IsAttachedByID(ea1));
    // The by-id calls need the manager to turn the id into an account, so they fail here although
    // the binding still exists. The handle is then the way left to undo it.
    EXPECT_FALSE(mng.DetachByID(ea1));
    EXPECT_TRUE(mng.IsAttached(stage.account));
    EXPECT_TRUE(mng.Detach(stage.account));
    EXPECT_FALSE(mng.IsAttached(stage.account));

    stage.manager->accounts.push_back(stage.account);
    // The account is listed again, but now the manager itself is gone, so its id resolves to
    // nothing.
    stage.Remove(stage.manager);
    EXPECT_FALSE(mng.AttachByID(ea1));
    EXPECT_FALSE(mng.IsAttached(stage.account));
}

TEST_F(VAccountTest, MngSetIDsBindsWhatResolvesAndEmptiesTheOldSet)
{
    EntityAccountMng mng;
    const auto old = stage.AddAccount(L"OLD");
    mng.Attach(old);
    stage.AddAccount(L"EA2");
    // The unknown id is passed over without stopping the others from being bound, and OLD goes
    // because the new set does not name it.
    mng.SetIDs({ LocalDataStage::EntityID(L"EA1"), LocalDataStage::EntityID(L"EA2"),
                 LocalDataStage::EntityID(L"unknown") });
    EXPECT_EQ(mng.GetIDs(), EntityAccountMng::IdSet({ LocalDataStage::EntityID(L"EA1"), LocalDataStage::EntityID(L"EA2") }));
    EXPECT_FALSE(mng.IsAttached(old));

    stage.Remove(stage.manager);
    // With no manager nothing resolves, and the old set is emptied all the same: a failed lookup
    // does not keep former bindings.
    mng.SetIDs({ LocalDataStage::EntityID(L"EA1") });
    EXPECT_TRUE(mng.GetIDs().empty());
}

}  // namespace
}  // namespace vaccounttest
