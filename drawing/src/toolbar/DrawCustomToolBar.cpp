/*
 * Runs the drawing toolbar: a dialog with a main button for each configured group, arrow buttons
 * that open a group's menu, and pickers for pen colour, width and line style. OnInitDialog builds
 * it in a fixed order, since each step uses what the earlier ones made. OnCommand routes the
 * clicks; m_currentTool holds the tool in force, m_currentItems the item each group shows, and
 * m_checked the marks. Tools are handed to LineKitMgr::SetOperator. Pen changes go to the selected
 * drawing at once, and the pen itself is stored in the global options when the window is
 * destroyed.
 */
#include "drawing/toolbar/DrawCustomToolBar.h"

#include <algorithm>
#include <mutex>

#include "controls/VKUIFunctions.h"
#include "drawing/common/LineKitSkin.h"
#include "drawing/engine/ParameterSetI.h"
#include "drawing/entity/EntityImplBase.h"
#include "drawing/manager/LineKitMgr.h"
#include "drawing/toolbar/ToolBarImages.h"
#include "platform/afx/afxres.h"
#include "platform/gdiplus.h"
#include "platform/windlg.h"
#include "platform/winuser_controls.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/LineKitSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/json_helpers.h"
#include "sdk/util/DpiScale.h"

namespace Veko::LineKit {

namespace {

constexpr const wchar_t* KeepPen = L"保持画笔";
constexpr const wchar_t* QuoteSection = L"行情配置";
constexpr const wchar_t* WidthOption = L"当前画线线条宽度";
constexpr const wchar_t* StyleOption = L"当前画线线条类型";
constexpr const wchar_t* ColorOption = L"当前画线线条颜色";
constexpr const wchar_t* SnapOption = L"内容窗口.K线.画线锚点自动吸附";
constexpr COLORREF Face = 0xE6E6E6;
constexpr COLORREF TitleGrey = 0xD8D8D8;
constexpr COLORREF LabelText = 0x585858;

// Built on the first call and kept in a static, so the returned pointer stays valid. Positions are
// in dialog units, which Windows scales by the dialog font, while the main and arrow buttons go
// through Scaled.
const platform::DialogTemplate* ToolBarTemplate()
{
    static platform::DialogTemplate made = [] {
        platform::DialogTemplate t(DrawToolBarTemplate, 70, 182, WS_POPUP | WS_SYSMENU | DS_SETFONT);
        t.Font(L"宋体", 11);
        constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
        t.Control(CDrawCustomToolBar::FoldLineId, L"Static", L"", Child | SS_ETCHEDHORZ, 0, 127, 71, 1);
        t.Control(CDrawCustomToolBar::FoldButtonId, L"Button", L"", Child | BS_PUSHBUTTON, 29, 122, 13, 8);
        t.Control(CDrawCustomToolBar::ColorLabelId, L"Static", L"颜色", Child, 3, 132, 20, 8);
        t.Control(CDrawCustomToolBar::WidthLabelId, L"Static", L"粗细", Child, 25, 132, 20, 8);
        t.Control(CDrawCustomToolBar::StyleLabelId, L"Static", L"线型", Child, 47, 132, 20, 8);
        t.Control(CDrawCustomToolBar::SnapBoxId, L"Button", L"自动吸附", Child | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 168, 57, 8);
        t.Control(CDrawCustomToolBar::KeepStyleBoxId, L"Button", L"保持画笔风格", Child | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 156,
                  57, 9);
        t.Control(-1, L"Static", L"", Child | SS_ETCHEDHORZ, 0, 86, 71, 1);
        return t;
    }();
    return &made;
}

// The icons that take the command frame.
bool IsCommandIcon(const std::wstring& image)
{
    // The match is on the exact image name, so an icon renamed in the configuration gets the
    // drawing frame instead.
    static const wchar_t* const names[] = { L"设置.png",     L"保持画笔.png", L"画线管理.png", L"全部删除.png", L"擦除.png",
                                            L"复制.png",     L"全部复制.png", L"全部隐藏.png", L"隐藏.png",     L"全部显示.png" };
    return std::any_of(std::begin(names), std::end(names), [&](const wchar_t* name) { return image == name; });
}

// The size is scaled on its own and added to the scaled corner, so equal buttons stay equal: at a
// factor of 1.25 a width of 22 becomes 27 wherever the button stands.
RECT Scaled(const RECT& r)
{
    const double x = GetDpiScaleX(), y = GetDpiScaleY();
    const int left = static_cast<int>(r.left * x), top = static_cast<int>(r.top * x);
    return RECT { left, top, left + static_cast<int>((r.right - r.left) * x), top + static_cast<int>((r.bottom - r.top) * y) };
}

Utility::Handle<Interface::GlobalOptionSvcI> Options()
{
    return Kernel::GetNamedService<Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
}

// The option tree, null without the service.
Json::Value ReadOptions()
{
    const auto options = Options();
    if (!options) return Json::Value();
    const auto reference = options->GetOptionDataRef(Json::Value());
    const Json::Value* tree = reference ? reference->GetValue() : nullptr;
    // Returns a copy, so callers can change the tree and have to hand it back with SetOptions for
    // the change to count.
    return tree ? *tree : Json::Value();
}

// An int option within [low, high]; the fallback for anything else (a value out of range, of
// another kind, or missing), so that a stored garbage value never picks a missing entry.
int IntOption(const Json::Value& tree, const wchar_t* key, int low, int high, int fallback)
{
    const Json::Value& value = JsonGetMember(JsonGetMember(tree, QuoteSection), key);
    if (!value.isIntegral()) return fallback;
    // Compared as a 64-bit number, because a cast to int first could turn 4294967297 into 1 and
    // let it pass. A value beyond a bound gives the fallback, not the nearest bound.
    const auto number = value.asInt64();
    return number < low || number > high ? fallback : static_cast<int>(number);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDrawCustomToolBar, CDialogEx)

BEGIN_MESSAGE_MAP(CDrawCustomToolBar, CDialogEx)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
    ON_MESSAGE(BmpButtonClickMsg, OnBmpButtonClick)
    ON_BN_CLICKED(FoldButtonId, OnFold)
    ON_BN_CLICKED(SnapBoxId, OnSnap)
    ON_CBN_SELENDOK(WidthBoxId, OnPenBox)
    ON_CBN_SELENDOK(StyleBoxId, OnPenBox)
END_MESSAGE_MAP()

CDrawCustomToolBar::CDrawCustomToolBar()
{
    // System cursors loaded with a null instance are shared and need no destroying.
    m_moveCursor = ::LoadCursorW(nullptr, IDC_SIZEALL);
    m_arrowCursor = ::LoadCursorW(nullptr, IDC_ARROW);
}

CDrawCustomToolBar::~CDrawCustomToolBar()
{
    // A menu does not delete the check mark bitmaps it shows, so they live in this map and are
    // deleted here.
    for (auto& [id, picture] : m_menuPictures)
        if (picture) ::DeleteObject(picture);
}

BOOL CDrawCustomToolBar::Create(CWnd* owner) { return CreateIndirect(ToolBarTemplate(), owner); }

BOOL CDrawCustomToolBar::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    // OnCtlColor hands this brush to Windows for painting, so it has to be a member that outlives
    // the call.
    m_background.CreateSolidBrush(Face);
    m_font.CreateFont(ScaleY(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"宋体");
    CRect client;
    GetClientRect(&client);
    m_titleStrip = CRect(0, 0, client.Width(), ScaleY(20));
    m_skinFolder = LineKitSkinFolder();
    // Without a theme there is no skin folder: no close button and no tool buttons, the pickers
    // and boxes still work.
    if (!m_skinFolder.empty())
        m_closeButton.CreateFromFile(m_skinFolder + L"关闭按钮（默认 悬停 点击）.bmp",
                                     client.Width() - static_cast<int>(GetDpiScaleX() * 20), this);
    m_groups = ReadToolBarConfig(ToolBarConfigPath());
    for (const ToolBarGroup& group : m_groups) {
        // Adds one entry per group in the order of m_groups. The button vectors follow the same
        // order, so one index serves all four; adding or skipping an entry in just one of them
        // would mix up the groups.
        m_currentItems.push_back(group.defaultId);
        // An id that stands in several groups shares one mark, as emplace keeps the first entry.
        for (const ToolBarItem& item : group.items) m_checked.emplace(item.id, false);
    }
    // The pictures come before the buttons, because CreateButtons already looks them up through
    // ShowGroupImage.
    if (!m_skinFolder.empty()) LoadPictures();
    CreateButtons();
    CreatePenPickers();
    for (UINT id : { SnapBoxId, ColorLabelId, StyleLabelId, WidthLabelId, KeepStyleBoxId })
        if (CWnd* control = GetDlgItem(id)) control->SetFont(&m_font);
    SetWindowText(L" 画线");
    RegisterTips();
    return TRUE;
}

void CDrawCustomToolBar::LoadPictures()
{
    for (const ToolBarGroup& group : m_groups) {
        bool loading = true;
        for (const ToolBarItem& item : group.items) {
            // One icon that does not load leaves the group's later items without a picture.
            HBITMAP picture = loading && !item.image.empty() ? LoadMenuPicture(m_skinFolder + item.image) : nullptr;
            loading = loading && picture;
            // When the id already has a picture, emplace refuses the new one, which would then
            // have no owner.
            if (picture && !m_menuPictures.emplace(item.id, picture).second) ::DeleteObject(picture);
        }
    }
    auto drawingFrame = LoadSkinImage(m_skinFolder + L"左边（默认 悬停 点击）.png");
    auto commandFrame = LoadSkinImage(m_skinFolder + L"工具栏选中背景.png");
    for (const ToolBarGroup& group : m_groups) {
        for (const ToolBarItem& item : group.items) {
            // An item that occurs in several groups is composed once, and its buttons use the same
            // image.
            if (m_buttonImages.count(item.id)) continue;
            auto icon = item.image.empty() ? nullptr : LoadSkinImage(m_skinFolder + item.image);
            Gdiplus::Bitmap* frame = IsCommandIcon(item.image) ? commandFrame.get() : drawingFrame.get();
            m_buttonImages.emplace(item.id, ComposeButtonImage(frame, icon.get()));
        }
    }
    auto arrowFrame = LoadSkinImage(m_skinFolder + L"右边（默认 悬停 点击）.png");
    auto arrowIcon = LoadSkinImage(m_skinFolder + L"下展三角.png");
    m_arrowImage = ComposeButtonImage(arrowFrame.get(), arrowIcon.get());
}

void CDrawCustomToolBar::CreateButtons()
{
    const std::vector<ToolBarButtonPlace> places = LayoutToolBar(m_groups);
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        auto main = std::make_unique<CSkinButton>();
        // The control id is the base plus the group index; OnCommand subtracts the base to get the
        // group back.
        main->Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, Scaled(places[g].main), this,
                     MainButtonBase + static_cast<UINT>(g));
        if (g == DisabledToolBarGroup) main->SetState(CSkinButton::StateDisabled);
        // Stored before ShowGroupImage, which reaches the button through m_mainButtons[g].
        m_mainButtons.push_back(std::move(main));
        ShowGroupImage(g);
        std::unique_ptr<CSkinButton> arrow;
        if (places[g].hasArrow) {
            arrow = std::make_unique<CSkinButton>();
            arrow->Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, Scaled(places[g].arrow), this,
                          ArrowButtonBase + static_cast<UINT>(g));
            arrow->SetSkin(m_arrowImage.get(), 3);
        }
        // A group without an arrow adds a null, which keeps the indexes in step with m_groups.
        // Code that goes through the arrows has to expect nulls.
        m_arrowButtons.push_back(std::move(arrow));
    }
}

