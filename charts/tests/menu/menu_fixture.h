// A menu's world for the tests: the headless screen, a theme with plain colours and the staged
// installation's menu pictures, an owner window and a record of every callback.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "charts/menu/MenuKeyboard.h"
#include "charts/menu/MenuWnd.h"
#include "golden_sample.h"
#include "platform/format.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "ui/FakeTheme.h"

namespace menutest {

namespace hl = platform::headless;

struct Call {
    char kind;  // 'k' item click, 'c' command, 'x' close button
    int id;
    int data;
    HWND owner;
};

inline std::wstring Hex(COLORREF color)
{
    return platform::FormatW(L"0x%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
}

// The staged installation's program folder, where the default skin's menu pictures are.
inline std::wstring StagedProgramFolder()
{
    const char* stage = std::getenv("VEKO_STAGE_DIR");
    return stage ? (std::filesystem::path(stage) / "bin").wstring() : std::wstring();
}

class MenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        hl::SetMonitors({});
        // The module's own keyboard: every key held back.
        SetMenuKeyboardPolicy({});
        stage.AddRegistry();
        stage.AddTheme();
        Color(L"Wnd自绘菜单背景色1", RGB(250, 250, 250));
        Color(L"Wnd自绘菜单背景色2", RGB(232, 236, 242));
        Color(L"Wnd自绘菜单边框线", RGB(150, 150, 160));
        Color(L"Wnd自绘菜单文字色", RGB(20, 20, 20));
        Color(L"Wnd自绘菜单选中色", RGB(200, 225, 250));
        Color(L"Wnd自绘菜单分割线", RGB(180, 180, 180));
        stage.theme->items[L"Font"][L"Wnd自绘菜单字体"] = { { L"字体", L"Tahoma" }, { L"大小", L"-12" } };
        stage.theme->skinPath = L"\\Skins\\Default\\";
        platform::SetProgramFolderForTesting(StagedProgramFolder());
        LoadMenuTheme(true);
        ASSERT_TRUE(owner.CreateEx(0, AfxDefaultWndClass(), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 600, 400,
                                   300, HWND(), HMENU()));
        ::SetFocus(owner.GetSafeHwnd());
        // The pointer starts off every menu and the owner, wherever the test before left it.
        hl::MouseMove(20, 700);
        hl::PumpUntilIdle();
    }
    void TearDown() override
    {
        CMenuWnd::CloseActiveMenu();
        owner.DestroyWindow();
        hl::PumpUntilIdle();
        platform::SetProgramFolderForTesting(L"");
        hl::SetMonitors({});
    }

    void Color(const wchar_t* name, COLORREF value) { stage.theme->items[L"Color"][name] = { { L"Color", Hex(value) } }; }

    // Callbacks that record into `calls`; the item click asks to close when `closeOnClick`.
    void Record(CMenuWnd& menu)
    {
        menu.SetCallbacks([this](int id, int data, bool* close) {
            calls.push_back({ 'k', id, data, HWND() });
            *close = closeOnClick;
        },
                          [this](int id, int data, HWND owner) { calls.push_back({ 'c', id, data, owner }); },
                          [this](int id, int data, int, bool* remove) {
                              calls.push_back({ 'x', id, data, HWND() });
                              *remove = removeOnClose;
                          });
    }
    std::vector<Call> CallsOf(char kind) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }

    // A plain item of the given height.
    static void Add(CMenuWnd& menu, int id, int height = 24, BYTE flags = 0, BYTE check = 0, const wchar_t* text = nullptr)
    {
        const std::wstring name = text ? text : L"项目" + std::to_wstring(id);
        menu.AppendItem(0, name.c_str(), id, id * 10, false, flags, height, 0, check, 0, nullptr, nullptr);
    }

    static RECT WindowRect(const CMenuWnd& menu)
    {
        RECT r {};
        ::GetWindowRect(menu.GetSafeHwnd(), &r);
        return r;
    }
    // The centre of item i on the screen.
    static POINT ItemPoint(const CMenuWnd& menu, size_t i)
    {
        const RECT& r = menu.GetItems().at(i).rect;
        POINT pt { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        ::ClientToScreen(menu.GetSafeHwnd(), &pt);
        return pt;
    }
    static void Move(POINT pt)
    {
        hl::MouseMove(pt.x, pt.y);
        hl::PumpUntilIdle();
    }
    static void Click(POINT pt)
    {
        hl::MouseMove(pt.x, pt.y);
        hl::PumpUntilIdle();
        hl::MouseDown(pt.x, pt.y);
        hl::MouseUp(pt.x, pt.y);
        hl::PumpUntilIdle();
    }

    uitest::ContainerStage stage;
    CWnd owner;
    std::vector<Call> calls;
    bool closeOnClick { false };
    bool removeOnClose { false };
};

// Compares the window with the kept picture `name` (VEKO_UPDATE_GOLDEN=1 keeps it anew); a
// copy goes to the temporary folder for a look.
inline void ExpectLikeKept(HWND hwnd, const std::string& name)
{
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(hwnd);
    hl::CaptureWindowToPng(hwnd, (std::filesystem::temp_directory_path() / name).string());
    const std::string golden = std::string(MENU_GOLDEN_DIR) + "/" + name;
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(MENU_GOLDEN_DIR);
        ASSERT_TRUE(hl::CaptureWindowToPng(hwnd, golden));
    }
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

}  // namespace menutest
