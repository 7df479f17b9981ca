/*
 * Builds a dialog's panel tree from layout text, keeps the root panel as large as the client area
 * and records which group each window belongs to. ParsePanels starts ParseNode, which recurses
 * through ParseSubPanel; a leaf with a module entry ends in MakeLeaf, which passes it to
 * ParsePanelsResultProcess. InitPanel makes the root and takes one use of the cursor hook, and
 * ReleasePanels gives both back. The group tables are guarded by m_lock, while the panel tree is
 * used without it.
 */
#include "controls/VkDlgGroup.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "panels/LayoutText.h"

namespace {

// Adding, finding, setting and deleting all go through this conversion, so that one window gives
// one key.
long WindowKey(HWND window) { return static_cast<long>(window.value); }

}  // namespace

// What one parse carries down the tree. The module entries are looked up once: a text of many
// leaves would otherwise walk the module text once per leaf.
struct CVkDlgGroup::Parse {
    // Held by reference, so a Parse must not outlive the ParsePanels call that made it.
    const Json::Value& config;
    long param;
    void* data1;
    void* data2;
    std::unordered_set<int> entries;
};

BEGIN_MESSAGE_MAP(CVkDlgGroup, CVkDlg)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_DESTROY()
ON_MESSAGE(CVkPanel::IsPanelWndMsg, OnIsPanelWnd)
ON_MESSAGE(CVkPanel::SetPanelCursorMsg, OnSetPanelCursor)
END_MESSAGE_MAP()

CVkDlgGroup::CVkDlgGroup(UINT templateId, CWnd* parent) : CVkDlg(templateId, parent) {}

CVkDlgGroup::~CVkDlgGroup()
{
    {
        // The inner block ends the lock before ReleasePanels tears the tree down.
        std::lock_guard lock(m_lock);
        m_mapWndGroup.clear();
    }
    ReleasePanels();
}

// Runs from OnDestroy and again from the destructor; the second call finds no root and does
// nothing. The flag pairs one UnCursorHook with the one SetCursorHook.
void CVkDlgGroup::ReleasePanels()
{
    if (!m_pRootPanel) return;
    if (m_bCursorHooked) CVkPanel::UnCursorHook();
    m_bCursorHooked = false;
    m_pRootPanel.reset();
}

BOOL CVkDlgGroup::OnInitDialog()
{
    CVkDlg::OnInitDialog();
    InitPanel();
    return TRUE;
}

void CVkDlgGroup::InitPanel()
{
    // No parent marks the root. It gets its rectangle at once because a later SetType lays out new
    // sub-panels from it.
    m_pRootPanel = std::make_unique<CVkPanel>(this, nullptr);
    MovePanel();
    if (!m_bCursorHooked) CVkPanel::SetCursorHook();
    m_bCursorHooked = true;
    m_pRootPanel->SetBkColor(0);
    m_pRootPanel->EnableDrawBk(true);
}

void CVkDlgGroup::MovePanel()
{
    // WM_SIZE can arrive before InitPanel has made the root.
    if (!m_pRootPanel || !m_hWnd) return;
    RECT client {};
    GetClientRect(&client);
    m_pRootPanel->MovePanel(&client);
}

// Appends to both texts, so the caller passes empty ones to get this tree alone.
int CVkDlgGroup::Panel2Str(CString& structure, CString& modules)
{
    CVkPanel::Panel2Str(m_pRootPanel.get(), structure, modules);
    return 0;
}

// Returns 1 when the text is read and 0 when it is refused; a refusal part way leaves the panels
// built so far in place.
int CVkDlgGroup::ParsePanels(const Json::Value& config, const CString&, const CString& structure, const CString& modules,
                             CVkPanel* panel, long param, void* data1, void* data2)
{
    Parse parse { config, param, data1, data2,
                  zrctrls::layout::ModuleEntryNumbers(std::wstring_view(modules.GetString(), modules.GetLength())) };
    return ParseNode(parse, std::wstring_view(structure.GetString(), structure.GetLength()), panel, 0);
}

// With "C1,(C2)" after the head's comma, the first sub-panel is read at 0 and sets `after` to 1,
// the next comma is found at 2, and the second is read from the parenthesis at 3.
int CVkDlgGroup::ParseNode(Parse& parse, std::wstring_view text, CVkPanel* panel, int depth)
{
    namespace layout = zrctrls::layout;
    // The starting panel has depth 0, so nodes down to depth 64 are read.
    if (!panel || depth > layout::MaxNesting) return 0;
    if (text.empty()) {
        panel->SetType(CVkPanel::KindEmpty, 0);
        return 1;
    }
    if (layout::IsLeafMark(text[0])) {
        const int number = layout::LeafNumber(text);
        if (number < 1) return 0;
        // A leaf without a module entry is no error: its panel stays as it was and the parse goes
        // on.
        if (parse.entries.count(number)) MakeLeaf(parse.config, number, panel, parse.param, parse.data1, parse.data2);
        return 1;
    }
    int type = 0;
    double position = 0;
    // Read numbers go into integer geometry: what is no finite number is refused.
    if (!layout::ReadSplitHead(text, type, position) || !std::isfinite(position)) return 0;
    // SetType creates both sub-panels that are filled below. It also accepts empty and leaf types,
    // hence the test of Kind() two lines on.
    const bool set = panel->SetType(type, position);
    const std::size_t comma = text.find(L',');
    if (comma == std::wstring_view::npos || !set || panel->Kind() < CVkPanel::KindFixed) return 0;

    const std::wstring_view rest = text.substr(comma + 1);
    std::size_t after = 0;
    const int first = ParseSubPanel(parse, rest, layout::SkipSpaces(rest, 0), panel->m_pPanel1, depth, after);
    if (!first) return 0;
    // Searching from `after` skips the commas inside the first sub-panel's parentheses. A split
    // with only one sub-panel text is accepted.
    const std::size_t next = rest.find(L',', after);
    if (next == std::wstring_view::npos) return first;
    return ParseSubPanel(parse, rest, layout::SkipSpaces(rest, next + 1), panel->m_pPanel2, depth, after);
}

