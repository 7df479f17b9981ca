// The library's one application object and its attachment to the process's file cache. Kept
// apart so that only the library itself, never a test linking the objects, holds them.
#include "controls/ZRCtrlsApp.h"
#include "sdk/files/FileCache.h"

CZRCtrlsApp theApp;

namespace {

// Found, or created and published, while the library loads.
[[maybe_unused]] Veko::Utility::CFileCache* const fileCache = Veko::Utility::GetFileCache();

}  // namespace
