// The K-line window's indicators: applying one by its placement code, overlays on the main
// graph and the sub-graphs, switching and cycling through the configured lists, deleting an
// indicator or a whole sub-graph, the formula engine's dialogs, the common-indicator bar and the
// lists that older pages saved.
#include <algorithm>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ChartTables.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/IndexInfo.h"
#include "platform/winmenu.h"
#include "platform/windlg.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/StrategyListI.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace {

// The description of a name: its number (0 when the name is no indicator) and placement code.
struct KLineIndexLookup {
    int id { 0 };
    int place { 0 };
    bool Valid() const { return id != 0; }
};

// Copies the two values out of the record, so callers hold no pointer into the table across the
// changes they make. An empty name is answered without a query.
KLineIndexLookup KLineIndicatorsLookup(const std::wstring& name)
{
    KLineIndexLookup found;
    if (name.empty()) return found;
    if (const IndexInfoRecord* record = QueryIndexInfo(name)) {
        found.id = record->id;
        found.place = record->info.place;
    }
    return found;
}

// Both names are tested because not every entry has the second one set: KLineIndicatorsNewEntry
// fills only `name`, and of its callers here only those adding kind 3 set `resultName` too.
bool KLineIndicatorsNamed(const GraphIndexEntry& entry, const std::wstring& name)
{
    return entry.name == name || entry.resultName == name;
}

// Removes the entries `drop` picks. Entries are copied into a new list: assigning one entry
// over another keeps the target's overlay flag, so shifting them in place would move flags.
template <typename Drop> bool KLineIndicatorsRemove(std::vector<GraphIndexEntry>& entries, Drop drop)
{
    std::vector<GraphIndexEntry> kept;
    kept.reserve(entries.size());
    // `drop` sees the original elements, never the copies. Callers that pick an entry by comparing
    // its address with a saved pointer depend on this, and that pointer is stale once the lists
    // have been swapped.
    for (const GraphIndexEntry& entry : entries)
        if (!drop(entry)) kept.push_back(entry);
    // With nothing dropped the list is left as it was, and the false result tells the caller so.
    // DeleteIndex uses that to choose its next step.
    if (kept.size() == entries.size()) return false;
    entries.swap(kept);
    return true;
}

// Removes the first entry `drop` picks.
template <typename Drop> bool KLineIndicatorsRemoveFirst(std::vector<GraphIndexEntry>& entries, Drop drop)
{
    bool done = false;
    // The flag is shared by reference across the calls, and KLineIndicatorsRemove visits each
    // entry once, in order. From A, B, A with A to be dropped, the first A goes and B, A remain.
    return KLineIndicatorsRemove(entries, [&](const GraphIndexEntry& entry) {
        if (done || !drop(entry)) return false;
        done = true;
        return true;
    });
}

// Sets only the name, the kind and the overlay flag. The number, result name and key keep their
// defaults until a caller fills them in.
GraphIndexEntry KLineIndicatorsNewEntry(const std::wstring& name, int kind, bool overlay)
{
    GraphIndexEntry entry;
    entry.name = name;
    entry.kind = kind;
    SetOverlayEntry(entry, overlay);
    return entry;
}

void KLineIndicatorsCount(int event)
{
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(event);
}

}  // namespace

