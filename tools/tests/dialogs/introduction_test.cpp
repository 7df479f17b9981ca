// The new-function introduction headless: its pages, links and buttons over a theme of small
// pictures; and the download progress window's requests.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ToolsStage.h"
#include "platform/codec.h"
#include "platform/image.h"
#include "platform/process.h"
#include "platform/wincaret.h"
#include "tools/dialogs/DlgNewFunction.h"
#include "tools/dialogs/DlgProgressBar.h"
#include "ui/FakeTheme.h"

namespace introduction_test {

namespace {

namespace fs = std::filesystem;
namespace hl = platform::headless;
using zrtools::CDlgNewFunction;

// Runs the introduction and progress windows headless and checks their state, links and pixels.
// The fixture saves plain pictures to a skin folder, enters them in a fake theme and puts the page
// count and links in fake options. Tests change options or settings before Start, which creates
// the window and shows it. They then send clicks, pump messages so that these are handled, and
// read the page, the cursor, the recorded opens or a captured image.
constexpr const wchar_t* Group = L"框架图片资源";

class QuoteOptions : public frametest::FakeGlobalOptionSvc {
public:
    Json::Value quote { Json::objectValue };
    // A key that is not there gives a null value. Testing membership first keeps the lookup from
    // adding an empty member to the options.
    Json::Value GetQuoteOption(const std::wstring& key) override { return quote.isMember(key) ? quote[key] : Json::Value(); }
};

// The buffer starts zeroed, so a window without text gives an empty string. A title beyond 599
// characters would be cut to leave room for the terminator.
std::wstring Title(CWnd& window)
{
    wchar_t text[600] {};
    GetWindowTextW(window.GetSafeHwnd(), text, 600);
    return text;
}

void Pump() { toolstest::PumpThroughFramework(); }

platform::PixelBuffer Solid(int w, int h, std::uint32_t argb)
{
    platform::PixelBuffer image;
    image.width = w;
    image.height = h;
    // Widening the first factor makes the whole product a size_t, so it cannot overflow int.
    image.pixels.assign(static_cast<std::size_t>(w) * h, argb);
    return image;
}

// Three pages (the first black, so that a button's blend shows its own colour) and the four
// buttons, the next one half transparent.
class IntroductionStage : public toolstest::ToolsStage {
protected:
    // The theme and options exist by now, as their member initialisers run before this body.
    IntroductionStage()
    {
        // Picture joins folder and name by plain concatenation, so the closing slash is needed.
        theme->skinPath = platform::Utf8ToWide((root.Root() / "skin").string()) + L"/";
        fs::create_directories(root.Root() / "skin");
        Picture(L"新功能介绍图片1", Solid(40, 30, 0xFF000000));
        Picture(L"新功能介绍图片2", Solid(40, 30, 0xFF00C000));
        Picture(L"新功能介绍图片3", Solid(40, 30, 0xFF0000C0));
        Picture(L"新功能关闭", Solid(27, 21, 0xFFFFFFFF));
        Picture(L"新功能后退", Solid(87, 61, 0xFFFFFFFF));
        Picture(L"新功能前进", Solid(87, 61, 0x80C80000));
        Picture(L"新功能进入", Solid(259, 53, 0xFFFFFFFF));
        options->quote[L"新功能介绍图片数量"] = 3;
        // Pages 1 and 3 get links and page 2 gets none, which gives the tests both cases.
        options->quote[L"新功能介绍图片链接"][L"图1"] = L"https://a.example/";
        options->quote[L"新功能介绍图片链接"][L"图3"] = L"https://c.example/";
        platform::RecordDocumentOpens(true);
        // Throws away opens recorded earlier, so that the first ClickPicture reports only its own.
        platform::TakeRecordedOpens();
    }
    ~IntroductionStage() override
    {
        // The window goes while the theme and options it draws on still exist, and before
        // recording of opens is switched off.
        show.reset();
        platform::RecordDocumentOpens(false);
    }

