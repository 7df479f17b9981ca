// Cursors a module registers in code: CWinApp::LoadCursor and LoadCursorW with the module's
// instance find them (one shared handle each), and never the module's icons.
#include <gtest/gtest.h>

#include "platform/afx/afxwin.h"

namespace {

TEST(ModuleCursors, RegisteredCursorLoadsThroughTheAppAndTheInstance)
{
    platform::PixelBuffer picture;
    picture.width = picture.height = 8;
    picture.pixels.assign(64, 0xFF0000FFu);
    AfxGetStaticResources().AddCursor(777, picture);
    AfxGetStaticResources().AddIcon(778, picture);

    CWinApp* app = AfxGetApp();
    ASSERT_TRUE(app);
    HCURSOR cursor = app->LoadCursor(777);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(app->LoadCursor(777), cursor);
    EXPECT_EQ(LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(777)), cursor);
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    EXPECT_FALSE(app->LoadIcon(777)) << "a cursor is no icon";
    EXPECT_FALSE(app->LoadCursor(778)) << "an icon is no cursor";
    EXPECT_TRUE(app->LoadIcon(778));
    EXPECT_FALSE(LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(779)));
    EXPECT_EQ(GetLastError(), 1814u);
}

}  // namespace
