// A base quote data service that holds blocks, the custom block list, the blocks of each
// column and a user market tree, which it walks into a listener as the real service does;
// every other operation answers nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sdk/component/DoI.h"
#include "sdk/quote/Block.h"
#include "sdk/ui/MarketTree.h"
#include "support/base_data_service.h"

namespace frametest {

// Tests fill the public members, and the overrides answer straight from them. The stores are
// independent: AddBlock writes only to blocks, so an identity listed in customIds or columns is
// found by FindBlock only if a block was added under it too. Setting a market listener runs Walk
// at once over marketTree, and Walk reports each node through Event as a named call on the
// listener, so the tree must be filled first.
struct TreeNode {
    TreeNode(std::wstring nodeName, std::wstring id, std::vector<TreeNode> nodes = {})
        : name(std::move(nodeName)), blockId(std::move(id)), children(std::move(nodes))
    {
    }
    std::wstring name;
    std::wstring blockId;
    std::vector<TreeNode> children;
};

class BlockDataFake : public quotetest::NullBaseQuoteDataSvc {
public:
    std::map<std::wstring, BlockHandle> blocks;
    std::vector<std::wstring> customIds;
    std::map<std::wstring, std::vector<std::wstring>> columns;  // "栏目抬头" value -> identities
    std::vector<TreeNode> marketTree;

    // A block of that name with `stocks` instruments.
    void AddBlock(const std::wstring& identity, const std::wstring& name, int stocks)
    {
        BlockHandle block(new Veko::Block);
        block->SetIdentity(identity);
        block->SetName(name);
        std::vector<Veko::STKPTR> list;
        // Codes are the identity plus a running number from 0: identity B with 2 stocks gives B0
        // and B1.
        for (int i = 0; i < stocks; ++i) list.emplace_back(1, identity + std::to_wstring(i));
        block->SetStocks(list);
        blocks[identity] = block;
    }

    BlockHandle FindBlock(std::wstring blockId) override
    {
        const auto found = blocks.find(blockId);
        return found == blocks.end() ? BlockHandle() : found->second;
    }
    std::vector<std::wstring> GetCustomBlockIds() override { return customIds; }
    std::vector<std::wstring> FindBlocks(const TextMap& filter) override
    {
        const auto column = filter.find(L"栏目抬头");
        if (column == filter.end()) return {};
        const auto found = columns.find(column->second);
        return found == columns.end() ? std::vector<std::wstring>() : found->second;
    }
    void SetUserMarketListener(Veko::Utility::Handle<Veko::Utility::Shared> listener) override
    {
        // A listener that is not a DoI is ignored. The handle is not kept, so later changes to
        // marketTree are reported only when a listener is set again.
        const auto walker = Veko::Utility::Handle<Veko::Interface::DoI>::DynamicCast(listener);
        if (walker) Walk(*walker, marketTree);
    }

private:
    static void Event(Veko::Interface::DoI& walker, const wchar_t* function, const TreeNode* node = nullptr)
    {
        std::map<std::wstring, std::wstring> parameters { { L"Function", function } };
        if (node) {
            Json::Value data(Json::objectValue);
            data[L"Name"] = node->name;
            data[L"BlockID"] = node->blockId;
            parameters[L"JsonData"] = data.toFastString();
        }
        Json::Value result;
        walker.Do(result, parameters);
    }
    // Depth first, with the level calls paired around the children. A branch A holding leaf B
    // gives OnBranchNode A, OnDownLevel, OnLeafNode B, OnUpLevel. A node without children counts
    // as a leaf, even if it was meant as an empty branch.
    static void Walk(Veko::Interface::DoI& walker, const std::vector<TreeNode>& nodes)
    {
        for (const TreeNode& node : nodes) {
            if (node.children.empty()) {
                Event(walker, node.name == L"Splitter" ? L"OnSplitterNode" : L"OnLeafNode", &node);
                continue;
            }
            Event(walker, L"OnBranchNode", &node);
            Event(walker, L"OnDownLevel");
            Walk(walker, node.children);
            Event(walker, L"OnUpLevel");
        }
    }
};

}  // namespace frametest