    // The file is saved first because the Bitmap below is loaded from it. A failed ASSERT leaves
    // only this function: the constructor goes on to the next picture.
    void Picture(const std::wstring& name, const platform::PixelBuffer& image)
    {
        const std::wstring file = theme->skinPath + name + L".png";
        ASSERT_TRUE(platform::SaveImageFile(image, platform::ImageFormat::Png, platform::WideToUtf8(file)));
        theme->skins[Group][name] = name + L".png";
        // The theme loads pictures by their file text.
        theme->bitmaps[name + L".png"] = std::make_unique<Gdiplus::Bitmap>(file.c_str());
    }
    // The reference is good until show is reset or Start is called again.
    CDlgNewFunction& Start()
    {
        show = std::make_unique<CDlgNewFunction>();
        EXPECT_TRUE(show->CreateShow());
        show->ShowWindow(SW_SHOW);
        Pump();
        return *show;
    }
    // Takes the button's place from its window, so it works wherever the dialog put it. The click
    // lands 5 pixels inside the top left corner. Start must have run.
    void Press(int id)
    {
        CRect rect;
        show->GetDlgItem(id)->GetWindowRect(&rect);
        hl::Click(rect.left + 5, rect.top + 5);
        Pump();
    }
    // A click on the picture, away from the buttons.
    std::vector<std::wstring> ClickPicture()
    {
        // The point lies right of the Left button, which ends at x 137, and above the Enter
        // button, which begins at y 810.
        hl::MouseMove(400, 300);
        hl::Click(400, 300);
        Pump();
        return platform::TakeRecordedOpens();
    }

