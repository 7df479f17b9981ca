/*
 * The alarm manager service: it holds the global alarm switch and passes alarm requests on to the
 * item store and the message centre. Reading, deleting, pausing and resuming work on the store by
 * the alarm's "Id" member. The switch also reaches the condition orders, which the alarm service
 * lists and the server starts or stops on request.
 */
#include "tools/alarms/AlarmMgr.h"

#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"
#include "tools/alarms/AlarmItemSet.h"
#include "tools/alarms/AlarmRecord.h"
#include "tools/alarms/ConditionOrderRequests.h"

namespace zrtools {

namespace {

std::wstring IdOf(const Json::Value& alarm) { return JsonGetWString(alarm, L"Id", L""); }

}  // namespace

AlarmMgr::AlarmMgr() : ServiceInterface(L"Veko.Platform.Service.AlarmMgr", 1), m_items(std::make_unique<AlarmItemSet>()) {}

AlarmMgr::~AlarmMgr() = default;

std::map<std::wstring, std::wstring> AlarmMgr::MakeProperties() { return { { L"Text", L"预警管理" } }; }

bool AlarmMgr::IsAlarmOn() { return m_on; }

// Only orders in the opposite state get a request: switching on picks the stopped ones and starts
// them, switching off picks the running ones and stops them. With two running orders and one
// stopped, switching off sends two requests.
void AlarmMgr::SetAlarmSwitch(bool on)
{
    m_on = on;
    Json::Value state(Json::objectValue);
    state[L"State"] = on ? L"Open" : L"Close";
    PostJsonMsgMove(Veko::Interface::MsgAlarmSwitch, std::move(state));

    const auto alarms = Veko::Kernel::GetNamedService<Veko::Interface::AlarmSvcI, L"AlarmSvc">();
    if (!alarms) return;
    Json::Value filter(Json::objectValue);
    filter[L"Status"] = on ? StatusStopped : StatusRunning;
    // The list's own statuses are not touched here; they change when the server's answers arrive.
    const Json::Value orders = alarms->GetConditionOrders(filter, false);
    for (const Json::Value& order : orders) SendStartStopConditionOrder(on, ConditionIdOf(order));
}

Json::Value AlarmMgr::GetAlarms(int) { return m_items ? m_items->GetAll() : Json::Value(); }

Json::Value AlarmMgr::GetAlarm(const Json::Value& alarm, int) { return m_items ? m_items->GetItem(IdOf(alarm)) : Json::Value(); }

// Only announces the alarm with its full content; the item store is not written here.
void AlarmMgr::AddAlarm(const Json::Value& alarm, int) { PostJsonMsg(MsgAlarmAdded, alarm); }

// Removes the stored item without announcing it; the result is 0 in either case.
int AlarmMgr::DeleteAlarm(const Json::Value& alarm, int)
{
    if (m_items) m_items->Remove(IdOf(alarm));
    return 0;
}

int AlarmMgr::PauseAlarm(const Json::Value& alarm, int) { return SetRunning(alarm, false); }

int AlarmMgr::ResumeAlarm(const Json::Value& alarm, int) { return SetRunning(alarm, true); }

// Pause and resume meet here. The message carries just the id, so a listener that needs the alarm
// has to fetch it, and it is posted even when the store holds no such item. The store is changed
// first, so that a listener reading it finds the new state.
int AlarmMgr::SetRunning(const Json::Value& alarm, bool running)
{
    if (!m_items) return 0;
    const std::wstring id = IdOf(alarm);
    m_items->SetRunning(id, running);
    Json::Value announced(Json::objectValue);
    announced[L"Id"] = id;
    PostJsonMsgMove(running ? MsgAlarmResumed : MsgAlarmPaused, std::move(announced));
    return 0;
}

Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> MakeAlarmMgr()
{
    return Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(new AlarmMgr());
}

}  // namespace zrtools