void CDrawCustomToolBar::ShowGroupImage(std::size_t group)
{
    // An item without a composed image passes null to SetSkin. The map keeps ownership of the
    // images; the button gets a plain pointer.
    const auto found = m_buttonImages.find(m_currentItems[group]);
    m_mainButtons[group]->SetSkin(found == m_buttonImages.end() ? nullptr : found->second.get(), 3);
    m_mainButtons[group]->Invalidate();
}

void CDrawCustomToolBar::CreatePenPickers()
{
    CRect color, width, style;
    GetDlgItem(ColorLabelId)->GetWindowRect(&color);
    GetDlgItem(WidthLabelId)->GetWindowRect(&width);
    GetDlgItem(StyleLabelId)->GetWindowRect(&style);
    // GetWindowRect gives screen coordinates, but child windows are created in the parent's client
    // coordinates. The labels are measured because the dialog font decides where their dialog
    // units end up in pixels.
    for (CRect* rect : { &color, &width, &style }) ScreenToClient(rect);
    const int top = color.bottom + ScaleY(4);
    m_colorButton.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                         CRect(color.left, top, color.right, top + ScaleY(15)), this, ColorButtonId);
    m_colorButton.EnableOtherButton(L"其余颜色");
    m_colorButton.EnableAutomaticButton(L"默认值", DefaultPenColor);
    const DWORD boxStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    const int itemHeight = ScaleY(11);
    // For a drop-down box this height includes the opened list, here eight rows; the closed field
    // gets its height from SetItemHeight(-1).
    m_widthBox.Create(boxStyle, CRect(width.left, top, width.right, top + itemHeight * 8), this, WidthBoxId);
    m_styleBox.Create(boxStyle, CRect(style.left, top, style.right, top + itemHeight * 8), this, StyleBoxId);
    for (CLineCombox* box : { &m_widthBox, &m_styleBox }) {
        box->SetFont(&m_font);
        box->SetItemHeight(-1, itemHeight);
        // With a fixed owner-drawn list, index 0 sets the height of all rows.
        box->SetItemHeight(0, itemHeight);
        box->SetLineOffset(itemHeight / 2);
    }
    m_widthBox.AddLineStyles(CLineCombox::WidthMode);
    m_styleBox.AddLineStyles(CLineCombox::StyleMode);
    m_widthBox.SetCurSel(0);
    m_styleBox.SetCurSel(0);
    // The two check boxes already exist from the template; this attaches the members to them, so
    // it has to come before the colours and the check state are set.
    m_snapBox.SubclassDlgItem(SnapBoxId, this);
    m_keepStyleBox.SubclassDlgItem(KeepStyleBoxId, this);
    for (CheckBox* box : { &m_snapBox, &m_keepStyleBox }) {
        box->SetBackColor(Face);
        box->SetTextColor(LabelText);
    }
    // The box starts ticked in each new window; its state is neither read from the options nor
    // stored there.
    m_keepStyleBox.SetCheck(BST_CHECKED);

    const Json::Value tree = ReadOptions();
    // The counts are valid only after AddLineStyles. They bound the stored index: with five
    // entries 0 to 4 are taken and a stored 7 gives 0. std::max keeps the upper bound from going
    // below 0 for an empty list.
    const int widths = m_widthBox.GetCount(), styles = m_styleBox.GetCount();
    m_widthBox.SetCurSel(IntOption(tree, WidthOption, 0, std::max(widths - 1, 0), 0));
    m_styleBox.SetCurSel(IntOption(tree, StyleOption, 0, std::max(styles - 1, 0), 0));
    const Json::Value& snap = JsonGetMember(JsonGetMember(tree, QuoteSection), SnapOption);
    // Without an option tree the box is clear. With one, anything but a stored false ticks it, so
    // a missing entry counts as on.
    m_snapBox.SetCheck(!tree.isNull() && (!snap.isBool() || snap.asBool()) ? BST_CHECKED : BST_UNCHECKED);
    const Json::Value& colour = JsonGetMember(JsonGetMember(tree, QuoteSection), ColorOption);
    // A COLORREF uses the low 24 bits, so a negative or larger number gives the default colour.
    const bool colourFits = colour.isIntegral() && colour.asInt64() >= 0 && colour.asInt64() <= 0xFFFFFF;
    m_colorButton.SetColor(colourFits ? static_cast<COLORREF>(colour.asInt64()) : DefaultPenColor);
    // OnDestroy stores these members rather than asking the boxes, so they need the loaded choice
    // even if nobody touches a box.
    m_widthSelection = m_widthBox.GetCurSel();
    m_styleSelection = m_styleBox.GetCurSel();

    m_foldButton.SubclassDlgItem(FoldButtonId, this);
    m_foldButton.SetFaceColor(Face);
    if (!m_skinFolder.empty()) m_foldButton.SetImage(LoadSkinHBitmap(m_skinFolder + L"收起三角.png", Face));
}

