// The shipped default theme as the staged installation serves it: the staged ZRSvc, loaded by the
// kernel's container from a scratch installation with the staged Cfg and skin folder, answers
// every picture, font and colour the login dialog reads; the pictures load with the frames the
// dialog and its buttons cut them into; and the dialog opened over that theme looks as its
// golden shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/KeptServices.h"
#include "../support/LoginShot.h"
#include "../support/StagedInstallation.h"
#include "component/ThisComponent.h"
#include "controls/ZRCtrlsApp.h"
#include "dialog/DlgLogin.h"
#include "kernel/Container.h"
#include "platform/gdiplus.h"
#include "platform/headless.h"
#include "platform/image.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/ui/ThemeValues.h"
#include "templates/LoginTemplates.h"

namespace {

namespace fs = std::filesystem;
using Veko::Utility::Handle;

class StagedTheme : public ::testing::Test {
protected:
    StagedTheme()
    {
        m_installation.Link("libZRSvc.so");
        m_installation.LinkProgramEntry("Skins");
        m_installation.WriteList({});
        Json::Value configuration(Json::objectValue);
        configuration[L"ComponentListFile"] = L"List.xml";
        container = Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
        container->Start();
        // The login library's own copy of the SDK reaches the container through its component.
        component = Handle<Veko::Login::ThisComponent>(
            new Veko::Login::ThisComponent(Handle<Veko::Interface::ContainerI>(container.get())));
    }
    ~StagedTheme() override
    {
        container->Stop();
        logintest::ForgetKeptServices();
        // The login dialog handed the control library this container.
        SetControlsContainer({});
        component = {};
        container = {};
    }

    Handle<Veko::Kernel::Container> container;
    Handle<Veko::Login::ThisComponent> component;

private:
    logintest::StagedInstallation m_installation { "login_staged_theme" };
};

TEST_F(StagedTheme, TheDefaultThemeIsCurrentAndSkinsTheProgramFolder)
{
    const auto theme = Veko::Kernel::GetNamedService<Veko::Interface::ThemeSvcI, L"ThemeSvc">();
    ASSERT_TRUE(theme);
    EXPECT_EQ(*theme->GetCurrentThemeId(), L"default");
    EXPECT_EQ(*theme->GetCurrentSkinPath(), L"Skins\\Default\\");
    EXPECT_EQ(*theme->GetThemeList(), std::vector<std::wstring> { L"default" });
}

// Each picture with the number of equal frames it is cut into side by side.
TEST_F(StagedTheme, EveryPictureOfTheLoginLoadsWithItsFrames)
{
    const struct {
        const wchar_t* group;
        const wchar_t* name;
        unsigned frames;
    } pictures[] = {
        { Veko::Login::LoginSkinGroup, L"行情登录界面", 1 },
        { Veko::Login::LoginSkinGroup, L"行情登录界面关闭按钮", 3 },
        { Veko::Login::LoginSkinGroup, L"行情登录界面登录按钮", 3 },
        { Veko::Login::LoginSkinGroup, L"登录界面账号图标", 1 },
        { Veko::Login::LoginSkinGroup, L"登录界面密码图标", 1 },
        { L"交易", L"交易关闭按钮背景图", 3 },
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(platform::WideToUtf8(picture.name));
        Gdiplus::Bitmap* bitmap = GetSkinImage(picture.group, picture.name);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
        EXPECT_GT(bitmap->GetHeight(), 0u);
        EXPECT_EQ(bitmap->GetWidth() % picture.frames, 0u);
        // The login button and the clear button load their strips by file path.
        const std::wstring file = GetSkinFilePath(picture.group, picture.name);
        EXPECT_TRUE(fs::is_regular_file(platform::ToFileSystemPath(platform::JoinPath(platform::GetProgramFolder(), file))))
            << platform::WideToUtf8(file);
    }
    // The background sets the dialog's height; the icons fit the inputs' rows.
    EXPECT_EQ(GetSkinImage(Veko::Login::LoginSkinGroup, L"行情登录界面")->GetHeight(), 322u);
    EXPECT_LE(GetSkinImage(Veko::Login::LoginSkinGroup, L"登录界面账号图标")->GetHeight(), 16u);
    EXPECT_EQ(GetSkinImage(Veko::Login::LoginSkinGroup, L"没有的图片"), nullptr);
}

TEST_F(StagedTheme, TheLoginFontsAndTheBorderColourAreThere)
{
    for (const wchar_t* name : { L"登录界面选项文字字体", L"登录界面登录按钮文字字体", L"登录界面标题文字字体", L"通用中汉字",
                                 L"通用文字字体" }) {
        LOGFONTW font {};
        EXPECT_TRUE(GetThemeFont(font, name)) << platform::WideToUtf8(name);
        EXPECT_LT(font.lfHeight, 0) << platform::WideToUtf8(name);
    }
    LOGFONTW login {};
    ASSERT_TRUE(GetThemeFont(login, L"登录界面登录按钮文字字体"));
    EXPECT_EQ(std::wstring(login.lfFaceName), L"微软雅黑");
    EXPECT_EQ(login.lfHeight, -16);
    COLORREF border = 0;
    ASSERT_TRUE(GetThemeColor(border, L"弹窗边框颜色"));
    EXPECT_EQ(border, RGB(0x2A, 0x5A, 0x9A));
}

TEST_F(StagedTheme, TheLoginDialogLooksAsTheShippedThemeDrawsIt)
{
    container->SetJPathValue(L"jpath://KRLP/Veko/Product/Info/Version", Json::Value(L"1.0.0.1"));
    Veko::Login::CDlgLogin dialog;
    const platform::PixelBuffer shot = logintest::ShotOfStartedDialog(dialog);
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(shot.height, 322);
    logintest::ExpectShotLikeGolden(shot, "login_dialog_shipped.png");
}

}  // namespace
