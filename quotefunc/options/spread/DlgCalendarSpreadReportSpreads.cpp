// The report's spread contracts and actions: the virtual contract of the legs found in the
// spread list or made by the virtual-contract service, the list's file, the notice of changed
// virtual contracts, the cell and tab menus with their commands, and the clicks that link the
// pair or hand it to the add-ins' arbitrage order window.
#include "options/spread/DlgCalendarSpreadReport.h"

#include <algorithm>

#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/json_helpers.h"
#include "sdk/kernel/MsgCenterI.h"
#include "sdk/quote/Block.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/Folders.h"
#include "shell/JsonText.h"
#include "shell/QuoteMenuHead.h"

namespace zrfunc {
namespace {

constexpr wchar_t SpreadOwnStocksBlock[] = L"CUSTOM_BLOCK_ID_3";
constexpr int SpreadContractType = 10001;
constexpr int SpreadGroupFlag = 20;

Veko::Utility::Handle<Veko::Interface::VStockMgrSvc2I> SpreadManager()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
}

Veko::Utility::Handle<Veko::Interface::InstructSvcI> SpreadInstructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

// A MarketID below 0 stands for "no contract"; the callers of FindOrCreateSpread test that field
// before using the key.
Veko::STKPTR EmptySpreadKey() { return Veko::STKPTR(-1, L"", -1, -1); }

bool SameLegs(const std::vector<Veko::Interface::VStockLeg>& listed, const std::vector<SpreadLeg>& legs)
{
    // Without this test, a listed contract with no legs would match an empty selection.
    if (legs.empty() || listed.size() != legs.size()) return false;
    // Legs are compared position by position, so order counts: a list entry of A, B does not match
    // B, A, and the reverse spread gets a contract of its own. Direction is not compared.
    for (std::size_t i = 0; i < legs.size(); ++i)
        if (listed[i].key.MarketID != legs[i].stock.MarketID || Veko::CompareStockCode(listed[i].key.VKCode, legs[i].stock.VKCode) != 0)
            return false;
    return true;
}

}  // namespace

// Returns the listed contract with these legs, or makes one, adds it to spreadList and announces
// it. A missing manager or a failed creation gives the empty key and leaves the list as it was.
Veko::STKPTR CDlgCalendarSpreadReport::FindOrCreateSpread()
{
    const auto manager = SpreadManager();
    if (!manager) return EmptySpreadKey();
    // The list is searched before anything is built, so asking again for the same pair gives the
    // same contract rather than a second one.
    for (const Veko::STKPTR& listed : spreadList)
        if (SameLegs(manager->GetLegs(listed), legs)) return listed;

    Veko::BaseMarketData market;
    Veko::MarketGroup group;
    group.Flag = SpreadGroupFlag;
    group.AskBidCount = 1;
    Veko::BaseItemData item;
    item.AskBidCount = 1;
    item.MinTradeUnit = 1;
    item.PriceMovement = 1.0;
    item.ContractMultiple = 1.0;
    item.VolShowUnit = 1;
    std::vector<Veko::Interface::VStockLeg> records;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    // Merges the legs into one contract: trading times are narrowed to what the legs share, the
    // finer price display wins, and the names are joined.
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const Veko::STKPTR& stock = legs[i].stock;
        if (stock.MarketID < 0) continue;
        const bool first = i == 0;
        records.push_back({ Veko::STKPTR(stock.MarketID, stock.VKCode, -1, -1), first ? 0 : 1, 1.0 });
        const auto leg = quotes ? quotes->GetItemData(stock) : nullptr;
        if (leg) {
            const Veko::MarketGroup periods = quotes->GetGroup(stock.MarketID, leg->GroupID);
            // Empty periods mean nothing has been taken over yet, so the leg's periods are copied
            // whole; intersecting with an empty set would leave nothing.
            if (group.TradeBegins.empty()) {
                group.TradeBegins = periods.TradeBegins;
                group.TradeEnds = periods.TradeEnds;
            } else {
                const TradingPeriods common = IntersectTradingPeriods({ group.TradeBegins, group.TradeEnds },
                                                                      { periods.TradeBegins, periods.TradeEnds });
                group.TradeBegins = common.begins;
                group.TradeEnds = common.ends;
            }
        }
        if (const auto known = quotes ? quotes->GetMarketData(stock.MarketID) : nullptr) {
            const std::wstring name = leg ? leg->Name : std::wstring();
            // The first leg sets the starting values that later legs narrow; the time zone is
            // taken from it alone.
            if (first) {
                market.TimeZone = known->TimeZone;
                market.StartTime = known->StartTime;
                market.EndTime = known->EndTime;
                item.Name = name;
            } else {
                // The later start and the earlier end win: sessions of 9:00 to 15:00 and 9:30 to
                // 15:15 give 9:30 to 15:00.
                market.StartTime = std::max(market.StartTime, known->StartTime);
                market.EndTime = std::min(market.EndTime, known->EndTime);
                item.Name += L"&" + name;
            }
        }
        if (leg) {
            // The larger values are kept so that neither leg loses precision: legs with 0 and 2
            // decimals give a spread with 2.
            item.PriceRate = std::max(item.PriceRate, leg->PriceRate);
            item.Deci = std::max(item.Deci, leg->Deci);
        }
    }
    Json::Value definition(Json::objectValue);
    definition[L"Type"] = SpreadContractType;
    definition[L"CalcType"] = 0;
    // Describes the price as first leg minus second, which is why the order of legs matters in
    // SameLegs as well.
    definition[L"Express"] = L"a-b";
    // Starts as the empty key so that the test after CreateVStock recognises a contract that was
    // not made.
    Veko::STKPTR made = EmptySpreadKey();
    manager->CreateVStock(made, market, group, item, records, definition, Json::Value());
    if (made.MarketID < 0) return EmptySpreadKey();
    // The prune this leads to goes through a posted window message in OnVekoNotify, not a direct
    // call, so it does not run in the middle of this method when that is on the window's thread.
    PostVStockNotice(L"Add");
    spreadList.push_back(made);
    return made;
}

