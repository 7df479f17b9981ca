// What both generations of on-screen keyboard share: the character pools, the key buttons'
// identifiers, writing the dealt keys on the buttons, reading a pressed key and the places
// beside the target edit. UI thread only.
#pragma once

#include "platform/wintypes.h"

namespace zrctrls::keyboard {

inline constexpr UINT FirstDigitId = 1175;
inline constexpr UINT FirstLetterId = 1185;
inline constexpr UINT BackspaceId = 1211;
inline constexpr UINT CaseSwitchId = 1212;
inline constexpr UINT FirstSymbolId = 1213;
inline constexpr UINT LastKeyId = 1242;
inline constexpr UINT ConfirmId = 1243;

inline constexpr int DigitCount = 10;
inline constexpr int LetterCount = 26;
inline constexpr int SymbolCount = 30;

// In pool order; letters lower case; no backslash, vertical bar or blank among the symbols.
extern const wchar_t DigitPool[DigitCount];
extern const wchar_t LetterPool[LetterCount];
extern const wchar_t SymbolPool[SymbolCount];

// "小    写" when the letters show upper case, else "大    写".
const wchar_t* CaseSwitchText(bool upper);

// The dealt keys on their buttons, letters in the case asked for, "&" doubled so that it
// shows instead of marking an access key.
void FillKeys(HWND dialog, const wchar_t* digits, const wchar_t* letters, const wchar_t* symbols, bool upper);

// The character a key button types: the first of its text (so "&&" types one "&"); 0 when
// the text is empty.
wchar_t KeyCharacter(HWND dialog, UINT id);

// The target edit's screen rectangle and the keyboard's size; false when either window is
// missing.
bool MeasureBesideEdit(HWND keyboard, HWND edit, RECT& editRect, SIZE& keyboardSize);

// The second generation's place: left 2 pixels right of the edit, top on its bottom, then
// shifted right, left, down and up into `bounds` when it has a positive size.
RECT BesideEdit2(const RECT& edit, SIZE keyboard, const RECT& bounds);
// The first generation's: left 2 pixels right of the edit, bottoms aligned, top at least 0.
RECT BesideEdit1(const RECT& edit, SIZE keyboard);

}  // namespace zrctrls::keyboard
