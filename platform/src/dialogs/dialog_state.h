// Per-dialog state kept beside the window (the window's extra bytes hold only the Win32 slots).
#pragma once

#include <functional>

#include "platform/windlg.h"
#include "platform/wingdi.h"

namespace platform::dialogs {

struct DialogState {
    HFONT font;
    bool ownFont { false };
    SIZE baseUnits { 8, 16 };
    int defId { IDOK };
    bool hasDefId { false };
    bool ended { false };
    bool modal { false };
    INT_PTR result { 0 };
    HWND savedFocus;
};

// Runs `fn` on the state of `dialog`; false when `dialog` is no live dialog.
bool WithDialog(HWND dialog, const std::function<void(DialogState&)>& fn);
bool IsDialog(HWND hwnd);
// The next scripted answer, if a test gave one.
bool TakeScriptedAnswer(DialogAnswer& out);
// Registers "#32770" once.
void EnsureDialogClass();
// Gives a modal dialog of an unattended run its default answer (see headless.h); `ended`
// tells whether its loop is over, `end` ends it with a result.
void AnswerUnattended(HWND dialog, const std::function<bool()>& ended, const std::function<void(INT_PTR)>& end);

inline int MulDivRound(int value, int numerator, int denominator)
{
    long long v = static_cast<long long>(value) * numerator;
    return static_cast<int>(v >= 0 ? (v + denominator / 2) / denominator : (v - denominator / 2) / denominator);
}

}  // namespace platform::dialogs
