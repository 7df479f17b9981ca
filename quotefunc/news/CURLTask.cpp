#include "news/CURLTask.h"

#include "platform/codec.h"
#include "sdk/json/json_helpers.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace zrfunc {

CURLTask::~CURLTask()
{
    Stop();
    CVekoTask::Stop();
}

bool CURLTask::Start(HWND target, const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& guard)
{
    if (!IsStopped()) return false;
    m_client.targetWindow = target;
    m_client.receiverGuard = guard;
    return CVekoTask::Start();
}

void CURLTask::Enqueue(const Json::Value& head, const Json::Value& param, const std::wstring& url,
                       const std::wstring& reqType)
{
    Json::Value description(Json::objectValue);
    description[L"URL"] = url;
    description[L"Param"] = param;
    description[L"Head"] = head;
    description[L"ReqType"] = reqType;
    CVekoTask::Enqueue(description);
}

void CURLTask::Stop() { m_client.Abort(); }

void CURLTask::ProcessTask(Json::Value description)
{
    // A description still queued when the task was stopped is not sent.
    if (m_client.Aborted()) return;
    const bool get = JsonGetBool(description, L"GET", false);
    const bool formData = JsonGetBool(description, L"FormData", false);
    const std::string url = platform::WideToAnsi(JsonGetWString(description, L"URL", L""));
    const Json::Value& head = JsonGetMember(description, L"Head");
    const Json::Value& param = JsonGetMember(description, L"Param");
    CURLRequest* record = get        ? m_client.PrepareGet(url, head)
                          : formData ? m_client.PrepareUpload(url, head, param)
                                     : m_client.PreparePost(url, head, param);
    if (record) record->description = description;
    m_client.RunTransfers();
    m_client.DispatchFinished();
    // Stopped during the wait: the transfer under way ends now, not when the task goes, so a
    // closed page keeps no connection.
    if (m_client.Aborted()) m_client.DropInFlight();
}

void CURLTask::OnStopAsked()
{
    // A wait that failed left its transfers in the multi handle for the next description's
    // loop; none comes now, and their connections close with the stop, not when the task goes.
    m_client.DropInFlight();
}

}  // namespace zrfunc
