// The K-line window's indicator menus: the shared overlay and technical-analysis submenus, the
// menus of a sub-graph's and of the main graph's indicator name, and the main graph's overlay
// menu. Each menu is modal; what is chosen runs an indicator operation afterwards.
#include <algorithm>
#include <cstring>
#include <set>

#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineMenuBuilders.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/IndexInfo.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/CodePage.h"

namespace {

// "套利分析" in GBK: the engine's names are compared as bytes.
constexpr char KLineMenusArbitrageName[] = "\xCC\xD7\xC0\xFB\xB7\xD6\xCE\xF6";

// TPM_RETURNCMD makes TrackPopupMenuEx return the chosen identifier, and TPM_NONOTIFY keeps it
// from notifying the owner window, so the return value is the only report of a choice that a
// caller gets.
constexpr UINT KLineMenusTrackFlags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL;

// A terminator is not taken for granted: the search stops at Size. A field of 8 bytes holding "MA"
// and a zero gives 2 characters, and one with no zero in it gives all 8.
template <std::size_t Size> std::string KLineMenusField(const char (&field)[Size])
{
    const void* end = std::memchr(field, 0, Size);
    return std::string(field, end ? static_cast<const char*>(end) - field : Size);
}

// The converted name is more than a label. The menus store it as Identity and look it up again
// with QueryIndexInfo after a choice, while the description only goes into the visible text.
std::wstring KLineMenusName(const tag_INDEXINFO& info) { return AnsiToWide(KLineMenusField(info.name)); }
std::wstring KLineMenusDesc(const tag_INDEXINFO& info) { return GbkToWide(KLineMenusField(info.desc).c_str()); }

// Listed in menus: the listing flag, no hide bit, and not the arbitrage analysis itself.
bool KLineMenusListed(const tag_INDEXINFO& info)
{
    // The mask covers two bits, 0x10 and 0x04, and either one hides the indicator. Flags of 0x0B
    // pass, because 0x0B & 0x14 is 0, while 0x06 keeps the 0x04 bit and is left out.
    return info.listed == 1 && (info.flags & 0x14) == 0 && KLineMenusField(info.name) != KLineMenusArbitrageName;
}

// Takes the position of a group, not its identifier; GetGroupID turns the same position into the
// number that the `group` field is compared with. A null name gives an empty title.
std::wstring KLineMenusGroupName(int position)
{
    const char* name = CalcInterface::GetGroupName(1, position);
    return GbkToWide(name ? name : "");
}

// The listed indicators of one group that `keep` accepts, in number order.
template <typename Keep> std::vector<const tag_INDEXINFO*> KLineMenusGroupIndexes(int groupId, Keep keep)
{
    std::vector<const tag_INDEXINFO*> found;
    // Indicator numbers start at 1, so the count itself is the last valid number. A number without
    // a description is skipped. The pointers collected are the engine's own; the menu builders
    // read them at once and keep none.
    for (int number = 1; number <= CalcInterface::GetIndexCount(); ++number) {
        const tag_INDEXINFO* info = CalcInterface::GetIndexInfo(number);
        if (info && info->group == groupId && KLineMenusListed(*info) && keep(*info)) found.push_back(info);
    }
    return found;
}

void KLineMenusSeparator(HMENU menu)
{
    MENUITEMINFOW separator;
    separator.fMask = MIIM_FTYPE;
    separator.fType = MFT_SEPARATOR;
    InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &separator);
}

// The screen point of a title menu: 25 px right of the hot layer's title, 3 px below it.
POINT KLineMenusTitlePoint(CKLineWindowSingleGraph& window, KLineGraphLayerI& layer)
{
    // RectToScreen converts a rectangle in place, so the point goes in as one without width or
    // height and its top left corner is read back.
    const RECT title = layer.GetTitleRect();
    RECT at { title.left + 25, title.bottom + 3, title.left + 25, title.bottom + 3 };
    window.RectToScreen(&at);
    return { at.left, at.top };
}

UINT KLineMenusTrack(HMENU menu, POINT screen, HWND owner)
{
    return static_cast<UINT>(TrackPopupMenuEx(menu, KLineMenusTrackFlags, screen.x, screen.y, owner, nullptr));
}

