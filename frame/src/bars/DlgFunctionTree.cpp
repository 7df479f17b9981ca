// The function tree's window: tabs, the function list, the entry runner, the close button,
// centre messages, keys, layout and drawing. The three trees are in FunctionTrees.cpp.
#include "frame/bars/DlgFunctionTree.h"

#include "controls/VKTCtrlConfig.h"
#include "controls/VKUIFunctions.h"
#include "controls/VkImageButton.h"
#include "frame/bars/NaviBarTemplates.h"
#include "frame/bars/NavigationEntries.h"
#include "frame/bars/NavigationRows.h"
#include "frame/common/CMsg.h"
#include "frame/options/FrameOptions.h"
#include "frame/panels/CentreMailbox.h"
#include "frame/panels/DlgBlockTree.h"
#include "frame/panels/DrawButton.h"
#include "frame/theme/FrameTheme.h"
#include "platform/commctrl.h"
#include "platform/commctrl_treeview.h"
#include "platform/winuser_controls.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/json/json_helpers.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr int InitialRowHeight = 26;
constexpr COLORREF TabStripColour = RGB(240, 240, 240);
constexpr const wchar_t* NavFunctionStatusPath = L"jpath://KRLT/Veko/System/Global/ShowNavFunctionStatus";
constexpr const wchar_t* NaviBarStatusPath = L"jpath://KRLT/Veko/System/Global/NavigationBarShowStatus";
constexpr const wchar_t* FunctionTab = L"功能";

Veko::Utility::Handle<Veko::Interface::InstructSvcI> DlgFunctionTreeInstructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

void PostState(std::uint32_t msgId, const wchar_t* state)
{
    Json::Value body(Json::objectValue);
    body[L"State"] = state;
    PostJsonMsgMove(msgId, std::move(body));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgFunctionTree, CDialogEx)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    ON_COMMAND_RANGE(CDlgFunctionTree::FirstTabId, CDlgFunctionTree::LastClickableTabId, OnTab)
    ON_BN_CLICKED(CDlgFunctionTree::IdClose, OnClose)
    ON_LBN_SELCHANGE(CDlgFunctionTree::IdList, OnSelchangeList)
    ON_MESSAGE(CentreMessageMsg, OnCentreMessage)
    ON_MESSAGE(ThemeRefreshMsg, OnThemeRefresh)
    ON_NOTIFY(TVN_SELCHANGED, CDlgFunctionTree::IdVarietyTree, OnVarietySelchanged)
    ON_NOTIFY(TVN_SELCHANGED, CDlgFunctionTree::IdIndicatorTree, OnIndicatorSelchanged)
    ON_NOTIFY(NM_CLICK, CDlgFunctionTree::IdNewsTree, OnNewsClick)
    ON_NOTIFY(TVN_ITEMEXPANDED, CDlgFunctionTree::IdVarietyTree, OnItemExpanded)
    ON_NOTIFY(TVN_ITEMEXPANDED, CDlgFunctionTree::IdIndicatorTree, OnItemExpanded)
    ON_NOTIFY(TVN_ITEMEXPANDED, CDlgFunctionTree::IdNewsTree, OnItemExpanded)
    ON_NOTIFY(NM_CUSTOMDRAW, CDlgFunctionTree::IdVarietyTree, OnTreeCustomDraw)
    ON_NOTIFY(NM_CUSTOMDRAW, CDlgFunctionTree::IdIndicatorTree, OnTreeCustomDraw)
END_MESSAGE_MAP()

CDlgFunctionTree::CDlgFunctionTree(CWnd* parent)
    : CDialogEx(FunctionTreeTemplate, parent), m_btnClose(std::make_unique<CVkImageButton>())
{
    m_lpDialogTemplate = NaviBarDialogTemplate(FunctionTreeTemplate);
    LoadConfiguration();
    if (m_msgHandler) {
        m_msgHandler->AddMsg(MsgCustomBlocksChanged);
        m_msgHandler->AddMsg(MsgNaviBarStateQuery);
    }
}

CDlgFunctionTree::~CDlgFunctionTree() { DetachHandler(); }

BOOL CDlgFunctionTree::Create(CWnd* parent) { return CDialogEx::Create(FunctionTreeTemplate, parent); }

void CDlgFunctionTree::LoadConfiguration()
{
    m_jsonConfig = LoadNavigationBarCfg();
    m_jsonNewsGroups = JsonGetMember(m_jsonConfig, L"NewsGroupItems");
}

