// The buttons that load one picture per state by name (VKUI_InitBtnWithImage2 over
// CVkImageButton2::LoadImageFile: five states; the password edits' soft keyboard button: three)
// against the staged theme service and the staged default skin: every name the shipped dialogs
// ask for resolves, and the states can be told apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "StagedInstallation.h"
#include "platform/codec.h"
#include "platform/gdiplus.h"
#include "sdk/ui/ThemeValues.h"

namespace {

TEST(StagedImageButtons, EveryStatePictureTheDialogsAskForResolvesAndTheStatesDiffer)
{
    frametest::StagedInstallation installation("frame_staged_image_buttons");
    std::filesystem::create_directory_symlink(std::filesystem::path(VEKO_STAGE_BIN_DIR) / "Skins",
                                              installation.Root() / "bin" / "Skins");
    // The group and image each caller passes; `spliced` buttons are drawn from the picture's four
    // corners, so the picture must be at least as large as the largest of them.
    const struct {
        const wchar_t* group;
        const wchar_t* image;
        bool spliced;
        std::size_t states;
        const char* callers;
    } buttons[] = {
        { L"系统公共", L"直角按钮", true, 5,
          "the screen lock, the password re-check, the alarm lists, the caption dialogs, the number dialogs, the cloud "
          "dialogs" },
        { L"系统公共", L"弹窗按钮", false, 5, "the message box" },
        { L"控件公共", L"预警试听按钮", false, 5, "the arbitrage alarm editor" },
        { L"控件公共", L"软键盘", false, 3, "the screen lock's and the password re-check's password edits" },
        { L"交易", L"交易密码软键盘背景图", false, 3, "the first-generation password edit" },
    };
    const wchar_t* const states[] = { L"-正常态", L"-悬浮态", L"-选中态", L"-焦点态", L"-禁用态" };
    for (const auto& button : buttons) {
        std::set<std::pair<Gdiplus::ARGB, Gdiplus::ARGB>> looks;
        for (std::size_t i = 0; i < button.states; ++i) {
            const std::wstring name = std::wstring(button.image) + states[i];
            SCOPED_TRACE(platform::WideToUtf8(name) + " for " + button.callers);
            Gdiplus::Bitmap* picture = GetSkinImage(button.group, name);
            ASSERT_NE(picture, nullptr);
            ASSERT_GT(picture->GetWidth(), 0u);
            ASSERT_GT(picture->GetHeight(), 0u);
            if (button.spliced) {
                EXPECT_GE(picture->GetWidth(), 200u);
                EXPECT_GE(picture->GetHeight(), 56u);
            }
            // The edge and a point of the face between edge and middle, clear of any glyph.
            Gdiplus::Color edge, face;
            ASSERT_EQ(picture->GetPixel(0, static_cast<INT>(picture->GetHeight()) / 2, &edge), Gdiplus::Ok);
            ASSERT_EQ(picture->GetPixel(2, 2, &face), Gdiplus::Ok);
            EXPECT_EQ(face.GetA(), 255) << "an opaque face";
            looks.insert({ edge.GetValue(), face.GetValue() });
        }
        EXPECT_EQ(looks.size(), button.states) << platform::WideToUtf8(button.image) << ": two states look alike";
    }
}

}  // namespace
