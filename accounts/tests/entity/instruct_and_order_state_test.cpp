// The refresh-test instruction over the real manager, and the order-state test.
#include <gtest/gtest.h>

#include "../support/ManagerStage.h"
#include "entity/InstructProvider.h"
#include "entity/OrderState.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

namespace instruct_test {

using accounttest::ManagerStage;
using accounttest::TradeApiAccount;
using Veko::Account::InstructProvider;
using Veko::Account::IsOrderCancellable;
using Veko::Utility::Handle;

TEST(OrderStateTest, TheStatusDecidesAndWithoutItTheCancellableFlag)
{
    struct Row {
        const wchar_t* order;
        bool cancellable;
    };
    const Row rows[] = {
        { LR"({"156": "0"})", true },  { LR"({"156": "1"})", true },  { LR"({"156": "2"})", true },
        { LR"({"156": "3"})", false }, { LR"({"156": "4"})", false }, { LR"({"156": "5"})", false },
        { LR"({"156": "e"})", false },
        // A failed order is final in either letter case.
        { LR"({"156": "E"})", false },
        { LR"({"156": ""})", true },   { LR"({"156": "a"})", true },  { LR"({"156": "3x"})", false },
        { LR"({"7024": "1"})", true }, { LR"({"7024": "0"})", false }, { LR"({"7024": "10"})", true },
        { LR"({"156": "3", "7024": "1"})", false }, { LR"({"156": "2", "7024": "0"})", true },
        { L"{}", false },              { L"null", false },            { LR"([{"156": "2"}])", false },
        { LR"("2")", false },
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsOrderCancellable(ParseJsonText(row.order)), row.cancellable) << WideToUtf8(row.order);
}

TEST(InstructProviderTest, OffersOneRecordWithSearchableAsText)
{
    InstructProvider provider;
    const auto records = provider.GetInstructs({});
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ((*records)[0], (Veko::Interface::InstructRecord {
                                 { L"Instruct", L"EAccountRefreshTestPrepare" },
                                 { L"Name", L"实体账号数据刷新测试准备" },
                                 { L"Searchable", L"false" },
                                 { L"Description", L"人为制造一次实体账号内数据与实际情况的差异，以便测试数据刷新功能是否正常。" },
                             }));
}

TEST(InstructProviderTest, TheInstructionAsksEveryFiledAccountOnceToDropItsData)
{
    ManagerStage stage;
    const auto a = stage.File(TradeApiAccount::UuidId(L"a"), L"");
    stage.manager->AddEntityAccount(a, TradeApiAccount::UuidId(L"a2"));
    const auto b = stage.File(TradeApiAccount::UuidId(L"b"), L"");
    InstructProvider provider;

    for (const wchar_t* other : { L"eaccountrefreshtestprepare", L"EAccountRefreshTestPrepare ", L"" })
        EXPECT_TRUE(provider.Execute(other, {}, {}).isNull());
    EXPECT_TRUE(a->Invoked().empty());

    EXPECT_TRUE(provider.Execute(L"EAccountRefreshTestPrepare", {}, {}).isNull());
    EXPECT_EQ(a->Invoked(), std::vector<Json::Value> { Json::Value(L"StealData") });
    EXPECT_EQ(b->Invoked(), std::vector<Json::Value> { Json::Value(L"StealData") });

    stage.Remove(stage.manager);
    EXPECT_TRUE(provider.Execute(L"EAccountRefreshTestPrepare", {}, {}).isNull());
    EXPECT_EQ(a->Invoked().size(), 1u);
}

}  // namespace instruct_test
