#include "entity/kinds/GoldEntityAccount.h"

#include "sdk/kernel/JPath.h"

namespace Veko::Account {

GoldEntityAccount::GoldEntityAccount() { contractDB.SetContractHardMap(::GetJPathValue(ContractHardMapPath)); }

void GoldEntityAccount::OnContractsUpdated() { ContractListEntityAccount::OnContractsUpdated(); }

}  // namespace Veko::Account
