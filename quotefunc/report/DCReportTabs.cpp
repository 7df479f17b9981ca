// The report's block tabs: adding, selecting, moving and closing them, the sub-tabs and group
// menus of sheet types 2 and 3, and finding the tab of a block or an instrument.
#include <algorithm>

#include "controls/CustomGrid.h"
#include "controls/CustomTab.h"
#include "platform/winmenu.h"
#include "report/DCReport.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/quote/Block.h"
#include "shell/WindowPosts.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
using DCReportTabsBlock = Veko::Utility::Handle<Veko::Block>;

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> DCReportTabsQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// An empty id, a missing quote service and an unknown block give the same empty handle, so callers
// need just one test before they use the block.
DCReportTabsBlock DCReportTabsFind(const std::wstring& blockId)
{
    if (blockId.empty()) return {};
    const auto quotes = DCReportTabsQuotes();
    return quotes ? quotes->FindBlock(blockId) : DCReportTabsBlock();
}

// A non-object entry, a missing key and a non-string value read as an empty text, which lets the
// callers compare ids and names without checking the JSON first.
std::wstring DCReportTabsText(const Json::Value& entry, const wchar_t* key)
{
    if (!entry.isObject()) return {};
    const Json::Value value = entry.get(key, Json::Value());
    return value.isString() ? value.asString() : std::wstring();
}

// The first sub-tab of a market-tree group stands for all its blocks.
const wchar_t DCReportTabsAllTitle[] = L"所有品种";
constexpr std::int32_t DCReportTabsSheetTypeProperty = 256;

}  // namespace

// ---- Reading the tabs ----

bool CDCReport::CustomTabEntries(std::vector<Json::Value>& entries) const
{
    // Null stands for a list without tabs and succeeds. Other non-container values fail, and the
    // callers then return before they write customTabs back.
    entries.clear();
    if (customTabs.isNull()) return true;
    // An object is read by its member values. OpenCustomTab and CloseCustomTab write the list back
    // as an array, so an object form does not survive a change.
    if (!customTabs.isArray() && !customTabs.isObject()) return false;
    for (const auto& entry : customTabs) entries.push_back(entry);
    return true;
}

int CDCReport::TabCount() const { return GridReady() && grid->GetTab() ? grid->GetTab()->GetTabSheetCount() : 0; }

std::wstring CDCReport::TabText(int index) const
{
    std::wstring name;
    if (GridReady()) grid->TabCtrlGetTabSheetName(index, name);
    return name;
}

std::vector<std::pair<std::wstring, DCReportTabsBlock>> CDCReport::GroupBlocks(const std::wstring& group) const
{
    std::vector<std::pair<std::wstring, DCReportTabsBlock>> found;
    const auto members = groupBlocks.find(group);
    if (members == groupBlocks.end()) return found;
    // Ids without a known block are dropped, so positions count known blocks: for ids A, B, C with
    // B unknown, C is at 1. The sub-tab and menu indexes stored in groupSubIndex are positions in
    // this result, not in groupBlocks.
    for (const auto& id : members->second)
        if (auto block = DCReportTabsFind(id)) found.emplace_back(id, std::move(block));
    return found;
}

// A missing, non-integer or negative entry gives 0, the first member. The upper end is left open
// because the size of the group is not known here; SelectTab compares the index with the members
// before using it.
int CDCReport::RememberedSubIndex(const std::wstring& group) const
{
    if (!groupSubIndex.isObject()) return 0;
    const Json::Value value = groupSubIndex.get(group, Json::Value());
    return value.isInt64() && value.asInt64() > 0 ? static_cast<int>(value.asInt64()) : 0;
}

