// The user-guide tips of the instruction provider: show limits, the switch, the corner and pointer
// placements, the texts of both instructions, the hide timer, the one-off balloons going when
// they hide, and a link click switching its tip off.
#include "DispatchStage.h"

#include "pptooltip/PPToolTip.h"
#include "sdk/files/JsonFile.h"
#include "tools/shell/UserGuideWindow.h"

namespace dispatchtest {

namespace {

// The entries are chosen for their limits and shapes. ESC may show twice, Link three times and
// Never not at all, while NotAnEntry is a number where an object belongs. Formatted takes its text
// from the template Two, which has two places to fill. The msg of the link carries the entry's own
// name.
constexpr const char* Guide = R"({
  "MARGIN_CX": 4,
  "MARGIN_CY": 3,
  "Two": "%s%s",
  "ESC": { "MAX_SHOW": 2, "html": "按 ESC 返回" },
  "Never": { "MAX_SHOW": 0, "html": "never" },
  "Formatted": { "template": "Two", "param": ["X"], "html": "fallback", "BKColor": "0x00FF00" },
  "Link": { "html": "<a msg=\"Link\">不再提示</a>", "MAX_SHOW": 3 },
  "NotAnEntry": 5
})";

class GuideTips : public DispatchStage {
protected:
    // The order matters: the file must exist before the provider is made again, so that it works
    // with these entries, and the switch is read last.
    GuideTips()
    {
        root.Write("Cfg/UICfg/UserGuide.json", Guide);
        provider = Handle<zrtools::ZRToolsInstruct>(new zrtools::ZRToolsInstruct);
        zrtools::ReadUserGuideSwitch();
    }
    // The tips' two instructions, as the dispatcher will route them.
    void Execute(const std::wstring& name, const Params& params = {})
    {
        // ShowToolTips is decided by name first and ignores Type. For the other instruction,
        // NoAnchor picks the corner placement and anything else the pointer at the mouse.
        const auto type = params.find(L"Type");
        if (name == L"ShowToolTips") provider->ShowBalloonTip(params);
        else if (type != params.end() && type->second == L"NoAnchor") provider->ShowGuideTipNoAnchor(params);
        else provider->ShowGuideTip(params);
        // Pending window messages are handled here, so a test can look at the tips as soon as
        // Execute returns.
        platform::headless::PumpUntilIdle();
    }
    // The result is null until the name has been shown once. After that the window is kept even
    // while hidden, so tests must ask IsVisible and not just whether there is a tip.
    CPPToolTip* Tip(const wchar_t* name) { return provider->GuideTipWindow(name); }
    static RECT Rect(const CPPToolTip& tip)
    {
        RECT rect {};
        ::GetWindowRect(tip.GetSafeHwnd(), &rect);
        return rect;
    }
    // A name without a window is simply passed over.
    void Hide(const wchar_t* name)
    {
        if (CPPToolTip* tip = Tip(name)) tip->HideTooltip();
    }

    // While this member lives, time moves just when a test advances it, so the hide timer cannot
    // fire during a slow run.
    platform::headless::HeldClock clock;
};

TEST_F(GuideTips, ShownAtMostMaxShowTimesAndNotCountedWhileVisible)
{
    // The limit for ESC is 2. Passes 0 and 1 show the tip, and passes 2 to 4 find the same window
    // but leave it hidden.
    for (int i = 0; i < 5; ++i) {
        Execute(L"ShowUserGuid", { { L"Name", L"ESC" } });
        ASSERT_TRUE(Tip(L"ESC"));
        if (i < 2) {
            EXPECT_TRUE(Tip(L"ESC")->IsVisible()) << i;
        } else {
            EXPECT_FALSE(Tip(L"ESC")->IsVisible()) << i;
        }
        // Without hiding, the next request would meet a visible tip and not be counted, and the
        // limit would not be reached.
        Hide(L"ESC");
    }
    EXPECT_EQ(provider->GuideTipShownCount(L"ESC"), 2);

    // Asked again while visible: nothing changes.
    Execute(L"ShowUserGuid", { { L"Name", L"Link" } });
    const RECT first = Rect(*Tip(L"Link"));
    // The mouse is moved so that placing the tip anew would shift it. An unchanged left edge then
    // means the requests were ignored.
    platform::headless::MouseMove(900, 100);
    for (int i = 0; i < 3; ++i) Execute(L"ShowUserGuid", { { L"Name", L"Link" } });
    EXPECT_EQ(provider->GuideTipShownCount(L"Link"), 1);
    EXPECT_EQ(Rect(*Tip(L"Link")).left, first.left);
}

TEST_F(GuideTips, NothingForMissingNamesEntriesOrWithTheSwitchOff)
{
    Execute(L"ShowUserGuid", {});
    Execute(L"ShowUserGuid", { { L"Name", L"Absent" } });
    Execute(L"ShowUserGuid", { { L"Name", L"NotAnEntry" } });
    Execute(L"ShowUserGuid", { { L"Name", L"Never" } });
    // Refused names must not even get a window, including Never, whose limit is 0 from the start.
    EXPECT_FALSE(Tip(L"Absent") || Tip(L"NotAnEntry") || Tip(L"Never"));
    EXPECT_EQ(provider->GuideTipShownCount(L"Never"), 0);

    options->tree[L"用户引导启用"] = false;
    // The switch is a stored reading of the option, so changing the option has no effect until it
    // is read again.
    zrtools::ReadUserGuideSwitch();
    ASSERT_FALSE(zrtools::IsUserGuideOn());
    Execute(L"ShowUserGuid", { { L"Name", L"ESC" } });
    EXPECT_FALSE(Tip(L"ESC"));
    Execute(L"ShowToolTips", { { L"Name", L"ESC" }, { L"Content", L"c" } });
    // The switch governs the named tips only, and the one-off balloon still appears.
    EXPECT_EQ(provider->BalloonWindows().size(), 1u);
    options->tree[L"用户引导启用"] = true;
    zrtools::ReadUserGuideSwitch();

    // Without a main window nothing shows.
    frame->mainWnd = HWND();
    Execute(L"ShowToolTips", { { L"Name", L"ESC" }, { L"Content", L"c" } });
    Execute(L"ShowUserGuid", { { L"Name", L"ESC" } });
    // This is the balloon from before, with none added.
    EXPECT_EQ(provider->BalloonWindows().size(), 1u);
    EXPECT_FALSE(Tip(L"ESC"));
}

