// The stock list a cell's windows share by key: saved, read back, refused for every other form.
#include <gtest/gtest.h>

#include "../component/ComponentFakes.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/data/StockListUnit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace stock_list_unit_test {

using Veko::STKPTR;
using Veko::Utility::Handle;

TEST(StockListUnit, SavedListReadsBackInOrderUntilDropped)
{
    Handle<componenttest::FakeContainer> container(new componenttest::FakeContainer);
    componenttest::ContainerGlobalScope scope(container.get());
    const std::vector<STKPTR> stocks { STKPTR(1, L"A", 3, 7), STKPTR(2, L"b") };
    const std::wstring key = SaveStockListUnit(stocks);
    ASSERT_FALSE(key.empty());
    // The functions take the key as a JSON string, the form in which it sits as a member of a
    // larger value.
    const Json::Value member(key);
    EXPECT_TRUE(IsStockListUnit(member));
    const std::vector<STKPTR> read = ReadStockListUnit(member);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], stocks[0]);
    // Serial is compared by itself, so the check does not depend on whether operator== looks at
    // it.
    EXPECT_EQ(read[0].Serial, 7) << "the whole record travels";
    EXPECT_EQ(read[1], stocks[1]);

    DropStockListUnit(member);
    EXPECT_FALSE(container->GetService(key));
    EXPECT_TRUE(ReadStockListUnit(member).empty()) << "a dropped key designates nothing";
    // A second drop of the same key must pass quietly, as the key no longer leads to anything.
    DropStockListUnit(member);
}

TEST(StockListUnit, OtherFormsDesignateNoListAndAreNeverDropped)
{
    Handle<componenttest::FakeContainer> container(new componenttest::FakeContainer);
    componenttest::ContainerGlobalScope scope(container.get());
    // A cell's own data unit under a key: an object, not a list.
    const std::wstring cellData = SaveJsonDataUnit(Json::Value(Json::objectValue));
    // This key does lead to a service, as does `cellData`, so only the type of what is found can
    // refuse it.
    container->RegisterService(L"plain", Handle<Veko::Utility::Shared>(new Veko::Utility::Shared));
    // Numbers, null, an empty string and an unknown key lead to no service at all; the last two
    // lead to one of another type. All seven have to read as an empty list and survive a drop
    // without an error.
    for (const Json::Value& member : { Json::Value(0), Json::Value(12345), Json::Value(), Json::Value(L""),
                                       Json::Value(L"unknown"), Json::Value(cellData), Json::Value(L"plain") }) {
        EXPECT_FALSE(IsStockListUnit(member));
        EXPECT_TRUE(ReadStockListUnit(member).empty());
        DropStockListUnit(member);
    }
    // Both keys went through DropStockListUnit in the loop and must still be registered.
    EXPECT_TRUE(container->GetService(cellData));
    EXPECT_TRUE(container->GetService(L"plain"));
}

TEST(StockListUnit, WithoutAContainerNothingIsSaved)
{
    componenttest::ContainerGlobalScope none(nullptr);
    EXPECT_TRUE(SaveStockListUnit({ STKPTR(1, L"A") }).empty());
    // Reading without a container gives an empty list instead of failing.
    EXPECT_TRUE(ReadStockListUnit(Json::Value(L"x")).empty());
}

}  // namespace stock_list_unit_test
