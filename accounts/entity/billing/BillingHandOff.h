// The hand-off of an account's billing records to the account component's one billing module.
// The component sets the module at its initialisation and clears it at its stop; while none is
// set, HandToBilling does nothing, and the accounts trade as before.
//
// Threads: any. One mutex guards the module's handle; AddRecord is called outside it, on the
// account's own thread (the request's caller or the library's callback thread).
#pragma once

#include "sdk/component/EntityAccountI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Account {

// What the accounts see of the billing module: it takes a copy of a STEP record set (element 0
// the header with "3" and "5") with the account it belongs to, and must never block.
class BillingSinkI : public virtual Utility::Shared {
public:
    virtual void AddRecord(const Json::Value& record, Utility::Handle<Interface::EntityAccountI> account) = 0;
};

// An empty handle clears it.
void SetBillingModule(Utility::Handle<BillingSinkI> module);
Utility::Handle<BillingSinkI> GetBillingModule();
// The record to the module, when there is one; false when there is none.
bool HandToBilling(const Json::Value& record, Interface::EntityAccountI& account);

}  // namespace Veko::Account
