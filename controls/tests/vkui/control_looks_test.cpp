// The theme's looks of single controls: bitmap files, picture buttons, the check and radio marks
// in the slots the button reads and the three-part faces (from the picture cache, which stays
// whole), fonts and text colours of the order buttons, and the order buttons' colours.
#include <unistd.h>

#include <filesystem>
#include <map>

#include "../buttons/buttons_fixture.h"
#include "FakeTheme.h"
#include "controls/ResourceMgr.h"
#include "controls/VKColorButton.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VKUIFunctions.h"
#include "controls/VkButton.h"
#include "controls/VkButton2.h"
#include "controls/VkImageButton.h"
#include "controls/VkImageButton2.h"
#include "platform/atlimage.h"
#include "platform/codec.h"
#include "platform/image.h"

namespace {

namespace fs = std::filesystem;
using btntest::Surface;
namespace hl = btntest::hl;

// The using declarations make inherited members public, so that the tests can read what the setup
// functions stored without any change to the button.
class ImageProbe : public CVkImageButton {
public:
    using CVkImageButton::m_clrSelectText;
    using CVkImageButton::m_clrText;
    using CVkImageButton::m_nFrames;
};

// Opens the strip settings of the second-generation button in the same way.
class ImageProbe2 : public CVkImageButton2 {
public:
    using CVkImageButton2::m_bSplice;
    using CVkImageButton2::m_nStripFrames;
    using CVkImageButton2::m_pStripImage;
};

// An order button's face as it draws itself: the corner (the border), the inside and whether
// the caption shows in `text`.
struct Face {
    COLORREF corner;
    COLORREF inside;
    bool caption;
};

// Pumps first so that the button has painted, then reads the captured window. Captured pixels are
// ARGB while a COLORREF holds red in its low byte, hence the repacking. The caption counts as
// shown if a single pixel has exactly the text colour, so `text` must differ from the back and the
// border.
Face DrawnFace(CVKColorButton& button, COLORREF text)
{
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(button);
    const auto at = [&](int x, int y) {
        const std::uint32_t argb = shot.at(x, y);
        return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
    };
    bool caption = false;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) caption = caption || at(x, y) == text;
    return { at(0, 0), at(2, 2), caption };
}

// A distinct colour for each index, so that a picture or colour in the wrong place is noticed. The
// index may go up to 11, where red is 250; at 12 it would no longer fit into a byte.
COLORREF Shade(int i) { return RGB(30 + 20 * i, 220 - 15 * i, 40 + 10 * i); }

