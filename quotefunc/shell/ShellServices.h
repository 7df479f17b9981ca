// Small calls of the component's windows into the platform services: a repeating timer, the
// announcement of the quote report's grid window, the option enquiry and the switch of a
// window's quote subscription.
//
// Threads: the user-interface thread.
#pragma once

#include "platform/wintypes.h"
#include "sdk/json/value.h"

namespace Veko {
class STKPTR;
}
namespace Veko::Kernel {
class QuoteReceiver;
}

namespace zrfunc {

// A started timer of the time service, due after and repeating every `interval` ms, reported
// as 10000003 with its identity; null when the service is missing or refuses the timer.
Json::Value CreateRepeatingTimer(int interval);

// Tells the component's windows (10000887 on the normal centre) which grid window is the
// quote report's now.
void AnnounceReportGrid(int hwnd);

// True while a trade account is logged in and the options data calls the instrument an option.
bool CanOptionEnquiry(const Veko::STKPTR& stock);
// Runs the instruction "OptionEnquiry" for the instrument; nothing without the instruction service.
void ExecuteOptionEnquiry(const Veko::STKPTR& stock);

// The page's "UpdateState": an active window's subscriber subscribes again, any other state
// unsubscribes it. True when it subscribed.
bool SwitchQuoteSubscription(Veko::Kernel::QuoteReceiver& receiver, bool active);

}  // namespace zrfunc
