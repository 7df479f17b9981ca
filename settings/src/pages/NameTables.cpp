#include "settings/pages/NameTables.h"

namespace zrconfig {

namespace {

constexpr QuoteFieldName QuoteFields[] = {
    { 2, L"卖一" },        { 3, L"卖二" },         { 4, L"卖三" },        { 5, L"卖四" },         { 6, L"卖五" },
    { 7, L"卖六" },        { 8, L"卖七" },         { 9, L"卖八" },        { 10, L"卖九" },        { 11, L"卖十" },
    { 12, L"买一" },       { 13, L"买二" },        { 14, L"买三" },       { 15, L"买四" },        { 16, L"买五" },
    { 17, L"买六" },       { 18, L"买七" },        { 19, L"买八" },       { 20, L"买九" },        { 21, L"买十" },
    { 22, L"最新" },       { 38, L"结算" },        { 34, L"昨收" },       { 35, L"昨结" },        { 23, L"涨跌" },
    { 24, L"幅度" },       { 25, L"最高" },        { 26, L"最低" },       { 27, L"开盘" },        { 28, L"总手" },
    { 29, L"现手" },       { 30, L"涨停" },        { 31, L"跌停" },       { 32, L"外盘" },        { 33, L"内盘" },
    { 36, L"仓差" },       { 37, L"持仓" },        { 39, L"资金" },       { 40, L"均价" },        { 41, L"量比" },
    { 42, L"最新指数" },   { 43, L"指数涨跌" },    { 44, L"指数涨幅" },   { 45, L"总成交量" },    { 46, L"总成交额" },
    { 47, L"最高指数" },   { 48, L"最低指数" },    { 49, L"昨日收盘" },   { 50, L"今日开盘" },    { 51, L"涨家数" },
    { 52, L"跌家数" },     { 53, L"利率" },        { 54, L"±BP" },        { 55, L"全价" },        { 56, L"净价" },
    { 57, L"IOPV" },       { 58, L"昨PV" },        { 59, L"PV涨" },       { 60, L"PV幅" },        { 61, L"溢价" },
    { 62, L"溢率" },       { 63, L"换手" },        { 64, L"份额" },       { 56, L"净值" },        { 66, L"时点单位净值" },
    { 67, L"昨日单位净值" }, { 68, L"修正久期" },  { 69, L"凸性" },       { 70, L"发行日" },      { 71, L"起息日" },
    { 81, L"到期日" },     { 73, L"期限" },        { 74, L"发行价" },     { 75, L"面额" },        { 76, L"票面利率" },
    { 77, L"付息方式" },   { 78, L"利息" },        { 79, L"到期天数" },   { 80, L"类型" },        { 82, L"行权方式" },
    { 83, L"期权种类" },   { 84, L"标的" },        { 85, L"行权价格" },   { 86, L"剩余天数" },    { 87, L"内在价值" },
    { 88, L"时间价值" },   { 89, L"杠杆比率" },    { 90, L"行权比例" },   { 91, L"历史波动率" },  { 92, L"Delta" },
    { 93, L"Gamma" },      { 94, L"Rho" },         { 95, L"Theta" },      { 96, L"Vega" },        { 97, L"隐波率" },
    { 98, L"隐波幅" },     { 99, L"前均" },        { 100, L"订货量" },    { 101, L"订货差" },
};
static_assert(std::size(QuoteFields) == 99);

constexpr CategoryName Categories[] = {
    { 2, L"期货" },        { 4, L"期权" },        { 1, L"股票" },        { 10, L"外汇" },
    { 5, L"指数" },        { 9, L"国外商品" },    { 3, L"国债期货" },    { 6, L"ETF" },
    { 7, L"开放式基金" },  { 8, L"封闭式基金" },  { 11, L"贵金属现货" }, { 12, L"现货商品" },
    { 13, L"债券" },       { 14, L"可转换债券" }, { 16, L"价差套利" },   { 17, L"商品期货指数" },
};
static_assert(std::size(Categories) == 16);

constexpr CycleName Cycles[] = {
    { L"最近使用周期", L"最近使用周期" }, { L"KLine_5Second", L"5秒" }, { L"KLine_15Second", L"15秒" },
    { L"KLine_30Second", L"30秒" },       { L"KLine_Min", L"1分" },     { L"KLine_3Min", L"3分" },
    { L"KLine_5Min", L"5分" },            { L"KLine_15Min", L"15分" },  { L"KLine_30Min", L"30分" },
    { L"KLine_Hour", L"60分" },           { L"KLine_2Hour", L"120分" }, { L"KLine_4Hour", L"240分" },
    { L"KLine_Day", L"日线" },            { L"KLine_Week", L"周线" },   { L"KLine_Month", L"月线" },
    { L"KLine_Season", L"季线" },
};
static_assert(std::size(Cycles) == 16);

}  // namespace

std::span<const QuoteFieldName> QuoteFieldTable() { return QuoteFields; }
std::span<const CategoryName> CategoryTable() { return Categories; }
std::span<const CycleName> CycleTable() { return Cycles; }

std::wstring CycleLabel(const std::wstring& key)
{
    for (const CycleName& cycle : Cycles)
        if (key == cycle.key) return cycle.label;
    return {};
}

std::wstring CycleKey(const std::wstring& label)
{
    for (const CycleName& cycle : Cycles)
        if (label == cycle.label) return cycle.key;
    return {};
}

}  // namespace zrconfig