class LooksTest : public btntest::Buttons {
protected:
    LooksTest()
    {
        // The process id and the test's name keep the folders of tests running side by side apart.
        folder = fs::temp_directory_path() / ("vkui_looks_" + std::to_string(::getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        stage.AddRegistry();
        stage.AddTheme();
        // The skin path ends in a slash because the skins map holds bare file names that are
        // appended to it.
        stage.theme->skinPath = platform::Utf8ToWide(folder.string()) + L"/";
    }
    ~LooksTest() override
    {
        // With an error_code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // A picture of the trade skin in one colour, `extension` ".png" or ".bmp".
    std::wstring Picture(const std::wstring& name, COLORREF color, int width = 8, int height = 8,
                         const std::wstring& extension = L".png")
    {
        // Builds an opaque picture in memory (alpha 0xFF, then red, green and blue), saves it in
        // the folder and enters it in the theme's skin under its name without extension. The full
        // path is returned because the picture cache is asked by path.
        platform::PixelBuffer image;
        image.width = width;
        image.height = height;
        image.pixels.assign(static_cast<size_t>(width) * height,
                            0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
        const fs::path file = folder / platform::WideToUtf8(name + extension);
        EXPECT_TRUE(platform::SaveImageFile(image, extension == L".bmp" ? platform::ImageFormat::Bmp : platform::ImageFormat::Png,
                                            file.string()));
        stage.theme->skins[L"交易"][name] = name + extension;
        return platform::Utf8ToWide(file.string());
    }
    void Make(CButton& button, DWORD type, const wchar_t* text, int width, int height)
    {
        ASSERT_TRUE(button.Create(text, WS_CHILD | WS_VISIBLE | type, CRect(0, 0, width, height), &host, 9));
    }
    // The mark of a check box or radio button drawn in its current state.
    static COLORREF Mark(CVkButton& button)
    {
        // The button draws into a surface of its own size. The point read lies in the mark at the
        // left, so its colour tells which picture was drawn.
        Surface s(80, 20);
        button.DrawButton(s.dc);
        return s.At(3, 10);
    }

    uitest::ContainerStage stage;
    fs::path folder;
};

}  // namespace

TEST_F(LooksTest, InitBmpLoadsTheTradeSkinsBitmapFile)
{
    Picture(L"图", RGB(10, 20, 30), 6, 4, L".bmp");
    HBITMAP bitmap;
    VKUI_InitBmp(&bitmap, L"图");
    ASSERT_TRUE(bitmap);
    BITMAP info {};
    ::GetObjectW(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 6);
    EXPECT_EQ(info.bmHeight, 4);
    ::DeleteObject(bitmap);

    // Starts from a handle that is not empty, to show that a missing picture clears the result
    // instead of leaving the old value behind.
    HBITMAP missing = HBITMAP(static_cast<std::uint32_t>(77));
    VKUI_InitBmp(&missing, L"无此图");
    EXPECT_FALSE(missing);
    // A null target is accepted and ignored.
    VKUI_InitBmp(nullptr, L"图");
}

TEST_F(LooksTest, CheckMarksGoWhereTheButtonReadsEachState)
{
    const wchar_t* const states[] = { L"正常态", L"悬浮态", L"选中态", L"禁用态" };
    std::map<std::wstring, COLORREF> colors;
    int n = 0;
    for (const wchar_t* row : { L"未选中-", L"选中-" })
        for (const wchar_t* state : states) {
            const std::wstring name = std::wstring(L"复选") + row + state;
            colors[std::wstring(row) + state] = Shade(n);
            // Each of the eight states gets its own shade, and the file type alternates (even
            // numbers .bmp, odd .png), so both formats are loaded in one run.
            Picture(name, Shade(n), 8, 8, n % 2 ? L".png" : L".bmp");
            ++n;
        }
    CVkButton check;
    Make(check, BS_AUTOCHECKBOX, L"选项", 80, 20);
    // The pictures must be on disk and in the theme by now, as this call looks them up by prefix,
    // row and state.
    VKUI_InitBtnWithCheck(&check, L"复选");

    EXPECT_EQ(Mark(check), colors[L"未选中-正常态"]);
    // Pressed but not yet checked: the button shows the third picture of the unchecked row,
    // Shade(2), not one from the checked row.
    check.SetState(TRUE);
    EXPECT_EQ(Mark(check), colors[L"未选中-选中态"]) << "pressed";
    check.SetState(FALSE);
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(Mark(check), colors[L"选中-正常态"]);
    // Hovering while checked reads the second picture of the checked row, number 4 + 1 = 5.
    Move(check, 20, 10);
    EXPECT_EQ(Mark(check), colors[L"选中-悬浮态"]);
}

TEST_F(LooksTest, RadioMarksShowTheNormalPictureAlsoPressedAndHovered)
{
    Picture(L"单选未选中-正常态", Shade(0));
    Picture(L"单选选中-正常态", Shade(1));
    // Hover and pressed pictures exist on purpose. Without them the normal picture could be a mere
    // fallback; with them the test shows that radio buttons ignore both states.
    Picture(L"单选未选中-悬浮态", Shade(5));
    Picture(L"单选未选中-选中态", Shade(6));
    CVkButton radio;
    Make(radio, BS_AUTORADIOBUTTON, L"选项", 80, 20);
    VKUI_InitBtnWithRadio(&radio, L"单选");
    EXPECT_EQ(Mark(radio), Shade(0));
    radio.SetState(TRUE);
    EXPECT_EQ(Mark(radio), Shade(0));
    radio.SetState(FALSE);
    Move(radio, 20, 10);
    EXPECT_EQ(Mark(radio), Shade(0));
    radio.SetCheck(BST_CHECKED);
    EXPECT_EQ(Mark(radio), Shade(1));
}

TEST_F(LooksTest, TheCachedPictureStaysWholeForItsOtherUsers)
{
    const std::wstring path = Picture(L"复选未选中-正常态", RGB(200, 10, 10), 8, 8);
    CVkButton check;
    Make(check, BS_AUTOCHECKBOX, L"", 80, 20);
    VKUI_InitBtnWithCheck(&check, L"复选");
    // The second call needs the picture as much as the first. Had the button taken the cached one
    // for itself, nothing would be left to load from the cache.
    VKUI_InitBtnWithCheck(&check, L"复选");

    CImage* cached = ResourceMgr::GetInstance().GetImage(path, false, false);
    ASSERT_TRUE(cached);
    ASSERT_FALSE(cached->IsNull()) << "the cache keeps the picture, the button a copy";
    EXPECT_EQ(cached->GetWidth(), 8);
    // The pixel is compared without its alpha byte: 200, 10, 10 is 0xC80A0A.
    EXPECT_EQ(*static_cast<const std::uint32_t*>(cached->GetPixelAddress(3, 3)) & 0xFFFFFF, 0xC80A0Au);

    // An image button drawing from the cache still finds it.
    CVkImageButton picture;
    Make(picture, BS_PUSHBUTTON, L"", 40, 20);
    VKUI_InitBtnWithImage(&picture, L"复选未选中-正常态", 1);
    ASSERT_TRUE(picture.GetImage());
    EXPECT_FALSE(picture.GetImage()->IsNull());
    // The check box still draws its mark after another button has used the same cached picture.
    EXPECT_EQ(Mark(check), RGB(200, 10, 10));
}

TEST_F(LooksTest, ThreePartFacesHorizontalAndUpright)
{
    const COLORREF left = RGB(200, 0, 0), middle = RGB(0, 200, 0), right = RGB(0, 0, 200);
    // Strips of three frames, 4 pixels each.
    Picture(L"面左侧区", left, 12, 10);
    Picture(L"面中间区", middle, 12, 10);
    Picture(L"面右侧区", right, 12, 10);
    Picture(L"竖上侧区", left, 12, 5);
    Picture(L"竖中间区", middle, 12, 5);
    Picture(L"竖下侧区", right, 12, 5);

    CVkButton wide;
    // The end parts are 4 pixels wide and the button 40, so x 1 and 38 hit the ends and 20 the
    // stretched middle. The upright button is tested likewise with parts 5 high.
    Make(wide, BS_PUSHBUTTON, L"", 40, 10);
    VKUI_InitBtnWithLeftMidRightImage(&wide, L"面");
    CVkButton tall;
    Make(tall, BS_PUSHBUTTON, L"", 10, 40);
    VKUI_InitBtnWithTopMidBottomImage(&tall, L"竖");

    // Draws the button on a new surface for each point, so nothing from an earlier drawing can be
    // read by mistake.
    const auto face = [](CVkButton& button, int width, int height, POINT at) {
        Surface surface(width, height);
        button.DrawButton(surface.dc);
        return surface.At(at.x, at.y);
    };
    EXPECT_EQ(face(wide, 40, 10, { 1, 5 }), left);
    EXPECT_EQ(face(wide, 40, 10, { 20, 5 }), middle);
    EXPECT_EQ(face(wide, 40, 10, { 38, 5 }), right);
    EXPECT_EQ(face(tall, 10, 40, { 5, 1 }), left);
    EXPECT_EQ(face(tall, 10, 40, { 5, 20 }), middle);
    EXPECT_EQ(face(tall, 10, 40, { 5, 38 }), right);

    // The upright parts on a button wider than high show nowhere.
    CVkButton flat;
    Make(flat, BS_PUSHBUTTON, L"", 40, 10);
    VKUI_InitBtnWithTopMidBottomImage(&flat, L"竖");
    // Empty handles remove the horizontal parts. A button wider than high looks only at those, so
    // none of the three colours may appear even though the upright parts are set.
    flat.SetHButtonBmps(HBITMAP(), HBITMAP(), HBITMAP());
    for (int x : { 1, 20, 38 }) {
        const COLORREF at = face(flat, 40, 10, { x, 5 });
        EXPECT_TRUE(at != left && at != middle && at != right) << x;
    }
}

TEST_F(LooksTest, PictureButtonsTakeTheirStripAndTheLoginLookItsTexts)
{
    Picture(L"登录按钮", RGB(1, 2, 3), 40, 10);
    ImageProbe plain;
    Make(plain, BS_PUSHBUTTON, L"", 40, 10);
    VKUI_InitBtnWithImage(&plain, L"登录按钮", 4);
    ASSERT_TRUE(plain.GetImage());
    EXPECT_EQ(plain.m_nFrames, 4);
    // The button was created as a plain push button; the setup itself has to turn on owner
    // drawing, or the picture would never be drawn.
    EXPECT_TRUE(plain.GetStyle() & BS_OWNERDRAW);
    VKUI_InitBtnWithImage(&plain, L"登录按钮", 0);
    EXPECT_EQ(plain.m_nFrames, 4) << "0 keeps the count";

    ImageProbe login;
    Make(login, BS_PUSHBUTTON, L"登 录", 40, 10);
    VKUI_InitBtnLoginTypeWithImage(&login, L"登录按钮", 2);
    // The login look takes over the caption the window already has, so the button must be created
    // with its text before the call.
    EXPECT_EQ(login.GetImageText(), L"登 录");
    EXPECT_EQ(login.m_clrText, RGB(232, 232, 232));
    EXPECT_EQ(login.m_clrSelectText, RGB(255, 255, 255));
    // Both setup functions accept a null button and do nothing.
    VKUI_InitBtnWithImage(nullptr, L"登录按钮", 2);
    VKUI_InitBtnLoginTypeWithImage(nullptr, L"登录按钮", 2);
}

TEST_F(LooksTest, SecondGenerationBackStripsNeedAWindow)
{
    stage.theme->skins[L"控件"][L"背景"] = L"控件/背景.png";
    // The strip is given to the theme as a bitmap in memory under the path the skin names, three
    // frames of 10 x 10, so no file is written here.
    stage.theme->bitmaps[L"控件/背景.png"] = btntest::Strip(3, 10, 10);
    ImageProbe2 unmade;
    VKUI_InitBtnWithImage2_Ex(&unmade, L"控件", L"背景", 3, 1);
    EXPECT_FALSE(unmade.m_bSplice) << "nothing without a window";

    // The same call after the window exists takes effect, which fixes the order for callers:
    // create the button first, then set its back strip.
    ImageProbe2 button;
    Make(button, BS_PUSHBUTTON, L"", 30, 10);
    VKUI_InitBtnWithImage2_Ex(&button, L"控件", L"背景", 3, 1);
    EXPECT_TRUE(button.m_bSplice);
    EXPECT_TRUE(button.m_pStripImage);
    EXPECT_EQ(button.m_nStripFrames, 3);
    VKUI_InitBtnWithImage2_Ex(nullptr, L"控件", L"背景", 3, 1);
}

TEST_F(LooksTest, ButtonTextFontsAndColours)
{
    // A window without a font gives a zeroed LOGFONTW, so a missing font shows up as a failed
    // comparison and not as a crash.
    const auto font = [](CWnd& wnd) {
        LOGFONTW lf {};
        if (CFont* f = wnd.GetFont()) f->GetLogFont(&lf);
        return lf;
    };
    CVkButton button;
    Make(button, BS_PUSHBUTTON, L"买入", 60, 20);
    VKUI_SetBtnTxt(&button, L"黑体", -15, TRUE, RGB(1, 2, 3));
    EXPECT_EQ(font(button).lfHeight, -15);
    // The bold flag becomes the weight: TRUE gives 700, FALSE 400 in the second call.
    EXPECT_EQ(font(button).lfWeight, 700);
    EXPECT_STREQ(font(button).lfFaceName, L"黑体");
    VKUI_SetBtnTxt(&button, L"宋体", -12, FALSE, RGB(1, 2, 3));
    EXPECT_EQ(font(button).lfWeight, 400);
    VKUI_SetBtnTxt(nullptr, L"宋体", -12, FALSE, 0);

    // The caption's colour, as the button draws it.
    const auto inked = [](CButton& b, COLORREF color) {
        // The two button classes have DrawButton but are passed as CButton, so the casts pick
        // whichever fits. One pixel in exactly the asked colour is enough.
        Surface surface(60, 20);
        if (auto* v1 = dynamic_cast<CVkButton*>(&b)) v1->DrawButton(surface.dc);
        if (auto* v2 = dynamic_cast<CVkButton2*>(&b)) v2->DrawButton(surface.dc);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                if (surface.At(x, y) == color) return true;
        return false;
    };
    // Only the font is defined in the theme so far. The call must change the font and leave the
    // colour set earlier, RGB(1, 2, 3), alone.
    stage.theme->items[L"Font"][L"交易面板操作按钮文字"] = { { L"字体", L"黑体" }, { L"大小", L"-16" } };
    VKUI_InitOperateBuyBtnFont(&button);
    EXPECT_EQ(font(button).lfHeight, -16);
    EXPECT_STREQ(font(button).lfFaceName, L"黑体");
    EXPECT_TRUE(inked(button, RGB(1, 2, 3))) << "without the theme's colour the button keeps its own";
    // The theme writes colours as red, green, blue, so 0xC80000 is RGB(200, 0, 0). Read directly
    // as a COLORREF it would be blue.
    stage.theme->items[L"Color"][L"交易面板买入按钮文字颜色"] = { { L"Color", L"0xC80000" } };
    stage.theme->items[L"Color"][L"交易面板卖出按钮文字颜色"] = { { L"Color", L"0x0000C8" } };
    VKUI_InitOperateBuyBtnFont(&button);
    EXPECT_TRUE(inked(button, RGB(200, 0, 0)));
    VKUI_InitOperateSellBtnFont(&button);
    EXPECT_TRUE(inked(button, RGB(0, 0, 200)));
    VKUI_InitOperateSellBtnFont(nullptr);

    stage.theme->items[L"Font"][L"通用文字字体"] = { { L"字体", L"宋体" }, { L"大小", L"-13" } };
    CVkButton2 button2;
    // Called once before the window exists, which must do no harm; only the call after Make is
    // checked for its effect.
    VKUI_InitOperateBuyBtnFont2(&button2);
    Make(button2, BS_PUSHBUTTON, L"买入", 60, 20);
    VKUI_InitOperateBuyBtnFont2(&button2);
    // The second generation takes its font from another theme entry, -13 and not -16, but shares
    // the buy colour with the first.
    EXPECT_EQ(font(button2).lfHeight, -13);
    EXPECT_TRUE(inked(button2, RGB(200, 0, 0)));
}

TEST_F(LooksTest, OrderButtonsTakeTheirThemeStoreColoursAndTheCommonOneItsBorder)
{
    using Setter = void (*)(CVKColorButton*);
    // Pairs each setter with the stored colour it has to use. The pointer lets the loop give every
    // entry a different shade, so a setter reading its neighbour's colour fails.
    const struct {
        Setter setter;
        COLORREF* back;
    } cases[] = {
        { VKUI_UpdateBuyBtnColor, &CVKTCtrlConfig::m_clrBtnBuy },
        { VKUI_UpdateSellBtnColor, &CVKTCtrlConfig::m_clrBtnSell },
        { VKUI_UpdateCloseBtnColor, &CVKTCtrlConfig::m_clrBtnClose },
        { VKUI_UpdateCloseAllBtnColor, &CVKTCtrlConfig::m_clrBtnCloseAll },
        { VKUI_UpdateCloseBuyBtnColor, &CVKTCtrlConfig::m_clrBtnCloseBuy },
        { VKUI_UpdateCloseSellBtnColor, &CVKTCtrlConfig::m_clrBtnCloseSell },
        { VKUI_UpdateBackhandBtnColor, &CVKTCtrlConfig::m_clrBtnBackhand },
        { VKUI_UpdateCancelBtnColor, &CVKTCtrlConfig::m_clrBtnCancel },
        { VKUI_UpdateConditionBtnColor, &CVKTCtrlConfig::m_clrBtnCondition },
    };
    CVKTCtrlConfig::m_clrBtnText = RGB(9, 9, 9);
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i);
        *c.back = Shade(i++);
        // A new button for each pass, so that no colour of the previous setter can remain and hide
        // a mistake.
        CVKColorButton button;
        Make(button, BS_PUSHBUTTON, L"下单", 60, 20);
        // The title is set apart from the window text given to Create, and the caption is then
        // looked for in the drawn face.
        button.SetButtonTitle(L"下单");
        c.setter(&button);
        const Face face = DrawnFace(button, RGB(9, 9, 9));
        EXPECT_TRUE(face.caption);
        EXPECT_EQ(face.inside, *c.back);
        // These setters change text and back only. With no border of its own the corner pixel has
        // the colour of the inside.
        EXPECT_EQ(face.corner, *c.back) << "no border: it is left as it was";
        c.setter(nullptr);
    }

    // The common button takes three colours, border included. They differ from each other so that
    // corner, inside and caption can be told apart in the drawn face.
    CVKTCtrlConfig::m_clrBtnCommonText = RGB(1, 1, 1);
    CVKTCtrlConfig::m_clrBtnCommonBack = RGB(2, 2, 2);
    CVKTCtrlConfig::m_clrCtrlBorder = RGB(3, 3, 3);
    CVKColorButton common;
    Make(common, BS_PUSHBUTTON, L"确定", 60, 20);
    common.SetButtonTitle(L"确定");
    VKUI_UpdateCommonBtnColor(&common);
    const Face face = DrawnFace(common, RGB(1, 1, 1));
    EXPECT_TRUE(face.caption);
    EXPECT_EQ(face.inside, RGB(2, 2, 2));
    EXPECT_EQ(face.corner, RGB(3, 3, 3));
    VKUI_UpdateCommonBtnColor(nullptr);
}
