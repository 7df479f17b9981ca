/*
 * Reads the user market file into a tree of nodes and keeps that tree for building blocks, menu
 * JSON and visitor walks. The parser works from start, text and end events: a stack of pointers
 * tracks the open nodes, and a rule is assembled apart and handed to its leaf when its element
 * ends. The manager then takes the finished top-level nodes. Loading builds nothing by itself;
 * BuildAll has to follow to fill the blocks and the JSON tree. Market events later rebuild the
 * leaves whose rules name the market.
 */
#include "blocks/UserMarketMgr.h"

#include <mutex>

#include "blocks/BlockMgr.h"
#include "platform/paths.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/TextFormat.h"

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

const std::wstring FileInfoPath = L"/Root/FileInfo";

std::wstring Attribute(const Utility::XmlAttributes& attributes, const wchar_t* name)
{
    const auto found = attributes.find(name);
    return found == attributes.end() ? std::wstring() : found->second;
}

// The node walks recurse once per level; the reader stops at its depth limit instead.
void LogTooDeep(const std::wstring& path)
{
    // The message says the file nests too deeply and was not loaded; without a log service nothing
    // is recorded.
    if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(1, L"文件嵌套层数过多，未加载：" + path, L"", L"UserMarket");
}

}  // namespace

// ---- parser ----

UserMarketXMLParser::UserMarketXMLParser(BlockMgr& store)
    : m_store(store), m_root(std::make_unique<CUserMarketBranchNode>())
{
    // The root stays at the bottom of the stack, so a top-level node finds a branch to join, and a
    // size above 1 means that a node from the file is open.
    m_nodes.push_back(m_root.get());
}

UserMarketXMLParser::~UserMarketXMLParser() = default;

CUserMarketLeafNode* UserMarketXMLParser::CurrentLeaf() const
{
    return dynamic_cast<CUserMarketLeafNode*>(m_nodes.back());
}

void UserMarketXMLParser::OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int line,
                                         int column)
{
    // Read before the base class records the new element, so this is still the enclosing element's
    // name.
    const std::wstring parent = GetCurrentElementName();
    // Text piles up between events, so what was gathered before this element, such as whitespace,
    // has to go first.
    if (name == L"MenuName" || name == L"Name" || name == L"Code" || m_path == FileInfoPath) m_text.clear();

    if (name == L"Node") {
        // A Node outside a Nodes element pushes no entry, but its false is still recorded so that
        // its end event does not pop the enclosing node.
        const bool pushes = parent == L"Nodes";
        m_nodePushed.push_back(pushes);
        if (pushes) StartNode(attributes);
    } else if (name == L"Block" && parent == L"Node" && m_nodes.size() > 1 && m_nodes.back()) {
        if (auto* leaf = CurrentLeaf()) {
            leaf->Identity = Attribute(attributes, L"Identity");
            leaf->Title = Attribute(attributes, L"Title");
            leaf->SetGivenType(Attribute(attributes, L"Type"));
        } else if (auto* reference = dynamic_cast<CUserMarketBlockRefNode*>(m_nodes.back())) {
            reference->Identity = Attribute(attributes, L"Identity");
        }
    } else if (name == L"Rule" && parent == L"Rules" && m_nodes.size() > 1 && m_nodes.back()) {
        StartRule(attributes);
    } else if (name == L"Code" && parent == L"Rule" && m_rule) {
        const std::wstring category = Attribute(attributes, L"Category");
        // This can replace the kind StartRule chose: a MarketAndCode rule starts as CodeKind and
        // may become RegexKind here. It then keeps its GroupName but makes no second-level block.
        if (category == L"Wildcards") m_rule->Kind = UserMarketRule::CodeKind;
        if (category == L"Regex") m_rule->Kind = UserMarketRule::RegexKind;
    }
    CommonParser::OnStartElement(name, attributes, line, column);
}

