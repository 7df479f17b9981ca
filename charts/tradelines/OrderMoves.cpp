/*
 * Remembers each change of an order's price from its sending until the order list shows the
 * replacement, a refusal ends it or GiveUpMs has passed. Begin stores the move with the ids listed
 * before it; Settle compares the moves of one contract with the current list, drops the finished
 * ones and returns the rest. The two refusal methods only set flags, which the next Settle for the
 * move's contract weighs. All callers share one instance, and m_lock guards its list.
 */
#include "charts/tradelines/OrderMoves.h"

#include <cmath>

#include "charts/tradelines/OderLine.h"
#include "platform/clock.h"
#include "sdk/util/TextFormat.h"

namespace {

bool OrderMoveSamePrice(const std::wstring& text, double price, double tick)
{
    if (text.empty()) return false;
    const double listed = WStringToDouble(text);
    // Half a tick absorbs rounding without reaching the next price: with a tick of 0.5, 101.2
    // matches 101.0 and 101.25 does not.
    const double within = tick > 1e-12 ? tick / 2 : 1e-8;
    return std::isfinite(listed) && std::fabs(listed - price) < within;
}

// The listed order that is the move's replacement: new since the move began, on the same side
// of the same contract, at the new price.
bool OrderMoveReplacementListed(const OrderMoves::Move& move, const Json::Value& orders, double tick)
{
    const std::wstring side = TradeLineStringField(move.moved, L"112");
    for (const Json::Value& order : orders) {
        const std::wstring id = TradeLineStringField(order, L"65");
        if (id.empty() || move.listedBefore.count(id)) continue;
        if (TradeLineStringField(order, L"112") != side) continue;
        if (OrderMoveSamePrice(TradeLineStringField(order, L"129"), move.price, tick)) return true;
    }
    return false;
}

bool OrderMoveListed(const std::wstring& id, const Json::Value& orders)
{
    for (const Json::Value& order : orders)
        if (TradeLineStringField(order, L"65") == id) return true;
    return false;
}

}  // namespace

OrderMoves& OrderMoves::Instance()
{
    static OrderMoves moves;
    return moves;
}

void OrderMoves::Begin(const Json::Value& order, const Json::Value& moved, double price,
                       std::set<std::wstring> listedBefore)
{
    Move move;
    move.orderId = TradeLineStringField(order, L"65");
    if (move.orderId.empty()) return;
    move.moved = moved;
    move.price = price;
    move.listedBefore = std::move(listedBefore);
    // Added even if the caller's list lacked it, so the old order can never pass for its own
    // replacement.
    move.listedBefore.insert(move.orderId);
    move.began = GetTickCount();
    std::lock_guard guard(m_lock);
    // One move per order: a newer one takes the place of the older.
    std::erase_if(m_moves, [&](const Move& other) { return other.orderId == move.orderId; });
    m_moves.push_back(std::move(move));
}

std::vector<OrderMoves::Move> OrderMoves::Settle(const Json::Value& orders, const std::wstring& exchange,
                                                 const std::wstring& code, double tick)
{
    const Json::Value none(Json::arrayValue);
    const Json::Value& listed = orders.isArray() ? orders : none;
    const std::uint32_t now = GetTickCount();
    std::vector<Move> onTheirWay;
    std::lock_guard guard(m_lock);
    std::erase_if(m_moves, [&](Move& move) {
        // The unsigned difference survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is
        // 32 ms. Tested before the contract, so old moves of other contracts go too.
        if (now - move.began > GiveUpMs) return true;
        if (TradeLineStringField(move.moved, L"63") != code || TradeLineStringField(move.moved, L"54") != exchange)
            return false;
        if (OrderMoveReplacementListed(move, listed, tick)) return true;
        move.withdrawn = !OrderMoveListed(move.orderId, listed);
        // A refusal tells no order: it ends the move it can belong to, and is forgotten by the
        // others (one that came before this move's cancel went through was another order's).
        if (move.withdrawn ? move.replacementRefused : move.cancelRefused) return true;
        move.replacementRefused = move.cancelRefused = false;
        // A copy, which the caller can use after the lock is released.
        onTheirWay.push_back(move);
        return false;
    });
    return onTheirWay;
}

bool OrderMoves::IsMoving(const std::wstring& orderId)
{
    const std::uint32_t now = GetTickCount();
    std::lock_guard guard(m_lock);
    for (const Move& move : m_moves)
        if (move.orderId == orderId && now - move.began <= GiveUpMs) return true;
    return false;
}

void OrderMoves::CancelRefused()
{
    std::lock_guard guard(m_lock);
    for (Move& move : m_moves) move.cancelRefused = true;
}

void OrderMoves::ReplacementRefused()
{
    std::lock_guard guard(m_lock);
    for (Move& move : m_moves) move.replacementRefused = true;
}

std::size_t OrderMoves::Count()
{
    std::lock_guard guard(m_lock);
    return m_moves.size();
}

void OrderMoves::Clear()
{
    std::lock_guard guard(m_lock);
    m_moves.clear();
}