// The sheet type decides which list holds the answer: the sub-tab strip or the custom entries for
// 3, subBlocks for 2, and marketBlocks otherwise.
DCReportTabsBlock CDCReport::GetActiveBlock() const
{
    // An index outside the list, such as the -1 that ClearTabs leaves, gives an empty handle.
    auto at = [](const std::vector<DCReportTabsBlock>& blocks, int index) {
        return index >= 0 && index < static_cast<int>(blocks.size()) ? blocks[index] : DCReportTabsBlock();
    };
    if (sheetType == 3) {
        CCustomTab* tab = GridReady() ? grid->GetTab() : nullptr;
        // BuildSubTabs moves the strip's m_ActiveTabSheet2 and not activeSubIndex, so for this
        // sheet type the strip is asked for the chosen sub-tab.
        if (tab && tab->GetSubTabSheetCount() > 0) return at(subBlocks, tab->GetActiveTabSheet2());
        std::vector<Json::Value> entries;
        if (!CustomTabEntries(entries) || activeMarketTab < 0 || activeMarketTab >= static_cast<int>(entries.size()))
            return {};
        return DCReportTabsFind(DCReportTabsText(entries[activeMarketTab], L"BlockID"));
    }
    if (sheetType == 2) return at(subBlocks, activeSubIndex);
    return at(marketBlocks, activeMarketTab);
}

// ---- Adding ----

void CDCReport::AddBlockTab()
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    const Json::Value result = instructions->Execute(L"AddBlock", {}, {});
    if (!result.isObject()) return;
    const std::wstring id = DCReportTabsText(result, L"BlockID");
    // An unknown block gets no tab and leaves the shown rows alone.
    if (!DCReportTabsFind(id)) return;
    // OpenCustomTab may settle for an existing group tab that holds the block, because exact is
    // false here.
    if (sheetType == 1)
        OpenMarketTab(id, DCReportTabsText(result, L"BlockName"));
    else
        OpenCustomTab(id, false, true);
    // The market id -1 makes LocateStock match by block alone. For sheet type 1 this call is what
    // activates the new tab, as OpenMarketTab just appends it.
    LocateStock(Veko::STKPTR(-1, L"", -1, -1), id);
}

std::wstring CDCReport::OpenMarketTab(const std::wstring& blockId, const std::wstring& name)
{
    // A block that already has its place is not added twice; its tab is not activated either.
    for (const auto& block : marketBlocks)
        if (block && block->GetIdentity() == blockId) return blockId;
    const auto block = DCReportTabsFind(blockId);
    if (!block || !GridReady()) return blockId;
    // marketBlocks and the strip are addressed with the same index later on, so for sheet type 1 a
    // block and its tab are appended together.
    marketBlocks.push_back(block);
    // Sheet type 1 labels the tab with the block's own name and ignores the name passed in. For
    // the other types an empty name means that the block is listed without a tab.
    if (sheetType == 1)
        grid->TabCtrlAddTabSheet(block->GetName(), blockId);
    else if (!name.empty())
        grid->TabCtrlAddTabSheet(name, blockId);
    return blockId;
}

// The id comes back on success and on failure alike, so the result does not tell whether a tab was
// opened. With exact set, a group tab that contains the block is not accepted in place of the
// block's own tab.
std::wstring CDCReport::OpenCustomTab(const std::wstring& blockId, bool exact, bool activate)
{
    if (sheetType != 2 && sheetType != 3) return blockId;
    const auto block = DCReportTabsFind(blockId);
    std::vector<Json::Value> entries;
    if (!block || !CustomTabEntries(entries)) return blockId;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (DCReportTabsText(entries[i], L"BlockID") == blockId) {
            // The block's own tab is activated even when activate is false; that flag governs just
            // the case of a group that contains the block.
            ActivateTab(i);
            return blockId;
        }
        if (exact) continue;
        // Groups are keyed by the tab's BlockName, not by its BlockID.
        const auto group = groupBlocks.find(DCReportTabsText(entries[i], L"BlockName"));
        const bool member = group != groupBlocks.end() &&
                            std::find(group->second.begin(), group->second.end(), blockId) != group->second.end();
        if (member) {
            if (activate) ActivateTab(i);
            return blockId;
        }
    }
    // This check comes before customTabs is changed, so that without a grid no entry is stored
    // that has no tab.
    if (!GridReady()) return blockId;
    // No tab limit: every block may have its tab.
    Json::Value entry(Json::objectValue);
    entry[L"BlockName"] = block->GetName();
    entry[L"BlockID"] = blockId;
    entries.push_back(entry);
    customTabs = Json::Value(Json::arrayValue);
    for (const auto& kept : entries) customTabs.append(kept);
    grid->TabCtrlAddTabSheet(block->GetName(), blockId);
    const int index = static_cast<int>(entries.size()) - 1;
    // The tab must already be in the strip, because BuildSubTabs checks the index against TabCount
    // and reads the group name from the tab's text.
    if (sheetType == 3) BuildSubTabs(index, 0, blockId);
    ActivateTab(index);
    return blockId;
}

