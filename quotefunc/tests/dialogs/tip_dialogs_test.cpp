// The report's two small dialogs on the headless screen: the tool tip's measure, place, paint
// and focus, and the tip message's "不再提示" through ZRSvc's option service into the option
// file, the option cache and the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "HeadlessEnvironment.h"
#include "ShellStage.h"
#include "dialogs/DlgTipMsg.h"
#include "dialogs/DlgToolTip.h"
#include "dialogs/ZRFuncDialogTemplates.h"
#include "options/GlobalOptionSvc.h"
#include "platform/headless.h"
#include "platform/image.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"
#include "sdk/files/JsonFile.h"
#include "shell/QuoteOptions.h"
#include "support/ModalScript.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tipdialogstest {

namespace fs = std::filesystem;
namespace hl = platform::headless;
using frametest::Handle;
using zrfunc::CDlgTipMsg;
using zrfunc::CDlgToolTip;

// Exercises two modeless dialogs on real headless windows, comparing measured sizes, window
// rectangles, captured pixels and saved JSON. The tool tip tests hang the tip on a parent window
// and take text extents in the tip's own font, so expected sizes follow the font instead of fixed
// numbers. The tip message tests write an option file into a scratch folder, may start an option
// service over it, press the dialog's buttons and then compare the file with the cached option.
// The cache is global, so it is reset around each of those tests and wherever a value has to be
// proved to come from the service.
constexpr std::uint32_t TipYellow = 0xFFFFFFE7;
// Captured pixels are compared as whole 32-bit values, so both colours carry the full alpha byte
// FF.
constexpr std::uint32_t TipBlack = 0xFF000000;

class ToolTipTest : public testing::Test {
protected:
    ToolTipTest()
    {
        // The parent starts at 50,50 on the screen, so parent and screen coordinates differ and
        // cannot be mixed up unnoticed.
        parent.CreateEx(0, L"Static", L"表格", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50, 600, 300, HWND(), nullptr);
        EXPECT_TRUE(tip.Create(CDlgToolTip::TemplateId, &parent));
        // Each test starts from a hidden tip, whatever creating it from the template did.
        tip.ShowWindow(SW_HIDE);
    }
    // The tip's window goes before its parent's, and both go before the CWnd members that wrap
    // them.
    ~ToolTipTest() override
    {
        if (tip.GetSafeHwnd()) tip.DestroyWindow();
        parent.DestroyWindow();
    }

