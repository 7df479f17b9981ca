#include "gallery_account.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/format.h"

namespace gallery {
namespace {

constexpr double kStartBalance = 500000.0;
constexpr double kMarginRate = 0.12;
constexpr int kDayStartSecond = 18 * 3600;

// One order of the day: which watch row, at which moment, and how it went. Unfilled orders
// stand `offset` ticks away from the side they would trade against.
struct Plan {
    size_t watch;
    size_t moment;
    bool buy;
    bool open;
    int lots;
    int filled;
    int offset;
    OrderState state;
};

constexpr Plan kPlans[] = {
    { 0, 0, true, true, 5, 5, 0, OrderState::Filled },     { 2, 1, false, true, 2, 2, 0, OrderState::Filled },
    { 5, 2, true, true, 10, 10, 0, OrderState::Filled },   { 0, 3, false, false, 2, 2, 0, OrderState::Filled },
    { 3, 4, true, true, 3, 1, 0, OrderState::Partly },     { 5, 5, false, false, 4, 0, 2, OrderState::Cancelled },
    { 0, 6, true, true, 2, 0, -3, OrderState::Waiting },   { 1, 7, false, true, 1, 0, 4, OrderState::Waiting },
};

double Money(const Row& row, double units) { return units / row.priceRate; }

int PriceOf(const Plan& plan, const Row& row, const Moment& m)
{
    if (plan.state == OrderState::Filled) return plan.buy ? m.ask : m.bid;
    // A resting order waits on its own side of the book.
    return (plan.buy ? m.bid : m.ask) + plan.offset * row.tickUnits;
}

// Seconds into the trading day, which starts with the night session of the evening before.
int SessionSecond(int second) { return (second - kDayStartSecond + 86400) % 86400; }

struct Holding {
    int lots { 0 };
    double cost { 0 };  // currency per lot, summed over the lots
};

}  // namespace

double LotMargin(const Row& row, int price) { return Money(row, price) * row.multiplier * kMarginRate; }

int Account::OpenableLots(const Row& row, int price) const
{
    const double one = LotMargin(row, price);
    return one > 0 ? std::max(0, static_cast<int>(Available() / one)) : 0;
}

Account MakeAccount(const Market& market)
{
    Account account;
    account.startBalance = kStartBalance;
    const std::vector<Row>& rows = market.futures;
    if (market.watch.empty()) return account;
    for (const Plan& plan : kPlans) {
        const std::wstring& code = market.watch[plan.watch % market.watch.size()].code;
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.code == code; });
        if (found == rows.end()) continue;
        const size_t index = static_cast<size_t>(found - rows.begin());
        const Row& row = *found;
        if (plan.moment >= row.moments.size()) continue;
        const Moment& m = row.moments[plan.moment];
        account.orders.push_back(Order { 0, m.second, index, plan.buy, plan.open, PriceOf(plan, row, m), plan.lots,
                                         plan.filled, plan.state });
    }
    // Contracts trade in sessions of their own: the orders are numbered in the day's order.
    std::stable_sort(account.orders.begin(), account.orders.end(), [](const Order& a, const Order& b) {
        return SessionSecond(a.second) < SessionSecond(b.second);
    });
    int id = 101;
    for (Order& order : account.orders) {
        order.id = id++;
        if (order.filled <= 0) continue;
        // A partly filled order traded its first lots a little later.
        const int later = order.state == OrderState::Partly ? 37 : 1;
        account.fills.push_back(
            Fill { 5000 + order.id, order.second + later, order.row, order.buy, order.open, order.price, order.filled });
    }

    // Opening fills add to the side they buy or sell; closing fills take from the other side
    // and realise their profit against its average.
    std::map<std::pair<size_t, bool>, Holding> held;
    for (const Fill& f : account.fills) {
        const Row& row = rows[f.row];
        const double price = Money(row, f.price);
        if (f.open) {
            Holding& h = held[{ f.row, f.buy }];
            h.lots += f.lots;
            h.cost += price * f.lots;
            continue;
        }
        Holding& h = held[{ f.row, !f.buy }];
        const int lots = std::min(f.lots, h.lots);
        if (lots <= 0) continue;
        const double average = h.cost / h.lots;
        account.closedProfit += (f.buy ? average - price : price - average) * row.multiplier * lots;
        h.cost -= average * lots;
        h.lots -= lots;
    }
    for (const auto& [key, h] : held) {
        if (h.lots <= 0) continue;
        const Row& row = rows[key.first];
        Position p;
        p.row = key.first;
        p.held = key.second;
        p.lots = h.lots;
        p.closable = h.lots;
        p.openPrice = h.cost / h.lots;
        const double last = Money(row, row.last);
        p.profit = (p.held ? last - p.openPrice : p.openPrice - last) * row.multiplier * h.lots;
        p.margin = LotMargin(row, row.last) * h.lots;
        account.floatingProfit += p.profit;
        account.margin += p.margin;
        account.positions.push_back(p);
    }
    for (const Order& o : account.orders) {
        if (o.state != OrderState::Waiting && o.state != OrderState::Partly) continue;
        const int waiting = o.lots - o.filled;
        if (o.open) {
            account.frozen += LotMargin(rows[o.row], o.price) * waiting;
            continue;
        }
        for (Position& p : account.positions)
            if (p.row == o.row && p.held != o.buy) p.closable = std::max(0, p.closable - waiting);
    }
    return account;
}

const wchar_t* StateText(OrderState state)
{
    switch (state) {
    case OrderState::Filled: return L"全部成交";
    case OrderState::Partly: return L"部分成交";
    case OrderState::Cancelled: return L"已撤单";
    default: return L"未成交";
    }
}

std::wstring MoneyText(double value)
{
    const long long cents = std::llround(std::fabs(value) * 100);
    std::wstring whole = platform::FormatW(L"%lld", cents / 100);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<size_t>(at), L",");
    return (value < 0 && cents ? L"-" : L"") + whole + platform::FormatW(L".%02lld", cents % 100);
}

}  // namespace gallery
