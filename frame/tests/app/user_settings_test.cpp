// The user's display settings from "UserSetting.ini", with the product's display name from
// the installation's "Frame.ini".
#include <gtest/gtest.h>

#include "FrameFakes.h"
#include "HeadlessEnvironment.h"
#include "frame/app/FrameUserSettings.h"
#include "frame/app/InstallSettings.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"

namespace {

using frametest::InstallRoot;

void UseDpi(int dpi)
{
    platform::headless::SetScreenDpi(dpi);
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
}

class UserSettings : public testing::Test {
protected:
    ~UserSettings() override { UseDpi(96); }

    FrameUserSettings Load()
    {
        FrameUserSettings settings;
        LoadUserSettings(settings);
        return settings;
    }

    InstallRoot root { "frame_settings" };
};

TEST(ParseWebMenuItem, SplitsAtTheFirstColon)
{
    const struct {
        std::wstring value;
        bool answer;
        std::wstring name, url;
    } cases[] = {
        { L"A:x", true, L"A", L"x" },
        { L"资讯:http://h/p?a=1", true, L"资讯", L"http://h/p?a=1" },
        { L"A:B:C", true, L"A", L"B:C" },
        { L":x", true, L"", L"x" },
        { L"nocolon", false, L"-", L"" },
    };
    for (const auto& c : cases) {
        WebMenuItem item;
        EXPECT_EQ(ParseWebMenuItem(item, c.value), c.answer) << c.value;
        EXPECT_EQ(item.Name, c.name) << c.value;
        EXPECT_EQ(item.URL, c.url) << c.value;
    }
}

TEST_F(UserSettings, WebItemsEndAtTheFirstEmptyValue)
{
    root.Write("Cfg/UserSetting.ini", "[Web]\nMenuName=网站\nWeb1=A:x\nWeb2=nocolon\nWeb3=\nWeb4=B:y\n");
    const FrameUserSettings settings = Load();
    EXPECT_EQ(settings.MenuName, L"网站");
    ASSERT_EQ(settings.webMenuItems.size(), 2u);
    EXPECT_EQ(settings.webMenuItems[0].Name, L"A");
    EXPECT_EQ(settings.webMenuItems[0].URL, L"x");
    EXPECT_EQ(settings.webMenuItems[1].Name, L"-");
    EXPECT_EQ(settings.webMenuItems[1].URL, L"");
}

TEST_F(UserSettings, WidthsAreReadOnlyWhenTheirTextIsShownAndScaled)
{
    root.Write("Cfg/UserSetting.ini",
               "[UserInfo]\nName=张三\nShowName=0\nNameWidth=300\ntelephone=123\ncompany=公司\nUserWeb=w\n"
               "[Parameter]\nCaption=标题\nShowCaption=1\nCaptionWidth=200\n[Web]\nMenuNameWidth=50\n");
    UseDpi(144);
    const FrameUserSettings settings = Load();
    EXPECT_EQ(settings.Name, L"张三");
    EXPECT_FALSE(settings.ShowName);
    EXPECT_EQ(settings.NameWidth, 0) << "not read while the name is hidden";
    EXPECT_TRUE(settings.ShowCaption);
    EXPECT_EQ(settings.CaptionWidth, 300);
    EXPECT_EQ(settings.MenuNameWidth, 75);
    EXPECT_EQ(settings.Caption, L"标题");
    EXPECT_EQ(settings.telephone, L"123");
    EXPECT_EQ(settings.company, L"公司");
    EXPECT_EQ(settings.UserWeb, L"w");

    UseDpi(120);
    EXPECT_EQ(Load().MenuNameWidth, 62) << "truncated toward zero";
}

TEST_F(UserSettings, WithoutTheFileTheDefaultsHoldAndTheNameIsTheProducts)
{
    root.Write("Cfg/Frame.ini", "[Product]\nDisplayName=汀澜大师\n");
    root.Write("Cfg/UserSetting.ini", "[UserInfo]\nShowName=1\n");
    FrameUserSettings settings = Load();
    EXPECT_EQ(settings.Name, L"汀澜大师");
    EXPECT_EQ(settings.NameWidth, 180);
    EXPECT_EQ(settings.CaptionWidth, 0);
    EXPECT_EQ(settings.MenuNameWidth, 50);

    std::filesystem::remove(root.Root() / "Cfg/UserSetting.ini");
    settings.webMenuItems.push_back({ L"old", L"" });
    LoadUserSettings(settings);
    EXPECT_EQ(settings.Name, L"汀澜大师");
    EXPECT_FALSE(settings.ShowName);
    EXPECT_EQ(settings.NameWidth, 0);
    EXPECT_TRUE(settings.webMenuItems.empty()) << "a load starts afresh";
    EXPECT_EQ(settings.Caption, L"");
}

TEST_F(UserSettings, InstallSettingsAreEmptyWithoutTheirFile)
{
    EXPECT_EQ(GetProductDisplayName(), L"");
    EXPECT_EQ(GetWebLinkAccessSalt(), L"");
    root.Write("Cfg/Frame.ini", "[WebLink]\nAccessSalt=0123456789abcdef\n");
    EXPECT_EQ(GetWebLinkAccessSalt(), L"0123456789abcdef");
}

}  // namespace
