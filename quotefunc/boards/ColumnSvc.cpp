/*
 * Builds the column definitions in one pass when the service is constructed and then serves them
 * by id. The id indexes the title table, the title finds the configured width, and the id's range
 * selects value kind, filter flag and decimals. A title's position is therefore its id, and an
 * entry inserted in the middle would shift every id after it. GetColumn hands out the shared
 * column itself, so a change made through one handle is seen by its other holders.
 */
#include "boards/ColumnSvc.h"

#include <array>

#include "boards/Column.h"
#include "boards/ColumnConfig.h"
#include "boards/ColumnValues.h"
#include "sdk/util/JsonGetters.h"

namespace zrfunc {
namespace {

const std::array<const wchar_t*, ColumnCount> ColumnTitles { {
    L"序", L"名称", L"代码", L"开盘", L"最新", L"买价", L"卖价", L"最高", L"最低", L"涨停", L"跌停", L"盘中均价",
    L"前成一", L"前成二", L"前成三", L"前成四", L"前成五", L"买均", L"卖均", L"昨收", L"昨结", L"涨跌", L"幅度%",
    L"振幅%", L"快速涨跌%", L"买价/卖价", L"现手", L"买量", L"卖量", L"成交量", L"成交金额", L"活跃度", L"持仓量",
    L"昨持仓", L"委比", L"买量/卖量", L"总买", L"总卖", L"时间", L"自定义涨跌幅", L"仓差", L"仓比", L"结算价",
    L"多空平衡", L"多头获利", L"多头停损", L"空头回补", L"空头停损", L"净资产", L"每股收益", L"预计收益", L"净利润",
    L"总股本", L"流通股本", L"总资产", L"总负债", L"流通市值", L"总市值", L"市净率", L"市盈率", L"强弱度", L"量比",
    L"换手率%", L"贡献度", L"内在价值", L"时间价值", L"期权到期日", L"行权起始日", L"行权终止日", L"期权类型",
    L"行权比例", L"行权价格", L"杠杆比率", L"溢价率", L"历史波动率", L"隐含波动率", L"虚实度", L"真实杠杆率", L"±BP",
    L"利息", L"全价", L"利率%", L"T03净基差", L"T06净基差", L"T09净基差", L"T12净基差", L"T03收益%", L"T06收益%",
    L"T09收益%", L"T12收益%", L"TF03净基差", L"TF06净基差", L"TF09净基差", L"TF012净基差", L"TF03收益%", L"TF06收益%",
    L"TF09收益%", L"TF12收益%", L"预警", L"数字标记", L"信息地雷", L"交易日记", L"融资融券", L"熔断", L"交割日",
    L"行权日", L"加入自选时间", L"期权代码", L"Vega", L"Theta", L"Gamma", L"Delta", L"Rho", L"现手1", L"现手2",
    L"现手3", L"现手4", L"现手5", L"现手6", L"现手7", L"现手8", L"现手9", L"现手10",
} };

struct ColumnGroupSettings {
    int valueKind;
    int filterEnabled;
    int decimals;
};

bool ColumnIdIn(int id, std::initializer_list<std::pair<int, int>> ranges)
{
    for (const auto& [first, last] : ranges) {
        if (id >= first && id <= last) return true;
    }
    return false;
}

// The ranges include both ends and do not overlap, so the order of the tests does not matter. Id
// 35 is text, while its neighbours 34 and 36 are numbers with three decimals.
ColumnGroupSettings ColumnGroupOf(int id)
{
    if (ColumnIdIn(id, { { 1, 2 }, { 25, 25 }, { 35, 35 }, { 38, 38 }, { 66, 69 }, { 107, 107 } })) return { 2, 0, 0 };
    if (ColumnIdIn(id, { { 26, 30 }, { 32, 33 }, { 51, 57 }, { 113, 122 } })) return { 1, 1, 0 };
    if (ColumnIdIn(id, { { 3, 24 }, { 31, 31 }, { 34, 34 }, { 36, 37 }, { 39, 50 }, { 58, 65 }, { 71, 97 }, { 108, 112 } })) {
        return { 1, 1, 3 };
    }
    if (ColumnIdIn(id, { { 104, 106 } })) return { 0, 0, 3 };
    // The marks and counters: 0, 70, 98-103.
    return { 0, 0, 0 };
}

}  // namespace

std::wstring ColumnTitle(int id)
{
    if (id < 0 || id >= ColumnCount) return {};
    return ColumnTitles[static_cast<std::size_t>(id)];
}

ColumnSvc::ColumnSvc() : ColumnSvc(DefaultColumnWidths()) {}

ColumnSvc::ColumnSvc(const Json::Value& defaultColWidth) : ServiceInterface(ServiceName, 1) { Build(defaultColWidth); }

ColumnSvc::~ColumnSvc()
{
    m_columns.clear();
    m_defaultWidths.clear();
}

void ColumnSvc::Build(const Json::Value& defaultColWidth)
{
    if (defaultColWidth.isArray()) {
        for (Json::ArrayIndex i = 0; i < defaultColWidth.size(); ++i) {
            const Json::Value& element = defaultColWidth[i];
            // emplace keeps the first entry when a title occurs twice.
            m_defaultWidths.emplace(JsonGetWString(element, L"ColName", L""), JsonGetInt(element, L"Width", 5));
        }
    }
    m_columns.clear();
    for (int id = 0; id < ColumnCount; ++id) {
        Veko::Utility::Handle<Column> column(new Column);
        column->SetID(id);
        column->SetName(ColumnTitle(id));
        column->SetDecimals(3);
        column->SetFilterEnabled(0);
        // The lookup is by title, so the name must be set before it and must equal the configured
        // "ColName" exactly. A title that is not found keeps the column's own width of 5.
        const auto width = m_defaultWidths.find(column->GetName());
        if (width != m_defaultWidths.end()) column->SetWidth(width->second);
        // The group's settings replace the decimals and the filter flag set above: id 29 ends with
        // kind 1, filter 1 and 0 decimals.
        const ColumnGroupSettings group = ColumnGroupOf(id);
        column->SetValueKind(group.valueKind);
        column->SetFilterEnabled(group.filterEnabled);
        column->SetDecimals(group.decimals);
        m_columns[id] = column;
    }
}

Veko::Utility::Handle<Veko::Interface::ColumnI> ColumnSvc::GetColumn(const int& id)
{
    // find and not operator[], which would insert an empty handle for an unknown id.
    const auto found = m_columns.find(id);
    if (found == m_columns.end()) return {};
    return Veko::Utility::Handle<Veko::Interface::ColumnI>(found->second.get());
}

}  // namespace zrfunc
