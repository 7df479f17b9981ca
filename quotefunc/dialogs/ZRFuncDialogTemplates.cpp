/*
 * Builds the dialog templates in code instead of reading them from a resource script. Each builder
 * function starts from MakeZRFuncTemplate and adds its controls. RegisterZRFuncDialogTemplates
 * runs the builders once and puts the results both in the module resources and in a private map.
 * ZRFuncDialogTemplate looks up that map, and dialog constructors and CreatePageDialog get their
 * templates through it. The control numbers are a contract with the dialog classes, which bind and
 * handle controls by the same numbers.
 */
#include "dialogs/ZRFuncDialogTemplates.h"

#include <map>
#include <mutex>

#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxres.h"
#include "platform/commctrl.h"
#include "platform/commctrl_listview.h"
#include "platform/web.h"
#include "platform/winuser_controls.h"

namespace zrfunc {
namespace {

using platform::DialogTemplate;

constexpr wchar_t ZRFuncDialogFont[] = L"宋体";
constexpr int ZRFuncDialogFontSize = 11;
// Labels use this style without a tab stop, so the Tab key passes over them.
constexpr DWORD ZRFuncChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD ZRFuncTabStop = ZRFuncChild | WS_TABSTOP;
// Contains no WS_VISIBLE, so a dialog created modeless from it stays hidden until it is shown
// explicitly. DS_SETFONT is needed for the font set in MakeZRFuncTemplate to count.
constexpr DWORD ZRFuncModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// The common start of the templates; a font change here reaches every dialog built in these
// functions.
DialogTemplate MakeZRFuncTemplate(int id, short cx, short cy, DWORD style)
{
    DialogTemplate t(id, cx, cy, style);
    t.Font(ZRFuncDialogFont, ZRFuncDialogFontSize);
    return t;
}

DialogTemplate ColumnManagerTemplate()
{
    constexpr DWORD List = ZRFuncTabStop | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
    constexpr DWORD Push = ZRFuncTabStop | BS_PUSHBUTTON;
    // ES_NUMBER limits typing to digits. It does not check a range, and pasted text can get past
    // it.
    constexpr DWORD Number = ZRFuncTabStop | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER;
    // No buddy style is included, so the template alone does not tie the arrows to an edit box.
    // That link is left to the dialog's code.
    constexpr DWORD Arrows = ZRFuncChild | UDS_ARROWKEYS;
    DialogTemplate t = MakeZRFuncTemplate(4008, 352, 214, ZRFuncModal);
    t.Caption(L"编辑表头栏目");
    // Uses WS_CHILD alone, unlike the other labels here, so it is hidden until code shows it.
    t.Control(-1, L"Static", L"编辑栏目", WS_CHILD, 7, 4, 60, 10);
    t.Control(4026, L"ListBox", L"", List, 7, 16, 80, 190);
    t.Control(4030, L"Static", L"表头栏目设置", ZRFuncChild, 95, 4, 250, 10);
    t.Control(-1, L"Static", L"已选栏目", ZRFuncChild, 95, 18, 60, 10);
    t.Control(4024, L"ListBox", L"", List, 95, 30, 100, 140);
    t.Control(4020, L"Button", L"添加<-", Push, 200, 45, 45, 14);
    t.Control(4021, L"Button", L"删除->", Push, 200, 65, 45, 14);
    t.Control(4022, L"Button", L"上移", Push, 200, 100, 45, 14);
    t.Control(4023, L"Button", L"下移", Push, 200, 120, 45, 14);
    t.Control(-1, L"Static", L"可选栏目", ZRFuncChild, 250, 18, 60, 10);
    t.Control(4018, L"ListBox", L"", List, 250, 30, 95, 140);
    t.Control(-1, L"Static", L"设置栏目列宽:", ZRFuncChild, 95, 178, 55, 10);
    t.Control(4002, L"Edit", L"", Number, 150, 176, 30, 13);
    // Begins at 180, exactly where the edit box ends (150 + 30), so the two look like one control.
    // The second pair does the same at 285.
    t.Control(4032, UPDOWN_CLASSW, L"", Arrows, 180, 176, 10, 13);
    t.Control(-1, L"Static", L"固定栏目数量:", ZRFuncChild, 200, 178, 55, 10);
    t.Control(4003, L"Edit", L"", Number, 255, 176, 30, 13);
    t.Control(4031, UPDOWN_CLASSW, L"", Arrows, 285, 176, 10, 13);
    t.Control(4025, L"Button", L"恢复默认", Push, 190, 195, 50, 14);
    t.Control(IDOK, L"Button", L"确定", ZRFuncTabStop | BS_DEFPUSHBUTTON, 244, 195, 48, 14);
    t.Control(IDCANCEL, L"Button", L"取消", Push, 297, 195, 48, 14);
    return t;
}

// The numbers have to agree with CDlgHideContractMgr::ControlId. A number changed on one side only
// would break the control binding or leave a button without its handler.
DialogTemplate HideContractManagerTemplate()
{
    constexpr DWORD Push = ZRFuncTabStop | BS_PUSHBUTTON;
    DialogTemplate t = MakeZRFuncTemplate(4000, 352, 214, ZRFuncModal);
    t.Caption(L"隐藏品种管理");
    t.Control(12039, L"Static", L"隐藏品种所属板块列表：", ZRFuncChild, 7, 7, 120, 10);
    t.Control(4018, L"ListBox", L"", ZRFuncTabStop | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 7, 20, 120, 168);
    t.Control(12040, L"Static", L"板块内的隐藏合约列表：", ZRFuncChild, 135, 7, 200, 10);
    // LVS_SHOWSELALWAYS keeps the marked rows visible once the focus moves to a remove button. The
    // report and single-selection styles hold only until CDlgHideContractMgr::SetUpEntryList
    // replaces them.
    t.Control(3004, WC_LISTVIEWW, L"", ZRFuncTabStop | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 135,
              20, 210, 150);
    t.Control(4017, L"Button", L"删除选中隐藏品种", Push, 135, 175, 80, 14);
    t.Control(4016, L"Button", L"删除当前板块全部隐藏品种", Push, 220, 175, 125, 14);
    t.Control(4015, L"Button", L"删除所有隐藏品种", Push, 7, 193, 80, 14);
    t.Control(IDOK, L"Button", L"确定", ZRFuncTabStop | BS_DEFPUSHBUTTON, 244, 193, 48, 14);
    t.Control(IDCANCEL, L"Button", L"取消", Push, 297, 193, 48, 14);
    return t;
}

DialogTemplate TipMessageTemplate()
{
    DialogTemplate t = MakeZRFuncTemplate(4012, 213, 66, ZRFuncModal);
    t.Caption(L"澄远提示");
    t.Control(IDOK, L"Button", L"确定", ZRFuncTabStop | BS_DEFPUSHBUTTON, 156, 45, 50, 14);
    // This wording is a placeholder at run time, since CDlgTipMsg::OnInitDialog replaces it with
    // m_strText.
    t.Control(4033, L"Static", L"账号的登录区域不支持查看此交易所数据。如有问题，\r请联系期货公司。",
              ZRFuncChild | SS_LEFT, 9, 8, 194, 26);
    // An automatic check box toggles itself on a click, so CDlgTipMsg needs no click handler and
    // reads the state once in OnOK.
    t.Control(4035, L"Button", L"不再提示", ZRFuncTabStop | BS_AUTOCHECKBOX, 10, 47, 99, 10);
    return t;
}

DialogTemplate NewsPopTemplate()
{
    // A pop-up with caption, system menu, sizing border, minimise and maximise boxes.
    DialogTemplate t = MakeZRFuncTemplate(2004, 667, 370, 0x80cf0048);
    // The web view is the only child and covers nearly the whole area, 666 by 367 out of 667 by
    // 370.
    t.Control(2009, platform::web::WebViewClass, L"", ZRFuncTabStop, 0, 0, 666, 367);
    return t;
}

DialogTemplate AnyCycleTemplate()
{
    // Modal frame, caption, system menu, centred: the caption and prompt are set at start.
    DialogTemplate t = MakeZRFuncTemplate(3004, 141, 63, 0x80c808c8);
    t.Caption(L"技术分析");
    // IDOK and IDCANCEL are the standard command numbers, which also makes Enter and Esc act as
    // these two buttons.
    t.Control(IDOK, L"Button", L"确定", ZRFuncTabStop | BS_DEFPUSHBUTTON, 14, 42, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", ZRFuncTabStop | BS_PUSHBUTTON, 74, 43, 50, 14);
    t.Control(3015, L"Edit", L"", ZRFuncTabStop | WS_BORDER | ES_AUTOHSCROLL, 15, 23, 110, 14);
    t.Control(3016, L"Static", L"", ZRFuncChild, 15, 9, 115, 8);
    return t;
}

// Has no controls, because CDlgToolTip paints the text itself. Without WS_VISIBLE the window stays
// hidden until ShowTip places it.
DialogTemplate ToolTipTemplate()
{
    // Its size is set each time a text is shown.
    return MakeZRFuncTemplate(4010, 100, 14, WS_CHILD | DS_SETFONT);
}

DialogTemplate TQuoteTemplate()
{
    // A child of the page: the combo boxes in the header band, the column tabs under it, the
    // three grids below, all placed again by the dialog's layout.
    constexpr DWORD Combo = ZRFuncTabStop | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    // WS_CLIPCHILDREN keeps the dialog's own painting off the grids. DS_CONTROL lets the Tab key
    // move between the page and the controls in here.
    DialogTemplate t = MakeZRFuncTemplate(4005, 400, 220, WS_CHILD | WS_CLIPCHILDREN | DS_SETFONT | DS_FIXEDSYS | DS_CONTROL);
    // The height of 140 includes the dropped-down list, not just the closed box. The owner-draw
    // style leaves painting the items to the parent, while CBS_HASSTRINGS lets the box keep their
    // texts.
    t.Control(4008, L"ComboBox", L"", Combo, 5, 4, 60, 140);
    t.Control(4009, L"ComboBox", L"", Combo, 70, 4, 60, 140);
    t.Control(4017, L"MFCCustomTabCtrl", L"", ZRFuncChild, 0, 17, 400, 12);
    // The custom window classes have to be registered before the dialog is created, because a
    // control of an unknown class makes the creation fail. The three grids start edge to edge: 180
    // + 40 + 180 fills the width of 400.
    t.Control(4010, L"MFCCustomGridCtrl", L"", ZRFuncTabStop, 0, 31, 180, 189);
    t.Control(4011, L"MFCCustomGridCtrl", L"", ZRFuncTabStop, 180, 31, 40, 189);
    t.Control(4012, L"MFCCustomGridCtrl", L"", ZRFuncTabStop, 220, 31, 180, 189);
    return t;
}

DialogTemplate StrategyDialogTemplate()
{
    // The option strategy view: only its two selectors come from the template, every other
    // child is made in code.
    constexpr DWORD Combo = ZRFuncTabStop | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    DialogTemplate t = MakeZRFuncTemplate(5000, 193, 148, WS_CHILD | WS_CLIPCHILDREN | DS_SETFONT);
    t.ExStyle(WS_EX_TRANSPARENT);
    t.Control(10008, L"ComboBox", L"", Combo, 3, 3, 60, 100);
    t.Control(10009, L"ComboBox", L"", Combo, 66, 3, 70, 100);
    return t;
}

DialogTemplate StrategyPanelTemplate()
{
    // The common child of the option strategy view's panels; only the volatility strip shows
    // and uses its selector.
    constexpr DWORD Combo = WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    DialogTemplate t = MakeZRFuncTemplate(5001, 207, 123, WS_CHILD | DS_SETFONT | DS_CONTROL);
    // This Combo is built from WS_CHILD rather than ZRFuncTabStop, so it lacks WS_VISIBLE and
    // stays hidden in a panel that does not show it.
    t.Control(4055, L"ComboBox", L"", Combo, 1, 2, 45, 100);
    return t;
}

DialogTemplate StrategyFilterTemplate()
{
    constexpr DWORD Check = ZRFuncTabStop | BS_AUTOCHECKBOX;
    constexpr DWORD Edit = ZRFuncTabStop | WS_BORDER | ES_AUTOHSCROLL;
    // UDS_AUTOBUDDY attaches the arrows to the control created just before them, so each one has
    // to follow its edit box directly. UDS_SETBUDDYINT writes the position into that box, and
    // UDS_NOTHOUSANDS makes it 1000 rather than 1,000.
    constexpr DWORD Spin = ZRFuncChild | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
    DialogTemplate t = MakeZRFuncTemplate(4006, 205, 85, ZRFuncModal);
    t.Caption(L"期权策略筛选");
    t.Control(4024, L"Button", L"单个合约的成交量大于等于", Check, 10, 12, 115, 10);
    t.Control(4020, L"Edit", L"", Edit | ES_NUMBER, 128, 10, 50, 14);
    t.Control(4021, UPDOWN_CLASSW, L"", Spin, 178, 10, 10, 14);
    // UDS_ALIGNRIGHT moves the arrows inside the right edge of the edit box, which ends at 178, so
    // the label at 182 stays free although the template rectangles overlap.
    t.Control(-1, L"Static", L"张", ZRFuncChild, 182, 12, 12, 10);
    t.Control(4033, L"Button", L"单个合约的持仓量大于等于", Check, 10, 34, 115, 10);
    t.Control(4022, L"Edit", L"", Edit, 128, 32, 50, 14);
    t.Control(4023, UPDOWN_CLASSW, L"", Spin, 178, 32, 10, 14);
    t.Control(-1, L"Static", L"张", ZRFuncChild, 182, 34, 12, 10);
    t.Control(IDOK, L"Button", L"确定", ZRFuncTabStop | BS_DEFPUSHBUTTON, 94, 62, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", ZRFuncTabStop | BS_PUSHBUTTON, 148, 62, 50, 14);
    return t;
}

DialogTemplate StrategyNameTemplate()
{
    DialogTemplate t = MakeZRFuncTemplate(5005, 201, 69, ZRFuncModal);
    t.Caption(L"期权策略名称");
    t.Control(-1, L"Static", L"请输入名称", ZRFuncChild, 12, 14, 44, 10);
    // ES_AUTOHSCROLL lets a name longer than the visible box be typed.
    t.Control(4036, L"Edit", L"", ZRFuncTabStop | WS_BORDER | ES_AUTOHSCROLL, 58, 11, 130, 14);
    t.Control(IDOK, L"Button", L"确定", ZRFuncTabStop | BS_DEFPUSHBUTTON, 84, 44, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", ZRFuncTabStop | BS_PUSHBUTTON, 139, 44, 50, 14);
    return t;
}

DialogTemplate CalendarSpreadTemplate()
{
    // A child of the page: the three boxes in the top bar, the matrix grid below, placed again by
    // the report's layout.
    constexpr DWORD Combo = ZRFuncTabStop | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    DialogTemplate t = MakeZRFuncTemplate(4011, 309, 177, WS_CHILD | WS_CLIPCHILDREN | DS_SETFONT | DS_FIXEDSYS | DS_CONTROL);
    // Control numbers need to be unique only within one dialog: 4026 is also a list box in the
    // column manager.
    t.Control(4026, L"ComboBox", L"", Combo, 5, 4, 60, 140);
    t.Control(4027, L"ComboBox", L"", Combo, 70, 4, 60, 140);
    t.Control(4028, L"ComboBox", L"", Combo, 133, 4, 60, 140);
    t.Control(4029, L"MFCCustomGridCtrl", L"", ZRFuncTabStop, 6, 23, 50, 14);
    return t;
}

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals. Map nodes do not move, which keeps the pointers handed out by
// ZRFuncDialogTemplate valid.
std::map<UINT, DialogTemplate>& ZRFuncTemplates()
{
    static std::map<UINT, DialogTemplate> templates;
    return templates;
}

}  // namespace

void RegisterZRFuncDialogTemplates()
{
    static std::once_flag once;
    // Threads arriving during the first call wait until it has finished, so none of them sees a
    // half-filled map.
    std::call_once(once, [] {
        CModuleResources& resources = AfxGetStaticResources();
        // A new builder has to be added to this list, or its number will not be found. The numbers
        // must differ, since emplace keeps the first template for a repeated one.
        for (const DialogTemplate& t : { HideContractManagerTemplate(), ColumnManagerTemplate(), TipMessageTemplate(),
                                         ToolTipTemplate(), NewsPopTemplate(), AnyCycleTemplate(), TQuoteTemplate(),
                                         StrategyDialogTemplate(), StrategyPanelTemplate(), StrategyFilterTemplate(), StrategyNameTemplate(),
                                         CalendarSpreadTemplate() }) {
            resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(t.id), t);
            ZRFuncTemplates().emplace(static_cast<UINT>(t.id), t);
        }
    });
}

const platform::DialogTemplate* ZRFuncDialogTemplate(UINT id)
{
    // Registering first lets a dialog be constructed without any earlier set-up call. The map no
    // longer changes after that, so lookups need no lock.
    RegisterZRFuncDialogTemplates();
    const auto found = ZRFuncTemplates().find(id);
    return found == ZRFuncTemplates().end() ? nullptr : &found->second;
}

bool CreatePageDialog(CDialog& dialog, UINT id, HWND page)
{
    // The check covers both a null handle and a window already destroyed; either one leads to a
    // null parent.
    CWnd* parent = ::IsWindow(page) ? CWnd::FromHandle(page) : nullptr;
    // Success needs both a positive result and an existing window handle.
    return dialog.CreateIndirect(ZRFuncDialogTemplate(id), parent) && dialog.GetSafeHwnd();
}

}  // namespace zrfunc
