// A cloud service whose login the test sets; every other operation answers nothing.
#pragma once

#include <atomic>

#include "sdk/component/CloudServiceI.h"
#include "sdk/component/ServiceInterface.h"

namespace titlebartest {

// Stands in for the cloud service in title bar tests: a test sets the login flag, and IsLoggedIn
// reports it. The other operations neither read nor change that flag and keep no state, so what is
// set through one is not given back by another. Most answer with an empty value, zero or false;
// Logout and SetPublicKey report success, and the build date is a fixed text. A test that needs
// stored bindings, messages or settings has to use another double.
class CloudServiceFake : public Veko::Kernel::ServiceInterface, public Veko::Interface::CloudServiceI {
public:
    CloudServiceFake() : ServiceInterface(L"Veko.Platform.Service.CloudService", 1) {}

    // Atomic, so a test may switch it while another thread asks for the login state. It starts
    // logged out.
    std::atomic<bool> loggedIn { false };

    bool IsLoggedIn() override { return loggedIn; }

    // An empty initialiser makes a null Json::Value, which callers meet as no stored
    // configuration.
    Json::Value GetLastCloudConfig() override { return {}; }
    Json::Value GetLastLoginUser() override { return {}; }
    bool SetCloudConfig(const Json::Value&) override { return false; }
    void KeepCloudConfig(const Json::Value&) override {}
    void RestoreCloudConfig() override {}
    Json::Value GetCloudConfig() override { return {}; }
    Json::Value SetLoginUser(const Json::Value&) override { return {}; }
    Json::Value GetLoginUser() override { return {}; }
    Json::Value GetPublicCfg(const Json::Value&) override { return {}; }
    void SetLastPrivateMsgID(const Json::Value&, const Json::Value&, const std::wstring&) override {}
    bool SetLastPublicMsgID(const Json::Value&, const std::wstring&) override { return false; }
    // Reports success but leaves loggedIn as it was; a test that wants the logged-out state sets
    // the flag itself.
    bool Logout(const Json::Value&) override { return true; }
    bool IsCloudServiceEnabled(const Json::Value&) override { return false; }
    // The request is dropped: the returned id is empty and TakePendingRequests never lists it.
    std::wstring AddRequest(const Veko::Interface::CloudRequest&) override { return {}; }
    std::vector<Veko::Interface::CloudRequest> TakePendingRequests() override { return {}; }
    // Accepts the key without keeping it, so GetPublicKey still answers an empty text.
    bool SetPublicKey(const std::wstring&) override { return true; }
    std::wstring GetPublicKey() override { return {}; }
    Json::Value BindTradeAccount(const Json::Value&) override { return {}; }
    bool RemoveBinding(const std::wstring&) override { return false; }
    void UpdateBindingList(const Json::Value&) override {}
    bool ModifyBinding(const Json::Value&, std::uint32_t) override { return false; }
    bool IsCloudBrokerAccount(const std::wstring&) override { return false; }
    std::wstring FindBindingID(const std::wstring&, const std::wstring&, const std::wstring&) override { return {}; }
    std::wstring GetBindingIDOfAccount(const Json::Value&) override { return {}; }
    std::wstring GetBindingIDOfAccount2(const Json::Value&) override { return {}; }
    std::map<std::wstring, Json::Value> GetBindings() override { return {}; }
    Json::Value GetBinding(const std::wstring&) override { return {}; }
    Json::Value AddJsonHeaders(const std::wstring&) override { return {}; }
    std::wstring MakeRequestURL(const std::wstring&, const std::wstring&, const Json::Value&) override { return {}; }
    std::wstring GetCloudBrokerID() override { return {}; }
    std::wstring GetBuildDate() override { return L"2021-11-19"; }
    void AddMessages(const Json::Value&) override {}
    Json::Value GetMessage(int) override { return {}; }
    // Agrees with GetMessages, which is empty too, whatever was passed to AddMessages.
    int GetMessageCount(bool) override { return 0; }
    std::vector<Json::Value> GetMessages() override { return {}; }
    bool RemoveMessage(const std::wstring&) override { return false; }
    bool RemoveMessageAt(int) override { return false; }
    void SaveMessages() override {}
    void LoadMessages() override {}
    void SetAddToHistory(bool) override {}
    bool GetAddToHistory() override { return false; }
    void SetAutoLogin(bool) override {}
    bool GetAutoLogin() override { return false; }
};

}  // namespace titlebartest
