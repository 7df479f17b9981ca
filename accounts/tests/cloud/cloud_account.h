// A broker account for the condition-order tests: the online tests' account with windows on its
// condition-order state, terminal information it is told to have (or the account's own), and
// helpers that hand it cloud results and pushes as the normal centre would.
#pragma once

#include <atomic>
#include <set>
#include <string>

#include "../entity/online_account_support.h"
#include "sdk/component/CloudServiceI.h"

namespace accounttest {

class CloudAccount : public OnlineAccount {
public:
    enum class Info { Own, Given, Failing };

    std::atomic<Info> info { Info::Given };

    bool QueryTransparentInfo(Json::Value& information) override
    {
        if (info == Info::Own) return OnlineAccount::QueryTransparentInfo(information);
        if (info == Info::Failing) return false;
        for (const wchar_t* name : { L"2067", L"7040", L"7041", L"7042", L"7054" })
            information[name] = std::wstring(L"info-") + name;
        return true;
    }

    void SetMovingStops(const std::set<std::int32_t>& ids)
    {
        Veko::Matrix::CAutoLock guard(movingStopLock);
        movingStopIds = ids;
    }
    std::set<std::int32_t> MovingStops()
    {
        Veko::Matrix::CAutoLock guard(movingStopLock);
        return movingStopIds;
    }
    Json::Value MovingStopTimer()
    {
        Veko::Matrix::CAutoLock guard(movingStopLock);
        return conditionOrderTimerId;
    }
    std::size_t PendingCloudRequests()
    {
        Veko::Matrix::CAutoLock guard(cloudRequestLock);
        return pendingCloudRequests.size();
    }
    // The result of a request of this account, delivered as 58007103.
    void Answer(int kind, const std::wstring& content, const std::wstring& uuid = L"")
    {
        const std::wstring id = uuid.empty() ? L"own-" + std::to_wstring(++m_answers) : uuid;
        AddPendingCloudRequest(id);
        Deliver(id, kind, content);
    }
    void Deliver(const std::wstring& uuid, int kind, const std::wstring& content)
    {
        Json::Value result(Json::objectValue);
        result[L"Uuid"] = uuid;
        result[L"MsgId"] = kind;
        result[L"MsgContent"] = content;
        result[L"HWnd"] = 0;
        OnVekoNotify(Veko::Interface::CloudHttpResultMsg, result, Json::Value());
    }
    void Push(const std::wstring& messageType, const std::wstring& par)
    {
        Json::Value push(Json::objectValue);
        push[L"msg_type"] = messageType;
        push[L"par"] = par;
        OnVekoNotify(Veko::Interface::CloudPushMsg, push, Json::Value());
    }

private:
    int m_answers { 0 };
};

}  // namespace accounttest
