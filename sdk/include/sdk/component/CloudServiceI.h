// The cloud service, "Veko.Platform.Service.CloudService" (version 1): the operator's cloud
// account: configuration, logged-in user, trade-account bindings, public key, the request queue
// of the cloud thread and the system messages. The slot order is shared by every library:
// never reorder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// Cloud login and logout, on the normal centre.
inline constexpr std::uint32_t CloudLoggedInMsg = 58007041;
inline constexpr std::uint32_t CloudLoggedOutMsg = 58007042;
// {"Uuid", "MsgId": the request's kind, "MsgContent": the answer body, "HWnd"}: a queued
// request was answered.
inline constexpr std::uint32_t CloudHttpResultMsg = 58007103;
// {"msg_type", "par", ...}: a cloud push of message type 4 to 6, as the push session got it.
inline constexpr std::uint32_t CloudPushMsg = 58007118;
// The pushed record of a system message (types 1 to 3), sent by the push session on its thread.
inline constexpr std::uint32_t CloudSystemMsg = 58007105;
// Null: the binding table was replaced from the server.
inline constexpr std::uint32_t CloudBindingsUpdatedMsg = 58007039;
// {"bindID"}: a trade account was bound to the cloud account.
inline constexpr std::uint32_t CloudAccountBoundMsg = 58007228;

// One HTTP request for the cloud thread, copied by value into the queue.
struct CloudRequest {
    int method { 0 };  // 1 form post, 2 GET, 3 POST with headers, 4 PUT, 5 DELETE
    std::string url;
    Json::Value headers;
    std::string body;
    int hwnd { 0 };  // 0: no window message
    int msgId { 0 };
    bool reportProgress { false };
    std::wstring uuid;  // set by AddRequest
};

class CloudServiceI : public virtual ServiceInterfaceI {
public:
    virtual Json::Value GetLastCloudConfig() = 0;
    virtual Json::Value GetLastLoginUser() = 0;
    virtual bool SetCloudConfig(const Json::Value& cfg) = 0;
    virtual void KeepCloudConfig(const Json::Value& cfg) = 0;
    virtual void RestoreCloudConfig() = 0;
    virtual Json::Value GetCloudConfig() = 0;
    virtual Json::Value SetLoginUser(const Json::Value& user) = 0;
    virtual Json::Value GetLoginUser() = 0;
    virtual Json::Value GetPublicCfg(const Json::Value& cfg) = 0;
    virtual void SetLastPrivateMsgID(const Json::Value& cfg, const Json::Value& user, const std::wstring& msgId) = 0;
    virtual bool SetLastPublicMsgID(const Json::Value& cfg, const std::wstring& msgId) = 0;
    virtual bool Logout(const Json::Value& options) = 0;
    virtual bool IsCloudServiceEnabled(const Json::Value& account) = 0;
    virtual std::wstring AddRequest(const CloudRequest& request) = 0;
    virtual std::vector<CloudRequest> TakePendingRequests() = 0;
    virtual bool SetPublicKey(const std::wstring& key) = 0;
    virtual std::wstring GetPublicKey() = 0;
    virtual Json::Value BindTradeAccount(const Json::Value& bindInfo) = 0;
    virtual bool RemoveBinding(const std::wstring& bindId) = 0;
    virtual void UpdateBindingList(const Json::Value& list) = 0;
    virtual bool ModifyBinding(const Json::Value& account, std::uint32_t window) = 0;
    virtual bool IsCloudBrokerAccount(const std::wstring& account) = 0;
    // A login user whose "loginName" is not empty.
    virtual bool IsLoggedIn() = 0;
    virtual std::wstring FindBindingID(const std::wstring& loginType, const std::wstring& account,
                                       const std::wstring& seat) = 0;
    virtual std::wstring GetBindingIDOfAccount(const Json::Value& account) = 0;
    virtual std::wstring GetBindingIDOfAccount2(const Json::Value& account) = 0;
    virtual std::map<std::wstring, Json::Value> GetBindings() = 0;
    virtual Json::Value GetBinding(const std::wstring& bindId) = 0;
    virtual Json::Value AddJsonHeaders(const std::wstring& requestKind) = 0;
    virtual std::wstring MakeRequestURL(const std::wstring& baseUrl, const std::wstring& requestKind,
                                        const Json::Value& params) = 0;
    virtual std::wstring GetCloudBrokerID() = 0;
    virtual std::wstring GetBuildDate() = 0;
    virtual void AddMessages(const Json::Value& messages) = 0;
    virtual Json::Value GetMessage(int index) = 0;
    virtual int GetMessageCount(bool pruneExpired) = 0;
    virtual std::vector<Json::Value> GetMessages() = 0;
    virtual bool RemoveMessage(const std::wstring& msgId) = 0;
    virtual bool RemoveMessageAt(int index) = 0;
    virtual void SaveMessages() = 0;
    virtual void LoadMessages() = 0;
    virtual void SetAddToHistory(bool add) = 0;
    virtual bool GetAddToHistory() = 0;
    virtual void SetAutoLogin(bool autoLogin) = 0;
    virtual bool GetAutoLogin() = 0;
};

}  // namespace Veko::Interface
