// A cloud service for tests, "Veko.Platform.Service.CloudService": login, bindings,
// configuration and public configuration the test sets; every request recorded; answers, once
// asked for, from the cloud simulator's condition-order table (its orders of the user ""),
// posted as 58007103 on the normal centre by a thread of its own, never from inside AddRequest.
//
// Made fresh, it is logged out with nothing configured and answers nothing. Reset gives it a
// logged-in account with the condition-order address BaseUrl, binding "7" and request headers.
// Instance is one for the process, for tests whose service getter keeps what it found first: a
// stage resets it and stops its thread at its end. Any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cloud/condition_book.h"
#include "platform/codec.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/util/ModuleInfo.h"

namespace cloudtest {

class CloudServiceDouble : public Veko::Kernel::ServiceInterface, public Veko::Interface::CloudServiceI {
public:
    using Request = Veko::Interface::CloudRequest;
    static constexpr const wchar_t* BaseUrl = L"http://127.0.0.1:1/api";

    CloudServiceDouble() : ServiceInterface(L"Veko.Platform.Service.CloudService", 1) {}
    ~CloudServiceDouble() override { StopAnswering(); }

    static Veko::Utility::Handle<CloudServiceDouble> Instance()
    {
        // Never destroyed: the getter's cache may hold it until the program ends.
        static auto* const instance = [] {
            auto* made = new Veko::Utility::Handle<CloudServiceDouble>(new CloudServiceDouble());
            (*made)->Reset();
            return made;
        }();
        return *instance;
    }

