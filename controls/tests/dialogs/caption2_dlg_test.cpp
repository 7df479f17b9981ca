// The second-generation caption dialog at 96 DPI: its strip and theme entries, the embedded
// window in the limit dialog with its scroll bar, the wheel, and the bar kinds it answers; and
// the button-dressing function its buttons go through.
#include "caption_fixture.h"
#include "controls/CustomCaption2Dlg.h"
#include "controls/CustomScrollBar2.h"
#include "controls/LimitDlg.h"
#include "controls/VKTCtrlConfig2.h"
#include "controls/VKUIFunctions.h"
#include "dialog_fixture.h"
#include "platform/winuser_controls.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace caption2_dlg_test {

using namespace captiontest;

namespace {

// A dialog of another component: it reaches the second generation's layout from its own size
// entry and puts the embedded window into the limit dialog.
class EmbedHost : public CCustomCaption2Dlg {
public:
    EmbedHost() : CCustomCaption2Dlg(0, nullptr) {}
    using CCustomCaption2Dlg::m_btnClose;
    using CCustomCaption2Dlg::m_clrBackground;
    using CCustomCaption2Dlg::m_clrTitleBack;

    // The embedded window is moved only after the base call, when the limit dialog can be asked
    // for. From then on it is a child of the limit dialog: it is clipped by it, moves inside it
    // and is destroyed with it. Without an embedded window nothing is moved or shown.
    BOOL OnInitDialog() override
    {
        CCustomCaption2Dlg::OnInitDialog();
        if (CWnd* embedded = GetEmbedWnd(); embedded && GetLimitDlg()) {
            embedded->SetParent(GetLimitDlg());
            embedded->ShowWindow(SW_SHOW);
            GetLimitDlg()->ShowWindow(SW_SHOW);
        }
        return TRUE;
    }
    void OnSize(UINT type, int cx, int cy) override { CCustomCaption2Dlg::OnSize(type, cx, cy); }

protected:
    DECLARE_MESSAGE_MAP()
};

// The map entry sends WM_SIZE to the OnSize of this class, which passes it on to the base layout.
BEGIN_MESSAGE_MAP(EmbedHost, CCustomCaption2Dlg)
ON_WM_SIZE()
END_MESSAGE_MAP()

class Caption2Test : public testing::Test {
protected:
    // A child window needs a parent at creation, so this popup, which is never shown, holds the
    // content until the dialog takes it over.
    Caption2Test()
    {
        park.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU());
    }
    ~Caption2Test() override
    {
        // The content may already be gone with its dialog; DestroyWindow on a CWnd without a
        // window does nothing.
        content.DestroyWindow();
        park.DestroyWindow();
        hl::PumpUntilIdle();
    }
    // The dialog at (100, 100), 300 x 200, with an embedded window `contentHeight` high (none
    // for 0).
    void Open(EmbedHost& dlg, int contentHeight)
    {
        // The embedded window has to be set before CreateIndirect, because OnInitDialog runs
        // inside that call and looks for it.
        if (contentHeight) {
            content.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD, 0, 0, 200, contentHeight, park, HMENU());
            dlg.SetEmbedWnd(&content);
        }
        ASSERT_TRUE(dlg.CreateIndirect(&CaptionTemplate(WS_POPUP), nullptr));
        dlg.SetWindowText(L"第二代");
        dlg.SetWindowPos(nullptr, 100, 100, 300, 200, SWP_NOZORDER | SWP_SHOWWINDOW);
        hl::PumpUntilIdle();
    }
    // Tells the dialog, through the limit dialog, that the content changed size.
    void ContentChanged()
    {
        // After OnInitDialog the parent is the limit dialog, no longer the parking window, so this
        // takes the same way as a message from real content.
        content.GetParent()->SendMessage(DlgSizeChangedMsg);
        hl::PumpUntilIdle();
    }
    ThemeStage theme;
    CWnd park;
    CWnd content;
};

}  // namespace