// The attributes of a chosen identifier, or null when nothing was chosen.
const MenuAttributes* KLineMenusChosen(const std::vector<MenuAttributes>& attrs, UINT chosen, int base)
{
    // The subtraction is done in a wider signed type so that an identifier below the base gives a
    // negative index instead of wrapping to a huge one. With base 1, identifier 3 gives index 2,
    // the third attribute set.
    const long long index = static_cast<long long>(chosen) - base;
    // Zero is what the menu returns when it is dismissed. It needs its own test, because with base
    // 0 it would otherwise pick the first element. The pointer returned stays good only until
    // something is appended to the list.
    if (chosen == 0 || index < 0 || index >= static_cast<long long>(attrs.size())) return nullptr;
    return &attrs[static_cast<std::size_t>(index)];
}

// An absent key reads as an empty string, so callers can compare "Type" on items that never had
// one, such as the commands, without testing for it first.
std::wstring KLineMenusValue(const MenuAttributes& attrs, const wchar_t* key)
{
    const auto found = attrs.find(key);
    return found == attrs.end() ? std::wstring() : found->second;
}

void KLineMenusQuoteSettings()
{
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"PopupSettingDlg", Veko::Interface::InstructParams(), Veko::Interface::InstructParams());
}

// An id of 0 stands for a name that was not found; place then stays 0 too, which matches none of
// the placement codes tested in the menus.
struct KLineMenusIndex {
    int id { 0 };
    int place { 0 };
    bool Valid() const { return id != 0; }
};

KLineMenusIndex KLineMenusLookup(const std::wstring& name)
{
    KLineMenusIndex found;
    if (name.empty()) return found;
    if (const IndexInfoRecord* record = QueryIndexInfo(name)) {
        found.id = record->id;
        found.place = record->info.place;
    }
    return found;
}

// Each text serves both as label and as Identity, and the two handlers that use this list compare
// against the same literals. A text changed here must be changed in both, or the item falls
// through to the indicator lookup and does nothing.
const wchar_t* const KLineMenusCommands[] = { L"设置常用指标", L"用法介绍", L"删除指标", L"指标参数", L"修改公式" };

}  // namespace

// Appends one item to `menu` and its attributes to `attrs`, keeping the two in step. The
// identifier comes from the length of `attrs`, so a popup and all its submenus must share one list
// and one base; otherwise identifiers repeat and KLineMenusChosen finds the wrong attributes.
// `item` is scratch space that is overwritten on each call, and null is accepted.
void AppendMenuAttributeItem(HMENU menu, MENUITEMINFOW* item, std::vector<MenuAttributes>& attrs, int baseId,
                             const std::wstring& text, const MenuAttributes& itemAttr, HMENU submenu, UINT state)
{
    MENUITEMINFOW local;
    MENUITEMINFOW& info = item ? *item : local;
    std::wstring label = text;
    info.cbSize = sizeof(MENUITEMINFOW);
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_DATA | MIIM_STATE | MIIM_FTYPE | (submenu ? MIIM_SUBMENU : 0);
    info.fType = MFT_STRING;
    info.fState = state;
    // The length is read before the attributes are pushed, so it is the index they will get. With
    // base 1 and two items already listed, this item gets identifier 3 and its attributes go to
    // index 2.
    info.wID = static_cast<UINT>(baseId + static_cast<int>(attrs.size()));
    info.dwItemData = attrs.size();
    info.dwTypeData = label.data();
    info.cch = static_cast<UINT>(label.size());
    info.hSubMenu = submenu;
    InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
    // The label is a local copy that dies on return, while `item` may belong to the caller and
    // live on. The menu has its own copy of the text by now, so the pointer is cleared rather than
    // left dangling.
    info.dwTypeData = nullptr;
    attrs.push_back(itemAttr);
}

