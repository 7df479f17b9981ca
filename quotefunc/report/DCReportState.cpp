// The report's saved state in its persistent data unit, the default blocks, the list of its
// instruments for linked windows, and activation.
#include <algorithm>

#include "controls/CustomGrid.h"
#include "controls/CustomTab.h"
#include "report/DCReport.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/data/StockListUnit.h"
#include "sdk/json/reader.h"
#include "sdk/quote/Block.h"
#include "sdk/window/ContentWindowI.h"
#include "shell/QuoteOptions.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
const wchar_t DCReportStateDefaultBlocks[] =
    L"SYSBLK_SHSE_上证A股,SYSBLK_SZSE_深证A股,SYSBLK_SHFE_ALL,SYSBLK_DLCE_ALL,SYSBLK_CZCE_ALL,SYSBLK_ZJS_ALL";

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> DCReportStateQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

std::wstring DCReportStateText(const Json::Value& object, const wchar_t* key)
{
    // A missing member and one of another type both read as empty text, so callers test only for
    // empty.
    if (!object.isObject()) return {};
    const Json::Value value = object.get(key, Json::Value());
    return value.isString() ? value.asString() : std::wstring();
}

// The fallback also covers a member of the wrong type, such as a number saved as text.
int DCReportStateInt(const Json::Value& object, const wchar_t* key, int fallback)
{
    if (!object.isObject()) return fallback;
    const Json::Value value = object.get(key, Json::Value());
    return value.isInt64() ? static_cast<int>(value.asInt64()) : fallback;
}

Json::Value DCReportStateMember(const Json::Value& object, const wchar_t* key)
{
    return object.isObject() ? object.get(key, Json::Value()) : Json::Value();
}

// Text that is not JSON reads as null.
Json::Value DCReportStateParse(const std::wstring& text)
{
    if (text.empty()) return {};
    Json::Value parsed;
    Json::Reader reader;
    // A failed parse returns a fresh null, not whatever the reader had filled in by then.
    if (!reader.parse(text, parsed, false)) return {};
    return parsed;
}

// Empty parts are kept and left to the callers to skip: "a,,b" gives "a", "" and "b", and empty
// text gives one empty part.
std::vector<std::wstring> DCReportStateSplit(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    // The comparison includes the size itself, so a trailing comma still yields its last, empty
    // part: for "a," the second pass starts at 2, the length of the text.
    while (start <= text.size()) {
        const std::size_t comma = text.find(L',', start);
        const std::size_t end = comma == std::wstring::npos ? text.size() : comma;
        parts.push_back(text.substr(start, end - start));
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
    return parts;
}

}  // namespace

// ---- Restore ----

