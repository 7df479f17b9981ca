/*
 * Checks a user's spread definition, builds the new contract from its legs and hands it to the
 * spread manager. SaveVStock is the entry for an editor window: it tests name, formula and leg
 * count, then calls CreateVStock, which looks up each leg in the quote service and merges times
 * and periods through VStockTimesMerge. A contract that received a valid key is finally put into
 * the arbitrage block. Services are fetched by name on use, and the functions here handle their
 * absence.
 */
#include "tools/vstock/VStockMgrBase.h"

#include <algorithm>

#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/util/JsonConvert.h"

namespace zrtools {

namespace {

constexpr std::size_t MaxParenCodeRoom = 199;

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> LegQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

Veko::Utility::Handle<Veko::Interface::VStockMgrSvc2I> SpreadManager()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
}

// The key for "no contract"; callers recognise it by its negative MarketID.
Veko::STKPTR NoContractKey() { return Veko::STKPTR(-1, L"", -1, -1); }

void VStockErrorBox(const std::wstring& text, UINT style = MB_OK) { VKUI_MsgBox(nullptr, text.c_str(), L"错误", 0, style); }

void VStockHintBox(CWnd* window, const wchar_t* text) { VKUI_MsgBox(window, text, L"提示", 0, MB_OK); }

// Trailing line ends are cut so that the instruction parameter holds the JSON text alone.
std::wstring VStockCompactText(const Json::Value& value)
{
    std::wstring text = JsonToFastText(value);
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

// The new contract's three records before any leg is taken.
struct NewContract {
    Veko::BaseMarketData market;
    Veko::MarketGroup group;
    Veko::BaseItemData item;

    // Sets neutral values that the legs then refine. The period lists stay empty, which
    // CreateVStock later reads as "no common trading time".
    explicit NewContract(const std::wstring& name)
    {
        market.MarketID = -1;
        market.TimeZone = 0;
        market.StartTime = 0;
        market.EndTime = 0;
        market.Status = 0;
        market.InitState = 0;
        market.Identifier1 = 0;
        market.Identifier2 = 0;
        market.Identifier3 = 0;
        market.Market = 0;
        group.Flag = 0;
        group.AskBidCount = 1;
        item.MarketID = -1;
        item.GroupID = 0;
        item.Name = name;
        item.AskBidCount = 1;
        item.MinTradeUnit = 1;
        item.PriceMovement = 1.0;
        item.ContractMultiple = 1.0;
        item.VolShowUnit = 1;
    }
};

}  // namespace

// Returns the first market, in the service's order, that knows the code. 0 means not found, and
// also that the quote service is missing.
std::int32_t FindCodeMarket(const std::wstring& code)
{
    const auto quotes = LegQuotes();
    if (!quotes) return 0;
    for (const std::int32_t id : quotes->GetMarketIDs())
        if (quotes->FindStock(id, code, Json::Value())) return id;
    return 0;
}

// Takes the text between the first opening bracket and the last closing one within reach: "X
// (a(b)c) y" gives "a(b)c". Without a closing bracket in the first 199 characters after the
// opening one, the result is empty.
std::wstring ExtractParenCode(const std::wstring& text)
{
    const auto open = text.find(L'(');
    if (open == std::wstring::npos) return {};
    const std::wstring room = text.substr(open + 1, MaxParenCodeRoom);
    const auto close = room.rfind(L')');
    if (close == std::wstring::npos) return {};
    return room.substr(0, close);
}

// Callers need only test MarketID: a missing service and an unknown code both give the "no
// contract" key.
Veko::STKPTR ResolveCodeText(const std::wstring& text)
{
    const auto quotes = LegQuotes();
    if (!quotes) return NoContractKey();
    const auto found = quotes->FindStock(FindCodeMarket(text), text, Json::Value());
    return found ? *found : NoContractKey();
}

namespace {

// "InsertCustomStock" or "RemoveCustomStock" of the quote functions for one contract.
void RunBlockStockInstruction(const wchar_t* name, const Veko::STKPTR& key, const std::wstring& blockId)
{
    // Stops the "no contract" key here, so callers may pass on a failed lookup unchecked.
    if (key.MarketID < 0) return;
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    instructions->Execute(name, { { L"Stock", VStockCompactText(key.ToJson()) }, { L"BlockID", blockId } }, {});
}

}  // namespace

void AddToArbitrageBlock(const Veko::STKPTR& key, const std::wstring& blockId)
{
    RunBlockStockInstruction(L"InsertCustomStock", key, blockId);
}

void RemoveFromCustomBlock(const std::wstring& blockId, const Veko::STKPTR& key)
{
    RunBlockStockInstruction(L"RemoveCustomStock", key, blockId);
}

// Compares the whole name, case included, with the contracts of the user's kind. It also answers
// false when a service is missing; CreateVStock tests for that again and reports it.
bool CVStockMgrBase::IsNameUsed(const std::wstring& name)
{
    const auto manager = SpreadManager();
    const auto quotes = LegQuotes();
    if (!manager || !quotes) return false;
    std::vector<Veko::STKPTR> keys;
    manager->GetVStockList(keys, UserVStockKind);
    return std::any_of(keys.begin(), keys.end(), [&](const Veko::STKPTR& key) {
        const auto item = quotes->GetItemData(key);
        return item && item->Name == name;
    });
}

// Works all or nothing: the manager is called only after every leg has passed, so a bad code or
// quantity shows its message and leaves nothing behind.
bool CVStockMgrBase::CreateVStock(const std::vector<VStockLegEntry>& entries)
{
    if (entries.empty()) return false;
    const auto manager = SpreadManager();
    const auto quotes = LegQuotes();
    if (!manager || !quotes) {
        VStockErrorBox(L"套利合约服务不可用！");
        return false;
    }
    NewContract made(GetVStockName());
    VStockTimesMerge merge;
    std::vector<Veko::Interface::VStockLeg> legs;
    for (const VStockLegEntry& entry : entries) {
        // Blank rows are skipped without a message. If all rows are blank, no periods are
        // collected and the trading time check below refuses the contract.
        if (entry.CodeText.empty()) continue;
        const std::int32_t marketId = FindCodeMarket(entry.CodeText);
        if (marketId == 0) {
            VStockErrorBox(entry.CodeText + L" 不存在");
            return false;
        }
        const auto quantity = LegQuantity(entry.QuantityText);
        if (!quantity) {
            VStockErrorBox(L"数量不合法");
            return false;
        }
        const auto found = quotes->FindStock(marketId, entry.CodeText, Json::Value());
        if (!found) {
            VStockErrorBox(entry.CodeText + L" GetStock 返回NULL");
            return false;
        }
        Veko::Interface::VStockLeg leg;
        // A stock already resolved by the entry takes precedence; otherwise the key is built from
        // the market and code just found.
        leg.key = entry.Stock.MarketID >= 0 ? entry.Stock : Veko::STKPTR(marketId, found->VKCode, -1, -1);
        leg.direction = entry.Direction ? 1 : 0;
        leg.quantity = *quantity;
        legs.push_back(leg);
        if (const auto market = quotes->GetMarketData(marketId)) merge.AddMarketTimes(*market, made.market);
        if (const auto item = quotes->GetItemData(leg.key)) {
            // Needs the leg's item data, because that names the group whose periods apply. A leg
            // without it adds no periods.
            merge.AddPeriods(quotes->GetGroup(marketId, item->GroupID), made.group);
            // The largest values among the legs win: rates of 10 and 1000 call for at least 1000
            // in the spread.
            made.item.PriceRate = std::max(made.item.PriceRate, item->PriceRate);
            made.item.Deci = std::max(made.item.Deci, item->Deci);
        }
    }
    // Empty either because no leg supplied periods or because the legs never trade at the same
    // time.
    if (made.group.TradeBegins.empty() || made.group.TradeEnds.empty()) {
        VStockErrorBox(L"合成品种交易时段错误！", MB_OK | MB_ICONERROR | MB_TOPMOST);
        return false;
    }
    // The same kind is stored in the definition below, and IsNameUsed asks for it when listing
    // contracts.
    made.market.Identifier1 = UserVStockKind;
    Json::Value definition(Json::objectValue);
    definition[L"Type"] = UserVStockKind;
    definition[L"CalcType"] = 0;
    definition[L"Express"] = GetExpress();
    definition[L"VStockType"] = GetVStockType();
    Json::Value options(Json::objectValue);
    options[L"ReverseOpen"] = GetReverseOpen();
    // Starts invalid, so a key the manager did not fill in is recognised afterwards and stays out
    // of the block.
    Veko::STKPTR key = NoContractKey();
    manager->CreateVStock(key, made.market, made.group, made.item, legs, definition, options);
    if (key.MarketID >= 0) AddToArbitrageBlock(key, ArbitrageBlockId);
    return true;
}

// The checks run in order and stop at the first failure, so the user sees one hint at a time and
// the legs are collected only once name and formula are in order.
bool SaveVStock(CVStockMgrBase& editor, CWnd* window)
{
    const std::wstring name = editor.GetVStockName();
    if (name.empty()) {
        VStockHintBox(window, L"套利的名称不能为空！");
        return false;
    }
    if (editor.IsNameUsed(name)) {
        VStockHintBox(window, L"组合名称已经存在，请重新命名！");
        return false;
    }
    if (editor.GetExpress().empty()) {
        VStockHintBox(window, L"套利的公式不能为空！");
        return false;
    }
    const std::vector<VStockLegEntry>& legs = editor.CollectLegs();
    if (legs.empty()) {
        VStockHintBox(window, L"请选择套利合约！");
        return false;
    }
    if (legs.size() == 1) {
        VStockHintBox(window, L"套利不能只有一个合约！");
        return false;
    }
    // A copy: the editor may rebuild its list while the manager is asked.
    return editor.CreateVStock(std::vector<VStockLegEntry>(legs));
}

}  // namespace zrtools
