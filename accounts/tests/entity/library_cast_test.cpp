// An account made in another library is still its kind to this one: the manager and the callers
// cast EntityAccountI handles that the account component made.
#include <gtest/gtest.h>

#include "../support/TableKindAccount.h"
#include "platform/module.h"

namespace librarycast_test {

using Veko::Utility::Handle;

TEST(LibraryCastTest, AnAccountMadeInAnotherLibraryCastsToItsKindAndToTheFiledInterface)
{
    const HMODULE maker = ::LoadLibraryW(L"EntityKindMaker.dll");
    ASSERT_NE(maker, nullptr);
    using Make = Veko::Interface::EntityAccountI* (*)();
    const auto make = reinterpret_cast<Make>(::GetProcAddress(maker, "MakeTableKindAccount"));
    ASSERT_NE(make, nullptr);
    const Handle<Veko::Interface::EntityAccountI> account(make());
    ASSERT_TRUE(account);
    const auto kind = Handle<accounttest::TableKindAccount>::DynamicCast(account);
    ASSERT_TRUE(kind);
    EXPECT_TRUE(Handle<Veko::Account::FiledEntityAccountI>::DynamicCast(account));
    EXPECT_TRUE(Handle<Veko::Account::BaseEntityAccount>::DynamicCast(account));
    EXPECT_EQ(kind->GetFeature(L"ContractList"), Json::Value(false));
}

}  // namespace librarycast_test
