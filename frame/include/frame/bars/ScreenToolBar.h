// The toolbar of a further screen: a CDlgToolBar of the screen's number, made from template
// 6000 as a child of the screen window. The frame installs this maker for the screens when it
// registers its window makers. User-interface thread only.
#pragma once

#include <memory>

class CWnd;

// Null when the window cannot be made.
std::unique_ptr<CWnd> MakeScreenToolBar(CWnd* screen, int screenNumber);
void InstallScreenToolBarMaker();
