// The window registry, the frame registry and the list of opened pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "HeadlessEnvironment.h"
#include "frame/main/FrameRegistry.h"
#include "frame/main/OpenPageList.h"
#include "frame/main/WindowRegistry.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

// A framework window that counts its deletions.
class CountedWnd : public CWnd {
public:
    explicit CountedWnd(int& deleted) : m_deleted(deleted) {}
    ~CountedWnd() override { ++m_deleted; }

private:
    int& m_deleted;
};

class Registries : public testing::Test {
protected:
    ~Registries() override
    {
        for (HWND window : m_windows) {
            if (::IsWindow(window)) ::DestroyWindow(window);
        }
        platform::headless::PumpUntilIdle();
    }

    // A hidden top-level window whose object the registries may delete.
    HWND MakeOwned()
    {
        auto* window = new CountedWnd(deleted);
        EXPECT_TRUE(window->CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP, 0, 0, 50, 50, HWND(), HMENU()));
        return window->GetSafeHwnd();
    }
    // A plain window without a framework object, destroyed by the fixture.
    HWND MakePlain()
    {
        const HWND window = ::CreateWindowExW(0, AfxDefaultWndClass(), L"", WS_POPUP, 0, 0, 50, 50, HWND(), HMENU(),
                                              HINSTANCE(), nullptr);
        m_windows.push_back(window);
        return window;
    }

    static ContentWindowHolder* Holder(std::uintptr_t n) { return reinterpret_cast<ContentWindowHolder*>(n * 16); }

    int deleted { 0 };

private:
    std::vector<HWND> m_windows;
};

TEST_F(Registries, NamedWindowsAreShownWhenRegisteredAndReplaced)
{
    WindowRegistry registry;
    const HWND first = MakePlain();
    const HWND second = MakePlain();
    registry.RegisterNamedWindow(L"CD", first);
    EXPECT_TRUE(::IsWindowVisible(first));
    EXPECT_EQ(registry.FindNamedWindow(L"CD"), first);
    EXPECT_EQ(registry.FindNamedWindow(L"cd"), HWND()) << "names are case-sensitive";
    registry.RegisterNamedWindow(L"CD", second);
    EXPECT_EQ(registry.FindNamedWindow(L"CD"), second);
    EXPECT_EQ(registry.FindNamedWindow(L"CMD"), HWND());
}

TEST_F(Registries, PageDesktopsAreOwnedDestroyedAndDeleted)
{
    WindowRegistry registry;
    const HWND desktop = MakeOwned();
    registry.AddPageDesktop(L"1001", desktop);
    EXPECT_EQ(registry.FindPageDesktop(L"1001"), desktop);
    registry.DestroyPageDesktop(L"1001");
    EXPECT_FALSE(::IsWindow(desktop));
    EXPECT_EQ(deleted, 1) << "the window object is deleted with the window";
    EXPECT_EQ(registry.FindPageDesktop(L"1001"), HWND());
}

TEST_F(Registries, AtTheFramesEndEveryPageDesktopGoesAndNoNameKeepsOne)
{
    WindowRegistry registry;
    const HWND first = MakeOwned();
    const HWND second = MakeOwned();
    const HWND other = MakePlain();
    registry.AddPageDesktop(L"1", first);
    registry.AddPageDesktop(L"1001", second);
    registry.RegisterNamedWindow(L"CD", second);
    registry.RegisterNamedWindow(L"Other", other);
    registry.DestroyAllPageDesktops();
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_FALSE(::IsWindow(second));
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(registry.FindPageDesktop(L"1"), HWND());
    EXPECT_EQ(registry.FindNamedWindow(L"CD"), HWND());
    EXPECT_EQ(registry.FindNamedWindow(L"Other"), other) << "a window that is no page desktop stays";
}

TEST_F(Registries, FocusObjectsAreSetReplacedAndRemoved)
{
    WindowRegistry registry;
    registry.RegisterFocusWindow(L"CFC", Holder(1));
    registry.RegisterFocusWindow(L"CFC", Holder(2));
    EXPECT_EQ(registry.FindFocusWindow(L"CFC"), Holder(2));
    registry.UnregisterFocusWindow(L"CFC");
    registry.UnregisterFocusWindow(L"CFC");
    EXPECT_EQ(registry.FindFocusWindow(L"CFC"), nullptr);
}

