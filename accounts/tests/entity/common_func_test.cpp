// The contract key and the opposite direction of the accounts' common functions.
#include <gtest/gtest.h>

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
