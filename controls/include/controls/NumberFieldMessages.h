// The private messages of the number fields (edits, spin edits, spin buttons, their pop-ups)
// and the record the plain edits send with WM_NOTIFY. Parameters are given where each is sent.
#pragma once

#include "platform/winuser.h"

// Second generation.
inline constexpr UINT MsgEditDownMsg2 = 40206;        // inner edit clicked (posted)
inline constexpr UINT MsgEditLeaveMsg2 = 40207;       // pointer left the inner edit
inline constexpr UINT PriceTextChangedMsg2 = 40208;   // price text changed
inline constexpr UINT AmountTextChangedMsg2 = 40209;  // amount text changed
inline constexpr UINT PriceKindChosenMsg2 = 40210;    // a price kind chosen from the list
inline constexpr UINT StepFromNonNumberMsg2 = 40213;  // a step starts from a text that is no number
inline constexpr UINT SpinBeforeStepMsg2 = 40214;     // a buddy spin button is about to step
inline constexpr UINT SpinTextWrittenMsg2 = 40215;    // a buddy spin button wrote its text
inline constexpr UINT NumPadClosedMsg2 = 48000;       // the number pad closes

// First generation.
inline constexpr UINT MsgEditDownMsg = 1124;        // also: spin button about to step; button pressed
inline constexpr UINT MsgEditLeaveMsg = 1125;       // also: spin button wrote its text
inline constexpr UINT PriceTextChangedMsg = 1126;   // text changed
inline constexpr UINT AmountTextChangedMsg = 1127;  // amount text changed
inline constexpr UINT StepFromNonNumberMsg = 1165;  // a step starts from a text that is no number
inline constexpr UINT PriceKindChosenMsg = 1174;    // a list entry chosen
inline constexpr UINT NumPadSettingMsg = 1175;      // the number pad's "设置" pressed
inline constexpr UINT ProfitLossSettingMsg = 1176;  // the stop panel's "设置品种" pressed
inline constexpr UINT ProfitLossEditMsg = 1177;     // the stop panel's "编辑价位" pressed

// A code edit's chosen entry, to its parent (wParam the index).
inline constexpr UINT CodeChosenMsg = 2026;

// What the plain edits and the code edit send with WM_NOTIFY (wParam the control id): the
// header names the edit, with idFrom 0 and code NM_LDOWN or NM_RETURN; mouseDown is 1 on a
// press and 0 on Enter. Receivers read the fields by name.
struct VkEditNotify {
    NMHDR hdr;
    int mouseDown { 0 };
};