int CDCReport::RestoreState()
{
    // The order matters throughout: saved values are read first, then the group maps are filled,
    // then the tab strip settles its type, and only then are blocks opened, sorted and a row
    // selected. Each stage uses members set by the one before.
    if (!ownerHandle) return 0;
    stateApplied = 0;
    // The unit is fetched once and kept in the member that SaveState uses too, so both work on the
    // same data.
    if (!persistentUnit) persistentUnit = ownerHandle->GetPersistentDataUnit(0);
    if (!persistentUnit) {
        stateApplied = 1;
        return 0;
    }
    const Json::Value saved = persistentUnit->GetData();
    // What an earlier restore or tab change left to select is not this state's.
    restoreStock = Veko::STKPTR(-1, L"", -1, -1);
    ClearTabs();
    groupTitles.clear();

    int subTab = DCReportStateInt(saved, L"SubTabIndex", -1);
    // A saved -1 means that no sub tab was active, and the remembered click is then left alone.
    if (subTab >= 0) lastTabClick[2] = subTab;

    const std::wstring activeBlock = DCReportStateText(saved, L"ActiveBlock");
    const std::wstring activeBlockName = DCReportStateText(saved, L"ActiveBlockName");
    const std::wstring activeStockText = DCReportStateText(saved, L"ActiveStock");
    const std::wstring mainId = DCReportStateText(saved, L"ActiveBlockIDMain");
    const std::wstring mainName = DCReportStateText(saved, L"ActiveBlockNameMain");
    const auto quotes = DCReportStateQuotes();
    if (activeBlock.empty()) {
        activeBlockIdMain = mainId;
        activeBlockNameMain = mainName;
    } else if (activeBlock != mainId) {
        // The saved sub tab belongs to the block that was shown with it. When the report currently
        // shows another block, the index is dropped, and the step that activates a sub tab further
        // down is skipped.
        if (activeBlockId != activeBlock) {
            subTab = -1;
            lastTabClick[2] = 0;
        }
        std::wstring name = activeBlockName;
        // SaveState writes no ActiveBlockName, so the name may have to come from the block itself.
        // If the block is unknown as well, the saved main name is used.
        if (name.empty() && quotes) {
            if (const auto block = quotes->FindBlock(activeBlock)) name = block->GetName();
        }
        activeBlockIdMain = activeBlock;
        activeBlockNameMain = name.empty() ? mainName : name;
    }

    const Json::Value special = DCReportStateMember(saved, L"SpecialMax");
    // Only a real true counts; a number or text in its place reads as false.
    specialMax = special.isBool() && special.asBool();
    // A negative count of steps is no enlargement.
    fontExpandTimes = std::max(0, DCReportStateInt(saved, L"FontExpandTimes", 0));
    ApplyFontZoom(fontExpandTimes);

    // A MarketID of -1 stands for "no instrument". The local copy is kept beside activeStock
    // because activeStock may be cleared below for a sorted report, while the saved instrument is
    // still needed for restoreStock.
    Veko::STKPTR stock(-1, L"", -1, -1);
    if (!activeStockText.empty()) stock.FromText(activeStockText);
    if (stock.MarketID >= 0) activeStock = stock;

    // -1 means that no sort column was saved.
    sortColumnId = DCReportStateInt(saved, L"SortColID", -1);
    sortUp = DCReportStateInt(saved, L"SortUp", 0);

    const Json::Value blocks = DCReportStateMember(saved, L"Blocks");
    // These are kept as raw JSON. SaveState writes customTabs and groupSubIndex back under the
    // same names, so members this code does not read survive the round trip.
    customTabs = DCReportStateMember(saved, L"MultiBlocks");
    tabInfo = DCReportStateMember(saved, L"TabInfo");
    groupSubIndex = DCReportStateMember(saved, L"TabMenuIndex");

    // These two are texts that themselves contain JSON, hence the second parse. They take the
    // place of the saved tabs until SaveState removes them.
    const Json::Value reInitBlocks = DCReportStateParse(DCReportStateText(saved, L"ReInitBlocks"));
    const Json::Value reInitMultiBlocks = DCReportStateParse(DCReportStateText(saved, L"ReInitMultiBlocks"));
    bool reInitialised = false;
    if (!reInitBlocks.isNull() && quotes) {
        // Any value that parses to something other than null clears the market blocks, even one
        // that is not a list. Blocks that cannot be found are left out.
        marketBlocks.clear();
        if (reInitBlocks.isArray() || reInitBlocks.isObject()) {
            for (const auto& element : reInitBlocks) {
                const auto block = quotes->FindBlock(DCReportStateText(element, L"BlockID"));
                if (block && GridReady()) marketBlocks.push_back(block);
            }
        }
        reInitialised = true;
    }
    if (!reInitMultiBlocks.isNull()) {
        customTabs = reInitMultiBlocks;
        reInitialised = true;
    }
    // Null, an empty container and a plain value are all unusable as tabs, so each falls back to
    // the defaults. This runs after the replacement above, which may itself be empty.
    if (customTabs.isNull() || customTabs.empty() || !(customTabs.isArray() || customTabs.isObject()))
        customTabs = MultiLevelTabDefaultBlocks;

    std::vector<Json::Value> entries;
    CustomTabEntries(entries);
    for (const auto& entry : entries) {
        const std::wstring name = DCReportStateText(entry, L"BlockName");
        // The first entry with a given name defines its group. Later ones of the same name are
        // passed over.
        if (groupBlocks.count(name) || !quotes) continue;
        const auto block = quotes->FindBlock(DCReportStateText(entry, L"BlockID"));
        if (!block) continue;
        const std::vector<std::wstring> children = block->GetChildBlockIds();
        // A block without children is a plain tab, not a group, and gets no entry in the maps.
        if (children.empty()) continue;
        groupBlocks[name] = children;
        std::vector<std::wstring>& titles = groupTitles[name];
        for (const auto& childId : children) {
            // The reverse direction of groupBlocks: from a child block's id to the name of the
            // group that holds it.
            blockGroup[childId] = name;
            if (const auto child = quotes->FindBlock(childId)) titles.push_back(child->GetName());
        }
    }

    std::vector<std::wstring> tabNames;
    std::vector<int> tabTypes;
    // Saved tab types take precedence over the option text. The two vectors run in parallel, so
    // each name must be pushed together with its type.
    if (!tabInfo.isNull()) {
        if (tabInfo.isArray() || tabInfo.isObject()) {
            for (const auto& element : tabInfo) {
                tabNames.push_back(DCReportStateText(element, L"Name"));
                tabTypes.push_back(DCReportStateInt(element, L"Type", 1));
            }
        }
    } else {
        for (const auto& part : DCReportStateSplit(tabTypeNames)) {
            // An empty option names no tab type.
            if (part.empty()) continue;
            tabNames.push_back(part);
            tabTypes.push_back(part == L"传统" ? 1 : part == L"常规" ? 2 : 3);
        }
    }
    // Guarantees at least one type, which the call to front() below relies on.
    if (tabNames.empty()) {
        tabNames.assign(1, L"传统");
        tabTypes.assign(1, 1);
    }
    if (GridReady()) {
        if (CCustomTab* strip = grid->GetTab()) {
            strip->SetTabType(tabNames, tabTypes);
            if (LastTabType < 0) strip->SetSheetType(sheetType);
            // A sheet type that is not on offer gives way to the first one: with types 1 and 2, a
            // sheetType of 3 becomes 1. This has to happen before RebuildTabs, which is called
            // depending on the type.
            if (std::find(tabTypes.begin(), tabTypes.end(), sheetType) == tabTypes.end()) {
                sheetType = tabTypes.front();
                strip->SetSheetType(sheetType);
            }
        }
        if (sheetType != 1) RebuildTabs(activeBlock, activeBlockIdMain, activeBlockNameMain);
    }

    // After a replacement of the tabs, the saved block list, sort and selection are not applied;
    // the grid is only redrawn.
    if (reInitialised) {
        if (GridReady()) grid->Redraw(1);
        return 0;
    }

    if (quotes) {
        // Defaults are opened only when the saved list is missing or empty. Ids that are no longer
        // known are skipped one by one.
        if (blocks.isArray() && !blocks.empty()) {
            for (const auto& element : blocks) {
                const std::wstring id = DCReportStateText(element, L"BlockID");
                if (!id.empty() && quotes->FindBlock(id)) OpenMarketTab(id, L"");
            }
        } else {
            OpenDefaultBlocks();
        }
        // The earlier reset of subTab to -1 takes effect here: a sub tab saved for another block
        // is not activated.
        if (sheetType == 3 && subTab >= 0 && GridReady() && grid->GetTab()) grid->GetTab()->SetActiveTabSheet2(subTab);
        // The saved block is shown (its tab, else the first); a sorted report starts at its
        // first row until its ranking comes, an unsorted one at the saved instrument.
        if (sheetType == 1 && activeMarketTab < 0 && !marketBlocks.empty()) {
            if (sortColumnId > 0) activeStock = Veko::STKPTR(-1, L"", -1, -1);
            // LocateStock gets no instrument, only the block. The tab index is tested again
            // afterwards because the first tab is wanted only if none has become active.
            if (!LocateStock(Veko::STKPTR(-1, L"", -1, -1), activeBlock) && activeMarketTab < 0) ActivateTab(0);
        }
        // Column 0 and -1 leave the rows in the block's order, so the saved instrument can be
        // selected at once.
        if (sortColumnId > 0) {
            ApplySort(sortUp, sortColumnId);
            // Ranked by the server, the rows come in a new order: the saved instrument is
            // selected in it then.
            if (SortComesFromServer(sortColumnId) && stock.MarketID >= 0) restoreStock = stock;
        } else if (activeStock.MarketID >= 0) {
            SelectStockRow(activeStock);
        }
    }
    if (GridReady()) grid->Redraw(1);
    stateApplied = 1;
    return 0;
}