    toolstest::Handle<uitest::FakeThemeSvc> theme { Add<uitest::FakeThemeSvc>() };
    toolstest::Handle<QuoteOptions> options { Add<QuoteOptions>() };
    std::unique_ptr<CDlgNewFunction> show;
};

using Opens = std::vector<std::wstring>;

TEST_F(IntroductionStage, PagesOpenTheirLinksAndStopAtBothEnds)
{
    CDlgNewFunction& s = Start();
    EXPECT_EQ(s.Page(), 1);
    EXPECT_EQ(ClickPicture(), Opens { L"https://a.example/" });

    Press(CDlgNewFunction::LeftId);
    EXPECT_EQ(s.Page(), 1) << "no page before the first";
    Press(CDlgNewFunction::RightId);
    EXPECT_EQ(s.Page(), 2);
    EXPECT_TRUE(s.Link().empty());
    EXPECT_EQ(ClickPicture(), Opens {}) << "a page without a link opens nothing";
    // The pointer moves one pixel on from the last click, so the window gets a new mouse move and
    // sets the cursor for the page now shown.
    hl::MouseMove(401, 301);
    Pump();
    EXPECT_EQ(GetCursor(), LoadCursorW(HINSTANCE(), IDC_ARROW));

    Press(CDlgNewFunction::RightId);
    EXPECT_EQ(s.Page(), 3);
    EXPECT_EQ(ClickPicture(), Opens { L"https://c.example/" });
    hl::MouseMove(402, 302);
    Pump();
    EXPECT_EQ(GetCursor(), LoadCursorW(HINSTANCE(), IDC_HAND));
    Press(CDlgNewFunction::RightId);
    EXPECT_EQ(s.Page(), 3) << "no page past the count";
    EXPECT_EQ(s.Picture(), theme->bitmaps[L"新功能介绍图片3.png"].get());

    Press(CDlgNewFunction::EnterId);
    EXPECT_FALSE(s.IsWindowVisible());
}

TEST_F(IntroductionStage, TheShowCoversTheWorkAreaWithItsButtonsPlacedOnTheScreen)
{
    CDlgNewFunction& s = Start();
    CRect rect;
    s.GetWindowRect(&rect);
    RECT work {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(rect, CRect(work));
    EXPECT_TRUE(GetWindowLongW(s.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(Title(s), L"汀澜大师");
    // Each size is that of the fixture's picture: for Right, 1783 + 87 = 1870 and 509 + 61 = 570.
    // The places are absolute and hold for this headless screen size only.
    const struct {
        int id;
        CRect place;
    } buttons[] = {
        { CDlgNewFunction::CloseId, CRect(1892, 8, 1919, 29) },
        { CDlgNewFunction::LeftId, CRect(50, 509, 137, 570) },
        { CDlgNewFunction::RightId, CRect(1783, 509, 1870, 570) },
        { CDlgNewFunction::EnterId, CRect(830, 810, 1089, 863) },
    };
    for (const auto& b : buttons) {
        s.GetDlgItem(b.id)->GetWindowRect(&rect);
        EXPECT_EQ(rect, b.place) << b.id;
    }
    // Over the black page, a half-transparent red (200, alpha 128) blends to about 100.
    const platform::PixelBuffer shown = hl::CaptureWindow(s.GetSafeHwnd());
    // The pixel is 40 right and 30 down inside the 87 by 61 Right button. Screen coordinates serve
    // for the capture because the window's corner is at the screen's origin.
    const std::uint32_t blended = shown.at(1783 + 40, 509 + 30);
    // 200 * 128 / 255 is 100.4; the tolerance of 2 leaves room for rounding in the blend.
    EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), 100, 2);
    EXPECT_EQ(blended & 0xFFFF, 0u);
    EXPECT_EQ(shown.at(400, 300) & 0xFFFFFF, 0u) << "the page picture stretched over the window";
}

TEST_F(IntroductionStage, TheTitleComesFromTheUserSettings)
{
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Start runs.
    std::ofstream(root.Root() / "Cfg" / "UserSetting.ini") << "[UserInfo]\r\nName=Desk One\r\n";
    EXPECT_EQ(Title(Start()), L"Desk One");
}

TEST_F(IntroductionStage, CountsOfNoneOrAHugeOneOnlyBoundThePages)
{
    // Three presses lead from page 1 to page 4, one past the last picture. The count is only a
    // limit, so its size costs nothing.
    options->quote[L"新功能介绍图片数量"] = 1000000000;
    CDlgNewFunction& s = Start();
    Press(CDlgNewFunction::RightId);
    Press(CDlgNewFunction::RightId);
    Press(CDlgNewFunction::RightId);
    EXPECT_EQ(s.Page(), 4);
    EXPECT_EQ(s.Picture(), nullptr) << "no picture of that page: nothing drawn";
    // The reference s is dead from here on; the second window is reached through none.
    show.reset();

    // With the member gone, GetQuoteOption answers with a null value for the count.
    options->quote.removeMember(L"新功能介绍图片数量");
    CDlgNewFunction& none = Start();
    Press(CDlgNewFunction::RightId);
    EXPECT_EQ(none.Page(), 0) << "no pages: Right goes to page 0";
}

TEST_F(IntroductionStage, TheProgressWindowRecordsPauseAndCancel)
{
    zrtools::CDlgProgressBar bar;
    ASSERT_TRUE(bar.CreateBar());
    bar.ShowWindow(SW_SHOW);
    Pump();
    EXPECT_EQ(Title(bar), L"DownLoad");
    EXPECT_FALSE(bar.m_pauseRequested);
    EXPECT_FALSE(bar.m_cancelRequested);
    EXPECT_TRUE(bar.m_progress.GetSafeHwnd());
    // Built as a real button click: the id in the low word, BN_CLICKED in the high word and the
    // button's handle in lParam. SendMessage returns after the handler has run, so the flags can
    // be read without pumping.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(zrtools::CDlgProgressBar::PauseId, BN_CLICKED),
                    LPARAM(bar.GetDlgItem(zrtools::CDlgProgressBar::PauseId)->GetSafeHwnd().value));
    EXPECT_TRUE(bar.m_pauseRequested);
    EXPECT_FALSE(bar.m_cancelRequested);
    bar.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(bar.m_cancelRequested);
    EXPECT_FALSE(bar.IsWindowVisible()) << "hidden; the browser destroys it";
    EXPECT_TRUE(IsWindow(bar.GetSafeHwnd()));
    // Cancel only hid the window, so it is destroyed here, before the bar object on the stack
    // goes.
    bar.DestroyWindow();
}

}  // namespace

}  // namespace introduction_test
