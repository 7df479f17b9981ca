// The cloud service, "Veko.Platform.Service.CloudService" (version 1): the state of the
// operator's cloud account (configurations, the logged-in user, the remembered users of every
// cloud broker, the bindings, the server's public key), the request queue of the cloud thread
// and the system messages.
//
// Threads: any caller. Three recursive locks: m_lock guards the configurations, users, broker
// table, binding tables and public key; m_queueLock the request queue and the thread handle;
// the message store its own list and flags. The only nesting is OnStart, which loads the
// messages while it holds m_lock; AddRequest wakes the thread under m_queueLock. No neighbour
// is called under m_lock except the entity-account manager, its accounts and the seat
// configuration service, which never call back. OnStop runs when no other caller is left.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/component/CloudServiceI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/matrix/Thread.h"
#include "store/MessageStore.h"

namespace zrcloud {
class CloudThread;
}

namespace Veko::Service {

class CloudService : public Kernel::ServiceInterface, public Interface::CloudServiceI {
public:
    // `now` gives the local time as "%Y%m%d%H%M%S" for the message expiries; empty: the clock's.
    explicit CloudService(zrcloud::MessageStore::Clock now = {});
    ~CloudService() override;

    void OnStart() override;
    void OnStop() override;

    Json::Value GetLastCloudConfig() override;
    Json::Value GetLastLoginUser() override;
    bool SetCloudConfig(const Json::Value& cfg) override;
    void KeepCloudConfig(const Json::Value& cfg) override;
    void RestoreCloudConfig() override;
    Json::Value GetCloudConfig() override;
    Json::Value SetLoginUser(const Json::Value& user) override;
    Json::Value GetLoginUser() override;
    Json::Value GetPublicCfg(const Json::Value& cfg) override;
    void SetLastPrivateMsgID(const Json::Value& cfg, const Json::Value& user, const std::wstring& msgId) override;
    bool SetLastPublicMsgID(const Json::Value& cfg, const std::wstring& msgId) override;
    bool Logout(const Json::Value& options) override;
    bool IsCloudServiceEnabled(const Json::Value& account) override;
    std::wstring AddRequest(const Interface::CloudRequest& request) override;
    std::vector<Interface::CloudRequest> TakePendingRequests() override;
    bool SetPublicKey(const std::wstring& key) override;
    std::wstring GetPublicKey() override;
    Json::Value BindTradeAccount(const Json::Value& bindInfo) override;
    bool RemoveBinding(const std::wstring& bindId) override;
    void UpdateBindingList(const Json::Value& list) override;
    bool ModifyBinding(const Json::Value& account, std::uint32_t window) override;
    bool IsCloudBrokerAccount(const std::wstring& account) override;
    bool IsLoggedIn() override;
    std::wstring FindBindingID(const std::wstring& loginType, const std::wstring& account,
                               const std::wstring& seat) override;
    std::wstring GetBindingIDOfAccount(const Json::Value& account) override;
    std::wstring GetBindingIDOfAccount2(const Json::Value& account) override;
    std::map<std::wstring, Json::Value> GetBindings() override;
    Json::Value GetBinding(const std::wstring& bindId) override;
    Json::Value AddJsonHeaders(const std::wstring& requestKind) override;
    std::wstring MakeRequestURL(const std::wstring& baseUrl, const std::wstring& requestKind,
                                const Json::Value& params) override;
    std::wstring GetCloudBrokerID() override;
    std::wstring GetBuildDate() override;
    void AddMessages(const Json::Value& messages) override;
    Json::Value GetMessage(int index) override;
    int GetMessageCount(bool pruneExpired) override;
    std::vector<Json::Value> GetMessages() override;
    bool RemoveMessage(const std::wstring& msgId) override;
    bool RemoveMessageAt(int index) override;
    void SaveMessages() override;
    void LoadMessages() override;
    void SetAddToHistory(bool add) override;
    bool GetAddToHistory() override;
    void SetAutoLogin(bool autoLogin) override;
    bool GetAutoLogin() override;

private:
    // The account store (cloud/store/AccountStore.h) in and out of the state; under m_lock.
    void LoadAccounts();
    void SaveAccounts();

    Utility::RecMutex m_lock;
    Json::Value m_cfg;
    Json::Value m_keptCfg;
    Json::Value m_loginUser;
    Json::Value m_lastCfg;
    Json::Value m_lastLoginUser;
    std::map<std::wstring, Json::Value> m_brokers;  // CloudBrokerID -> broker entry
    std::map<std::wstring, Json::Value> m_bindings;
    std::map<std::wstring, Json::Value> m_bindings2;  // searched and purged, never filled
    std::wstring m_publicKey;
    bool m_accountsLoaded { false };

    Utility::RecMutex m_queueLock;
    std::vector<Interface::CloudRequest> m_queue;
    std::unique_ptr<zrcloud::CloudThread> m_sink;
    Utility::Handle<Matrix::CThread> m_thread;

    zrcloud::MessageStore m_messages;
};

}  // namespace Veko::Service