// Pushes null for an unknown category and for a node nested in such a node, which keeps the stack
// in step with the end events. For example, a Leaf inside a Node of category "X" finds a null
// enclosing pointer, gets no object and pushes null as well.
void UserMarketXMLParser::StartNode(const Utility::XmlAttributes& attributes)
{
    CUserMarketBaseNode* enclosing = m_nodes.back();
    const std::wstring category = Attribute(attributes, L"Category");
    std::unique_ptr<CUserMarketBaseNode> node;
    if (enclosing) {
        if (category == L"Branch") node = std::make_unique<CUserMarketBranchNode>();
        if (category == L"Splitter") node = std::make_unique<CUserMarketSplitterNode>();
        if (category == L"Leaf") node = std::make_unique<CUserMarketLeafNode>(m_store);
        if (category == L"BlockRef") node = std::make_unique<CUserMarketBlockRefNode>();
    }
    // Taken before ownership moves on; the node itself stays put when the owning vector grows, so
    // the stack's pointer remains valid.
    CUserMarketBaseNode* current = node.get();
    if (node) {
        if (auto* branch = dynamic_cast<CUserMarketBranchNode*>(enclosing)) {
            branch->Children.push_back(std::move(node));
        } else {
            m_detached.push_back(std::move(node));
        }
    }
    m_nodes.push_back(current);
}

void UserMarketXMLParser::StartRule(const Utility::XmlAttributes& attributes)
{
    const std::wstring category = Attribute(attributes, L"Category");
    int kind = -1;
    if (category == L"Market") kind = UserMarketRule::MarketKind;
    if (category == L"MarketAndGroup") kind = UserMarketRule::GroupKind;
    if (category == L"MarketAndCode") kind = UserMarketRule::CodeKind;
    if (category == L"MarketAndVariety") kind = UserMarketRule::VarietyKind;
    m_rule.reset();
    // With no rule made, the Code element and the end event that follow find nothing to fill or
    // add.
    if (kind < 0) return;
    m_rule = std::make_unique<UserMarketRule>();
    m_rule->Kind = kind;
    m_rule->MarketID = WStringToInt(Attribute(attributes, L"MarketID"));
    const CUserMarketLeafNode* leaf = CurrentLeaf();
    if (kind == UserMarketRule::GroupKind) {
        m_rule->GroupCode = Attribute(attributes, L"GroupCode");
        m_rule->GroupName = Attribute(attributes, L"GroupName");
    }
    if (kind == UserMarketRule::CodeKind) m_rule->GroupName = Attribute(attributes, L"GroupName");
    if (kind == UserMarketRule::VarietyKind) m_rule->Variety = Attribute(attributes, L"Variety");
    // The title is copied now, so a Block element read after the rule would not reach it.
    if ((kind == UserMarketRule::GroupKind || kind == UserMarketRule::CodeKind) && leaf) m_rule->Title = leaf->Title;
}

void UserMarketXMLParser::OnEndElement(const std::wstring& name, int line, int column)
{
    // The base class goes first here, so the current name and path are the parent's again,
    // matching what the start handler saw.
    CommonParser::OnEndElement(name, line, column);
    if (name == L"Node") {
        if (!m_nodePushed.empty() && m_nodePushed.back() && m_nodes.size() > 1) m_nodes.pop_back();
        if (!m_nodePushed.empty()) m_nodePushed.pop_back();
        return;
    }
    if (m_path == FileInfoPath) {
        m_fileInfo[name] = m_text;
        return;
    }
    EndTextElement(name);
}

