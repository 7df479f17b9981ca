// Small pieces the engine's dialogs share: control texts, numbers typed by the user, the
// owner of a dialog and the notice box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/wintypes.h"

class CWnd;

namespace qrcalc::dialogs {

// The whole text of a dialog's control, line ends as "\n".
std::wstring ControlText(HWND dialog, int id);
// Sets a control's text; "\n" becomes the edit's "\r\n".
void SetControlText(HWND dialog, int id, std::wstring_view text);
// A number as the user types it ("12", "-0.5", "1e3", blanks around), or nothing.
std::optional<double> ParseTypedNumber(std::wstring_view text);
// The shortest text that reads back as the same double.
std::wstring NumberText(double value);
// The window that owns a new dialog: the active one, if any.
CWnd* DialogOwner();
// A notice box captioned "提示"; answers the button pressed.
int Notice(HWND owner, const std::wstring& text, unsigned type = 0);

}  // namespace qrcalc::dialogs