// Places an indicator by its placement code. `graph` matters only for codes 1 and 5, where a
// negative value means the active sub-graph, and `overlap` only for 2 and 4. Paths that end in
// `refresh` rebuild the requests, draw and save; the early returns leave everything as it was.
void CKLineWindowSingleGraph::ApplyIndex(bool overlap, int graph, std::wstring name)
{
    const auto refresh = [this] {
        UpdateIndexRequests();
        Render(0);
        SaveParam(0, 0);
    };
    const int paneCount = static_cast<int>(m_panes.size());
    const KLineIndexLookup info = KLineIndicatorsLookup(name);
    if (!info.Valid()) {
        if (HasIndex(m_hotGraph, name)) return;
        // A strategy of the catalogue: the entry takes the manager's number for it.
        const auto strategies = Veko::Kernel::GetNamedService<Veko::Interface::StrategyMgrSvcI, L"StrategyMgrSvr">();
        Veko::Strategy::StrategyListI* const list = strategies ? strategies->GetStrategyList() : nullptr;
        Veko::Strategy::StrategyItem item;
        if (list && list->FindItem(name, item) && m_hotGraph >= 0 && m_hotGraph < paneCount) {
            auto& entries = m_panes[m_hotGraph].entries;
            // A strategy takes the whole graph: all entries go, overlays included, and one main
            // entry replaces them. Its number comes from the strategy list, because the lookup
            // found no indicator of this name.
            entries.clear();
            GraphIndexEntry entry = KLineIndicatorsNewEntry(name, 0, false);
            entry.indexId = list->GetItemId(name);
            entries.push_back(entry);
        }
        refresh();
        return;
    }
    switch (info.place) {
    case 1: {
        // The view count includes the main graph, so fewer than 2 means there is no sub-graph to
        // place the indicator on.
        if (m_viewCount < 2) return;
        // Brings an active sub-graph beyond the last one in view back to the first. With 3 graphs
        // the valid sub-graphs are 1 and 2, so an active value of 4 becomes 1.
        if (m_activeSubGraph > m_viewCount - 1) m_activeSubGraph = 1;
        const int target = graph >= 0 ? graph : m_activeSubGraph;
        if (target < 0 || target >= paneCount || HasIndex(target, name)) return;
        for (GraphIndexEntry& entry : m_panes[target].entries)
            if (entry.kind == 0) {
                entry.name = name;
                break;
            }
        refresh();
        return;
    }
    case 2:
    case 4: {
        if (m_panes.empty()) return;
        auto& entries = m_panes[0].entries;
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&name](const GraphIndexEntry& entry) { return KLineIndicatorsNamed(entry, name); });
        if (found != entries.end()) {
            // Choosing an extra indicator that is already there removes it, so a second call
            // undoes the first. The main one, of kind 0, cannot be switched off this way.
            if (found->kind == 0) return;
            // The entry is identified by address, not by name, so exactly the one found is removed
            // even if another entry carries the same name.
            const GraphIndexEntry* target = &*found;
            KLineIndicatorsRemove(entries, [target](const GraphIndexEntry& entry) { return &entry == target; });
        } else {
            // Without `overlap` the new indicator takes the place of all extras, those of kind 2
            // included; with it, they stay and it is added to them.
            if (!overlap) RemoveMainExtraIndexes();
            m_panes[0].entries.push_back(KLineIndicatorsNewEntry(name, 4, false));
        }
        refresh();
        return;
    }
    case 3: {
        // Code 3 belongs to the main graph and replaces its main entry, whatever `graph` says.
        // Nothing happens if the indicator is already on graph 0, and the event is counted only
        // when an entry was really renamed.
        if (HasIndex(0, name)) return;
        if (!m_panes.empty())
            for (GraphIndexEntry& entry : m_panes[0].entries)
                if (entry.kind == 0) {
                    entry.name = name;
                    KLineIndicatorsCount(231);
                    break;
                }
        refresh();
        return;
    }
    case 5: {
        const int target = graph >= 0 ? graph : m_activeSubGraph;
        if (target < 0 || target >= paneCount || HasIndex(target, name)) return;
        // The indicator is added beside the sub-graph's main one as an overlay of kind 3. Its
        // result name, number and key are set right away; DeleteIndex needs the result name to
        // find the entry again.
        GraphIndexEntry entry = KLineIndicatorsNewEntry(name, 3, true);
        entry.resultName = name;
        entry.indexId = info.id;
        entry.key = m_dataKey;
        m_panes[target].entries.push_back(entry);
        refresh();
        return;
    }
    // Other codes, such as 6, change no entry but still refresh and save.
    default: refresh(); return;
    }
}

// The name and the sub-graph come from the content window's transient data; `overlap` is the only
// message parameter used. Without that data the name stays empty and the sub-graph is -1.
int CKLineWindowSingleGraph::ChangeTechIndex(WPARAM overlap, LPARAM)
{
    std::wstring name;
    int graph = -1;
    if (m_contentWindow)
        if (const auto unit = m_contentWindow->GetTransientDataUnit(0)) {
            if (const Json::Value* data = unit->Lock()) {
                name = JsonGetWString(*data, L"IndexToChange", std::wstring());
                graph = JsonGetInt(*data, L"SubGraphIdx", -1);
            }
            unit->Unlock();
        }
    ApplyIndex(overlap != 0, graph, name);
    // ApplyIndex saves only where it reaches its refresh, so this call also covers its early
    // returns.
    SaveParam(0, 0);
    return 1;
}

