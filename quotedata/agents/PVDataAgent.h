// The day's traded volume at each price of one stock, split by trade direction, sorted by
// price. One lock guards the entries, the total and the fix flag; `total` is also raised in
// OnQuote outside it: the subscription service delivers one stock's pushes one at a time, in the
// order they came, and each push counts the trade of its own copy of the quote block.
#pragma once

#include <cstdint>
#include <vector>

#include "agents/DataAgent.h"
#include "sdk/core/RecMutex.h"
#include "sdk/quote/SeriesRecords.h"

namespace Veko {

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
