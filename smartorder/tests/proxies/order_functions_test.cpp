// The order functions over an entity account of the account component's manager: a cancel
// goes out only for an order the account holds, as [null, its row] under 6022, and reports the
// broker's code; the status text of a row, the order query.
#include "PlugInStage.h"
#include "entity/BaseEntityAccount.h"
#include "smartorder/StgyOrderProxy.h"

namespace smartordertest {

namespace {

using namespace Veko::AutoOrder;

// An order row as the account caches it, with its numbers held as strings. GetOrderStatus reads
// 156 as the status code "1", 130 as the volume 10 and 113 as the traded volume 4.
Json::Value Row(const wchar_t* orderId)
{
    Json::Value row(Json::objectValue);
    row[L"65"] = orderId;
    row[L"54"] = L"SHFE";
    row[L"63"] = L"rb2705";
    row[L"156"] = L"1";
    row[L"130"] = L"10";
    row[L"113"] = L"4";
    return row;
}

// A broker answer with its code under 1 and its request number under 5. A null requestNo leaves
// member 5 out altogether.
Json::Value Answer(const wchar_t* code, const wchar_t* requestNo)
{
    Json::Value answer(Json::objectValue);
    answer[L"1"] = code;
    if (requestNo) answer[L"5"] = requestNo;
    return answer;
}

// The full object CancelOrder returns. Comparing whole objects also catches a member too many.
Json::Value Result(bool status, const wchar_t* requestNo, const wchar_t* code)
{
    Json::Value result(Json::objectValue);
    result[L"Status"] = status;
    result[L"5"] = requestNo;
    result[L"1"] = code;
    return result;
}

// Members are built in the order they are declared: the stage first, then the id, then the account
// filed in that stage under the id. The constructor body runs after all three, so it can fill the
// account's order cache.
class OrderFunctions : public testing::Test {
protected:
    OrderFunctions()
    {
        Json::Value orders(Json::arrayValue);
        orders.append(Row(L"801"));
        account->Fill(accounttest::TableKindAccount::Cache::Order, orders);
    }

    PlugInStage stage { "smartorder_order_functions" };
    const Json::Value accountId { Veko::Account::NewEAccountID() };
    Handle<ScriptedAccount> account { stage.File(accountId, 1201) };
};

TEST_F(OrderFunctions, ACancelGoesOutOnlyForAnOrderTheAccountHolds)
{
    // Order 801 exists, but not under this newly made account id, so the lookup of the account is
    // what fails.
    EXPECT_EQ(CancelOrder(L"801", Veko::Account::NewEAccountID()), Result(false, L"", L"-100"));
    EXPECT_EQ(CancelOrder(L"999", accountId), Result(false, L"", L"-100")) << "an order the account does not hold";
    EXPECT_TRUE(account->SentRequests().empty()) << "nothing was sent";

    // The answer is scripted before the call, because CancelOrder returns the broker's code and
    // request number in its own result.
    account->Answer(Answer(L"0", L"77"));
    EXPECT_EQ(CancelOrder(L"801", accountId), Result(true, L"77", L"0"));
    const auto sent = account->SentRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].function, Json::Value(6022));
    ASSERT_TRUE(sent[0].parameters.isArray());
    ASSERT_EQ(sent[0].parameters.size(), 2u);
    EXPECT_TRUE(sent[0].parameters[0u].isNull());
    EXPECT_EQ(sent[0].parameters[1u], Row(L"801"));
}

TEST_F(OrderFunctions, ARefusedOrUnansweredCancelKeepsNoRequestNumber)
{
    // The refusal carries request number 78, which must not show up in the result. A null answer
    // and an empty array hold no code to report, so both give -100.
    const struct {
        Json::Value answer;
        Json::Value result;
    } cases[] = {
        { Answer(L"-5", L"78"), Result(false, L"", L"-5") },
        { Json::Value(), Result(false, L"", L"-100") },
        { Json::Value(Json::arrayValue), Result(false, L"", L"-100") },
    };
    for (const auto& c : cases) {
        account->Answer(c.answer);
        EXPECT_EQ(CancelOrder(L"801", accountId), c.result) << c.answer.toStyledString();
    }
}

TEST_F(OrderFunctions, TheStatusOfARowAndTheOrderQuery)
{
    std::wstring code = L"?";
    // Start values that the row does not contain, so 10 and 4 can only have been written by the
    // call.
    int volume = -1, traded = -1;
    EXPECT_EQ(GetOrderStatus(accountId, L"801", code, volume, traded), L"--") << "no 157 and no 163";
    EXPECT_EQ(code, L"1");
    EXPECT_EQ(volume, 10);
    EXPECT_EQ(traded, 4);

    code = L"?";
    EXPECT_EQ(GetOrderStatus(accountId, L"999", code, volume, traded), L"");
    EXPECT_EQ(code, L"?") << "nothing is written for an order the account does not hold";
    EXPECT_EQ(FindOrder(L"801", accountId), Row(L"801"));
    EXPECT_TRUE(FindOrder(L"999", accountId).isNull());

    account->Answer(Answer(L"0", L"79"));
    EXPECT_EQ(QueryOrder(L"801", accountId), Answer(L"0", L"79"));
    // An unknown account gives null and sends nothing: the single request checked below is the one
    // for 801.
    EXPECT_TRUE(QueryOrder(L"801", Veko::Account::NewEAccountID()).isNull());
    const auto sent = account->SentRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].function, Json::Value(6019));
    ASSERT_TRUE(sent[0].parameters.isArray());
    ASSERT_EQ(sent[0].parameters.size(), 2u);
    EXPECT_TRUE(sent[0].parameters[0u].isNull());
    // Unlike a cancel, which sends the whole row, the query sends only the order id as its filter.
    Json::Value filter(Json::objectValue);
    filter[L"65"] = L"801";
    EXPECT_EQ(sent[0].parameters[1u], filter);
}

}  // namespace

}  // namespace smartordertest