// Builds the tree from the inside out: indicators into groups, groups into the chooser, then the
// chooser and the clear command into the overlay popup that is hung on `parent`. Submenu openers
// use up identifiers and attributes like any other item. `baseId` is only read, and `attr` comes
// back changed.
void BuildOverlayIndexMenu(HMENU* parent, MENUITEMINFOW* item, std::vector<MenuAttributes>& attrs, int* baseId,
                           MenuAttributes& attr, int forSubGraph)
{
    if (!parent || !baseId) return;
    HMENU overlay = CreatePopupMenu();
    if (!overlay) return;
    HMENU choose = CreatePopupMenu();
    const auto placed = [forSubGraph](const tag_INDEXINFO& info) {
        // The placement code decides which graph an indicator may be laid over: 2 and 4 for the
        // main graph, 1, 5 and 6 for a sub-graph. Code 3 is offered in neither case.
        return forSubGraph == 0 ? info.place == 2 || info.place == 4
                                : info.place == 1 || info.place == 5 || info.place == 6;
    };
    // Group 0 is the main chart's own group and is never offered.
    for (int i = 1; i < CalcInterface::GetGroupNum(1); ++i) {
        const auto indexes = KLineMenusGroupIndexes(CalcInterface::GetGroupID(1, i), placed);
        // A group with nothing suitable is dropped before its popup is created, so no opener leads
        // to an empty list. BuildTechIndexMenu does not do this.
        if (indexes.empty()) continue;
        HMENU group = CreatePopupMenu();
        for (const tag_INDEXINFO* info : indexes) {
            const std::wstring name = KLineMenusName(*info);
            AppendMenuAttributeItem(group, item, attrs, *baseId, KLineMenusDesc(*info) + L"\t\t" + name,
                                    { { L"Identity", name }, { L"Type", L"叠加指标" } });
        }
        const std::wstring title = KLineMenusGroupName(i);
        // One attribute map is reused for all openers. That works because AppendMenuAttributeItem
        // stores a copy, so a later change of Identity does not reach items already listed.
        attr[L"Identity"] = title;
        AppendMenuAttributeItem(choose, item, attrs, *baseId, title, attr, group);
    }
    attr[L"Identity"] = L"选择指标";
    AppendMenuAttributeItem(overlay, item, attrs, *baseId, L"选择指标", attr, choose);
    attr[L"Identity"] = L"清空叠加指标";
    AppendMenuAttributeItem(overlay, item, attrs, *baseId, L"清空叠加指标", attr);
    attr[L"Identity"] = L"Index-ChangeIndex";
    AppendMenuAttributeItem(*parent, item, attrs, *baseId, forSubGraph == 0 ? L"叠加主图指标" : L"叠加副图指标", attr,
                            overlay);
}

// Works like BuildOverlayIndexMenu, but takes every listed indicator whatever its placement code
// and marks it with a different Type, by which a handler can tell choosing an indicator from
// overlaying one.
void BuildTechIndexMenu(HMENU* parent, MENUITEMINFOW* item, std::vector<MenuAttributes>& attrs, int* baseId,
                        MenuAttributes& attr, int skipSpecialGroups)
{
    if (!parent || !baseId) return;
    HMENU tech = CreatePopupMenu();
    if (!tech) return;
    for (int i = 1; i < CalcInterface::GetGroupNum(1); ++i) {
        const std::wstring title = KLineMenusGroupName(i);
        // The special groups are recognised by their converted title, not by number, so the test
        // holds only while the engine's titles match these literals.
        if (skipSpecialGroups && (title == L"特色指标" || title == L"其他类型")) continue;
        HMENU group = CreatePopupMenu();
        for (const tag_INDEXINFO* info :
             KLineMenusGroupIndexes(CalcInterface::GetGroupID(1, i), [](const tag_INDEXINFO&) { return true; })) {
            const std::wstring name = KLineMenusName(*info);
            AppendMenuAttributeItem(group, item, attrs, *baseId, KLineMenusDesc(*info) + L"\t\t" + name,
                                    { { L"Identity", name }, { L"Type", L"指标" } });
        }
        attr[L"Identity"] = title;
        AppendMenuAttributeItem(tech, item, attrs, *baseId, title, attr, group);
    }
    attr[L"Identity"] = L"Index-ChangeIndex";
    AppendMenuAttributeItem(*parent, item, attrs, *baseId, L"技术分析", attr, tech);
}

