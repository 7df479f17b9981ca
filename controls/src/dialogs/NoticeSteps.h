// What both generations of fading notice share: measuring and painting their body (plain text
// in "宋体" 14, or text runs with 16 pixels after each), their size and place, and the layered
// window call looked up by name. Unscaled pixels. UI thread only.
#pragma once

#include <string>

#include "platform/afx/afxwin.h"
#include "sdk/json/value.h"

namespace zrctrls {

struct NoticeBody {
    bool jsonForm { false };
    const Json::Value* runs { nullptr };  // the JSON form
    std::wstring text;                    // the text form
    COLORREF color { 0 };                 // the text form's colour
    std::size_t lineChars { 0 };          // where lines are cut
};

// The widest line and the lines' total height, measured on a DC of `box`; empty without one.
SIZE MeasureNotice(HWND box, const NoticeBody& body);
// The lines from (60, 20) down, transparent; nothing below `client`.
void PaintNotice(HDC dc, const RECT& client, const NoticeBody& body);
// (max(w, 180) + 110) by (h + 40), within the work area, then centred on itself.
void PlaceNotice(CWnd& box, SIZE measured);

using SetLayeredAttributesFn = BOOL (*)(HWND, COLORREF, BYTE, DWORD);
// "SetLayeredWindowAttributes" of the loaded system library; null without either.
SetLayeredAttributesFn LayeredAttributesOf(HMODULE user32);

// The layered style flipped on (the template has none), the first alpha set when the system
// library has the call, and timers 1 to `lastTimer`, timer i firing after i x `stepMs`.
void StartFading(CWnd& box, HMODULE user32, int alpha, UINT_PTR lastTimer, UINT stepMs);
// One fade step: the alpha with black as the colour key; nothing without the call.
void FadeTo(HWND box, HMODULE user32, int alpha);

}  // namespace zrctrls
