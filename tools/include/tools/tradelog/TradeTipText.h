// The texts of trade tips, made from what the accounts report: an order or trade record of a
// STEP answer (the account's kind, "67", picks the template: 6 counts 张, 8 手 with the open/close
// flag, 9 手 without it, any other kind no unit) and a stop-loss / take-profit change. A tip is
// at most TipTextLimit UTF-16 units, as the buffer it was once formatted into.
//
// Threads: any; pure functions.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "sdk/json/value.h"

namespace zrtools {

inline constexpr std::size_t TipTextLimit = 255;

// The text cut to at most TipTextLimit UTF-16 units, never inside a surrogate pair.
std::wstring CutTipText(std::wstring text);
// FormatText of the values into the tip buffer.
template <class... Values>
std::wstring FormatTipText(const wchar_t* format, const Values&... values);

// "委托回报：…" of one order record (function 56005); none for a record that is not an object.
std::optional<std::wstring> OrderTipText(const Json::Value& account, const Json::Value& record);
// "成交回报：…" of one trade record (function 56006); none for a record that is not an object.
std::optional<std::wstring> TradeTipText(const Json::Value& account, const Json::Value& record);
// The notice of a stop-order change {"ChangeState", "Detail"}; none unless the state is 1
// (设置), 2 (触发) or 5 (浮动止损价有变化), and none without an order ("AttachObject"'s first).
std::optional<std::wstring> StopOrderTipText(const Json::Value& change);

}  // namespace zrtools

#include "sdk/util/TextFormat.h"

template <class... Values>
std::wstring zrtools::FormatTipText(const wchar_t* format, const Values&... values)
{
    return CutTipText(FormatText(format, values.c_str()...));
}
