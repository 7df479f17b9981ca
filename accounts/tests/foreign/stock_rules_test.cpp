// The stock kind's contracts: exchanges from the list, one code expression per exchange,
// equivalent codes, price-tick and volume-unit rules by code pattern, the contract record, and
// the hooks and options of the kind; rule tables that are bad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GatewayStage.h"
#include "entity/kinds/StockEntityAccount.h"
#include "kind_support.h"

namespace stockrules_test {

using namespace Veko::Account;
using Veko::STKPTR;
using Veko::Utility::Handle;

Json::Value J(const wchar_t* text) { return ParseJsonText(text); }

// The key holds exactly the members "54" and "63", so the tests can compare it whole with a key
// the account returns; one extra member on either side would make them unequal.
Json::Value Key(const wchar_t* exchange, const wchar_t* code)
{
    Json::Value key(Json::objectValue);
    key[L"54"] = exchange;
    key[L"63"] = code;
    return key;
}

// Keeps each system line as "text | detail", so that a test can count the lines and search them
// for the entry they name. The other two arguments are dropped. The class brings its own lock,
// which covers both the writing and the reading of the lines.
class SystemLog : public accounttest::RecordingLog {
public:
    void WriteToSystemLog(int, const std::wstring& text, const std::wstring& detail, const std::wstring&) override
    {
        std::lock_guard guard(m_systemLock);
        m_system.push_back(text + L" | " + detail);
    }
    // Gives a copy made under the lock, so the caller can walk it freely; lines written afterwards
    // do not show up in it.
    std::vector<std::wstring> System()
    {
        std::lock_guard guard(m_systemLock);
        return m_system;
    }

private:
    std::mutex m_systemLock;
    std::vector<std::wstring> m_system;
};

class StockRulesTest : public ::testing::Test {
protected:
    // SZSE spans two markets with one known code in each, 300750 in 20 and 000001 in 21, so a
    // lookup that stopped at one market would miss one of them. No rule table is set here: each
    // test writes its tables before it makes the account that is to use them.
    void SetUp() override
    {
        stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(log.get()));
        stage.Exchanges(LR"({"SZSE": [20, 21], "A": [60], "B": [61], "NOCODE": [62]})");
        stage.quotes->Know(21, L"000001", L"平安银行");
        stage.quotes->Know(20, L"300750", L"宁德时代");
        stage.quotes->Know(60, L"900001", L"A nine");
        stage.quotes->Know(60, L"600001", L"A six");
        stage.quotes->Know(61, L"100001", L"B one");
        stage.quotes->Know(62, L"700001", L"No rule");
    }
    Handle<StockEntityAccount> Make() { return Handle<StockEntityAccount>(new StockEntityAccount); }
    // The expression takes 00 or 30 followed by four digits: 000001 and 300750 fit, 600001 does
    // not. The table "[{}]" is one rule that names no exchange, no code pattern and no figure, so
    // it applies to every code and yields the defaults. A null hard map means no equivalent codes.
    void Szse(const wchar_t* hardMap = L"null")
    {
        stage.Set(StockEntityAccount::ExchangeListPath, LR"(["SZSE"])");
        stage.Set(StockEntityAccount::ExchangeCodeRulePath, LR"({"SZSE": "^(00|30)[0-9]{4}$"})");
        stage.Set(StockEntityAccount::PriceTickRulePath, L"[{}]");
        stage.Set(StockEntityAccount::VolUnitRulePath, L"[{}]");
        stage.Set(StockEntityAccount::ContractHardMapPath, hardMap);
    }

    kindtest::KindStage stage;
    Handle<SystemLog> log { new SystemLog };
};

