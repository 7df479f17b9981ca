/*
 * Constant tables that tie internal cycle names such as KLine_Day to menu texts, short texts and
 * numeric codes, along with label lists and a few changeable default strings. The three lookup
 * functions at the end scan one table each from the front and return the first exact,
 * case-sensitive match. The tables don't cover the same cycles, so a name found in one may be
 * absent from another. KLine_Year, for example, has a code but neither a menu text nor a short
 * text.
 */
#include "charts/element/ChartTables.h"

// The array size comes from a constant, so rows and constant must change together. Too many rows
// don't compile, and too few leave default-initialised rows at the end that the lookup still walks
// over. The same holds for the other tables sized this way.
const CycleNamePair CycleMenuTable[CycleMenuTableSize] = {
    { L"分时", L"Trend" },         { L"5秒", L"KLine_5Second" },    { L"15秒", L"KLine_15Second" },
    { L"30秒", L"KLine_30Second" }, { L"1分钟", L"KLine_Min" },      { L"3分钟", L"KLine_3Min" },
    { L"5分钟", L"KLine_5Min" },    { L"15分钟", L"KLine_15Min" },   { L"30分钟", L"KLine_30Min" },
    { L"60分钟", L"KLine_Hour" },   { L"120分钟", L"KLine_2Hour" },  { L"240分钟", L"KLine_4Hour" },
    { L"日线", L"KLine_Day" },      { L"周线", L"KLine_Week" },      { L"月线", L"KLine_Month" },
    { L"季线", L"KLine_Season" },
};

// Unlike the menu table, this one has the KLine_Any... cycles and no Trend, so FindCycleShortName
// gives an empty string for Trend.
const CycleNamePair CycleShortNames[CycleShortNamesSize] = {
    { L"5秒", L"KLine_5Second" }, { L"15秒", L"KLine_15Second" }, { L"30秒", L"KLine_30Second" },
    { L"秒", L"KLine_AnySecond" }, { L"1分", L"KLine_Min" },      { L"3分", L"KLine_3Min" },
    { L"5分", L"KLine_5Min" },    { L"15分", L"KLine_15Min" },    { L"30分", L"KLine_30Min" },
    { L"分", L"KLine_AnyMin" },   { L"60分", L"KLine_Hour" },     { L"120分", L"KLine_2Hour" },
    { L"240分", L"KLine_4Hour" }, { L"日线", L"KLine_Day" },      { L"天", L"KLine_AnyDay" },
    { L"周线", L"KLine_Week" },   { L"月线", L"KLine_Month" },    { L"季线", L"KLine_Season" },
};

// Codes are neither sorted nor unique: KLine_10Min, KLine_20Min, KLine_AnyMin and KLine_3Hour all
// map to 6. A code therefore can't be turned back into one cycle name.
const CycleCode CalcCycleCodes[CalcCycleCodesSize] = {
    { L"KLine_Min", 0 },       { L"KLine_3Min", 1 },      { L"KLine_5Min", 2 },       { L"KLine_10Min", 6 },
    { L"KLine_15Min", 3 },     { L"KLine_20Min", 6 },     { L"KLine_30Min", 4 },      { L"KLine_AnyMin", 6 },
    { L"KLine_Hour", 5 },      { L"KLine_2Hour", 14 },    { L"KLine_3Hour", 6 },      { L"KLine_4Hour", 15 },
    { L"KLine_Day", 7 },       { L"KLine_AnyDay", 10 },   { L"KLine_Week", 8 },       { L"KLine_Month", 9 },
    { L"KLine_Season", 11 },   { L"KLine_Year", 12 },     { L"KLine_Second", 16 },    { L"KLine_5Second", 17 },
    { L"KLine_15Second", 19 }, { L"KLine_30Second", 18 }, { L"KLine_AnySecond", 19 },
};

const wchar_t* const MultiCycleList[MultiCycleListSize] = {
    L"",           L"KLine_Min",  L"KLine_3Min", L"KLine_5Min",  L"KLine_15Min",  L"KLine_30Min",
    L"KLine_Hour", L"KLine_Day",  L"KLine_Week", L"KLine_Month", L"KLine_Season", L"KLine_Year",
};

// The name at index n is for n + 1 charts, in step with ViewLayoutCounts: index 2 is the
// three-chart layout and the count there is 3. Names exist for the first six counts only.
const wchar_t* const ViewLayoutNames[6] = { L"一图组合", L"二图组合", L"三图组合",
                                            L"四图组合", L"五图组合", L"六图组合" };
const int ViewLayoutCounts[12] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
const wchar_t* const QuoteLevelNames[3] = { L"一档行情", L"五档行情", L"十档行情" };
const wchar_t* const KLineLineColorNames[8] = { L"K线线条颜色1", L"K线线条颜色2", L"K线线条颜色3", L"K线线条颜色4",
                                                L"K线线条颜色5", L"K线线条颜色6", L"K线线条颜色7", L"K线线条颜色8" };
