/*
 * Asks for the name of a new or renamed block and makes sure the result does not clash with a
 * custom block. The caller sets m_caption and m_blockName before running the dialog, and
 * OnInitDialog shows both. OnOK checks the edited text against the names in the service and, on a
 * clash, offers the numbered name from FreeBlockName. The accepted name ends up in m_blockName.
 */
#include "tools/blocks/DlgSelfBlockAdd.h"

#include <set>

#include "platform/format.h"
#include "platform/winuser.h"
#include "sdk/quote/Block.h"
#include "tools/blocks/CustomBlocks.h"

namespace zrtools {

namespace {

// The names of the custom blocks, in the service's order.
std::vector<std::wstring> CustomBlockNames()
{
    std::vector<std::wstring> names;
    const auto data = BlockData();
    // Without the service the list is empty, so any name then counts as free.
    if (!data) return names;
    for (const std::wstring& id : data->FindBlocks({ { L"板块分类", L"自定义板块" } }))
        if (const BlockRef block = data->FindBlock(id)) names.push_back(block->GetName());
    return names;
}

bool Taken(const std::wstring& name)
{
    for (const std::wstring& known : CustomBlockNames())
        if (known == name) return true;
    return false;
}

}  // namespace

std::wstring FreeBlockName(const std::wstring& name)
{
    const std::vector<std::wstring> names = CustomBlockNames();
    // The names are read once into a set, so trying many candidates does not query the service
    // again for each.
    const std::set<std::wstring> taken(names.begin(), names.end());
    // Numbering starts at 2 because the plain name stands for the first block. If X(2) is taken
    // and X(3) is not, the result is X(3). The loop ends because the set of taken names is finite.
    for (int n = 2;; ++n) {
        std::wstring candidate = platform::FormatW(L"%s(%d)", name.c_str(), n);
        if (!taken.count(candidate)) return candidate;
    }
}

CDlgSelfBlockAdd::CDlgSelfBlockAdd(CWnd* parent) { InitModalIndirect(&Template(), parent); }

const platform::DialogTemplate& CDlgSelfBlockAdd::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 169, 66, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t.Caption(L"新建自选板块").Font(L"宋体", 9);
        t.Control(-1, L"Static", L"自选板块名称：", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 150, 8);
        t.Control(NameEditId, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 20, 150, 12);
        t.Control(HintId, L"Static", L"*不超过5个汉字(11个字符)", WS_CHILD | SS_LEFT, 10, 35, 150, 8);
        t.Control(IDOK, L"Button", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 55, 45, 50, 14);
        t.Control(IDCANCEL, L"Button", L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 110, 45, 50, 14);
        return t;
    }();
    return dialog;
}

BOOL CDlgSelfBlockAdd::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetWindowText(m_caption.c_str());
    SetDlgItemText(NameEditId, m_blockName.c_str());
    return TRUE;
}

void CDlgSelfBlockAdd::OnOK()
{
    CString edited;
    GetDlgItemText(NameEditId, edited);
    const std::wstring text = edited.GetString();
    if (text.empty()) {
        ::MessageBoxW(GetSafeHwnd(), L"请输入名称！", m_caption.c_str(), MB_OK | MB_ICONINFORMATION);
        if (CWnd* edit = GetDlgItem(NameEditId)) edit->SetFocus();
        return;
    }
    // With no service there is nothing to check against: the dialog closes with OK and m_blockName
    // keeps its earlier value, not the edited text.
    if (!BlockData()) {
        CDialogEx::OnOK();
        return;
    }
    if (!Taken(text)) {
        m_blockName = text;
        CDialogEx::OnOK();
        return;
    }
    // Reached when the name is taken. On a rename, the unchanged name clashes with the block
    // itself, so the user is asked for another one instead of being offered a numbered copy.
    if (m_caption == RenameCaption && text == m_blockName) {
        ::MessageBoxW(GetSafeHwnd(), L"名称相同，请重新输入！", m_caption.c_str(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::wstring candidate = FreeBlockName(text);
    const std::wstring question =
        platform::FormatW(L"系统检测到已包含一个同名板块，新板块将被命名为\"%s\",是否继续?", candidate.c_str());
    // Cancelling the question keeps the dialog open with the typed text, and m_blockName is not
    // touched.
    if (::MessageBoxW(GetSafeHwnd(), question.c_str(), m_caption.c_str(), MB_OKCANCEL) != IDOK) return;
    m_blockName = candidate;
    CDialogEx::OnOK();
}

}  // namespace zrtools