// ---- The list and its file ----

std::wstring CDlgCalendarSpreadReport::SpreadListFile()
{
    return GetModuleDirectory() + L"/ArbitrageCalendarSpreadVStocks.sdb";
}

void CDlgCalendarSpreadReport::LoadSpreadList()
{
    // Cleared before reading, so a missing, unreadable or non-array file leaves an empty list
    // rather than the former one.
    spreadList.clear();
    Json::Value stored;
    if (!Veko::Utility::LoadJsonFile(stored, SpreadListFile(), {}) || !stored.isArray()) return;
    for (const Json::Value& element : stored) {
        Veko::STKPTR key = EmptySpreadKey();
        // An element that is not an object still enters the list, as the empty key; the prune and
        // the save drop keys the manager does not recognise as virtual contracts.
        if (element.isObject()) key.FromJson(element);
        spreadList.push_back(key);
    }
}

void CDlgCalendarSpreadReport::PruneSpreadList()
{
    const auto manager = SpreadManager();
    // Without the manager no key can be checked, so the list is kept whole instead of being
    // emptied.
    if (!manager) return;
    std::erase_if(spreadList, [&](const Veko::STKPTR& key) { return !manager->IsVirtualContract(key); });
}

// Writes the keys the manager still recognises and leaves spreadList itself unchanged. Without the
// manager the file stays as it is, so a missing service cannot wipe the stored list.
void CDlgCalendarSpreadReport::SaveSpreadList()
{
    const auto manager = SpreadManager();
    if (!manager) return;
    Json::Value kept(Json::arrayValue);
    for (const Veko::STKPTR& key : spreadList)
        if (manager->IsVirtualContract(key)) kept.append(key.ToJson());
    Veko::Utility::WriteJsonFile(SpreadListFile(), kept, {});
}

void CDlgCalendarSpreadReport::PostVStockNotice(const std::wstring& text)
{
    const auto centre = GetNormalMsgCenter();
    // Nothing is posted until the message handler exists, as its pointer goes along with the
    // notice.
    if (!centre || !m_msgHandler) return;
    centre->Post(SpreadVStockNotice, Json::Value(text), m_msgHandler.get());
}

void CDlgCalendarSpreadReport::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    // Whatever the payload: the list is pruned on the window's thread.
    const HWND window = GetSafeHwnd();
    if (msgId == SpreadVStockNotice && ::IsWindow(window)) ::PostMessageW(window, SpreadPruneMsg, 0, 0);
}

// ---- Menus ----

