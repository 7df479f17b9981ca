// The screen list in the global options: storing a screen window's place and visibility in its
// entry, all of them when the screens close, and the last screen id.
#include "NaviFixture.h"
#include "frame/app/ScreenStates.h"

namespace navitest {
namespace {

class ScreenStates : public NaviTest {
protected:
    // A top-level window at the rectangle.
    HWND Screen(int x, int y, int w, int h, bool visible = true)
    {
        // The fixture owns each CWnd through a unique_ptr, so growing the vector moves only the
        // pointers and the handles given out earlier stay usable until the fixture goes.
        screens.push_back(std::make_unique<CWnd>());
        screens.back()->CreateEx(0, AfxDefaultWndClass(), L"screen", WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, w, h,
                                 HWND(), HMENU());
        return screens.back()->GetSafeHwnd();
    }
    // Looked up anew at each call, because the tests replace options->tree; a reference kept
    // across such an assignment would no longer describe the current list.
    const Json::Value& List() { return options->tree[L"子窗口"][L"子窗口列表"]; }

    std::vector<std::unique_ptr<CWnd>> screens;
};

TEST_F(ScreenStates, TheFirstEntryOfTheScreenIdGetsItsPlaceAndVisibility)
{
    // Three kinds of entry: an id that is no number, the wanted id with another member that must
    // survive, and a duplicate of the wanted id.
    options->tree = Parse(L"{\"子窗口\": {\"LastCreatedPageID\": 2001, \"子窗口列表\": [{\"PageID\": \"abc\"}, "
                          L"{\"PageID\": \"2001\", \"Name\": \"甲\"}, {\"PageID\": \"2001\"}]}, \"Other\": 1}");
    app.SaveScreenState(Screen(10, 20, 300, 200), 2001);
    EXPECT_EQ(options->saves, 1);
    // The text holds left, top, right and bottom, not the size: 10 + 300 = 310 and 20 + 200 = 220.
    EXPECT_EQ(List()[1][L"Rect"], Json::Value(L"10,20,310,220"));
    EXPECT_EQ(List()[1][L"Show"], Json::Value(true));
    EXPECT_EQ(List()[1][L"Name"], Json::Value(L"甲"));
    EXPECT_FALSE(List()[2].isMember(L"Rect")) << "later entries are not looked at";
    EXPECT_FALSE(List()[0].isMember(L"Rect"));
    EXPECT_EQ(options->tree[L"Other"], Json::Value(1));

    // "abc" reads as screen 0.
    app.SaveScreenState(Screen(-5, 0, 10, 10, false), 0);
    // A negative origin keeps its sign, and the right edge is -5 + 10 = 5.
    EXPECT_EQ(List()[0][L"Rect"], Json::Value(L"-5,0,5,10"));
    EXPECT_EQ(List()[0][L"Show"], Json::Value(false));

    // No entry: the options are still stored, unchanged.
    const Json::Value before = options->tree;
    app.SaveScreenState(Screen(0, 0, 10, 10), 2999);
    // One store for each of the three calls, including the last one, which found no entry to
    // change.
    EXPECT_EQ(options->saves, 3);
    EXPECT_EQ(options->tree, before);
}

TEST_F(ScreenStates, AllScreensAreStoredOnceByTheirExactIdText)
{
    options->tree = Parse(L"{\"子窗口\": {\"子窗口列表\": [{\"PageID\": \"2001\"}, {\"PageID\": \"2002\"}, "
                          L"{\"PageID\": \"2003\"}]}}");
    // The handle value outlives its window, so the map below can carry a handle that passes for a
    // screen but has no rectangle to read.
    HWND gone = Screen(0, 0, 10, 10);
    screens.back()->DestroyWindow();
    // The keys are compared as text here, whereas SaveScreenState takes a number and reads the
    // entry's id as one.
    const ScreenWindows map { { L"02001", Screen(1, 1, 10, 10) }, { L"2002", Screen(5, 6, 70, 80, false) }, { L"2003", gone } };
    app.SaveAllScreenStates(map);
    // One store for the whole map, not one for each screen.
    EXPECT_EQ(options->saves, 1);
    EXPECT_FALSE(List()[0].isMember(L"Rect")) << "\"02001\" is not \"2001\"";
    EXPECT_EQ(List()[1][L"Rect"], Json::Value(L"5,6,75,86"));
    EXPECT_EQ(List()[1][L"Show"], Json::Value(false));
    EXPECT_FALSE(List()[2].isMember(L"Rect")) << "a window that no longer exists is skipped";
}

TEST_F(ScreenStates, ClosingTheScreensStoresTheirPlacesFirst)
{
    options->tree = Parse(L"{\"子窗口\": {\"子窗口列表\": [{\"PageID\": \"2004\"}]}}");
    // The registry reaches the frame's saving code through this function, so it has to be set
    // before the screens close.
    SetScreenStateSaver(&SaveScreenStatesOfFrameApp);
    auto* screen = new CWnd;
    screen->CreateEx(0, AfxDefaultWndClass(), L"screen", WS_POPUP | WS_VISIBLE, 30, 40, 100, 50, HWND(), HMENU());
    const HWND window = screen->GetSafeHwnd();
    GetFrameRegistry().RegisterScreenWindow(L"2004", window);
    GetFrameRegistry().CloseAllScreens();
    EXPECT_FALSE(::IsWindow(window));
    // A destroyed window is skipped when saving, so a rectangle here shows that the entry was
    // filled while the window still existed.
    EXPECT_EQ(List()[0][L"Rect"], Json::Value(L"30,40,130,90"));
    EXPECT_EQ(List()[0][L"Show"], Json::Value(true));
}

TEST_F(ScreenStates, TheLastScreenIdHandedOut)
{
    EXPECT_EQ(app.GetLastCreatedScreenID(), 2000);
    options->tree = Parse(L"{\"子窗口\": {\"LastCreatedPageID\": 2007}}");
    EXPECT_EQ(app.GetLastCreatedScreenID(), 2007);
    options->tree = Parse(L"{\"子窗口\": {\"LastCreatedPageID\": \"2007\"}}");
    // The text "2007" is not converted to a number; it gives the same 2000 as a missing value.
    EXPECT_EQ(app.GetLastCreatedScreenID(), 2000);

}

TEST_F(ScreenStates, TheStoredRectangleOfAScreen)
{
    EXPECT_EQ(GetScreenWindowRect(L"2001"), L"");
    options->tree = Parse(L"{\"子窗口\": {\"子窗口列表\": [{\"PageID\": \"2001\", \"Rect\": \"1,2,3,4\"}, "
                          L"{\"PageID\": \"2002\", \"Rect\": 5}]}}");
    EXPECT_EQ(GetScreenWindowRect(L"2001"), L"1,2,3,4");
    // A Rect of another JSON type reads as empty, just like a missing entry.
    EXPECT_EQ(GetScreenWindowRect(L"2002"), L"");
    EXPECT_EQ(GetScreenWindowRect(L"02001"), L"");
    // The list is now a single object instead of an array; its matching PageID must not be found.
    options->tree = Parse(L"{\"子窗口\": {\"子窗口列表\": {\"PageID\": \"2001\"}}}");
    EXPECT_EQ(GetScreenWindowRect(L"2001"), L"");
}

}  // namespace
}  // namespace navitest