void CDCReport::OpenDefaultBlocks()
{
    // A configured list replaces the built-in one as a whole; the two are not combined.
    const std::wstring list = DefaultBlocks.empty() ? std::wstring(DCReportStateDefaultBlocks) : DefaultBlocks;
    for (const auto& id : DCReportStateSplit(list))
        if (!id.empty()) OpenMarketTab(id, L"");
}

// ---- Save ----

int CDCReport::SaveState()
{
    if (!ownerHandle) return 0;
    // Publishing comes before the persistent unit is looked up, so linked windows get the current
    // list even when there is nowhere to save the state.
    PublishStockList();
    if (!persistentUnit) persistentUnit = ownerHandle->GetPersistentDataUnit(0);
    if (!persistentUnit) return 0;
    CCustomTab* strip = GridReady() ? grid->GetTab() : nullptr;
    Json::Value* data = persistentUnit->Lock();
    if (!data) return 0;
    // Members can be set by name only on an object. An existing object is updated in place, so
    // members not written here, such as TabInfo and SpecialMax, stay for the next restore.
    if (!data->isObject()) *data = Json::Value(Json::objectValue);
    (*data)[L"ActiveStock"] = activeStock.ToText();
    (*data)[L"SortColID"] = sortColumnId;
    (*data)[L"SortUp"] = sortUp;
    (*data)[L"ActiveBlock"] = activeBlockId;
    // For other sheet types the main block already in the data is left as it is.
    if (sheetType == 3) {
        (*data)[L"ActiveBlockIDMain"] = activeBlockIdMain;
        (*data)[L"ActiveBlockNameMain"] = activeBlockNameMain;
    }
    Json::Value blocks(Json::arrayValue);
    for (const auto& block : marketBlocks) {
        // Null handles are skipped, and the order of the market tabs is kept.
        if (!block) continue;
        Json::Value entry(Json::objectValue);
        entry[L"BlockID"] = block->GetIdentity();
        blocks.append(entry);
    }
    (*data)[L"Blocks"] = blocks;
    Json::Value cols(Json::arrayValue);
    for (const auto& column : columnLayout.entries) {
        Json::Value entry(Json::objectValue);
        entry[L"ColID"] = column.id;
        entry[L"ColWidth"] = column.width;
        cols.append(entry);
    }
    (*data)[L"Cols"] = cols;
    (*data)[L"SheetType"] = strip ? strip->GetSheetType() : sheetType;
    (*data)[L"MultiBlocks"] = customTabs;
    (*data)[L"TabMenuIndex"] = groupSubIndex;
    // This also guards the use of strip in the next statement. The -1 written otherwise is what
    // RestoreState reads as "no sub tab".
    const bool hasSub = sheetType == 3 && strip && strip->GetSubTabSheetCount() > 0;
    (*data)[L"SubTabIndex"] = hasSub ? strip->GetActiveTabSheet2() : -1;
    (*data)[L"FontExpandTimes"] = fontExpandTimes;
    // The replacement lists are meant for one restore. If they stayed, the next RestoreState would
    // take them again and return before applying the state saved here.
    data->removeMember(L"ReInitBlocks");
    data->removeMember(L"ReInitMultiBlocks");
    // Nothing returns between Lock and this line; an early exit added there would leave the unit
    // locked.
    persistentUnit->Unlock();
    return 0;
}

