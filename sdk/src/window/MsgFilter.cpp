#include "sdk/window/MsgFilter.h"

namespace Veko::Kernel {

std::vector<std::uint32_t> MsgFilter::GetFilteredMsgIds() { return {}; }

std::int32_t MsgFilter::FilterMsg(std::uint32_t, const Json::Value&, const Json::Value&) { return 0; }

std::vector<std::uint32_t> MsgFilter::GetFilteredIds() { return {}; }

std::int32_t MsgFilter::Filter(std::uint32_t, void*, const Json::Value&) { return 0; }

}  // namespace Veko::Kernel
