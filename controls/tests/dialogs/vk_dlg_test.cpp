#include <string>
#include <utility>
#include <vector>

#include "controls/VkDlg.h"
#include "dialog_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace vk_dlg_test {

using namespace dlgtest;

namespace {

// Opens at a given window size, whatever the template says.
template <typename Base>
class Sized : public Base {
public:
    Sized(int w, int h) : Base(0, nullptr), m_w(w), m_h(h) {}
    BOOL OnInitDialog() override
    {
        this->SetWindowPos(nullptr, 0, 0, m_w, m_h, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        return Base::OnInitDialog();
    }
    using Base::m_hLastFocus;

private:
    int m_w, m_h;
};

// Records what CopyParam hands it.
class RecordingDlg : public CVkDlg {
public:
    RecordingDlg() : CVkDlg(0, nullptr) {}
    void AddParam(const std::string& key, const std::string& value) override
    {
        added.emplace_back(key, value);
        CVkDlg::AddParam(key, value);
    }
    void ClearAllParams() override
    {
        ++cleared;
        CVkDlg::ClearAllParams();
    }
    std::vector<std::pair<std::string, std::string>> added;
    int cleared { 0 };
};

MINMAXINFO MinMaxOf(HWND hwnd)
{
    MINMAXINFO info {};
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

}  // namespace

TEST(VkDlg, TheOpeningSizeIsTheSmallestTheDialogCanTake)
{
    Sized<CVkDlg> dlg(300, 200);
    ASSERT_TRUE(dlg.CreateIndirect(&Template(WS_POPUP | WS_THICKFRAME), nullptr));
    const MINMAXINFO info = MinMaxOf(dlg);
    EXPECT_EQ(info.ptMinTrackSize.x, 300);
    EXPECT_EQ(info.ptMinTrackSize.y, 200);
    dlg.SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(MinMaxOf(dlg).ptMinTrackSize.x, 300) << "growing keeps the minimum";
    dlg.DestroyWindow();
}

TEST(VkDlg, ParametersAreCaseSensitiveAndCopyLeavesExactlyTheSourcesThroughTheTargetsCalls)
{
    CVkDlg source(0, nullptr);
    source.AddParam("Key", "upper");
    source.AddParam("key", "lower");
    source.AddParam("b", "1");
    source.AddParam("b", "2");
    EXPECT_EQ(source.GetParam("Key"), "upper");
    EXPECT_EQ(source.GetParam("key"), "lower");
    EXPECT_EQ(source.GetParam("b"), "2");
    EXPECT_EQ(source.GetParam("KEY"), "");
    source.EraseParam("absent");
    source.EraseParam("b");
    EXPECT_EQ(source.GetParam("b"), "");

    RecordingDlg target;
    target.CVkDlg::AddParam("stale", "x");
    target.CVkDlg::AddParam("key", "old");
    EXPECT_TRUE(source.CopyParam(&target));
    EXPECT_EQ(target.cleared, 1);
    const std::vector<std::pair<std::string, std::string>> inKeyOrder { { "Key", "upper" }, { "key", "lower" } };
    EXPECT_EQ(target.added, inKeyOrder);
    EXPECT_EQ(target.GetParam("stale"), "");
    EXPECT_EQ(target.GetParam("key"), "lower");

    EXPECT_TRUE(source.CopyParam(&source)) << "into itself";
    EXPECT_EQ(source.GetParam("Key"), "upper");
    EXPECT_FALSE(source.CopyParam(nullptr));

    CVkDlg2 second(0, nullptr), copy(0, nullptr);
    second.AddParam("a", "1");
    copy.AddParam("z", "9");
    second.CopyParam(&copy);
    EXPECT_EQ(copy.GetParam("a"), "1");
    EXPECT_EQ(copy.GetParam("z"), "");
}

TEST(VkDlg, AChildDialogLosesCaptionSystemMenuAndModalFrame)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, HWND(), HMENU()));
    const DWORD framed = WS_CHILD | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const DWORD stripped = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

    CVkDlg created(0, nullptr);
    ASSERT_TRUE(created.CreateIndirect(&Template(framed), &parent));
    EXPECT_EQ(created.GetStyle() & stripped, 0u);
    EXPECT_EQ(created.GetExStyle() & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME), 0u);

    HWND raw = CreateWindowExW(WS_EX_STATICEDGE, L"Static", L"", framed, 0, 0, 50, 50, parent.m_hWnd, HMENU(), HINSTANCE(), nullptr);
    CVkDlg2 subclassed(0, nullptr);
    ASSERT_TRUE(subclassed.SubclassWindow(raw));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(raw, GWL_STYLE)) & stripped, 0u);
    EXPECT_EQ(GetWindowLongW(raw, GWL_EXSTYLE) & WS_EX_STATICEDGE, 0);
    subclassed.UnsubclassWindow();

    CVkDlg popup(0, nullptr);
    ASSERT_TRUE(popup.CreateIndirect(&Template(WS_POPUP | WS_CAPTION | WS_SYSMENU), nullptr));
    EXPECT_EQ(popup.GetStyle() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION)) << "a pop-up keeps its caption";
    popup.DestroyWindow();
    created.DestroyWindow();
    DestroyWindow(raw);
    parent.DestroyWindow();
}

