// The user market: "UserMarket.xml" read into a tree of nodes, the leaves' blocks built into the
// block store, the tree kept as JSON for the market menus, and walks for visitors.
//
// Threads: any thread. Every operation holds the manager's lock throughout, visitors' Do
// included; building takes the block store's lock, the table lock and blocks' locks inside it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "blocks/UserMarketNodes.h"
#include "sdk/core/RecMutex.h"
#include "sdk/xml/common_parser.h"

namespace Veko {

class UserMarketXMLParser : public Utility::CommonParser {
public:
    explicit UserMarketXMLParser(BlockMgr& store);
    ~UserMarketXMLParser() override;

    void OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int line,
                        int column) override;
    void OnEndElement(const std::wstring& name, int line, int column) override;
    void OnCharacterData(const std::wstring& text, int line, int column) override;

    // The top-level nodes read so far; the parser gives them up.
    std::vector<std::unique_ptr<CUserMarketBaseNode>> TakeNodes();
    const Json::Value& FileInfo() const { return m_fileInfo; }

private:
    void StartNode(const Utility::XmlAttributes& attributes);
    void StartRule(const Utility::XmlAttributes& attributes);
    void EndTextElement(const std::wstring& name);
    CUserMarketLeafNode* CurrentLeaf() const;

    BlockMgr& m_store;
    std::wstring m_text;
    Json::Value m_fileInfo { Json::objectValue };
    // The bottom entry is the root; a null entry is a node whose contents take no effect.
    std::unique_ptr<CUserMarketBranchNode> m_root;
    std::vector<CUserMarketBaseNode*> m_nodes;
    // Per open "Node" element: whether it pushed an entry.
    std::vector<bool> m_nodePushed;
    // Nodes whose enclosing node is no branch: owned here, in no tree.
    std::vector<std::unique_ptr<CUserMarketBaseNode>> m_detached;
    std::unique_ptr<UserMarketRule> m_rule;
};

class CUserMarketMgr {
public:
    explicit CUserMarketMgr(BlockMgr& store);

    // Made on first use over the process's block store.
    static CUserMarketMgr& Instance();

    // The configuration folder's "UserMarket.xml".
    static std::wstring DefaultFilePath();

    void Clear();
    // False, with no nodes, when the file is missing or malformed.
    bool Load(const std::wstring& path);
    void BuildAll();
    Json::Value GetTreeJson() const;
    void Walk(const Utility::Handle<Interface::DoI>& visitor);
    void OnMarketChanged(int marketId);
    void OnMarketsReinit(const std::set<int>& marketIds);

private:
    BlockMgr& m_store;
    std::vector<std::unique_ptr<CUserMarketBaseNode>> m_nodes;
    Json::Value m_tree;
    mutable Utility::RecMutex m_lock;
};

}  // namespace Veko
