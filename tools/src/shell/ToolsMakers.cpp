#include "tools/shell/ToolsMakers.h"

#include <mutex>

#include "tools/alarms/AlarmDialogs.h"
#include "tools/alarms/AlarmMgr.h"
#include "tools/alarms/AlarmSvc.h"
#include "tools/alarms/ConditionOrderRequests.h"
#include "tools/blocks/BlockDialogSlots.h"
#include "tools/browser/DlgCEFDiagnose.h"
#include "tools/browser/DlgSysInfo.h"
#include "tools/browser/DlgWeb.h"
#include "tools/browser/WCEFWeb.h"
#include "tools/browser/WWeb.h"
#include "tools/capture/DlgCaptureScreen.h"
#include "tools/dialogs/DlgNewFunction.h"
#include "tools/select/ContractDialogs.h"
#include "tools/tradelog/DlgBlank.h"
#include "tools/tradelog/LogContentWindows.h"
#include "tools/tradelog/LogUISvc.h"
#include "tools/vstock/DlgVStockList.h"

namespace zrtools {

namespace {

std::mutex g_toolsMakersLock;

// The condition first, as the instructions hand it on.
void SubmitConditionOrder(const Json::Value& condition, const Veko::STKPTR& stock, const std::wstring& url, HWND owner,
                          int mode)
{
    SendAddOrModifyConditionOrder(stock, condition, url, owner, mode);
}

// The parts this library holds so far.
ToolsMakers LibraryMakers()
{
    ToolsMakers makers;
    makers.alarmMgr = &MakeAlarmMgr;
    makers.alarmSvc = &MakeAlarmSvc;
    makers.submitConditionOrder = &SubmitConditionOrder;
    makers.logUISvc = &MakeLogUISvc;
    makers.captureScreen = &RunCaptureScreen;
    makers.newFunction = &RunNewFunction;
    makers.cefWeb = &MakeCEFWeb;
    makers.web = &MakeWeb;
    makers.diagnose = &MakeDiagnoseWindow;
    makers.browserPopup = &RunBrowserPopup;
    makers.systemInfo = &RunSystemInfo;
    makers.webPopup = &RunWebPopup;
    makers.collector = &MakeCollectorWindow;
    makers.logUI = &MakeLogUIWindow;
    makers.logUI6 = &MakeLogUI6Window;
    makers.virtualStockList = &RunVStockList;
    FillAlarmDialogSlots(makers);
    FillContractPickerSlots(makers);
    FillBlockDialogSlots(makers);
    return makers;
}

ToolsMakers g_toolsMakers = LibraryMakers();

}  // namespace

ToolsMakers GetToolsMakers()
{
    std::lock_guard guard(g_toolsMakersLock);
    return g_toolsMakers;
}

void SetToolsMakers(const ToolsMakers& makers)
{
    std::lock_guard guard(g_toolsMakersLock);
    g_toolsMakers = makers;
}

}  // namespace zrtools