// Shows the menu of sub-graph `graph` and carries out the choice. It returns 0 when no menu could
// be shown and 1 afterwards, even if nothing was chosen. Three graph numbers are in play: `graph`
// fills the menu and the selection, m_hotGraph gives the position and is what the overlay calls
// act on, and m_activeSubGraph receives a newly chosen indicator.
int CKLineWindowSingleGraph::ShowSubGraphIndexMenu(int graph)
{
    if (graph == 0 || m_hotGraph <= 0 || m_hotGraph >= static_cast<int>(m_graphs.size()) || !m_graphs[m_hotGraph]) return 0;
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    const int base = 1;
    std::vector<MenuAttributes> attrs;
    MENUITEMINFOW item;
    const std::wstring shown = GetPaneMainIndexName(graph);
    // The configured indicators come first and the commands after them, all numbered by one list.
    // The tick goes to the indicator whose name equals the graph's current main one.
    std::vector<std::wstring> texts = m_switchIndexes;
    texts.insert(texts.end(), std::begin(KLineMenusCommands), std::end(KLineMenusCommands));
    for (const std::wstring& text : texts)
        AppendMenuAttributeItem(menu, &item, attrs, base, text, { { L"Identity", text } }, HMENU(),
                                text == shown ? MFS_CHECKED : 0);
    MenuAttributes attr;
    int baseId = base;
    BuildOverlayIndexMenu(&menu, &item, attrs, &baseId, attr, graph);
    const UINT chosen = KLineMenusTrack(menu, KLineMenusTitlePoint(*this, *m_graphs[m_hotGraph]), m_host ? m_host->hwnd : HWND());
    DestroyMenu(menu);
    const MenuAttributes* picked = KLineMenusChosen(attrs, chosen, base);
    if (!picked) return 1;
    // DeleteIndex, EditFormula, ShowIndexHelp and EditIndexParam ignore the zeros passed to them
    // and read m_selection, so it has to describe this graph's first request before any of them is
    // called.
    if (graph > 0) {
        std::vector<GraphIndexEntry> requests;
        GetPaneIndexRequests(graph, requests);
        if (!requests.empty()) {
            m_selection.Reset();
            m_selection.key = m_dataKey.Stock;
            m_selection.indicator = requests.front().indexId;
            m_selection.graphIndex = graph;
            m_selection.name = GetPaneMainIndexName(graph);
        }
    }
    const std::wstring identity = KLineMenusValue(*picked, L"Identity");
    // Type is tested before Identity, so an overlay choice is settled first, whatever its
    // indicator is called. The last branch takes everything else as an indicator name, and a name
    // that is not found changes nothing.
    if (KLineMenusValue(*picked, L"Type") == L"叠加指标") AddOverlayIndex(identity);
    else if (identity == L"清空叠加指标") ClearOverlayIndexes();
    else if (identity == L"删除指标") DeleteIndex(0, 0);
    else if (identity == L"修改公式") EditFormula(0, 0);
    else if (identity == L"用法介绍") ShowIndexHelp(0, 0);
    else if (identity == L"指标参数") EditIndexParam(0, 0);
    else if (identity == L"设置常用指标") KLineMenusQuoteSettings();
    else {
        const KLineMenusIndex info = KLineMenusLookup(identity);
        if (info.Valid()) {
            if (info.place == 1) {
                // Already shown there: the selection stays as the menu set it.
                if (HasIndex(m_activeSubGraph, identity)) return 1;
                if (m_activeSubGraph >= 0 && m_activeSubGraph < static_cast<int>(m_panes.size()))
                    for (GraphIndexEntry& entry : m_panes[m_activeSubGraph].entries)
                        if (entry.kind == 0) {
                            entry.name = identity;
                            break;
                        }
            }
            UpdateIndexRequests();
            Repaint();
            SaveParam(0, 0);
        }
    }
    m_selection.Reset();
    return 1;
}

