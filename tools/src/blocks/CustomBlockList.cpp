#include "tools/blocks/CustomBlockList.h"

#include <climits>

#include "platform/afx/afxctrls.h"
#include "platform/format.h"
#include "platform/winuser.h"
#include "sdk/quote/Block.h"
#include "tools/shell/ZRToolsApp.h"

namespace zrtools {

CustomBlockList::CustomBlockList(CWnd& owner, CListBox& list, bool loadRaises, Hooks hooks)
    : m_owner(owner), m_list(list), m_loadRaises(loadRaises), m_hooks(std::move(hooks))
{
}

void CustomBlockList::Load()
{
    m_blockTable.clear();
    const auto data = BlockData();
    if (!data) return;
    for (const std::wstring& id : data->GetCustomBlockIds()) {
        const BlockRef block = data->FindBlock(id);
        if (!block) continue;
        const int number = GetBlockNo(block);
        if (m_loadRaises && number > m_highestBlockNo) m_highestBlockNo = number;
        m_blockTable[number] = block;
    }
}

void CustomBlockList::Fill()
{
    m_list.ResetContent();
    m_systemRowCount = 0;
    if (!BlockData()) return;
    for (const auto& [number, block] : m_blockTable) {
        const std::wstring id = block->GetIdentity();
        if (id == PositionBlockId || id == RecentViewBlockId) continue;
        InsertRow(-1, block->GetName(), number);
        if (m_hooks.listed) m_hooks.listed(block);
        if (IsSystemBlockNo(number)) ++m_systemRowCount;
        else if (number > m_highestBlockNo) m_highestBlockNo = number;
    }
    m_list.SetCurSel(0);
}

void CustomBlockList::InsertRow(int index, const std::wstring& text, int number)
{
    const int row = m_list.InsertString(index, text.c_str());
    if (row >= 0) m_list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<unsigned int>(number)));
}

int CustomBlockList::RowNumber(int row) const { return static_cast<int>(static_cast<unsigned int>(m_list.GetItemData(row))); }

std::wstring CustomBlockList::RowText(int row) const
{
    if (row < 0 || row >= m_list.GetCount()) return {};
    CString text;
    m_list.GetText(row, text);
    return text.GetString();
}

BlockRef CustomBlockList::BlockOfRow(int row) const
{
    if (row < 0 || row >= m_list.GetCount()) return {};
    const auto found = m_blockTable.find(RowNumber(row));
    return found == m_blockTable.end() ? BlockRef() : found->second;
}

BlockRef CustomBlockList::SelectedBlock() const { return BlockOfRow(m_list.GetCurSel()); }

void CustomBlockList::RefuseSystemBlock() const
{
    ::MessageBoxW(m_owner.GetSafeHwnd(), SystemBlockRefusal, L"提示", MB_OK | MB_ICONINFORMATION);
}

int CustomBlockList::SelectedUserRow() const
{
    const int row = m_list.GetCurSel();
    if (row < 0) return -1;
    if (!IsSystemBlockNo(RowNumber(row))) return row;
    RefuseSystemBlock();
    return -1;
}

int CustomBlockList::NextFreeNumber() const
{
    const auto data = BlockData();
    long long number = m_highestBlockNo;
    for (;;) {
        // A stored number at the top of the range would overflow: the free numbers are below.
        number = number >= INT_MAX ? UserBlockNoBase + 1 : number + 1;
        const int candidate = static_cast<int>(number);
        if (m_blockTable.count(candidate)) continue;
        if (data && data->FindBlock(CustomBlockIdPrefix + std::to_wstring(candidate))) continue;
        return candidate;
    }
}

void CustomBlockList::NewBlock()
{
    CZRToolsApp* app = CZRToolsApp::Instance();
    if (!app) return;
    const std::wstring name = app->AskBlockName(L"");
    if (name.empty()) return;
    const int number = NextFreeNumber();
    m_highestBlockNo = std::max(m_highestBlockNo, number);
    const BlockRef block = app->CreateCustomBlock(number, name);
    if (!block) return;
    m_blockTable[number] = block;
    InsertRow(-1, name, number);
    m_list.SetCurSel(m_list.GetCount() - 1);
    if (m_hooks.selectionMoved) m_hooks.selectionMoved();
}

void CustomBlockList::DeleteBlock()
{
    const int row = SelectedUserRow();
    if (row < 0) return;
    const int number = RowNumber(row);
    const std::wstring question = platform::FormatW(L"您确定要删除用户板块 \"%s\" 吗?", RowText(row).c_str());
    // Cancel is the default: a run nobody answers deletes nothing.
    if (::MessageBoxW(m_owner.GetSafeHwnd(), question.c_str(), L"提示", MB_OKCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2) != IDOK)
        return;
    const auto found = m_blockTable.find(number);
    const auto data = BlockData();
    if (found == m_blockTable.end() || !data) return;
    data->RemoveBlock(found->second->GetIdentity());
    m_blockTable.erase(found);
    m_list.DeleteString(static_cast<UINT>(row));
    const int count = m_list.GetCount();
    m_list.SetCurSel(row < count ? row : count - 1);
    if (m_hooks.selectionMoved) m_hooks.selectionMoved();
    Renumber();
    Load();
}

void CustomBlockList::RenameBlock()
{
    const int row = SelectedUserRow();
    if (row < 0) return;
    const int number = RowNumber(row);
    const BlockRef block = BlockOfRow(row);
    CZRToolsApp* app = CZRToolsApp::Instance();
    if (!block || !app) return;
    const std::wstring name = app->AskBlockName(block->GetName());
    if (name.empty()) return;
    // Saved with the next save of the custom blocks, as any other change of a name.
    block->SetName(name);
    m_list.DeleteString(static_cast<UINT>(row));
    InsertRow(row, name, number);
    m_list.SetCurSel(row);
}

void CustomBlockList::MoveBlock(Move move)
{
    const int row = m_list.GetCurSel();
    const int count = m_list.GetCount();
    if (row < 0) return;
    const bool upwards = move == Move::Top || move == Move::Up;
    if (upwards && row == m_systemRowCount) return;
    if (!upwards && row == count - 1) return;
    const int number = RowNumber(row);
    if (IsSystemBlockNo(number)) {
        RefuseSystemBlock();
        return;
    }
    const std::wstring text = RowText(row);
    m_list.DeleteString(static_cast<UINT>(row));
    int to = -1;
    switch (move) {
    case Move::Top: to = m_systemRowCount; break;
    case Move::Up: to = row - 1; break;
    case Move::Down: to = row + 1; break;
    case Move::Bottom: to = -1; break;
    }
    InsertRow(to, text, number);
    m_list.SetCurSel(to < 0 ? m_list.GetCount() - 1 : to);
    Renumber();
    Load();
}

void CustomBlockList::Renumber()
{
    int next = UserBlockNoBase + 1;
    for (int row = 0; row < m_list.GetCount(); ++row) {
        const int number = RowNumber(row);
        if (IsSystemBlockNo(number)) continue;
        const auto found = m_blockTable.find(number);
        if (found == m_blockTable.end()) continue;
        m_list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<unsigned int>(next)));
        SetBlockNo(found->second, next);
        ++next;
    }
    SaveBlocks();
}

}  // namespace zrtools
