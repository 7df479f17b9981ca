// The holder against the platform services' own content-window service, with the test window
// library's provider registered in it: creation, the active window and the focus it moves.
#include "HolderFixture.h"
#include "contentwin/ContentWindowSvc.h"

namespace {

using namespace holdertest;

// Puts the platform's content-window service in the place of the fixture's recording one, while
// the windows still come from the kit's provider and go on recording their calls.
class HolderOnPlatform : public HolderTest {
protected:
    HolderOnPlatform()
    {
        // The recording service goes first, so that the holder finds the platform's one.
        stage.Remove(windows);
        platformWindows = stage.Add<Veko::Platform::ContentWindowSvc>();
        platformWindows->RegisterProvider(kit.GetProvider());
    }
    ~HolderOnPlatform() override
    {
        // This destructor runs before the fixture's own, so the cells are ended here, while the
        // provider that made their windows is still registered.
        holders.clear();
        platformWindows->UnregisterProvider(kit.GetProvider());
    }

    Handle<Veko::Platform::ContentWindowSvc> platformWindows;
};

TEST_F(HolderOnPlatform, ThePlatformsServiceMakesTheWindowAndFollowsTheActiveCell)
{
    WindowScript withEdit;
    // The focus checks compare real window handles, so the test window needs one of its own, and
    // an edit inside it for the later step.
    withEdit.ownWindow = true;
    withEdit.withEdit = true;
    kit.SetScript(L"VekoReport", withEdit);
    ContentWindowHolder& holder = ReportCell(L"{\"LinkageGroup\": 2}");
    ASSERT_EQ(WindowName(holder), "VekoReport#1");
    // rfind from position 0 tests the beginning alone; the calls after Subclass are left open.
    EXPECT_EQ(Operations(Recorded(holder)->GetCalls()).rfind("Create Subclass", 0), 0u) << "the service subclasses it first";
    EXPECT_EQ(holder.GetWindowType(), L"VekoReport");
    EXPECT_EQ(::GetFocus(), holder.GetWindowHwnd());

    ContentWindowHolder& other = ReportCell();
    other.SetFocusWindow();
    EXPECT_EQ(platformWindows->GetActiveWindow().get(), other.GetWindow().get());
    EXPECT_EQ(::GetFocus(), other.GetWindowHwnd());

    // An edit inside the active window keeps the focus; activating another window moves it.
    ::SetFocus(Recorded(other)->GetEdit());
    // The cell is already the active one and the focus lies inside its window, so asking again
    // must not pull it out of the edit.
    other.SetFocusWindow();
    EXPECT_EQ(::GetFocus(), Recorded(other)->GetEdit());
    holder.SetFocusWindow();
    EXPECT_EQ(platformWindows->GetActiveWindow().get(), holder.GetWindow().get());
    EXPECT_EQ(::GetFocus(), holder.GetWindowHwnd());

    holder.Destroy();
    EXPECT_FALSE(platformWindows->GetActiveWindow()) << "the active window going leaves none active";
    EXPECT_FALSE(holder.GetWindow());
}

TEST_F(HolderOnPlatform, TypeChangesAndCyclingRunThroughThePlatformsService)
{
    // The cycling below relies on this setting: with it off, the step from VekoTrend leads to
    // VekoKLine.
    FrameOptions::Values().trendFirst = false;
    ContentWindowHolder& holder = ReportCell(L"{\"X\": 1}");
    holder.ChangeCW(L"VekoTrend", {});
    EXPECT_EQ(holder.GetWindowType(), L"VekoTrend");
    holder.CycleCW();
    EXPECT_EQ(holder.GetWindowType(), L"VekoKLine");
    EXPECT_TRUE(holder.UndoCW({}));
    EXPECT_EQ(holder.GetWindowType(), L"VekoTrend") << "the last type pushed by the cycling";
    // The member given at creation has come through a change, a cycle and an undo.
    EXPECT_EQ(Persistent(holder)[L"X"], 1);
    EXPECT_EQ(platformWindows->GetActiveWindow().get(), holder.GetWindow().get());

    // Set only now, because the cycling above had to make a working VekoKLine. The redo returns to
    // that type and meets the failure, which leaves the cell without a window.
    kit.SetScript(L"VekoKLine", [] {
        WindowScript failing;
        failing.throws = true;
        return failing;
    }());
    holder.RedoCW({});
    EXPECT_FALSE(holder.GetWindow()) << "a provider's failure through the service is caught";
}

}  // namespace
