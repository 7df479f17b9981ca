#include "agents/DataAgent.h"

#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "series/HisDataCache.h"

namespace Veko {

int DataAgent::GetPercent()
{
    const Json::Value info = HisDataCache::Instance().GetSeriesInfo(key);
    if (!info.isObject() || !info.isMember(L"Percent")) return -1;
    const Json::Value& percent = info[L"Percent"];
    return percent.isInt() ? percent.asInt() : -1;
}

void DataAgent::PostSeriesUpdate() { Post(MsgSeriesData); }

void DataAgent::PostExpired() { Post(MsgSeriesExpired); }

void DataAgent::Post(std::uint32_t msgId)
{
    // The centre frees nothing itself: without it the copy would leak, so check first.
    if (!GetHPMsgCenter()) return;
    PostHPMsg(msgId, new DataKey(key), reinterpret_cast<Interface::MsgHandlerI*>(this),
              Utility::Handle<Interface::MsgRecycleI>(this));
}

void DataAgent::Recycle(std::uint32_t msgId, void* data)
{
    if ((msgId == MsgSeriesData || msgId == MsgSeriesExpired) && data) delete static_cast<DataKey*>(data);
}

}  // namespace Veko
