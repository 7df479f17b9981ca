/*
 * Fills the alarm slots of the makers table with plain functions, so that whoever holds the table
 * can open these windows without naming a dialog class. Both editors live on the stack and run
 * modally.
 */
#include "tools/alarms/AlarmDialogs.h"

#include "tools/alarms/DlgAddAlertArbi.h"
#include "tools/alarms/DlgAddAlertNormal.h"
#include "tools/alarms/DlgAlertList.h"
#include "tools/alarms/DlgAlertSet.h"

namespace zrtools {

namespace {

// The editor starts from `condition`; a stored alarm given beside it is the one changed.
void RunAlertEditor(const Json::Value& condition, const std::wstring& title, const Veko::STKPTR& stock,
                    const Json::Value& alarm, int mode)
{
    CDlgAddAlertNormal editor(condition);
    if (!alarm.isNull()) editor.SetAlarm(alarm);
    editor.SetStock(stock);
    editor.SetCaption(title);
    editor.m_mode = mode;
    editor.DoModal();
}

void RunSpreadAlertEditor(const Veko::STKPTR& stock)
{
    // The inner parentheses matter: without them the line would declare a function named `editor`
    // instead of building the dialog.
    CDlgAddAlertArbi editor((Json::Value()));
    editor.SetStock(stock);
    editor.DoModal();
}

}  // namespace

void FillAlarmDialogSlots(ToolsMakers& makers)
{
    makers.alertEditor = &RunAlertEditor;
    makers.spreadAlertEditor = &RunSpreadAlertEditor;
    makers.alertList = &MakeAlertListWindow;
    makers.alertSet = &MakeAlertSetWindow;
}

}  // namespace zrtools
