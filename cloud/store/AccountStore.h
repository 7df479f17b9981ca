// The cloud's remembered users, kept between runs in "CloudAccountInfo.json":
//   {"Users": [broker entries in CloudBrokerID order: {"CloudBrokerID", "PublicCfg": {"UUID",
//   "LastPublicMsgID"}, "Accounts": [{"loginName", "userId", "token", "rtoken", "SeatGroup",
//   "LastPrivateMsgID"}]}], "LastLogin": {"CloudBrokerID", "loginName"}, "AutoLogin",
//   "AddToHistory"}
// "token" and "rtoken" are written protected for the current user (sdk/codec/ProtectedText.h);
// a value that does not open is read as one an earlier version stored in clear. Older stores
// name the last broker as "LastLogin"."CloudCfg"."CloudBrokerID". No password is kept.
//
// Nothing here holds state; the cloud service calls it under its lock.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "sdk/json/value.h"

namespace zrcloud {

struct StoredAccounts {
    Json::Value lastCfg;        // the last broker's configuration, null when unknown
    Json::Value lastLoginUser;  // the last user's account entry, null when not found
    std::map<std::wstring, Json::Value> brokers;
    bool autoLogin { false };
    bool addToHistory { false };
};

// The cloud configuration of a CloudBrokerID (the seat configuration service's), null when none.
using BrokerConfig = std::function<Json::Value(const std::wstring& cloudBrokerId)>;

StoredAccounts ReadAccountStore(const Json::Value& root, const BrokerConfig& configOf);

struct AccountsToSave {
    std::map<std::wstring, Json::Value> brokers;
    std::wstring cloudBrokerId;  // of the current configuration, else of the last
    std::wstring loginName;      // of the login user, else of the last
    bool loggedIn { false };
};

Json::Value AccountStoreRoot(const AccountsToSave& accounts);

}  // namespace zrcloud
