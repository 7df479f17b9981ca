/*
 * Holds what an indicator pane needs to know about its chart and carries out the commands of its
 * title menu. ReloadLists reads two comma-separated lists from the options: one feeds the menu and
 * the switching methods, the other gives the starting indicator of each pane. Switching and menu
 * choices meet in ApplyIndicator, which stores the name in the graph and has the chart rebuild and
 * repaint. Graph and chart are plain pointers and either may be null, so methods test for them.
 * DeleteSubGraph may end the life of the context itself.
 */
#include "charts/trendindex/GraphContext.h"

#include <algorithm>

#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/EnginePeriods.h"
#include "charts/layers/IndexInfo.h"
#include "charts/trend/TrendChartI.h"
#include "charts/trendindex/GraphIndex.h"
#include "platform/format.h"
#include "platform/winmenu.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/TextSplit.h"
#include "sdk/window/ContentWindowI.h"

namespace {

// Built-in pane indicators when neither list names one for the pane.
const wchar_t* const GraphContextFallbackIndicators[] = { L"MACD", L"KDJ", L"DMI", L"DMA" };

std::wstring GraphContextReadList(const Json::Value& quoteConfig, const wchar_t* key)
{
    // The built-in list is used when the settings are not an object or the key holds no text. An
    // empty text is still a text and is returned as it is.
    if (quoteConfig.isObject()) {
        const Json::Value value = quoteConfig.get(key, Json::Value());
        if (value.isString()) return value.asString();
    }
    return DefaultIndicatorList;
}

// The "SubIndexString" of a data record's "Trend" member; empty when missing or not a text.
std::wstring GraphContextSavedChoice(const Json::Value& record)
{
    if (!record.isObject()) return {};
    const Json::Value trend = record.get(L"Trend", Json::Value());
    if (!trend.isObject()) return {};
    const Json::Value text = trend.get(L"SubIndexString", Json::Value());
    return text.isString() ? text.asString() : std::wstring();
}

void GraphContextReloadInstructs()
{
    if (const auto instructs = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructs->ReloadInstructs({});
}

void GraphContextCountEvent(int id)
{
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(id);
}

}  // namespace

std::vector<std::wstring> SplitIndicatorList(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    // The quoted form comes first so that a name in quotes may itself contain a comma.
    if (!SplitQuoted(text, L",", parts)) {
        // An open quote: the names as plain text rather than none.
        parts.clear();
        SplitText(text, L",", parts, true);
    }
    return parts;
}

int EnginePeriodCodeOf(const Veko::DataKey& key)
{
    int kind = 0;
    int multiplier = 1;
    // The day code is set beforehand, so it is the answer if ToEnginePeriod writes none. The kind
    // and multiplier are needed for the call but are not used afterwards.
    std::uint16_t code = EnginePeriodDay;
    ToEnginePeriod(key, kind, multiplier, code);
    return code;
}

void ShowIndicatorManager()
{
    CalcInterface::PopupManageDlg();
    // Formulas may have been added, removed or renamed in the dialog, so the instructions are
    // reloaded whatever the user did there.
    GraphContextReloadInstructs();
}

CGraphContext::CGraphContext(CGraphIndex* graph) : m_graph(graph)
{
    // A context without a graph has no menu and no switching, so its lists stay empty.
    if (m_graph) ReloadLists();
}

void CGraphContext::ReloadLists()
{
    Json::Value quoteConfig;
    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        const Json::Value tree = options->GetOptions();
        if (tree.isObject()) quoteConfig = tree.get(L"行情配置", Json::Value());
    }
    // Both lists are copies, so a change in the options has no effect here until ReloadLists runs
    // again.
    m_switchList = GraphContextReadList(quoteConfig, SwitchIndicatorsOption);
    m_defaultList = GraphContextReadList(quoteConfig, DefaultPaneIndicatorsOption);
}

RECT CGraphContext::GetCurrentDayRect() const
{
    if (!chart) return {};
    RECT rect = chart->GetPlotRect();
    rect.top += chart->GetTitleHeight();
    const int days = static_cast<int>(chart->GetShownDays().size());
    // The days share the width equally and the current one is the last column: from 0 to 1000 with
    // four days, left becomes 1000 - 250 = 750. With no days the whole width is kept, which also
    // avoids a division by zero.
    if (days >= 1) rect.left = rect.right - (rect.right - rect.left) / days;
    return rect;
}

