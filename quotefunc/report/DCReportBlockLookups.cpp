// The report's tab rebuilds for a sheet type, the lookups of tabs and of the tab block that
// holds an instrument, the custom-block changes and the switch to a block by parameters.
#include <algorithm>

#include "controls/CustomGrid.h"
#include "controls/CustomTab.h"
#include "report/DCReport.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/window/ContentWindowI.h"
#include "shell/WindowPosts.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> DCReportLookupsQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

Veko::Utility::Handle<Veko::Block> DCReportLookupsFind(const std::wstring& blockId)
{
    if (blockId.empty()) return {};
    const auto quotes = DCReportLookupsQuotes();
    return quotes ? quotes->FindBlock(blockId) : Veko::Utility::Handle<Veko::Block>();
}

std::wstring DCReportLookupsText(const Json::Value& entry, const wchar_t* key)
{
    if (!entry.isObject()) return {};
    const Json::Value value = entry.get(key, Json::Value());
    return value.isString() ? value.asString() : std::wstring();
}

int DCReportLookupsInt(const Json::Value& params, const wchar_t* key)
{
    const Json::Value value = params.get(key, Json::Value());
    return value.isInt64() ? static_cast<int>(value.asInt64()) : 0;
}

bool DCReportLookupsIsCustom(const std::wstring& blockId)
{
    return blockId.find(L"CUSTOM_BLOCK_") != std::wstring::npos;
}

}  // namespace

// ---- Switching ----

bool CDCReport::SwitchToBlock(const std::wstring& blockId, const Veko::STKPTR& stock)
{
    if (stock.MarketID != -1) restoreStock = stock;
    const bool found = LocateStock(stock, blockId);
    // A tab already shown loads nothing new: its row is selected here.
    if (found && stock.MarketID != -1 && restoreStock.MarketID != -1 && !loadingRows && activeBlockId == blockId) {
        SelectStockRow(stock);
        restoreStock = Veko::STKPTR(-1, L"", -1, -1);
        AnnounceActiveRow(false);
    }
    return found;
}

void CDCReport::ChangeBlock(const Json::Value& command) { ChangeBlockFromParams(command); }

void CDCReport::ChangeBlockFromParams(const Json::Value& params)
{
    if (!GridReady()) return;
    const std::wstring id = DCReportLookupsText(params, L"BlockID");
    if (sheetType == 1)
        OpenMarketTab(id, L"");
    else
        OpenCustomTab(id, false, true);
    SwitchToBlock(id, Veko::STKPTR(-1, L"", -1, -1));
    const Json::Value sort = params.isObject() ? params.get(L"Sort", Json::Value()) : Json::Value();
    if (sort.isBool() && sort.asBool())
        ApplySort(DCReportLookupsInt(params, L"SortDirection"), DCReportLookupsInt(params, L"SortCol"));
    if (!persistentUnit && ownerHandle) persistentUnit = ownerHandle->GetPersistentDataUnit(0);
    if (persistentUnit) {
        if (Json::Value* data = persistentUnit->Lock()) {
            if (!data->isObject()) *data = Json::Value(Json::objectValue);
            (*data)[L"ActiveBlock"] = id;
            data->removeMember(L"ActiveStock");
            data->removeMember(L"ActiveBlockIDMain");
            data->removeMember(L"ActiveBlockNameMain");
            persistentUnit->Unlock();
        }
    }
    if (ownerHandle) PostContentWindowMsg(parentWnd, ReportActivateMsg, 0, 0, ownerHandle);
}

// ---- Rebuilding the tabs ----