TEST_F(StockRulesTest, AListedCodeCarriesTheRulesFiguresAndTheQuoteName)
{
    Szse();
    const auto account = Make();
    const Json::Value info = account->GetContractInfo(Key(L"SZSE", L"000001"));
    ASSERT_TRUE(info.isObject()) << JsonToFastText(info);
    // The single empty rule names no figure, so 0.01 and 100 are the defaults. A Json::Value
    // compares its type as well: the tick and the unit are numbers, while "244" is text.
    EXPECT_EQ(info[L"245"], Json::Value(0.01));
    EXPECT_EQ(info[L"1008"], Json::Value(100));
    EXPECT_EQ(info[L"244"], Json::Value(L"1"));
    // The name comes from the quote data, since no rule table carries one. This is why a code that
    // fits the expression but is unknown to the quotes has no record at all.
    EXPECT_EQ(info[L"64"], Json::Value(L"平安银行"));
    EXPECT_EQ(info[L"54"], Json::Value(L"SZSE"));
    EXPECT_EQ(info[L"63"], Json::Value(L"000001"));

    // Known to the rules but not to the quote data; off the exchange's expression; another
    // letter case of the exchange; an exchange not listed.
    for (const Json::Value& key : { Key(L"SZSE", L"000002"), Key(L"SZSE", L"600001"), Key(L"szse", L"000001"),
                                    Key(L"A", L"900001"), Json::Value() })
        EXPECT_TRUE(account->GetContractInfo(key).isNull()) << JsonToFastText(key);
    // Only the one code is searched, in every market of the exchange.
    stage.quotes->Clear();
    // 300750 is still found after Clear(), which therefore empties the record of searches and not
    // the known codes. One search has to serve both markets of SZSE.
    EXPECT_TRUE(IsMatchedSTKPTR(account->FindSTKPTR(Key(L"SZSE", L"300750"))));
    EXPECT_EQ(stage.quotes->Searches().size(), 1u);
}

// Rules are grouped by exchange code, and a rule without one belongs to the default group. That
// group is asked only for an exchange with no group of its own, so a code that fits no rule of its
// exchange's group ends up without a figure.
TEST_F(StockRulesTest, PriceTicksComeFromTheExchangesOwnGroupBeforeTheDefaultGroup)
{
    stage.Set(StockEntityAccount::ExchangeListPath, LR"(["A", "B"])");
    stage.Set(StockEntityAccount::ExchangeCodeRulePath, LR"({"A": "^[0-9]{6}$", "B": "^[0-9]{6}$"})");
    // A's group has one rule, for codes that begin with 9: 900001 gets 0.001 and 600001 gets
    // nothing. B has no group, so 100001 takes 0.005 from the default group.
    stage.Set(StockEntityAccount::PriceTickRulePath,
              LR"([{"ExchangeCode": "A", "ContractCodeRule": "^9.*", "PriceTick": 0.001}, {"PriceTick": 0.005}])");
    // Both A codes expect 10. If the first rule, with its empty pattern and no unit, decided, they
    // would get the default 100; the second rule, which has no pattern member, decides instead.
    // For B, 100001 fits "^1.*", and the missing unit becomes 100.
    stage.Set(StockEntityAccount::VolUnitRulePath,
              LR"([{"ExchangeCode": "A", "ContractCodeRule": ""}, {"ExchangeCode": "A", "VolUnit": 10},
                   {"ExchangeCode": "B", "ContractCodeRule": "^1.*"}])");
    const auto account = Make();
    // A null tick or unit stands for a record that lacks the member, which differs from one that
    // carries the default.
    struct Row {
        const wchar_t* exchange;
        const wchar_t* code;
        Json::Value tick;
        Json::Value unit;
    };
    const Row rows[] = {
        { L"A", L"900001", Json::Value(0.001), Json::Value(10) },
        // Exchange A has a group: the empty exchange code's group is not asked.
        { L"A", L"600001", Json::Value(), Json::Value(10) },
        // A rule without its figure gives the default.
        { L"B", L"100001", Json::Value(0.005), Json::Value(100) },
    };
    for (const Row& row : rows) {
        const Json::Value info = account->GetContractInfo(Key(row.exchange, row.code));
        ASSERT_TRUE(info.isObject()) << row.code;
        EXPECT_EQ(info.isMember(L"245") ? info[L"245"] : Json::Value(), row.tick) << row.code;
        EXPECT_EQ(info.isMember(L"1008") ? info[L"1008"] : Json::Value(), row.unit) << row.code;
    }
}

