// The day's traded volume at each price of one stock, split by trade direction, sorted by
// price. One lock guards the entries, the total and the fix flag; `total` is also raised in
// OnQuote outside it, on the worker that handles the stock's quotes.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "agents/DataAgent.h"
#include "sdk/core/RecMutex.h"

namespace Veko {

struct PVEntry {
    static constexpr std::size_t Size = 40;

    std::int32_t Price { 0 };
    std::uint8_t Padding[4] {};
    double BuyVolume { 0 };
    double SellVolume { 0 };
    // Written as 0 here, kept as loaded.
    double Reserved1 { 0 };
    double Reserved2 { 0 };

    void Encode(std::uint8_t* out) const;
    // The cache keeps the four volumes as 64-bit integers, as the answer parser stores them.
    static PVEntry DecodeCached(const std::uint8_t* in);
};
static_assert(std::is_standard_layout_v<PVEntry> && sizeof(PVEntry) == PVEntry::Size);
static_assert(offsetof(PVEntry, BuyVolume) == 8 && offsetof(PVEntry, SellVolume) == 16);

class PVDataAgent : public virtual DataAgent {
public:
    explicit PVDataAgent(const DataKey& key) : DataAgent(key) {}

    void GetData(std::vector<std::uint8_t>& out) override;
    int GetCount() override;
    std::size_t CopyNewest(void* buf, std::size_t len, std::size_t recordSize, std::size_t& total) override;
    void Init() override;
    bool LoadHistory() override;
    void OnQuote(const void* payload) override;
    bool OnRequestData(const DataKey& arrived) override;
    void Reinit() override { ReinitAndPost(); }

    // Asks with null options whatever `fix` says.
    virtual void RequestData(bool fix);

    std::vector<PVEntry> Entries();

private:
    std::vector<PVEntry> entries;
    double total { 0 };
    bool fixPending { false };
    Utility::RecMutex lock;
};

}  // namespace Veko
