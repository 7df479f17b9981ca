// The login dialog's world in a test: the login stage's container and fakes, the real login
// service, a server manager that knows one server, global options that keep what is stored,
// a frame without a main window, and a theme with pictures the test draws.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "../support/BusinessFakes.h"
#include "../support/LoginStage.h"
#include "../support/ModalScript.h"
#include "FakeTheme.h"
#include "dialog/DlgLogin.h"
#include "dialog/SecondComponentList.h"
#include "platform/gdiplus.h"
#include "platform/headless.h"
#include "platform/image.h"
#include "platform/windlg.h"
#include "sdk/component/UIFrameI.h"
#include "service/LoginDialogRunner.h"
#include "service/LoginInterface.h"

namespace logintest {

// One quote server, "测试服务器" at 127.0.0.1:7709.
class OneServer : public FakeServers {
public:
    std::int32_t GetRTDataServer(const std::wstring& identity, Json::Value& out) override
    {
        asked.push_back(identity);
        if (refuse) return -1;
        out = Json::Value(Json::objectValue);
        out[L"Identity"] = identity.empty() ? L"127.0.0.1:7709" : identity;
        out[L"Name"] = L"测试服务器";
        out[L"Address"] = L"127.0.0.1";
        return 0;
    }
    std::vector<std::wstring> asked;
    bool refuse { false };
};

// A store replaces the whole tree, so reads see the last one; the second argument is dropped.
// Tests also fill tree directly to set options before the dialog opens.
class KeptOptions : public FakeGlobalOptions {
public:
    void SetOptions(const Json::Value& options, const Json::Value&) override
    {
        tree = options;
        ++stores;
    }
    int stores { 0 };
};

// Running the frame and posting to it do nothing here. A test that needs a running main frame sets
// mainWindow to a window of its own and clears it again before that window goes, since the handle
// is not owned.
class NoMainFrame : public Veko::Kernel::ServiceInterface, public Veko::Interface::UIFrameI {
public:
    NoMainFrame() : ServiceInterface(L"Veko.Platform.Service.UIFrame", 1) {}
    void RunMainFrame(const std::map<std::wstring, std::wstring>&) override {}
    void PostDeferredCall(std::uint32_t) override {}
    HWND GetMainWnd() override { return mainWindow; }
    HWND mainWindow {};
};

// A container whose second-list load runs what the test gives, with the callback.
class ListContainer : public StageContainer {
public:
    // Notes the file before running load on the caller's stack, so load already finds its own
    // entry in lists. With no load set, the callback is not called.
    void LoadComponentList(const std::wstring& file, LoadCallback callback) override
    {
        lists.push_back(file);
        if (load) load(callback);
    }
    std::vector<std::wstring> lists;
    std::function<void(LoadCallback)> load;
};

class DialogStage : public LoginStage {
protected:
    // The login service is added last and started once its neighbours are in the container. The
    // theme is left out: a test that wants pictures calls AddTheme before it runs the dialog.
    DialogStage()
    {
        AddCentres();
        Add(sessions);
        Add(oneServer);
        Add(options);
        Add(frame);
        Add(login);
        login->OnStart();
        // This state outlives a single stage, so it is reset at both ends; a list loaded by one
        // test would otherwise count as loaded in the next.
        Veko::Login::SecondComponentListState() = Veko::Login::SecondListNotLoaded;
        platform::headless::SetUnattended(false);
        platform::ClearDialogAnswers();
    }
    ~DialogStage() override
    {
        // Runs before the members and the base are destroyed, so login stops while its neighbours
        // still exist.
        login->OnStop();
        Remove(login);
        Veko::Login::SecondComponentListState() = Veko::Login::SecondListNotLoaded;
        platform::ClearDialogAnswers();
    }

    // Pictures of the theme group "行情登录", drawn in flat colours, and the theme's fonts.
    void AddTheme()
    {
        const fs::path skins = root / "skins";
        fs::create_directories(skins);
        theme->skinPath = platform::Utf8ToWide(skins.string()) + L"/";
        Picture(L"行情登录界面", 283, 322, RGB(36, 92, 170));
        // A strip: 54 pixels make three thirds of 18, and the 768 of the login button make three
        // of 256.
        Picture(L"行情登录界面关闭按钮", 54, 18, RGB(200, 60, 60));
        Picture(L"登录界面账号图标", 18, 18, RGB(90, 90, 90));
        Picture(L"登录界面密码图标", 18, 18, RGB(140, 140, 140));
        Picture(L"行情登录界面登录按钮", 768, 32, RGB(30, 120, 230));
        const auto font = [&](const wchar_t* name, const wchar_t* size) {
            theme->items[L"Font"][name] = { { L"字体", L"宋体" }, { L"大小", size } };
        };
        font(L"登录界面选项文字字体", L"-12");
        font(L"登录界面登录按钮文字字体", L"-16");
        font(L"登录界面标题文字字体", L"-18");
        theme->items[L"Color"][L"弹窗边框颜色"] = { { L"Color", L"0x2060A0" } };
        Add(theme);
    }
    // Needs the skins folder, which AddTheme creates first. The name leads to the file and the
    // file to its bitmap.
    void Picture(const std::wstring& name, int width, int height, COLORREF color)
    {
        const std::wstring file = name + L".png";
        platform::PixelBuffer pixels { width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height) };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Frames of a strip get lighter from left to right, so that states differ.
                const int shade = (x * 3 / width) * 30 + y * 40 / height;
                // In the 54 by 18 strip, x = 40 and y = 9 give a shade of 2 * 30 + 20 = 80, so a
                // red of 200 would be 280 and is held at 255 instead of spilling into the next
                // channel.
                const auto c = [&](int v) { return static_cast<std::uint32_t>(std::min(255, v + shade)); };
                // COLORREF has red in its lowest byte, while these pixels have it in bits 16 to
                // 23, so the channels are taken apart and placed anew under a full alpha.
                pixels.pixels[static_cast<std::size_t>(y) * width + x] =
                    0xFF000000u | c(GetRValue(color)) << 16 | c(GetGValue(color)) << 8 | c(GetBValue(color));
            }
        const std::string path = (root / "skins" / platform::WideToUtf8(file)).string();
        platform::SaveImageFile(pixels, platform::ImageFormat::Png, path);
        theme->skins[L"行情登录"][name] = file;
        // Loaded back from the file just written, so the save has to come first.
        theme->bitmaps[file] = std::make_unique<Gdiplus::Bitmap>(platform::Utf8ToWide(path).c_str());
    }

    Handle<OneServer> oneServer { new OneServer };
    Handle<KeptOptions> options { new KeptOptions };
    Handle<NoMainFrame> frame { new NoMainFrame };
    Handle<Veko::Login::LoginInterface> login { new Veko::Login::LoginInterface };
    Handle<uitest::FakeThemeSvc> theme { new uitest::FakeThemeSvc };
};

}  // namespace logintest
