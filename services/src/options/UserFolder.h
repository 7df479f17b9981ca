// Where the option and theme services keep the user's copies: the user data folder that the
// user service gives for the current user.
#pragma once

#include <functional>
#include <string>

namespace Veko::Platform {

// Answers the folder, or the empty text when there is none. Tests hand the services their own.
using UserFolderSource = std::function<std::wstring()>;

// Asks the user service, looked up by name each time; empty when it is missing or knows no folder.
std::wstring LookUpUserDataFolder();

}  // namespace Veko::Platform