TEST_F(Registries, TheWindowRegistryLivesOnAndNestsItsLock)
{
    WindowRegistry& registry = GetWindowRegistry();
    EXPECT_EQ(&registry, &GetWindowRegistry());
    // A window shown by the registry may look the registry up again while it is shown.
    const HWND desktop = MakePlain();
    registry.RegisterNamedWindow(L"CMD", desktop);
    registry.RegisterNamedWindow(L"CD", registry.FindNamedWindow(L"CMD"));
    EXPECT_EQ(registry.FindNamedWindow(L"CD"), desktop);
    registry.RegisterNamedWindow(L"CD", HWND());
    registry.RegisterNamedWindow(L"CMD", HWND());
}

TEST_F(Registries, ScreenWindowsAreShownClosedAndDeleted)
{
    FrameRegistry registry;
    const HWND zero = MakeOwned();
    const HWND other = MakeOwned();
    registry.RegisterScreenWindow(L"0", zero);
    registry.RegisterScreenWindow(L"2001", other);
    registry.ShowAllScreens(SW_SHOW);
    EXPECT_TRUE(::IsWindowVisible(zero));
    EXPECT_TRUE(::IsWindowVisible(other));
    registry.ShowAllScreens(SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(zero));

    registry.CloseScreenWindow(L"2001");
    EXPECT_FALSE(::IsWindow(other));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(registry.FindScreenWindow(L"2001"), HWND());
    registry.CloseScreenWindow(L"2001");
    EXPECT_EQ(registry.FindScreenWindow(L"0"), zero);

    registry.SetActiveScreen(zero);
    EXPECT_EQ(registry.GetActiveScreen(), zero);
    registry.ClearActiveScreen();
    EXPECT_EQ(registry.GetActiveScreen(), HWND());
    registry.CloseScreenWindow(L"0");
    EXPECT_EQ(deleted, 2);
}

std::vector<ScreenWindows> g_savedScreens;
std::vector<bool> g_aliveWhenSaved;

void RecordScreens(const ScreenWindows& screens)
{
    g_savedScreens.push_back(screens);
    for (const auto& [id, window] : screens) g_aliveWhenSaved.push_back(::IsWindow(window) != FALSE);
}

TEST_F(Registries, ClosingAllScreensHandsThemToTheSaverBeforeDestroyingThem)
{
    g_savedScreens.clear();
    g_aliveWhenSaved.clear();
    SetScreenStateSaver(&RecordScreens);
    FrameRegistry& registry = GetFrameRegistry();
    const HWND zero = MakeOwned();
    const HWND gone = MakePlain();
    const HWND screen = MakeOwned();
    registry.RegisterScreenWindow(L"0", zero);
    registry.RegisterScreenWindow(L"2001", gone);
    registry.RegisterScreenWindow(L"2002", screen);
    ::DestroyWindow(gone);
    registry.SetNamedContentWindow(L"ZRToolBar", Holder(3));

    registry.CloseAllScreens();
    SetScreenStateSaver(nullptr);
    ASSERT_EQ(g_savedScreens.size(), 1u);
    EXPECT_EQ(g_savedScreens[0], (ScreenWindows { { L"0", zero }, { L"2001", gone }, { L"2002", screen } }));
    EXPECT_EQ(g_aliveWhenSaved, (std::vector<bool> { true, false, true }));
    EXPECT_FALSE(::IsWindow(zero));
    EXPECT_FALSE(::IsWindow(screen));
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(registry.FindScreenWindow(L"0"), HWND());
    EXPECT_TRUE(registry.ListNamedContentWindows().empty());

    registry.SetNamedContentWindow(L"ZRStatusBar", Holder(4));
    DestroyFrameRegistry();
    EXPECT_EQ(GetFrameRegistry().FindNamedContentWindow(L"ZRStatusBar"), nullptr) << "a new registry after the stop";
    DestroyFrameRegistry();
}

TEST_F(Registries, NamedContentWindowsAreListedAndCleared)
{
    FrameRegistry registry;
    registry.SetNamedContentWindow(L"ZRToolBar", Holder(1));
    registry.SetNamedContentWindow(L"ZRStatusBar", Holder(2));
    registry.SetNamedContentWindow(L"ZRToolBar", Holder(3));
    EXPECT_EQ(registry.ListNamedContentWindows(),
              (NamedContentWindows { { L"ZRStatusBar", Holder(2) }, { L"ZRToolBar", Holder(3) } }));
    registry.ClearNamedContentWindows();
    EXPECT_EQ(registry.FindNamedContentWindow(L"ZRToolBar"), nullptr);
}