TEST_F(GuideTips, CornerAndPointerPlacesAndTheHideTimer)
{
    Execute(L"ShowUserGuid", { { L"Name", L"ESC" }, { L"Type", L"NoAnchor" } });
    CPPToolTip* tip = Tip(L"ESC");
    ASSERT_TRUE(tip && tip->IsVisible());
    RECT main {};
    ::GetWindowRect(frame->mainWnd, &main);
    const RECT corner = Rect(*tip);
    // The corner placement keeps the tip 10 pixels inside the main window's right and bottom
    // edges.
    EXPECT_EQ(corner.right, main.right - 10);
    EXPECT_EQ(corner.bottom, main.bottom - 10);
    EXPECT_EQ(::GetWindow(tip->GetSafeHwnd(), GW_OWNER), frame->mainWnd);

    // The two steps pin the hide time to 5000 milliseconds: still visible after 4999, gone one
    // later.
    platform::headless::AdvanceClock(4999);
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(tip->IsVisible());
    platform::headless::AdvanceClock(1);
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(tip->IsVisible());

    // With a pointer at the mouse: the balloon hangs 20 to the left of it.
    platform::headless::MouseMove(400, 300);
    Execute(L"ShowUserGuid", { { L"Name", L"ESC" } });
    // The left edge is 400 less 20, and the top is the mouse's own 300. The window is the one used
    // for the corner placement, now moved.
    const RECT pointed = Rect(*tip);
    EXPECT_EQ(pointed.left, 380);
    EXPECT_EQ(pointed.top, 300);
}

TEST_F(GuideTips, BalloonsTakeTheirContentFirstAndGoWhenTheyHide)
{
    // The content fills the template's first place and the entry's own parameter the second, so
    // this balloon reads YX.
    Execute(L"ShowToolTips", { { L"Name", L"Formatted" }, { L"Content", L"Y" } });
    Execute(L"ShowToolTips", { { L"Name", L"Formatted" } });  // no content
    Execute(L"ShowToolTips", { { L"Content", L"Y" } });       // no name
    auto balloons = provider->BalloonWindows();
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0]->BackgroundTop(), RGB(0, 255, 0));
    // The handle is kept by itself because the balloon object may be gone once it hides, and only
    // the handle can still be asked about.
    const HWND first = balloons[0]->GetSafeHwnd();

    // The same entry as a named tip has no content: X alone, a narrower tip.
    Execute(L"ShowUserGuid", { { L"Name", L"Formatted" }, { L"Type", L"NoAnchor" } });
    ASSERT_TRUE(Tip(L"Formatted"));
    EXPECT_LT(Tip(L"Formatted")->GetTooltipSize().cx, balloons[0]->GetTooltipSize().cx);

    // Hiding destroys a one-off balloon and takes it off the provider's list, so repeated balloons
    // do not pile up.
    platform::headless::AdvanceClock(5000);
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_TRUE(provider->BalloonWindows().empty());
    // The named tip stays, hidden, for the next time.
    EXPECT_TRUE(::IsWindow(Tip(L"Formatted")->GetSafeHwnd()));
}

TEST_F(GuideTips, ALinkClickSwitchesTheTipOffInTheFile)
{
    Execute(L"ShowUserGuid", { { L"Name", L"Link" }, { L"Type", L"NoAnchor" } });
    CPPToolTip* tip = Tip(L"Link");
    ASSERT_TRUE(tip && tip->IsVisible());
    ASSERT_EQ(tip->LinkAreas().size(), 1u);
    const RECT link = tip->LinkAreas()[0].rect;
    const RECT window = Rect(*tip);
    // The link's rectangle is relative to the tip, so the tip's screen position is added to hit
    // the middle of the link.
    platform::headless::Click(window.left + (link.left + link.right) / 2, window.top + (link.top + link.bottom) / 2);
    platform::headless::PumpUntilIdle();
    // The click has to reach both the provider's copy and the file: the first stops the tip now,
    // the second in later runs.
    EXPECT_EQ(provider->GuideConfig()[L"Link"][L"MAX_SHOW"].asInt(), 0);
    Json::Value stored;
    ASSERT_TRUE(Veko::Utility::LoadJsonFile(stored, zrtools::GuideConfigPath(), {}));
    EXPECT_EQ(stored[L"Link"][L"MAX_SHOW"].asInt(), 0);

    // Switched off, it does not come again.
    tip->HideTooltip();
    Execute(L"ShowUserGuid", { { L"Name", L"Link" } });
    // Link allowed three showings and had used one, so the click alone explains why it stays
    // hidden.
    EXPECT_FALSE(tip->IsVisible());
}

}  // namespace

}  // namespace dispatchtest
