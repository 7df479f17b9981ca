// A session that answers every call with a default and sends nothing; fakes override the calls
// their tests look at.
#pragma once

#include <string>

#include "sdk/component/SessionI.h"

namespace quotetest {

// Implements the whole session interface with calls that keep no state: actions report false,
// statuses are 0, and JSON queries return a default value. A fake derived from it therefore
// overrides just the calls it wants to observe, and the rest look like a session on which nothing
// succeeds.
class IdleSession : public Veko::Interface::SessionI {
public:
    Json::Value GetSessionInfo() override { return {}; }
    int GetStatus() override { return 0; }
    int GetCloseReason() override { return 0; }
    Json::Value GetSessionID() override { return {}; }
    void SetHighSpeedMode(bool) override {}
    void SetFlag(bool) override {}
    // The value is dropped, so GetInfoValue does not return it afterwards. A fake that needs the
    // pair to work together must override both.
    void SetInfoValue(const std::wstring&, const Json::Value&) override {}
    Json::Value GetInfoValue(const std::wstring&) override { return {}; }
    bool Login(const Json::Value&, const Json::Value&) override { return false; }
    void Logout(const Json::Value&) override {}
    bool UnsubscribeAll() override { return false; }
    bool Subscribe(const StockList&) override { return false; }
    bool Unsubscribe(const StockList&) override { return false; }
    bool RequestNameTables(const Json::Value&) override { return false; }
    bool RequestNameTableStatus(const Json::Value&) override { return false; }
    bool CheckNameTable(std::int32_t, const Json::Value&) override { return false; }
    Json::Value RequestDynData(const StockList&, const Json::Value&) override { return {}; }
    Json::Value RequestDynDataJson(const Json::Value&) override { return {}; }
    // False tells the caller that no request was made.
    bool RequestHistory(const Veko::DataKey&, const Json::Value&) override { return false; }
    void Reconnect(const Json::Value&) override {}
    bool CallFunction(const Json::Value&, const Json::Value&, const Json::Value&) override { return false; }
};

}  // namespace quotetest
