// The foreign-futures account's own hooks: contracts marked net-position, the whole position
// answer, the reduced insertion answer and order push (the regression table), and the net
// position messages, one per change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../entity/online_account_support.h"
#include "common/AccountMessages.h"
#include "entity/kinds/ForFurEntityAccount.h"
#include "sdk/util/JsonConvert.h"

namespace forfuraccount_test {

using namespace Veko::Account;
using Veko::Utility::Handle;

Json::Value J(const wchar_t* text) { return ParseJsonText(text); }

class OpenForFur : public ForFurEntityAccount {
public:
    Json::Value Cached(Json::Value BaseEntityAccount::*cache)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return this->*cache;
    }
    void Fill(Json::Value BaseEntityAccount::*cache, const Json::Value& value)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        this->*cache = value;
        if (cache == &OpenForFur::orderCache) RebuildOrderBuffer();
    }
    std::size_t BookedOrders()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return orderBuffer.Count();
    }
    static constexpr Json::Value BaseEntityAccount::*Orders = &OpenForFur::orderCache;
    static constexpr Json::Value BaseEntityAccount::*Positions = &OpenForFur::positionCache;
    static constexpr Json::Value BaseEntityAccount::*Contracts = &OpenForFur::contractCache;
};

class ForFurAccountTest : public ::testing::Test {
protected:
    void SetUp() override { account->AddAccountID(id); }
    std::vector<Json::Value> PositionMessages() { return stage.centre->Posts(EAccountPositionChangedMsg); }

    accounttest::OnlineStage stage;
    Json::Value id { NewEAccountID() };
    Handle<OpenForFur> account { new OpenForFur };
};

TEST_F(ForFurAccountTest, EveryContractButTheHeaderIsMarkedNetPosition)
{
    account->Fill(OpenForFur::Contracts, J(LR"([{"3": "6018"}, {"54": "NYMEX", "63": "CL2702"}, 5, {"54": "CME"}])"));
    account->OnContractsUpdated();
    const Json::Value contracts = account->Cached(OpenForFur::Contracts);
    EXPECT_FALSE(contracts[0u].isMember(L"999"));
    EXPECT_EQ(contracts[1u][L"999"], Json::Value(L"1"));
    EXPECT_EQ(contracts[2u], Json::Value(5));
    EXPECT_EQ(contracts[3u][L"999"], Json::Value(L"1"));
}

TEST_F(ForFurAccountTest, APositionAnswerIsKeptWholeAndAnnouncedWithTheIdAlone)
{
    Json::Value answer = J(LR"([{"3": "6014"}, {"54": "SHFE", "63": "rb2701", "112": "0", "135": "3", "742": "9"}])");
    account->OnPositionAnswer(answer);
    EXPECT_EQ(account->Cached(OpenForFur::Positions), answer);
    const auto messages = PositionMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getMemberNames(), std::vector<std::wstring> { L"AccountID" });

    Json::Value junk = J(LR"({"3": "6014"})");
    account->OnPositionAnswer(junk);
    EXPECT_EQ(account->Cached(OpenForFur::Positions), Json::Value(Json::arrayValue));
}

TEST_F(ForFurAccountTest, TheInsertionAnswerFilesANewOrderOnce)
{
    Json::Value answer = J(LR"([{"3": "6021", "5": "R7"}, {"65": "O1", "54": "NYMEX", "63": "CL2702", "156": "0"}])");
    account->OnInsertOrderAnswer(answer);
    account->OnInsertOrderAnswer(answer);
    const Json::Value orders = account->Cached(OpenForFur::Orders);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1u][L"5"], Json::Value(L"R7"));
    EXPECT_EQ(account->BookedOrders(), 1u);
    for (const wchar_t* bad : { LR"([{"3": "6021"}, {"65": "O2"}])", LR"([{"5": "R8"}])", L"{}" }) {
        Json::Value a = J(bad);
        account->OnInsertOrderAnswer(a);
    }
    EXPECT_EQ(account->Cached(OpenForFur::Orders).size(), 2u);
}

