// MarketTree: a plain copy of the user's market tree, collected from the quote data service's
// walk (one Do call per node and per change of level). Tree dialogs fill their controls from
// the roots and find the node behind a selected item by its id.
//
// One walk at a time, on the walking thread; read the nodes after the walk returned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sdk/component/DoI.h"

struct MarketTreeNode {
    std::int32_t id { 0 };          // walk order: 0, 1, 2, ...
    std::wstring name;              // "Splitter" for separators
    std::wstring blockId;           // leaves and references only
    std::int32_t parentId { -1 };   // -1 at the top level
    std::vector<MarketTreeNode> children;
};

class MarketTree : public Veko::Interface::DoI {
public:
    // Applies one walk event ("Function": "OnBranchNode", "OnLeafNode", "OnRefNode",
    // "OnSplitterNode", "OnDownLevel", "OnUpLevel"; others do nothing). `result` stays as it is.
    void Do(Json::Value& result, const std::map<std::wstring, std::wstring>& parameters) override;

    // Empties the tree and restarts the ids at 0; call before walking again.
    void Clear();

    std::vector<MarketTreeNode> roots;
    std::int32_t nextId { 0 };

private:
    std::vector<MarketTreeNode>& CurrentLevel();
    void AddNode(const std::wstring& name, const std::wstring& blockId);

    // Where each level's parent sits in its own level, from the roots down. Nodes are held by
    // value in growing vectors, so positions stay valid where pointers would not.
    std::vector<std::size_t> m_path;
    std::vector<std::int32_t> m_parentIds;
};

// Depth-first (a node before its children, children before the next sibling); null when no
// node has the id.
MarketTreeNode* FindMarketTreeNode(std::int32_t id, std::vector<MarketTreeNode>& nodes);
const MarketTreeNode* FindMarketTreeNode(std::int32_t id, const std::vector<MarketTreeNode>& nodes);
