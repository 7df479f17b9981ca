// The scripted answers of headless tests (platform::ScriptDialogAnswers) for message boxes that
// a library draws itself: such a box takes the next answer as MessageBoxW does, ends with it
// once its loop runs, and records what it showed for platform::ShownMessageBoxes.
#pragma once

#include "platform/windlg.h"

namespace platform {

// The next scripted answer; false when the test gave none.
bool TakeScriptedDialogAnswer(DialogAnswer& answer);
void RecordShownMessageBox(ShownMessageBox box);

}  // namespace platform