// ---- Closing ----

void CDCReport::CloseActiveTab()
{
    // menuTab holds the tab of the last right click, and -1 means that there was none.
    const int index = menuTab >= 0 ? menuTab : activeMarketTab;
    // The clicked tab is used up; the next close without a click takes the active one.
    menuTab = -1;
    if (sheetType == 1)
        CloseMarketTab(index);
    else if (sheetType == 2 || sheetType == 3)
        CloseCustomTab(index);
}

void CDCReport::CloseMarketTab(int index)
{
    const int count = static_cast<int>(marketBlocks.size());
    if (index < 0 || index >= count) return;
    marketBlocks.erase(marketBlocks.begin() + index);
    // The same index is removed from marketBlocks and from the strip, which keeps the two in step.
    if (GridReady()) grid->TabCtrlDelTab(index);
    const int left = count - 1;
    // Closing a tab before the active one shifts it down: with 3 active, closing 1 gives 2.
    // Closing the active tab picks its right neighbour, or the new last one: closing 2 of three
    // tabs gives min(2, 1) = 1. Closing a later tab changes nothing.
    int next = activeMarketTab;
    if (index == activeMarketTab)
        next = left == 0 ? -1 : std::min(index, left - 1);
    else if (index < activeMarketTab)
        --next;
    activeMarketTab = next;
    // After the last tab is closed the index is -1 and there is nothing to activate.
    if (next >= 0) ActivateTab(next);
}

void CDCReport::CloseCustomTab(int index)
{
    std::vector<Json::Value> entries;
    if (!CustomTabEntries(entries) || index < 0 || index >= static_cast<int>(entries.size())) return;
    entries.erase(entries.begin() + index);
    customTabs = Json::Value(Json::arrayValue);
    for (const auto& kept : entries) customTabs.append(kept);
    // The stored list has been shortened by now, so the entry is gone even when there is no grid
    // to show it.
    if (!GridReady()) return;
    grid->TabCtrlDelTab(index);
    if (!entries.empty()) {
        // The strip is refilled from the remaining entries, so that tab i is entry i again. This
        // has to happen before BuildSubTabs, which reads the name of the tab at next.
        grid->TabCtrlClearTab();
        for (const auto& entry : entries)
            grid->TabCtrlAddTabSheet(DCReportTabsText(entry, L"BlockName"), DCReportTabsText(entry, L"BlockID"));
        // The tab that moved into the gap is taken, or the last one: closing index 2 of three
        // leaves two entries and gives 1.
        const int next = std::min(index, static_cast<int>(entries.size()) - 1);
        if (sheetType == 3) BuildSubTabs(next, 0, DCReportTabsText(entries[next], L"BlockID"));
        ActivateTab(next);
        // The strip is put back on its first sub-tab after the activation, to agree with the
        // sub-index 0 passed to BuildSubTabs.
        if (CCustomTab* tab = grid->GetTab()) tab->m_ActiveTabSheet2 = 0;
    }
    grid->TabCtrlReDraw(1);
}

