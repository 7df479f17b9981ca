// The routing of the cloud's messages to the alarm service: login and logout rebuild the list
// from page 0, pushes go to the service, and the answers of the condition-order requests (and
// of request 21) are logged to the trade log and the system log, then acted on by their id.
//
// The list is asked for page by page: after a full page has been merged the next one is asked
// for while fewer records are held than the answer's "total" (when it gives one) and the page
// counter is below ConditionOrderPageLimit, so a server that keeps answering full pages cannot
// keep the client asking for ever.
//
// Threads: the normal centre's workers, several messages at once; the page counter is atomic
// and the merges are serialised by the alarm service's lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "sdk/json/value.h"

namespace zrtools {

inline constexpr int ConditionOrderPageLimit = 1000;

// For 58007041, 58007042, 58007103 and 58007118; anything else is ignored.
void RouteCloudMessage(std::uint32_t msgId, const Json::Value& payload, std::atomic<int>& page);

}  // namespace zrtools
