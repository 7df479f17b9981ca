/*
 * Shows a modeless tree of indicators by group and applies the picked one to the windows of
 * whoever opened it. Open creates the window when there is none, which runs OnInitDialog to fill
 * the tree and m_names, and then stores the target. OK and a double click both go through Apply,
 * which turns the selected text back into a name and sends it to the target and its windows. The
 * target is a plain pointer, so it must call ForgetTarget before it goes away.
 */
#include "charts/trendindex/DlgIndexTree.h"

#include "platform/afx/afxmsg.h"
#include "platform/commctrl.h"
#include "platform/commctrl_treeview.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"
#include "platform/winuser_controls.h"
#include "sdk/component/Do2I.h"
#include "sdk/json/value.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/window/ContentWindowI.h"

namespace zrgraph {

namespace {

const platform::DialogTemplate* IndexTreeTemplate()
{
    // Built on the first call and kept until the process ends, because m_lpDialogTemplate goes on
    // pointing at it and Open may create a window from it again.
    static const platform::DialogTemplate* const made = [] {
        auto* t = new platform::DialogTemplate(IndexTreeTemplateId, 205, 317,
                                               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t->Caption(L"请选择指标").Font(L"宋体", 11);
        t->Control(CDlgIndexTree::IdTree, WC_TREEVIEWW, L"",
                   WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 3, 3,
                   199, 293);
        t->Control(IDOK, L"BUTTON", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 99, 299, 50, 14);
        t->Control(IDCANCEL, L"BUTTON", L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 152, 299, 50, 14);
        return t;
    }();
    return made;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgIndexTree, CDialogEx)
    ON_BN_CLICKED(IDOK, OnOKClicked)
    ON_NOTIFY(NM_DBLCLK, CDlgIndexTree::IdTree, OnTreeDoubleClick)
END_MESSAGE_MAP()

CDlgIndexTree::CDlgIndexTree() : CDialogEx(IndexTreeTemplateId, nullptr), m_catalogue([] { return BuildIndicatorGroups(); })
{
    m_lpDialogTemplate = IndexTreeTemplate();
}

CDlgIndexTree::~CDlgIndexTree()
{
    // The window has to go while this class is still whole; in the base destructor its overrides
    // would no longer be reached.
    if (::IsWindow(m_hWnd)) DestroyWindow();
}

void CDlgIndexTree::Open(IndexTreeTargetI* target)
{
    if (!::IsWindow(m_hWnd)) {
        if (!CreateIndirect(IndexTreeTemplate(), nullptr)) return;
        ::SetParent(m_hWnd, ::GetDesktopWindow());
        CenterWindow();
    }
    // Set on each successful Open, so a dialog that is already showing simply changes over to the
    // new target.
    m_target = target;
    ShowWindow(SW_SHOW);
}

void CDlgIndexTree::ForgetTarget(const IndexTreeTargetI* target)
{
    if (m_target == target) m_target = nullptr;
}

void CDlgIndexTree::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdTree, m_tree);
}

BOOL CDlgIndexTree::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_images.DeleteImageList();
    m_images.Create(20, 20, ILC_COLOR24 | ILC_MASK, 2, 1);
    const std::wstring file = GetSkinFileOnDisk(L"导航栏", L"导航栏树图标");
    if (!file.empty()) {
        const HBITMAP bitmap = ::LoadImageW(HINSTANCE(), file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
        m_icons.DeleteObject();
        // Add cuts the bitmap into images 20 pixels wide, with white as the transparent colour.
        // Groups use image 1 and indicators image 4, counted from 0, so the strip needs at least
        // five.
        if (bitmap && m_icons.Attach(bitmap)) m_images.Add(&m_icons, RGB(255, 255, 255));
    }
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);

    // A window made again gets a fresh tree and map.
    m_names.clear();
    const IndicatorGroupMap groups = m_catalogue ? m_catalogue() : IndicatorGroupMap();
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        const HTREEITEM parent = m_tree.InsertItem(group->first.c_str(), 1, 1, TVI_ROOT, TVI_LAST);
        for (const auto& [name, description] : group->second) {
            const std::wstring text = name + description;
            m_names[text] = name;
            m_tree.InsertItem(text.c_str(), 4, 4, parent, TVI_LAST);
        }
    }
    return TRUE;
}

void CDlgIndexTree::Apply(bool fromOk)
{
    const HTREEITEM caret = m_tree.GetSelectedItem();
    const std::wstring text = caret ? std::wstring(m_tree.GetItemText(caret).GetString()) : std::wstring();
    const auto found = m_names.find(text);
    // A group heading has no entry of its own in m_names, so choosing one gives an empty name and
    // OK leaves the dialog open.
    m_chosen = found == m_names.end() ? std::wstring() : found->second;
    if (!m_target || m_chosen.empty()) return;
    if (fromOk) ShowWindow(SW_HIDE);

    const int index = m_target->IndexTreeSubGraph();
    Json::Value params(Json::objectValue);
    params[L"Function"] = L"ChangeTechIndex";
    params[L"Identity"] = m_chosen;
    if (index > 0) params[L"SubGraphIdx"] = index;
    // The target may go while its windows switch; hold what it answered.
    IndexTreeTargetI* const target = m_target;
    for (const auto& [first, second] : target->IndexTreeWindowPairs()) {
        // ForgetTarget can run inside Do and clear m_target; the comparison then stops the loop
        // before the next pair calls the target.
        if (m_target != target) break;
        target->SetIndexTreeIndicator(m_chosen);
        for (const auto& window : { first, second }) {
            if (const auto commands = Veko::Utility::Handle<Veko::Interface::Do2I>::DynamicCast(window))
                commands->Do(params);
        }
    }
    // OK ends the session, while a double click keeps the target so that further indicators can be
    // tried.
    if (fromOk) m_target = nullptr;
}

void CDlgIndexTree::OnOKClicked() { Apply(true); }

void CDlgIndexTree::OnTreeDoubleClick(NMHDR*, LRESULT* result)
{
    Apply(false);
    if (result) *result = 0;
}

CDlgIndexTree& GetIndexTreeDialog()
{
    static CDlgIndexTree* const dialog = new CDlgIndexTree;
    return *dialog;
}

}  // namespace zrgraph
