/*
 * Builds a tree of market nodes from a sequence of walk callbacks, told apart by the "Function"
 * parameter. Node callbacks append to the current level, a down step enters the last node added
 * there, and an up step returns to its parent's level. The position is kept in two parallel
 * stacks, child indexes and parent ids, so both must change together. Callbacks must arrive in
 * walk order, because a node's parent follows from the position alone.
 */
#include "sdk/ui/MarketTree.h"

#include "sdk/json/json_helpers.h"
#include "sdk/json/reader.h"

namespace {

const std::wstring& Parameter(const std::map<std::wstring, std::wstring>& parameters, const std::wstring& key)
{
    // Static, so the returned reference stays valid after the call when the key is missing.
    static const std::wstring none;
    const auto found = parameters.find(key);
    return found == parameters.end() ? none : found->second;
}

// A text that does not parse, or a member that is no scalar, reads as an empty text.
std::wstring MemberText(const Json::Value& object, const std::wstring& name)
{
    const Json::Value& member = JsonGetMember(object, name);
    if (member.isObject() || member.isArray()) return {};
    return member.asString();
}

Json::Value ParseNodeJson(const std::wstring& text)
{
    Json::Value root;
    try {
        // A failed parse discards whatever was partly read into root and answers a null value, as
        // an exception does.
        if (!Json::Reader().parse(text, root, false)) return Json::Value();
    } catch (const std::exception&) {
        return Json::Value();
    }
    return root;
}

}  // namespace

void MarketTree::Do(Json::Value&, const std::map<std::wstring, std::wstring>& parameters)
{
    const std::wstring& function = Parameter(parameters, L"Function");
    if (function == L"OnBranchNode" || function == L"OnLeafNode" || function == L"OnRefNode") {
        const Json::Value node = ParseNodeJson(Parameter(parameters, L"JsonData"));
        AddNode(MemberText(node, L"Name"), function == L"OnBranchNode" ? std::wstring() : MemberText(node, L"BlockID"));
    } else if (function == L"OnSplitterNode") {
        AddNode(L"Splitter", {});
    } else if (function == L"OnDownLevel") {
        std::vector<MarketTreeNode>& level = CurrentLevel();
        if (level.empty()) return;
        // An index is stored rather than a pointer, because a later push_back can reallocate the
        // level and leave pointers into it dangling.
        m_path.push_back(level.size() - 1);
        m_parentIds.push_back(level.back().id);
    } else if (function == L"OnUpLevel") {
        if (m_path.empty()) return;
        m_path.pop_back();
        m_parentIds.pop_back();
    }
}

void MarketTree::Clear()
{
    roots.clear();
    nextId = 0;
    m_path.clear();
    m_parentIds.clear();
}

std::vector<MarketTreeNode>& MarketTree::CurrentLevel()
{
    std::vector<MarketTreeNode>* level = &roots;
    for (std::size_t depth = 0; depth < m_path.size(); ++depth) {
        // The caller emptied the nodes in the middle of a walk: go on from the deepest level left.
        if (m_path[depth] >= level->size()) {
            // Both stacks are cut to the same depth. With m_path {2, 0} and one root left, 2 >= 1
            // at depth 0 empties both, so the next node becomes a root with parent -1.
            m_path.resize(depth);
            m_parentIds.resize(depth);
            break;
        }
        level = &(*level)[m_path[depth]].children;
    }
    return *level;
}

void MarketTree::AddNode(const std::wstring& name, const std::wstring& blockId)
{
    std::vector<MarketTreeNode>& level = CurrentLevel();
    MarketTreeNode node;
    // Ids rise in the order nodes are added, across all levels, and restart at 0 after Clear.
    node.id = nextId++;
    node.name = name;
    node.blockId = blockId;
    node.parentId = m_parentIds.empty() ? -1 : m_parentIds.back();
    level.push_back(std::move(node));
}

// Searches depth first, a node before its children; the pointer holds only until the vectors
// containing the node change.
const MarketTreeNode* FindMarketTreeNode(std::int32_t id, const std::vector<MarketTreeNode>& nodes)
{
    for (const MarketTreeNode& node : nodes) {
        if (node.id == id) return &node;
        if (const MarketTreeNode* found = FindMarketTreeNode(id, node.children)) return found;
    }
    return nullptr;
}

MarketTreeNode* FindMarketTreeNode(std::int32_t id, std::vector<MarketTreeNode>& nodes)
{
    // Casting const away is sound here because the nodes came in as non-const.
    return const_cast<MarketTreeNode*>(FindMarketTreeNode(id, static_cast<const std::vector<MarketTreeNode>&>(nodes)));
}