// Shows the main graph's own indicator menu: the configured cycle list, then the commands. A
// chosen indicator replaces the extra ones on graph 0, while a command acts on the selection
// prepared before the menu opens.
int CKLineWindowSingleGraph::ShowMainIndexMenu()
{
    if (m_hotGraph < 0 || m_hotGraph >= static_cast<int>(m_graphs.size()) || !m_graphs[m_hotGraph]) return 0;
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    const int base = 1;
    std::vector<MenuAttributes> attrs;
    MENUITEMINFOW item;

    // The current main-graph indicator is the selection the commands act on.
    std::vector<GraphIndexEntry> requests;
    GetPaneIndexRequests(0, requests);
    // A lone request is the fallback, and the first one placed as 2 or 4 takes precedence.
    // Requests placed 3 and 2 make the second current; two requests both placed 3 leave none, and
    // the selection is then not touched. The pointer refers into `requests`, which must not change
    // while it is used.
    const GraphIndexEntry* current = requests.size() == 1 ? &requests.front() : nullptr;
    for (const GraphIndexEntry& request : requests) {
        const tag_INDEXINFO* info = request.indexId > 0 ? CalcInterface::GetIndexInfo(request.indexId) : nullptr;
        if (info && (info->place == 2 || info->place == 4)) {
            current = &request;
            break;
        }
    }
    if (current) {
        m_selection.Reset();
        m_selection.key = m_dataKey.Stock;
        m_selection.indicator = current->indexId;
        m_selection.graphIndex = 0;
        m_selection.name = current->resultName;
    }

    for (const std::wstring& name : GetUIPropertyMgr()->settings.mainIndexCycle) {
        const IndexInfoRecord* record = QueryIndexInfo(name);
        // The configured list may hold names that are unknown or belong on a sub-graph. They are
        // passed over and take no identifier.
        if (!record || record->id == 0 || (record->info.place != 2 && record->info.place != 4)) continue;
        const std::wstring text = KLineMenusDesc(record->info) + L" " + name;
        AppendMenuAttributeItem(menu, &item, attrs, base, text, { { L"Identity", name } }, HMENU(),
                                name == m_selection.name ? MFS_CHECKED : 0);
    }
    KLineMenusSeparator(menu);
    for (const wchar_t* command : KLineMenusCommands)
        AppendMenuAttributeItem(menu, &item, attrs, base, command, { { L"Identity", command } });
    const UINT chosen = KLineMenusTrack(menu, KLineMenusTitlePoint(*this, *m_graphs[m_hotGraph]), m_host ? m_host->hwnd : HWND());
    DestroyMenu(menu);
    const MenuAttributes* picked = KLineMenusChosen(attrs, chosen, base);
    if (picked) {
        const std::wstring identity = KLineMenusValue(*picked, L"Identity");
        if (identity == L"删除指标") DeleteIndex(0, 0);
        else if (identity == L"修改公式") EditFormula(0, 0);
        else if (identity == L"用法介绍") ShowIndexHelp(0, 0);
        else if (identity == L"指标参数") EditIndexParam(0, 0);
        else if (identity == L"设置常用指标") KLineMenusQuoteSettings();
        else {
            const KLineMenusIndex info = KLineMenusLookup(identity);
            if (info.Valid()) {
                if (info.place == 2 || info.place == 4) {
                    // Removing the extras first makes the choice a replacement instead of one more
                    // line on the graph. Kind 2 overlays go as well, because only kind 0 is kept.
                    RemoveMainExtraIndexes();
                    if (HasIndex(0, identity)) return 1;
                    GraphIndexEntry entry;
                    entry.name = identity;
                    entry.kind = 4;
                    if (!m_panes.empty()) m_panes[0].entries.push_back(entry);
                }
                UpdateIndexRequests();
                Repaint();
                SaveParam(0, 0);
            }
        }
    }
    m_selection.Reset();
    return 1;
}

