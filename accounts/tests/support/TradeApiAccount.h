// A broker account for the tests of the manager and of what builds on it, over the real
// trade-API user (ScriptTradeAPI) and a library bound by name (the staged stand-in by
// default). It logs in with 6011 (LogIn), sends through SendRequest (Send), reads each answer the manager
// hands it with ReadResponse and posts it as 58007020 {"AccountID", "RawContent"}. Its
// RefreshAll sends 6019, 6013, 6014 and 6012 and keeps the functions it sent.
//
// Tests may hook the answer and the log-out (they run on the calling thread before the work),
// and learn when the object is destroyed through `gone`.
//
// Threads: any; m_lock guards the id, the aliases and the records.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/AccountMessages.h"
#include "gateway/ScriptTradeAPI.h"
#include "manager/FiledEntityAccountI.h"
#include "manager/RefreshThread.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"

namespace accounttest {

class TradeApiAccount : public Veko::Account::FiledEntityAccountI {
public:
    static constexpr const wchar_t* StandIn = L"VKTradeAPI_Sim.dll";
    static constexpr int RefreshFunctions[] = { 6019, 6013, 6014, 6012 };

    // An empty library name leaves the account without a user (handle 0).
    explicit TradeApiAccount(Json::Value id, const std::wstring& library = StandIn) : m_id(std::move(id))
    {
        if (!library.empty()) api.Init(library, L"");
    }
    ~TradeApiAccount() override
    {
        api.Close();
        *gone = true;
    }

    // The id of a new account: "Generator" "UUID" and the identity text.
    static Json::Value UuidId(const wchar_t* identity)
    {
        Json::Value id(Json::objectValue);
        id[L"Type"] = L"EAccountID";
        id[L"Generator"] = L"UUID";
        id[L"Identity"] = identity;
        return id;
    }
    // The id an account made from a login answer: "Generator" "KeyElements" and the three keys.
    static Json::Value KeyId(const Json::Value& field67, const Json::Value& field249, const Json::Value& field879)
    {
        Json::Value id(Json::objectValue);
        id[L"Type"] = L"EAccountID";
        id[L"Generator"] = L"KeyElements";
        id[L"67"] = field67;
        id[L"249"] = field249;
        id[L"879"] = field879;
        return id;
    }

    Json::Value GetAccountID() override
    {
        std::lock_guard guard(m_lock);
        return m_id;
    }
    Json::Value GetLoginInfo() override { return {}; }
    Json::Value GetStatus() override { return {}; }
    Json::Value GetOption(const std::wstring&) override { return {}; }

    std::int32_t GetUserHandle() override { return api.GetUserHandle(); }
    int OnStepResponse(int response) override
    {
        ++answered;
        if (whileAnswering) whileAnswering();
        const auto wrap = api.GetStepApiWrap();
        if (!wrap) return -1;
        Json::Value answer;
        wrap->ReadResponse(response, answer);
        if (!answer.isArray() || answer.empty()) return -1;
        Json::Value payload(Json::objectValue);
        payload[L"AccountID"] = GetAccountID();
        payload[L"RawContent"] = std::move(answer);
        PostJsonMsgMove(Veko::Account::EAccountRawAnswerMsg, std::move(payload));
        return 0;
    }
    void AddAccountID(const Json::Value& id) override
    {
        std::lock_guard guard(m_lock);
        m_aliases.push_back(id);
    }
    void RefreshAll(Veko::Utility::Handle<Veko::Account::RefreshThread> thread) override
    {
        for (const int function : RefreshFunctions) {
            if (thread && thread->StopRequested()) return;
            api.SendRequest(Json::Value(), function);
            std::lock_guard guard(m_lock);
            m_queries.push_back(function);
        }
    }
    Json::Value Logout(const Json::Value&) override
    {
        if (whileLoggingOut) whileLoggingOut();
        ++logouts;
        api.Close();
        return Json::Value(true);
    }

    // Keeps the names it was asked for; answers null.
    Json::Value Invoke(const Json::Value& name, const Json::Value&, const Json::Value&) override
    {
        std::lock_guard guard(m_lock);
        m_invoked.push_back(name);
        return {};
    }

    // Points the user at "host:port" and sends the login; true when the library took it.
    bool LogIn(const std::wstring& address, const std::wstring& user, const std::wstring& password)
    {
        api.SetAddress(L"TRADEIP", address);
        Json::Value records(Json::arrayValue);
        records.append(Json::Value());
        Json::Value login(Json::objectValue);
        login[L"249"] = user;
        login[L"58"] = password;
        records.append(std::move(login));
        return api.SendRequest(records, 6011)[L"1"] == Json::Value(L"0");
    }
    Json::Value Send(int function, const Json::Value& records = Json::Value())
    {
        return api.SendRequest(records, function);
    }
    // Closes the user and opens a new one; the manager then files the new handle.
    bool Reopen()
    {
        api.Close();
        if (!api.Reopen()) return false;
        const auto manager =
            Veko::Kernel::GetNamedService<Veko::Interface::EntityAccountMgrI, L"EntityAccountMgr">();
        return manager && manager->RebindEntityAccount(Veko::Utility::Handle<Veko::Interface::EntityAccountI>(this));
    }
    // Changes the id, as an account does after login, and posts 58007122.
    void Rename(const Json::Value& newId)
    {
        Json::Value payload(Json::objectValue);
        {
            std::lock_guard guard(m_lock);
            payload[L"AccountID"] = std::exchange(m_id, newId);
        }
        payload[L"NewAccountID"] = newId;
        PostJsonMsgMove(Veko::Account::EAccountRenamedMsg, std::move(payload));
    }

    std::vector<Json::Value> Aliases()
    {
        std::lock_guard guard(m_lock);
        return m_aliases;
    }
    std::vector<Json::Value> Invoked()
    {
        std::lock_guard guard(m_lock);
        return m_invoked;
    }
    std::vector<int> Queries()
    {
        std::lock_guard guard(m_lock);
        return m_queries;
    }

    Veko::Account::ScriptTradeAPI api;
    std::function<void()> whileAnswering;
    std::function<void()> whileLoggingOut;
    std::atomic<int> logouts { 0 };
    // Answers the manager handed over, read or not.
    std::atomic<int> answered { 0 };
    std::shared_ptr<std::atomic<bool>> gone { std::make_shared<std::atomic<bool>>(false) };

private:
    std::mutex m_lock;
    Json::Value m_id;
    std::vector<Json::Value> m_aliases;
    std::vector<int> m_queries;
    std::vector<Json::Value> m_invoked;
};

}  // namespace accounttest
