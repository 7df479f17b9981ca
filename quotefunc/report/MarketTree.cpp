/*
 * Builds the report's market menu as a tree from a stream of node callbacks. Do fills the work
 * node from the callback's JSON and appends a copy to the current level, while the down and up
 * callbacks lengthen and shorten the path that defines this level. The calls must therefore arrive
 * in tree order, with a node before its children. The finished tree is in roots, and
 * FindReportMarketNode finds a node in it by id.
 */
#include "report/MarketTree.h"

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/json_helpers.h"
#include "sdk/json/reader.h"
#include "sdk/quote/Block.h"

namespace zrfunc {
namespace {

constexpr const wchar_t* AllInstrumentsLeaf = L"所有品种";

// The static empty text outlives the call, so a reference can be returned for a missing key too.
const std::wstring& Parameter(const std::map<std::wstring, std::wstring>& parameters, const wchar_t* key)
{
    static const std::wstring none;
    const auto found = parameters.find(key);
    return found == parameters.end() ? none : found->second;
}

// Bad JSON, or a member that is missing or no text, reads as an empty text.
std::wstring MemberText(const std::wstring& json, const wchar_t* name)
{
    Json::Value root;
    try {
        if (!Json::Reader().parse(json, root, false) || !root.isObject()) return {};
    } catch (const std::exception&) {
        return {};
    }
    const Json::Value& member = JsonGetMember(root, name);
    return member.isString() ? member.asString() : std::wstring();
}

std::wstring ServiceBlockName(const std::wstring& blockId)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return {};
    const auto block = quotes->FindBlock(blockId);
    return block ? block->GetName() : std::wstring();
}

}  // namespace

MarketTree::MarketTree() : m_blockNames(ServiceBlockName) {}

MarketTree::MarketTree(BlockNameLookup blockNames) : m_blockNames(std::move(blockNames)) {}

void MarketTree::Do(Json::Value&, const std::map<std::wstring, std::wstring>& parameters)
{
    const std::wstring& function = Parameter(parameters, L"Function");
    const std::wstring& json = Parameter(parameters, L"JsonData");
    if (function == L"OnBranchNode") {
        m_work.id = nextId;
        m_work.name = MemberText(json, L"Name");
        // The work node is reused between callbacks, so values of the previous node have to be
        // cleared.
        m_work.allBlockName.clear();
        m_work.blockId.clear();
        Append();
    } else if (function == L"OnSplitterNode") {
        m_work.id = nextId;
        m_work.name = L"--";
        m_work.blockId.clear();
        Append();
    } else if (function == L"OnLeafNode" || function == L"OnRefNode") {
        m_work.id = nextId;
        m_work.name = MemberText(json, L"Name");
        m_work.blockId = MemberText(json, L"BlockID");
        ReportMarketNode* branch = Current();
        // The leaf for all instruments also names its branch: the block's name goes into the
        // parent's allBlockName. At root level there is no parent to receive it.
        if (branch && m_work.name == AllInstrumentsLeaf && m_blockNames) {
            const std::wstring blockName = m_blockNames(m_work.blockId);
            if (!blockName.empty()) branch->allBlockName = blockName;
        }
        Append();
    } else if (function == L"OnDownLevel") {
        std::vector<ReportMarketNode>& level = CurrentChildren();
        // The node appended last becomes the parent of what follows. On an empty level the path
        // stays as it is.
        if (!level.empty()) m_path.push_back(level.size() - 1);
    } else if (function == L"OnUpLevel") {
        ReportMarketNode* branch = Current();
        if (!branch) return;
        m_work = *branch;
        m_work.children.clear();
        // Back to the branch's own level, so that the next branch is its sibling.
        m_path.pop_back();
    }
}

void MarketTree::Clear()
{
    // nextId is not reset, so nodes added after a clear do not repeat earlier ids.
    roots.clear();
    m_path.clear();
}

ReportMarketNode* MarketTree::Current()
{
    std::vector<ReportMarketNode>* level = &roots;
    ReportMarketNode* node = nullptr;
    // The path holds indexes and not pointers, because an append can move the nodes of a level. An
    // index past the end cuts the path there, and the last valid node is returned.
    for (std::size_t depth = 0; depth < m_path.size(); ++depth) {
        if (m_path[depth] >= level->size()) {
            m_path.resize(depth);
            break;
        }
        node = &(*level)[m_path[depth]];
        level = &node->children;
    }
    return node;
}

std::vector<ReportMarketNode>& MarketTree::CurrentChildren()
{
    ReportMarketNode* node = Current();
    return node ? node->children : roots;
}

void MarketTree::Append()
{
    CurrentChildren().push_back(m_work);
    ++nextId;
}

// The search goes depth first. The returned pointer refers into the vectors and is valid until
// they change.
ReportMarketNode* FindReportMarketNode(std::int32_t id, std::vector<ReportMarketNode>& nodes)
{
    for (ReportMarketNode& node : nodes) {
        if (node.id == id) return &node;
        if (ReportMarketNode* found = FindReportMarketNode(id, node.children)) return found;
    }
    return nullptr;
}

}  // namespace zrfunc