// Runs again after a menu choice, because the text follows the item a group shows now. The old
// tool is deleted first so that a button is not registered twice.
void CDrawCustomToolBar::RegisterTips()
{
    for (std::size_t g = 0; g < m_mainButtons.size(); ++g) {
        m_tips.DelTool(m_mainButtons[g].get());
        const std::wstring tip = TipOf(g);
        if (!tip.empty()) m_tips.AddTool(m_mainButtons[g].get(), tip.c_str());
    }
}

// Searches the groups in order and returns the first match, so an id with different texts in two
// groups shows the earlier one. No match gives an empty text, and RegisterTips then adds no tip.
std::wstring CDrawCustomToolBar::TipOf(std::size_t group) const
{
    for (const ToolBarGroup& each : m_groups)
        for (const ToolBarItem& item : each.items)
            if (item.id == m_currentItems[group]) return item.desc;
    return {};
}

CSkinButton* CDrawCustomToolBar::MainButton(std::size_t group) const
{
    return group < m_mainButtons.size() ? m_mainButtons[group].get() : nullptr;
}

// Null has two meanings here: the index is past the last group, or the group has no arrow.
CSkinButton* CDrawCustomToolBar::ArrowButton(std::size_t group) const
{
    return group < m_arrowButtons.size() ? m_arrowButtons[group].get() : nullptr;
}

