// What a key of an on-screen keyboard does to the text it types into: a plain edit window's
// whole text, or a password edit's protected text. Every copy is a SecretText, wiped when it
// goes. A key is refused once the text holds `limit` characters, rather than the text being
// cut to a buffer. UI thread only.
#pragma once

#include <cstddef>
#include <limits>

#include "inputs/PassEditOps.h"
#include "inputs/SecretText.h"
#include "platform/wintypes.h"

namespace zrctrls {

inline constexpr wchar_t BackspaceKey = L'\b';
inline constexpr std::size_t NoKeyLimit = std::numeric_limits<std::size_t>::max();

// A backspace drops the last character, any other key is appended below the limit; false
// when the text stays as it was.
bool ApplyKey(SecretText& text, wchar_t key, std::size_t limit);

// The window's whole text.
SecretText WindowText(HWND window);

// True when a key may type: the target window (or, without one, the password edit's window)
// exists and is enabled.
bool MayTypeInto(HWND target, HWND passwordEdit);

// Reads the window's text, applies the key and writes the text back when it changed.
void TypeIntoWindow(HWND window, wchar_t key, std::size_t limit);

// The same on a password edit's stored text. With `replaceNotification`, a text that equals
// the edit's notification text is replaced by the key.
template <class Edit>
void TypeIntoPassEdit(Edit& edit, wchar_t key, std::size_t limit, bool replaceNotification)
{
    SecretText text = PassEditOps<Edit>::Text(edit);
    if constexpr (requires { edit.GetNotification(); }) {
        if (replaceNotification && key != BackspaceKey && text == SecretText(edit.GetNotification().GetString()))
            text.clear();
    }
    if (ApplyKey(text, key, limit)) edit.SetSafeText(text.c_str(), 1);
}

// One key of an on-screen keyboard: into the password edit when there is one, else into the
// target window (refused at `targetLimit`); nothing for an empty key or a target that may not
// type (KeyBoardKeys' MayType).
template <class Edit>
void TypeKey(HWND target, Edit* password, wchar_t key, std::size_t targetLimit, bool replaceNotification)
{
    if (!key || !MayTypeInto(target, password ? password->GetSafeHwnd() : HWND())) return;
    if (password) TypeIntoPassEdit(*password, key, NoKeyLimit, replaceNotification);
    else TypeIntoWindow(target, key, targetLimit);
}

}  // namespace zrctrls