// At 300 x 200 a border of one pixel is left around the inside: the strip runs from 1 to 32, which
// is 31 high, and the close button is a 31 x 31 square at its right end.
TEST_F(Caption2Test, TheStripIsThirtyOneHighAndTheLookComesFromTheSecondEntries)
{
    EmbedHost dlg;
    Open(dlg, 0);
    EXPECT_EQ(dlg.GetTitleRect(), (RECT { 1, 1, 299, 32 }));
    EXPECT_EQ(WindowRectIn(dlg, dlg.m_btnClose), (RECT { 268, 1, 299, 32 }));
    EXPECT_EQ(At(dlg, 150, 100), TradeBack);
    EXPECT_EQ(At(dlg, 0, 100), Border2);
    EXPECT_EQ(At(dlg, 150, 3), TitleBack);
    EXPECT_EQ(At(dlg, 283, 16), RGB(60, 60, 200)) << "the second close picture";
    EXPECT_EQ(dlg.m_clrBackground, Back2);
    EXPECT_EQ(dlg.SendMessage(UiVersionQueryMsg), 1);

    const HDC dc = ::GetDC(dlg);
    // The answer is the brush for the background, while the colour behind the text is set on the
    // DC. The two differ here: TradeBack for the brush, Back2 for the text.
    const LRESULT brush = dlg.SendMessage(WM_CTLCOLORSTATIC, static_cast<WPARAM>(dc.value), 0);
    EXPECT_EQ(BrushColor(HBRUSH(static_cast<std::uint32_t>(brush))), TradeBack);
    EXPECT_EQ(::GetBkColor(dc), Back2);
    ::ReleaseDC(dlg, dc);
    EXPECT_EQ(dlg.SendMessage(DlgSizeChangedMsg), 0) << "no embedded window";
    EXPECT_FALSE(dlg.GetLimitDlg());
    dlg.DestroyWindow();
}