void CDCReport::ClearTabs()
{
    if (GridReady()) {
        grid->TabCtrlClearTab();
        grid->SetRows(0, 1);
        grid->SetCols(0, 1);
    }
    rows.clear();
    rowOrder.clear();
    groupTitles.clear();
    marketBlocks.clear();
    // -1 stands for no active tab. The custom entries and the group members are not touched here.
    activeMarketTab = -1;
}

// ---- Notifications of the tab strip ----

void CDCReport::OnBlockTabNotify(UINT code, void* record)
{
    // The code decides what record points to: a pair for a move and for the add button, a triple
    // for a selection and a right click. A new case has to cast to the structure its code is sent
    // with.
    switch (code) {
    case CGN_TABSHEETMOVED: {
        const auto* pair = static_cast<NMCGPAIR*>(record);
        OnTabMoved(pair->first, pair->second);
        break;
    }
    case CGN_TABSHEETSELECTED: {
        const auto* triple = static_cast<NMCGTRIPLE*>(record);
        OnTabSelected(triple->first, triple->second, triple->third);
        break;
    }
    case CGN_TABSHEETRCLICK: OnTabRightClick(static_cast<NMCGTRIPLE*>(record)->first); break;
    case CGN_TABADDSHEET: {
        const auto* pair = static_cast<NMCGPAIR*>(record);
        OnTabAddButton(pair->first, pair->second);
        break;
    }
    default: break;
    }
}

void CDCReport::OnTabMoved(int from, int to)
{
    if (sheetType != 1) return;
    const int count = static_cast<int>(marketBlocks.size());
    // The target is a gap counted before the removal, so it may equal count, which means the end.
    // The gaps at from and from + 1 both lie next to the tab itself and move nothing.
    if (from < 0 || from >= count || to < 0 || to > count || from == to || to == from + 1) return;
    // The shown block keeps its place as the active one.
    const DCReportTabsBlock active =
        activeMarketTab >= 0 && activeMarketTab < count ? marketBlocks[activeMarketTab] : DCReportTabsBlock();
    DCReportTabsBlock moving = marketBlocks[from];
    marketBlocks.erase(marketBlocks.begin() + from);
    // Taking the block out shifts later gaps down by one. With A, B, C, D, a move from 0 to 3
    // first leaves B, C, D and then inserts at 2, giving B, C, A, D.
    marketBlocks.insert(marketBlocks.begin() + (to > from ? to - 1 : to), moving);
    if (active) {
        // The active block is searched by its handle, since its index may have shifted: in that
        // example an active B goes from 1 to 0.
        const auto at = std::find(marketBlocks.begin(), marketBlocks.end(), active);
        activeMarketTab = static_cast<int>(at - marketBlocks.begin());
    }
}

void CDCReport::OnTabSelected(int tab, int type, int sub)
{
    lastTabClick[0] = tab;
    lastTabClick[1] = type;
    lastTabClick[2] = sub;
    // A sort belongs to the tab being left, so it is dropped before SelectTab shows the new rows
    // and ends in RestoreSortOnTabChange. Until stateApplied is set the sort is kept.
    if (stateApplied) {
        sortColumnId = 0;
        sortUp = 0;
    }
    SelectTab(tab, type, sub);
}

void CDCReport::OnTabRightClick(int tab)
{
    tabMenuPending = 1;
    // CloseActiveTab uses this index later, so the clicked tab can be closed without being the
    // active one.
    menuTab = tab;
    if (ownerHandle) PostContentWindowMsg(parentWnd, ReportActivateMsg, 0, 0, ownerHandle);
}