// Switches an overlay on the hot graph on or off: a name already laid over it is removed,
// otherwise it is added. The result is 1 when something changed and 0 when the request was
// refused, in which case nothing is redrawn or saved.
int CKLineWindowSingleGraph::AddOverlayIndex(const std::wstring& name)
{
    const int g = m_hotGraph;
    const auto finish = [this] {
        UpdateIndexRequests();
        Invalidate();
        SaveParam(0, 0);
        return 1;
    };
    if (g == 0) {
        if (m_panes.empty()) return 0;
        const KLineIndexLookup info = KLineIndicatorsLookup(name);
        // The main graph accepts only placements 2 and 4, and the check comes before the search. A
        // name that can no longer be looked up is therefore refused even if it is on the graph.
        if (!info.Valid() || (info.place != 2 && info.place != 4)) return 0;
        auto& entries = m_panes[0].entries;
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&name](const GraphIndexEntry& entry) { return KLineIndicatorsNamed(entry, name); });
        if (found != entries.end()) {
            // Any entry except the main one is removed here, so an indicator that ApplyIndex added
            // as kind 4 is taken off too instead of being doubled as kind 2.
            if (found->kind == 0) return 0;
            const GraphIndexEntry* target = &*found;
            KLineIndicatorsRemove(entries, [target](const GraphIndexEntry& entry) { return &entry == target; });
        } else {
            entries.push_back(KLineIndicatorsNewEntry(name, 2, true));
        }
        return finish();
    }
    if (g < 1 || g >= static_cast<int>(m_panes.size())) return 0;
    auto& entries = m_panes[g].entries;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&name](const GraphIndexEntry& entry) { return KLineIndicatorsNamed(entry, name); });
    if (found != entries.end()) {
        // On a sub-graph only kind 3 counts as an overlay, so the graph's own main indicator is
        // refused. The search runs before the lookup, which lets an overlay be removed although
        // its name is no longer known.
        if (found->kind != 3) return 0;
        const GraphIndexEntry* target = &*found;
        KLineIndicatorsRemove(entries, [target](const GraphIndexEntry& entry) { return &entry == target; });
        return finish();
    }
    const KLineIndexLookup info = KLineIndicatorsLookup(name);
    if (!info.Valid()) return 0;
    GraphIndexEntry entry = KLineIndicatorsNewEntry(name, 3, true);
    entry.resultName = name;
    entry.indexId = info.id;
    entry.key = m_dataKey;
    entries.push_back(entry);
    return finish();
}

// Graph 0 is handed to ClearMainOverlays, which does not save, so the save follows here. On a
// sub-graph the kind 3 entries go. A hot graph outside the range removes nothing, but the window
// is still refreshed and saved.
void CKLineWindowSingleGraph::ClearOverlayIndexes()
{
    if (m_hotGraph == 0) {
        ClearMainOverlays();
        SaveParam(0, 0);
        return;
    }
    if (m_hotGraph >= 1 && m_hotGraph < static_cast<int>(m_panes.size()))
        KLineIndicatorsRemove(m_panes[m_hotGraph].entries, [](const GraphIndexEntry& entry) { return entry.kind == 3; });
    UpdateIndexRequests();
    Invalidate();
    SaveParam(0, 0);
}

void CKLineWindowSingleGraph::ClearMainOverlays()
{
    // Kind 2 marks overlays of the main graph, and they are removed from all panes. Extras of kind
    // 4 stay. The selection is dropped afterwards because it may name an entry that has just gone.
    for (GraphPane& pane : m_panes)
        KLineIndicatorsRemove(pane.entries, [](const GraphIndexEntry& entry) { return entry.kind == 2; });
    UpdateIndexRequests();
    m_selection.Reset();
    Render(0);
}

int CKLineWindowSingleGraph::ClearAllOverlayIndexes(WPARAM, LPARAM)
{
    ClearMainOverlays();
    return 1;
}

// Leaves only kind 0 on the main graph, so kinds 2 and 4 both go. It neither rebuilds the requests
// nor draws; the caller does that once it has added the replacement.
void CKLineWindowSingleGraph::RemoveMainExtraIndexes()
{
    if (m_panes.empty()) return;
    KLineIndicatorsRemove(m_panes[0].entries, [](const GraphIndexEntry& entry) { return entry.kind != 0; });
}