std::shared_ptr<Veko::BaseItemData> CGraphContext::GetItemData() const
{
    return chart ? chart->GetChartItemData() : nullptr;
}

Veko::DataKey CGraphContext::GetDataKey() const
{
    Veko::DataKey key;
    if (!chart) {
        // Without a chart the key carries a stock of -1 values and empty text, which keeps it
        // apart from the key of a real stock.
        key.Stock = Veko::STKPTR(-1, L"", -1, -1);
        return key;
    }
    key.Stock = chart->GetChartStock();
    const std::vector<Veko::Utility::VirDate> days = chart->GetShownDays();
    // The last shown day becomes part of the key, so moving to another day gives a different key.
    // Month 3 and day 5 are padded to 0305 after the year. With no days, DataType keeps its
    // initial value.
    if (!days.empty())
        key.DataType = platform::FormatW(L"%02d%02d%02d", days.back().Year, days.back().Month, days.back().Day);
    return key;
}

void CGraphContext::CollectEntries(SubStockItemSet& list) const
{
    std::vector<const SubStockItem*> refs;
    CollectEntryRefs(refs);
    // Copies the items, for callers that must not depend on the library keeping them;
    // CollectEntryRefs returns pointers to the library's own items.
    for (const SubStockItem* item : refs) list.push_back(*item);
}

void CGraphContext::CollectEntryRefs(std::vector<const SubStockItem*>& list) const
{
    if (!m_graph || !chart) return;
    CDataLib* lib = chart->GetSubIndexDataLib();
    if (!lib) return;
    // Items are matched by result name, so one indicator can give several entries, and it gives
    // none until its results are in the library.
    for (const SubStockItem* item : lib->GetCurrentItemRefs())
        if (item->resultName == m_graph->m_indicatorName) list.push_back(item);
}

std::wstring CGraphContext::GetIndicatorName() const
{
    std::vector<const SubStockItem*> refs;
    CollectEntryRefs(refs);
    // The name is returned only when results exist for it, so an indicator that is set but has
    // nothing calculated reads as empty. A non-empty refs also proves that m_graph is not null.
    return refs.empty() ? std::wstring() : m_graph->m_indicatorName;
}

std::wstring CGraphContext::DefaultPaneIndicator(int paneIndex) const
{
    std::wstring saved;
    if (const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">()) {
        if (const auto active = windows->GetActiveWindow()) {
            if (const auto unit = active->GetPersistentDataUnit(0)) saved = GraphContextSavedChoice(unit->GetData());
        }
    }
    if (chart) {
        const Json::Value own = chart->GetPersistentData();
        // The chart's own record wins over that of the active window. Once UserData is present it
        // replaces the earlier choice even when it holds no text, and the default list then
        // applies.
        if (own.isObject() && own.isMember(L"UserData")) saved = GraphContextSavedChoice(own.get(L"UserData", Json::Value()));
    }
    const std::vector<std::wstring> list = SplitIndicatorList(saved.empty() ? m_defaultList : saved);
    // The pane index picks from the list first, then from the built-in four. With a list of two
    // names, pane 1 gets the second name, pane 2 gets DMI from the built-in names, and pane 5 or a
    // negative index gets MACD.
    if (paneIndex >= 0 && paneIndex < static_cast<int>(list.size())) return list[static_cast<std::size_t>(paneIndex)];
    if (paneIndex >= 0 && paneIndex < 4) return GraphContextFallbackIndicators[paneIndex];
    return L"MACD";
}

int CGraphContext::CalcPeriodCode() const { return EnginePeriodCodeOf(GetDataKey()); }

void CGraphContext::ApplyIndicator(const std::wstring& name)
{
    // Callers must have checked m_graph. The name has to be stored before the rebuild, and it is
    // kept even when there is no chart to update.
    m_graph->m_indicatorName = name;
    if (!chart) return;
    chart->RebuildIndicators();
    chart->RepaintChart();
}