void CDCReport::ActivateTab(int index)
{
    if (!GridReady()) return;
    // The old value is put back instead of a fixed 1, so an activation inside an already muted
    // stretch does not turn the notifications on again. While the flag is 0, SelectTab opens no
    // group menu.
    const std::uint8_t notify = tabSelectNotify;
    tabSelectNotify = 0;
    grid->TabCtrlSetActiveTabSheet(index);
    tabSelectNotify = notify;
}

// ---- Selecting ----

void CDCReport::SelectTab(int tab, int type, int sub)
{
    std::vector<Json::Value> entries;
    // Type 1 works on marketBlocks and does not need the custom entries, so unreadable ones stop
    // just types 2 and 3.
    if (type < 1 || type > 3 || (type != 1 && !CustomTabEntries(entries))) return;
    // Only the layered type names a chosen sub-tab -1; a tab past the end is none.
    const int tabs = type == 1 ? static_cast<int>(marketBlocks.size()) : TabCount();
    if (tab >= tabs || (tab < 0 && type != 3)) return;
    // A stock already waiting to be restored has priority; otherwise the one active before the
    // change is taken along.
    if (restoreStock.MarketID == -1) restoreStock = activeStock;
    // Showing the block's rows consumes it; the sort restored after them selects it again.
    const Veko::STKPTR tabStock = restoreStock;
    // A chosen sub-tab (-1) leaves the main tab as it is.
    if (tab >= 0) activeMarketTab = tab;
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->SetProperty(DCReportTabsSheetTypeProperty, std::to_wstring(type));

    // The entry stays null when just a sub-tab was chosen, or when the strip has more tabs than
    // the list has entries.
    const Json::Value* entry = tab >= 0 && tab < static_cast<int>(entries.size()) ? &entries[tab] : nullptr;
    if (type == 2) {
        bool done = false;
        if (entry) {
            activeBlockIdMain = DCReportTabsText(*entry, L"BlockID");
            activeBlockNameMain = DCReportTabsText(*entry, L"BlockName");
            if (!activeBlockIdMain.empty()) {
                subBlocks.clear();
                activeSubIndex = 0;
                const auto group = groupBlocks.find(activeBlockNameMain);
                // A tab named like a group with members is not shown as a single block, even if
                // its BlockID is known. It goes on to the menu or to the remembered member below.
                const bool isGroup = group != groupBlocks.end() && !group->second.empty();
                if (const auto block = DCReportTabsFind(activeBlockIdMain); block && !isGroup) {
                    subBlocks.push_back(block);
                    ShowBlockRows(activeBlockIdMain);
                    done = true;
                }
            }
        }
        if (!done) {
            // A notified selection with sub 1 opens the menu, which shows the rows itself after a
            // choice. Other selections go straight to the member last chosen.
            if (tabSelectNotify && sub == 1) {
                ShowGroupMenu(tab);
            } else if (const std::wstring text = TabText(tab); !text.empty()) {
                activeSubIndex = RememberedSubIndex(text);
                subBlocks.clear();
                const auto members = GroupBlocks(text);
                for (const auto& [id, block] : members) subBlocks.push_back(block);
                // The remembered index can lie past the end when the group has become shorter;
                // then no rows are requested.
                if (activeSubIndex < static_cast<int>(members.size())) {
                    activeBlockIdMain = members[activeSubIndex].first;
                    ShowBlockRows(activeBlockIdMain);
                }
            }
        }
    } else if (type == 3) {
        const std::wstring id = entry ? DCReportTabsText(*entry, L"BlockID") : std::wstring();
        if (entry) {
            activeBlockIdMain = id;
            activeBlockNameMain = DCReportTabsText(*entry, L"BlockName");
        }
        const auto block = DCReportTabsFind(id);
        if (block) {
            // A block with children gets them as sub-tabs, starting with the first. One without
            // children shows its own rows, and its sub-tabs come from the group named like the
            // tab, if there is one.
            if (!block->GetChildBlockIds().empty()) {
                activeSubIndex = 0;
                BuildSubTabs(tab, 0, id);
            } else {
                std::vector<std::wstring> titles;
                std::vector<std::wstring> ids;
                for (const auto& [memberId, member] : GroupBlocks(TabText(tab))) {
                    titles.push_back(member->GetName());
                    ids.push_back(memberId);
                }
                if (GridReady()) grid->TabCtrlSubAddTabSheet(titles, ids);
                subBlocks.assign(1, block);
                ShowBlockRows(id);
            }
        } else if (id.empty()) {
            // An empty id means a group tab without its own block, or a chosen sub-tab with tab
            // -1. While muted, the group starts at its first sub-tab and a tab of -1 does nothing.
            if (tabSelectNotify)
                BuildSubTabs(tab, sub, L"");
            else if (tab >= 0)
                BuildSubTabs(tab, 0, L"");
        }
        // A tab whose block is unknown is skipped.
    } else if (tab >= 0 && tab < static_cast<int>(marketBlocks.size()) && marketBlocks[tab]) {
        ShowBlockRows(marketBlocks[tab]->GetIdentity());
    }
    RestoreSortOnTabChange(tabStock);
}

