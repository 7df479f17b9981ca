// The strategy windows' tests: the headless screen with the grid's test skin, the staged platform
// services in an installation of the program's own (with the close button's strip), a host
// window as the frame's main window (a fake frame service), and the process's manager over a
// catalogue of test strategies.
#pragma once

#include <gtest/gtest.h>

#include "ManageInstallation.h"
#include "StrategyTestKit.h"
#include "controls/VekoGrid.h"
#include "frame_fake.h"
#include "manage/strategy/StrategyInst.h"
#include "manage/strategywin/DlgStrategyMgr.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "veko_grid_fixture.h"

namespace strategytest {

namespace hl = platform::headless;

// The user's input at client points of a window, delivered before it returns.
inline POINT ScreenPoint(HWND window, int x, int y)
{
    POINT p { x, y };
    ::ClientToScreen(window, &p);
    return p;
}
inline void MoveTo(HWND window, int x, int y)
{
    const POINT p = ScreenPoint(window, x, y);
    hl::MouseMove(p.x, p.y);
    hl::PumpUntilIdle();
}
inline void PressAt(HWND window, int x, int y)
{
    MoveTo(window, x, y);
    const POINT p = ScreenPoint(window, x, y);
    hl::MouseDown(p.x, p.y);
    hl::PumpUntilIdle();
}
inline void ReleaseAt(HWND window, int x, int y)
{
    MoveTo(window, x, y);
    const POINT p = ScreenPoint(window, x, y);
    hl::MouseUp(p.x, p.y);
    hl::PumpUntilIdle();
}
inline void ClickAt(HWND window, int x, int y)
{
    PressAt(window, x, y);
    ReleaseAt(window, x, y);
}

// A main window, published as the frame's, for the dialogs' parents. One frame service for the
// program, registered once: the service getters keep what they found while the container runs.
class MainWindow {
public:
    MainWindow()
    {
        window.CreateEx(0, AfxDefaultWndClass(), L"main", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, HWND(), HMENU());
        Frame()->main = window.m_hWnd;
    }
    ~MainWindow()
    {
        Frame()->main = HWND();
        window.DestroyWindow();
        hl::PumpUntilIdle();
    }

    static frametest::FakeFrame* Frame()
    {
        static frametest::FakeFrame* const frame = [] {
            auto* made = new frametest::FakeFrame();
            made->SetNoDelete(true);
            GetAPIMgr()->RegisterAPI(Veko::Utility::Handle<frametest::FakeFrame>(made));
            return made;
        }();
        return frame;
    }

    CWnd window;
};

// The installation's strip, catalogue (X, a chart strategy G, and B built in, each with a
// recording factory; one catalogue for the program, which the file cache keeps) and an empty
// store, and the process's manager started over them.
class WindowInstallation {
public:
    explicit WindowInstallation(bool withStrip = true)
    {
        vekogridtest::InstallSkinOnce();
        const fs::path root = managetest::ManageInstallation::Get().Root();
        const fs::path skin = root / "bin" / "Skins" / "black_black" / "linekits";
        fs::remove_all(skin);
        if (withStrip) {
            fs::create_directories(skin);
            const fs::path staged = fs::path(VEKO_STAGE_BIN_DIR) / "Skins" / "black_black" / "linekits";
            for (const auto& entry : fs::directory_iterator(staged)) fs::copy_file(entry.path(), skin / entry.path().filename());
        }
        WriteJson(root / "Cfg" / "Strategy" / "stgyCfg.json",
                  Catalogue({ CatalogueGroup(L"示例", { CatalogueItem(L"X", 1), CatalogueItem(L"G", 2, 1) }),
                              CatalogueGroup(L"内置策略分组", { CatalogueItem(L"B", 9) }) }));
        if (const auto databases = Veko::Kernel::GetNamedService<Veko::Interface::DatabaseServiceI, L"Database">())
            if (const auto store = databases->OpenStorage(L"StrategyMgr")) store->Clear();
        manager = StrategyManager::Instance();
        for (const wchar_t* strategy : { L"X", L"G", L"B" }) calls.push_back(RegisterRecording(*manager, strategy));
        manager->InitStrategyManager();
    }
    ~WindowInstallation()
    {
        Veko::Strategy::ReleaseStrategyManager();
        platform::ClearDialogAnswers();
        hl::PumpUntilIdle();
    }

    std::shared_ptr<StrategyManager> manager;
    std::vector<std::shared_ptr<StrategyCalls>> calls;
};

}  // namespace strategytest