void CGraphContext::SwitchIndicator(const std::wstring& name, bool forward)
{
    if (!m_graph) return;
    const std::vector<std::wstring> list = SplitIndicatorList(m_switchList);
    const auto found = std::find(list.begin(), list.end(), name);
    std::wstring next = name;
    if (found != list.end()) {
        const std::size_t n = list.size();
        const std::size_t i = static_cast<std::size_t>(found - list.begin());
        // Both directions wrap round: in a list of three, forward from index 2 gives 3 % 3 = 0 and
        // back from index 0 gives 2. The test for 0 is needed because the index is unsigned and
        // cannot go below zero. A name outside the list is applied again unchanged.
        next = forward ? list[(i + 1) % n] : list[i == 0 ? n - 1 : i - 1];
    }
    ApplyIndicator(next);
}

void CGraphContext::CycleNext(const std::wstring& name)
{
    if (!m_graph) return;
    const std::vector<std::wstring> list = SplitIndicatorList(m_switchList);
    const auto found = std::find(list.begin(), list.end(), name);
    // Unlike SwitchIndicator, a name that is not in the list leads to the first entry. Only an
    // empty list leaves the pane's present indicator in place.
    std::wstring next = m_graph->m_indicatorName;
    if (found != list.end())
        next = list[static_cast<std::size_t>(found - list.begin() + 1) % list.size()];
    else if (!list.empty())
        next = list.front();
    ApplyIndicator(next);
}

void CGraphContext::ShowIndicatorMenu(const RECT& titleRect)
{
    if (!m_graph) return;
    std::vector<std::wstring> items = SplitIndicatorList(m_switchList);
    // Marks where the indicators end and the commands begin, since both share one run of menu ids.
    const std::size_t names = items.size();
    for (const wchar_t* command : IndicatorMenuCommands) items.emplace_back(command);

    POINT at { titleRect.left + 25, titleRect.bottom + 3 };
    HWND owner {};
    if (chart) {
        at = chart->ElementToScreen(at);
        owner = chart->GetHostWindow();
    }
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    const std::wstring current = GetIndicatorName();
    for (std::size_t k = 0; k < items.size(); ++k) {
        // Ids start at 1 because 0 is what the menu returns when nothing is chosen. With three
        // indicators, id 5 becomes k = 4, which is not below 3, so it is the second command.
        const UINT id = static_cast<UINT>(k + 1);
        AppendMenuW(menu, MF_STRING, id, items[k].c_str());
        // The tick follows GetIndicatorName, so no entry is ticked while the pane's indicator has
        // no results.
        if (!current.empty() && items[k] == current) CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
    }
    const int chosen = static_cast<int>(TrackPopupMenu(menu, IndicatorMenuFlags, at.x, at.y, 0, owner, nullptr));
    DestroyMenu(menu);
    if (chosen < 1 || chosen > static_cast<int>(items.size())) return;
    const std::size_t k = static_cast<std::size_t>(chosen - 1);
    if (k < names) {
        const IndexInfoRecord* info = QueryIndexInfo(items[k]);
        // A listed name that is unknown to the index information, or has id 0, is ignored and the
        // pane keeps what it shows.
        if (info && info->id != 0) ApplyIndicator(items[k]);
        return;
    }
    OnIndicatorCommand(items[k]);
}

