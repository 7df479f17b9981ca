// The block list that the custom-block manager and the add-to-block dialog share: the table of
// custom blocks by number, the list box of their names (a row's item data is its number), and
// the block operations "新建板块", "删除板块", "板块改名" and the four moves, with their rules:
// system rows (numbers below 10000) refuse all of them; every deletion or move renumbers the
// user rows 10001, 10002, ... from the top and saves the custom blocks at once; identities never
// change. The recently viewed block and CUSTOM_BLOCK_DEF_POSITION are never listed.
//
// Threads: the user-interface thread, inside the owning dialog's modal loop.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "tools/blocks/CustomBlocks.h"

class CListBox;
class CWnd;

namespace zrtools {

class CustomBlockList {
public:
    enum class Move { Top, Up, Down, Bottom };
    struct Hooks {
        // Each block as the list takes it in.
        std::function<void(const BlockRef&)> listed;
        // After a creation or a deletion changed the selected row.
        std::function<void()> selectionMoved;
    };

    // `loadRaises`: whether loading the table raises the highest number (the manager's does;
    // the add-to-block dialog's only listing does).
    CustomBlockList(CWnd& owner, CListBox& list, bool loadRaises, Hooks hooks = {});

    // Rebuilds the table from the service's custom blocks.
    void Load();
    // Lists the table's blocks in ascending number and selects row 0; nothing without the
    // service.
    void Fill();

    void NewBlock();
    void DeleteBlock();
    void RenameBlock();
    void MoveBlock(Move move);

    // The block of a row by its number; empty for no row or a number not in the table.
    BlockRef BlockOfRow(int row) const;
    BlockRef SelectedBlock() const;
    std::wstring RowText(int row) const;

    const std::map<int, BlockRef>& Table() const { return m_blockTable; }
    int HighestBlockNo() const { return m_highestBlockNo; }
    int SystemRowCount() const { return m_systemRowCount; }

private:
    void Renumber();
    // Past the highest number, skipping numbers in the table and those whose identity names a
    // block already: renumbered blocks keep the identity made from their first number.
    int NextFreeNumber() const;
    void RefuseSystemBlock() const;
    // The selected row when it is a user block's; a system row is refused. -1 otherwise.
    int SelectedUserRow() const;
    int RowNumber(int row) const;
    void InsertRow(int index, const std::wstring& text, int number);

    CWnd& m_owner;
    CListBox& m_list;
    bool m_loadRaises;
    Hooks m_hooks;
    std::map<int, BlockRef> m_blockTable;
    int m_highestBlockNo { UserBlockNoBase };
    int m_systemRowCount { 0 };
};

}  // namespace zrtools
