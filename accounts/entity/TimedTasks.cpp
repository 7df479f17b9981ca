// The login answer of a broker account, its timed tasks and its normal-centre handler.
#include <algorithm>
#include <string>
#include <utility>

#include "common/AccountMessages.h"
#include "entity/BaseEntityAccount.h"
#include "platform/crt.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"

namespace Veko::Account {

namespace {

constexpr int LoginAnswerFunction = 6011;
constexpr int FundQueryFunction = 6012;

// A text's leading decimal number with its sign, as _wtoi reads it; 0 for none.
std::int32_t LeadingNumberOf(const Json::Value& text)
{
    return text.isString() ? _wtoi(text.asString().c_str()) : 0;
}

std::wstring TextMemberOr(const Json::Value& record, const wchar_t* name, const wchar_t* fallback)
{
    if (!record.isObject() || !record.isMember(name)) return fallback;
    const Json::Value& value = record[name];
    return value.isString() ? value.asString() : fallback;
}

bool IsRefusal(std::int32_t code)
{
    return code == -2 || code == -3 || code == -5 || code == -7 || code == -8 || code == -9;
}

Utility::Handle<Interface::TimeServiceI> TimerService()
{
    return Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
}

}  // namespace

void BaseEntityAccount::OnLoginAnswer(Json::Value& answer)
{
    Matrix::CAutoLock guard(accountLock);
    if (!answer.isArray() || answer.empty()) return;
    const Json::Value& header = answer[0u];
    const bool hasData = answer.size() > 1;
    if (hasData) {
        const std::wstring loginFlag = TextMemberOr(answer[1u], L"358", L"0");
        // A 6011 answer that is no login answer proper.
        if (LeadingNumberOf(header.isObject() ? header[L"3"] : Json::Value()) == LoginAnswerFunction && !loginFlag.empty() &&
            loginFlag != L"0")
            return;
    }

    const std::int32_t code = LeadingNumberOf(header.isObject() ? header[L"1"] : Json::Value());
    Json::Value changed(Json::objectValue);
    changed[L"AccountID"] = GetAccountID();
    if (code < 0) {
        const bool refused = IsRefusal(code);
        statusRecord[L"Connect"] = false;
        statusRecord[L"ConnectStatus"] = refused ? L"Failed" : L"Unknown";
        loggedIn.exchange(false);
        changed[L"NewStatus"] = refused ? L"Failed" : L"Unknown";
        if (refused) changed[L"Reason"] = code;
        PostAccountMsg(EAccountStatusMsg, GetAccountID());
        PostAccountMsg(EAccountStatusChangedMsg, std::move(changed));
    } else {
        statusRecord[L"Connect"] = true;
        statusRecord[L"ConnectStatus"] = L"OK";
        loggedIn.exchange(true);
        changed[L"NewStatus"] = L"OK";
        PostAccountMsg(EAccountStatusMsg, GetAccountID());
        PostAccountMsg(EAccountStatusChangedMsg, std::move(changed));
        // Nothing reads it; kept for the callers that look for it.
        SetOption(L"RetryConnectCounter", Json::Value(0));
        if (ServerHasNoPush) {
            StartTimedTask(&BaseEntityAccount::CheckNewTradeDetails, CheckNewTradeDetailDelay);
            StartTimedTask(&BaseEntityAccount::CheckNewOrders, CheckNewOrderDelay);
            StartTimedTask(&BaseEntityAccount::CheckExistingOrders, CheckExistOrderDelay);
        }
        StartTimedTask(&BaseEntityAccount::QueryFundTask, AutoQueryMoneyDelay);
        StartTimedTask(&BaseEntityAccount::BackgroundRefreshTask, BackgroundRefreshDelay);
    }
    statusRecord[L"ConnectErrCode"] = code;

    if (!hasData) return;
    std::wstring date = TextMemberOr(answer[1u], L"75", L"");
    statusRecord[L"75"] = date;
    if (date.empty()) return;
    std::erase(date, L'-');
    if (!date.empty() && std::all_of(date.begin(), date.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        statusRecord[L"TradeDate"] = LeadingNumberOf(Json::Value(date));
}

void BaseEntityAccount::StartTimedTask(TaskRoutine task, std::int32_t intervalMs)
{
    const auto time = TimerService();
    if (!time) return;
    Matrix::CAutoLock guard(accountLock);
    auto entry = std::find_if(timedTasks.begin(), timedTasks.end(), [&](const TimedTask& t) { return t.task == task; });
    if (entry != timedTasks.end() && !entry->timerId.isNull()) {
        time->StopTimer(entry->timerId);
        time->DeleteTimer(entry->timerId);
    }
    Json::Value timer(Json::objectValue);
    timer[L"DueTime"] = intervalMs;
    timer[L"Period"] = intervalMs;
    Json::Value id = time->CreateTimer(timer);
    // TimeServiceI::ChangeTimer.
    if (!id.isNull()) time->StartTimer(id);
    if (entry == timedTasks.end())
        timedTasks.push_back({ task, std::move(id), false });
    else
        *entry = { task, std::move(id), false };
}

void BaseEntityAccount::MarkTaskDue(TaskRoutine task)
{
    Matrix::CAutoLock guard(accountLock);
    for (TimedTask& entry : timedTasks)
        if (entry.task == task) entry.due = true;
}

void BaseEntityAccount::RunDueTasks(const Json::Value& timerId)
{
    Matrix::CAutoLock guard(accountLock);
    // By index and by routine: a task may start tasks of its own.
    for (std::size_t i = 0; i < timedTasks.size(); ++i) {
        const TimedTask entry = timedTasks[i];
        if (!entry.due || entry.timerId.isNull() || entry.timerId != timerId) continue;
        (this->*entry.task)();
        for (TimedTask& ran : timedTasks)
            if (ran.task == entry.task) ran.due = false;
    }
}

void BaseEntityAccount::QueryFundTask() { RefreshData(Json::Value(FundQueryFunction), Json::Value(), Json::Value()); }

void BaseEntityAccount::BackgroundRefreshTask() { RefreshAllData(Json::Value()); }

void BaseEntityAccount::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId == EAccountRawPushMsg || msgId == EAccountRawPushMsg2) {
        if (!payload.isObject() || !payload.isMember(L"EAccountID")) return;
        if (payload[L"EAccountID"] != GetAccountID()) return;
        STEPRequestCallBack(payload[L"RawData"]);
        return;
    }
    if (OnCloudNotify(msgId, payload)) return;
    if (msgId != Interface::MsgTimerFired) return;
    CheckAnswerDeadlines();
    const Json::Value timerId = payload.isObject() ? payload.get(L"TimerID", Json::Value()) : Json::Value();
    {
        Matrix::CAutoLock guard(accountLock);
        if (!dispatchTimerId.isNull() && dispatchTimerId == timerId) {
            const Json::Value batch = dispatcher.TakeBatch();
            if (batch.isArray()) {
                for (const Json::Value& request : batch) {
                    const int function = request.isArray() && !request.empty() && request[0u].isObject()
                                             ? LeadingNumberOf(request[0u][L"3"])
                                             : 0;
                    if (function >= 1) tradeApi.SendRequest(request, function);
                }
            } else if (batch.isBool() && batch.asBool()) {
                if (const auto time = TimerService()) time->StopTimer(dispatchTimerId);
                dispatchTimerStarted = false;
            }
        }
    }
    {
        Matrix::CAutoLock guard(accountLock);
        if (ServerHasNoPush && !autoCheckTimerId.isNull() && autoCheckTimerId == timerId) {
            MarkTaskDue(&BaseEntityAccount::CheckNewTradeDetails);
            MarkTaskDue(&BaseEntityAccount::CheckNewOrders);
        } else {
            RunDueTasks(timerId);
        }
    }
    OnMovingStopTick(timerId);
}

}  // namespace Veko::Account