TEST_F(StockRulesTest, ACodeOffTheExpressionIsSearchedUnderItsMatchingEquivalents)
{
    // Each entry leads from a code that may be asked for to the code to try instead. PAYH leads to
    // 000001, which fits the expression, and X1 to 999999, which does not. OLD leads to ZZ, and ZZ
    // on to 300750, to show that only one step is taken: OLD stays unmatched.
    Szse(LR"({"PAYH": "000001", "X1": "999999", "OLD": "ZZ", "ZZ": "300750"})");
    const auto account = Make();
    stage.quotes->Clear();
    const STKPTR found = account->FindSTKPTR(Key(L"SZSE", L"PAYH"));
    // The instrument carries the equivalent code that was found, not the code that was asked for.
    EXPECT_EQ(found.VKCode, L"000001");
    EXPECT_EQ(stage.quotes->Codes(), std::vector<std::wstring> { L"000001" });
    // An equivalent off the expression is never searched; none matching leaves it unmatched.
    stage.quotes->Clear();
    EXPECT_FALSE(IsMatchedSTKPTR(account->FindSTKPTR(Key(L"SZSE", L"X1"))));
    EXPECT_FALSE(IsMatchedSTKPTR(account->FindSTKPTR(Key(L"SZSE", L"OLD"))));
    // The empty list matters more than the failed matches: 999999 is unknown to the quotes and
    // would stay unmatched even if it were searched. It shows that the expression is applied
    // before the quote data are asked.
    EXPECT_TRUE(stage.quotes->Searches().empty());
    // A code on the expression is searched only as it is.
    EXPECT_FALSE(IsMatchedSTKPTR(account->FindSTKPTR(Key(L"SZSE", L"000009"))));
    EXPECT_EQ(stage.quotes->Codes(), std::vector<std::wstring> { L"000009" });
}

TEST_F(StockRulesTest, InstrumentsAndCodesLeadBackToTheirListedExchange)
{
    // NOCODE stands first in the list and has no expression, so the way back from an instrument
    // must pass over it and go on to SZSE.
    stage.Set(StockEntityAccount::ExchangeListPath, LR"(["NOCODE", "SZSE"])");
    stage.Set(StockEntityAccount::ExchangeCodeRulePath, LR"({"SZSE": "^(00|30)[0-9]{4}$"})");
    const auto account = Make();
    // Market 21 belongs to SZSE in the exchange map and the code fits its expression. With false
    // the result is the bare key, with true the whole contract record.
    const Json::Value key = account->FindContractByKey(STKPTR(21, L"000001"), false);
    EXPECT_EQ(key, Key(L"SZSE", L"000001"));
    // Without rule tables the record has no tick nor unit.
    const Json::Value info = account->FindContractByKey(STKPTR(21, L"000001"), true);
    // Missing rule tables cost the record its two figures, not its existence.
    ASSERT_TRUE(info.isObject());
    EXPECT_FALSE(info.isMember(L"245"));
    EXPECT_FALSE(info.isMember(L"1008"));
    // A listed exchange without an expression never claims an instrument or a code.
    EXPECT_TRUE(account->FindContractByKey(STKPTR(62, L"700001"), false).isNull());
    // Market 99 belongs to no exchange of the stage, so the code is refused although it fits the
    // SZSE expression. Market 62 above does belong to a listed exchange and fails for want of an
    // expression.
    EXPECT_TRUE(account->FindContractByKey(STKPTR(99, L"000001"), false).isNull());
    EXPECT_FALSE(account->IsContractValid(Key(L"NOCODE", L"700001")));

    // Only the code is given, so the listed exchanges are tried by their expressions. 300750 fits
    // that of SZSE; 700001 fits none, and the result is then null, not an empty array.
    const Json::Value keys = account->EnumContractByCode(L"300750");
    ASSERT_TRUE(keys.isArray());
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0u], Key(L"SZSE", L"300750"));
    EXPECT_TRUE(account->EnumContractByCode(L"700001").isNull());
    // The contract key upper-cases the record's exchange.
    EXPECT_TRUE(account->IsContractValid(Key(L"szse", L"000001")));
}

