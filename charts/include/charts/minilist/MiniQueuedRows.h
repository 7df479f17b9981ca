// MiniQueuedRows: the instruments whose row message the mini list's wrapper has posted and the
// list has not yet taken. Kept in one array of slots whose codes keep their room when they
// leave, so that marking an instrument again allocates nothing: the quote workers mark one on
// most pushes. Instruments compare as STKPTR does (the market, the code ignoring the case of
// its letters). A plain value; the wrapper locks it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/quote/STKPTR.h"

class MiniQueuedRows {
public:
    // True when the instrument was not marked yet; it is now.
    bool Insert(const Veko::STKPTR& stock);
    void Erase(const Veko::STKPTR& stock);
    void Clear();
    std::size_t Size() const { return m_count; }

private:
    struct Slot {
        bool used { false };
        std::int32_t market { 0 };
        std::size_t hash { 0 };
        std::wstring code;
    };

    // The slot holding the instrument, or the free slot that ends its run.
    std::size_t Find(const Veko::STKPTR& stock, std::size_t hash) const;
    void Grow();

    std::vector<Slot> m_slots;
    std::size_t m_mask { 0 };
    std::size_t m_count { 0 };
};
