/*
 * Turns the rules of the user market tree into instrument lists and writes them to the block
 * store. A build runs down the branches to the leaves; a leaf evaluates its rules against the
 * market table, merges the results and writes one or two system blocks, while rules with a group
 * name write second-level blocks along the way. Market events take the same path but stop at
 * leaves that have no rule for the market. Walks and JSON output describe the tree without
 * evaluating rules.
 */
#include "blocks/UserMarketNodes.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "blocks/BlockMgr.h"
#include "sdk/util/Wildcard.h"
#include "tables/MarketTable.h"

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;
using Params = std::map<std::wstring, std::wstring>;

// What the visitor puts in the result is dropped, so a visitor cannot cut a walk short.
void Visit(const Utility::Handle<Interface::DoI>& visitor, Params params)
{
    Json::Value result;
    visitor->Do(result, params);
}

// A null blockId leaves "BlockID" out of the data, as for branches, which have no block.
Params NodeEvent(const wchar_t* function, const std::wstring& name, const std::wstring* blockId)
{
    Json::Value data(Json::objectValue);
    data[L"Name"] = name;
    if (blockId) data[L"BlockID"] = *blockId;
    return { { L"Function", function }, { L"JsonData", data.toFastString() } };
}

STKPTR KeyOf(const BaseItemData& data) { return STKPTR(data.MarketID, data.VKCode, data.Market, data.Serial); }

}  // namespace

// ---- rules ----

bool UserMarketRule::MatchesCode(const std::wstring& code) const
{
    if (Kind == CodeKind) return MatchWildcard(CodePattern.data(), CodePattern.size(), code.data(), code.size(), false);
    if (!m_regexTried) {
        // Set before compiling, so a bad pattern is tried once and not again for each instrument.
        m_regexTried = true;
        try {
            m_regex.emplace(CodePattern, std::regex_constants::ECMAScript);
        } catch (const std::regex_error&) {
            m_regex.reset();
        }
    }
    // The whole code has to match: the pattern "60" rejects "600000", while "60.*" accepts it.
    return m_regex && std::regex_match(code, *m_regex);
}

std::vector<STKPTR> UserMarketRule::Evaluate(BlockMgr& store) const
{
    std::vector<STKPTR> selected;
    {
        MarketTable& table = store.Table();
        // The table lock comes before the items lock, and both cover the whole scan. Keys are
        // copied out, so the selection remains usable once this scope has released the locks and
        // the block store is called.
        Guard tableGuard(table.TableLock);
        const MarketRecord* market = table.FindMarket(MarketID);
        // An unknown market returns before the block store is reached, so an existing second-level
        // block keeps its contents; a known market without matches goes on with an empty list.
        if (!market) return {};
        Guard items(market->ItemsLock);
        const int count = market->GetItemCount();
        if (Kind == GroupKind && GroupCode.find(L'*') != std::wstring::npos) {
            std::wstring prefix = GroupCode;
            // Stars are removed wherever they stand, so "AB*" and "A*B" both search for "AB".
            std::erase(prefix, L'*');
            std::set<int> groups;
            market->FindGroupsWithCode(prefix, groups);
            // Orders the result by group id and, within a group, by market order: items in groups
            // 7, 3, 7 come out as the one of group 3, then the two of group 7.
            std::map<int, std::vector<STKPTR>> byGroup;
            for (int i = 0; i < count; ++i) {
                const BaseItemData& data = market->GetItem(i)->Data;
                if (groups.contains(data.GroupID)) byGroup[data.GroupID].push_back(KeyOf(data));
            }
            for (auto& [group, keys] : byGroup) selected.insert(selected.end(), keys.begin(), keys.end());
        } else {
            const int group = Kind == GroupKind ? market->FindGroupWithCode(GroupCode) : -1;
            for (int i = 0; i < count; ++i) {
                const BaseItemData& data = market->GetItem(i)->Data;
                bool chosen = false;
                switch (Kind) {
                case MarketKind: chosen = true; break;
                // -1 means that the group code was not found; without the test, items whose own
                // GroupID is -1 would be chosen.
                case GroupKind: chosen = group != -1 && data.GroupID == group; break;
                case CodeKind:
                case RegexKind: chosen = MatchesCode(data.VKCode); break;
                case VarietyKind: chosen = data.Variety == Variety; break;
                default: break;
                }
                if (chosen) selected.push_back(KeyOf(data));
            }
        }
    }
    // The second-level block holds what the rule selects: the group's items, the groups of a
    // group pattern, or the codes matching the pattern.
    if ((Kind == GroupKind || Kind == CodeKind) && !GroupName.empty()) {
        // The id must be the one GetSubBlockIds lists: the group code, stars included, for a group
        // rule and the group name for a code rule.
        const auto block = store.GetOrCreateBlock(Kind == GroupKind ? GroupCode : GroupName);
        block->SetName(GroupName);
        block->SetStocks(selected);
        block->SetTitle(Title);
        block->SetProperty(BlockMgr::CategoryKey, L"动态生成二级板块");
    }
    return selected;
}

