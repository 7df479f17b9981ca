#include "gateway/ScriptTradeAPI.h"

#include <utility>

#include "common/AccountLog.h"
#include "gateway/BufferText.h"
#include "platform/crt.h"
#include "sdk/core/Lock.h"
#include "sdk/json/json_helpers.h"
#include "sdk/util/CodePage.h"

namespace Veko::Account {

namespace {

using Guard = Utility::LockT<Utility::RecMutex>;

constexpr std::int32_t SendLogLevel = 15;
// Bytes of the encryption's output buffer.
constexpr int EncryptBufferSize = 1024;

std::string Utf8Of(const Json::Value& text) { return WideToUtf8(text.asString()); }

}  // namespace

ScriptTradeAPI::~ScriptTradeAPI() { Close(); }

void ScriptTradeAPI::Init(const std::wstring& libraryFile, const std::wstring& configPath)
{
    Guard guard(m_lock);
    // A second Init must not leave the first user open inside the library.
    Close();
    m_libraryFile = libraryFile;
    m_configPath = configPath;
    Open();
}

std::wstring ScriptTradeAPI::GetLibraryFile() const
{
    Utility::LockT<Utility::RecMutex> guard(m_lock);
    return m_libraryFile;
}

void ScriptTradeAPI::SetLibrary(const std::wstring& libraryFile, const std::wstring& configPath)
{
    Guard guard(m_lock);
    m_libraryFile = libraryFile;
    m_configPath = configPath;
}

bool ScriptTradeAPI::Reopen()
{
    Guard guard(m_lock);
    if (m_wrapper) return false;
    return Open();
}

bool ScriptTradeAPI::Open()
{
    Utility::Handle<CStepApiWrap> wrapper(new CStepApiWrap(m_libraryFile));
    {
        std::lock_guard wrapperGuard(m_wrapperLock);
        m_wrapper = wrapper;
    }
    m_user = 0;
    if (!wrapper->StepApi_CreateUser) return false;
    m_user = wrapper->StepApi_CreateUser();
    if (!wrapper->StepApi_SetConfigPath) return false;
    const std::string path = WideToAnsi(m_configPath.c_str());
    wrapper->StepApi_SetConfigPath(m_user, path.c_str());
    return true;
}

int ScriptTradeAPI::Close()
{
    std::int32_t user = 0;
    Utility::Handle<CStepApiWrap> wrapper;
    {
        Guard guard(m_lock);
        if (m_user == 0 || !m_wrapper) return 1;
        user = m_user.exchange(0);
        wrapper = TakeWrapper();
    }
    // Outside the lock: a library may wait here for a running callback, and that callback may
    // be sending a request through this user. Requests made meanwhile find no user.
    wrapper->StepApi_CloseUser(user);
    // The library is released with the last reference: here, or after a running reader.
    return 1;
}

Utility::Handle<CStepApiWrap> ScriptTradeAPI::TakeWrapper()
{
    std::lock_guard wrapperGuard(m_wrapperLock);
    return std::exchange(m_wrapper, Utility::Handle<CStepApiWrap>());
}

Utility::Handle<CStepApiWrap> ScriptTradeAPI::GetStepApiWrap() const
{
    std::lock_guard wrapperGuard(m_wrapperLock);
    return m_wrapper;
}

void ScriptTradeAPI::SetAddress(const std::wstring& kind, const std::wstring& address)
{
    Guard guard(m_lock);
    if (m_user == 0 || !m_wrapper) return;
    const std::string text = WideToUtf8(address);
    if (kind == L"TRADEIP")
        m_wrapper->StepApi_SetAddr(m_user, text.c_str());
    else if (kind == L"HQIP")
        m_wrapper->StepApi_SetHQAddr(m_user, text.c_str());
}

Json::Value ScriptTradeAPI::SendRequest(const Json::Value& data, int functionNo)
{
    Guard guard(m_lock);
    const std::wstring function = std::to_wstring(functionNo);
    WriteDetailLine(SendLogLevel, L"ScriptTradeAPI::SendRequest,nFunNo=" + function, std::wstring());
    Json::Value result(Json::objectValue);
    result[L"3"] = function;
    const std::int32_t user = m_user;
    CStepApiWrap* const api = m_wrapper.get();
    if (user == 0 || !api) {
        result[L"1"] = NoUserCode;
        return result;
    }

    const int request = api->StepApi_CreateRequestHandle(user);
    const int response = api->StepApi_CreateResponseHandle(user);
    api->StepApi_VKSTEP_Init(request);
    api->StepApi_VKSTEP_Init(response);
    const int count = data.isArray() ? int(data.size()) : 0;
    if (count > 0) {
        const Json::Value& header = data[0u];
        WriteRecordLine(SendLogLevel, L"ScriptTradeAPI::SendRequest,data[0]", header);
        if (header.isObject()) {
            for (auto member = header.begin(); member != header.end(); ++member) {
                if (!member->isString()) continue;
                const int field = _wtoi(member.name().c_str());
                if (field > 0) api->StepApi_VKSTEP_SetBaseRecFieldValueString(request, field, Utf8Of(*member).c_str());
            }
        }
    }
    // After the header's own members, so these three win over the same fields given there.
    api->StepApi_VKSTEP_SetBaseRecFieldValueINT(request, 6, count);
    api->StepApi_VKSTEP_SetBaseRecFieldValueINT(request, 7, count);
    api->StepApi_VKSTEP_SetBaseRecFieldValueINT(request, 3, functionNo);
    for (int i = 1; i < count; ++i) {
        const Json::Value& record = data[Json::ArrayIndex(i)];
        WriteRecordLine(SendLogLevel, L"ScriptTradeAPI::SendRequest,data,i=" + std::to_wstring(i), record);
        api->StepApi_VKSTEP_AppendRecord(request);
        if (!record.isObject()) continue;
        for (auto member = record.begin(); member != record.end(); ++member) {
            if (!member->isString()) continue;
            api->StepApi_VKSTEP_SetFieldValueString_StringID(request, WideToUtf8(member.name()).c_str(),
                                                             Utf8Of(*member).c_str());
        }
    }
    api->StepApi_Request(user, request, response);
    const int number = api->StepApi_VKSTEP_GetBaseRecFieldValueINT(response, 5);
    const int code = api->StepApi_VKSTEP_GetBaseRecFieldValueINT(response, 1);
    result[L"5"] = std::to_wstring(number);
    result[L"1"] = std::to_wstring(code);
    result[L"3"] = function;
    api->StepApi_ReleaseMemory(user, request);
    api->StepApi_ReleaseMemory(user, response);
    if (SendListener* listener = m_listener.load()) listener->OnRequestSent(functionNo, result);
    return result;
}

void ScriptTradeAPI::SetSendListener(SendListener* listener) { m_listener = listener; }

std::wstring ScriptTradeAPI::EncryptValueString(const std::wstring& value, const std::wstring& second)
{
    Guard guard(m_lock);
    if (!m_wrapper || !m_wrapper->StepApi_VKSTEP_EncryptValueString) return {};
    const std::string clear = WideToUtf8(value), key = WideToUtf8(second);
    char out[EncryptBufferSize] = {};
    int size = EncryptBufferSize;
    m_wrapper->StepApi_VKSTEP_EncryptValueString(m_user, clear.c_str(), out, &size, key.c_str());
    std::wstring text;
    Utf8ToWide(TextOfBuffer(out, EncryptBufferSize), text);
    return text;
}

}  // namespace Veko::Account
