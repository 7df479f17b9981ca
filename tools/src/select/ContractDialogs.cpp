#include "tools/select/ContractDialogs.h"

#include "platform/commctrl_listview.h"
#include "platform/commctrl_treeview.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/util/JsonGetters.h"
#include "tools/alarms/DlgAddAlertArbi.h"
#include "tools/alarms/DlgAddAlertNormal.h"
#include "tools/shell/QuoteOptions.h"
#include "tools/shell/ToolsMakers.h"

namespace zrtools {

namespace {

constexpr DWORD PickerVisible = WS_CHILD | WS_VISIBLE;
constexpr DWORD PickerTreeStyle = PickerVisible | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
constexpr DWORD PickerListStyle = PickerVisible | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER;

platform::DialogTemplate PickerTemplate(int id, const wchar_t* caption, int width, int height)
{
    platform::DialogTemplate t(id, width, height, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    t.Caption(caption).Font(L"宋体", 11);
    return t;
}

}  // namespace

// ---- CDlgSelect ----

BEGIN_MESSAGE_MAP(CDlgSelect, CContractPicker)
    ON_BN_CLICKED(CDlgSelect::CancelId, OnCancelButton)
    ON_NOTIFY(LVN_ITEMCHANGED, CContractPicker::ListId, OnItemChanged)
END_MESSAGE_MAP()

CDlgSelect::CDlgSelect(CWnd* parent)
    : CContractPicker(Options { .skipSplitterBranches = true, .multiSelect = true }, parent)
{
    InitModalIndirect(&Template(), parent);
}

const platform::DialogTemplate& CDlgSelect::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t = PickerTemplate(TemplateId, L"选择品种", 349, 217);
        t.Control(IDOK, L"Button", L"确认", PickerVisible | WS_TABSTOP | BS_PUSHBUTTON, 254, 199, 44, 15);
        t.Control(CancelId, L"Button", L"取消", PickerVisible | WS_TABSTOP | BS_PUSHBUTTON, 302, 199, 44, 15);
        t.Control(ListId, L"SysListView32", L"", PickerListStyle | LVS_SHOWSELALWAYS, 121, 3, 225, 192);
        t.Control(TreeId, L"SysTreeView32", L"", PickerTreeStyle, 3, 3, 116, 192);
        t.Control(SearchEditId, L"Edit", L"", WS_CHILD | ES_AUTOHSCROLL, 77, 31, 86, 14);
        t.Control(-1, L"Static", L"提示：可以使用智能键盘", PickerVisible | SS_LEFT, 4, 203, 89, 8);
        return t;
    }();
    return dialog;
}

void CDlgSelect::OnRowPicked(int row)
{
    if (row < 0) return;
    CollectSelection();
    if (!m_selection.empty()) m_chosen = m_selection.back();
}

void CDlgSelect::OnItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    OnRowPicked(change ? change->iItem : -1);
}

void CDlgSelect::OnFirstRowShown()
{
    OnRowPicked(0);
    m_list.SetFocus();
}

void CDlgSelect::OnTypedPick(const Veko::STKPTR& stock)
{
    m_selection.push_back(stock);
    m_chosen = stock;
    OnOK();
}

// ---- CDlgSelectStock ----

CDlgSelectStock::CDlgSelectStock(CWnd* parent)
    : CContractPicker(Options { .groups = true, .customRoot = true, .numberedBranches = true, .allEmptyGroupRoots = true,
                                .searchLimit = 260 },
                      parent)
{
    InitModalIndirect(&Template(), parent);
}

const platform::DialogTemplate& CDlgSelectStock::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t = PickerTemplate(TemplateId, L"添加", 322, 214);
        t.Control(ListId, L"SysListView32", L"", PickerListStyle, 95, 3, 224, 208);
        t.Control(TreeId, L"SysTreeView32", L"", PickerTreeStyle, 3, 3, 89, 208);
        t.Control(SearchEditId, L"Edit", L"", WS_CHILD | ES_AUTOHSCROLL, 77, 31, 86, 14);
        return t;
    }();
    return dialog;
}

void OpenAlarmEditorFor(const Veko::STKPTR& stock)
{
    const auto virtuals = Veko::Kernel::GetNamedService<Veko::Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
    if (virtuals && virtuals->IsVirtualContract(stock)) {
        CDlgAddAlertArbi editor((Json::Value()));
        editor.SetStock(stock);
        editor.DoModal();
        return;
    }
    CDlgAddAlertNormal editor((Json::Value()));
    editor.SetCaption(L"添加预警条件");
    editor.SetStock(stock);
    editor.DoModal();
}

