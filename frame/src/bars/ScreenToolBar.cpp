/*
 * Creates a screen's toolbar and registers that function as the maker; a failed creation gives
 * null.
 */
#include "frame/bars/ScreenToolBar.h"

#include "frame/bars/DlgToolBar.h"
#include "frame/screens/ScreenToolbarMaker.h"

std::unique_ptr<CWnd> MakeScreenToolBar(CWnd* screen, int screenNumber)
{
    auto toolbar = std::make_unique<CDlgToolBar>();
    // Set before Create, so the number is already there during window creation.
    toolbar->SetScreen(screenNumber);
    if (!screen || !toolbar->Create(ToolBarTemplate, screen)) return nullptr;
    return toolbar;
}

void InstallScreenToolBarMaker() { SetScreenToolbarMaker(&MakeScreenToolBar); }
