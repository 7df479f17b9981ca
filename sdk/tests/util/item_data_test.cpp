#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "sdk/util/ItemData.h"

TEST(ItemData, BaseRecordDefaultsAndCopiesEveryField)
{
    const Veko::BaseItemData fresh;
    EXPECT_EQ(fresh.MarketID, -1);
    EXPECT_EQ(fresh.GroupID, -1);
    EXPECT_TRUE(fresh.VKCode.empty());
    EXPECT_TRUE(fresh.AliasName.empty());
    EXPECT_EQ(fresh.PriceRate, 0);
    EXPECT_EQ(fresh.ContractMultiple, 0.0);

    Veko::BaseItemData item;
    item.MarketID = 3;
    item.VKCode = L"rb2405";
    item.Name = L"螺纹钢";
    item.AliasName = { { L"py", L"lwg" } };
    item.PriceMovement = 0.5;
    item.Variety = L"rb";
    item.CheckSum = 77;
    item.Serial = 12;
    Veko::BaseItemData copy(item);
    EXPECT_EQ(copy.Name, L"螺纹钢");
    EXPECT_EQ(copy.AliasName.at(L"py"), L"lwg");
    EXPECT_EQ(copy.Serial, 12);
    Veko::BaseItemData assigned;
    assigned = item;
    assigned = assigned;
    EXPECT_EQ(assigned.VKCode, L"rb2405");
    EXPECT_EQ(assigned.Variety, L"rb");
    EXPECT_EQ(assigned.CheckSum, 77);
}

TEST(ItemData, QuoteBlockStartsClearedAndCopiesBytes)
{
    std::vector<unsigned char> dirty(sizeof(Veko::DynItemData), 0xAB);
    auto* block = new (dirty.data()) Veko::DynItemData;
    EXPECT_EQ(block->Levels[9].AskVolume, 0.0);
    EXPECT_EQ(block->Snapshots[4].UpdateTime.Millisecond, 0);
    EXPECT_EQ(block->Now, 0);
    EXPECT_EQ(std::count(dirty.begin(), dirty.end(), 0), static_cast<long>(dirty.size()));

    unsigned char raw[960] {};
    const std::int32_t now = 4123;
    const double bidVolume = 17;
    std::memcpy(raw + 44, &now, 4);
    std::memcpy(raw + 168, &bidVolume, 8);
    const Veko::DynItemData fromBytes(raw);
    EXPECT_EQ(fromBytes.Now, 4123);
    EXPECT_EQ(fromBytes.Levels[0].BidVolume, 17.0);
}
