// What the block tree and the function tree's variety tree list, in order: the user's market
// tree (a top group whose first child is "所有品种" stands for that child's block; separators,
// nameless leaves and 套利 leaves left out), "自定义板块" with the custom blocks that exist, and,
// while the market tree has nodes, "地域板块", "行业板块" and "主题板块" with their blocks that
// hold stocks (a section without any is left out). The caller inserts each item.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/commctrl_treeview.h"
#include "sdk/ui/MarketTree.h"

namespace Veko::Interface {
class BaseQuoteDataSvcI;
}

struct VarietyTreeContent {
    enum Image { FoldedGroup = 1, TopBlock = 2, InnerBlock = 3 };
    std::vector<MarketTreeNode> marketNodes;
    std::vector<std::wstring> customBlockIds;
    std::array<std::vector<std::wstring>, 3> sectionBlockIds;
};

// Inserts one item under `parent` and gives it back; blockId is empty for roots.
using VarietyInsert = std::function<HTREEITEM(const std::wstring& text, int image, HTREEITEM parent, const std::wstring& blockId)>;

// Fetches the content from the service into `content` and inserts it.
void FillVarietyTree(Veko::Interface::BaseQuoteDataSvcI& service, VarietyTreeContent& content, const VarietyInsert& insert);
