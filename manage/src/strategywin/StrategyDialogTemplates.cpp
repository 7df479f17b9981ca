#include "manage/strategywin/StrategyDialogTemplates.h"

#include <map>
#include <mutex>

#include "platform/afx/afxres.h"
#include "platform/winuser_controls.h"

namespace Veko::Strategy {

namespace {

using platform::DialogTemplate;

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD Push = Child | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD Radio = Child | WS_TABSTOP | BS_AUTORADIOBUTTON;
// Pop-ups without caption or border: the dialogs draw their own frame.
constexpr DWORD FramelessPopup = WS_POPUP | DS_SETFONT;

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
        for (const DialogTemplate& t : { Manager() }) {
            resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(t.id), t);
            Templates().emplace(static_cast<UINT>(t.id), t);
        }
    });
    const auto found = Templates().find(id);
    return found == Templates().end() ? nullptr : &found->second;
}

}  // namespace Veko::Strategy