// ---- base ----

void CUserMarketBaseNode::OnMarketsReinit(const std::set<int>&) {}
// Node kinds that override none of these, such as splitters, can be built and notified like the
// others without a type check.
void CUserMarketBaseNode::OnMarketChanged(int) {}
void CUserMarketBaseNode::Build() {}
std::vector<STKPTR> CUserMarketBaseNode::CollectStocks() { return {}; }
void CUserMarketBaseNode::Walk(Utility::Handle<Interface::DoI>) {}
void CUserMarketBaseNode::ToJson(Json::Value&) {}

// ---- branch ----

// Children are taken apart level by level, so a deeply nested file cannot exhaust the stack.
CUserMarketBranchNode::~CUserMarketBranchNode()
{
    std::vector<std::unique_ptr<CUserMarketBaseNode>> pending = std::move(Children);
    while (!pending.empty()) {
        std::unique_ptr<CUserMarketBaseNode> node = std::move(pending.back());
        pending.pop_back();
        if (auto* branch = dynamic_cast<CUserMarketBranchNode*>(node.get())) {
            // Moving the children out leaves the popped branch empty, so its own destructor has
            // nothing to descend into. With A holding B and B holding C, A dies after B has moved
            // to pending, then B after C has.
            for (auto& child : branch->Children) pending.push_back(std::move(child));
            branch->Children.clear();
        }
    }
}

void CUserMarketBranchNode::OnMarketsReinit(const std::set<int>& marketIds)
{
    for (const auto& child : Children) child->OnMarketsReinit(marketIds);
}

void CUserMarketBranchNode::OnMarketChanged(int marketId)
{
    for (const auto& child : Children) child->OnMarketChanged(marketId);
}

void CUserMarketBranchNode::Build()
{
    for (const auto& child : Children) child->Build();
}

// Down and up events come in pairs, even for an empty branch, so a visitor can track depth. A
// branch with one leaf gives OnBranchNode, OnDownLevel, OnLeafNode, OnUpLevel.
void CUserMarketBranchNode::Walk(Utility::Handle<Interface::DoI> visitor)
{
    if (!visitor) return;
    Visit(visitor, NodeEvent(L"OnBranchNode", Name, nullptr));
    Visit(visitor, { { L"Function", L"OnDownLevel" } });
    for (const auto& child : Children) child->Walk(visitor);
    Visit(visitor, { { L"Function", L"OnUpLevel" } });
}

void CUserMarketBranchNode::ToJson(Json::Value& out)
{
    out[L"Name"] = Name;
    out[L"Type"] = L"Branch";
    Json::Value children;
    for (const auto& child : Children) {
        Json::Value object(Json::objectValue);
        child->ToJson(object);
        children.append(std::move(object));
    }
    out[L"Children"] = std::move(children);
}

// ---- splitter and reference ----

void CUserMarketSplitterNode::Walk(Utility::Handle<Interface::DoI> visitor)
{
    if (visitor) Visit(visitor, { { L"Function", L"OnSplitterNode" } });
}

void CUserMarketSplitterNode::ToJson(Json::Value& out) { out[L"Type"] = L"Splitter"; }

void CUserMarketBlockRefNode::Walk(Utility::Handle<Interface::DoI> visitor)
{
    if (visitor) Visit(visitor, NodeEvent(L"OnRefNode", Name, &Identity));
}

void CUserMarketBlockRefNode::ToJson(Json::Value& out)
{
    out[L"Name"] = Name;
    out[L"Type"] = L"Ref";
    out[L"BlockID"] = Identity;
}

// ---- leaf ----