void CDCReport::PublishStockList()
{
    // Stores the instruments as a new list and puts its key into the transient unit, where linked
    // windows find it. Lists that the new one replaces are dropped afterwards.
    if (!ownerHandle) return;
    const auto transient = ownerHandle->GetTransientDataUnit(0);
    if (!transient) return;
    std::vector<Veko::STKPTR> stocks;
    // The list follows rowOrder, so linked windows step through the instruments in the sorted
    // order on screen.
    stocks.reserve(rowOrder.size());
    for (int display = 0; display < static_cast<int>(rowOrder.size()); ++display)
        if (const QuoteItem* row = DisplayRow(display)) stocks.push_back(row->key);
    // The new list is stored before the old key is replaced, so "Stocks" does not name a dropped
    // list in between.
    const std::wstring key = SaveStockListUnit(stocks);
    Json::Value replaced;
    if (Json::Value* data = transient->Lock()) {
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        replaced = data->get(L"Stocks", Json::Value());
        (*data)[L"Stocks"] = key;
        transient->Unlock();
    }
    // Readers copy the list under its own lock, so the replaced one can go at once.
    DropStockListUnit(replaced);
    // The unit may hold a key other than the one this report published last. If it published "A"
    // and finds "B", both are dropped; if it finds "A", the comparison prevents a second drop.
    if (!publishedStockList.empty() && replaced != Json::Value(publishedStockList))
        DropStockListUnit(Json::Value(publishedStockList));
    publishedStockList = key;
}

// ---- Activation ----

int CDCReport::SetActive(bool active)
{
    // Activation subscribes first, then brings the block up to date, shows the grid and announces
    // the active row. Deactivation only unsubscribes and hides the grid; the rows stay, so an
    // unchanged block need not be loaded again.
    const auto subscriber = GetSubscriber();
    if (active) {
        if (subscriber) subscriber->Subscribe();
        if (const auto block = GetActiveBlock()) {
            const std::wstring id = block->GetIdentity();
            // Custom blocks are read again at every activation.
            if (id != activeBlockId || id.find(L"CUSTOM_BLOCK_") != std::wstring::npos)
                LocateStock(Veko::STKPTR(-1, L"", -1, -1), id);
        }
        if (GridReady()) {
            grid->ShowWindow(SW_SHOW);
            grid->Redraw(1);
        }
        AnnounceActiveRow(false);
    } else {
        if (subscriber) subscriber->Unsubscribe();
        if (GridReady()) grid->ShowWindow(SW_HIDE);
    }
    return 1;
}

// ---- Forwards of the content window ----

void CDCReport::OnNewParam() { RestoreState(); }
void CDCReport::OnSaveParam() { SaveState(); }
void CDCReport::OnUpdateState(bool active) { SetActive(active); }
// The message parameter carries the address of a ReportNotice. The cast checks nothing, so the
// sender must pass exactly that type and keep it alive during the call.
void CDCReport::OnNoticeMsg(LPARAM notice) { OnReportNotice(reinterpret_cast<const ReportNotice*>(notice)); }

}  // namespace zrfunc
