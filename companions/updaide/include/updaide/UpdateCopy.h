// The update's files over the installation, with no command interpreter: every file of the
// update is written beside its target as NAME.new and renamed over it (so a running program, a
// read-only file too, is replaced whole), folders are made, links are copied as links and never
// followed, and a file that fails is skipped while the copy goes on. A lone file as the update
// goes into the destination folder.
#pragma once

#include <filesystem>
#include <string>

namespace updaide {

// How many entries could not be copied.
int CopyUpdate(const std::filesystem::path& update, const std::filesystem::path& destination);

// Deletes updateprocess.log, rdErr.log and updateinfo.log of the folder one by one; each that
// cannot be deleted is logged and skipped.
void DeleteUpdateLogs(const std::filesystem::path& folder);

// Removes the update's folder; an error's text goes to rdErr.log of `logFolder`.
void RemoveUpdateFolder(const std::filesystem::path& update, const std::filesystem::path& logFolder);

// True when removing `update` would take `folder` with it: the same folder or one of its parents.
bool Contains(const std::filesystem::path& update, const std::filesystem::path& folder);

}  // namespace updaide
