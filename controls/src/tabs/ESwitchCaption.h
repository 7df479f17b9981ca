// The caption a switch bar's right-hand button shows. Internal to the library.
#pragma once

#include <string>

struct ESwitchItem;

namespace zrctrls {

// At most 31 characters of the text; a toggle adds "▽" in state 1 and "△" otherwise.
std::wstring SwitchButtonCaption(const ESwitchItem& button);

}  // namespace zrctrls