BOOL CDlgFunctionTree::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    {
        std::lock_guard lock(m_windowLock);
        m_window = m_hWnd;
    }
    CMsg::GetInstance()->AddWindow(m_hWnd);
    m_listFunctions.SubclassDlgItem(IdList, this);
    m_treeVariety.SubclassDlgItem(IdVarietyTree, this);
    m_treeIndicator.SubclassDlgItem(IdIndicatorTree, this);
    m_treeNews.SubclassDlgItem(IdNewsTree, this);
    m_btnClose->SubclassDlgItem(IdClose, this);
    if (const auto container = GetContainer()) VKUI_Init(container.get());
    VKUI_InitBtnWithImage(m_btnClose.get(), L"交易关闭按钮背景图", 3);

    CreateTabs();
    FillFunctionList();
    BuildVarietyTree();
    BuildIndicatorTree();
    BuildNewsTree();

    ApplyTreeColours();
    LoadTreeImages();
    if (!m_vecTabLabels.empty()) {
        ShowTabPage(m_vecTabLabels.front());
    } else {
        m_treeVariety.ShowWindow(SW_SHOWNORMAL);
        for (CWnd* other : { static_cast<CWnd*>(&m_listFunctions), static_cast<CWnd*>(&m_treeIndicator),
                             static_cast<CWnd*>(&m_treeNews) })
            other->ShowWindow(SW_HIDE);
    }
    const auto font = GetFrameFont(FrameFont::CommonMedium);
    const FrameOptionValues& options = FrameOptions::Values();
    if (font) m_listFunctions.SetFont(font.get(), FALSE);
    m_listFunctions.SetItemHeight(0, static_cast<UINT>(options.functionListRowHeight));
    const std::pair<CTreeCtrl*, int> trees[] = { { &m_treeVariety, options.instrumentListRowHeight },
                                                 { &m_treeIndicator, options.indexListRowHeight },
                                                 { &m_treeNews, options.newsListRowHeight } };
    for (const auto& [tree, height] : trees) {
        if (font) tree->SetFont(font.get(), FALSE);
        tree->SetItemHeight(static_cast<SHORT>(height));
    }
    LayoutPages();
    return TRUE;
}

void CDlgFunctionTree::OnDestroy()
{
    {
        std::lock_guard lock(m_windowLock);
        m_window = HWND();
    }
    if (m_msgHandler) {
        m_msgHandler->RemoveMsg(MsgCustomBlocksChanged);
        m_msgHandler->RemoveMsg(MsgNaviBarStateQuery);
    }
    Default();
}

void CDlgFunctionTree::ApplyTreeColours()
{
    for (CTreeCtrl* tree : { &m_treeVariety, &m_treeIndicator, &m_treeNews }) {
        tree->SetTextColor(GetFrameColor(FrameColor::FrameText));
        tree->SetBkColor(GetFrameColor(FrameColor::FunctionTreeBackground));
    }
}