bool CGraphContext::OnIndicatorCommand(const std::wstring& text)
{
    // Commands are recognised by their menu text, so a change to a text in IndicatorMenuCommands
    // must be made here too. The answer says whether the text was known, not whether anything was
    // done: help for an unknown indicator still returns true.
    if (text == L"删除指标") {
        // The context may no longer exist after this call, so nothing may read a member before
        // returning. The same holds for ShowIndicatorMenu, which ends straight after the command.
        DeleteSubGraph();
        return true;
    }
    if (text == L"修改公式") {
        EditFormula();
        return true;
    }
    if (text == L"用法介绍") {
        if (m_graph) {
            const IndexInfoRecord* info = QueryIndexInfo(m_graph->m_indicatorName);
            if (info && info->id != 0) CalcInterface::PopupHelpDlg(info->id);
        }
        return true;
    }
    if (text == L"指标参数") {
        ShowParamDialog();
        return true;
    }
    if (text == L"设置常用指标") {
        if (const auto instructs = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            instructs->Execute(L"PopupSettingDlg", {}, {});
        return true;
    }
    return false;
}

void CGraphContext::ShowParamDialog()
{
    if (!m_graph) return;
    const IndexInfoRecord* info = QueryIndexInfo(m_graph->m_indicatorName);
    if (!info || info->id == 0) return;
    // The id is copied out so that the record is not read again once the dialog has run.
    const int id = info->id;
    GraphContextCountEvent(ParamDialogEvent);
    // The period the pane's calculation and title read, so that a value set for it shows.
    CalcInterface::PopupParamDlg(id, static_cast<unsigned short>(CalcPeriodCode()));
    if (!chart) return;
    // The dialog's outcome is not checked, so the values are recalculated even when it was closed
    // without a change.
    if (CDataLib* lib = chart->GetSubIndexDataLib()) lib->RecalcAll();
    chart->RepaintChart();
}

void CGraphContext::EditFormula()
{
    if (!m_graph) return;
    const IndexInfoRecord* info = QueryIndexInfo(m_graph->m_indicatorName);
    if (!info || info->id == 0) return;
    const int id = info->id;
    GraphContextCountEvent(EditFormulaEvent);
    CalcInterface::PopupEditDlg(id);
    // Comes before the chart test because the instructions are shared and must follow an edited
    // formula even when this context has no chart.
    GraphContextReloadInstructs();
    if (!chart) return;
    if (CDataLib* lib = chart->GetSubIndexDataLib()) lib->RecalcAll();
    chart->RepaintChart();
}

void CGraphContext::DeleteSubGraph()
{
    if (!m_graph || !chart) return;
    // The chart may be the last owner of this context's graph: work from copies.
    TrendChartI* const owner = chart;
    // The pane index is read before the removal starts; from here on only owner and local values
    // are used.
    owner->RemoveIndicatorPanes(m_graph->m_paneIndex);
    owner->SetSelectedPane(-1);
    owner->SetMaximisedPane(-1);
    const int p = owner->GetViewCount();
    // One view fewer, but at least one. The pane count is two below that: four views give a = 3
    // and one indicator pane, two views give a = 1 and none. With a single view a equals p, and
    // the layout is left as it is.
    const int a = std::max(p - 1, 1);
    if (a == p) return;
    // The new pane count must be in place before the rebuild, and the new view count before
    // proportions and layout are worked out.
    owner->SetIndicatorPaneCount(std::max(a - 2, 0));
    owner->RebuildIndicators();
    owner->RequestHistoryDays();
    owner->ResetPaneProportions();
    owner->SetViewCount(a);
    owner->RecomputePaneProportions();
    owner->LayoutPanes();
    owner->RepaintChart();
}

void CGraphContext::DrawDayShading(HDC dc, const RECT& rect) const
{
    if (!chart || !dc) return;
    const int n = static_cast<int>(chart->GetShownDays().size());
    if (n < 2) return;
    // Width of the past days, which are all but the last: five days over 1000 pixels give 4 * 1000
    // / 5 = 800. The product is taken in 64 bits so that it cannot overflow.
    const int a = static_cast<int>(static_cast<long long>(n - 1) * (rect.right - rect.left) / n);
    const RECT past { rect.left, rect.top, rect.left + a, rect.bottom };
    if (HBRUSH brush = GetUIPropertyMgr()->brushes.historyBack) FillRect(dc, &past, brush);
    int x = a / (n - 1) + rect.left;
    for (int i = 0; i < n - 1; ++i) {
        MoveToEx(dc, x, rect.top, nullptr);
        LineTo(dc, x, rect.bottom);
        // The added 1 makes up for rounding. Four days over 403 pixels give a = 302, a first line
        // at 100 and a step of 303 / 3 = 101, so the lines fall at 100, 201 and 302, the last one
        // on the edge of the shading. They are drawn with the pen already selected in dc.
        x += (a + 1) / (n - 1);
    }
}