// Moves to the neighbour of the current indicator in the configured list. The current one is
// looked for on `graph`, while the replacement is made on m_activeSubGraph. An empty list leaves
// `next` empty, the lookup fails and the result is 0.
int CKLineWindowSingleGraph::SwitchIndex(int graph, int step)
{
    const std::vector<std::wstring>& list = m_switchIndexes;
    std::wstring next;
    const auto found =
        std::find_if(list.begin(), list.end(), [this, graph](const std::wstring& name) { return HasIndex(graph, name); });
    if (found != list.end()) {
        // A step past either end goes to the other end. In a list of 4, index 3 with step 1 gives
        // 4 and becomes 0, and index 0 with step -1 becomes 3.
        int k = static_cast<int>(found - list.begin()) + step;
        if (k < 0) k = static_cast<int>(list.size()) - 1;
        if (k >= static_cast<int>(list.size())) k = 0;
        next = list[k];
    } else if (!list.empty()) {
        next = list.front();
    }
    const KLineIndexLookup info = KLineIndicatorsLookup(next);
    if (!info.Valid()) return 0;
    if (info.place == 1) {
        if (HasIndex(m_activeSubGraph, next)) return 0;
        if (m_activeSubGraph >= 0 && m_activeSubGraph < static_cast<int>(m_panes.size()))
            for (GraphIndexEntry& entry : m_panes[m_activeSubGraph].entries)
                if (entry.kind == 0) {
                    entry.name = next;
                    break;
                }
    }
    UpdateIndexRequests();
    Repaint();
    SaveParam(0, 0);
    return 1;
}

int CKLineWindowSingleGraph::PrevIndex(WPARAM, LPARAM)
{
    SwitchIndex(m_hotGraph, -1);
    return 1;
}

int CKLineWindowSingleGraph::NextIndex(WPARAM, LPARAM)
{
    SwitchIndex(m_hotGraph, 1);
    return 1;
}

// Shows the next name of the configured cycle on the main graph, starting from the first request
// placed as 2 or 4. If no such request exists, or its name is not in the list, the cycle starts at
// the front.
int CKLineWindowSingleGraph::CycleMainIndex()
{
    const std::vector<std::wstring>& list = GetUIPropertyMgr()->settings.mainIndexCycle;
    if (list.empty()) return 0;
    std::vector<GraphIndexEntry> requests;
    GetPaneIndexRequests(0, requests);
    std::wstring current;
    for (const GraphIndexEntry& request : requests) {
        const tag_INDEXINFO* info = request.indexId > 0 ? CalcInterface::GetIndexInfo(request.indexId) : nullptr;
        if (info && (info->place == 2 || info->place == 4)) {
            current = request.resultName;
            break;
        }
    }
    const auto found = current.empty() ? list.end() : std::find(list.begin(), list.end(), current);
    // With the list A, B, C the order is A to B, B to C and C back to A. The end is tested before
    // the element after it is read.
    const std::wstring next = found == list.end() || found + 1 == list.end() ? list.front() : *(found + 1);
    const KLineIndexLookup info = KLineIndicatorsLookup(next);
    if (!info.Valid()) return 0;
    if (info.place == 2 || info.place == 4) {
        // The extras are removed before the next one is added, so cycling shows one after another
        // instead of piling them up. Kind 2 overlays go too.
        RemoveMainExtraIndexes();
        if (HasIndex(0, next)) return 0;
        if (!m_panes.empty()) m_panes[0].entries.push_back(KLineIndicatorsNewEntry(next, 4, false));
    }
    UpdateIndexRequests();
    Repaint();
    SaveParam(0, 0);
    return 1;
}

