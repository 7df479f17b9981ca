// What the entity-account manager offers the trade-API callback: the answer of a library user,
// handed to the broker account whose user it is. The manager's service object implements it;
// StepApiCallback finds it by a dynamic_cast of "Veko.Platform.Service.EntityAccountMgr".
//
// Threads: called on the trade-API libraries' threads, several at once.
#pragma once

#include "sdk/core/Shared.h"

namespace Veko::Account {

class StepResponseSinkI : public virtual Utility::Shared {
public:
    // The account's result, or -1 when no account has that user or it has no library.
    virtual int DispatchStepResponse(int user, int response) = 0;
};

}  // namespace Veko::Account
