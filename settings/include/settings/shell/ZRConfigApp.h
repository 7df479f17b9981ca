// CZRConfigApp: the settings library's application object, one static instance made when the
// library loads. It holds the two values that the settings pages share across the dialog's
// openings: whether any page stored a change (the dialog's OK then tells everyone with
// MsgGlobalOptionChanged; never reset while the process runs) and the key text the update page
// gave its system hot key (the shortcut-key page refuses that key).
//
// Threads: the user-interface thread only; no lock.
#pragma once

#include <string>

#include "platform/afx/afxwin.h"

namespace zrconfig {

class CZRConfigApp : public CWinApp {
public:
    BOOL InitInstance() override;

    bool SettingsChanged { false };
    std::wstring SystemHotKeyText;
};

// The library's application object.
CZRConfigApp& ConfigApp();

// A copy of the hot-key text the update page assigned last.
std::wstring GetSystemHotKeyText();

}  // namespace zrconfig
