// The data agent base: one derived series of one stock (trend, ticks, part ticks, K-lines,
// price-volume distribution), filled from the history-data cache, kept current from the
// real-time quotes, announced on the high-performance centre when it changes.
//
// One reference count serves both bases (both virtual); every concrete agent derives from
// DataAgent virtually. A posted key copy holds a handle to the agent, so the agent outlives its
// last unregistration until its messages were delivered and recycled.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <cstdint>
#include <vector>

#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/kernel/MsgRecycleI.h"
#include "sdk/quote/DataKey.h"

namespace Veko {

inline constexpr std::uint32_t MsgSeriesExpired = 30008;

// Bytes per record of the series kinds, for every reader of GetData.
inline constexpr std::size_t KLineRecordSize = 96;
inline constexpr std::size_t TrendRecordSize = 112;
inline constexpr std::size_t TickRecordSize = 64;
inline constexpr std::size_t PVRecordSize = 40;

// The byte image windows read. The records are little-endian images of their own layout
// (padding members included), so on a little-endian host one copy gives the same bytes as
// encoding field by field.
template <class Record>
void CopyRecords(const std::vector<Record>& records, std::vector<std::uint8_t>& out)
{
    static_assert(std::endian::native == std::endian::little && std::is_trivially_copyable_v<Record>);
    static_assert(sizeof(Record) == Record::Size);
    out.resize(records.size() * Record::Size);
    if (!records.empty()) std::memcpy(out.data(), records.data(), out.size());
}

// The newest whole records that fit in `len` bytes, copied to `buf` in one pass, oldest of them
// first; answers how many.
template <class Record>
std::size_t CopyNewestRecords(const std::vector<Record>& records, void* buf, std::size_t len)
{
    static_assert(std::endian::native == std::endian::little && std::is_trivially_copyable_v<Record>);
    static_assert(sizeof(Record) == Record::Size);
    const std::size_t count = std::min(records.size(), len / Record::Size);
    if (count > 0) std::memcpy(buf, records.data() + (records.size() - count), count * Record::Size);
    return count;
}

// The same for records whose image is written field by field, in a vector or a deque.
template <class Records>
std::size_t EncodeNewestRecords(const Records& records, void* buf, std::size_t len)
{
    using Record = typename Records::value_type;
    const std::size_t count = std::min(records.size(), len / Record::Size);
    auto* out = static_cast<std::uint8_t*>(buf);
    for (std::size_t i = records.size() - count; i < records.size(); ++i, out += Record::Size) records[i].Encode(out);
    return count;
}

class DataAgent : public virtual Utility::Shared, public virtual Interface::MsgRecycleI {
public:
    explicit DataAgent(DataKey key) : key(std::move(key)) {}

    // The whole series, records back to back.
    virtual void GetData(std::vector<std::uint8_t>& out) = 0;
    virtual int GetCount() = 0;
    // The newest whole records of `recordSize` bytes that fit in `len` bytes, copied to `buf`;
    // answers how many, and `total` the records of the whole series. The agents copy once,
    // under their series lock, with their own record size; this default goes through GetData.
    virtual std::size_t CopyNewest(void* buf, std::size_t len, std::size_t recordSize, std::size_t& total);
    // The cache's "Percent" of the key's series information; -1 when absent or not an integer.
    virtual int GetPercent();
    virtual void Init() = 0;
    // True when the series changed.
    virtual bool LoadHistory() = 0;
    // The payload is the quote push; agents may ignore it.
    virtual void OnQuote(const void* payload) = 0;
    // History of `arrived` (the agent's own key or a source key) was merged into the cache.
    virtual bool OnRequestData(const DataKey& arrived) = 0;
    virtual bool OnTimer() { return false; }
    virtual void Reinit() = 0;

    void PostSeriesUpdate();
    void PostExpired();
    void Recycle(std::uint32_t msgId, void* data) override;

    const DataKey& Key() const { return key; }

protected:
    // Every agent re-initialises the same way: Init, then a series update.
    void ReinitAndPost()
    {
        Init();
        PostSeriesUpdate();
    }

    const DataKey key;

private:
    void Post(std::uint32_t msgId);
};

}  // namespace Veko
