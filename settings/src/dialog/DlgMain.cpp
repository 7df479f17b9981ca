/*
 * Runs the settings dialog: a tree on the left picks a page, and one of two container dialogs,
 * m_system for category 0 or m_function for category 1, shows it over a placeholder control. Tree
 * clicks, the opening page and the colour page message all go through ShowPage, which creates a
 * container the first time it is needed and records the current category and page. Moving the tree
 * selection from code raises the same notification as a click, so ShowPage ignores a request for
 * the page already showing. OnOK passes the confirmation to the containers that have been created,
 * then puts back a kept options branch and announces changes.
 */
#include "settings/dialog/DlgMain.h"

#include "controls/VKUIFunctions.h"
#include "platform/commctrl.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"
#include "settings/pages/SettingsOptions.h"
#include "settings/shell/SettingsTemplates.h"
#include "settings/shell/ZRConfigApp.h"

namespace zrconfig {

namespace {

constexpr const wchar_t* Caption = L" 行情参数设置";
constexpr const wchar_t* BigDealsKey = L"大单提取配置";
constexpr const wchar_t* TreeImageGroup = L"弹出式窗口";

// Pairs a window type with the category and page id that ShowPage expects.
struct OpeningPage {
    const wchar_t* type;
    int category;
    int page;
};

// The page a content window's type opens, while "行情右键属性是否显示K线和分时" is on.
constexpr OpeningPage OpeningPages[] = {
    { L"ZRStatusBar", 0, CDlgSettingSystem::StatusbarPage },
    { L"VekoKLine", 1, CDlgSettingIndexAll::KLinePage },
    { L"VekoTrend", 1, CDlgSettingIndexAll::TrendPage },
    { L"VekoTick", 1, CDlgSettingIndexAll::TickPage },
    { L"VekoItemInfo", 1, CDlgSettingIndexAll::InfoWinPage },
    { L"ItemPanKouInfo", 1, CDlgSettingIndexAll::InfoWinPage },
    { L"ItemTradeDetail", 1, CDlgSettingIndexAll::InfoWinPage },
    { L"ItemInfo", 1, CDlgSettingIndexAll::InfoWinPage },
    { L"VekoReport", 1, CDlgSettingIndexAll::ReportPage },
    { L"VekoOptionTReport", 1, CDlgSettingIndexAll::ReportPage },
};

bool IsReportType(const std::wstring& type) { return type == L"VekoReport" || type == L"VekoOptionTReport"; }

// Containers get their window only on first display, so this check comes before work that needs
// one.
bool HasWindow(const CWnd& window) { return ::IsWindow(window.GetSafeHwnd()) != 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgMain, CCustomCaption2Dlg)
ON_WM_SIZE()
ON_BN_CLICKED(CDlgMain::RestoreId, OnRestoreDefaults)
ON_MESSAGE(OpenColorPageMsg, OnOpenColorPage)
END_MESSAGE_MAP()

platform::DialogTemplate CDlgMain::Template()
{
    constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
    constexpr DWORD Tab = Visible | WS_TABSTOP;
    // Shown as soon as it is set up, centred.
    platform::DialogTemplate t(static_cast<int>(TemplateId), 397, 309, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_SYSMENU);
    t.Caption(Caption).Font(L"宋体", 11);
    t.Control(TreeId, WC_TREEVIEWW, L"", Tab | TVS_SHOWSELALWAYS, 5, 24, 68, 262);
    // Created without WS_VISIBLE because only its rectangle matters: it marks where the containers
    // go.
    t.Control(PlaceholderId, L"Static", L"", WS_CHILD, 76, 24, 316, 262);
    t.Control(NoteId, L"Static", L"带 * 的配置项需要重启软件才能生效.", Visible, 5, 293, 200, 10);
    t.Control(RestoreId, L"Button", L"恢复默认", Tab, 230, 290, 50, 14);
    t.Control(IDOK, L"Button", L"确定", Tab, 286, 290, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", Tab | BS_DEFPUSHBUTTON, 342, 290, 50, 14);
    return t;
}

CDlgMain::CDlgMain(CWnd* parent) : CCustomCaption2Dlg(TemplateId, parent)
{
    RegisterSettingsTemplates();
    if (const auto container = GetContainer()) VKUI_Init(container.get());
    // A missing key counts as true. Without the option service the member keeps its initial value.
    if (OptionService())
        m_showKLineAndTrend = JsonGetBool(QuoteSection(WorkingOptions()), L"行情右键属性是否显示K线和分时", true);
}

CDlgMain::~CDlgMain() = default;

// Has to be called before the dialog initialises. A category other than -1 keeps ChooseOpeningPage
// from running, and later on these fields describe the page being shown.
void CDlgMain::SetRequestedPage(int category, int page)
{
    m_category = category;
    m_page = page;
}

void CDlgMain::DoDataExchange(CDataExchange* dx)
{
    CCustomCaption2Dlg::DoDataExchange(dx);
    // Ties m_tree to its control, which must have happened before BuildTree inserts items.
    DDX_Control(dx, TreeId, m_tree);
    DDX_Control(dx, NoteId, m_note);
}

BOOL CDlgMain::OnInitDialog()
{
    CCustomCaption2Dlg::OnInitDialog();
    if (const auto options = OptionService()) {
        const auto reference = options->GetOptionDataRef(Json::Value(false));
        const Json::Value* tree = reference ? reference->GetValue() : nullptr;
        // Keeps this branch as it stands before a container is created, so that OnOK can write it
        // back. It stays null if the key is missing, and OnOK then skips that step.
        if (tree && tree->isObject()) m_keptBigDeals = tree->get(BigDealsKey, Json::Value());
    }
    if (m_category == -1) ChooseOpeningPage();
    // The category is still -1 if there was no window service or no active window to choose from.
    if (m_category == -1) m_category = 0;
    CenterWindow(this);
    // The tree must be filled before SelectPageItem can find an item in it.
    BuildTree();
    // Categories other than 0 and 1 have no root or container, so they fall back to 0.
    const int category = m_category == 0 || m_category == 1 ? m_category : 0;
    const int page = m_page;
    ShowPage(category, page);
    SelectPageItem(category, page);

    RECT client {};
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.right - client.left, client.bottom - client.top);
    SetWindowText(Caption);
    OnThemeChanged(0, 0);
    // The caption's text in the frame's title colour, readable on its strip.
    GetThemeColor(m_clrTitleText, L"框架标题文字色");
    SetJPathInt(SettingsWindowAddress, static_cast<int>(GetSafeHwnd().value));
    return TRUE;
}

void CDlgMain::ChooseOpeningPage()
{
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (!windows) return;
    const auto active = windows->GetActiveWindow();
    if (!active) return;
    const std::wstring type = active->GetType();
    if (!m_showKLineAndTrend) {
        // With the option off, only the category follows the active window, and m_page is left as
        // it was.
        m_category = IsReportType(type) ? 1 : 0;
        return;
    }
    // Types not in the table open category 0, page 0. An active VekoTrend window gives category 1
    // and TrendPage.
    m_category = 0;
    m_page = 0;
    for (const OpeningPage& opening : OpeningPages) {
        if (type != opening.type) continue;
        m_category = opening.category;
        m_page = opening.page;
        return;
    }
}

HTREEITEM CDlgMain::AddRoot(const wchar_t* label, int category, const wchar_t* image, CSettingsContainer& container)
{
    const HTREEITEM root = m_tree.InsertItem(label);
    // A root item carries its category and a child item its page id. OnTreeSelection turns a
    // selection back into a page from these two numbers.
    m_tree.SetItemData(root, static_cast<DWORD_PTR>(category));
    m_tree.SetItemImage(root, TreeImageGroup, image);
    container.RebuildTables();
    for (int position = 0; position < MaxChildren; ++position) {
        std::wstring text;
        const int pageId = container.LabelAt(position, text);
        // A negative id marks the end of the container's pages, and MaxChildren bounds the loop in
        // case none comes.
        if (pageId < 0) break;
        const HTREEITEM child = m_tree.InsertItem(text.c_str(), root);
        m_tree.SetItemData(child, static_cast<DWORD_PTR>(pageId));
    }
    // Expanding comes after the inserts because a tree item without children cannot be expanded.
    m_tree.Expand(root, TVE_EXPAND);
    return root;
}

void CDlgMain::BuildTree()
{
    // The index into m_roots equals the category stored in the root item, and Root relies on that.
    m_roots[0] = AddRoot(L"公共参数", 0, L"系统", m_system);
    m_roots[1] = AddRoot(L"功能", 1, L"行情", m_function);
}

HTREEITEM CDlgMain::Root(int category) const { return category == 0 || category == 1 ? m_roots[category] : HTREEITEM(); }

// Finds a child by its stored page id, and returns a null item if the category or page has none.
HTREEITEM CDlgMain::TreeItem(int category, int page)
{
    const HTREEITEM root = Root(category);
    for (HTREEITEM child = root ? m_tree.GetChildItem(root) : HTREEITEM(); child; child = m_tree.GetNextSiblingItem(child))
        if (static_cast<int>(m_tree.GetItemData(child)) == page) return child;
    return HTREEITEM();
}

void CDlgMain::SelectPageItem(int category, int page)
{
    CSettingsContainer& container = category == 1 ? static_cast<CSettingsContainer&>(m_function) : m_system;
    const HTREEITEM root = Root(category);
    HTREEITEM child = root ? m_tree.GetChildItem(root) : HTREEITEM();
    // Walks from the first child by position: position 2 takes two steps to the third child, and 0
    // or less stays on the first. Running out of children selects nothing.
    for (int position = container.PositionOf(page); child && position > 0; --position) child = m_tree.GetNextSiblingItem(child);
    if (child) m_tree.SelectItem(child);
}

RECT CDlgMain::PlaceholderRect()
{
    RECT rect {};
    CWnd* placeholder = GetDlgItem(PlaceholderId);
    if (!placeholder) return rect;
    placeholder->GetWindowRect(&rect);
    // The containers are children of this dialog, so MoveWindow needs client coordinates, not
    // screen ones.
    ScreenToClient(&rect);
    return rect;
}

// Returns true once the request has become the current page, even if no container could be shown
// for it. False means the page was already showing or the function container refused to be left.
bool CDlgMain::ShowPage(int category, int page)
{
    if (m_current) {
        if (category == m_category && page == m_page) return false;
        // Also applies between two pages of the function container. On refusal m_category and
        // m_page still name the old page, so the tree is moved back to it. The notification this
        // raises ends in the same-page test above.
        if (m_current == &m_function && !m_function.Validate()) {
            if (const HTREEITEM item = TreeItem(m_category, m_page)) m_tree.SelectItem(item);
            return false;
        }
        m_current->ShowWindow(SW_HIDE);
    }
    m_category = category;
    m_page = page;
    const RECT rect = PlaceholderRect();
    CSettingsContainer* shown = nullptr;
    if (category == 0) {
        // The line mode reaches the colour page only while the dialog is in it.
        m_system.SetRequest(page, m_openMode);
        if (!HasWindow(m_system)) {
            // Handed over before Create so that the value is already there when the container sets
            // itself up.
            m_system.SetDefaultShortcut(m_defaultShortcut);
            if (m_system.Create(CDlgSettingSystem::TemplateId, this)) m_system.MoveWindow(&rect);
        }
        shown = &m_system;
    } else if (category == 1) {
        if (!HasWindow(m_function)) {
            m_function.SetRequestedPage(page);
            if (m_function.Create(CDlgSettingIndexAll::TemplateId, this)) m_function.MoveWindow(&rect);
        }
        shown = &m_function;
    } else {
        m_current = nullptr;
        return true;
    }
    if (!HasWindow(*shown)) {
        // With m_current null the next call skips the same-page test, so asking for this page
        // again retries the creation.
        m_current = nullptr;
        return true;
    }
    // The page is switched while the container is still hidden, so the previous page does not
    // flash up.
    shown->ShowPageAt(shown->PositionOf(page));
    shown->ShowWindow(SW_SHOW);
    m_current = shown;
    return true;
}

BOOL CDlgMain::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only selection changes of the tree are handled here, and other notifications go to the base
    // class.
    if (header && static_cast<int>(wParam) == TreeId && header->code == TVN_SELCHANGED) {
        OnTreeSelection();
        if (result) *result = 0;
        return TRUE;
    }
    return CCustomCaption2Dlg::OnNotify(wParam, lParam, result);
}

void CDlgMain::OnTreeSelection()
{
    // An ordinary selection drops the line mode, so it lasts only for the request that set it.
    m_openMode = 0;
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item) return;
    HTREEITEM root = m_tree.GetParentItem(item);
    if (!root) {
        // Selecting a root stands for its first child, and a root without children changes
        // nothing.
        root = item;
        item = m_tree.GetChildItem(root);
        if (!item) return;
    }
    const int category = static_cast<int>(m_tree.GetItemData(root));
    const int page = static_cast<int>(m_tree.GetItemData(item));
    if (ShowPage(category, page) && category == 0 && page >= 0 && HasWindow(m_system))
        m_system.ShowPageAt(m_system.PositionOf(page));
}

