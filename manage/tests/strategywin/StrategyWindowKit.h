// The strategy windows' tests: the headless screen with the grid's test skin, the staged platform
// services in an installation of the program's own (with the close button's strip), a host
// window as the frame's main window (a fake frame service), and the process's manager over a
// catalogue of test strategies.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ManageInstallation.h"
#include "NullAdvanceData.h"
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
#include "sdk/files/JsonFile.h"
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

// The advanced data service of the dialogs' tests: "rb2705.SHFE" names an instrument of the
// market 2000, nothing else does. One for the program, registered once, like the frame.
class CodeParsing : public chartstest::NullAdvanceData {
public:
    STKPTR ParseCodeWithSuffix(const std::wstring& text) override
    {
        return text == L"rb2705.SHFE" ? STKPTR(2000, L"rb2705") : STKPTR();
    }

    static void RegisterOnce()
    {
        static const bool registered = [] {
            auto* made = new CodeParsing();
            made->SetNoDelete(true);
            return GetAPIMgr()->RegisterAPI(Veko::Utility::Handle<CodeParsing>(made)), true;
        }();
        (void)registered;
    }
};

// Plays the user of the modal dialogs that run while it lives: each idle turn of a modal loop
// runs the next step with that dialog's window. A step that leaves its dialog open lets the
// next step come at the dialog's next idle turn; a step ends a dialog by posting its command.
class ModalPlayer {
public:
    using Step = std::function<void(HWND dialog)>;
    static constexpr UINT NextStep = WM_APP + 0x5E1;

    explicit ModalPlayer(std::vector<Step> steps) : m_steps(std::move(steps)), m_wasUnattended(hl::IsUnattended())
    {
        hl::SetUnattended(false);
        m_spy = hl::AddMessageSpy([this](const hl::SpyRecord& record) {
            if (record.message != WM_KICKIDLE || record.lParam != 0 || m_steps.empty() || m_inStep) return;
            const Step step = m_steps.front();
            m_steps.erase(m_steps.begin());
            ++m_ran;
            m_inStep = true;
            step(record.hwnd);
            m_inStep = false;
            if (!m_steps.empty() && ::IsWindow(record.hwnd)) ::PostMessageW(record.hwnd, NextStep, 0, 0);
        });
    }
    ~ModalPlayer()
    {
        hl::RemoveMessageSpy(m_spy);
        hl::SetUnattended(m_wasUnattended);
    }
    int Ran() const { return m_ran; }
    bool Done() const { return m_steps.empty(); }

private:
    std::vector<Step> m_steps;
    bool m_wasUnattended { false };
    bool m_inStep { false };
    int m_spy { 0 };
    int m_ran { 0 };
};

inline void PostCommand(HWND dialog, int id) { ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

inline std::wstring WindowTextOf(HWND window)
{
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// `count` periods, the twelfth the day ("KLine_Day", "日线"), the others "P<n>", "周期<n>".
inline Json::Value PeriodFile(std::size_t count)
{
    Json::Value file(Json::objectValue);
    Json::Value& list = file[L"PeriodList"] = Json::Value(Json::arrayValue);
    for (std::size_t i = 0; i < count; ++i) {
        Json::Value period(Json::objectValue);
        period[L"Type"] = i == 11 ? std::wstring(L"KLine_Day") : L"P" + std::to_wstring(i);
        period[L"Name"] = i == 11 ? std::wstring(L"日线") : L"周期" + std::to_wstring(i);
        list.append(std::move(period));
    }
    return file;
}

// The installation's strip, catalogue and periods (sixteen by default) and an empty store, and
// the process's manager started over them. The catalogue: 示例 with X (a background strategy
// described "abc") and G (a chart strategy), 图表 with the chart strategy H alone, and B built in
// (described "built-in"); X, G and B have recording factories.
class WindowInstallation {
public:
    explicit WindowInstallation(bool withStrip = true, std::size_t periods = 16)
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
        Json::Value x = CatalogueItem(L"X", 1);
        x[L"Desc"][L"Text"] = L"abc";
        Json::Value b = CatalogueItem(L"B", 9);
        b[L"Desc"][L"Text"] = L"built-in";
        fs::create_directories(root / "Cfg" / "Strategy");
        // Through the file cache's own writer: a rename, so a cached copy is read again.
        Veko::Utility::WriteJsonFile(Wide(root / "Cfg" / "Strategy" / "stgyCfg.json"),
                                     Catalogue({ CatalogueGroup(L"示例", { x, CatalogueItem(L"G", 2, 1) }),
                                                 CatalogueGroup(L"图表", { CatalogueItem(L"H", 3, 1) }),
                                                 CatalogueGroup(L"内置策略分组", { b }) }),
                                     {});
        Veko::Utility::WriteJsonFile(Wide(root / "Cfg" / "Strategy" / "periodcfg.json"), PeriodFile(periods), {});
        CodeParsing::RegisterOnce();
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
