// The contract key and the opposite direction of the accounts' common functions.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "entity/billing/CommonFunc.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

namespace commonfunc_test {

using Veko::Account::CommonFunc;
using Veko::Account::EnsureCommonFunc;

TEST(CommonFuncTest, AContractKeyComesFromTheNumberedPairFirstWithAsciiCapitals)
{
    struct Row {
        const wchar_t* record;
        const wchar_t* key;
    };
    const Row rows[] = {
        { LR"({"54": "shfe", "63": "ag2406", "ExchangeCode": "x", "ContractCode": "y"})", LR"({"54": "SHFE", "63": "AG2406"})" },
        { LR"({"63": "ag", "ExchangeCode": "dce", "ContractCode": "m2405"})", LR"({"54": "DCE", "63": "M2405"})" },
        { LR"({"54": "shfe", "ContractCode": "ag"})", L"null" },
        { LR"({"54": "上期ä", "63": "ab-c1"})", LR"({"54": "上期ä", "63": "AB-C1"})" },
        // Values that are no strings give their JSON text, as the SDK writes it, capitalised too.
        { LR"({"54": "", "63": null})", LR"({"54": "", "63": "NULL\n"})" },
        { LR"({"54": 5, "63": {"a": 1}})", LR"({"54": "5\n", "63": "{\"A\":1}\n"})" },
        { L"null", L"null" },
        { LR"(["54", "63"])", L"null" },
        { LR"("shfe")", L"null" },
    };
    const CommonFunc& common = EnsureCommonFunc();
    for (const Row& row : rows)
        EXPECT_EQ(common.MakeContractKey(ParseJsonText(row.record)), ParseJsonText(row.key)) << WideToUtf8(row.record);
}

// Matching a record against a key answers as comparing the texts MakeContractKeyTexts makes:
// for ASCII and wider texts, texts held as wide characters, and members that are no strings.
TEST(CommonFuncTest, MatchingAKeyAgreesWithTheKeyTextsTheRecordMakes)
{
    const CommonFunc& common = EnsureCommonFunc();
    std::vector<Json::Value> records;
    for (const wchar_t* text :
         { LR"({"54": "shfe", "63": "ag2406", "ExchangeCode": "x", "ContractCode": "y"})",
           LR"({"63": "ag", "ExchangeCode": "dce", "ContractCode": "m2405"})", LR"({"54": "shfe", "ContractCode": "ag"})",
           LR"({"54": "上期ä", "63": "ab-c1"})", LR"({"54": "", "63": null})", LR"({"54": 5, "63": {"a": 1}})",
           LR"({"54": "SHFE", "63": "AG2406"})", L"null", LR"(["54", "63"])" })
        records.push_back(ParseJsonText(text));
    Json::Value wide(Json::objectValue);
    wide[L"54"] = L"shfe";
    wide[L"63"] = std::wstring(L"ag") + wchar_t(0xD800) + L"x1";
    records.push_back(wide);

    std::wstring scratch;
    for (const Json::Value& record : records) {
        const std::string shown = WideToUtf8(record.toFastString());
        std::wstring exchange, code;
        if (!common.MakeContractKeyTexts(record, exchange, code)) {
            EXPECT_EQ(common.MatchContractKey(record, L"SHFE", L"AG2406", scratch), CommonFunc::KeyMatch::None) << shown;
            continue;
        }
        EXPECT_EQ(common.MatchContractKey(record, exchange, code, scratch), CommonFunc::KeyMatch::Same) << shown;
        std::wstring lower = code;
        for (wchar_t& c : lower)
            if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
        const std::pair<std::wstring, std::wstring> others[] = {
            { exchange, code + L"X" }, { exchange + L"X", code }, { code, exchange }, { exchange, L"Z" + code.substr(1) },
            { exchange, code.substr(0, code.size() / 2) },
        };
        for (const auto& [otherExchange, otherCode] : others)
            if (otherExchange != exchange || otherCode != code) {
                EXPECT_EQ(common.MatchContractKey(record, otherExchange, otherCode, scratch), CommonFunc::KeyMatch::Other)
                    << shown << " " << WideToUtf8(otherExchange) << " " << WideToUtf8(otherCode);
            }
        if (lower != code) {
            EXPECT_EQ(common.MatchContractKey(record, exchange, lower, scratch), CommonFunc::KeyMatch::Other) << shown;
        }
    }
}

TEST(CommonFuncTest, OnlyTheDirectionTextsZeroAndOneAreReversed)
{
    struct Row {
        const wchar_t* direction;
        const wchar_t* opposite;
    };
    const Row rows[] = {
        { LR"("0")", LR"("1")" }, { LR"("1")", LR"("0")" }, { L"0", L"null" },     { L"1", L"null" },
        { LR"("2")", L"null" },   { LR"("01")", L"null" },  { L"null", L"null" }, { LR"(["0"])", L"null" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(EnsureCommonFunc().OppositeDirection(ParseJsonText(row.direction)), ParseJsonText(row.opposite))
            << WideToUtf8(row.direction);
    EXPECT_EQ(&EnsureCommonFunc(), &EnsureCommonFunc());
}

}  // namespace commonfunc_test