TEST_F(ForFurAccountTest, OrderPushesThatGoBackwardsAreRefusedAndLeaveTheBooks)
{
    struct Row {
        const wchar_t* known;  // status and traded volume of the booked order
        const wchar_t* pushed;
        bool accepted;
    };
    const Row rows[] = {
        { LR"("156": "2", "113": "1")", LR"("156": "1", "113": "1")", false },
        { LR"("156": "1", "113": "0")", LR"("156": "0", "113": "0")", false },
        { LR"("156": "2", "113": "2")", LR"("156": "2", "113": "1")", false },
        { LR"("156": "5", "113": "0", "158": "3")", LR"("156": "5", "113": "0", "158": "2")", false },
        { LR"("156": "e", "113": "0")", LR"("156": "6", "113": "0")", false },
        { LR"("156": "3", "113": "3")", LR"("156": "2", "113": "3")", false },
        // Same state again is accepted, and forward moves.
        { LR"("156": "1", "113": "0")", LR"("156": "1", "113": "0")", true },
        { LR"("156": "1", "113": "0")", LR"("156": "3", "113": "3")", true },
        { LR"("156": "0", "113": "0")", LR"("156": "e", "113": "0")", true },
    };
    for (const bool allowFilter : { false, true }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::wstring(row.known) + L" -> " + row.pushed + (allowFilter ? L" filter" : L""));
            account->AllowFilterPush = allowFilter;
            const Json::Value orders =
                J((LR"([{"3": "6019"}, {"65": "O1", "54": "NYMEX", "63": "CL2702", "5": "R1", )" + std::wstring(row.known) + L"}]").c_str());
            account->Fill(OpenForFur::Orders, orders);
            Json::Value push = J((LR"([{"3": "56005"}, {"65": "O1", "54": "NYMEX", "63": "CL2702", "130": "3", )" +
                                  std::wstring(row.pushed) + L"}]").c_str());
            const bool result = account->OnOrderPush(push);
            const Json::Value after = account->Cached(OpenForFur::Orders);
            if (row.accepted) {
                EXPECT_TRUE(result);
                EXPECT_EQ(after[1u][L"130"], Json::Value(L"3"));
                // The broadcast carries the whole order, request number included.
                EXPECT_EQ(push[1u][L"5"], Json::Value(L"R1"));
                EXPECT_EQ(push[0u][L"5"], Json::Value(L"R1"));
            } else {
                EXPECT_EQ(result, !allowFilter);
                EXPECT_EQ(after, orders);
            }
        }
    }
}

TEST_F(ForFurAccountTest, AnUnknownOrderIsFiledAndAPushAboutNoOrderIsNot)
{
    account->Fill(OpenForFur::Orders, J(LR"([{"3": "6019"}])"));
    Json::Value push = J(LR"([{"3": "56005"}, {"65": "O9", "54": "NYMEX", "63": "CL2702", "156": "1"}])");
    EXPECT_TRUE(account->OnOrderPush(push));
    EXPECT_EQ(account->Cached(OpenForFur::Orders).size(), 2u);
    EXPECT_EQ(account->BookedOrders(), 1u);
    for (const wchar_t* bad : { LR"([{"3": "56005"}, {"156": "1"}])", LR"([{"3": "56005"}, 7])", LR"([{"3": "56005"}])", L"null" }) {
        Json::Value p = J(bad);
        EXPECT_FALSE(account->OnOrderPush(p)) << bad;
    }
    EXPECT_EQ(account->Cached(OpenForFur::Orders).size(), 2u);
}

TEST_F(ForFurAccountTest, AReversingTradePostsTheDestructionAndTheNewPosition)
{
    account->Fill(OpenForFur::Positions,
                  J(LR"([{"3": "6014"}, {"54": "NYMEX", "63": "CL2702", "112": "0", "135": "3", "137": "3", "136": "8", "139": "8"}])"));
    account->OnPositionChanged(J(LR"({"54": "NYMEX", "63": "CL2702", "112": "1", "117": "1", "113": "5", "114": "9", "66": "T1"})"));
    const auto messages = PositionMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0][L"VolumeChanged"], Json::Value(L"Destroyed"));
    EXPECT_EQ(messages[0][L"PositionKey"], J(LR"({"54": "NYMEX", "63": "CL2702", "112": "0"})"));
    EXPECT_EQ(messages[1][L"VolumeChanged"], Json::Value(L"Created"));
    EXPECT_EQ(messages[1][L"PositionKey"], J(LR"({"54": "NYMEX", "63": "CL2702", "112": "1"})"));
    EXPECT_EQ(messages[1][L"AccountID"], account->GetAccountID());
    const Json::Value positions = account->Cached(OpenForFur::Positions);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[1u][L"135"], Json::Value(L"2"));
    // Without a contract record the multiplier is 1.
    EXPECT_EQ(positions[1u][L"714"], Json::Value(L"18.000000"));
}

}  // namespace forfuraccount_test
