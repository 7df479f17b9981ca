/*
 * Delivers the outcome of one transfer and prepares the text that is logged about it.
 * ProceedResult builds a single record and uses it three times in a fixed order: posted to the
 * message centre, logged, then sent as a heap copy to the requester's window. "Error" is added
 * only before the last step, so the first two do not carry it. The log text passes through
 * LoggedRecord, which works on copies and leaves the delivered record unchanged.
 */
#include "thread/CloudResult.h"

#include <string_view>

#include "platform/format.h"
#include "platform/winuser.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/json/json_helpers.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/JsonConvert.h"

namespace zrcloud {
namespace {

constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";
constexpr std::size_t kLoggedContentMax = 65536;
constexpr const wchar_t* kSecretMembers[] = { L"token", L"rtoken", L"auth_token" };

std::string WithoutZeroWidthSpaces(const std::string& body)
{
    std::string out;
    out.reserve(body.size());
    for (std::size_t at = 0; at < body.size();) {
        // Near the end substr yields fewer than three bytes, so a cut-off sequence does not match
        // and is kept.
        if (std::string_view(body).substr(at, kZeroWidthSpace.size()) == kZeroWidthSpace) {
            at += kZeroWidthSpace.size();
            continue;
        }
        out.push_back(body[at++]);
    }
    return out;
}

void RemoveSecrets(Json::Value& value)
{
    // Removing the names before descending means their subtrees are not visited.
    if (value.isObject())
        for (const wchar_t* name : kSecretMembers) value.removeMember(name);
    if (value.isObject() || value.isArray())
        for (Json::Value& member : value) RemoveSecrets(member);
}

}  // namespace

Json::Value WithoutSecrets(Json::Value value)
{
    RemoveSecrets(value);
    return value;
}

std::wstring LoggedText(const Json::Value& value)
{
    std::wstring text = WithoutSecrets(value).toFastString();
    if (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

std::wstring CloudSvc::LoggedRecord(const Json::Value& record)
{
    Json::Value logged = record;
    const std::wstring content = JsonGetWString(record, L"MsgContent", L"");
    const Json::Value parsed = ParseJsonText(content);
    // The content is text inside the record, so its members are out of RemoveSecrets' reach until
    // it is parsed. Content that is neither object nor array stays as it came.
    if (parsed.isObject() || parsed.isArray()) logged[L"MsgContent"] = LoggedText(parsed);
    std::wstring text = logged[L"MsgContent"].isString() ? logged[L"MsgContent"].asString() : std::wstring();
    // Measured after the removal: 70000 characters become the first 65536 followed by "...
    // (70000)".
    if (text.size() > kLoggedContentMax)
        logged[L"MsgContent"] = text.substr(0, kLoggedContentMax) + L"... (" + std::to_wstring(text.size()) + L")";
    return LoggedText(logged);
}

void CloudSvc::ProceedResult(const std::wstring& uuid, int msgId, int hwnd, const std::string& body, int curlCode)
{
    Json::Value record(Json::objectValue);
    record[L"Uuid"] = uuid;
    record[L"MsgId"] = msgId;
    record[L"MsgContent"] = Utf8ToWide(WithoutZeroWidthSpaces(body));
    record[L"HWnd"] = hwnd;
    PostJsonMsg(Veko::Interface::CloudHttpResultMsg, record);
    if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(15, L"CloudSvc::ProceedResult：" + std::to_wstring(msgId), LoggedRecord(record),
                              L"ZRCloud");
    // Going through uint32_t keeps a negative int from being sign-extended: -1 becomes 0xFFFFFFFF.
    const HWND window = HWND(static_cast<std::uint32_t>(hwnd));
    if (hwnd == 0 || !::IsWindow(window)) return;
    if (curlCode != 0) record[L"Error"] = platform::FormatW(L"HTTP请求错误（%d）", curlCode);
    auto* copy = new Json::Value(std::move(record));
    // A posted message is handled after this function returns, hence the heap copy. The receiving
    // side owns it once the post succeeds; on failure it is freed here.
    if (!::PostMessageW(window, WM_CLOUD_HTTP_RESULT, WPARAM(msgId), reinterpret_cast<LPARAM>(copy))) delete copy;
}

std::wstring CloudResultText(const std::wstring& code)
{
    if (code == L"1") return L"请求缺少参数";
    if (code == L"2") return L"服务器连接异常，请稍后再试";
    if (code == L"98") return L"提交数据重复";
    if (code == L"99") return L"上一个请求没有完成以前不能重复提交";
    if (code == L"1000") return L"登录信息失效，需要重新登录";
    return {};
}

bool QueryFullMsgContent(const Json::Value& record)
{
    const auto sessions = Veko::Kernel::GetNamedService<Veko::Interface::SessionMgrI, L"QuoteSessionMgr">();
    if (!sessions) return false;
    const auto session = sessions->FindSessionByType(L"MsgSession");
    if (!session) return false;
    // The call's own result is dropped: true means that a session was asked, not that it accepted.
    session->CallFunction(Json::Value(L"QueryFullMsgContent"), record, Json::Value());
    return true;
}

}  // namespace zrcloud