TEST_F(StockRulesTest, TheKindsHooksFeaturesAndOptions)
{
    Szse();
    const auto account = Make();
    EXPECT_TRUE(account->EmuPushByQuery);
    // Contracts are worked out one at a time from the rules and the quotes, so the map stays empty
    // even where GetContractInfo has an answer. The feature "ContractList" is false accordingly.
    EXPECT_TRUE(account->GetContractMap().empty());
    EXPECT_EQ(account->GetFeature(L"ContractInfo"), Json::Value(true));
    EXPECT_EQ(account->GetFeature(L"ContractList"), Json::Value(false));
    EXPECT_EQ(account->GetFeatures()[L"ContractInfo"], Json::Value(true));

    const Json::Value s = account->Invoke(Json::Value(L"FindSTKPTR"), J(LR"({"Contract": {"54": "SZSE", "63": "000001"}})"),
                                          Json::Value());
    EXPECT_EQ(JsonToFastText(s), JsonToFastText(STKPTR(21, L"000001", 21, 0).ToJson()));
    // The arguments fail at different points: no "Contract" member, null, an array in place of an
    // object, and a contract that fits the expression but is unknown to the quotes. Each must give
    // null without throwing.
    for (const wchar_t* argument : { L"{}", L"null", L"[1]", LR"({"Contract": {"54": "SZSE", "63": "000002"}})" })
        EXPECT_TRUE(account->Invoke(Json::Value(L"FindSTKPTR"), J(argument), Json::Value()).isNull()) << argument;

    struct Row {
        const wchar_t* options;
        bool emulate, noPush, compatible;
    };
    for (const Row& row : { Row { L"{}", true, true, true }, Row { LR"({"StepCompatibility": false})", true, true, false },
                            Row { LR"({"ServerHasNoPush": "no", "EmuPushByQuery": false})", false, true, true },
                            Row { L"null", true, true, true } }) {
        // The rows share one account, so their order counts. The second row turns
        // StepCompatibility off and the third, which does not name it, expects it on again:
        // options left out return to their defaults. The text "no" is not a boolean, so
        // ServerHasNoPush stays true.
        account->ApplyOptions(J(row.options));
        EXPECT_EQ(account->EmuPushByQuery.load(), row.emulate) << row.options;
        EXPECT_EQ(account->ServerHasNoPush.load(), row.noPush) << row.options;
        EXPECT_EQ(account->StepCompatibility.load(), row.compatible) << row.options;
    }
}

TEST_F(StockRulesTest, BadRuleTablesSkipWhatTheyCannotUse)
{
    // Only the text elements count as exchanges: 5, null and the nested array are passed over, and
    // SZSE and the last "A" remain.
    stage.Set(StockEntityAccount::ExchangeListPath, LR"(["SZSE", 5, null, ["A"], "A"])");
    stage.Set(StockEntityAccount::ExchangeCodeRulePath, LR"({"SZSE": "^(00|30)[0-9]{4}$", "A": "([", "B": 7})");
    // The first rule's pattern does not compile, so the rule is dropped. Taken as a rule for every
    // code, it would give a tick of 9; the next rule gives 0.02.
    stage.Set(StockEntityAccount::PriceTickRulePath,
              LR"([{"ExchangeCode": "SZSE", "ContractCodeRule": "(((", "PriceTick": 9},
                   {"ExchangeCode": "SZSE", "PriceTick": 0.02}])");
    // Elements that are no objects are rules for every code, with the default.
    stage.Set(StockEntityAccount::VolUnitRulePath, L"[3]");
    // Declared outside the macro, which wraps its statement in a block of its own; a handle
    // declared in there would be gone before the checks below.
    Handle<StockEntityAccount> account;
    ASSERT_NO_THROW(account = Make());
    const Json::Value info = account->GetContractInfo(Key(L"SZSE", L"000001"));
    ASSERT_TRUE(info.isObject());
    EXPECT_EQ(info[L"245"], Json::Value(0.02));
    EXPECT_EQ(info[L"1008"], Json::Value(100));
    // "A" is listed but its expression did not compile.
    EXPECT_FALSE(account->IsContractValid(Key(L"A", L"900001")));
    // One line per expression, naming its entry and not the whole tree.
    const auto lines = log->System();
    // Just two lines are expected, so "B", whose expression is the number 7, and the odd elements
    // of the exchange list are skipped without a line. The exchange expressions come before the
    // price ticks.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(L"ExchangeCodeRule A"), std::wstring::npos) << lines[0];
    EXPECT_NE(lines[1].find(L"PriceTickRule[0]"), std::wstring::npos) << lines[1];
    // 0.02 belongs to the neighbouring rule; finding it in the line would mean that the whole
    // table had been written out.
    EXPECT_EQ(lines[1].find(L"0.02"), std::wstring::npos);

    // A text, an object and null stand where an array is due. The exchange expressions are still
    // in place, but with no usable list SZSE is not a listed exchange, so there is no record. A
    // new account is made for each value, after the tables are set.
    for (const wchar_t* value : { L"\"SZSE\"", L"{\"SZSE\": 1}", L"null" }) {
        stage.Set(StockEntityAccount::ExchangeListPath, value);
        stage.Set(StockEntityAccount::PriceTickRulePath, value);
        EXPECT_TRUE(Make()->GetContractInfo(Key(L"SZSE", L"000001")).isNull()) << value;
    }
}

}  // namespace stockrules_test
