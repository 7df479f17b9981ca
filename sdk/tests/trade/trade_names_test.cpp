/*
 * Feeds codes to the trade name and flag lookups and compares the returned text with tables of
 * expected values. Most of the codes are character values, so '0' and the number 0 are different
 * inputs, and several rows exist to keep the two apart. Besides the known codes, the tables pin
 * what comes back for unknown, empty or null input, which differs from one lookup to the next. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "sdk/trade/OrderEntry.h"
#include "sdk/trade/TradeNames.h"

// An unlisted code gives 未知 from DirectionShortName but an empty string from the other three
// lookups. The short form knows fewer codes: 'a' is 未知 there, yet 融资买入 in DirectionName.
TEST(TradeNames, CodeTables)
{
    struct Case {
        // These lookups return std::wstring, so one pointer type fits them all and EXPECT_EQ
        // compares by content. The lookups in the later tests are compared with EXPECT_STREQ
        // instead.
        std::wstring (*name)(int);
        int code;
        const wchar_t* text;
    };
    const Case cases[] = {
        { DirectionShortName, '0', L"买" },      { DirectionShortName, '1', L"卖" },
        { DirectionShortName, 'a', L"未知" },    { DirectionShortName, 0, L"未知" },
        { DirectionName, '0', L"买入" },         { DirectionName, '1', L"卖出" },
        { DirectionName, 'a', L"融资买入" },     { DirectionName, 'd', L"卖券还款" },
        { DirectionName, 'g', L"担保品买入" },   { DirectionName, 'j', L"担保品划出" },
        { DirectionName, 'A', L"" },             { DirectionName, 'k', L"" },
        { OffsetFlagName, '0', L"开仓" },        { OffsetFlagName, '1', L"平仓" },
        { OffsetFlagName, '6', L"平仓" },        { OffsetFlagName, '2', L"平今" },
        { OffsetFlagName, '3', L"净仓" },        { OffsetFlagName, '5', L"平昨" },
        { OffsetFlagName, 'y', L"平今优先" },    { OffsetFlagName, 'z', L"平昨优先" },
        { OffsetFlagName, '4', L"" },            { OffsetFlagName, 'Y', L"" },
        { HedgeFlagName, '1', L"投机" },         { HedgeFlagName, '2', L"套利" },
        { HedgeFlagName, '3', L"保值" },         { HedgeFlagName, '0', L"" },
        { HedgeFlagName, -1, L"" },
    };
    for (const Case& c : cases) EXPECT_EQ(c.name(c.code), c.text) << c.code;
}

TEST(TradeNames, OrderPriceTypeNames)
{
    struct Case {
        wchar_t code;
        const wchar_t* name;
    };
    // Codes without a name of their own, L'\0' included, fall back to 限价. Case matters: L'a' is
    // 最优5档剩余即撤 while L'A' is 限价, and L'G' is 市价 while L'g' is 限价.
    const Case cases[] = {
        { L'1', L"市价" },         { L'3', L"市价" },         { L'G', L"市价" },
        { L'2', L"限价" },         { L'e', L"对手方最优" },   { L's', L"对手方最优" },
        { L'f', L"本方最优" },     { L't', L"本方最优" },     { L'a', L"最优5档剩余即撤" },
        { L'd', L"全部成交否则撤单" }, { L'o', L"市价剩余转限GFD" }, { L'w', L"全额成交或撤销(深圳)" },
        { L'A', L"限价" },         { L'O', L"限价" },         { L'g', L"限价" },
        { L'\0', L"限价" },
    };
    for (const Case& c : cases) EXPECT_STREQ(GetOrderPriceTypeName(c.code), c.name) << int(c.code);
}

TEST(TradeNames, ClosingOrderFlags)
{
    // The results follow the first character: "01" counts as "0" and gives "1", "10" counts as "1"
    // and gives "0". Empty and null input both give "0".
    EXPECT_STREQ(GetOppositeDirection(L"0"), L"1");
    EXPECT_STREQ(GetOppositeDirection(L"1"), L"0");
    EXPECT_STREQ(GetOppositeDirection(L"01"), L"1");
    EXPECT_STREQ(GetOppositeDirection(L"10"), L"0");
    EXPECT_STREQ(GetOppositeDirection(L""), L"0");
    EXPECT_STREQ(GetOppositeDirection(nullptr), L"0");

    struct Case {
        const wchar_t* kind;
        const wchar_t* flag;
    };
    // The whole text has to match: 今仓 gives "2", but the same word with a trailing space gives
    // "1", as do empty, null and unlisted kinds.
    const Case cases[] = {
        { L"今仓", L"2" }, { L"今仓 ", L"1" }, { L"昨仓", L"1" }, { L"", L"1" }, { L"0", L"1" },
        { L"2", L"2" },    { L"9", L"1" },     { L"1", L"1" },    { nullptr, L"1" },
    };
    for (const Case& c : cases) EXPECT_STREQ(GetCloseOffsetFlag(c.kind), c.flag) << (c.kind ? c.kind : L"null");
}

TEST(TradeNames, PriceChoicesPositionKindsAndAccountTypes)
{
    struct Case {
        int choice;
        const wchar_t* name;
        bool market;
    };
    // An unlisted choice has an empty name and is not a market type. The last row passes the
    // number 1, which must not be taken for '1' (49).
    const Case cases[] = {
        { '1', L"对手价", false },     { '2', L"对手价超一", false },  { '4', L"挂单价", false },
        { '5', L"最新价", false },     { '6', L"市价", true },         { '9', L"一档剩撤", true },
        { 'a', L"一档剩转限", true },  { 'c', L"五档剩转限", true },   { 'd', L"涨停价", false },
        { 'e', L"跌停价", false },     { 'f', L"", false },            { 'g', L"止损价", false },
        { 'i', L"停板价", false },     { 'j', L"挂单价超一", false },  { 'k', L"", false },
        { 'n', L"", false },           { 'o', L"市价剩余转限价", true }, { 'w', L"全额成交或撤销(深圳)", true },
        { 'x', L"", false },           { 'A', L"", false },            { 1, L"", false },
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(PriceTypeName(c.choice), c.name) << c.choice;
        EXPECT_EQ(IsMarketPriceType(c.choice), c.market) << c.choice;
    }

    EXPECT_STREQ(PositionKindName('2'), L"今仓");
    EXPECT_STREQ(PositionKindName('1'), L"昨仓");
    EXPECT_STREQ(PositionKindName('0'), L"总仓");
    // The number 2 is not the character '2', so it gets the fallback 总仓, the same name that '0'
    // has.
    EXPECT_STREQ(PositionKindName(2), L"总仓");

    // Types 1 and -1 have no name of their own and come out as 期货, like type 8.
    const std::pair<int, const wchar_t*> accounts[] = { { 0, L"证券" }, { 5, L"证券" }, { 6, L"个股期权" },
                                                        { 7, L"黄金" }, { 8, L"期货" }, { 9, L"外盘" },
                                                        { 1, L"期货" }, { -1, L"期货" } };
    for (const auto& [type, name] : accounts) EXPECT_STREQ(GetTradeTypeName(type), name) << type;
}
