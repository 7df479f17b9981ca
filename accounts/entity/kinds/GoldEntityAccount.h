// GoldEntityAccount: the contract-list account of the gold exchange (login field "67" = 7). Its
// equivalent contract codes come from the gold entry of the shared data tree; in everything
// else it is the contract-list account.
#pragma once

#include "entity/kinds/ContractListEntityAccount.h"

namespace Veko::Account {

class GoldEntityAccount : public ContractListEntityAccount {
public:
    static constexpr const wchar_t* ContractHardMapPath = L"jpath://KRLP/Veko/Trade/Gold/ContractHardMap";

    GoldEntityAccount();

    void OnContractsUpdated() override;
};

}  // namespace Veko::Account
