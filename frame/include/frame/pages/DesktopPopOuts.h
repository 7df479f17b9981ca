// The process-wide registries of popped-out content windows, both keyed by the content window's
// id (GetCWID): the popped set (windows out at the moment) and the pop-out windows with the
// cell and desktop each belongs to. A pop-out window is made at the first pop-out of its content
// window and hidden, not destroyed, when the window goes back; its desktop's CloseAllPopOuts
// destroys it. User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/winuser.h"
#include "sdk/core/Handle.h"

class CDlgContentWinPop;
class CDlgDesktop;
class ContentWindowHolder;
namespace Veko::Interface {
class ContentWindowI;
}

struct PopOutRecord {
    WNDPROC previousProc { nullptr };
    CDlgContentWinPop* window { nullptr };
    ContentWindowHolder* holder { nullptr };
    CDlgDesktop* desktop { nullptr };
    // The window the pop-out shows; the dialog borrows it.
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> content;
};

bool IsPoppedOut(const std::wstring& contentWindowId);
// The ids of the popped set, in order.
std::vector<std::wstring> PoppedIds();
// Null when the content window never went out.
const PopOutRecord* FindPopOutRecord(const std::wstring& contentWindowId);
// The number of records of all desktops.
int CountPopOutRecords();

// The window procedure of every pop-out window: its close box posts 1028 to the desktop, which
// puts the content window back.
LRESULT PopOutHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Destroys this desktop's pop-out windows and forgets their records; a content window still
// inside one goes back into the desktop, hidden, first, and leaves the popped set.
void CloseAllPopOuts(CDlgDesktop* desktop);
