// A broker account kind for the connection and dispatch tests: the table kind with the request
// operations recorded instead of sent, a fund hook that marks what it hands back, and windows on
// the state the dispatch and the timed tasks keep; and the stage it runs on (the manager, the
// account centre, a recording log and the manual time service).
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "../support/AccountTimeSvc.h"
#include "../support/ManagerStage.h"
#include "../support/TableKindAccount.h"

namespace accounttest {

class OnlineAccount : public TableKindAccount {
public:
    Json::Value RefreshData(const Json::Value& type, const Json::Value&, const Json::Value&) override
    {
        std::lock_guard guard(m_callLock);
        m_refreshed.push_back(type);
        return {};
    }
    bool RefreshAllData(const Json::Value&) override
    {
        std::lock_guard guard(m_callLock);
        ++m_fullRefreshes;
        return false;
    }
    Json::Value Request(const Json::Value& function, const Json::Value&, const Json::Value&) override
    {
        std::lock_guard guard(m_callLock);
        m_requests.push_back(function);
        return {};
    }
    void OnFundAnswer(Json::Value& output, Json::Value& answer) override
    {
        output = answer;
        if (output.size() > 1) output[1u][L"101"] = L"recomputed";
    }

    std::vector<Json::Value> Refreshed()
    {
        std::lock_guard guard(m_callLock);
        return m_refreshed;
    }
    int FullRefreshes()
    {
        std::lock_guard guard(m_callLock);
        return m_fullRefreshes;
    }
    std::vector<Json::Value> Requests()
    {
        std::lock_guard guard(m_callLock);
        return m_requests;
    }
    bool LoggedIn() const { return loggedIn; }
    std::set<Json::Value> Aliases()
    {
        Veko::Matrix::CAutoLock guard(identityLock);
        return identityAliases;
    }
    std::size_t TimedTaskCount()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return timedTasks.size();
    }
    // A request in flight under its number, as the requests file it.
    void AddPending(const std::wstring& number, int function, const Json::Value& request)
    {
        Veko::Matrix::CAutoLock guard(pendingLock);
        pendingByNumber[number] = request;
        pendingResults[request] = Json::Value(0);
        pendingByFunction[function].push_back(request);
    }
    std::size_t PendingCount()
    {
        Veko::Matrix::CAutoLock guard(pendingLock);
        return pendingByNumber.size() + pendingResults.size() + pendingByFunction.size();
    }
    Veko::Account::RequestWaitTable& Blocks() { return blockTable; }
    // Order number -> "market code price direction" of the working-order watch.
    std::map<std::wstring, std::wstring> Watched()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        std::map<std::wstring, std::wstring> watched;
        for (const auto& [number, entry] : workingOrderWatch)
            watched[number] = std::to_wstring(entry.instrument.MarketID) + L" " + entry.instrument.VKCode + L" " +
                              std::to_wstring(entry.price) + L" " + entry.direction;
        return watched;
    }

private:
    std::mutex m_callLock;
    std::vector<Json::Value> m_refreshed;
    std::vector<Json::Value> m_requests;
    int m_fullRefreshes { 0 };
};

class OnlineStage : public ManagerStage {
public:
    OnlineStage()
    {
        Add(log);
        Add(time);
    }

    Handle<RecordingLog> log { new RecordingLog };
    Handle<AccountTimeSvc> time { new AccountTimeSvc };
};

}  // namespace accounttest
