// The placing and drawing of the lock windows' one line of text. Internal.
#pragma once

#include <string>

#include "platform/wingdi.h"

namespace zrctrls {

inline constexpr wchar_t LockedText[] = L"交易已锁定，请解锁后操作！";
inline constexpr wchar_t NotLoggedInText[] = L"尚未登录交易，请您先";
inline constexpr wchar_t LoginLinkText[] = L"点击登录";

// A text of `text` size centred in `client`, with `trailing` pixels more that follow it on the
// line (the link); halves truncate toward zero, so a too narrow client starts it further left.
RECT CentredTextRect(const RECT& client, SIZE text, int trailing = 0);
// The text's extent in the DC's font.
SIZE TextExtent(HDC dc, const std::wstring& text);
// One line, centred in `rect`, without prefix processing.
void DrawLockText(HDC dc, const std::wstring& text, RECT rect);

}  // namespace zrctrls
