// The user market tree: branches, splitters, leaves and block references read from
// "UserMarket.xml", and the rules by which a leaf picks its instruments.
//
// A leaf is a system block ("系统板块") built from its rules into the block store; rules that
// carry a group name also make second-level blocks ("动态生成二级板块"), and the leaf then gets a
// second block under its block name for the whole entry.
//
// Threads: nodes are used under the user market manager's lock. A rule reads the market table
// under its table lock and never holds that lock while it calls the block store.
#pragma once

#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "sdk/component/DoI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

namespace Veko {

class BlockMgr;

class UserMarketRule {
public:
    enum Kinds { MarketKind = 0, GroupKind = 1, CodeKind = 2, RegexKind = 3, VarietyKind = 4 };

    // The rule's instruments from the store's market table; makes or refreshes its
    // second-level block.
    std::vector<STKPTR> Evaluate(BlockMgr& store) const;

    int Kind { MarketKind };
    int MarketID { 0 };
    std::wstring GroupCode;
    std::wstring GroupName;
    std::wstring CodePattern;
    std::wstring Variety;
    std::wstring Title;

private:
    bool MatchesCode(const std::wstring& code) const;

    // Compiled on first use; a pattern that does not compile selects nothing.
    mutable std::optional<std::wregex> m_regex;
    mutable bool m_regexTried { false };
};

class CUserMarketBaseNode {
public:
    virtual ~CUserMarketBaseNode() = default;
    virtual void OnMarketsReinit(const std::set<int>& marketIds);
    virtual void OnMarketChanged(int marketId);
    virtual void Build();
    virtual std::vector<STKPTR> CollectStocks();
    virtual void Walk(Utility::Handle<Interface::DoI> visitor);
    virtual void ToJson(Json::Value& out);

    std::wstring Name;
};

class CUserMarketBranchNode : public CUserMarketBaseNode {
public:
    ~CUserMarketBranchNode() override;
    void OnMarketsReinit(const std::set<int>& marketIds) override;
    void OnMarketChanged(int marketId) override;
    void Build() override;
    void Walk(Utility::Handle<Interface::DoI> visitor) override;
    void ToJson(Json::Value& out) override;

    std::vector<std::unique_ptr<CUserMarketBaseNode>> Children;
};

class CUserMarketSplitterNode : public CUserMarketBaseNode {
public:
    void Walk(Utility::Handle<Interface::DoI> visitor) override;
    void ToJson(Json::Value& out) override;
};

class CUserMarketLeafNode : public CUserMarketBaseNode {
public:
    explicit CUserMarketLeafNode(BlockMgr& store) : m_store(store) {}

    void OnMarketsReinit(const std::set<int>& marketIds) override;
    void OnMarketChanged(int marketId) override;
    void Build() override;
    std::vector<STKPTR> CollectStocks() override;
    void Walk(Utility::Handle<Interface::DoI> visitor) override;
    void ToJson(Json::Value& out) override;
    virtual std::vector<std::wstring> GetSubBlockIds();

    // The "Block" element's type; an empty one leaves the type to InferType.
    void SetGivenType(const std::wstring& type);
    // Unless the file gave a type: the first market, group or variety rule sets it, and a code
    // rule after that makes it "Mix".
    void InferType();

    std::wstring BlockName;
    std::wstring Identity;
    std::wstring Title;
    std::wstring Type;
    std::vector<std::wstring> Aliases;
    std::vector<std::unique_ptr<UserMarketRule>> Rules;

private:
    void WriteBlock(const std::wstring& id, const std::vector<std::wstring>* subBlockIds);

    BlockMgr& m_store;
    bool m_typeGiven { false };
};

class CUserMarketBlockRefNode : public CUserMarketBaseNode {
public:
    void Walk(Utility::Handle<Interface::DoI> visitor) override;
    void ToJson(Json::Value& out) override;

    std::wstring BlockName;
    std::wstring Identity;
};

}  // namespace Veko
