// ForFurEntityAccount: the foreign-futures kind. A contract-list account whose contract
// database first asks FFBusinessAdapter for the quote data's code of a broker code, and whose
// positions are net: one per contract and classification, which trades in the other direction
// reduce, close or reverse (NetPositions.h). Order answers and pushes are booked in a reduced
// form, without the base's frozen volumes; every contract is marked net-position ("999" "1").
//
// Threads: as the contract-list account; the position, order and insertion hooks run under
// accountLock, OnContractsUpdated takes it itself around the contract-list rebuild.
#pragma once

#include "entity/kinds/ContractListEntityAccount.h"

namespace Veko::Account {

class ForFurEntityAccount : public ContractListEntityAccount {
public:
    static constexpr const wchar_t* ContractHardMapPath = L"jpath://KRLP/Veko/Trade/ForFur/ContractHardMap";

    ForFurEntityAccount();

    void OnPositionChanged(const Json::Value& trade) override;
    void OnPositionAnswer(Json::Value& answer) override;
    void OnInsertOrderAnswer(Json::Value& answer) override;
    bool OnOrderPush(Json::Value& push) override;
    void OnContractsUpdated() override;
};

}  // namespace Veko::Account
