// Key events of the password edits: built from hook parameters, turned back into key
// message parameters, and decided into one edit action.
#pragma once

#include "controls/VkPassEditTypes.h"
#include "platform/winuser.h"

namespace zrctrls {

// From WH_KEYBOARD parameters; modifier and lock states are read now.
void KeyboardParamToEvent(UINT vkCode, LPARAM keystroke, tagKBDEVENT* event);
// From WH_KEYBOARD_LL parameters.
void LowLevelParamToEvent(WPARAM message, const KBDLLHOOKSTRUCT* hook, tagKBDEVENT* event);
void EventToKeyParam(const tagKBDEVENT* event, WPARAM* wParam, LPARAM* lParam);
// Bits 2 to 7 of the flags from the modifier and lock states as they are now.
void RefreshModifierFlags(tagKBDEVENT* event);

// Modifiers and locks never go to the edit; hooks let them through.
bool IsModifierOrLockKey(UINT vk);

enum class KeyAction { Nothing, SelectAll, Paste, PassThrough, Delete, Back, Type };

struct KeyDecision {
    KeyAction action { KeyAction::Nothing };
    wchar_t ch { 0 };  // Type: the character, 0 for a key that gives none
};

// What one event asks of an edit whose character class and space setting are given.
KeyDecision DecideKey(const tagKBDEVENT& event, int charClass, bool spaceTypes);

inline bool IsReleased(const tagKBDEVENT& event) { return (event.state & KBDSTATE_RELEASED) != 0; }
inline bool IsPrintableAscii(wchar_t ch) { return ch >= 0x20 && ch <= 0x7E; }

}  // namespace zrctrls

namespace zrctrls {

// Whether an edit takes `ch`: ES_NUMBER takes digits only; class 0 takes any character,
// class 1 digits, class 2 letters (other characters only in class 0).
bool CharAllowed(wchar_t ch, int charClass, bool numberStyle);

}  // namespace zrctrls
