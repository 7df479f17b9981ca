// The popped-out content window keeps the hosted window over its client area and lets it
// paint; without a hosted window it does nothing more than a dialog.
#include "DialogFixture.h"
#include "frame/dialogs/DlgContentWinPop.h"
#include "sdk/window/ContentWindow.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace content_win_pop_test {

namespace {

using namespace frametest;

class RecordingWindow : public Veko::Kernel::ContentWindow {
public:
    std::vector<RECT> moves;
    int redraws { 0 };
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override
    {
        moves.push_back({ x, y, x + width, y + height });
    }
    void Redraw() override { ++redraws; }
};

class PoppedOut : public DialogTest {
protected:
    ~PoppedOut() override
    {
        if (dialog.GetSafeHwnd()) dialog.DestroyWindow();
    }
    // The window rectangle whose client area is cx by cy.
    void ResizeClientTo(int cx, int cy)
    {
        RECT rect { 0, 0, cx, cy };
        ::AdjustWindowRectEx(&rect, dialog.GetStyle(), FALSE, dialog.GetExStyle());
        dialog.SetWindowPos(nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
        hl::PumpUntilIdle();
    }

    Handle<RecordingWindow> window { new RecordingWindow };
    CDlgContentWinPop::ContentWindowHandle handle { window };
    CDlgContentWinPop dialog;
};

TEST_F(PoppedOut, AResizeMovesTheHostedWindowOverTheClientAreaAndRedrawsIt)
{
    dialog.SetContentWindow(&handle);
    ASSERT_TRUE(dialog.Create(CDlgContentWinPop::TemplateId));
    EXPECT_TRUE(dialog.GetStyle() & WS_THICKFRAME);
    EXPECT_TRUE(dialog.GetStyle() & WS_MAXIMIZEBOX);
    dialog.ShowWindow(SW_SHOW);
    hl::PumpUntilIdle();
    window->moves.clear();
    window->redraws = 0;

    ResizeClientTo(300, 200);
    ASSERT_FALSE(window->moves.empty());
    EXPECT_EQ(window->moves.back(), (RECT { 0, 0, 300, 200 }));
    EXPECT_GE(window->redraws, 1);

    window->moves.clear();
    dialog.ShowWindow(SW_MINIMIZE);
    hl::PumpUntilIdle();
    ASSERT_FALSE(window->moves.empty());
    EXPECT_EQ(window->moves.back(), (RECT { 0, 0, 0, 0 })) << "minimising sends a zero size on";
}

TEST_F(PoppedOut, PaintingLetsTheHostedWindowRedraw)
{
    dialog.SetContentWindow(&handle);
    ASSERT_TRUE(dialog.Create(CDlgContentWinPop::TemplateId));
    dialog.ShowWindow(SW_SHOW);
    hl::PumpUntilIdle();
    window->redraws = 0;
    dialog.Invalidate();
    dialog.UpdateWindow();
    EXPECT_EQ(window->redraws, 1);
}

TEST_F(PoppedOut, WithoutAReferenceOrWithAnEmptyHandleNothingIsHosted)
{
    ASSERT_TRUE(dialog.Create(CDlgContentWinPop::TemplateId));
    dialog.ShowWindow(SW_SHOW);
    ResizeClientTo(300, 200);
    dialog.Invalidate();
    dialog.UpdateWindow();
    EXPECT_TRUE(window->moves.empty());
    EXPECT_EQ(window->redraws, 0);

    CDlgContentWinPop::ContentWindowHandle empty;
    dialog.SetContentWindow(&empty);
    ResizeClientTo(320, 240);
    dialog.Invalidate();
    dialog.UpdateWindow();
    EXPECT_TRUE(window->moves.empty());
    EXPECT_EQ(window->redraws, 0);

    // The reference is the page's: a handle filled later is hosted from then on.
    empty = window;
    ResizeClientTo(330, 250);
    ASSERT_FALSE(window->moves.empty());
    EXPECT_EQ(window->moves.back(), (RECT { 0, 0, 330, 250 }));
}

}  // namespace

}  // namespace content_win_pop_test
