/*
 * Turns the drawings held by the manager into plain rows for a table and offers helpers to merge
 * rows and list their values. LoadManageRows walks the chart lists and builds a row per drawing;
 * the rows are copies, tied to their drawings by identity alone.
 */
#include "drawing/toolbar/DrawManageRows.h"

#include <map>
#include <memory>
#include <set>

#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/manager/LineKitMgr.h"
#include "platform/format.h"

namespace Veko::LineKit {

std::wstring FormatAnchorText(const std::vector<Interface::UsrPoint>& anchors)
{
    std::wstring text;
    for (const Interface::UsrPoint& anchor : anchors) {
        // A price of 12.5 on 5 January 2024 becomes (12.500,20240105) and a full-width semicolon.
        // No anchors give an empty text.
        text += L"(" + platform::FormatW(L"%0.3f", anchor.Price) + L",";
        text += platform::FormatW(L"%d%02d%02d)；", anchor.DateTime.Year, anchor.DateTime.Month, anchor.DateTime.Day);
        text += L"\n\r";
    }
    return text;
}

namespace {

DrawManageRow RowOf(EntityI& drawing, const StockRecord& record)
{
    DrawManageRow row;
    row.identity = drawing.GetIdentity();
    row.name = drawing.GetName();
    row.type = drawing.GetType();
    // A drawing of another base keeps the row's default visibility; likewise one that is not an
    // EntGeneral has no anchor text.
    if (const auto* base = dynamic_cast<const EntityBase*>(&drawing)) row.visible = !base->HasState(EntityHidden);
    if (const auto* general = dynamic_cast<const EntGeneral*>(&drawing)) {
        std::vector<Interface::UsrPoint> anchors;
        for (unsigned i = 0; i < general->GetAnchorCount(); ++i) anchors.push_back(general->GetAnchorAt(i));
        row.anchorText = FormatAnchorText(anchors);
    }
    row.code = record.Code;
    row.instrumentName = record.Name;
    row.period = record.IndexPeriod;
    return row;
}

}  // namespace

std::vector<DrawManageRow> LoadManageRows(const LineKitMgr& manager)
{
    std::vector<DrawManageRow> rows;
    // The number of lists is not asked for: the first null list ends the walk.
    for (unsigned i = 0;; ++i) {
        const std::shared_ptr<ChartDataList> list = manager.GetChartDataListAt(i);
        if (!list) break;
        for (unsigned j = 0; j < list->GetCount(); ++j)
            if (const std::shared_ptr<EntityI> drawing = list->GetAt(j)) rows.push_back(RowOf(*drawing, list->GetStockRecord()));
    }
    return rows;
}

void CopyRowsByIdentity(const std::vector<DrawManageRow>& from, std::vector<DrawManageRow>& rows)
{
    std::map<std::wstring, const DrawManageRow*> byIdentity;
    // If an identity occurs twice, emplace keeps the first row. The map points into from, which
    // must stay unchanged meanwhile.
    for (const DrawManageRow& row : from) byIdentity.emplace(row.identity, &row);
    for (DrawManageRow& row : rows) {
        const auto found = byIdentity.find(row.identity);
        // Replaces the whole row, not single fields; rows without a counterpart stay as they are.
        if (found != byIdentity.end()) row = *found->second;
    }
}

std::vector<std::wstring> DistinctValues(const std::vector<DrawManageRow>& rows, std::wstring (*field)(const DrawManageRow&))
{
    // The set removes duplicates and sorts: b, a, b comes out as a, b.
    std::set<std::wstring> values;
    for (const DrawManageRow& row : rows) values.insert(field(row));
    return { values.begin(), values.end() };
}

}  // namespace Veko::LineKit