    // The size of a line in the tip's font.
    SIZE Extent(const std::wstring& line)
    {
        HDC dc = ::GetDC(tip.GetSafeHwnd());
        // Extents depend on the selected font, so the tip's font has to be in the context; the old
        // one is selected back before the context is released.
        const HGDIOBJ old = ::SelectObject(dc, tip.m_hFont);
        SIZE size {};
        ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(tip.GetSafeHwnd(), dc);
        return size;
    }
    // The window rectangle comes in screen coordinates. Mapping it as two points turns both
    // corners into the parent's client coordinates, the system ShowTip is given its point in.
    RECT PlaceInParent()
    {
        RECT r {};
        ::GetWindowRect(tip.GetSafeHwnd(), &r);
        ::MapWindowPoints(HWND(), parent.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    CWnd parent;
    CDlgToolTip tip;
};

TEST_F(ToolTipTest, MeasuresOnlyTheLinesEndedByABreak)
{
    const auto measure = [&](const std::wstring& text) {
        tip.m_strText = text;
        return tip.MeasureText();
    };
    // Text without a line break counts as no line at all, which leaves the bare margins of 5 and 2
    // and a line height of 0.
    for (const std::wstring text : { L"", L"没有换行的文字" }) {
        const SIZE size = measure(text);
        EXPECT_EQ(size.cx, 5);
        EXPECT_EQ(size.cy, 2);
        EXPECT_EQ(tip.m_nLineHeight, 0);
    }
    const SIZE shortLine = Extent(L"短"), longLine = Extent(L"较长的第二行 IF2406");
    ASSERT_GT(longLine.cx, shortLine.cx);
    // Two lines end in a break and the long tail does not, so the tail adds neither width nor
    // height. The width is the widest ended line plus 5, the height the sum of both lines plus 2.
    const SIZE two = measure(L"短\r\n较长的第二行 IF2406\r\n不算的尾巴很长很长很长很长很长很长");
    EXPECT_EQ(two.cx, longLine.cx + 5);
    EXPECT_EQ(two.cy, shortLine.cy + longLine.cy + 2);
    // The line height is the tallest line's, not the last one's.
    EXPECT_EQ(tip.m_nLineHeight, std::max(shortLine.cy, longLine.cy));
    // An empty line still counts its height.
    const SIZE withEmpty = measure(L"\r\n短\r\n");
    EXPECT_EQ(withEmpty.cx, shortLine.cx + 5);
    EXPECT_EQ(withEmpty.cy, Extent(L"").cy + shortLine.cy + 2);
}

TEST_F(ToolTipTest, ShowsAboveThePointStaysForTheSameTextAndHidesForNone)
{
    const std::wstring text = L"浦发银行 600000\r\n";
    const SIZE size = Extent(L"浦发银行 600000");
    const int w = size.cx + 5, h = size.cy + 2;
    POINT point { 300, 120 };
    tip.ShowTip(text, point);
    hl::PumpUntilIdle();
    const RECT shown = PlaceInParent();
    // The tip is centred on the point and its bottom edge rests on it: for a point at y 120 the
    // top is 120 - h.
    EXPECT_EQ(shown.left, 300 - w / 2);
    EXPECT_EQ(shown.top, 120 - h);
    EXPECT_EQ(shown.right - shown.left, w);
    EXPECT_EQ(shown.bottom - shown.top, h);
    // ShowTip writes back into the caller's point: x becomes the tip's left edge, y a spot 20
    // above its top edge. A caller that needs the original point has to keep a copy.
    EXPECT_EQ(point.x, 300 - w / 2);
    EXPECT_EQ(point.y, 120 - h - 20);
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(tip.m_bShown, 1);
    EXPECT_EQ(tip.m_rcClient.right, w);
    EXPECT_EQ(tip.m_rcClient.bottom, h);

    // The same text elsewhere: the tip stays, and so does the caller's point.
    POINT elsewhere { 40, 250 };
    tip.ShowTip(text, elsewhere);
    const RECT again = PlaceInParent();
    EXPECT_EQ(again.left, shown.left);
    EXPECT_EQ(again.top, shown.top);
    EXPECT_EQ(elsewhere.x, 40);
    EXPECT_EQ(elsewhere.y, 250);

    POINT none { 0, 0 };
    tip.ShowTip(L"", none);
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_EQ(tip.m_bShown, 0);
    // Hiding also clears the stored text. Without that, the next ShowTip with the old text would
    // count as unchanged and leave the tip hidden.
    EXPECT_EQ(tip.m_strText, L"");
    tip.ShowTip(L"", none);
    EXPECT_FALSE(tip.IsWindowVisible());

    // After hiding, the same text shows again.
    tip.ShowTip(text, elsewhere);
    EXPECT_TRUE(tip.IsWindowVisible());
    // The point still holds 40,250 because the earlier call with the same text left it alone, so
    // the tip is now centred on x 40.
    EXPECT_EQ(PlaceInParent().left, 40 - w / 2);
}

TEST_F(ToolTipTest, PaintsTheTextOnYellowInABlackFrame)
{
    POINT point { 300, 150 };
    tip.ShowTip(L"最新价 3512.40\r\n持仓量 120000\r\n", point);
    hl::PumpUntilIdle();
    const platform::PixelBuffer pixels = hl::CaptureWindow(tip.GetSafeHwnd());
    // Stops here on an empty capture, since the pixel reads below need a real buffer.
    ASSERT_FALSE(pixels.empty());
    const int w = pixels.width, h = pixels.height;
    // The four corners and the middle of the top edge stand for the whole frame.
    for (const auto& [x, y] : { std::pair { 0, 0 }, { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 }, { w / 2, 0 } }) {
        EXPECT_EQ(pixels.at(x, y), TipBlack) << x << "," << y;
    }
    // One pixel in from the corner is already background, so the frame is one pixel wide.
    EXPECT_EQ(pixels.at(1, 1), TipYellow);
    EXPECT_EQ(pixels.at(w - 2, h - 2), TipYellow);
    // Text in both halves: the second line stands a line height lower.
    const auto inkIn = [&](int top, int bottom) {
        // Counts every pixel that is not background, leaving out the frame columns at both sides;
        // smoothed glyph edges count as ink too.
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 1; x < w - 1; ++x) ink += pixels.at(x, y) != TipYellow;
        return ink;
    };
    // The first line's band starts at row 1, below the frame, and is one line height tall; the
    // second band takes the rest down to the bottom frame row.
    EXPECT_GT(inkIn(1, 1 + tip.m_nLineHeight), 0);
    EXPECT_GT(inkIn(1 + tip.m_nLineHeight, h - 1), 0);

    // A text without a break: a frame around nothing.
    POINT other { 100, 100 };
    tip.ShowTip(L"没有换行", other);
    hl::PumpUntilIdle();
    const platform::PixelBuffer empty = hl::CaptureWindow(tip.GetSafeHwnd());
    ASSERT_EQ(empty.width, 5);
    ASSERT_EQ(empty.height, 2);
    // In a window two rows high the frame leaves no inner row, so the check is only that no text
    // colour appears.
    for (std::uint32_t pixel : empty.pixels) EXPECT_TRUE(pixel == TipBlack || pixel == TipYellow);
}

TEST_F(ToolTipTest, GivesTheFocusBackAndErasesNothing)
{
    CWnd edit;
    // The edit control is a child of the tip's parent, a place where the focus can sit before the
    // tip takes it.
    edit.CreateEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, parent.GetSafeHwnd(), nullptr);
    POINT point { 300, 150 };
    tip.ShowTip(L"文字\r\n", point);
    edit.SetFocus();
    ASSERT_EQ(::GetFocus(), edit.GetSafeHwnd());
    tip.SetFocus();
    // The tip passes the focus back to the window that had it, so typing in the edit control is
    // not interrupted.
    EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
    HDC dc = ::GetDC(tip.GetSafeHwnd());
    // A result of 1 tells Windows the background is done, so nothing is filled before the tip
    // paints itself.
    EXPECT_EQ(tip.SendMessage(WM_ERASEBKGND, static_cast<WPARAM>(dc.value), 0), 1);
    ::ReleaseDC(tip.GetSafeHwnd(), dc);
    edit.DestroyWindow();
}

