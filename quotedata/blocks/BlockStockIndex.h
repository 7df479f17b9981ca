// Which stored blocks hold an instrument.
//
// A search by instrument would otherwise lock and probe every block. The index keeps, per
// instrument, the registry positions of the blocks that hold it, and each block's stock version
// at the time it was read: a block changed through any handle is read again on the next
// search, and a change of the registry itself rebuilds the index. Used only under the block
// store's lock.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdk/core/Handle.h"
#include "sdk/quote/Block.h"
#include "sdk/quote/STKPTR.h"

namespace Veko {

// One registry entry; Order is the position of its insertion, which is the registry's order.
struct BlockSlot {
    Utility::Handle<Block> block;
    std::uint64_t Order { 0 };
};

using BlockRegistry = std::unordered_map<std::wstring, BlockSlot>;

class BlockStockIndex {
public:
    // The registry gained, replaced or lost a block.
    void Invalidate() { m_stale = true; }
    // The first block in registry order that holds the instrument (a "SYSBLK_" block when
    // systemOnly), or an empty handle.
    Utility::Handle<Block> FindFirst(const BlockRegistry& registry, const STKPTR& stock, bool systemOnly);

private:
    struct Indexed {
        Utility::Handle<Block> block;
        bool system { false };
        std::uint64_t version { 0 };
        std::vector<std::wstring> keys;
    };

    void Rebuild(const BlockRegistry& registry);
    void Read(std::uint32_t position);
    void Forget(std::uint32_t position);

    std::vector<Indexed> m_blocks;
    std::unordered_map<std::wstring, std::vector<std::uint32_t>> m_holders;
    bool m_stale { true };
};

// The registry's ids in registry order.
std::vector<std::wstring> OrderedIds(const BlockRegistry& registry);

}  // namespace Veko