TEST(VkDlg, ADrawnFrameShowsOnEveryEdgeAfterAResizeOverTheBackground)
{
    Sized<CVkDlg> dlg(120, 90);
    ASSERT_TRUE(dlg.CreateIndirect(&Template(WS_POPUP), nullptr));
    dlg.SetBackgroundColor(RGB(10, 200, 10));
    dlg.SetDrawFrame(TRUE, RGB(255, 0, 0), 2);
    EXPECT_TRUE(dlg.IsDrawFrame());
    dlg.SetWindowPos(nullptr, 50, 50, 160, 110, SWP_NOZORDER | SWP_SHOWWINDOW);
    hl::PumpUntilIdle();
    const platform::PixelBuffer image = hl::CaptureWindow(dlg);
    ASSERT_EQ(image.width, 160);
    const std::uint32_t red = 0xFFFF0000u, green = 0xFF0AC80Au;
    const struct {
        int x, y;
        std::uint32_t color;
    } probes[] = {
        { 0, 50, red }, { 1, 50, red }, { 2, 50, green },       { 159, 50, red }, { 158, 50, red },
        { 157, 50, green }, { 80, 0, red }, { 80, 1, red }, { 80, 2, green }, { 80, 109, red },
        { 80, 108, red }, { 80, 107, green }, { 120, 60, green },
    };
    for (const auto& p : probes) EXPECT_EQ(image.at(p.x, p.y), p.color) << p.x << "," << p.y;
    dlg.DestroyWindow();
}

TEST(VkDlg, FocusIsRememberedAndAskedAbout)
{
    Sized<CVkDlg> dlg(200, 100);
    ASSERT_TRUE(dlg.CreateIndirect(&Template(WS_POPUP | WS_VISIBLE), nullptr));
    dlg.SetActiveWindow();
    hl::PumpUntilIdle();
    const HWND edit = dlg.GetDlgItem(100)->GetSafeHwnd();
    ::SetFocus(edit);
    EXPECT_TRUE(dlg.IsFocusInWnd());
    EXPECT_TRUE(dlg.IsFocusInWnd(edit));
    EXPECT_TRUE(dlg.IsFocusInWnd(dlg.m_hWnd));
    CWnd outside;
    ASSERT_TRUE(outside.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    EXPECT_FALSE(dlg.IsFocusInWnd(outside.m_hWnd));
    EXPECT_TRUE(dlg.IsFocusInWnd(edit, edit));
    EXPECT_FALSE(dlg.IsFocusInWnd(edit, outside.m_hWnd)) << "the dialog comes first";
    EXPECT_FALSE(dlg.IsFocusInWnd(HWND(), edit));

    dlg.m_hLastFocus = edit;
    ::SetFocus(HWND());
    dlg.SetLastFocus();
    EXPECT_EQ(GetFocus(), edit);
    ::DestroyWindow(edit);
    dlg.SetLastFocus();
    EXPECT_EQ(GetFocus(), dlg.m_hWnd) << "the remembered control is gone";
    outside.DestroyWindow();
    dlg.DestroyWindow();
}

TEST(VkDlg2, EnterAndEscapeGoToTheFocusedControlAndTheDialogStaysOpen)
{
    Sized<CVkDlg2> dlg(200, 100);
    ASSERT_TRUE(dlg.CreateIndirect(&Template(WS_POPUP | WS_VISIBLE), nullptr));
    CDialogEx plain;
    ASSERT_TRUE(plain.CreateIndirect(&Template(WS_POPUP | WS_VISIBLE), nullptr));
    for (int key : { VK_RETURN, VK_ESCAPE }) {
        MSG msg;
        msg.hwnd = dlg.GetDlgItem(100)->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = static_cast<WPARAM>(key);
        EXPECT_FALSE(dlg.PreTranslateMessage(&msg)) << key;
        MSG plainMsg = msg;
        plainMsg.hwnd = plain.GetDlgItem(100)->GetSafeHwnd();
        EXPECT_TRUE(plain.PreTranslateMessage(&plainMsg)) << "a plain dialog turns it into a command";
        DispatchMessageW(&msg);
    }
    hl::PumpUntilIdle();
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
    plain.DestroyWindow();
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_TRUE(dlg.DestroyWindow()) << "TRUE whatever happened";
}

TEST(VkDlg2, AWhiteBackgroundFillsAndDestroyingRemovesTheShadowBeforeTheDialog)
{
    Sized<CVkDlg2> dlg(100, 80);
    ASSERT_TRUE(dlg.CreateIndirect(&Template(WS_POPUP), nullptr));
    dlg.SetWindowPos(nullptr, 300, 300, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_SHOWWINDOW);
    hl::PumpUntilIdle();
    const HWND shadow = hl::FindWindowByText(L"Shadow", L"ShadowClass");
    ASSERT_TRUE(shadow);
    EXPECT_EQ(hl::CaptureWindow(dlg).at(50, 40), 0xFFFFFFFFu);
    // The shadow goes while the dialog handles its WM_DESTROY, before the dialog window.
    bool shadowGoneFirst = false;
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.hwnd == dlg.m_hWnd && r.message == WM_NCDESTROY) shadowGoneFirst = !IsWindow(shadow);
    });
    dlg.DestroyWindow();
    hl::RemoveMessageSpy(spy);
    EXPECT_TRUE(shadowGoneFirst);
    EXPECT_FALSE(IsWindow(shadow));
}

}  // namespace vk_dlg_test