int CVkDlgGroup::ParseSubPanel(Parse& parse, std::wstring_view text, std::size_t at, CVkPanel* panel, int depth,
                               std::size_t& after)
{
    namespace layout = zrctrls::layout;
    if (at >= text.size()) return 0;
    if (text[at] == L'(') {
        const std::size_t close = layout::MatchingParen(text, at);
        if (close == std::wstring_view::npos) return 0;
        after = close + 1;
        return ParseNode(parse, text.substr(at + 1, close - at - 1), panel, depth + 1);
    }
    if (!layout::IsLeafMark(text[at])) return 0;
    // One past the mark is enough, since the caller looks for the next comma from there;
    // LeafNumber stops at the end of the digits.
    after = at + 1;
    return ParseNode(parse, text.substr(at), panel, depth + 1);
}

// Returns 1 whether or not the entry was found, so the result does not tell if a leaf was made.
int CVkDlgGroup::ReadContainerModules(const Json::Value& config, const CString&, const CString& modules, int number,
                                      CVkPanel* panel, long param, void* data1, void* data2)
{
    if (modules.IsEmpty() || !panel) return 1;
    if (zrctrls::layout::HasModuleEntry(std::wstring_view(modules.GetString(), modules.GetLength()), number))
        MakeLeaf(config, number, panel, param, data1, data2);
    return 1;
}

void CVkDlgGroup::MakeLeaf(const Json::Value& config, int number, CVkPanel* panel, long param, void* data1, void* data2)
{
    // The entry's own fields are not read back: the leaf starts with zeros, no function text
    // and group 1, and a derived dialog may read the entry itself.
    panel->SetType(CVkPanel::KindLeaf, 0);
    panel->m_nContainerNo = number;
    panel->m_nContainerType = 0;
    panel->m_nContainerParam = 0;
    panel->SetFuncStr(CString());
    panel->m_nGroupID = 1;
    m_nMaxModuleNo = std::max(m_nMaxModuleNo, number);
    // Called last, so that the callee sees the leaf with its fields set. Its result is not used.
    ParsePanelsResultProcess(config, param, 0, panel, 0, CString(), 1, 1, data1, data2);
}

long CVkDlgGroup::ParsePanelsResultProcess(const Json::Value&, long, int, CVkPanel*, int, const CString&, int, long,
                                           void*, void*)
{
    return 1;
}

void CVkDlgGroup::AddGroupInfo(int group, const tagView& view)
{
    if (group < 0 || group >= GroupCount) return;
    std::lock_guard lock(m_lock);
    m_nMaxGroup = std::max(m_nMaxGroup, group);
    m_viewGroups[group].InsertVct(view);
    const HWND window = view.pView ? view.pView->GetSafeHwnd() : HWND();
    // emplace keeps an earlier number: a window first added to group 2 and then to 5 still answers
    // 2, while SetGroupID overwrites.
    m_mapWndGroup.emplace(WindowKey(window), group);
}

// Empties the group's views only; the window map and m_nMaxGroup stay.
void CVkDlgGroup::ResetGroupInfo(int group)
{
    if (group < 0 || group >= GroupCount) return;
    std::lock_guard lock(m_lock);
    m_viewGroups[group].Reset();
}

void CVkDlgGroup::ResetAllGroupInfo()
{
    std::lock_guard lock(m_lock);
    for (CViewGroup& views : m_viewGroups) views.Reset();
}

long CVkDlgGroup::GetGroupID(HWND window)
{
    std::lock_guard lock(m_lock);
    const auto found = m_mapWndGroup.find(WindowKey(window));
    return found == m_mapWndGroup.end() ? DefaultGroup : found->second;
}

void CVkDlgGroup::SetGroupID(HWND window, long group)
{
    std::lock_guard lock(m_lock);
    m_mapWndGroup[WindowKey(window)] = group;
}

void CVkDlgGroup::DelGroupID(HWND window)
{
    std::lock_guard lock(m_lock);
    m_mapWndGroup.erase(WindowKey(window));
}

void CVkDlgGroup::OnSize(UINT type, int cx, int cy)
{
    CVkDlg::OnSize(type, cx, cy);
    MovePanel();
}

void CVkDlgGroup::OnPaint()
{
    // Made even without a root: CPaintDC validates the update region, and without that WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    if (m_pRootPanel) m_pRootPanel->Draw(dc);
}

void CVkDlgGroup::OnDestroy()
{
    CResizableDialog::OnDestroy();
    ReleasePanels();
}

// The answer 1 marks this window as a panel host; CVkPanel asks for it before it sends
// SetPanelCursorMsg.
LRESULT CVkDlgGroup::OnIsPanelWnd(WPARAM, LPARAM) { return 1; }

LRESULT CVkDlgGroup::OnSetPanelCursor(WPARAM wParam, LPARAM lParam)
{
    return m_pRootPanel ? m_pRootPanel->OnSetCursor(wParam, lParam) : 0;
}