LRESULT CDlgMain::OnOpenColorPage(WPARAM, LPARAM)
{
    // The mode must be set before ShowPage, which passes it on, and the tree may move only
    // afterwards, because OnTreeSelection resets the mode to 0.
    m_openMode = ColorLineMode;
    ShowPage(0, CDlgSettingSystem::ColorPage);
    SelectPageItem(0, CDlgSettingSystem::ColorPage);
    return 0;
}

void CDlgMain::OnOK()
{
    // A container that was never shown has no window and takes no part in the confirmation.
    if (HasWindow(m_system)) m_system.OnOK();
    if (HasWindow(m_function)) {
        // Failed validation returns before EndDialog, so the dialog stays open for correction.
        if (!m_function.Validate()) return;
        m_function.OnOK();
    }
    if (!m_keptBigDeals.isNull()) {
        if (const auto options = OptionService()) {
            // Read after the containers have run their OnOK, so that this write starts from the
            // current tree and replaces only the one key.
            Json::Value tree = options->GetOptions(Json::Value(false));
            // Indexing by key works only on an object or on null, which becomes an object. Other
            // types are left alone.
            if (tree.isNull() || tree.isObject()) {
                tree[BigDealsKey] = m_keptBigDeals;
                options->SetOptions(tree);
            }
        }
    }
    // Listeners are told only if the shared flag says something changed.
    if (ConfigApp().SettingsChanged) PostJsonMsg(Veko::Interface::MsgGlobalOptionChanged, Json::Value());
    EndDialog(IDOK);
}

