// The owner of a TradeRequestDispatcher: the broker account, which hands out its trade-API user.
// Threads: GetTradeApi is called on the account's callers' threads and on the drain timer's.
#pragma once

namespace Veko::Account {

class ScriptTradeAPI;

class TradeApiOwnerI {
public:
    virtual ~TradeApiOwnerI() = default;
    // The account's trade-API user; it lives as long as the account.
    virtual ScriptTradeAPI& GetTradeApi() = 0;
};

}  // namespace Veko::Account