// The limit dialog is 138 high (32 to 170) and the content 500, so the bar is needed. It takes 10
// pixels at the right, 289 to 299, and the limit dialog gives up just that width.
TEST_F(Caption2Test, ATallEmbeddedWindowGetsTheBarBesideANarrowedLimitDialog)
{
    EmbedHost dlg;
    Open(dlg, 500);
    CLimitDlg* limit = dlg.GetLimitDlg();
    ASSERT_TRUE(limit && dlg.GetScrollBar());
    EXPECT_EQ(dlg.GetScrollBar()->GetDlgCtrlID(), 1001);
    EXPECT_EQ(WindowRectIn(dlg, *limit), (RECT { 1, 32, 299, 170 }));
    EXPECT_EQ(CVKTCtrlConfig2::GetUIVersion(content), 1u);

    // Creation alone leaves the limit dialog at full width; the size message is what makes the
    // dialog compare the heights and show the bar.
    ContentChanged();
    EXPECT_TRUE(dlg.IsScrollNeeded());
    EXPECT_TRUE(dlg.GetScrollBar()->IsWindowVisible());
    EXPECT_EQ(WindowRectIn(dlg, *dlg.GetScrollBar()), (RECT { 289, 32, 299, 170 }));
    EXPECT_EQ(WindowRectIn(dlg, *limit), (RECT { 1, 32, 289, 170 }));
    EXPECT_EQ(dlg.GetScrollBar()->GetTotal(), 500);
    EXPECT_EQ(dlg.GetScrollBar()->GetOnePageCount(), 138);
    // A second message with the bar already shown must not take off another 10 pixels.
    ContentChanged();
    EXPECT_EQ(WindowRectIn(dlg, *limit), (RECT { 1, 32, 289, 170 })) << "narrowed once only";

    // A wheel turn over the dialog scrolls the embedded window.
    dlg.SetFocus();
    // The point is in screen coordinates and lies at (100, 100) inside the dialog. One notch down
    // moves the position by 20, and the content goes up by the same amount.
    hl::MouseWheel(200, 200, -120);
    hl::PumpUntilIdle();
    EXPECT_EQ(dlg.GetScrollPosition(1), 20);
    EXPECT_EQ(WindowRectIn(*limit, content).top, -20);

    // Shorter content: the bar goes and the limit dialog takes its width back.
    content.SetWindowPos(nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
    ContentChanged();
    EXPECT_FALSE(dlg.IsScrollNeeded());
    EXPECT_FALSE(dlg.GetScrollBar()->IsWindowVisible());
    EXPECT_EQ(WindowRectIn(dlg, *limit), (RECT { 1, 32, 299, 170 }));
    dlg.DestroyWindow();
    EXPECT_FALSE(::IsWindow(content)) << "the embedded window went with the limit dialog";
}

// Kind 1 is vertical and kind 0 horizontal. Range and position are kept for the vertical kind
// alone, but a position change reported for kind 0 still shifts the content sideways.
TEST_F(Caption2Test, TheBarKindsAndTheLimitRectangle)
{
    EmbedHost dlg;
    Open(dlg, 500);
    SCROLLINFO info {};
    info.nMax = 800;
    info.nPage = 100;
    dlg.SetScrollInfo(0, info, TRUE);
    EXPECT_EQ(dlg.GetScrollBar()->GetTotal(), 0) << "only the vertical kind";
    dlg.SetScrollInfo(1, info, TRUE);
    EXPECT_EQ(dlg.GetScrollBar()->GetTotal(), 800);
    EXPECT_EQ(dlg.SetScrollPosition(1, 300), 0);
    EXPECT_EQ(dlg.GetScrollPosition(1), 300);
    EXPECT_EQ(dlg.GetScrollPosition(0), 0);
    dlg.ScrollBarPosChanged(dlg.GetScrollBar(), 1, -5);
    EXPECT_EQ(WindowRectIn(*dlg.GetLimitDlg(), content).top, 0) << "negative positions count as 0";
    // The content is 200 wide, so a shift of 40 puts it at -40 to 160.
    dlg.ScrollBarPosChanged(dlg.GetScrollBar(), 0, 40);
    EXPECT_EQ(WindowRectIn(*dlg.GetLimitDlg(), content), (RECT { -40, 0, 160, 500 }));

    // The bar is in use since the range was set, so its 10 pixels come off the given right edge:
    // 210 becomes 200.
    dlg.SetLimitDlgRect(RECT { 10, 40, 210, 140 });
    EXPECT_EQ(WindowRectIn(dlg, *dlg.GetLimitDlg()), (RECT { 10, 40, 200, 140 })) << "narrowed beside the bar";
    // The rectangle is 100 high, and 100 - 14 = 86. The page set after a size message was the full
    // height instead, 138 of 138.
    dlg.ScrollBar();
    EXPECT_EQ(dlg.GetScrollBar()->GetOnePageCount(), 86) << "the client height less 14";
    dlg.DestroyWindow();
}

TEST_F(Caption2Test, ALimitDialogHandedOverReplacesTheOwnOneAndStaysTheCallers)
{
    EmbedHost dlg;
    Open(dlg, 500);
    // The handle is saved because the dialog's own limit dialog does not survive SetLimitDlg.
    const HWND own = *dlg.GetLimitDlg();
    // This object lives on the stack, so the dialog may destroy its window, as that of a child,
    // but must not delete the object.
    CLimitDlg theirs(&dlg);
    ASSERT_TRUE(theirs.CreateIndirect(&dlgtest::Template(WS_CHILD), &dlg));
    dlg.SetLimitDlg(&theirs);
    EXPECT_FALSE(::IsWindow(own));
    EXPECT_EQ(dlg.GetLimitDlg(), &theirs);
    dlg.DestroyWindow();
    EXPECT_FALSE(theirs.GetSafeHwnd()) << "destroyed with its parent, not deleted";
}

// The function returns 0 in the good case as well as in the two refused ones, so the button's type
// tells whether it was dressed: 0 before, 1 after.
TEST(VKUIButtons, InitBtnWithImage2DressesAButtonWindowAndIgnoresTheRest)
{
    ThemeStage theme;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND(), HMENU()));
    CVkImageButton2 button;
    EXPECT_EQ(VKUI_InitBtnWithImage2(&button, L"系统公共", L"弹窗按钮", 1), 0) << "no window: nothing";
    EXPECT_EQ(button.GetType(), 0);
    EXPECT_EQ(VKUI_InitBtnWithImage2(nullptr, L"系统公共", L"弹窗按钮", 1), 0);
    // The rectangle has its middle at (40, 25), the point whose colour is checked below.
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 40), &host, 5));
    EXPECT_EQ(VKUI_InitBtnWithImage2(&button, L"系统公共", L"弹窗按钮", 0), 0);
    EXPECT_EQ(button.GetType(), 1);
    EXPECT_EQ(button.GetNormalImgSize().cx, 8);
    EXPECT_EQ(At(host, 40, 25), DialogButton);
    host.DestroyWindow();
}

}  // namespace caption2_dlg_test
