// The toolbar of a screen window comes from the toolbar window class, which installs this maker.
// While none is installed a screen gets no toolbar, and with it no page desktop.
// User-interface thread only.
#pragma once

#include <memory>

class CWnd;

// Makes the toolbar of screen `screenNumber` (the screen's page id) from dialog template 6000 as a
// child window of `screen`; null when it cannot be made. The screen forwards its
// PreTranslateMessage to the toolbar's and sends it WM_MOUSELEAVE when the pointer moves
// outside it, which re-arms the toolbar's hover.
using ScreenToolbarMaker = std::unique_ptr<CWnd> (*)(CWnd* screen, int screenNumber);

// Installs the maker (null removes it); returns the one it replaces.
ScreenToolbarMaker SetScreenToolbarMaker(ScreenToolbarMaker maker);
// The installed maker's toolbar; null without a maker.
std::unique_ptr<CWnd> MakeScreenToolbar(CWnd* screen, int screenNumber);