Gdiplus::Bitmap* CDrawCustomToolBar::ButtonImage(const std::wstring& id) const
{
    const auto found = m_buttonImages.find(id);
    return found == m_buttonImages.end() ? nullptr : found->second.get();
}

bool CDrawCustomToolBar::IsChecked(const std::wstring& id) const
{
    const auto found = m_checked.find(id);
    return found != m_checked.end() && found->second;
}

// Takes the ids that are computed from the configuration, and the colour button, before the
// message map sees them. The fold button, the snap box and the pen boxes reach their handlers
// through the base call at the end.
BOOL CDrawCustomToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id >= MainButtonBase && id < MainButtonBase + MaxToolBarGroups) {
        // An id inside the block but past the last group is swallowed without effect, which keeps
        // the index valid for OnMainButton.
        if (id - MainButtonBase < m_groups.size()) OnMainButton(id - MainButtonBase);
        return TRUE;
    }
    if (id >= ArrowButtonBase && id < ArrowButtonBase + 5000) {
        if (id - ArrowButtonBase < m_groups.size()) OnArrowButton(id - ArrowButtonBase);
        return TRUE;
    }
    if (id >= MenuItemBase && id < MenuItemBase + MaxToolBarGroupItems) {
        // The menu id carries only the item's position; its group comes from m_openGroup.
        OnMenuItem(id - MenuItemBase);
        return TRUE;
    }
    if (id == ColorButtonId) {
        // The button sends the command as it is made, before anyone chose a colour.
        if (m_colorButton.HasSeenInput()) ApplyPenToSelection();
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

// Pressing one of these while it is the current tool does not switch back to PickEntity, as a
// second press on other tools does.
bool CDrawCustomToolBar::OneShot(const std::wstring& tool) const
{
    return tool == L"画线管理" || tool == L"全部删除" || tool == L"全部隐藏" || tool == L"设置";
}

// Toggles the pressed item, works out the resulting tool and hands it to the manager. A first
// press on tool X marks X and makes it current; a second press clears the mark and makes
// PickEntity current.
void CDrawCustomToolBar::OnMainButton(std::size_t group)
{
    const std::wstring pressed = m_currentItems[group];
    // A reference, so the assignments below change m_currentTool, which PostPanelShow reads at the
    // end.
    std::wstring& tool = m_currentTool;
    // A one-shot command leaves the mark of the previous tool in place. With only X marked, a
    // confirmed or declined 全部删除 thus ends with LastChecked returning X.
    if (pressed != KeepPen && !OneShot(pressed) && pressed != tool) Check(tool, false);
    Check(pressed, !IsChecked(pressed));
    if (tool != pressed) {
        // KeepPen is a mode beside the tool and does not replace it in this branch. Turning it on
        // goes on to set the unchanged tool again; turning it off returns.
        if (pressed != KeepPen) tool = pressed;
        else if (!IsChecked(pressed)) return;
    } else if (!OneShot(tool)) {
        tool = L"PickEntity";
    }
    LineKitMgr* const manager = LineKitMgr::GetInstance();
    if (tool == L"全部删除" || tool == L"全部隐藏") {
        const wchar_t* question = tool == L"全部删除" ? L"确认是否要删除当前窗口全部画线？" : L"确认是否要隐藏当前窗口全部画线？";
        // The operator is set only on yes, but the mark is cleared and the tool put back for
        // either answer.
        if (VKUI_MsgBox(this, question, L"警告", 0, MB_ICONINFORMATION | MB_YESNO) == IDYES) manager->SetOperator(tool);
        Check(tool, false);
        tool = LastChecked();
    } else if (!manager->SetOperator(tool)) {
        Check(tool, false);
        tool = LastChecked();
    }
    PostPanelShow();
}

void CDrawCustomToolBar::OnArrowButton(std::size_t group)
{
    // Has to stay set after this function, since the menu choice comes back as a separate command
    // that holds no group.
    m_openGroup = group;
    CMenu menu;
    menu.CreatePopupMenu();
    const ToolBarGroup& items = m_groups[group];
    for (std::size_t j = 0; j < items.items.size(); ++j) {
        const UINT command = MenuItemBase + static_cast<UINT>(j);
        menu.AppendMenu(MF_STRING, command, items.items[j].label.c_str());
        const auto picture = m_menuPictures.find(items.items[j].id);
        if (picture == m_menuPictures.end()) continue;
        MENUITEMINFOW info {};
        info.fMask = MIIM_CHECKMARKS;
        // Both states get the same bitmap, so the icon shows whether or not the item is checked.
        info.hbmpChecked = info.hbmpUnchecked = picture->second;
        ::SetMenuItemInfoW(menu.GetSafeHmenu(), command, FALSE, &info);
    }
    CRect arrow;
    m_arrowButtons[group]->GetWindowRect(&arrow);
    // Takes screen coordinates, which GetWindowRect supplies, and returns once the menu is closed.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, arrow.right, arrow.bottom, this);
    menu.DestroyMenu();
    ResetArrows();
}

void CDrawCustomToolBar::ResetArrows()
{
    for (std::size_t g = 0; g < m_arrowButtons.size() && m_groups[g].items.size() > 1; ++g)
        if (m_arrowButtons[g]) m_arrowButtons[g]->SetSelect(0);
}

void CDrawCustomToolBar::OnMenuItem(std::size_t item)
{
    if (m_openGroup >= m_groups.size() || item >= m_groups[m_openGroup].items.size()) return;
    // Check finds the button through m_currentItems, so the old marks have to be cleared before
    // the group's entry changes and the new one set after it.
    Check(m_currentItems[m_openGroup], false);
    Check(m_currentTool, false);
    m_currentItems[m_openGroup] = m_groups[m_openGroup].items[item].id;
    ShowGroupImage(m_openGroup);
    Check(m_currentItems[m_openGroup], true);
    m_currentTool = m_currentItems[m_openGroup];
    PostPanelShow();
    LineKitMgr::GetInstance()->SetOperator(m_currentTool);
    ResetArrows();
    RegisterTips();
}

void CDrawCustomToolBar::Check(const std::wstring& id, bool checked)
{
    // An id without an entry, such as an empty one, is not added to the marks.
    const auto found = m_checked.find(id);
    if (found != m_checked.end()) found->second = checked;
    // The first group that stands for the item shows it.
    for (std::size_t g = 0; g < m_currentItems.size(); ++g) {
        if (m_currentItems[g] != id) continue;
        m_mainButtons[g]->SetSelect(checked ? 1 : 0);
        break;
    }
}

// Takes the last marked entry in the container's order, which is not the one pressed most
// recently, as the marks hold no time. KeepPen is passed over because it is a mode and no tool to
// go back to.
std::wstring CDrawCustomToolBar::LastChecked() const
{
    for (auto it = m_checked.rbegin(); it != m_checked.rend(); ++it)
        if (it->second && it->first != KeepPen) return it->first;
    return {};
}

// Reads m_currentTool, so callers change the tool before they call this.
void CDrawCustomToolBar::PostPanelShow() const
{
    const std::wstring& t = m_currentTool;
    Json::Value body(Json::objectValue);
    body[L"PanelShow"] = !t.empty() && t != L"PickEntity" && t != L"隐藏" && t != L"复制" && t != L"全部删除" && t != L"删除";
    ::PostJsonMsg(Interface::MsgDrawingPanel, body);
}

std::wstring CDrawCustomToolBar::ApplyCurrentTool()
{
    LineKitMgr::GetInstance()->SetOperator(m_currentTool);
    return m_currentTool;
}

// Returns the tool in force afterwards. While KeepPen, 擦除 or 隐藏 is marked the tool stays, so the
// user can go on with it; otherwise the given tool takes over, or PickEntity for an empty name.
std::wstring CDrawCustomToolBar::EndOperation(const std::wstring& tool)
{
    if (IsChecked(KeepPen) || IsChecked(L"擦除") || IsChecked(L"隐藏")) return m_currentTool;
    Check(m_currentTool, false);
    m_currentTool = tool.empty() ? std::wstring(L"PickEntity") : tool;
    LineKitMgr::GetInstance()->SetOperator(m_currentTool);
    Json::Value body(Json::objectValue);
    body[L"PanelShow"] = false;
    ::PostJsonMsg(Interface::MsgDrawingPanel, body);
    return m_currentTool;
}

// The tests of the window handles allow calls before the pickers exist; the values then stay 0.
void CDrawCustomToolBar::GetCurrentPen(int& color, int& width, int& style) const
{
    color = width = style = 0;
    if (m_colorButton.GetSafeHwnd()) {
        const COLORREF c = m_colorButton.GetColor();
        // A COLORREF has red in its lowest byte, while the pen wants it in the highest of the
        // three: pure red 0x0000FF becomes 0xFF0000.
        color = static_cast<int>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
    // Indexes 0, 1 and 2 give widths 1, 3 and 5. No selection is -1 and counts as 0; without
    // std::max it would give a width of -1.
    if (m_widthBox.GetSafeHwnd()) width = 2 * std::max(m_widthBox.GetCurSel(), 0) + 1;
    if (m_styleBox.GetSafeHwnd()) style = std::max(m_styleBox.GetCurSel(), 0);
}

bool CDrawCustomToolBar::IsKeepPenStyle() const
{
    return m_keepStyleBox.GetSafeHwnd() && m_keepStyleBox.GetCheck() == BST_CHECKED;
}

// Serves both boxes, so both selections are taken each time.
void CDrawCustomToolBar::OnPenBox()
{
    m_widthSelection = std::max(m_widthBox.GetCurSel(), 0);
    m_styleSelection = std::max(m_styleBox.GetCurSel(), 0);
    ApplyPenToSelection();
}

void CDrawCustomToolBar::ApplyPenToSelection()
{
    LineKitMgr* const manager = LineKitMgr::GetInstance();
    const auto view = manager->GetCurrentChartView();
    const auto selected = manager->GetSelectedEntity();
    if (!view || !selected) return;
    // An entity whose implementation is not an EntityImplBase gives null here and is left alone.
    auto* const base = dynamic_cast<EntityImplBase*>(selected->GetImpl().get());
    const auto parameters = base ? base->GetParameterSet() : nullptr;
    if (!parameters) return;
    int color = 0, width = 0, style = 0;
    GetCurrentPen(color, width, style);
    for (unsigned i = 0; i < parameters->GetCount(); ++i) {
        // This is a copy, so changes reach the parameter set only through Update. Indexing with
        // Pen adds an empty member when there is none, but such a copy is dropped by the continue.
        Json::Value item = parameters->GetAt(i);
        Json::Value& pen = item[L"Pen"];
        if (!pen.isObject()) continue;
        pen[L"LineWidth"] = width;
        const Json::Value& constant = JsonGetMember(pen, L"ConstantStytle");
        // A non-zero ConstantStytle keeps the entity's own line style; width and colour are
        // changed in either case.
        if (!constant.isIntegral() || constant.asInt64() == 0) pen[L"LineStyle"] = style;
        pen[L"Color"] = static_cast<Json::UInt>(color);
        parameters->Update(item);
    }
    // Saved once after the loop, so the stored record has all parameters changed.
    manager->SaveEntity(view->GetChartKey(), selected->GetIdentity());
    manager->RepaintView();
}

void CDrawCustomToolBar::OnSnap()
{
    const auto options = Options();
    if (!options) return;
    // The whole tree is read, one entry changed and the tree written back, which keeps the other
    // options. A tree or section that is no object is replaced first, because it cannot hold named
    // members.
    Json::Value tree = ReadOptions();
    if (!tree.isObject()) tree = Json::Value(Json::objectValue);
    Json::Value& section = tree[QuoteSection];
    if (!section.isObject()) section = Json::Value(Json::objectValue);
    section[SnapOption] = m_snapBox.GetCheck() == BST_CHECKED;
    // Set before the message is posted, so that a receiver reading the options finds the new
    // value.
    options->SetOptions(tree);
    ::PostJsonMsg(Interface::MsgGlobalOptionChanged, Json::Value());
}

void CDrawCustomToolBar::OnDestroy()
{
    if (const auto options = Options()) {
        Json::Value tree = ReadOptions();
        if (!tree.isObject()) tree = Json::Value(Json::objectValue);
        Json::Value& section = tree[QuoteSection];
        if (!section.isObject()) section = Json::Value(Json::objectValue);
        // Stored as a COLORREF, the form CreatePenPickers reads back, and not in the swapped byte
        // order of GetCurrentPen.
        section[ColorOption] = static_cast<Json::UInt>(m_colorButton.GetColor());
        section[WidthOption] = m_widthSelection;
        section[StyleOption] = m_styleSelection;
        options->SetOptions(tree);
    }
    Default();
}

void CDrawCustomToolBar::OnFold()
{
    CRect window;
    GetWindowRect(&window);
    // Measured once, on the first click, while the window still has its full height; measuring
    // again when folded would lose that height.
    if (!m_sizesTaken) {
        CRect line;
        GetDlgItem(FoldLineId)->GetWindowRect(&line);
        m_fullSize = SIZE { window.Width(), window.Height() };
        // Both values are screen coordinates: a window top of 100 and a line bottom of 420 give a
        // folded height of 320.
        m_foldedSize = SIZE { window.Width(), line.bottom - window.top };
        m_sizesTaken = true;
    }
    m_folded = !m_folded;
    const SIZE size = m_folded ? m_foldedSize : m_fullSize;
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_skinFolder.empty())
        m_foldButton.SetImage(LoadSkinHBitmap(m_skinFolder + (m_folded ? L"展开三角.png" : L"收起三角.png"), Face));
}

// wParam is the control id that CBmpButton posts on a click; other ids are ignored.
LRESULT CDrawCustomToolBar::OnBmpButtonClick(WPARAM wParam, LPARAM)
{
    if (wParam == BmpButtonId) LineKitMgr::GetInstance()->TogglePanel();
    return 0;
}

void CDrawCustomToolBar::OnMouseMove(UINT, CPoint)
{
    // The window is activated only if it is not active yet, but SetFocusWindow below is called on
    // each move while the service and m_contentWindow are there.
    if (::GetActiveWindow() != m_hWnd) SetActiveWindow();
    if (const auto windows = Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">())
        if (m_contentWindow) windows->SetFocusWindow(m_contentWindow, {});
    Default();
}

// A press anywhere on the bare dialog area starts the drag; the title strip only decides which
// cursor is set.
void CDrawCustomToolBar::OnLButtonDown(UINT, CPoint point)
{
    ::SetCursor(m_titleStrip.PtInRect(point) ? m_moveCursor : m_arrowCursor);
    // Dragged like a caption.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

// The window has no system caption, so the title is painted here: the whole area in the title
// colour first, then the part below the strip in the face colour.
BOOL CDrawCustomToolBar::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, TitleGrey);
    CRect below(client.left, m_titleStrip.bottom, client.right, client.bottom);
    pDC->FillSolidRect(&below, Face);
    CFont title;
    title.CreateFont(ScaleY(18), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"微软雅黑");
    CFont* old = pDC->SelectObject(&title);
    pDC->SetBkMode(TRANSPARENT);
    CString text;
    GetWindowText(text);
    CRect strip = m_titleStrip;
    pDC->DrawText(text, &strip, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    // The old font goes back before title is destroyed, since a font must not be deleted while it
    // is selected into a DC.
    pDC->SelectObject(old);
    return TRUE;
}

HBRUSH CDrawCustomToolBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT)
{
    const UINT id = pWnd ? static_cast<UINT>(pWnd->GetDlgCtrlID()) : 0;
    if (id == ColorLabelId || id == WidthLabelId || id == StyleLabelId || id == SnapBoxId) {
        pDC->SetBkColor(Face);
        pDC->SetTextColor(LabelText);
    }
    // The member keeps ownership of the brush, and controls not listed above get it too.
    return static_cast<HBRUSH>(m_background);
}

BOOL CDrawCustomToolBar::PreTranslateMessage(MSG* pMsg)
{
    // The tip window sees mouse messages only if they are relayed, so this comes before the early
    // return below.
    if (m_tips.GetSafeHwnd()) m_tips.RelayEvent(pMsg);
    // While the colour popup is open, messages go to the button instead of the dialog, whose own
    // handling would take keys such as Esc and Enter.
    if (m_colorButton.GetSafeHwnd() && m_colorButton.IsPopupOpen()) return m_colorButton.PreTranslateMessage(pMsg);
    return CDialogEx::PreTranslateMessage(pMsg);
}

}  // namespace Veko::LineKit