class TipMessageTest : public testing::Test {
protected:
    // The file starts with the flag at 0 and an unrelated option beside it, which shows later
    // whether a save keeps its neighbours.
    TipMessageTest()
    {
        zrfunc::ResetQuoteOptionsForTesting();
        hl::SetUnattended(false);
        user.Write("UICfg/GlobalOptions.json", R"({"行情配置": {"其他": 1}, "香港衍生品权限不再提示": 0})");
    }
    // The service is taken off the stage only when a test started one; the cached options are
    // reset so the next test does not inherit a 1.
    ~TipMessageTest() override
    {
        if (dialog.GetSafeHwnd()) dialog.DestroyWindow();
        if (service) stage.Remove(service);
        zrfunc::ResetQuoteOptionsForTesting();
        hl::SetUnattended(true);
    }

    Handle<Veko::Platform::GlobalOptionSvc> StartOptions()
    {
        const std::wstring folder = user.Path().wstring();
        // The folder is captured by value because the service keeps the callback after this
        // function has returned.
        Handle<Veko::Platform::GlobalOptionSvc> started(new Veko::Platform::GlobalOptionSvc([folder] { return folder; }));
        // The service is started before it is registered, so nobody can find it in the registry
        // half ready.
        started->OnStart();
        stage.registry->RegisterAPI(started);
        return started;
    }
    // Reads the file itself, not the service's copy, so a change that was never written shows up.
    Json::Value SavedRoot() const
    {
        return Veko::Utility::ReadJsonFile((user.Path() / "UICfg" / "GlobalOptions.json").wstring(), {});
    }
    // Shows the prompt as the report does, then ticks the box when asked and presses OK.
    void Answer(bool tick)
    {
        // The text is set before Create, and the control is checked to show it once the window is
        // up.
        dialog.m_strText = L"香港衍生品需开通权限。";
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(dialog.Create(CDlgTipMsg::TemplateId, nullptr));
        dialog.ShowWindow(SW_SHOW);
        dialog.CenterWindow();
        hl::PumpUntilIdle();
        wchar_t shown[64] {};
        ::GetDlgItemTextW(dialog.GetSafeHwnd(), CDlgTipMsg::IdText, shown, 64);
        EXPECT_STREQ(shown, L"香港衍生品需开通权限。");
        if (tick) {
            const POINT box = logintest::CentreOf(::GetDlgItem(dialog.GetSafeHwnd(), CDlgTipMsg::IdNoPrompt));
            hl::Click(box.x, box.y);
            hl::PumpUntilIdle();
            EXPECT_EQ(::IsDlgButtonChecked(dialog.GetSafeHwnd(), CDlgTipMsg::IdNoPrompt), static_cast<UINT>(BST_CHECKED));
        }
        const POINT ok = logintest::CentreOf(::GetDlgItem(dialog.GetSafeHwnd(), IDOK));
        hl::Click(ok.x, ok.y);
        hl::PumpUntilIdle();
        // Hidden, kept for the next time.
        EXPECT_TRUE(::IsWindow(dialog.GetSafeHwnd()));
        // OK only hides the window, so the fixture's destructor is what destroys it.
        EXPECT_FALSE(dialog.IsWindowVisible());
    }

