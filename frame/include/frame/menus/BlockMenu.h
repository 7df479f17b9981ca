// The JSON menu of a block tree: each node calls "ChangeBlock" with its block identifier.
#pragma once

#include <string>

#include "sdk/json/value.h"

struct MarketTreeNode;

// {"Name", "Call": "ChangeBlock", "Param": {"BlockID"}}, and "Type": "Splitter" for a node
// named exactly "Splitter" (a separator line).
Json::Value MakeBlockMenuItem(const std::wstring& name, const std::wstring& blockId);
// The node's item with a "Menu" array of its children's items, in order, when it has any.
Json::Value BuildBlockMenu(const MarketTreeNode& node);
