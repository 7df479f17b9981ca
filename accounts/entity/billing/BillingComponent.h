// The account component's hooks for its one billing module: initialisation makes it (once),
// start starts its worker, stop stops it, joins the worker and lets it go. The accounts reach
// it through the hand-off (BillingHandOff.h). Called on the component's thread.
#pragma once

#include "entity/billing/BillingModule.h"

namespace Veko::Account {

// Makes the module with the store's local secret when there is none; the module kept.
Utility::Handle<BillingModule> InitBillingModule();
void StartBillingModule();
// Stop, then join the worker, then drop the module.
void StopBillingModule();

}  // namespace Veko::Account
