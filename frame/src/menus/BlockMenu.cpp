#include "frame/menus/BlockMenu.h"

#include "sdk/ui/MarketTree.h"

Json::Value MakeBlockMenuItem(const std::wstring& name, const std::wstring& blockId)
{
    Json::Value item(Json::objectValue);
    item[L"Name"] = name;
    item[L"Call"] = L"ChangeBlock";
    item[L"Param"][L"BlockID"] = blockId;
    if (name == L"Splitter") item[L"Type"] = L"Splitter";
    return item;
}

Json::Value BuildBlockMenu(const MarketTreeNode& node)
{
    Json::Value item = MakeBlockMenuItem(node.name, node.blockId);
    if (node.children.empty()) return item;
    Json::Value& menu = item[L"Menu"];
    menu = Json::Value(Json::arrayValue);
    for (const MarketTreeNode& child : node.children) menu.append(BuildBlockMenu(child));
    return item;
}
