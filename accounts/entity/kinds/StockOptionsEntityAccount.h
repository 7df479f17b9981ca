// StockOptionsEntityAccount: the broker account of stock options (login field "67" = 6). It
// keeps the exercise orders and their freezing of long positions as the futures kind does, but
// keys positions by the base key with "125" on every exchange, and assumes a server without
// pushes whose pushes are emulated from queries unless the options say otherwise. Its
// equivalent contract codes come from the stock-options entry of the shared data tree.
#pragma once

#include "entity/kinds/ExecOrderEntityAccount.h"

namespace Veko::Account {

class StockOptionsEntityAccount : public ExecOrderEntityAccount {
public:
    static constexpr const wchar_t* ContractHardMapPath = L"jpath://KRLP/Veko/Trade/StockOptions/ContractHardMap";

    StockOptionsEntityAccount();

    // The kind hooks.
    Json::Value GetPositionKey(const Json::Value& record) override;
    bool MatchPositionKey(const Json::Value& key, const Json::Value& other) override;
    Json::Value MakeExecOrderKeySource(const Json::Value& record) override;
    // The base's options, then "EmuPushByQuery" and "ServerHasNoPush", each true unless the
    // option is the boolean false.
    void ApplyOptions(const Json::Value& options) override;
};

}  // namespace Veko::Account