void UserMarketXMLParser::EndTextElement(const std::wstring& name)
{
    CUserMarketBaseNode* node = m_nodes.size() > 1 ? m_nodes.back() : nullptr;
    if (name == L"Rule") {
        CUserMarketLeafNode* leaf = node ? CurrentLeaf() : nullptr;
        // A rule joins the leaf only when complete; under a node that is no leaf it is dropped.
        if (leaf && m_rule) leaf->Rules.push_back(std::move(m_rule));
        m_rule.reset();
        return;
    }
    if (name == L"Code") {
        if (m_rule && GetCurrentElementName() == L"Rule") m_rule->CodePattern = m_text;
        return;
    }
    if (!node) return;
    if (name == L"MenuName") {
        node->Name = m_text;
    } else if (name == L"Name" && GetCurrentElementName() == L"Block") {
        if (auto* leaf = CurrentLeaf()) leaf->BlockName = m_text;
        if (auto* reference = dynamic_cast<CUserMarketBlockRefNode*>(node)) reference->BlockName = m_text;
    } else if (name == L"Name" && GetCurrentElementName() == L"Alias") {
        if (auto* leaf = CurrentLeaf()) leaf->Aliases.push_back(m_text);
    } else if (name == L"Rules") {
        // InferType depends on the order of the rules, so it waits until the whole list is read.
        if (auto* leaf = CurrentLeaf()) leaf->InferType();
    }
}

// Appended, since an XML reader may deliver one element's text in several pieces.
void UserMarketXMLParser::OnCharacterData(const std::wstring& text, int, int) { m_text += text; }

// Cuts the stack back to the root first, so that it keeps no pointers to nodes the caller now
// owns. Detached nodes stay behind and die with the parser.
std::vector<std::unique_ptr<CUserMarketBaseNode>> UserMarketXMLParser::TakeNodes()
{
    m_nodes.resize(1);
    return std::move(m_root->Children);
}

// ---- manager ----

CUserMarketMgr::CUserMarketMgr(BlockMgr& store) : m_store(store) {}

CUserMarketMgr& CUserMarketMgr::Instance()
{
    static CUserMarketMgr manager(BlockMgr::Instance());
    return manager;
}

std::wstring CUserMarketMgr::DefaultFilePath()
{
    return platform::JoinPath(platform::GetInstallRoot(), L"Cfg\\UserMarket.xml");
}

// Leaves m_tree alone, so GetTreeJson goes on returning the tree of the last BuildAll.
void CUserMarketMgr::Clear()
{
    Guard guard(m_lock);
    m_nodes.clear();
}

bool CUserMarketMgr::Load(const std::wstring& path)
{
    // Clear takes the same lock again on this thread, so the mutex has to be recursive.
    Guard guard(m_lock);
    Clear();
    UserMarketXMLParser parser(m_store);
    if (!parser.ParseFile(path)) {
        if (parser.StoppedTooDeep()) LogTooDeep(path);
        return false;
    }
    m_nodes = parser.TakeNodes();
    return true;
}

// Assembles the tree locally and replaces m_tree at the end. With no nodes, "Children" is a null
// value rather than an empty array.
void CUserMarketMgr::BuildAll()
{
    Guard guard(m_lock);
    Json::Value children;
    for (const auto& node : m_nodes) {
        node->Build();
        Json::Value object(Json::objectValue);
        node->ToJson(object);
        children.append(std::move(object));
    }
    Json::Value tree(Json::objectValue);
    tree[L"Type"] = L"Root";
    tree[L"Children"] = std::move(children);
    m_tree = std::move(tree);
}

Json::Value CUserMarketMgr::GetTreeJson() const
{
    Guard guard(m_lock);
    return m_tree;
}

void CUserMarketMgr::Walk(const Utility::Handle<Interface::DoI>& visitor)
{
    Guard guard(m_lock);
    for (const auto& node : m_nodes) node->Walk(visitor);
}

// Only blocks are refreshed: the JSON tree holds names and block ids, not instruments, so it stays
// correct.
void CUserMarketMgr::OnMarketChanged(int marketId)
{
    Guard guard(m_lock);
    for (const auto& node : m_nodes) node->OnMarketChanged(marketId);
}

void CUserMarketMgr::OnMarketsReinit(const std::set<int>& marketIds)
{
    Guard guard(m_lock);
    for (const auto& node : m_nodes) node->OnMarketsReinit(marketIds);
}

}  // namespace Veko
