// The keyboard button's pictures that VKUI_InitEditWithPwdImage(2) load from the theme's
// bitmap files: three states in order, a missing file as a null picture, nothing for an edit
// without a window.
#include "controls/VKUIFunctions.h"
#include "platform/wingdi.h"
#include "pwdcheck_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace edit_pictures_test {

using namespace pwdtest;

namespace {

class Edit2Probe : public CVkPassEdit2 {
public:
    std::vector<HBITMAP> Pictures() const { return m_vecBitmaps; }
};

class Edit1Probe : public CVkPassEdit {
public:
    std::vector<HBITMAP> Pictures() const { return { m_hBmpNormal, m_hBmpHover, m_hBmpPressed }; }
};

// The colour in the middle of the picture (the key cap drawn into each state's file).
COLORREF Middle(HBITMAP picture)
{
    const HDC screen = ::GetDC(HWND());
    const HDC dc = ::CreateCompatibleDC(screen);
    const HGDIOBJ old = ::SelectObject(dc, picture);
    const COLORREF color = ::GetPixel(dc, 8, 8);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(HWND(), screen);
    return color;
}

class EditPictures : public CheckStage {
protected:
    EditPictures() { host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, HWND(), HMENU()); }
    ~EditPictures() override { host.DestroyWindow(); }
    template <class Edit>
    void Attach(Edit& edit, int top, UINT id)
    {
        const HWND hwnd = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, top, 200, 24,
                                            host.m_hWnd, HMENU(id), HINSTANCE(), nullptr);
        ASSERT_TRUE(edit.SubclassWindow(hwnd));
    }
    CWnd host;
};

}  // namespace

TEST_F(EditPictures, TheThreeStatesComeInOrderAndAMissingOneIsNull)
{
    Edit2Probe edit2;
    VKUI_InitEditWithPwdImage2(&edit2, L"控件公共", L"软键盘");
    EXPECT_TRUE(edit2.Pictures().empty()) << "no window: nothing";
    VKUI_InitEditWithPwdImage2(nullptr, L"控件公共", L"软键盘");

    Attach(edit2, 10, 1001);
    VKUI_InitEditWithPwdImage2(&edit2, L"控件公共", L"软键盘");
    auto pictures = edit2.Pictures();
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(Middle(pictures[0]), RGB(90, 90, 90));
    EXPECT_EQ(Middle(pictures[1]), RGB(40, 80, 200));
    EXPECT_EQ(Middle(pictures[2]), RGB(20, 40, 120));

    theme.stage.theme->skins[L"控件公共"].erase(L"软键盘-悬浮态");
    VKUI_InitEditWithPwdImage2(&edit2, L"控件公共", L"软键盘");
    pictures = edit2.Pictures();
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_TRUE(pictures[0]);
    EXPECT_FALSE(pictures[1]) << "the missing state";
    EXPECT_TRUE(pictures[2]);

    Edit1Probe edit1;
    Attach(edit1, 50, 1002);
    VKUI_InitEditWithPwdImage(&edit1, L"交易密码软键盘背景图");
    pictures = edit1.Pictures();
    EXPECT_EQ(Middle(pictures[0]), RGB(90, 90, 90)) << "the first generation's group is 交易";
    EXPECT_EQ(Middle(pictures[2]), RGB(20, 40, 120));
    VKUI_InitEditWithPwdImage(&edit1, L"没有这个");
    for (HBITMAP picture : edit1.Pictures()) EXPECT_FALSE(picture);
}

}  // namespace edit_pictures_test