void CDCReport::RebuildTabs(const std::wstring& activeId, const std::wstring& mainId, const std::wstring& mainName)
{
    if (!GridReady()) return;
    CCustomTab* strip = grid->GetTab();
    grid->TabCtrlClearTab();
    activeMarketTab = 0;
    if (strip) sheetType = strip->GetSheetType();
    if (sheetType == 1) {
        for (const auto& block : marketBlocks)
            if (block) grid->TabCtrlAddTabSheet(block->GetName(), block->GetIdentity());
        ActivateTab(0);
        return;
    }
    if (sheetType != 2 && sheetType != 3) return;
    std::vector<Json::Value> entries;
    CustomTabEntries(entries);
    int index = 0;
    int active = 0;
    for (const auto& entry : entries) {
        const std::wstring id = DCReportLookupsText(entry, L"BlockID");
        const std::wstring name = DCReportLookupsText(entry, L"BlockName");
        // A later match replaces an earlier one.
        if (sheetType == 2 && !mainId.empty() && (id == mainId || name == mainName)) active = index;
        if (name.empty()) continue;
        grid->TabCtrlAddTabSheet(name, name);
        ++index;
    }
    if (sheetType == 2) {
        ActivateTab(active);
        return;
    }
    if (SwitchToBlock(activeId, Veko::STKPTR(-1, L"", -1, -1))) return;
    int tab = 0;
    if (!FindTabIndex(tab, mainId, mainName)) AddBlockTab(tab, activeId);
    BuildSubTabs(tab, 0, activeId);
    if ((strip = grid->GetTab())) {
        ActivateTab(tab);
        strip->SetActiveTabSheet2(0);
    }
}

// ---- Lookups ----

bool CDCReport::FindTabIndex(int& index, const std::wstring& blockId, const std::wstring& blockName) const
{
    if (blockId.empty() || blockName.empty()) return false;
    std::vector<Json::Value> entries;
    CustomTabEntries(entries);
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (DCReportLookupsText(entries[i], L"BlockID") != blockId) continue;
        if (DCReportLookupsText(entries[i], L"BlockName") == blockName ||
            DCReportLookupsText(entries[i], L"BlockShortName") == blockName) {
            index = i;
            return true;
        }
    }
    return false;
}

bool CDCReport::AddBlockTab(int& index, const std::wstring& blockId)
{
    const auto block = DCReportLookupsFind(blockId);
    if (!block) return false;
    const std::wstring name = block->GetName();
    // The strip holds the tab names by index.
    const int count = TabCount();
    for (int i = 0; i < count; ++i) {
        if (TabText(i) == name) {
            index = i;
            return false;
        }
    }
    std::vector<Json::Value> entries;
    CustomTabEntries(entries);
    Json::Value entry(Json::objectValue);
    entry[L"BlockName"] = name;
    entry[L"BlockID"] = blockId;
    entries.push_back(entry);
    customTabs = Json::Value(Json::arrayValue);
    for (const auto& kept : entries) customTabs.append(kept);
    index = count;
    if (GridReady()) grid->TabCtrlAddTabSheet(name, name);
    return true;
}

std::wstring CDCReport::FindTabBlockOfStock(const Veko::STKPTR& stock, const std::wstring& category) const
{
    if (sheetType == 1) {
        for (const auto& block : marketBlocks) {
            if (!block) continue;
            if (!category.empty() && block->GetProperty(L"板块分类") != category) continue;
            if (block->Contains(stock)) return block->GetIdentity();
        }
        return {};
    }
    std::vector<Json::Value> entries;
    CustomTabEntries(entries);
    for (const auto& entry : entries) {
        const std::wstring id = DCReportLookupsText(entry, L"BlockID");
        if (!id.empty()) {
            const auto block = DCReportLookupsFind(id);
            if (block && block->Contains(stock)) return id;
        }
        const std::wstring name = DCReportLookupsText(entry, L"BlockName");
        if (name.empty()) continue;
        const auto group = groupBlocks.find(name);
        if (group == groupBlocks.end()) continue;
        for (const auto& member : group->second) {
            const auto block = DCReportLookupsFind(member);
            if (block && block->Contains(stock)) return member;
        }
    }
    return {};
}

