// Pictures that windows load by the file the theme names, against the staged default theme and
// skin, with the current folder somewhere else than the program folder, as when the demo or a
// user's desktop starts the program: the theme writes its skin folder relative to the program
// folder and with '\', so a loader handed that text as it stands finds nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "FreshTempPath.h"
#include "StagedInstallation.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VkImageButton.h"
#include "frame/bars/DlgFunctionTree.h"
#include "frame/panels/DlgBlockTree.h"
#include "platform/atlimage.h"
#include "platform/headless.h"
#include "platform/image.h"

namespace {

namespace fs = std::filesystem;
namespace hl = platform::headless;

class StagedSkinPictures : public testing::Test {
protected:
    StagedSkinPictures()
    {
        fs::create_directory_symlink(fs::path(VEKO_STAGE_BIN_DIR) / "Skins", installation.Root() / "bin" / "Skins");
        fs::create_directories(elsewhere);
        previousFolder = fs::current_path();
        fs::current_path(elsewhere);
        host = ::CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 600, HWND(), HMENU(),
                                 HINSTANCE(), nullptr);
    }
    ~StagedSkinPictures() override
    {
        if (host) ::DestroyWindow(host);
        fs::current_path(previousFolder);
        std::error_code ignored;
        fs::remove_all(elsewhere, ignored);
    }

    static platform::PixelBuffer SkinPicture(const char* group, const char* file)
    {
        return platform::LoadImageFile((fs::path(VEKO_STAGE_BIN_DIR) / "Skins" / "Default" / group / file).string());
    }

    frametest::StagedInstallation installation { "frame_staged_skin_pictures" };
    const fs::path elsewhere { frametest::FreshTempPath("frame_staged_skin_elsewhere") };
    fs::path previousFolder;
    HWND host {};
};

TEST_F(StagedSkinPictures, TheNavigationTreesShowTheSkinsIcons)
{
    ASSERT_NE(fs::current_path(), installation.Root() / "bin");
    const platform::PixelBuffer strip = SkinPicture("导航栏", "树图标.png");
    ASSERT_GE(strip.width, 20 * 5) << "the skin's strip holds the trees' five 20-pixel icons";
    const int icons = strip.width / 20;

    CDlgFunctionTree functions;
    ASSERT_TRUE(functions.Create(CWnd::FromHandle(host)));
    EXPECT_EQ(functions.TreeImages().GetImageCount(), icons);
    for (CTreeCtrl* tree : { &functions.VarietyTree(), &functions.IndicatorTree(), &functions.NewsTree() })
        EXPECT_EQ(tree->GetImageList(TVSIL_NORMAL), &functions.TreeImages());

    CDlgBlockTree blocks;
    ASSERT_TRUE(blocks.Create(CWnd::FromHandle(host)));
    CImageList* images = blocks.Tree().GetImageList(TVSIL_NORMAL);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetImageCount(), icons);

    functions.DestroyWindow();
    blocks.DestroyWindow();
    hl::PumpUntilIdle();
}

// The trade group's pictures go through the control library's loaders: the close button strip
// of the function tree (as of the speed test) and the five-range arrows, a bitmap file.
TEST_F(StagedSkinPictures, TheTradeGroupsPicturesReachTheControlLibrarysLoaders)
{
    const platform::PixelBuffer closeStrip = SkinPicture("交易", "清除按钮.png");
    ASSERT_FALSE(closeStrip.empty());
    CDlgFunctionTree functions;
    ASSERT_TRUE(functions.Create(CWnd::FromHandle(host)));
    const CImage* close = functions.CloseButton().GetImage();
    ASSERT_NE(close, nullptr) << "the close button shows no picture";
    EXPECT_EQ(close->GetWidth(), closeStrip.width);
    EXPECT_EQ(close->GetHeight(), closeStrip.height);
    functions.DestroyWindow();

    CVKTCtrlConfig::Load();
    for (HBITMAP arrow : { CVKTCtrlConfig::m_sh5BuySelArrowUp, CVKTCtrlConfig::m_sh5BuySelArrowDown }) {
        BITMAP info {};
        ASSERT_TRUE(arrow) << "a five-range arrow is missing";
        ASSERT_NE(::GetObjectW(arrow, sizeof(info), &info), 0);
        EXPECT_GT(info.bmWidth, 0);
        EXPECT_GT(info.bmHeight, 0);
    }
    hl::PumpUntilIdle();
}

}  // namespace