void CDlgCalendarSpreadReport::RefreshSpreadBlocks()
{
    // Without the quote service the former list stays. Otherwise it is replaced by the custom
    // blocks followed by those classed as calendar-spread blocks, and RunSpreadMenuCommand accepts
    // block ids from this list.
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    spreadBlocks = quotes->GetCustomBlockIds();
    for (const std::wstring& id : quotes->FindBlocks({ { L"板块分类", L"跨期自选板块" } })) spreadBlocks.push_back(id);
}

// Adds the spread commands to a cell's menu and returns the rows with the new ones appended. An
// empty pointer means the menu does not apply, and then nothing has been added to it.
std::shared_ptr<CDlgCalendarSpreadReport::MenuRows> CDlgCalendarSpreadReport::BuildSpreadMenu(HMENU menu, int firstId,
                                                                                                const MenuRows& rows)
{
    if (menuMode != 0 || !menu || lastClickedRow == 0) return {};
    const int r = lastClickedRow, c = lastClickedCol;
    // Relies on the position OnGridClick stored. Headings are excluded, and so is the diagonal,
    // where a contract would be paired with itself; the upper limits catch a position left from a
    // larger matrix.
    const bool cell = grid.GetSafeHwnd() && r >= grid.GetFixedRows() && c >= grid.GetFixedCols() && r != c &&
        r < grid.GetRows() && c < grid.GetCols();
    if (!cell || !Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()) return {};
    // A copy, so the caller's rows stay unchanged.
    auto result = std::make_shared<MenuRows>(rows);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    RefreshSpreadBlocks();
    // The last text of each row is the identity that RunSpreadMenuCommand compares; changing it in
    // one place alone would cut the command off from its action.
    AddQuoteMenuRow(*result, menu, firstId, L"加入自选\t\tAlt+Z", L"AddToSelfStock");
    AddQuoteMenuRow(*result, menu, firstId, L"加入板块\t\tCtrl+Z", L"AddToSelfBlock");
    AddQuoteMenuRow(*result, menu, firstId, L"加入预警", L"加入预警");
    AddQuoteMenuRow(*result, menu, firstId, L"品种管理", L"品种管理");
    return result;
}

int CDlgCalendarSpreadReport::RunSpreadMenuCommand(const std::map<std::wstring, std::wstring>& row)
{
    const auto found = row.find(L"Identity");
    // A row without an identity counts as empty text, so it matches none of the named commands.
    const std::wstring identity = found == row.end() ? std::wstring() : found->second;
    const auto instructions = SpreadInstructions();
    // The tab menu has two commands: closing is left to the caller through the result 1, managing
    // blocks is carried out here.
    if (menuMode == 1) {
        if (identity == L"关闭此板块") return 1;
        if (identity == L"板块管理") {
            Json::Value extra;
            if (instructions) instructions->ExecuteJson(L"SelfBlockMgr", Json::Value(), extra);
            return 1;
        }
        return 0;
    }
    if (menuMode != 0) return 0;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto blockStep = [&](const Veko::Interface::BaseQuoteDataSvcI::BlockHandle& block) {
        // The block is tested before the contract is made, so a missing block does not leave a new
        // contract behind.
        if (!block) return;
        const Veko::STKPTR spread = FindOrCreateSpread();
        if (spread.MarketID >= 0) InsertSpreadIntoBlock(block->GetIdentity(), spread);
    };
    if (identity == L"加入预警") {
        // Tested before FindOrCreateSpread, which would otherwise make and announce a contract
        // that could not be passed on.
        if (!instructions) return 1;
        const Veko::STKPTR spread = FindOrCreateSpread();
        if (spread.MarketID < 0) return 1;
        Json::Value data(Json::objectValue);
        data[L"Stock"] = spread.ToJson();
        // Instruction parameters are text, so the contract's key travels as compact JSON inside
        // the Data parameter.
        instructions->Execute(L"AddAlert", { { L"Data", CompactJsonText(data) } }, {});
        return 1;
    }
    if (identity == L"品种管理") {
        Json::Value extra;
        if (instructions) instructions->ExecuteJson(L"VStockMgrUISet", Json::Value(), extra);
        return 0;
    }
    if (identity == L"AddToSelfStock") {
        const auto block = quotes ? quotes->GetOrCreateBlock(SpreadOwnStocksBlock) : nullptr;
        if (block) {
            // Title, class and name are set on each use, so a block just created and one that
            // already existed end up with the same labels.
            block->SetProperty(L"Title", L"自定义板块");
            block->SetProperty(L"板块分类", L"自定义板块");
            block->SetProperty(L"Name", L"我的自选");
        }
        blockStep(block);
        return 1;
    }
    if (identity == L"AddToSelfBlock") {
        if (!instructions) return 1;
        // Only a contract that exists goes to the block picker.
        const Veko::STKPTR spread = FindOrCreateSpread();
        if (spread.MarketID < 0) return 1;
        Json::Value stocks(Json::arrayValue);
        stocks.append(spread.ToJson());
        instructions->Execute(L"AddToSelfBlock", { { L"Stocks", CompactJsonText(stocks) } }, {});
        return 1;
    }
    // What is left is taken as a block id and must be in the list RefreshSpreadBlocks built for
    // the menu; an unknown identity ends here without effect.
    const auto listed = std::find(spreadBlocks.begin(), spreadBlocks.end(), identity);
    if (listed != spreadBlocks.end() && quotes) blockStep(quotes->FindBlock(*listed));
    return 1;
}

