#include "frame/panels/VarietyTreeFill.h"

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/quote/Block.h"

namespace {

using Veko::Interface::BaseQuoteDataSvcI;

constexpr const wchar_t* CustomRoot = L"自定义板块";
constexpr const wchar_t* AllVarieties = L"所有品种";
constexpr std::array<const wchar_t*, 3> SectionRoots { L"地域板块", L"行业板块", L"主题板块" };
constexpr std::array<const wchar_t*, 3> SectionColumns { L"地域", L"行业", L"主题" };

bool HiddenLeaf(const MarketTreeNode& node)
{
    return node.name.empty() || node.name == L"Splitter" || node.name.find(L"套利") != std::wstring::npos;
}

bool HoldsStocks(BaseQuoteDataSvcI& service, const std::wstring& identity)
{
    const auto block = service.FindBlock(identity);
    return block && !block->GetStocks().empty();
}

void InsertNodes(const std::vector<MarketTreeNode>& nodes, HTREEITEM parent, bool topLevel, const VarietyInsert& insert)
{
    for (const MarketTreeNode& node : nodes) {
        if (!node.children.empty()) {
            const HTREEITEM item = insert(node.name, VarietyTreeContent::FoldedGroup, parent, node.blockId);
            InsertNodes(node.children, item, false, insert);
            continue;
        }
        if (HiddenLeaf(node)) continue;
        insert(node.name, topLevel ? VarietyTreeContent::TopBlock : VarietyTreeContent::InnerBlock, parent, node.blockId);
    }
}

}  // namespace

void FillVarietyTree(BaseQuoteDataSvcI& service, VarietyTreeContent& content, const VarietyInsert& insert)
{
    content.customBlockIds = service.GetCustomBlockIds();
    for (std::size_t k = 0; k < SectionColumns.size(); ++k)
        content.sectionBlockIds[k] = service.FindBlocks({ { L"栏目抬头", SectionColumns[k] } });
    Veko::Utility::Handle<MarketTree> tree(new MarketTree);
    service.SetUserMarketListener(tree);
    content.marketNodes = tree->roots;
    for (MarketTreeNode& node : content.marketNodes)
        if (!node.children.empty() && node.children.front().name == AllVarieties) node.blockId = node.children.front().blockId;
    InsertNodes(content.marketNodes, TVI_ROOT, true, insert);

    const HTREEITEM custom = insert(CustomRoot, VarietyTreeContent::FoldedGroup, TVI_ROOT, L"");
    for (const std::wstring& identity : content.customBlockIds)
        if (const auto block = service.FindBlock(identity)) insert(block->GetName(), VarietyTreeContent::InnerBlock, custom, identity);

    if (content.marketNodes.empty()) return;
    for (std::size_t k = 0; k < SectionRoots.size(); ++k) {
        HTREEITEM root {};
        for (const std::wstring& identity : content.sectionBlockIds[k]) {
            if (!HoldsStocks(service, identity)) continue;
            if (!root) root = insert(SectionRoots[k], VarietyTreeContent::FoldedGroup, TVI_ROOT, L"");
            insert(service.FindBlock(identity)->GetName(), VarietyTreeContent::InnerBlock, root, identity);
        }
    }
}