void CDCReport::HasNamedTabBlocks(const std::wstring& name, int& flag) const
{
    const auto group = groupBlocks.find(name);
    if (group != groupBlocks.end() && !group->second.empty()) flag = 1;
}

void CDCReport::OnTabStripMessage(UINT code, WPARAM wParam, LPARAM lParam)
{
    if (code == CCustomTab::CTN_HASSUBTAB) {
        const auto* name = reinterpret_cast<const wchar_t*>(wParam);
        auto* flag = reinterpret_cast<int*>(lParam);
        if (name && flag) HasNamedTabBlocks(name, *flag);
    } else if (code == CCustomTab::CTN_TYPECHANGED) {
        RebuildTabs(activeBlockId, activeBlockIdMain, activeBlockNameMain);
        // The strip's new type is the one the options keep, so that their next reading does
        // not switch it back.
        SaveLastTabType();
    }
}

// ---- Custom-block changes ----

void CDCReport::OnCustomBlocksChanged(int refresh)
{
    if (!GridReady()) return;
    const auto quotes = DCReportLookupsQuotes();
    if (sheetType == 1) {
        if (quotes) {
            customBlockIds = quotes->GetCustomBlockIds();
            for (int i = 0; i < static_cast<int>(marketBlocks.size());) {
                const std::wstring id = marketBlocks[i] ? marketBlocks[i]->GetIdentity() : std::wstring();
                if (DCReportLookupsIsCustom(id)) {
                    if (std::find(customBlockIds.begin(), customBlockIds.end(), id) == customBlockIds.end()) {
                        marketBlocks.erase(marketBlocks.begin() + i);
                        grid->TabCtrlDelTab(i);
                        // The shown tab keeps its place among those left.
                        if (i < activeMarketTab) --activeMarketTab;
                        continue;
                    }
                    if (const auto found = quotes->FindBlock(id)) {
                        marketBlocks[i] = found;
                        grid->TabCtrlSetTabSheetName(i, found->GetName());
                    }
                }
                ++i;
            }
        }
        const auto shown = std::find_if(marketBlocks.begin(), marketBlocks.end(), [this](const auto& block) {
            return block && block->GetIdentity() == activeBlockId;
        });
        if (shown == marketBlocks.end()) {
            if (!marketBlocks.empty() && marketBlocks[0])
                SwitchToBlock(marketBlocks[0]->GetIdentity(), Veko::STKPTR(-1, L"", -1, -1));
        } else if (DCReportLookupsIsCustom(activeBlockId)) {
            SwitchToBlock(activeBlockId, Veko::STKPTR(-1, L"", -1, -1));
        }
    } else {
        std::vector<Json::Value> entries;
        if (CustomTabEntries(entries) && !entries.empty()) {
            bool currentListed = false;
            for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
                const std::wstring id = DCReportLookupsText(entries[i], L"BlockID");
                if (id == activeBlockId) currentListed = true;
                if (!DCReportLookupsIsCustom(id)) continue;
                const auto block = DCReportLookupsFind(id);
                if (!block) continue;
                entries[i][L"BlockName"] = block->GetName();
                grid->TabCtrlSetTabSheetName(i, block->GetName());
            }
            const bool wasArray = customTabs.isArray();
            if (wasArray) {
                customTabs = Json::Value(Json::arrayValue);
                for (const auto& kept : entries) customTabs.append(kept);
            } else {
                // An object keeps its member names.
                std::size_t i = 0;
                for (auto it = customTabs.begin(); it != customTabs.end() && i < entries.size(); ++it)
                    *it = entries[i++];
            }
            if (currentListed && DCReportLookupsIsCustom(activeBlockId))
                SwitchToBlock(activeBlockId, Veko::STKPTR(-1, L"", -1, -1));
        }
    }
    if (refresh == 1) AnnounceActiveRow(true);
    grid->Redraw(1);
}

}  // namespace zrfunc
