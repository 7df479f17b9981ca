// The moves of working orders by their chart lines that are on their way: from the confirmed
// drop (the old order's cancel sent, its replacement waiting for the cancel) until the trade
// engine lists the replacement, the broker refuses the cancel or the replacement, or the move
// has waited longer than anyone would. Until then every chart of the contract draws the order
// at the new price as pending and lets no one drag or cancel it again; afterwards the charts
// show only what the engine lists.
//
// Threads: the charts call Begin, Settle and IsMoving on their user-interface thread; the chart
// component reports refusals from the message centre's workers. One mutex guards the list.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "sdk/json/value.h"

class OrderMoves {
public:
    // A move longer on its way than this is taken as over: the charts show what is listed.
    static constexpr std::uint32_t GiveUpMs = 15000;

    struct Move {
        std::wstring orderId;  // "65" of the order withdrawn
        Json::Value moved;     // the replacement asked for: the old record at the new "129"
        double price { 0 };
        // The orders of the contract listed when the move began: the replacement is none of them.
        std::set<std::wstring> listedBefore;
        std::uint32_t began { 0 };
        // A rebuild no longer found the old order: its cancel went through.
        bool withdrawn { false };
        // A refusal came since the last rebuild; the next one tells whether it was this move's.
        bool cancelRefused { false };
        bool replacementRefused { false };
    };

    static OrderMoves& Instance();

    void Begin(const Json::Value& order, const Json::Value& moved, double price, std::set<std::wstring> listedBefore);
    // With the orders the engine lists for the contract of `code` on `exchange` (cancellable
    // ones): ends the moves whose replacement is listed, and those given up; answers the moves of
    // that contract still on their way.
    std::vector<Move> Settle(const Json::Value& orders, const std::wstring& exchange, const std::wstring& code,
                             double tick);
    bool IsMoving(const std::wstring& orderId);
    // A refused cancel ends, at the next Settle, the moves still waiting for theirs: the old
    // order keeps working. A refused replacement ends those whose cancel went through: nothing
    // is working. The charts rebuild after either.
    void CancelRefused();
    void ReplacementRefused();
    std::size_t Count();
    void Clear();

private:
    std::mutex m_lock;
    std::vector<Move> m_moves;
};
