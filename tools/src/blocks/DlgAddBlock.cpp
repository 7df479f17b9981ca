/*
 * Lets the user pick one block from a list gathered from the market tree, the custom blocks and
 * three heading searches. OnInitDialog collects the blocks into m_blocks and adds one list row per
 * block in the same order. OnOK uses the selected row as an index into m_blocks, so the two must
 * stay parallel. The caller reads the choice from the identity and name kept there.
 */
#include "tools/blocks/DlgAddBlock.h"

#include "sdk/quote/Block.h"
#include "sdk/util/DpiScale.h"
#include "tools/blocks/BlockDialogParts.h"

namespace zrtools {

BEGIN_MESSAGE_MAP(CDlgAddBlock, CDialogEx)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgAddBlock::CDlgAddBlock(CWnd* parent) { InitModalIndirect(&Template(), parent); }

const platform::DialogTemplate& CDlgAddBlock::Template()
{
    // Static because InitModalIndirect is given a pointer to it, which must still be valid when
    // the dialog is run later.
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t = BlockDialogTemplate(TemplateId, L"添加板块", 319, 217);
        t.Control(IDOK, L"Button", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 266, 198, 50, 15);
        t.Control(BlockListId, L"ListBox", L"", BlockListStyle | WS_HSCROLL, 5, 5, 310, 189);
        return t;
    }();
    return dialog;
}

void CDlgAddBlock::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, BlockListId, m_list);
}

void CDlgAddBlock::Append(const BlockRef& block)
{
    if (block) m_blocks.push_back(block);
}

void CDlgAddBlock::CollectTreeBlocks(const std::vector<MarketTreeNode>& nodes)
{
    const auto data = BlockData();
    for (const MarketTreeNode& node : nodes) {
        // A node with children counts as a heading: its own block is not looked up, and its leaves
        // are taken depth first in its place.
        if (!node.children.empty()) {
            CollectTreeBlocks(node.children);
            continue;
        }
        if (node.name.empty() || node.name == L"Splitter" || !data) continue;
        const BlockRef block = data->FindBlock(node.blockId);
        if (block && !block->GetName().empty()) m_blocks.push_back(block);
    }
}

BOOL CDlgAddBlock::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_blocks.clear();
    if (const auto data = BlockData()) {
        const Veko::Utility::Handle<MarketTree> tree(new MarketTree);
        data->SetUserMarketListener(Veko::Utility::Handle<Veko::Utility::Shared>(tree));
        // The roots are read straight after the listener call, so the tree has to be filled by the
        // time that call returns.
        CollectTreeBlocks(tree->roots);
        std::vector<std::wstring> ids = data->GetCustomBlockIds();
        for (const wchar_t* heading : { L"地域", L"行业", L"主题" }) {
            const std::vector<std::wstring> column = data->FindBlocks({ { L"栏目抬头", heading } });
            ids.insert(ids.end(), column.begin(), column.end());
        }
        for (const std::wstring& id : ids) Append(data->FindBlock(id));
    }
    m_list.ResetContent();
    m_list.SetItemHeight(0, static_cast<UINT>(ScaleY(20)));
    for (const BlockRef& block : m_blocks) m_list.AddString(block->GetName().c_str());
    m_list.SetCurSel(0);
    return TRUE;
}

void CDlgAddBlock::OnOK()
{
    // GetCurSel gives -1 when no row is selected. The dialog then still closes with OK, and the
    // chosen identity and name keep their earlier values.
    const int row = m_list.GetCurSel();
    if (row >= 0 && row < static_cast<int>(m_blocks.size())) {
        m_chosenIdentity = m_blocks[row]->GetIdentity();
        m_chosenName = m_blocks[row]->GetName();
    }
    CDialogEx::OnOK();
}

void CDlgAddBlock::OnSize(UINT, int cx, int cy)
{
    Default();
    // WM_SIZE can arrive before DoDataExchange has attached the list, and there is nothing to lay
    // out then.
    if (!m_list.GetSafeHwnd()) return;
    const int listHeight = cy - ScaleY(25);
    m_list.MoveWindow(0, 0, cx, listHeight);
    CWnd* ok = GetDlgItem(IDOK);
    if (!ok) return;
    RECT button {};
    ok->GetWindowRect(&button);
    const int width = button.right - button.left;
    // The button takes the strip left below the list. With no DPI scaling and cy = 325, the list
    // is 300 high, and the button starts at 302 and is 23 high.
    const int top = listHeight + ScaleY(2);
    ok->MoveWindow(cx - width, top, width, cy - top);
}

}  // namespace zrtools