// Deletes what m_selection names: an overlay on a sub-graph, a whole sub-graph, an extra indicator
// on the main graph, or an overlaid stock. Both message parameters are ignored. It returns 0, with
// the selection kept, when nothing is selected, nothing matches or the user declines.
int CKLineWindowSingleGraph::DeleteIndex(WPARAM, LPARAM)
{
    if (m_selection.IsEmpty()) return 0;
    const int g = m_selection.graphIndex;
    const std::wstring name = m_selection.name;
    const int paneCount = static_cast<int>(m_panes.size());
    const auto overlayNamed = [&name](const GraphIndexEntry& entry) { return entry.resultName == name && entry.kind != 0; };
    if (g > 0 && g < paneCount) {
        // A sub-graph with a single entry goes as a whole. With more, the selected overlay is
        // removed first, and only if none matches, as when the main indicator is selected, does
        // the question about the whole graph come up. The size test must stay first so that the
        // last entry is never removed by itself.
        if (m_panes[g].entries.size() <= 1 || !KLineIndicatorsRemoveFirst(m_panes[g].entries, overlayNamed)) {
            const HWND owner = m_host ? m_host->hwnd : HWND();
            if (MessageBoxW(owner, L"确定要删除该副图吗？", L"提示", MB_ICONINFORMATION | MB_OKCANCEL) != IDOK) return 0;
            // The main graph inherits the height share before the pane is erased, so the sum is
            // unchanged: 0.6 and 0.2 become 0.8. An empty pane is then appended, which keeps the
            // length of m_panes while the later panes move down by one.
            m_panes[0].ratio += m_panes[g].ratio;
            m_viewCount = std::max(m_viewCount - 1, 1);
            m_panes.erase(m_panes.begin() + g);
            m_panes.push_back(GraphPane());
            SetGraphCount(m_viewCount);
            LayoutPanes();
            // The hot graph stays among the graphs left; none without sub-graphs.
            if (m_viewCount <= 1) m_hotGraph = -1;
            else if (m_hotGraph >= m_viewCount) m_hotGraph = m_viewCount - 1;
        }
    } else {
        const Veko::STKPTR& chart = m_dataKey.Stock;
        const Veko::STKPTR& selected = m_selection.key;
        // Market and code must both agree, since a code alone need not be unique across markets.
        // The answer decides whether the selection means an indicator of the chart's own stock or
        // a stock laid over it.
        const bool sameStock = selected.MarketID == chart.MarketID && Veko::CompareStockCode(selected.VKCode, chart.VKCode) == 0;
        if (sameStock && g == 0) {
            if (m_panes.empty() || !KLineIndicatorsRemoveFirst(m_panes[0].entries, overlayNamed)) return 0;
        } else if (!sameStock) {
            const auto stock = std::find_if(m_overlayStocks.begin(), m_overlayStocks.end(), [&selected](const Veko::STKPTR& s) {
                return s.MarketID == selected.MarketID && Veko::CompareStockCode(s.VKCode, selected.VKCode) == 0;
            });
            if (stock == m_overlayStocks.end()) return 0;
            m_overlayStocks.erase(stock);
        } else {
            return 0;
        }
    }
    // The selection describes something that no longer exists, so it is cleared before the
    // requests are rebuilt.
    m_selection.Reset();
    UpdateIndexRequests();
    Invalidate();
    SaveParam(0, 0);
    return 1;
}

// The dialog, the event count and the reload of instructions need a selection; the recalculation
// and redraw do not. The value range is updated after the recalculation because it has to fit the
// new values.
int CKLineWindowSingleGraph::EditFormula(WPARAM, LPARAM)
{
    if (!m_selection.IsEmpty()) {
        KLineIndicatorsCount(238);
        CalcInterface::PopupEditDlg(m_selection.indicator);
        if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            instructions->ReloadInstructs(Veko::Interface::InstructParams());
    }
    m_dataLib->RecalcAllIndexes();
    UpdateValueRange();
    Invalidate();
    return 1;
}

int CKLineWindowSingleGraph::ShowIndexHelp(WPARAM, LPARAM)
{
    if (!m_selection.IsEmpty()) CalcInterface::PopupHelpDlg(m_selection.indicator);
    return 1;
}

int CKLineWindowSingleGraph::EditIndexParam(WPARAM, LPARAM)
{
    if (m_selection.IsEmpty()) {
        MessageBoxW(m_host ? m_host->hwnd : HWND(), L"请先选中需要修改参数的指标。", L"提示", MB_ICONINFORMATION);
        return 1;
    }
    // The dialog needs the engine's code for the current cycle. Without one the method stops
    // before the event is counted or anything is recalculated.
    const std::optional<int> code = FindCalcCycleCode(m_cycle);
    if (!code) return 1;
    KLineIndicatorsCount(237);
    CalcInterface::PopupParamDlg(m_selection.indicator, static_cast<unsigned short>(*code));
    m_dataLib->RecalcAllIndexes();
    RecalcIndexes();
    UpdateValueRange();
    Render(0);
    return 1;
}

