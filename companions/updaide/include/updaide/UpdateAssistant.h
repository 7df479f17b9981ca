// The update assistant's run, in order: the start mode and the settings from updatecfg.ini; the
// updater's processes of the assistant's folder ended (and waited for, at most 5 s); then, only
// when the update folder is there: its files copied over the installation, the three update logs
// deleted, the folder removed and the updater started again. Relative settings resolve against
// the assistant's program folder. Answers the exit code: 1 after the whole run, 0 without an
// update folder.
#pragma once

namespace updaide {

int RunUpdateAssistant();

}  // namespace updaide