void CDlgCalendarSpreadReport::InsertSpreadIntoBlock(const std::wstring& blockId, const Veko::STKPTR& spread)
{
    // The insertion goes through the instruction service by block id, with ArbCalendarSpreadReport
    // naming this report as the source.
    if (const auto instructions = SpreadInstructions())
        instructions->Execute(L"InsertCustomStock",
                              { { L"Stock", CompactJsonText(spread.ToJson()) },
                                { L"BlockID", blockId },
                                { L"ArbCalendarSpreadReport", L"true" } },
                              {});
}

// ---- Clicks ----

Json::Value CDlgCalendarSpreadReport::LegsPair()
{
    // Builds one entry per leg under "1", "2" and so on, plus the joined name: legs named A and B
    // give "1", "2" and VStockName "A&B". Without legs the object stays empty and has no
    // VStockName.
    Json::Value pair(Json::objectValue);
    if (legs.empty()) return pair;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    std::wstring name;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        Json::Value leg(Json::objectValue);
        leg[L"realStk"] = legs[i].stock.ToJson();
        leg[L"nDirection"] = legs[i].direction;
        leg[L"dWeightFactor"] = 1;
        // Each leg is stored as text, not as a nested object, which keeps the pair flat for the
        // string map that OnGridClick makes from it.
        pair[std::to_wstring(i + 1)] = CompactJsonText(leg);
        if (const auto item = quotes ? quotes->GetItemData(legs[i].stock) : nullptr) name += (i > 0 ? L"&" : L"") + item->Name;
    }
    pair[L"VStockName"] = name;
    return pair;
}

void CDlgCalendarSpreadReport::OnGridClick(int button, int doubleClick, int row, int col)
{
    // Must come before the new position is stored, or the cell would seem unchanged. The second
    // click of a double click lands on the same cell and reuses the legs of the first.
    if (row != lastClickedRow || col != lastClickedCol) {
        legs = LegsOfCell(row, col, grid.GetFixedRows(), grid.GetFixedCols(), rows);
        InvalidateLegsBar();
    }
    lastClickedRow = row;
    lastClickedCol = col;
    if (button == 1) {
        // Button 1 prepares the cell menu: BuildSpreadMenu needs mode 0 together with the position
        // stored above.
        menuMode = 0;
    } else if (button == 0 && doubleClick == 0) {
        if (const auto activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">()) {
            Json::Value activity(Json::objectValue);
            // A single click of button 0 links the pair to the owner's other views; on a cell
            // without legs the parameter is an empty object.
            activity[L"ActivityParam"] = LegsPair();
            activity[L"Function"] = L"Linkage";
            activity[L"Type"] = L"Stock";
            activities->DoActivity(activity, owner);
        }
    } else if (button == 0) {
        // Reached by a double click of button 0, which hands the same pair to the order window as
        // text parameters.
        if (const auto instructions = SpreadInstructions()) {
            std::map<std::wstring, std::wstring> parameters;
            JsonObjectToStringMap(LegsPair(), parameters);
            instructions->Execute(L"ShowArbitrageOrderDlg2", parameters, {});
        }
    }
    if (grid.GetSafeHwnd()) grid.Redraw(FALSE);
}

}  // namespace zrfunc