    // A fresh table, a logged-in account's settings, no requests; answering off.
    void Reset()
    {
        StopAnswering();
        loggedIn = true;
        std::lock_guard guard(m_lock);
        model = std::make_shared<sim::cloud::ConditionBook>();
        m_requests.clear();
        m_answered = 0;
        m_binding = L"7";
        m_binding2.clear();
        m_cfg = Json::Value(Json::objectValue);
        m_cfg[L"ConditionOrderURL"] = BaseUrl;
        m_public = Json::Value(Json::objectValue);
        m_public[L"UUID"] = L"pub-uuid-1";
        m_user = Json::Value(Json::objectValue);
        m_user[L"loginName"] = L"cloud-ana";
        m_brokerId = L"VKCLOUD";
        // Another look-up than the account's binding: answers what no account may take for its own.
        m_bindingRecord = Json::Value(L"wrong-look-up");
        m_configured = true;
        m_lastPrivateIds.clear();
    }
    // Answers each later request from the table on the double's thread.
    void StartAnswering()
    {
        std::lock_guard guard(m_lock);
        if (m_worker.joinable()) return;
        m_stopping = false;
        m_worker = std::thread([this] { Serve(); });
    }
    // Answers what is queued, then stops the thread.
    void StopAnswering()
    {
        {
            std::lock_guard guard(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_worker.joinable()) m_worker.join();
        std::lock_guard guard(m_lock);
        m_queue.clear();
    }
    // Once `count` requests were answered, or when the time is up.
    bool WaitAnswered(std::size_t count, std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        std::unique_lock guard(m_lock);
        return m_wake.wait_for(guard, wait, [&] { return m_answered >= count; });
    }
    // Once `count` requests were made, or when the time is up.
    bool WaitRequests(std::size_t count, std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        std::unique_lock guard(m_lock);
        return m_wake.wait_for(guard, wait, [&] { return m_requests.size() >= count; });
    }
    void SetLoggedIn(bool value) { loggedIn = value; }
    void SetBinding(const std::wstring& first, const std::wstring& second = L"")
    {
        std::lock_guard guard(m_lock);
        m_binding = first;
        m_binding2 = second;
    }
    void SetConfig(const Json::Value& cfg)
    {
        std::lock_guard guard(m_lock);
        m_cfg = cfg;
    }
    std::vector<Request> Requests()
    {
        std::lock_guard guard(m_lock);
        return m_requests;
    }
    void ClearRequests()
    {
        std::lock_guard guard(m_lock);
        m_requests.clear();
    }
    // The message ids SetLastPrivateMsgID was given, in order.
    std::vector<std::wstring> LastPrivateIds()
    {
        std::lock_guard guard(m_lock);
        return m_lastPrivateIds;
    }
    // The part of a request's URL after the account's base, path and "//".
    static std::string SuffixOf(const Request& request)
    {
        const std::size_t at = request.url.rfind("//");
        return at == std::string::npos ? request.url : request.url.substr(at + 2);
    }

    std::shared_ptr<sim::cloud::ConditionBook> model { std::make_shared<sim::cloud::ConditionBook>() };
    std::atomic<bool> loggedIn { false };

    bool IsLoggedIn() override { return loggedIn; }
    std::wstring GetBindingIDOfAccount(const Json::Value&) override { return std::lock_guard(m_lock), m_binding; }
    std::wstring GetBindingIDOfAccount2(const Json::Value&) override { return std::lock_guard(m_lock), m_binding2; }
    Json::Value GetCloudConfig() override { return std::lock_guard(m_lock), m_cfg; }
    Json::Value GetPublicCfg(const Json::Value&) override { return std::lock_guard(m_lock), m_public; }
    Json::Value GetLoginUser() override { return std::lock_guard(m_lock), m_user; }
    Json::Value GetBinding(const std::wstring&) override { return std::lock_guard(m_lock), m_bindingRecord; }
    std::wstring GetCloudBrokerID() override { return std::lock_guard(m_lock), m_brokerId; }
    Json::Value AddJsonHeaders(const std::wstring&) override
    {
        if (!(std::lock_guard(m_lock), m_configured)) return {};
        Json::Value headers(Json::objectValue);
        headers[L"Content-Type"] = L"application/json";
        headers[L"token"] = L"tok-5ecret";
        headers[L"uid"] = L"uid-5ecret";
        return headers;
    }
    std::wstring MakeRequestURL(const std::wstring& base, const std::wstring& kind, const Json::Value&) override
    {
        if (!(std::lock_guard(m_lock), m_configured)) return {};
        static const std::map<std::wstring, std::wstring> paths {
            { L"AddConditionOrder", L"//condition//detail" },      { L"ModifyConditionOrder", L"//condition//detail" },
            { L"DeleteConditionOrder", L"//condition//status" },   { L"StartConditionOrder", L"//condition//status" },
            { L"StopConditionOrder", L"//condition//status" },     { L"QueryAllConditionOrder", L"//condition//list" },
            { L"QueryConditionOrder", L"//condition//detail" },    { L"QueryTempInfo", L"//condition//tempinfo" },
            { L"BulkDeleteConditionOrders", L"//condition//detail" },
            { L"QueryUntriggeredConditionOrder", L"//condition//undonelist" },
        };
        const auto found = paths.find(kind);
        return found == paths.end() ? base : base + found->second;
    }
    std::wstring AddRequest(const Request& request) override
    {
        Request kept = request;
        kept.uuid = CreateGuidString();
        {
            std::lock_guard guard(m_lock);
            m_requests.push_back(kept);
            if (m_worker.joinable() && !m_stopping) m_queue.push_back(kept);
        }
        m_wake.notify_all();
        return kept.uuid;
    }
    void SetLastPrivateMsgID(const Json::Value&, const Json::Value&, const std::wstring& id) override
    {
        std::lock_guard guard(m_lock);
        m_lastPrivateIds.push_back(id);
    }

    Json::Value GetLastCloudConfig() override { return {}; }
    Json::Value GetLastLoginUser() override { return {}; }
    bool SetCloudConfig(const Json::Value&) override { return false; }
    void KeepCloudConfig(const Json::Value&) override {}
    void RestoreCloudConfig() override {}
    Json::Value SetLoginUser(const Json::Value&) override { return {}; }
    bool SetLastPublicMsgID(const Json::Value&, const std::wstring&) override { return false; }
    bool Logout(const Json::Value&) override { return true; }
    bool IsCloudServiceEnabled(const Json::Value&) override { return std::lock_guard(m_lock), m_configured; }
    std::vector<Request> TakePendingRequests() override { return {}; }
    bool SetPublicKey(const std::wstring&) override { return true; }
    std::wstring GetPublicKey() override { return {}; }
    Json::Value BindTradeAccount(const Json::Value&) override { return {}; }
    bool RemoveBinding(const std::wstring&) override { return false; }
    void UpdateBindingList(const Json::Value&) override {}
    bool ModifyBinding(const Json::Value&, std::uint32_t) override { return false; }
    bool IsCloudBrokerAccount(const std::wstring&) override { return false; }
    std::wstring FindBindingID(const std::wstring&, const std::wstring&, const std::wstring&) override { return {}; }
    std::map<std::wstring, Json::Value> GetBindings() override { return {}; }
    std::wstring GetBuildDate() override { return L"2021-11-19"; }
    void AddMessages(const Json::Value&) override {}
    Json::Value GetMessage(int) override { return {}; }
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

private:
    void Serve()
    {
        std::unique_lock guard(m_lock);
        for (;;) {
            m_wake.wait(guard, [&] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty()) return;
            const Request request = m_queue.front();
            m_queue.pop_front();
            const auto served = model;
            guard.unlock();
            const std::string url = request.url;
            const std::size_t query = url.find('?');
            const std::string answer =
                served->Answer(request.method, url.substr(0, query), query == std::string::npos ? "" : url.substr(query + 1),
                               request.body);
            Json::Value result(Json::objectValue);
            result[L"Uuid"] = request.uuid;
            result[L"MsgId"] = request.msgId;
            result[L"MsgContent"] = platform::Utf8ToWide(answer);
            result[L"HWnd"] = request.hwnd;
            PostJsonMsgMove(Veko::Interface::CloudHttpResultMsg, std::move(result));
            guard.lock();
            ++m_answered;
            m_wake.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::thread m_worker;
    std::deque<Request> m_queue;
    std::size_t m_answered { 0 };
    bool m_stopping { false };
    std::vector<Request> m_requests;
    std::wstring m_binding;
    std::wstring m_binding2;
    Json::Value m_cfg;
    Json::Value m_public;
    Json::Value m_user;
    std::wstring m_brokerId;
    Json::Value m_bindingRecord;
    bool m_configured { false };
    std::vector<std::wstring> m_lastPrivateIds;
};

}  // namespace cloudtest