void CDCReport::BuildSubTabs(int tab, int sub, const std::wstring& blockId)
{
    // A negative tab means that the strip stays as it is and just the rows of the chosen sub-tab
    // are shown, taken from the subBlocks of the last build.
    if (tab < 0) {
        if (sub >= 0 && sub < static_cast<int>(subBlocks.size()) && subBlocks[sub])
            ShowBlockRows(subBlocks[sub]->GetIdentity());
        return;
    }
    if (tab >= TabCount()) return;
    subBlocks.clear();
    const std::wstring group = TabText(tab);
    std::vector<std::wstring> titles;
    std::vector<std::wstring> ids;
    // The first build for a block with children stores them as a group under the tab's name,
    // together with their titles and the way back from child to group. Later builds find that
    // group and take the other branch.
    if (groupBlocks.find(group) == groupBlocks.end()) {
        if (const auto parent = DCReportTabsFind(blockId)) {
            for (const auto& childId : parent->GetChildBlockIds()) {
                const auto child = DCReportTabsFind(childId);
                if (!child) continue;
                titles.push_back(child->GetName());
                ids.push_back(childId);
                subBlocks.push_back(child);
                groupTitles[group].push_back(child->GetName());
                groupBlocks[group].push_back(childId);
                blockGroup[childId] = group;
            }
        }
    } else {
        // Stored titles mark a group made from child blocks, whose first member is an ordinary
        // block and keeps its name. Without them the first member gets the title for all
        // instruments.
        const bool titled = groupTitles.count(group) != 0;
        for (const auto& [id, block] : GroupBlocks(group)) {
            titles.push_back(!titled && subBlocks.empty() ? std::wstring(DCReportTabsAllTitle) : block->GetName());
            ids.push_back(id);
            subBlocks.push_back(block);
        }
    }
    if (GridReady()) {
        grid->TabCtrlSubAddTabSheet(titles, ids);
        if (CCustomTab* strip = grid->GetTab(); strip && sub >= 0 && sub < static_cast<int>(titles.size()))
            strip->m_ActiveTabSheet2 = sub;
        grid->TabCtrlReDraw(1);
        grid->Redraw(1);
    }
    // Titles, ids and subBlocks are filled side by side, so one index fits the three of them.
    if (sub >= 0 && sub < static_cast<int>(subBlocks.size())) ShowBlockRows(ids[sub]);
}

