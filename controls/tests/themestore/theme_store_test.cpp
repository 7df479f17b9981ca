/*
 * Drives the static theme store with a fake theme service and real picture files, then reads the
 * store's members. A test builds the stage with registry and theme, fills in entries, calls Load,
 * and may then change entries and reload to see which members follow. The members are static and
 * keep their values between tests, so a test sets or compares whatever it depends on. Bitmaps
 * requested directly belong to the caller, and the tests delete them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FakeTheme.h"
#include "controls/VKTCtrlConfig.h"
#include "platform/atlimage.h"
#include "platform/headless.h"
#include "sdk/core/Exception.h"

using C = CVKTCtrlConfig;

namespace {

// A folder of skin files for one test, named in the fake theme's group "交易".
class SkinFolder {
public:
    explicit SkinFolder(uitest::FakeThemeSvc& theme) : m_theme(theme)
    {
        // The process id and the test's name keep parallel runs and different tests out of each
        // other's folders.
        m_folder = std::filesystem::temp_directory_path() /
                   ("themestore-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        // Ends with a slash because the file name is appended to it as it stands.
        theme.skinPath = m_folder.wstring() + L"/";
    }
    // The tests declare the folder after the stage, so it is destroyed first, while the theme it
    // refers to still exists.
    ~SkinFolder() { std::filesystem::remove_all(m_folder); }

    // A width x height picture in one colour, entered under `entry`.
    std::wstring Add(const std::wstring& entry, const std::wstring& file, int width, int height,
                     COLORREF color = RGB(10, 20, 30))
    {
        CImage image;
        image.Create(width, height, 32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.SetPixel(x, y, color);
        const std::wstring path = m_folder.wstring() + L"/" + file;
        // An ASSERT can't be used here, since it returns without a value and this function returns
        // a path.
        EXPECT_EQ(image.Save(path.c_str()), S_OK);
        // Adding the same entry again replaces the name, and the same file name overwrites the
        // picture. The reload test depends on that.
        m_theme.skins[L"交易"][entry] = file;
        return path;
    }

private:
    uitest::FakeThemeSvc& m_theme;
    std::filesystem::path m_folder;
};

SIZE SizeOf(HBITMAP bitmap)
{
    BITMAP info {};
    // Null or a handle that is no bitmap gives -1 by -1, so a missing picture fails a size
    // comparison and can't match by chance.
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return SIZE { -1, -1 };
    return SIZE { info.bmWidth, info.bmHeight };
}

// The text is read with red first: "0x112233" becomes RGB(0x11, 0x22, 0x33), although a COLORREF
// keeps red in its lowest byte.
void SetColor(uitest::FakeThemeSvc& theme, const std::wstring& name, const wchar_t* value)
{
    theme.items[L"Color"][name] = { { L"Color", value } };
}

}  // namespace

TEST(ThemeStore, MissingEntriesKeepValuesAndReloadRefreshesOnlyItsColours)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    auto& theme = *stage.theme;
    SetColor(theme, L"交易控件选中文字颜色", L"0x112233");
    SetColor(theme, L"交易报表行字体颜色", L"0x010203");
    SetColor(theme, L"滚动条滑块颜色", L"0x0A0B0C");
    theme.items[L"Font"][L"五档盘口数字字体"] = { { L"大小", L"-12" }, { L"字体", L"Arial" } };

    // The theme has no entry for this colour yet, so finding the value again after Load proves
    // that missing entries overwrite nothing.
    C::m_sclrButtonText = RGB(9, 8, 7);
    C::Load();
    EXPECT_EQ(C::m_sclrTextFocus, RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(C::m_sclrListRowText, RGB(1, 2, 3));
    EXPECT_EQ(C::m_scrlListScrollBarBlockLow_s, RGB(10, 11, 12));
    EXPECT_EQ(C::m_scrlListScrollBarArrowLow_s, RGB(10, 11, 12)) << "one entry, two members";
    EXPECT_EQ(C::m_sclrButtonText, RGB(9, 8, 7));
    // Of the two fonts only the number font has an entry, so this one stays null.
    EXPECT_FALSE(C::m_fontFiveRangeText);
    EXPECT_TRUE(C::m_fontFiveRangeNumber);

    // Three entries change, one of them new, but ReloadColor picks up only the row text colour.
    // The other two members keep what they held after Load.
    SetColor(theme, L"交易按钮文字颜色", L"0x445566");
    SetColor(theme, L"交易控件选中文字颜色", L"0x778899");
    SetColor(theme, L"交易报表行字体颜色", L"0x040506");
    C::ReloadColor();
    EXPECT_EQ(C::m_sclrButtonText, RGB(9, 8, 7)) << "not refreshed, even when the theme now has it";
    EXPECT_EQ(C::m_sclrTextFocus, RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(C::m_sclrListRowText, RGB(4, 5, 6));
    EXPECT_TRUE(C::m_strCurrentTheme.empty()) << "the service's identifier, none here";
}

TEST(ThemeStore, NumberedFamiliesAndSharedCheckRows)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    SkinFolder skins(*stage.theme);
    // The digits in the entry name are the indexes: 00 goes to slot 0, 10 to slot 1, and arrow 32
    // to [3][2]. Each picture has its own width, which tells the files apart.
    skins.Add(L"交易滚动条背景图00", L"s00.png", 3, 4);
    skins.Add(L"交易滚动条背景图10", L"s10.png", 5, 6);
    skins.Add(L"交易滚动条方向箭头背景图32", L"a32.png", 2, 2);
    skins.Add(L"交易单选按钮背景图未选中-正常态", L"r0.png", 7, 7);
    skins.Add(L"交易单选按钮背景图未选中-禁用态", L"r0d.png", 8, 8);
    skins.Add(L"交易复选按钮背景图选中-正常态", L"c1.png", 9, 9);
    skins.Add(L"交易价量增加按钮背景图", L"add.png", 1, 1);

    C::Load();
    EXPECT_EQ(SizeOf(C::m_shScroll[0]).cx, 3);
    EXPECT_EQ(SizeOf(C::m_shScroll[1]).cx, 5);
    EXPECT_EQ(SizeOf(C::m_shScrollArrow[3][2]).cx, 2);
    EXPECT_FALSE(C::m_shScrollArrow[2][3 - 1]);
    EXPECT_TRUE(C::m_shRadio[0][0]);
    // The handles themselves are equal, not just the pictures. Code that frees these slots must
    // therefore delete a shared handle only once.
    EXPECT_EQ(C::m_shRadio[0][1], C::m_shRadio[0][0]);
    EXPECT_EQ(C::m_shRadio[0][2], C::m_shRadio[0][0]);
    // The disabled slot of the radio row has its own entry, unlike the check row below, where
    // every slot shares the normal picture.
    EXPECT_EQ(SizeOf(C::m_shRadio[0][3]).cx, 8);
    for (HBITMAP slot : C::m_shCheck[1]) EXPECT_EQ(slot, C::m_shCheck[1][0]);
    EXPECT_EQ(SizeOf(C::m_shCheck[1][0]).cx, 9);
    EXPECT_FALSE(C::m_shCheck[0][0]);
    // This member keeps the full path, not a loaded bitmap.
    EXPECT_EQ(C::m_strAdd, stage.theme->skinPath + L"add.png");
}

TEST(ThemeStore, EmbeddedChecksReloadFromTheirFilesAndStayWhenUnreadable)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    SkinFolder skins(*stage.theme);
    skins.Add(L"内嵌交易复选按钮背景图未选中-正常态", L"e0.png", 4, 4);
    C::Load();
    const HBITMAP first = C::m_shCheck_s[0][0];
    ASSERT_TRUE(first);

    // Entry and path stay the same and only the content grows from 4 to 6 pixels, so the width
    // shows whether the file was really read again.
    skins.Add(L"内嵌交易复选按钮背景图未选中-正常态", L"e0.png", 6, 6);
    C::ReloadPic();
    EXPECT_EQ(SizeOf(C::m_shCheck_s[0][0]).cx, 6) << "read again, past the image cache";
    for (HBITMAP slot : C::m_shCheck_s[0]) EXPECT_EQ(slot, C::m_shCheck_s[0][0]);
    const HBITMAP second = C::m_shCheck_s[0][0];

    // The entry now names a file that doesn't exist. The reload has to keep the old handle and not
    // replace it with null.
    stage.theme->skins[L"交易"][L"内嵌交易复选按钮背景图未选中-正常态"] = L"gone.png";
    C::ReloadPic();
    EXPECT_EQ(C::m_shCheck_s[0][0], second);
}

TEST(ThemeStoreImages, EveryRequestGetsItsOwnEqualBitmapAndTheCacheStaysWhole)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    SkinFolder skins(*stage.theme);
    const std::wstring png = skins.Add(L"x", L"twice.png", 5, 3, RGB(200, 100, 50));
    const HBITMAP first = C::GetBitmapHandle(png, false, false);
    const HBITMAP second = C::GetBitmapHandle(png, false, false);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Separate handles let each caller delete its own without touching another's.
    EXPECT_NE(first, second);
    EXPECT_EQ(SizeOf(second).cx, 5);
    EXPECT_EQ(SizeOf(second).cy, 3);
    // Deleted before the third request, so that request would fail if the cache had handed out its
    // own bitmap.
    DeleteObject(first);
    const HBITMAP third = C::GetBitmapHandle(png, false, false);
    EXPECT_EQ(SizeOf(third).cx, 5) << "freeing a copy leaves the cached image";
    DeleteObject(second);
    DeleteObject(third);

    const std::wstring upper = skins.Add(L"y", L"upper.BMP", 4, 2);
    const HBITMAP viaCache = C::GetBitmapHandle(upper, false, false);
    EXPECT_EQ(SizeOf(viaCache).cx, 4) << "\".BMP\" is not \".bmp\": the image cache reads it";
    DeleteObject(viaCache);

    // A missing file gives null for either extension, and so does an empty path.
    EXPECT_FALSE(C::GetBitmapHandle(L"/no/such/file.png", false, false));
    EXPECT_FALSE(C::GetBitmapHandle(L"/no/such/file.bmp", false, false));
    EXPECT_FALSE(C::GetBitmapHandle(L"", false, false));
    // An existing picture that isn't an icon gives null just like a missing file.
    EXPECT_FALSE(C::GetIconHandle(png));
    EXPECT_FALSE(C::GetIconHandle(L"/no/such/icon.ico"));
}

namespace {

// The coordinates start at -100, so a hook that was never called shows up as a mismatch.
struct TextCall {
    int x { -100 };
    int y { -100 };
    std::wstring text;
} g_textCall;

void RecordText(HDC, int x, int y, const wchar_t* text, int count)
{
    // The length comes from count, so the text needs no terminator.
    g_textCall = { x, y, std::wstring(text, count) };
}

}  // namespace

TEST(ThemeStoreText, DrawTextCentresThenMovesThreePixelsLeft)
{
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 60);
    ReleaseDC(HWND(), screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SIZE extent {};
    // Measured in the same DC that draws, so the expected positions hold for whatever font is
    // selected.
    GetTextExtentPoint32W(dc, L"Abc", 3, &extent);

    // The hook is a static member and outlives this call, so it is set back to null further down.
    C::s_pTextOutClearType = &RecordText;
    const RECT rect { 10, 5, 110, 45 };
    C::DrawTextW(dc, L"Abc", 3, &rect, DT_CENTER | DT_VCENTER);
    // The hook gets positions relative to the rectangle, which is 100 by 40, without its corner
    // (10, 5). For an extent of 30 by 16, x is (70 >> 1) - 3 = 32 and y is 24 >> 1 = 12.
    EXPECT_EQ(g_textCall.x, ((100 - extent.cx) >> 1) - 3);
    EXPECT_EQ(g_textCall.y, (40 - extent.cy) >> 1);
    EXPECT_EQ(g_textCall.text, L"Abc");
    C::DrawTextW(dc, L"Abc", 3, &rect, DT_RIGHT | DT_BOTTOM);
    // With the same extent of 30 by 16 this gives 100 - 30 - 3 = 67 and 40 - 16 = 24.
    EXPECT_EQ(g_textCall.x, 100 - extent.cx - 3);
    EXPECT_EQ(g_textCall.y, 40 - extent.cy);
    C::DrawTextW(dc, L"Abc", 3, &rect, 0);
    // The shift by three applies to left-aligned text too, so x goes negative.
    EXPECT_EQ(g_textCall.x, -3);
    EXPECT_EQ(g_textCall.y, 0);

    // Without the text library the platform's text output draws at the same place.
    C::s_pTextOutClearType = nullptr;
    RECT all { 0, 0, 200, 60 };
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
    SetTextColor(dc, RGB(0, 0, 0));
    C::DrawTextW(dc, L"WWW", 3, &rect, DT_CENTER | DT_VCENTER);
    // Glyph shapes depend on the font, so any pixel that isn't white counts as text.
    bool inked = false;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) inked |= GetPixel(dc, x, y) != RGB(255, 255, 255);
    EXPECT_TRUE(inked);
    EXPECT_EQ(GetPixel(dc, 5, 2), RGB(255, 255, 255)) << "nothing outside the rectangle";

    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