// From index 2 to 10 the index equals the number of days in the text, so index 5 is the last five
// days. The "-" entries at 1 and 11 hold their places in that numbering; removing the first would
// shift every day count by one.
const wchar_t* const RecentDayItems[13] = { L"当日走势", L"-",       L"最近2日", L"最近3日", L"最近4日",
                                            L"最近5日",  L"最近6日", L"最近7日", L"最近8日", L"最近9日",
                                            L"最近10日", L"-",       L"选择日期" };

// Ids are not in order: "结算" is 38, "昨收" 34, "昨结" 35 and "到期日" 81; 0, 1 and 72 are none.
const QuoteItemName QuoteItemCatalogue[QuoteItemCatalogueSize] = {
    { 2, L"卖一" },      { 3, L"卖二" },      { 4, L"卖三" },        { 5, L"卖四" },
    { 6, L"卖五" },      { 7, L"卖六" },      { 8, L"卖七" },        { 9, L"卖八" },
    { 10, L"卖九" },     { 11, L"卖十" },     { 12, L"买一" },       { 13, L"买二" },
    { 14, L"买三" },     { 15, L"买四" },     { 16, L"买五" },       { 17, L"买六" },
    { 18, L"买七" },     { 19, L"买八" },     { 20, L"买九" },       { 21, L"买十" },
    { 22, L"最新" },     { 38, L"结算" },     { 34, L"昨收" },       { 35, L"昨结" },
    { 23, L"涨跌" },     { 24, L"幅度" },     { 25, L"最高" },       { 26, L"最低" },
    { 27, L"开盘" },     { 28, L"总手" },     { 29, L"现手" },       { 30, L"涨停" },
    { 31, L"跌停" },     { 32, L"外盘" },     { 33, L"内盘" },       { 36, L"仓差" },
    { 37, L"持仓" },     { 39, L"资金" },     { 40, L"均价" },       { 41, L"量比" },
    { 42, L"最新指数" }, { 43, L"指数涨跌" }, { 44, L"指数涨幅" },   { 45, L"总量" },
    { 46, L"金额" },     { 47, L"最高指数" }, { 48, L"最低指数" },   { 49, L"昨日收盘" },
    { 50, L"今日开盘" }, { 51, L"涨家数" },   { 52, L"跌家数" },     { 53, L"利率" },
    { 54, L"±BP" },      { 55, L"全价" },     { 56, L"净价" },       { 57, L"IOPV" },
    { 58, L"昨PV" },     { 59, L"PV涨" },     { 60, L"PV幅" },       { 61, L"溢价" },
    { 62, L"溢率" },     { 63, L"换手" },     { 64, L"份额" },       { 65, L"净值" },
    { 66, L"时点单位净值" }, { 67, L"昨日单位净值" }, { 68, L"修正久期" }, { 69, L"凸性" },
    { 70, L"发行日" },   { 71, L"起息日" },   { 81, L"到期日" },     { 73, L"期限" },
    { 74, L"发行价" },   { 75, L"面额" },     { 76, L"票面利率" },   { 77, L"付息方式" },
    { 78, L"利息" },     { 79, L"到期天数" }, { 80, L"类型" },       { 82, L"行权方式" },
    { 83, L"期权种类" }, { 84, L"标的" },     { 85, L"行权价格" },   { 86, L"剩余天数" },
    { 87, L"内在价值" }, { 88, L"时间价值" }, { 89, L"杠杆比率" },   { 90, L"行权比例" },
    { 91, L"历史波动率" }, { 92, L"Delta" },  { 93, L"Gamma" },      { 94, L"Rho" },
    { 95, L"Theta" },    { 96, L"Vega" },     { 97, L"隐波率" },     { 98, L"隐波幅" },
    { 99, L"前均" },     { 100, L"订货量" },  { 101, L"订货差" },
};

// These strings can be changed at run time, unlike the tables. They are built during static
// initialisation, so a static initialiser in another source file can't rely on them being ready.
std::wstring CommonSwitchIndicators = L"KDJ,MACD,DMA";
std::wstring DefaultKLineCycle = L"KLine_Day";
// The diagnosis button in the function bar takes its address from the UI property manager's
// settings, not from this variable.
std::wstring DiagnosisAddress;
std::wstring ProfitLossAvgPriceField = L"136";
// Starts with the same value as DefaultKLineCycle but is a separate string, so changing one leaves
// the other as it was.
std::wstring RecentCycle = L"KLine_Day";

std::optional<int> FindCalcCycleCode(const std::wstring& cycle)
{
    // 0 is a real code, that of KLine_Min, so an unknown cycle is reported as nullopt and callers
    // must test for a value rather than for zero.
    for (const CycleCode& entry : CalcCycleCodes)
        if (cycle == entry.cycle) return entry.code;
    return std::nullopt;
}

std::wstring FindCycleShortName(const std::wstring& cycle)
{
    for (const CycleNamePair& entry : CycleShortNames)
        if (cycle == entry.cycle) return entry.name;
    return {};
}

std::wstring FindCycleMenuName(const std::wstring& cycle)
{
    for (const CycleNamePair& entry : CycleMenuTable)
        if (cycle == entry.cycle) return entry.name;
    return {};
}
