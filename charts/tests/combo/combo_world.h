// The multi-stock window's test world: the chart stage (theme, normal centre, option service)
// made once with the process's UI property manager and message agent, a recording
// content-window service with the frame's test window kit as its provider ("TrendChart",
// "KLineChart" and "ItemInfo" scripted with windows of their own that know their rectangle),
// a host window at (100, 100) of the screen, and the window under test. Test thread only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWindowsLibrary.h"
#include "charts/buttonbar/DlgButtonBar.h"
#include "charts/combo/MulComboUI.h"
#include "charts/combo/WMultiStockCombo.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"

namespace combo_world {

namespace hl = platform::headless;
using frametest::RecordedWindowI;
using frametest::TestWindowsLibrary;
using frametest::WindowCall;
using frametest::WindowScript;
using zrgraph::CWMultiStockCombo;
using zrgraph::TextParams;
using WindowHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;

// Stage gives these two to the theme as the background and boundary colours, so a pixel read back
// with PixelAt can be compared with them directly.
inline constexpr COLORREF Background = RGB(10, 20, 30);
inline constexpr COLORREF Boundary = RGB(200, 0, 0);
inline constexpr int HostX = 100;
inline constexpr int HostY = 100;

// Built on the first call and kept for the whole process, never deleted. Whatever a test leaves in
// the options tree, the recorded posts or the settings is therefore still there for the next test,
// which is why ComboTest resets them.
inline chartstest::ChartStage& Stage()
{
    static chartstest::ChartStage* const stage = [] {
        // Set before the stage or a window is made, so that creation already runs headless; the
        // last argument overwrites a value inherited from the environment.
        setenv("VEKO_HEADLESS", "1", 1);
        // A fixed 96 DPI, the 100% scale, keeps pixel positions and font sizes the same on every
        // machine.
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
        auto* made = new chartstest::ChartStage(chartstest::FolderWorld {});
        made->Color(L"背景色", Background);
        made->Color(L"分界线颜色", Boundary);
        made->Font(L"通用小汉字", L"DejaVu Sans", 12);
        GetWndMsgAgent();
        GetUIPropertyMgr();
        return made;
    }();
    // Current() runs on every call of Stage(), not only on the one that builds the stage.
    return stage->Current();
}

inline COLORREF PixelAt(const platform::PixelBuffer& picture, int x, int y)
{
    // Rows lie one after another, so the index is y * width + x. at() throws beyond the end of the
    // buffer, but an x past the width lands in the next row without an error.
    const std::uint32_t p = picture.pixels.at(static_cast<size_t>(y * picture.width + x));
    // The buffer holds red in bits 16 to 23, while a COLORREF has red in its lowest byte, so the
    // channels are taken apart and packed again: 0x0A141E gives RGB(10, 20, 30), which equals
    // Background.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// {key: value}.
inline Json::Value Member(const std::wstring& key, const Json::Value& value)
{
    Json::Value object(Json::objectValue);
    object[key] = value;
    return object;
}

// Records what reaches it.
class HostWindow : public CWnd {
public:
    std::vector<UINT> messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Messages below WM_USER, such as WM_SIZE or WM_PAINT, are not listed, so that a test sees
        // just the application's own. The base class still gets all of them.
        if (message >= WM_USER) messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The window's seams of later operations, recorded.
class TestedCombo : public CWMultiStockCombo {
public:
    using CWMultiStockCombo::CWMultiStockCombo;
    std::vector<int> activated;
    std::vector<std::pair<int, Json::Value>> queued;
    std::vector<Json::Value> done, cycleChanges;
    int undos { 0 };
    // The window's own SetActiveCell runs too.
    bool activeCellThrough { false };
    // The window's own Do, OnQueuedMsg, ChangeViewCycle and UndoView run too.
    bool commandsThrough { false };

    // The index is recorded before the flag is looked at, so a test can see the request even when
    // the window's own code does not run. With the flag off the active cell stays as it was.
    void SetActiveCell(int index) override
    {
        activated.push_back(index);
        if (activeCellThrough) CWMultiStockCombo::SetActiveCell(index);
    }
    void OnQueuedMsg(int number, const Json::Value& value) override
    {
        queued.emplace_back(number, value);
        if (commandsThrough) CWMultiStockCombo::OnQueuedMsg(number, value);
    }
    Json::Value Do(const Json::Value& input) override
    {
        done.push_back(input);
        // With commandsThrough off the caller gets a null value and no cell is reached.
        return commandsThrough ? CWMultiStockCombo::Do(input) : Json::Value();
    }
    void ChangeViewCycle(const Json::Value& command) override
    {
        cycleChanges.push_back(command);
        if (commandsThrough) CWMultiStockCombo::ChangeViewCycle(command);
    }
    bool UndoView(TextMap& params) override
    {
        ++undos;
        // With commandsThrough off the caller is told that the undo succeeded, while the window's
        // list of earlier views stays untouched.
        return commandsThrough ? CWMultiStockCombo::UndoView(params) : true;
    }
};

class ComboTest : public testing::Test {
protected:
    ComboTest()
    {
        Stage();
        // The stage outlives the test, so the options and the recorded posts of an earlier test
        // are dropped here, before a window can read them.
        Stage().options->tree = Json::Value(Json::objectValue);
        Stage().stage.centre->calls.clear();
        GetUIPropertyMgr()->settings.screen4K = false;
        GetUIPropertyMgr()->settings.infoWindowLeft = false;
        Stage().stage.registry->RegisterAPI(windows);
        library = std::make_unique<TestWindowsLibrary>(*Stage().stage.container);
        // An empty script is enough, because Script itself turns on the own window and the known
        // rectangle.
        for (const wchar_t* type : { L"TrendChart", L"KLineChart", L"ItemInfo" }) Script(type, {});
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, HostX, HostY, 800, 618,
                      HWND(), HMENU());
        // Handles what creating the host has queued, so that those messages do not turn up in the
        // middle of a test.
        hl::PumpUntilIdle();
    }
    // The window under test goes first, while the kit, the host and the content-window service it
    // may use still exist. A derived fixture's destructor has already run by then, so services
    // registered there are gone when PreDestroy is called.
    ~ComboTest() override
    {
        if (combo) {
            if (!destroyed) combo->PreDestroy({});
            combo = {};
        }
        library.reset();
        host.DestroyWindow();
        hl::PumpUntilIdle();
        Stage().stage.registry->UnregisterAPI(windows);
        // An id can be listed more than once, since Unit adds it on each call.
        for (const std::wstring& id : units) Stage().stage.container->UnregisterService(id);
        GetUIPropertyMgr()->settings.screen4K = false;
        GetUIPropertyMgr()->settings.infoWindowLeft = false;
    }

    frametest::TestWindowKitI& Kit() { return library->Kit(); }
    // Every type of cell window gets a window of its own and knows its rectangle.
    void Script(const std::wstring& type, WindowScript script)
    {
        script.ownWindow = true;
        script.rectFromMove = true;
        Kit().SetScript(type, script);
    }
    // Replaces the whole table, so entries set by an earlier call are lost; put all that a window
    // needs into one object.
    void Options(const Json::Value& columns) { Stage().options->tree[L"多窗口同列"] = columns; }
    void Quote(const std::wstring& key, const Json::Value& value) { Stage().options->SetQuoteOption(key, value); }
    // A persistent data unit registered under `id` holding `data`.
    void Unit(const std::wstring& id, const Json::Value& data)
    {
        Veko::Utility::Handle<Veko::Utility::JsonDataUnit> unit(new Veko::Utility::JsonDataUnit);
        unit->SetData(data);
        Stage().stage.container->RegisterService(id, unit);
        units.push_back(id);
    }
    // Gives a null value when nothing is registered under the id or when the service is not a JSON
    // unit.
    Json::Value UnitData(const std::wstring& id)
    {
        const auto unit = Veko::Utility::Handle<Veko::Utility::JsonDataUnit>::DynamicCast(Stage().stage.container->GetService(id));
        return unit ? unit->GetData() : Json::Value();
    }

    // Holds one window at a time. A second call drops the handle to the first without PreDestroy,
    // so a test that makes two calls PreDestroy on the first itself and stops using its reference.
    TestedCombo& Make(const TextParams& params)
    {
        combo = Veko::Utility::Handle<TestedCombo>(new TestedCombo(params));
        return *combo;
    }
    // A window of `type` whose cells are made for the host window.
    TestedCombo& MakeWithCells(const TextParams& params, const std::wstring& left = L"TrendChart",
                               const std::wstring& right = L"ItemInfo")
    {
        TestedCombo& made = Make(params);
        // EXPECT rather than ASSERT, because the fatal macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(made.CreateCells({ { L"Left", left }, { L"Right", right }, { L"PageHwnd", HostText() } }));
        made.SetParent(host.GetSafeHwnd());
        return made;
    }
    std::wstring HostText() const { return std::to_wstring(host.GetSafeHwnd().value); }

    static RecordedWindowI* Recorded(const WindowHandle& window) { return TestWindowsLibrary::Recorded(window); }
    // An empty text matches calls with any text, so CallsOf(chart, L"DoCommand") gives all
    // commands of that chart. A window the kit did not record gives an empty list. The result is a
    // copy, which later calls do not change.
    static std::vector<WindowCall> CallsOf(const WindowHandle& window, const std::wstring& operation,
                                           const std::wstring& text = L"")
    {
        std::vector<WindowCall> found;
        if (!Recorded(window)) return found;
        for (const WindowCall& call : Recorded(window)->GetCalls())
            if (call.operation == operation && (text.empty() || call.text == text)) found.push_back(call);
        return found;
    }
    static std::vector<long> LastMove(const WindowHandle& window)
    {
        const auto moves = CallsOf(window, L"Move");
        return moves.empty() ? std::vector<long>() : moves.back().numbers;
    }
    // The kit windows that got `message` through PreTranslateMessage, in order.
    std::vector<std::wstring> Offered(UINT message)
    {
        std::vector<std::wstring> names;
        // Reads the kit's common call list, which keeps the order across windows; CallsOf sees one
        // window only.
        for (const WindowCall& call : Kit().GetCalls())
            if (call.operation == L"PreTranslateMessage" && !call.numbers.empty() && call.numbers[0] == static_cast<long>(message))
                names.push_back(call.window);
        return names;
    }
    // A message for the host at a point of its client area.
    MSG HostMsg(UINT message, int x, int y, WPARAM wParam = 0) const
    {
        MSG msg {};
        msg.hwnd = host.GetSafeHwnd();
        msg.message = message;
        msg.wParam = wParam;
        // The point is in screen coordinates: client (5, 7) becomes (105, 107). This works because
        // the host is a popup without a border, so its client area starts at its corner.
        msg.pt = POINT { HostX + x, HostY + y };
        return msg;
    }

    Veko::Utility::Handle<frametest::RecordingContentWindowSvc> windows { new frametest::RecordingContentWindowSvc };
    std::unique_ptr<TestWindowsLibrary> library;
    HostWindow host;
    Veko::Utility::Handle<TestedCombo> combo;
    // For a test that has called PreDestroy on the held window itself; the destructor then does
    // not call it a second time.
    bool destroyed { false };
    std::vector<std::wstring> units;
};

}  // namespace combo_world
