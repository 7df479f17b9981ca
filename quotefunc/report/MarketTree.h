// MarketTree: the visitor that the base quote data service walks the user's market tree with
// (BaseQuoteDataSvcI::SetUserMarketListener); it builds the report's market groups: nodes with
// running ids, names, the block each opens and, on a branch, the name of its "所有品种" block.
//
// One walk at a time, on the walking thread; read the nodes after the walk returned.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/component/DoI.h"
#include "sdk/core/Shared.h"

namespace zrfunc {

struct ReportMarketNode {
    std::int32_t id { 0 };
    std::wstring name;
    std::wstring allBlockName;
    std::wstring blockId;
    std::int32_t flag { 0 };
    std::vector<ReportMarketNode> children;
};

class MarketTree : public Veko::Interface::DoI, public virtual Veko::Utility::Shared {
public:
    // The name of a block of the quote data, empty when it holds none of that id.
    using BlockNameLookup = std::function<std::wstring(const std::wstring& blockId)>;

    // Block names come from the base quote data service.
    MarketTree();
    explicit MarketTree(BlockNameLookup blockNames);

    // Events "OnBranchNode", "OnSplitterNode", "OnLeafNode", "OnRefNode", "OnDownLevel",
    // "OnUpLevel"; others do nothing. `result` stays empty.
    void Do(Json::Value& result, const std::map<std::wstring, std::wstring>& parameters) override;

    // Empties the tree; the ids go on from where they were.
    void Clear();

    std::vector<ReportMarketNode> roots;
    std::int32_t nextId { 0 };

private:
    std::vector<ReportMarketNode>& CurrentChildren();
    ReportMarketNode* Current();
    void Append();

    // The position of each open branch in its level, from the roots down; nodes live by value
    // in growing vectors, where pointers would not stay valid.
    std::vector<std::size_t> m_path;
    ReportMarketNode m_work;
    BlockNameLookup m_blockNames;
};

// Depth-first, a node before its children; null when no node has the id.
ReportMarketNode* FindReportMarketNode(std::int32_t id, std::vector<ReportMarketNode>& nodes);

}  // namespace zrfunc
