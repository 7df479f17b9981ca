// The numbered messages of the broker accounts and their manager on "Veko.MsgCenter.Normal".
#pragma once

#include <cstdint>

namespace Veko::Account {

// {"AccountID", "RawContent": the answer's records}: each answer and push of an account's library.
inline constexpr std::uint32_t EAccountRawAnswerMsg = 58007020;
// {"AccountID"}: a refresh thread finished the account's full refresh.
inline constexpr std::uint32_t EAccountRefreshedMsg = 58007119;
// {"AccountID"}: forget the account under this id.
inline constexpr std::uint32_t EAccountRemovedMsg = 58007121;
// {"AccountID": old id, "NewAccountID": new id}: an account changed its id.
inline constexpr std::uint32_t EAccountRenamedMsg = 58007122;

}  // namespace Veko::Account
