// The account kinds the trade login offers: the login field "67" of each, its name in the
// login's list, and the virtual account its logins attach to, whose name the status bar's
// account item of that kind looks for ("期货户", "证券户", ...). The contract-list kind, which
// the account component makes for every number without a kind of its own, trades futures
// contracts and shares the futures account.
#pragma once

#include <array>
#include <string>

namespace Veko::TradeStandIn {

struct TradeKind {
    const wchar_t* field67;
    const wchar_t* name;
    const wchar_t* identity;
};

inline constexpr std::array<TradeKind, 7> TradeKinds { {
    { L"8", L"期货", L"期货户" },
    { L"0", L"证券", L"证券户" },
    { L"5", L"融资融券", L"融资融券" },
    { L"6", L"个股期权", L"个股期权" },
    { L"7", L"黄金", L"黄金户" },
    { L"9", L"外盘期货", L"外盘户" },
    { L"1", L"合约列表", L"期货户" },
} };

// The row of the kind, or null for one the login does not offer.
inline const TradeKind* FindTradeKind(const std::wstring& field67)
{
    for (const TradeKind& kind : TradeKinds)
        if (field67 == kind.field67) return &kind;
    return nullptr;
}

// The virtual account of the kind; the futures account for a kind not offered.
inline std::wstring TradeKindIdentity(const std::wstring& field67)
{
    const TradeKind* kind = FindTradeKind(field67);
    return kind ? kind->identity : TradeKinds[0].identity;
}

}  // namespace Veko::TradeStandIn