void CUserMarketLeafNode::OnMarketsReinit(const std::set<int>& marketIds)
{
    const bool touched = std::any_of(Rules.begin(), Rules.end(),
                                     [&](const auto& rule) { return marketIds.contains(rule->MarketID); });
    // One matching rule rebuilds the leaf from all its rules, those of other markets included,
    // because the block's list is written as a whole.
    if (touched) Build();
}

void CUserMarketLeafNode::OnMarketChanged(int marketId)
{
    const bool touched =
        std::any_of(Rules.begin(), Rules.end(), [&](const auto& rule) { return rule->MarketID == marketId; });
    if (touched) Build();
}

// Keeps the first occurrence of each key in rule order: rules giving a, b and b, c yield a, b, c.
// Evaluating also refreshes the rules' second-level blocks.
std::vector<STKPTR> CUserMarketLeafNode::CollectStocks()
{
    std::vector<STKPTR> stocks;
    std::set<STKPTR> seen;
    for (const auto& rule : Rules) {
        for (STKPTR& key : rule->Evaluate(m_store)) {
            // The set takes its own copy of the key, so moving the key afterwards is fine.
            if (seen.insert(key).second) stocks.push_back(std::move(key));
        }
    }
    return stocks;
}

// Empty when no rule makes a second-level block; otherwise the leaf's block name comes first.
// Block name "All" with a group rule of code "g1" and a code rule named "C" gives "All", "g1",
// "C". The ids come from the rules alone, whether or not their markets are known.
std::vector<std::wstring> CUserMarketLeafNode::GetSubBlockIds()
{
    std::vector<std::wstring> ids;
    for (const auto& rule : Rules) {
        if (rule->GroupName.empty()) continue;
        if (rule->Kind != UserMarketRule::GroupKind && rule->Kind != UserMarketRule::CodeKind) continue;
        if (ids.empty()) ids.push_back(BlockName);
        ids.push_back(rule->Kind == UserMarketRule::GroupKind ? rule->GroupCode : rule->GroupName);
    }
    return ids;
}

void CUserMarketLeafNode::WriteBlock(const std::wstring& id, const std::vector<std::wstring>* subBlockIds)
{
    const auto block = m_store.GetOrCreateBlock(id);
    block->SetName(BlockName);
    block->SetLongName(Name);
    block->SetTitle(Title);
    block->SetTextList(Aliases);
    block->SetStocks(CollectStocks());
    block->SetSource(Type);
    block->SetProperty(BlockMgr::CategoryKey, L"系统板块");
    // A null list leaves the block's child ids untouched instead of clearing them.
    if (subBlockIds) block->SetChildBlockIds(*subBlockIds);
}

// With second-level blocks, the Identity block gets the child ids and a second block under
// BlockName holds the same selection without them. Each write collects the stocks anew, so the
// rules then run twice.
void CUserMarketLeafNode::Build()
{
    const std::vector<std::wstring> subBlockIds = GetSubBlockIds();
    WriteBlock(Identity, subBlockIds.empty() ? nullptr : &subBlockIds);
    if (!subBlockIds.empty()) WriteBlock(BlockName, nullptr);
}

void CUserMarketLeafNode::Walk(Utility::Handle<Interface::DoI> visitor)
{
    if (visitor) Visit(visitor, NodeEvent(L"OnLeafNode", Name, &Identity));
}

void CUserMarketLeafNode::ToJson(Json::Value& out)
{
    out[L"Name"] = Name;
    out[L"Type"] = L"Leaf";
    out[L"BlockID"] = Identity;
}

// Overwrites an inferred type too, so it has to run before the rules end.
void CUserMarketLeafNode::SetGivenType(const std::wstring& type)
{
    Type = type;
    m_typeGiven = !type.empty();
}

// Market then group gives "Market", market then code gives "Mix", and code then market gives
// "Market". With code or regex rules alone the type stays empty.
void CUserMarketLeafNode::InferType()
{
    if (m_typeGiven) return;
    for (const auto& rule : Rules) {
        const wchar_t* source = rule->Kind == UserMarketRule::MarketKind    ? L"Market"
                                : rule->Kind == UserMarketRule::GroupKind   ? L"Group"
                                : rule->Kind == UserMarketRule::VarietyKind ? L"Variety"
                                                                            : nullptr;
        if (source) {
            if (Type.empty()) Type = source;
            continue;
        }
        if (!Type.empty()) {
            Type = L"Mix";
            return;
        }
    }
}

}  // namespace Veko
