// MsgFilter: the default answers of MsgFilterI, through which the message-proxy service asks
// an object which message numbers concern it and whether one message is meant for it.
//
// Answers of FilterMsg and Filter: 1 deliver, -1 drop, 0 not this object's business. Overriding
// classes guard their own state; the service calls them on its own threads.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class MsgFilterI : public virtual Utility::Shared {
public:
    // Normal-centre numbers this object wants to see.
    virtual std::vector<std::uint32_t> GetFilteredMsgIds() = 0;
    virtual std::int32_t FilterMsg(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) = 0;
    // High-performance numbers this object wants to see.
    virtual std::vector<std::uint32_t> GetFilteredIds() = 0;
    virtual std::int32_t Filter(std::uint32_t msgId, void* data, const Json::Value& extra) = 0;
};

}  // namespace Veko::Interface

namespace Veko::Kernel {

class MsgFilter : public virtual Interface::MsgFilterI {
public:
    // No numbers, and 0 for every message.
    std::vector<std::uint32_t> GetFilteredMsgIds() override;
    std::int32_t FilterMsg(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    std::vector<std::uint32_t> GetFilteredIds() override;
    std::int32_t Filter(std::uint32_t msgId, void* data, const Json::Value& extra) override;
};

}  // namespace Veko::Kernel
