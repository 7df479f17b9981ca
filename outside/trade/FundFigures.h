// 权益, 可用 and 保证金 of a trade account's fund answer, as "模拟交易" and the money bar show
// them. 权益 is the dynamic equity, which moves with the positions' quotes between two fund
// answers, so the figures keep the positions' instruments subscribed while they live, and are
// registered for pushes only while there are some.
//
// Threads: the UI thread (the accounts and the quote data do their own locking).
#pragma once

#include <string>

#include "sdk/core/Handle.h"

namespace Veko::Interface {
class EntityAccountI;
}
namespace Veko::Kernel {
class QuoteSubscriber;
}

namespace Veko::TradeStandIn {

struct FundTexts {
    std::wstring equity;
    std::wstring available;
    std::wstring margin;
};

class FundFigures {
public:
    FundFigures();
    ~FundFigures();
    FundFigures(const FundFigures&) = delete;
    FundFigures& operator=(const FundFigures&) = delete;

    // The account's figures now; empty texts without an account or before its fund answer.
    FundTexts Read(Interface::EntityAccountI* entity, bool stockKind);

private:
    Utility::Handle<Kernel::QuoteSubscriber> m_quotes;
    bool m_listening { false };
};

// Stock accounts ("67" "0" and "5") keep their average cost elsewhere.
bool IsStockKind(const std::wstring& field67);

}  // namespace Veko::TradeStandIn