void CDCReport::ShowGroupMenu(int tab)
{
    if (!GridReady() || !grid->GetTab() || tab < 0 || tab >= TabCount()) return;
    const std::wstring group = TabText(tab);
    const RECT place = grid->GetTab()->GetTabSheetRect(tab);
    // The tab becomes the active one before the menu opens and remains so if the menu is
    // dismissed.
    if (tab != activeMarketTab) {
        activeSubIndex = RememberedSubIndex(group);
        activeMarketTab = tab;
    }
    const auto members = GroupBlocks(group);
    if (members.empty()) return;
    const bool titled = groupTitles.count(group) != 0;
    HMENU menu = ::CreatePopupMenu();
    if (!menu) return;
    // Item ids start at 1 because TrackPopupMenuEx with TPM_RETURNCMD returns 0 when nothing is
    // chosen. The second member has id 2 and becomes index 1 again below.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::wstring title =
            i == 0 && !titled ? std::wstring(DCReportTabsAllTitle) : members[i].second->GetName();
        const UINT flags = MF_STRING | (members[i].first == activeBlockId ? MF_CHECKED : 0);
        ::AppendMenuW(menu, flags, i + 1, title.c_str());
    }
    // The choice comes back as the return value and not as a WM_COMMAND message. The bottom
    // alignment makes the menu open upwards from the top edge of the tab.
    const UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL | TPM_BOTTOMALIGN;
    const UINT chosen =
        static_cast<UINT>(::TrackPopupMenuEx(menu, flags, place.left, place.top, parentWnd, nullptr));
    ::DestroyMenu(menu);
    if (chosen == 0 || chosen > members.size()) return;
    const int index = static_cast<int>(chosen) - 1;
    activeSubIndex = index;
    if (!groupSubIndex.isObject()) groupSubIndex = Json::Value(Json::objectValue);
    // RememberedSubIndex reads this when the tab is selected again, so the group reopens on the
    // chosen member.
    groupSubIndex[group] = index;
    // The sub-blocks follow the menu, so that the shown block is the active one.
    subBlocks.clear();
    for (const auto& [id, block] : members) subBlocks.push_back(block);
    activeBlockId = members[index].first;
    ShowBlockRows(activeBlockId);
    activeBlockIdMain = activeBlockId;
    activeBlockNameMain = group;
}

// ---- Locating ----

bool CDCReport::LocateStock(const Veko::STKPTR& stock, const std::wstring& blockId)
{
    // With this wildcard the block id alone decides, and Contains is not asked.
    const bool anyStock = stock.MarketID == -1;
    if (sheetType == 1) {
        if (blockId.empty() || marketBlocks.empty()) return false;
        for (int i = 0; i < static_cast<int>(marketBlocks.size()); ++i) {
            if (marketBlocks[i] && marketBlocks[i]->GetIdentity() == blockId) {
                ActivateTab(i);
                return true;
            }
        }
        // The first tab is shown as a fallback, but the result is still false because the wanted
        // block was not found.
        ActivateTab(0);
        return false;
    }
    if (sheetType != 2 && sheetType != 3) return false;
    std::vector<Json::Value> entries;
    if (!CustomTabEntries(entries)) return false;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (DCReportTabsText(entries[i], L"BlockID") == blockId) {
            const auto block = DCReportTabsFind(blockId);
            if (anyStock || (block && block->Contains(stock))) {
                ActivateTab(i);
                return true;
            }
        }
        // An entry that has the wanted id but lacks the stock still gets here, so its group
        // members are searched before the next entry.
        const std::wstring group = DCReportTabsText(entries[i], L"BlockName");
        if (groupBlocks.find(group) == groupBlocks.end()) continue;
        const auto members = GroupBlocks(group);
        for (int j = 0; j < static_cast<int>(members.size()); ++j) {
            if (members[j].first != blockId || !(anyStock || members[j].second->Contains(stock))) continue;
            if (!groupSubIndex.isObject()) groupSubIndex = Json::Value(Json::objectValue);
            // The index is stored before the activation, so that a selection handled during it
            // reads the new member and not the previous one.
            groupSubIndex[group] = j;
            ActivateTab(i);
            if (sheetType == 3) BuildSubTabs(i, j, L"");
            return true;
        }
    }
    return false;
}

}  // namespace zrfunc
