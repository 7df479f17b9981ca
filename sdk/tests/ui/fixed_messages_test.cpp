/*
 * Checks that the three fixed message functions reach the registered centre with the right number,
 * payload and kind of delivery, and that they do nothing when no centre is registered.
 */
#include <gtest/gtest.h>

#include "FakeTheme.h"
#include "sdk/ui/FixedMessages.h"

TEST(FixedMessages, GoToTheNormalCentreWithTheirNumbers)
{
    uitest::ContainerStage stage;
    stage.AddNormalCentre();

    PostMsg10000435(Json::Value(true));
    Json::Value blocks;
    blocks[L"BlockIDs"].append(L"B1");
    PostMsg58007104(blocks);
    Json::Value expand;
    expand[L"Action"] = L"Expand";
    SendMsg10000429(expand);

    const auto& calls = stage.centre->calls;
    // Stops here on a wrong count, since the checks below index the list.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].operation, "Post(take)");
    EXPECT_EQ(calls[0].msgId, 10000435u);
    EXPECT_EQ(calls[0].payload, Json::Value(true));
    EXPECT_EQ(calls[1].operation, "Post(take)");
    EXPECT_EQ(calls[1].msgId, 58007104u);
    EXPECT_EQ(calls[1].payload, blocks);
    EXPECT_EQ(calls[2].operation, "Send");
    EXPECT_EQ(calls[2].msgId, 10000429u);
    EXPECT_EQ(calls[2].payload, expand);
    for (const auto& call : calls) EXPECT_EQ(call.handler, nullptr);
}

TEST(FixedMessages, AreDroppedWithoutACentre)
{
    // The stage creates its centre object but does not register it, so an empty call list shows
    // that nothing got through.
    uitest::ContainerStage stage;
    PostMsg10000435(Json::Value(false));
    PostMsg58007104(Json::Value());
    SendMsg10000429(Json::Value());
    EXPECT_TRUE(stage.centre->calls.empty());
}
