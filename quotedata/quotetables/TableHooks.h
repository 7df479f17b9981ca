// Where the quote tables reach services of the data component that may be absent: the
// re-initialisation task manager and the quote session manager's default session. Each hook
// is a replaceable function; tests and the component's start-up set them.
//
// Threads: any thread. The hooks are called with no table lock held.
#pragma once

#include <functional>
#include <vector>

#include "sdk/component/SessionI.h"
#include "sdk/core/Handle.h"

namespace Veko::QuoteTables {

using SessionHandle = Utility::Handle<Interface::SessionI>;

// Queues a market for re-initialisation. Until a queue is set, the market ids are recorded.
void QueueMarketReinit(int marketId);
// An empty function restores the recording queue.
void SetMarketReinitQueue(std::function<void(int)> queue);
// The recorded market ids, oldest first; the record is emptied.
std::vector<int> TakeRecordedReinits();

// The default session of the quote session manager; empty when no manager is set.
SessionHandle GetDefaultQuoteSession();
// An empty function means no manager.
void SetDefaultSessionSource(std::function<SessionHandle()> source);

}  // namespace Veko::QuoteTables