void CDlgFunctionTree::LoadTreeImages()
{
    m_imageList.Create(20, 20, ILC_COLOR24 | ILC_MASK, 2, 1);
    const std::wstring file = GetSkinFileOnDisk(L"导航栏", L"导航栏树图标");
    if (!file.empty()) {
        const HBITMAP bitmap = ::LoadImageW(HINSTANCE(), file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
        if (bitmap && m_bmpTreeIcons.Attach(bitmap)) m_imageList.Add(&m_bmpTreeIcons, RGB(255, 255, 255));
    }
    for (CTreeCtrl* tree : { &m_treeVariety, &m_treeIndicator, &m_treeNews }) tree->SetImageList(&m_imageList, TVSIL_NORMAL);
}

void CDlgFunctionTree::CreateTabs()
{
    if (CWnd* templateButton = GetDlgItem(IdTabTemplate)) {
        templateButton->GetWindowRect(&m_rcTabTemplate);
        ScreenToClient(&m_rcTabTemplate);
    }
    UINT id = FirstTabId;
    ForEachMember(JsonGetMember(m_jsonConfig, L"Menus"), [&](const Json::Value& record) {
        const std::wstring label = JsonGetWString(record, L"Name", L"");
        auto tab = std::make_unique<CDrawButton>();
        tab->Create(label.c_str(), WS_CHILD | WS_VISIBLE, m_rcTabTemplate, this, id);
        tab->SetWindowText(label.c_str());
        PaintTab(*tab, m_vecTabs.empty());
        m_mapTabLabels[id] = label;
        m_mapTabButtons[id] = tab.get();
        m_mapLabelButtons[label] = tab.get();
        m_vecTabLabels.push_back(label);
        m_vecTabs.push_back(std::move(tab));
        ++id;
    });
    LayoutTabs();
}

void CDlgFunctionTree::PaintTab(CDrawButton& tab, bool active)
{
    tab.fillColor = GetFrameColor(active ? FrameColor::ColumnTabSelected : FrameColor::PopupBackground);
    tab.textColor = GetFrameColor(active ? FrameColor::ColumnTabSelectedText : FrameColor::PopupText);
}

void CDlgFunctionTree::LayoutTabs()
{
    if (m_vecTabs.empty() || !m_btnClose->m_hWnd) return;
    RECT client, close;
    GetClientRect(&client);
    m_btnClose->GetWindowRect(&close);
    const int available = (client.right - client.left) - (close.right - close.left) - 12;
    const int width = available / static_cast<int>(m_vecTabs.size());
    const int height = m_rcTabTemplate.bottom - m_rcTabTemplate.top;
    int left = client.left + 2;
    for (const auto& tab : m_vecTabs) {
        tab->MoveWindow(left, client.top + 2, width, height);
        tab->ShowWindow(SW_SHOW);
        left += width + 2;
    }
}

void CDlgFunctionTree::OnTab(UINT id)
{
    for (const auto& [tabId, tab] : m_mapTabButtons) {
        PaintTab(*tab, tabId == id);
        tab->Invalidate();
    }
    const auto found = m_mapTabLabels.find(id);
    if (found != m_mapTabLabels.end()) ShowTabPage(found->second);
}

void CDlgFunctionTree::ShowTabPage(const std::wstring& label)
{
    const std::pair<const wchar_t*, CWnd*> pages[] = { { L"功能", &m_listFunctions },
                                                       { L"品种", &m_treeVariety },
                                                       { L"指标", &m_treeIndicator },
                                                       { L"资讯", &m_treeNews } };
    CWnd* shown = nullptr;
    for (const auto& [name, page] : pages)
        if (label == name) shown = page;
    if (!shown) return;
    for (const auto& [name, page] : pages) page->ShowWindow(page == shown ? SW_SHOWNORMAL : SW_HIDE);
}

void CDlgFunctionTree::FillFunctionList()
{
    const Json::Value* functions = nullptr;
    ForEachMember(JsonGetMember(m_jsonConfig, L"Menus"), [&](const Json::Value& record) {
        if (!functions && JsonGetWString(record, L"Name", L"") == FunctionTab) functions = &record;
    });
    if (!functions) return;
    ForEachMember(JsonGetMember(*functions, L"Menu"), [&](const Json::Value& entry) {
        const std::wstring text = L" " + JsonGetWString(entry, L"Name", L"");
        const int row = m_listFunctions.AddString(text.c_str());
        if (row < 0) return;
        m_mapRowTexts[row] = text;
        m_mapTextEntries[text] = entry;
    });
}

void CDlgFunctionTree::OnSelchangeList()
{
    const auto row = m_mapRowTexts.find(m_listFunctions.GetCurSel());
    if (row == m_mapRowTexts.end()) return;
    const auto entry = m_mapTextEntries.find(row->second);
    if (entry == m_mapTextEntries.end()) return;
    const Json::Value copy = entry->second;
    RunItem(copy);
}

void CDlgFunctionTree::RunItem(const Json::Value& entry)
{
    std::wstring call = JsonGetWString(entry, L"Call", L"");
    const auto instructions = DlgFunctionTreeInstructions();
    if (call.empty() || !instructions) return;
    if (RunWebEntry(entry)) return;

    Json::Value params = JsonGetMember(entry, L"Param");
    if (!params.isObject()) params = Json::Value();
    const Json::Value news = JsonGetMember(params, L"NewsListData");
    if (params.isMember(L"PageID")) params[L"PageID"] = NavigationValueText(params[L"PageID"]);
    if (params.isMember(L"NaviPageID")) {
        params[L"NaviPageID"] = NavigationValueText(params[L"NaviPageID"]);
        if (params.isMember(L"TemplateCfg")) params[L"TemplateCfg"] = CompactJsonText(params[L"TemplateCfg"]);
    } else if (params.isMember(L"TemplateCfg")) {
        const std::wstring name = NavigationValueText(params[L"TemplateCfg"]);
        params[L"TemplateCfg"] = CompactJsonText(JsonGetMember(m_jsonConfig, name));
    }
    if (!news.isNull()) params[L"NewsListData"] = CompactJsonText(news);
    if (call == L"ChangeBlock") {
        Json::Value report(Json::objectValue);
        report[L"data"][L"ActiveBlock"] = NavigationValueText(JsonGetMember(params, L"BlockID"));
        report[L"data"][L"Blocks"].append(entry);
        report[L"moduleName"] = L"VekoReport";
        params[L"TemplateCfg"] = CompactJsonText(report);
        params[L"NaviPageID"] = L"0";
        call = L"ShowNaviPage";
    }
    instructions->Execute(call, StringMembers(params), {});
}

void CDlgFunctionTree::OnClose()
{
    const auto instructions = DlgFunctionTreeInstructions();
    if (!instructions) return;
    instructions->Execute(L"HideFrameCW", { { L"FrameCW", L"NavFunction" } }, {});
    SetJPathInt(NavFunctionStatusPath, 16);
    PostState(MsgNavFunctionState, L"Close");
}

void CDlgFunctionTree::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    std::lock_guard lock(m_windowLock);
    PostToWindow(m_window, CentreMessageMsg, m_itemPool, msg_item_s { msgId, payload });
}

