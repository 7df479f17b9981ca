// Special blocks: the server-prepared instrument groups of the block directory ("Cfg/Block").
//
// "block.ini" lists the blocks by category (section); each block's instruments lie in an INI
// file of its own, one section named by the block's display name, lines "key=market,code".
// "1000.ini" holds the fixed block "Special_1000" ("国内期货主力"). Loaded blocks of the
// categories "地域", "行业" and "主题" become leaves of the special-block tree.
//
// Threads: loads run under the block store's lock (BlockMgr::LoadBlockDirectory); a block file
// holds its own lock while it loads, then takes the table lock and a market's items lock. The
// tree's lock guards its leaf lists and the tree; readers get copies.
#pragma once

#include <string>

#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace Veko {

class BlockMgr;

class SpecialBlockTree {
public:
    static SpecialBlockTree& Instance();

    // Empties the three leaf lists.
    void ClearLeaves();
    // A leaf of a block of the category; other categories add nothing.
    void AddLeaf(const std::wstring& category, const std::wstring& blockId, const std::wstring& name);
    // The tree becomes the three branches with copies of their leaf lists.
    void Build();
    Json::Value Get() const;

private:
    Json::Value m_regional;
    Json::Value m_industry;
    Json::Value m_theme;
    Json::Value m_tree;
    mutable Utility::RecMutex m_lock;
};

class SpecialBlockFile {
public:
    SpecialBlockFile(BlockMgr& store, SpecialBlockTree& tree) : m_store(store), m_tree(tree) {}

    void Set(const std::wstring& name, const std::wstring& blockId, const std::wstring& category);
    // Makes or refreshes the block from the file; a missing file changes nothing.
    void Load(const std::wstring& path);

    std::wstring Name;
    std::wstring BlockID;
    std::wstring Category;

private:
    BlockMgr& m_store;
    SpecialBlockTree& m_tree;
    Utility::RecMutex m_lock;
};

class SpecialBlocks {
public:
    SpecialBlocks(BlockMgr& store, SpecialBlockTree& tree) : m_store(store), m_tree(tree) {}
    virtual ~SpecialBlocks() = default;

    // Every block that "block.ini" lists.
    void LoadIndex(const std::wstring& folder);
    void LoadIndexSection(const std::wstring& folder, const std::wstring& section);
    void LoadBlockFile(const std::wstring& folder, const std::wstring& category, const std::wstring& blockId,
                       const std::wstring& name, const std::wstring& fileName);

private:
    BlockMgr& m_store;
    SpecialBlockTree& m_tree;
};

}  // namespace Veko
