#include "manage/strategywin/StrategyDialogTemplates.h"

#include <map>
#include <mutex>

#include "manage/strategywin/StrategyIcon.h"
#include "platform/afx/afxres.h"
#include "platform/commctrl_treeview.h"
#include "platform/richedit.h"
#include "platform/winuser_controls.h"

namespace Veko::Strategy {

namespace {

using platform::DialogTemplate;

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD Push = Child | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD Radio = Child | WS_TABSTOP | BS_AUTORADIOBUTTON;
// Pop-ups without caption or border: the dialogs draw their own frame.
constexpr DWORD FramelessPopup = WS_POPUP | DS_SETFONT;
constexpr DWORD CaptionedPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

void OkCancel(DialogTemplate& t, short okX, short okY, short cancelX, short cancelY)
{
    t.Control(IDOK, L"Button", L"确定", Child | WS_TABSTOP | BS_DEFPUSHBUTTON, okX, okY, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", Push, cancelX, cancelY, 50, 14);
}

DialogTemplate LoadStrategy()
{
    DialogTemplate t(LoadStrategyTemplate, 427, 231, FramelessPopup);
    t.Font(L"宋体", 11);
    t.Control(LoadIds::Tree, WC_TREEVIEWW, L"",
              Child | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                  TVS_NOHSCROLL,
              24, 11, 107, 186);
    t.Control(LoadIds::Period, L"ComboBox", L"", Child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 144, 11, 90, 30);
    t.Control(LoadIds::Varieties, L"ListBox", L"",
              Child | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 144, 33, 90, 161);
    t.Control(LoadIds::Add, L"Button", L"Button1", Push, 244, 43, 50, 14);
    t.Control(LoadIds::Delete, L"Button", L"Button2", Push, 244, 64, 50, 14);
    t.Control(LoadIds::Up, L"Button", L"Button3", Push, 244, 126, 50, 14);
    t.Control(LoadIds::Down, L"Button", L"Button4", Push, 244, 146, 50, 14);
    t.Control(LoadIds::Description, RICHEDIT_CLASSW, L"", Child | WS_BORDER | ES_MULTILINE | ES_WANTRETURN, 322, 11, 92, 186);
    OkCancel(t, 292, 202, 347, 201);
    return t;
}

DialogTemplate StrategyParam()
{
    DialogTemplate t(StrategyParamTemplate, 352, 241, FramelessPopup);
    t.Font(L"宋体", 11);
    OkCancel(t, 229, 220, 288, 220);
    return t;
}

DialogTemplate StrategyDetail()
{
    DialogTemplate t(StrategyDetailTemplate, 309, 176, CaptionedPopup);
    t.Font(L"宋体", 11);
    OkCancel(t, 198, 155, 252, 155);
    return t;
}

DialogTemplate StrategyExplain()
{
    DialogTemplate t(StrategyExplainTemplate, 309, 177, CaptionedPopup);
    t.Font(L"宋体", 11);
    t.Control(LoadIds::ExplainText, RICHEDIT_CLASSW, L"", Child | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL,
              15, 14, 279, 138);
    OkCancel(t, 198, 156, 252, 156);
    return t;
}

DialogTemplate VarietyList()
{
    DialogTemplate t(VarietyListTemplate, 309, 177, CaptionedPopup);
    t.Font(L"宋体", 11);
    t.Control(LoadIds::VarietyPrompt, L"Static", L"", Child, 77, 37, 149, 8);
    t.Control(LoadIds::VarietyEdit, L"Edit", L"", Child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 75, 54, 152, 14);
    OkCancel(t, 198, 156, 252, 156);
    return t;
}

DialogTemplate Manager()
{
    DialogTemplate t(StrategyMgrTemplate, 425, 165, FramelessPopup);
    t.Font(L"宋体", 11);
    t.Control(MgrIds::All, L"Button", L"全部", Radio | WS_GROUP, 19, 18, 38, 10);
    t.Control(MgrIds::Chart, L"Button", L"图表策略", Radio, 72, 18, 38, 10);
    t.Control(MgrIds::Background, L"Button", L"后台策略", Radio, 126, 18, 44, 10);
    t.Control(MgrIds::Alarm, L"Button", L"预警", Radio, 181, 18, 38, 10);
    t.Control(MgrIds::Condition, L"Button", L"条件单", Radio, 226, 18, 38, 10);
    t.Control(MgrIds::Start, L"Button", L"启动", Push | WS_GROUP, 359, 36, 50, 14);
    t.Control(MgrIds::Stop, L"Button", L"停止", Push, 359, 56, 50, 14);
    t.Control(MgrIds::EditParams, L"Button", L"修改参数", Push, 359, 76, 50, 14);
    t.Control(MgrIds::Explain, L"Button", L"查看说明", Push, 359, 96, 50, 14);
    t.Control(MgrIds::Delete, L"Button", L"删除策略", Push, 359, 116, 50, 14);
    t.Control(MgrIds::LoadMore, L"Button", L"载入更多策略", Push, 359, 136, 50, 14);
    return t;
}

std::map<UINT, DialogTemplate>& Templates()
{
    static std::map<UINT, DialogTemplate> templates;
    return templates;
}

}  // namespace

const platform::DialogTemplate* StrategyDialogTemplate(UINT id)
{
    static std::once_flag once;
    std::call_once(once, [] {
        CModuleResources& resources = AfxGetStaticResources();
        for (const DialogTemplate& t : { Manager(), LoadStrategy(), StrategyParam(), StrategyDetail(), StrategyExplain(), VarietyList() }) {
            resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(t.id), t);
            Templates().emplace(static_cast<UINT>(t.id), t);
        }
        RegisterStrategyIcon();
    });
    const auto found = Templates().find(id);
    return found == Templates().end() ? nullptr : &found->second;
}

}  // namespace Veko::Strategy