Json::Value Page(int id, const wchar_t* name, bool screen, bool first = false)
{
    Json::Value record(Json::objectValue);
    record[L"ID"] = id;
    record[L"Name"] = name;
    record[L"IsFrame"] = screen;
    if (first) record[L"IsFirst"] = true;
    return record;
}

TEST(OpenPages, AreNewestFirstAndRemovedByAllThreeKeys)
{
    OpenPageList pages;
    pages.AddOpenPage(1, false, L"自选");
    pages.AddOpenPage(2001, true, L"副屏");
    pages.AddOpenPage(1, true, L"自选");
    Json::Value expected(Json::arrayValue);
    expected.append(Page(1, L"自选", true));
    expected.append(Page(2001, L"副屏", true));
    expected.append(Page(1, L"自选", false, true));
    EXPECT_EQ(pages.GetOpenPagesJson(), expected) << "same id and name but another kind is another record";

    Json::Value other = Page(2001, L"改名", true);
    pages.RemoveOpenPage(other);
    EXPECT_EQ(pages.GetOpenPagesJson().size(), 3u) << "another name removes nothing";
    Json::Value first = Page(1, L"自选", false);
    pages.RemoveOpenPage(first);
    EXPECT_EQ(first, Page(1, L"自选", false, true)) << "the removed first record hands its mark to the given one";
    EXPECT_EQ(pages.GetOpenPagesJson().size(), 2u);
    Json::Value notAnObject(5);
    pages.RemoveOpenPage(notAnObject);
    EXPECT_EQ(pages.GetOpenPagesJson().size(), 2u);
}

// The registries' edge cases, one row each.
TEST_F(Registries, EdgeCases)
{
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const std::vector<Case> cases {
        { "a named window registered empty is found as none",
          [&] {
              WindowRegistry registry;
              registry.RegisterNamedWindow(L"CD", MakePlain());
              registry.RegisterNamedWindow(L"CD", HWND());
              EXPECT_EQ(registry.FindNamedWindow(L"CD"), HWND());
          } },
        { "a page desktop added again keeps the first window",
          [&] {
              WindowRegistry registry;
              const HWND first = MakePlain();
              registry.AddPageDesktop(L"7", first);
              registry.AddPageDesktop(L"7", MakePlain());
              EXPECT_EQ(registry.FindPageDesktop(L"7"), first);
          } },
        { "destroying an unregistered page desktop does nothing",
          [&] {
              WindowRegistry registry;
              const HWND desktop = MakePlain();
              registry.AddPageDesktop(L"7", desktop);
              registry.DestroyPageDesktop(L"8");
              EXPECT_TRUE(::IsWindow(desktop));
              EXPECT_EQ(registry.FindPageDesktop(L"7"), desktop);
          } },
        { "an open page added twice is one record in front that keeps its first mark",
          [] {
              OpenPageList pages;
              pages.AddOpenPage(1, false, L"A");
              pages.AddOpenPage(2, false, L"B");
              pages.AddOpenPage(1, false, L"A");
              const Json::Value list = pages.GetOpenPagesJson();
              ASSERT_EQ(list.size(), 2u);
              EXPECT_EQ(list[0u], Page(1, L"A", false, true));
              EXPECT_EQ(list[1u], Page(2, L"B", false));
          } },
        { "only the first record ever added carries the first mark",
          [] {
              OpenPageList pages;
              pages.AddOpenPage(1, false, L"A");
              pages.AddOpenPage(2, false, L"B");
              pages.AddOpenPage(3, true, L"C");
              pages.AddOpenPage(2, false, L"B");
              const Json::Value list = pages.GetOpenPagesJson();
              ASSERT_EQ(list.size(), 3u);
              EXPECT_FALSE(list[0u].isMember(L"IsFirst"));
              EXPECT_FALSE(list[1u].isMember(L"IsFirst"));
              EXPECT_TRUE(list[2u][L"IsFirst"].asBool());
          } },
        { "the no-holder marker leaves the named map unchanged",
          [] {
              FrameRegistry registry;
              registry.SetNamedContentWindow(L"ZRDesktop", Holder(9));
              registry.SetNamedContentWindow(L"ZRDesktop", NoHolderMarker());
              registry.SetNamedContentWindow(L"ZRStatusBar", NoHolderMarker());
              EXPECT_EQ(registry.ListNamedContentWindows(), (NamedContentWindows { { L"ZRDesktop", Holder(9) } }));
          } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        row.check();
    }
}

}  // namespace