void CDlgMain::OnCancel() { EndDialog(IDCANCEL); }

void CDlgMain::OnRestoreDefaults()
{
    if (HasWindow(m_system)) m_system.RestoreDefaults();
    if (HasWindow(m_function)) m_function.RestoreDefaults();
    // Set here so that a following OnOK posts the change message.
    ConfigApp().SettingsChanged = true;
}

void CDlgMain::PlaceContainers()
{
    // WM_SIZE can arrive while the dialog is still being created. Without the placeholder
    // PlaceholderRect is empty, and moving the containers to it would collapse them.
    if (!HasWindow(*this) || !GetDlgItem(PlaceholderId)) return;
    const RECT rect = PlaceholderRect();
    for (CSettingsContainer* container : { static_cast<CSettingsContainer*>(&m_system), static_cast<CSettingsContainer*>(&m_function) })
        if (HasWindow(*container)) container->MoveWindow(&rect);
}

void CDlgMain::OnSize(UINT type, int cx, int cy)
{
    CCustomCaption2Dlg::OnSize(type, cx, cy);
    PlaceContainers();
}

LRESULT CDlgMain::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Mouse movement goes straight to the default handling, so neither the base class nor the
    // message map sees it.
    if (message == WM_MOUSEMOVE || message == WM_MOUSELEAVE) return DefWindowProc(message, wParam, lParam);
    // A click released on the dialog's own surface also ends the line mode.
    if (message == WM_LBUTTONUP) m_openMode = 0;
    return CCustomCaption2Dlg::WindowProc(message, wParam, lParam);
}

}  // namespace zrconfig
