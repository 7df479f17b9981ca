// Display names of the one-character codes of trade records, and the codes of closing orders.
// Codes compare exactly: 'A' is not 'a'.
#pragma once

#include <string>

// Direction: "买" / "卖", "未知" for any other code.
std::wstring DirectionShortName(int code);
// Direction, the credit-trading directions 'a'..'j' included; empty for other codes.
std::wstring DirectionName(int code);
// Open/close flag; empty for other codes ('4' included).
std::wstring OffsetFlagName(int code);
// Hedge flag; empty for other codes.
std::wstring HedgeFlagName(int code);

// Name of an order's price type; "限价" for any code not in the table.
const wchar_t* GetOrderPriceTypeName(wchar_t code);
// "1" for a direction beginning with "0", else "0" (null or empty included).
const wchar_t* GetOppositeDirection(const wchar_t* direction);
// The offset flag that closes a position of the given kind: "2" for "今仓" or "2", else "1".
const wchar_t* GetCloseOffsetFlag(const wchar_t* positionKind);