// Handles the bar of common indicators by notification code: 3039 moves an entry, 3040 applies one
// and 3041 opens a menu that can remove one. It returns 0 only for a refused move.
int CKLineWindowSingleGraph::OnIndexBarNotify(const IndexBarNotify& notify)
{
    std::vector<std::wstring>& list = m_defaultSubIndexes;
    const int count = static_cast<int>(list.size());
    const int index = notify.index;
    switch (notify.header.code) {
    case 3039: {
        const int to = notify.value;
        // `to` is the gap to insert at, so it may equal the count, meaning after the last entry.
        // The gaps directly before and after the entry would leave it where it is, so they are
        // refused.
        if (list.empty() || index < 0 || to < 0 || index >= count || to > count || to == index || to == index + 1) return 0;
        const std::wstring moved = list[index];
        list.insert(list.begin() + to, moved);
        // The insertion shifts the old element by one only if it lies behind the new place. From
        // A, B, C, moving index 2 to 0 gives C, A, B, C and index 3 is erased; moving index 0 to 3
        // gives A, B, C, A and index 0 is erased.
        list.erase(list.begin() + (to < index ? index + 1 : index));
        return 1;
    }
    case 3040:
        if (index >= 0 && index < count) ApplyIndex(false, -1, list[index]);
        return 1;
    case 3041: {
        if (index < 0 || index >= count) return 1;
        const HWND owner = m_host ? m_host->hwnd : HWND();
        HMENU menu = CreatePopupMenu();
        if (!menu) return 1;
        AppendMenuW(menu, MF_STRING, 100, L"取消常用");
        // The bar gives only the horizontal place; the menu opens at the cursor's height.
        POINT cursor {};
        GetCursorPos(&cursor);
        const UINT chosen = static_cast<UINT>(
            TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL, notify.value, cursor.y, owner, nullptr));
        DestroyMenu(menu);
        // The menu returns 0 when it is dismissed, so the item's identifier must not be 0. Only
        // the list changes; the indicator stays on any graph that shows it.
        if (chosen == 100) list.erase(list.begin() + index);
        return 1;
    }
    default: return 1;
    }
}

// Takes over saved lists where they are present and filled; a missing or empty array keeps the
// current values. In m_graphIndexMap, key 0 is the main graph and key n the sub-graph stored at
// index n - 1.
void CKLineWindowSingleGraph::RestoreIndexLists(const Json::Value& kline)
{
    if (!kline.isObject()) return;
    const Json::Value* main = kline.find(L"MainIndex", L"MainIndex" + 9);
    if (main && main->isArray() && !main->empty()) {
        m_mainIndexes.clear();
        for (const Json::Value& name : *main)
            if (name.isString()) m_mainIndexes.push_back(name.asString());
        // Old assignments of all graphs are discarded with the main list, so the loop over the
        // sub-graphs below finds their keys absent and fills them anew.
        m_graphIndexMap.clear();
        auto& restored = m_graphIndexMap[0];
        for (const std::wstring& name : m_mainIndexes) restored.push_back({ name, name });
    }
    const Json::Value* sub = kline.find(L"SubIndex", L"SubIndex" + 8);
    if (sub && sub->isArray() && !sub->empty()) {
        std::size_t i = 0;
        for (const Json::Value& name : *sub) {
            if (name.isString()) {
                if (i < m_subIndexes.size()) m_subIndexes[i] = name.asString();
                else m_subIndexes.push_back(name.asString());
            }
            // The position advances for elements that are not strings too, so later names keep
            // their slot. With A, B, C present and X, a number, Z saved, the result is X, B, Z.
            ++i;
        }
        for (std::size_t j = 0; j < m_subIndexes.size(); ++j) {
            const int key = static_cast<int>(j) + 1;
            // Only absent keys are filled. If no main list was restored, a sub-graph that already
            // has an entry keeps it, even where its name in m_subIndexes has just changed.
            if (!m_graphIndexMap.count(key)) m_graphIndexMap[key] = { { m_subIndexes[j], m_subIndexes[j] } };
        }
    }
}
