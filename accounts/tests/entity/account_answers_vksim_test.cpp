// A broker account's position answer against the trade simulator on 127.0.0.1: after the
// market rolls to its next day, the earlier and today's parts of a position add up to what the
// simulator holds, today's part being the trades of the new day.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../../../quotecom/tests/qsession/fake_base_quote_data.h"
#include "../support/JsonPrint.h"
#include "../support/VksimAccountFixture.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

namespace accountanswersvksim_test {

using namespace Veko::Account;
using Veko::Utility::Handle;

class AccountAnswersVksimTest : public accounttest::VksimAccountFixture {
protected:
    void SetUp() override
    {
        stage.Add(quotes);
        accounttest::VksimAccountFixture::SetUp();
    }
    // Sends the query and waits for its answer to be broadcast.
    void Query(int function)
    {
        const std::size_t answered = AnswersOf(function);
        account->GetTradeApi().SendRequest(ParseJsonText(LR"([{}, {}])"), function);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (AnswersOf(function) == answered && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        ASSERT_GT(AnswersOf(function), answered) << "no answer to " << function;
    }
    // Volume of each part ("742") of the account's positions, and their sum against the
    // simulator's.
    std::map<std::wstring, int> Parts()
    {
        std::map<std::wstring, int> parts;
        int sum = 0;
        for (const Json::Value& p : account->GetPositions(ParseJsonText(LR"({"OnlyPosData": true})"))) {
            parts[p[L"742"].asString()] += WStringToInt(p[L"135"].asString());
            sum += WStringToInt(p[L"135"].asString());
        }
        int held = 0;
        for (const Json::Value& p : SimBook()[L"positions"]) held += WStringToInt(p[L"135"].asString());
        EXPECT_EQ(sum, held);
        return parts;
    }

    Handle<qsessiontest::FakeBaseQuoteData> quotes { new qsessiontest::FakeBaseQuoteData };
};

TEST_F(AccountAnswersVksimTest, AfterARollTheEarlierAndTodaysPartsAddUpToTheSimulatorsPosition)
{
    Order(L"0", L"0", 3);
    Query(6013);
    Query(6014);
    EXPECT_EQ(Parts(), (std::map<std::wstring, int> { { L"2", 3 } }));

    // The new day's books start empty, on both sides.
    Control("roll");
    now = Morning + 24 * 3600 * 1000LL;
    Control("time " + std::to_string(now));
    sent = 0;
    Query(6013);
    Order(L"0", L"0", 2);
    Query(6013);
    Query(6014);
    EXPECT_EQ(Parts(), (std::map<std::wstring, int> { { L"1", 3 }, { L"2", 2 } }));

    // Closes of the earlier part ("1") and of today's ("2") each reduce their own part as they
    // are pushed, and the next position answer agrees.
    Order(L"1", L"1", 2);
    EXPECT_EQ(Parts(), (std::map<std::wstring, int> { { L"1", 1 }, { L"2", 2 } }));
    Order(L"1", L"2", 1);
    EXPECT_EQ(Parts(), (std::map<std::wstring, int> { { L"1", 1 }, { L"2", 1 } }));
    Query(6013);
    Query(6014);
    EXPECT_EQ(Parts(), (std::map<std::wstring, int> { { L"1", 1 }, { L"2", 1 } }));
    // The last earlier lot closed: that part goes, today's stays.
    Order(L"1", L"1", 1);
    Query(6014);
    EXPECT_EQ(Parts(), (std::map<std::wstring, int> { { L"2", 1 } }));
}

}  // namespace accountanswersvksim_test
