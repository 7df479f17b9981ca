/*
 * Gives the series agents their shared plumbing: load progress read from the cached series
 * information, a default tail copy built on GetData, and change messages. Each message carries its
 * own heap copy of the key, which Post creates and Recycle deletes when the centre hands it back.
 */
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

std::size_t DataAgent::CopyNewest(void* buf, std::size_t len, std::size_t recordSize, std::size_t& total)
{
    total = 0;
    if (recordSize == 0) return 0;
    std::vector<std::uint8_t> all;
    GetData(all);
    total = all.size() / recordSize;
    // A 400-byte series of 40-byte records with len 100 gives total 10 and count 2, copied from
    // byte 320.
    const std::size_t count = std::min(total, len / recordSize);
    if (count > 0) std::memcpy(buf, all.data() + (total - count) * recordSize, count * recordSize);
    return count;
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
    // Other ids are left alone, since Post allocates a key for these two.
    if ((msgId == MsgSeriesData || msgId == MsgSeriesExpired) && data) delete static_cast<DataKey*>(data);
}

}  // namespace Veko
