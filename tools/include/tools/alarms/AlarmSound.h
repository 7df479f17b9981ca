// The alarm sound the editors and the settings window share: a record keeps it under
// AlertAction → PlaySound → File, an empty or missing File meaning "./Sound/alarm.wav". A path
// is played only when it names a file: relative paths resolve against the program folder, and
// a path that steps out with ".." names none.
//
// Threads: the user-interface thread.
#pragma once

#include <optional>
#include <string>

class CWnd;

namespace zrtools {

// The file a sound text plays: the default for an empty text, relative ones resolved against
// the program folder; empty when it names no regular file.
std::wstring ResolveAlarmSound(const std::wstring& text);
// The listen buttons: {"SoundPath"} to the frame when the file is there, else `missing` in an
// error box.
void ListenToAlarmSound(CWnd* owner, const std::wstring& text, const wchar_t* missing);
// The text of a window, empty for none.
std::wstring EditorText(CWnd* window);
// The editors' refusals: an error box on top.
void ShowEditorError(CWnd* owner, const wchar_t* text);
// The browse buttons: the chosen wave file, nothing when cancelled.
std::optional<std::wstring> BrowseAlarmSound(CWnd* owner, const std::wstring& current);

}  // namespace zrtools