    // The dialog is declared last and therefore destroyed first, while the stage and the user
    // folder still exist.
    frametest::ShellStage stage;
    frametest::ScratchFolder user { "tip_message_user" };
    Handle<Veko::Platform::GlobalOptionSvc> service;
    CDlgTipMsg dialog;
};

TEST_F(TipMessageTest, TheTemplateIsACaptionedModalFramePopUp)
{
    const platform::DialogTemplate* t = zrfunc::ZRFuncDialogTemplate(CDlgTipMsg::TemplateId);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->caption, L"澄远提示");
    EXPECT_EQ(t->cx, 213);
    EXPECT_EQ(t->cy, 66);
    EXPECT_EQ(t->fontFace, L"宋体");
    EXPECT_EQ(t->fontPointSize, 11);
    // Masking and comparing with the same four flags requires all of them; a plain non-zero test
    // would accept any one.
    EXPECT_EQ(t->style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
              static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME));
    EXPECT_EQ(zrfunc::ZRFuncDialogTemplate(4008)->caption, L"编辑表头栏目");
    EXPECT_EQ(zrfunc::ZRFuncDialogTemplate(4010)->style & WS_CAPTION, 0u);
    EXPECT_EQ(zrfunc::ZRFuncDialogTemplate(4010)->items.size(), 0u);
    // An id without a template gives a null pointer, so callers have to check before using the
    // result.
    EXPECT_EQ(zrfunc::ZRFuncDialogTemplate(9008), nullptr);
}

TEST_F(TipMessageTest, TickedReachesTheOptionFileTheCacheAndTheNextStart)
{
    service = StartOptions();
    zrfunc::LoadQuoteOptions();
    // Starts from 0, so the 1 found after the tick can only come from the dialog.
    ASSERT_EQ(zrfunc::HKDerivativesNoPrompt, 0);
    Answer(true);
    EXPECT_EQ(zrfunc::HKDerivativesNoPrompt, 1);
    const Json::Value saved = SavedRoot();
    EXPECT_EQ(saved[L"香港衍生品权限不再提示"].asInt(), 1);
    // The save changes one key and keeps the rest of the file, nested options included.
    EXPECT_EQ(saved[L"行情配置"][L"其他"].asInt(), 1);

    // The cache as the change notice re-reads it.
    zrfunc::ResetQuoteOptionsForTesting();
    // After the reset the 1 has to be read from the service again; it cannot be left over from the
    // click.
    zrfunc::RefreshQuoteOptions();
    EXPECT_EQ(zrfunc::HKDerivativesNoPrompt, 1);

    // A fresh option service over the same folder.
    stage.Remove(service);
    service = StartOptions();
    // Clearing the cache once more leaves the file as the only source from which the new service
    // can know the flag.
    zrfunc::ResetQuoteOptionsForTesting();
    zrfunc::LoadQuoteOptions();
    EXPECT_EQ(zrfunc::HKDerivativesNoPrompt, 1);
}

TEST_F(TipMessageTest, UntickedChangesNothing)
{
    service = StartOptions();
    zrfunc::LoadQuoteOptions();
    // Taken after the service has started, so only what the dialog does can make a difference.
    const Json::Value before = SavedRoot();
    Answer(false);
    EXPECT_EQ(zrfunc::HKDerivativesNoPrompt, 0);
    EXPECT_EQ(SavedRoot(), before);
    EXPECT_EQ(service->GetOptions(Json::Value())[L"香港衍生品权限不再提示"].asInt(), 0);
}

TEST_F(TipMessageTest, WithoutTheOptionServiceOnlyTheCacheChanges)
{
    const Json::Value before = SavedRoot();
    // No service is registered in this test: the tick still reaches the cache for this run, but
    // the file stays as it was.
    Answer(true);
    EXPECT_EQ(zrfunc::HKDerivativesNoPrompt, 1);
    EXPECT_EQ(SavedRoot(), before);
}

}  // namespace tipdialogstest