LRESULT CDlgFunctionTree::OnCentreMessage(WPARAM wParam, LPARAM lParam)
{
    msg_item_s item;
    if (!TakeCentreMessage(m_itemPool, wParam, lParam, item)) return 0;
    if (item.msgId == MsgCustomBlocksChanged) {
        LoadConfiguration();
        BuildVarietyTree();
        Invalidate();
    } else if (item.msgId == MsgNaviBarStateQuery) {
        PostState(MsgNaviBarState, GetJPathInt(NaviBarStatusPath, 77) != 0 ? L"Close" : L"Open");
        Invalidate();
    }
    return 0;
}

LRESULT CDlgFunctionTree::OnThemeRefresh(WPARAM, LPARAM)
{
    ApplyTreeColours();
    Invalidate();
    return 1;
}

BOOL CDlgFunctionTree::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        UINT key = static_cast<UINT>(msg->wParam);
        if (key == VK_PROCESSKEY) key = ImmGetVirtualKey(msg->hwnd);
        std::uint32_t modifiers = 0;
        if (::GetKeyState(VK_MENU) < 0) modifiers |= 1;
        if (::GetKeyState(VK_CONTROL) < 0) modifiers |= 2;
        if (::GetKeyState(VK_SHIFT) < 0) modifiers |= 4;
        const auto shortcuts = Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">();
        if (shortcuts && shortcuts->HandleKey(key, modifiers)) return TRUE;
    }
    return CDialogEx::PreTranslateMessage(msg);
}

void CDlgFunctionTree::OnSize(UINT, int, int)
{
    Default();
    LayoutPages();
}

void CDlgFunctionTree::LayoutPages()
{
    if (!m_btnClose->m_hWnd) return;
    RECT client, close;
    GetClientRect(&client);
    m_btnClose->GetWindowRect(&close);
    const int closeWidth = close.right - close.left;
    const int closeHeight = close.bottom - close.top;
    m_btnClose->MoveWindow(client.right - closeWidth - 2, client.top + 2, closeWidth, closeHeight);
    const int top = client.top + closeHeight + 4;
    for (CWnd* page : { static_cast<CWnd*>(&m_listFunctions), static_cast<CWnd*>(&m_treeVariety),
                        static_cast<CWnd*>(&m_treeIndicator), static_cast<CWnd*>(&m_treeNews) })
        if (page->m_hWnd) page->MoveWindow(client.left, top, client.right - client.left, std::max(0, static_cast<int>(client.bottom - top)));
    LayoutTabs();
}

void CDlgFunctionTree::OnPaint()
{
    CPaintDC dc(this);
    RECT client, pages {};
    GetClientRect(&client);
    if (m_treeIndicator.m_hWnd) m_treeIndicator.GetClientRect(&pages);
    client.bottom -= pages.bottom - pages.top;
    dc.FillSolidRect(&client, TabStripColour);
}

BOOL CDlgFunctionTree::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgFunctionTree::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
{
    if (id != IdList) {
        CDialogEx::OnMeasureItem(id, item);
        return;
    }
    item->itemHeight = InitialRowHeight;
}

void CDlgFunctionTree::OnDrawItem(int id, LPDRAWITEMSTRUCT item)
{
    if (id != IdList) {
        CDialogEx::OnDrawItem(id, item);
        return;
    }
    const int row = static_cast<int>(item->itemID);
    if (row < 0) return;
    const bool marked = (item->itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
    DrawNavigationRow(m_listFunctions, *item, GetFrameColor(marked ? FrameColor::ColumnTabSelected : FrameColor::FunctionTreeBackground),
                      marked ? CVKTCtrlConfig::m_sclrTextFocus : GetFrameColor(FrameColor::FrameText));
}

HBRUSH CDlgFunctionTree::OnCtlColor(CDC* dc, CWnd* wnd, UINT type)
{
    if (wnd && wnd->m_hWnd == m_listFunctions.m_hWnd) {
        dc->SetTextColor(GetFrameColor(FrameColor::FrameText));
        dc->SetBkColor(GetFrameColor(FrameColor::FunctionTreeBackground));
        return GetFrameBrush(FrameBrush::FunctionTreeBackground);
    }
    return CDialogEx::OnCtlColor(dc, wnd, type);
}

void CDlgFunctionTree::OnTreeCustomDraw(NMHDR* header, LRESULT* result) { CDlgBlockTree::OnTreeCustomDraw(header, result); }