INT_PTR CDlgSelectStock::DoModal()
{
    m_picked.reset();
    const INT_PTR result = CContractPicker::DoModal();
    if (m_picked) OpenAlarmEditorFor(*m_picked);
    return result;
}

void CDlgSelectStock::OnRowPicked(int row)
{
    if (row < 0) return;
    CollectSelection();
    if (m_selection.empty()) return;
    m_picked = m_selection.front();
    EndDialog(IDOK);
}

void CDlgSelectStock::OnTypedPick(const Veko::STKPTR& stock)
{
    m_selection.push_back(stock);
    m_picked = stock;
    EndDialog(IDOK);
}

// ---- CDlgSelOvlpStk ----

BEGIN_MESSAGE_MAP(CDlgSelOvlpStk, CContractPicker)
    ON_BN_CLICKED(CDlgSelOvlpStk::AbsoluteId, OnAbsolute)
    ON_BN_CLICKED(CDlgSelOvlpStk::RelativeId, OnRelative)
END_MESSAGE_MAP()

CDlgSelOvlpStk::CDlgSelOvlpStk(CWnd* parent)
    : CContractPicker(Options { .groups = true, .mainContracts = true, .customRoot = true, .skipSplitterBranches = true },
                      parent)
{
    InitModalIndirect(&Template(), parent);
}

const platform::DialogTemplate& CDlgSelOvlpStk::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t = PickerTemplate(TemplateId, L"选择商品", 349, 217);
        t.Control(AbsoluteId, L"Button", L"绝对坐标", PickerVisible | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 35, 201, 48, 10);
        t.Control(RelativeId, L"Button", L"相对坐标", PickerVisible | WS_TABSTOP | BS_AUTORADIOBUTTON, 87, 201, 48, 10);
        t.Control(IDOK, L"Button", L"确定", PickerVisible | WS_TABSTOP | BS_DEFPUSHBUTTON, 258, 199, 42, 15);
        t.Control(IDCANCEL, L"Button", L"取消", PickerVisible | WS_TABSTOP | BS_PUSHBUTTON, 304, 199, 42, 15);
        t.Control(ListId, L"SysListView32", L"", PickerListStyle, 121, 3, 225, 192);
        t.Control(SearchEditId, L"Edit", L"", WS_CHILD | ES_AUTOHSCROLL, 19, 18, 161, 14);
        t.Control(TreeId, L"SysTreeView32", L"", PickerTreeStyle, 3, 3, 116, 192);
        t.Control(-1, L"Static", L"坐标:", PickerVisible | SS_LEFT, 4, 202, 20, 8);
        t.Control(-1, L"Static", L"提示：可以使用智能键盘", PickerVisible | SS_LEFT, 146, 202, 109, 8);
        return t;
    }();
    return dialog;
}

BOOL CDlgSelOvlpStk::OnInitDialog()
{
    CContractPicker::OnInitDialog();
    // Without the option service the mode starts absolute and is not stored.
    if (GlobalOptions()) m_mode = JsonGetInt(QuoteOptions(), RelativeOverlayKey, 1);
    CheckRadioButton(AbsoluteId, RelativeId, m_mode == 1 ? RelativeId : AbsoluteId);
    return TRUE;
}

void CDlgSelOvlpStk::StoreMode(int mode)
{
    ChangeQuoteOptions([&](Json::Value& section) { section[RelativeOverlayKey] = mode; });
}

void CDlgSelOvlpStk::OnOK()
{
    m_mode = IsDlgButtonChecked(RelativeId) == BST_CHECKED ? 1 : 0;
    CContractPicker::OnOK();
}

void CDlgSelOvlpStk::OnRowPicked(int row)
{
    if (row >= 0) CollectSelection();
}

void CDlgSelOvlpStk::OnTypedPick(const Veko::STKPTR& stock)
{
    m_selection.push_back(stock);
    OnOK();
}

// ---- Slots ----

namespace {

std::optional<Veko::STKPTR> RunSelect()
{
    CDlgSelect dialog;
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.GetSelectedStock();
}

std::optional<OverlayChoice> RunOverlay()
{
    CDlgSelOvlpStk dialog;
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return OverlayChoice { dialog.GetSelectedStocks(), dialog.CoordinateMode() == 1 };
}

}  // namespace

void FillContractPickerSlots(ToolsMakers& makers)
{
    makers.selectContract = &RunSelect;
    makers.overlayStocks = &RunOverlay;
}

}  // namespace zrtools
