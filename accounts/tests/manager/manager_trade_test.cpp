// The manager with accounts of the staged trade-API stand-in against the trade simulator on
// 127.0.0.1: the real callback hands each answer and push to the manager, which finds the
// account by user handle; the account posts it as 58007020. Two accounts on two users each get
// only their own answers, and each its own 57003 when the simulator drops the links.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "../support/ManagerStage.h"
#include "../support/TradeSimAddress.h"
#include "common/AccountMessages.h"
#include "sdk/json/reader.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

namespace managertrade_test {

using namespace std::chrono_literals;
using accounttest::ManagerStage;
using accounttest::TradeApiAccount;
using Veko::Account::EAccountRawAnswerMsg;
using Veko::Utility::Handle;

const auto IdOf = TradeApiAccount::UuidId;

class ManagerTradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Started());
        std::string ready;
        m_address = accounttest::ReadTradeAddress(sim, ready);
        ASSERT_FALSE(m_address.empty()) << ready;
    }
    // The answers posted for the account's id whose function ("3" of the header) is `function`,
    // once `count` came (or what came in time).
    std::vector<Json::Value> AnswersOf(const Json::Value& id, const wchar_t* function, std::size_t count)
    {
        const auto posts = stage.centre->WaitFor(EAccountRawAnswerMsg, count, [&](const Json::Value& post) {
            return post[L"AccountID"] == id && post[L"RawContent"][0u][L"3"] == Json::Value(function);
        });
        std::vector<Json::Value> answers;
        for (const auto& post : posts) answers.push_back(post[L"RawContent"]);
        return answers;
    }
    // Which functions came back for the id, by request number.
    std::map<std::wstring, std::wstring> FunctionsOf(const Json::Value& id)
    {
        std::map<std::wstring, std::wstring> functions;
        for (const auto& post : stage.centre->Posts(EAccountRawAnswerMsg))
            if (post[L"AccountID"] == id) {
                const Json::Value& header = post[L"RawContent"][0u];
                functions[header[L"5"].asString()] += header[L"3"].asString();
            }
        return functions;
    }
    Json::Value Book(const std::string& user)
    {
        sim.Write("book " + user + "\n");
        Json::Value book;
        const std::string line = sim.ReadLine();
        EXPECT_TRUE(Json::Reader().parseUtf8(line, book)) << line;
        EXPECT_EQ(sim.ReadLine(), "DONE book " + user);
        return book;
    }

    ManagerStage stage;
    simtest::SpawnedVksim sim { { "trade", "--clock", "manual", "--account", "ana:pw-a", "--account", "bo:pw-b" } };
    std::wstring m_address;
};

TEST_F(ManagerTradeTest, AFundQueryOfALoggedInAccountComesBackAsOneRawAnswerForIt)
{
    const Json::Value id = IdOf(L"a1");
    const auto account = stage.File(id);
    ASSERT_TRUE(account->LogIn(m_address, L"ana", L"pw-a"));
    const auto logins = AnswersOf(id, L"6011", 1);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0][0u][L"1"], Json::Value(L"0"));

    const Json::Value sent = account->Send(6012);
    EXPECT_EQ(sent[L"1"], Json::Value(L"0"));
    const auto funds = AnswersOf(id, L"6012", 1);
    ASSERT_EQ(funds.size(), 1u);
    EXPECT_EQ(funds[0][0u][L"5"], sent[L"5"]);
    ASSERT_EQ(funds[0].size(), 2u);
    const Json::Value booked = Book("ana")[L"fund"];
    ASSERT_TRUE(booked.isObject());
    for (const auto& field : booked.getMemberNames())
        EXPECT_EQ(funds[0][1u][field], booked[field]) << WideToUtf8(field);
    EXPECT_EQ(FunctionsOf(id), (std::map<std::wstring, std::wstring> { { L"1", L"6011" }, { L"2", L"6012" } }));
}

TEST_F(ManagerTradeTest, TwoAccountsOnTwoUsersGetOnlyTheirOwnAnswersAndEachItsOwnLinkLoss)
{
    const Json::Value idA = IdOf(L"a1"), idB = IdOf(L"b1");
    const auto a = stage.File(idA);
    const auto b = stage.File(idB);
    ASSERT_NE(a->GetUserHandle(), b->GetUserHandle());
    ASSERT_TRUE(a->LogIn(m_address, L"ana", L"pw-a"));
    ASSERT_TRUE(b->LogIn(m_address, L"bo", L"pw-b"));
    ASSERT_EQ(AnswersOf(idA, L"6011", 1).size(), 1u);
    ASSERT_EQ(AnswersOf(idB, L"6011", 1).size(), 1u);

    a->Send(6012);
    a->Send(6013);
    b->Send(6019);
    b->Send(6014);
    ASSERT_EQ(AnswersOf(idA, L"6013", 1).size(), 1u);
    ASSERT_EQ(AnswersOf(idB, L"6014", 1).size(), 1u);
    ASSERT_EQ(AnswersOf(idA, L"6012", 1).size(), 1u);
    ASSERT_EQ(AnswersOf(idB, L"6019", 1).size(), 1u);
    EXPECT_EQ(FunctionsOf(idA),
              (std::map<std::wstring, std::wstring> { { L"1", L"6011" }, { L"2", L"6012" }, { L"3", L"6013" } }));
    EXPECT_EQ(FunctionsOf(idB),
              (std::map<std::wstring, std::wstring> { { L"1", L"6011" }, { L"2", L"6019" }, { L"3", L"6014" } }));

    sim.Write("drop\n");
    EXPECT_EQ(sim.ReadLine(), "DONE drop");
    EXPECT_EQ(AnswersOf(idA, L"57003", 1).size(), 1u);
    EXPECT_EQ(AnswersOf(idB, L"57003", 1).size(), 1u);
    EXPECT_EQ(stage.centre->Posts(EAccountRawAnswerMsg).size(), 8u);
}

}  // namespace managertrade_test
