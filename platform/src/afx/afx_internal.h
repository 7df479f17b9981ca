// What the module loader calls so that library application objects start and end with
// their libraries.
#pragma once

#include "platform/wintypes.h"

class CWnd;
namespace platform {
struct PixelBuffer;
}

namespace platform::afx {

// After dlopen, before LoadLibraryW answers: runs InitInstance of the application objects
// that the load constructed. False fails the load.
bool AttachLibrary(void* library, HMODULE module);
// Before the last FreeLibrary closes the library: the application objects' exit work.
void DetachLibrary(void* library);
// At process end: the exit work of every library application object still started, the
// newest first, as the libraries' detach at the end of a Windows process runs it.
void EndStartedLibraries();
// After the close: forgets module states whose library is no longer mapped.
void ForgetUnmappedModules();
// Whether the library holds an application object whose start failed: a library the loader
// could not unmap after its failed load, which counts as not loaded.
bool LibraryStartFailed(void* library);

// Attaches `wnd` to the next window this thread creates, at that window's first message
// (before WM_NCCREATE reaches the message map), while the object lives. Nests.
class CreateHook {
public:
    explicit CreateHook(CWnd* wnd);
    ~CreateHook();
    CreateHook(const CreateHook&) = delete;
    CreateHook& operator=(const CreateHook&) = delete;
    bool Attached() const;  // the object got its window
    HWND Created() const;   // the window it got

private:
    CWnd* m_wnd;
    CWnd* m_outerPending;
    HWND m_outerCreated;
    bool m_installed;
};

// The window whose control notifications UpdateData holds back on this thread.
HWND& LockoutNotifyWindow();

// An icon or cursor (hot spot top-left) made from a registered picture; null for an empty one.
HICON IconFromPicture(const platform::PixelBuffer& picture, bool cursor);
// The cursor of a registered picture: one handle per picture, as Windows shares loaded cursors.
HCURSOR SharedCursorFromPicture(const platform::PixelBuffer& picture);

}  // namespace platform::afx