// Offers the overlays now on the main graph for removal and the main-graph indicators for adding.
// `point` packs the window position, x in the low word and y in the high word.
int CKLineWindowSingleGraph::ShowMainOverlayMenu(WPARAM point, LPARAM)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    // Identifiers are positions in the list, which starts with a placeholder.
    const int base = 0;
    std::vector<MenuAttributes> attrs { { { L"Identity", L"Start" } } };
    MENUITEMINFOW item;
    std::vector<std::wstring> overlays;
    const bool hasOverlays = HasMainOverlays(m_hotGraph);
    if (hasOverlays) {
        std::vector<std::wstring> names;
        GetMainOverlayNames(m_hotGraph, names);
        // Overlays are appended before anything else, straight after the placeholder, so
        // identifier k belongs to overlays[k - 1]. A name without a record is skipped in both
        // lists, which keeps them aligned.
        for (const std::wstring& name : names) {
            const IndexInfoRecord* record = QueryIndexInfo(name);
            if (!record || record->id == 0) continue;
            const std::wstring text = name + KLineMenusDesc(record->info);
            AppendMenuAttributeItem(menu, &item, attrs, base, text, { { L"Identity", name } }, HMENU(), MFS_CHECKED);
            overlays.push_back(name);
        }
        KLineMenusSeparator(menu);
    }
    // Holds the identifiers of real indicators. With base 0 an identifier equals the index in
    // `attrs`, so the size before appending is the right value. Group titles are left out and
    // cannot be taken for indicator names.
    std::set<std::size_t> indicatorItems;
    HMENU choose = CreatePopupMenu();
    const auto mainPlaced = [](const tag_INDEXINFO& info) { return info.place == 2 || info.place == 4; };
    // Starts at group 0, unlike the two shared builders, so the main chart's own group is offered
    // here.
    for (int i = 0; i < CalcInterface::GetGroupNum(1); ++i) {
        const auto indexes = KLineMenusGroupIndexes(CalcInterface::GetGroupID(1, i), mainPlaced);
        if (indexes.empty()) continue;
        HMENU group = CreatePopupMenu();
        for (const tag_INDEXINFO* info : indexes) {
            const std::wstring name = KLineMenusName(*info);
            indicatorItems.insert(attrs.size());
            AppendMenuAttributeItem(group, &item, attrs, base, name + KLineMenusDesc(*info), { { L"Identity", name } });
        }
        const std::wstring title = KLineMenusGroupName(i);
        AppendMenuAttributeItem(choose, &item, attrs, base, title, { { L"Identity", title } }, group);
    }
    AppendMenuAttributeItem(menu, &item, attrs, base, L"选择叠加指标", { { L"Identity", L"选择叠加指标" } }, choose);
    if (hasOverlays) AppendMenuAttributeItem(menu, &item, attrs, base, L"清空叠加指标", { { L"Identity", L"清空叠加指标" } });

    RECT at { LOWORD(point), HIWORD(point), LOWORD(point), HIWORD(point) };
    RectToScreen(&at);
    const UINT chosen = KLineMenusTrack(menu, { at.left, at.top }, m_host ? m_host->hwnd : HWND());
    const MenuAttributes* picked = KLineMenusChosen(attrs, chosen, base);
    if (picked && chosen >= 1 && chosen <= overlays.size()) {
        const std::wstring& name = overlays[chosen - 1];
        // The overlay is dropped from all panes, not just the first. The kept entries are copied
        // into a fresh list for the reason given at KLineIndicatorsRemove: assigning over an entry
        // keeps the target's overlay flag.
        for (GraphPane& pane : m_panes) {
            std::vector<GraphIndexEntry> kept;
            for (const GraphIndexEntry& entry : pane.entries)
                if (!(entry.kind == 2 && entry.resultName == name)) kept.push_back(entry);
            pane.entries.swap(kept);
        }
        UpdateIndexRequests();
        m_selection.Reset();
        Invalidate();
    } else if (picked && KLineMenusValue(*picked, L"Identity") == L"清空叠加指标") {
        ClearMainOverlays();
    } else if (picked && indicatorItems.count(chosen)) {
        const std::wstring name = KLineMenusValue(*picked, L"Identity");
        const KLineMenusIndex info = KLineMenusLookup(name);
        if (info.place == 2 || info.place == 4) {
            if (!HasMainOverlay(name, 0) && !m_panes.empty()) {
                // Laid over the main graph but saved with its indicators: no overlay flag.
                GraphIndexEntry entry;
                entry.name = name;
                entry.resultName = name;
                entry.kind = 2;
                m_panes[0].entries.push_back(entry);
                UpdateIndexRequests();
                Invalidate();
            }
        } else {
            // The menu lists only placements 2 and 4, so this is reached when the lookup by name
            // gives a different placement or finds nothing. ApplyIndex then decides from the name
            // alone.
            ApplyIndex(false, -1, name);
            SaveParam(0, 0);
        }
    }
    m_selection.Reset();
    Invalidate();
    DestroyMenu(menu);
    // The menu takes the mouse input while it is open, so a button release may not reach the
    // window; the pressed state is therefore cleared here.
    m_leftDown = false;
    return 1;
}
