// The display category of a contract, from its market group's kind through the real base
// quote data service.
#include "charts/layers/StockCategory.h"

#include "LayersStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace stock_category_test {

TEST(StockCategoryTable, GroupKindsMapToTheirCategories)
{
    struct Case {
        int kind, category;
    };
    const Case cases[] = {
        { 20, 1 },   { 50, 1 },   { 100, 2 },  { 101, 2 },  { 140, 2 },  { 102, 3 },  { 110, 4 },  { 111, 4 },
        { 112, 4 },  { 10, 5 },   { 40, 5 },   { 30, 6 },   { 32, 7 },   { 33, 7 },   { 31, 8 },   { 130, 9 },
        { 131, 9 },  { 200, 10 }, { 201, 11 }, { 204, 12 }, { 202, 13 }, { 203, 14 }, { 205, 15 }, { 211, 16 },
        { 120, 17 }, { 0, 0 },    { 9, 0 },    { 11, 0 },   { 34, 0 },   { 206, 0 },  { 210, 0 },  { 212, 0 },
        { -1, 0 },
    };
    for (const Case c : cases) EXPECT_EQ(StockCategoryOfGroupKind(c.kind), c.category) << c.kind;
}

class StockCategory : public layerstest::LayersStage {};

TEST_F(StockCategory, ContractsTakeTheirGroupsCategory)
{
    Market(71);
    Group(71, 1, 130);
    Group(71, 2, 212);
    Group(71, 3, 20);
    EXPECT_EQ(GetStockCategory(Item(71, L"A1", 1)), 9);
    EXPECT_EQ(GetStockCategory(Item(71, L"B1", 2)), 0);
    EXPECT_EQ(GetStockCategory(Item(71, L"C1", 3)), 1);
    EXPECT_EQ(GetStockCategory(Veko::STKPTR(71, L"NONE")), 0);
    EXPECT_EQ(GetStockCategory(Veko::STKPTR(9999, L"A1")), 0);
}

}  // namespace stock_category_test
