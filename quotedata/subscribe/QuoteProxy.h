// A quote proxy: a subscriber for a client that runs no quote subscriber of its own (a strategy
// behind a message proxy). The client fills the wanted sets and refreshes the subscription
// service itself; the message proxy asks the quote proxy, as its filter, which quote updates
// (30001) and series data (30003) are about the client's stocks and requests.
//
// Threads: the filter runs on the high-performance centre's workers while the client edits the
// sets on its own thread; the subscriber base's lock guards both sets.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/window/IDObj.h"
#include "sdk/window/MsgFilter.h"
#include "sdk/window/QuoteSubscriber.h"

namespace Veko {

class QuoteProxy : public Kernel::IDObj, public Kernel::QuoteSubscriber, public Kernel::MsgFilter {
public:
    QuoteProxy() = default;
    ~QuoteProxy() override = default;

    // A proxy never registers for messages itself: the client's message proxy does.
    void Subscribe() override {}
    void Unsubscribe() override {}

    // 30001 while a stock is wanted, then 30003 while a request is.
    std::vector<std::uint32_t> GetFilteredIds() override;
    // 1 for a quote update about a wanted stock or series data of a wanted request, -1 for
    // other ones of those two numbers, 0 for every other number.
    std::int32_t Filter(std::uint32_t msgId, void* data, const Json::Value& extra) override;
};

}  // namespace Veko
