// ZRFrameInstruct: the frame's instruction provider. It lists the frame's 81 instructions for
// the instruction service and runs them by exact name: the short actions here (the frame's
// dialogs, the notice window, the always-on-top switch, full screen and the window-splitting
// commands), the page and navigation instructions, the screen-window instructions, the
// frame-window instructions (bar cells, the focused cell's type, exit), the bar and theme
// instructions, the content-window, trade and web instructions and the test instructions.
// Every call leaves a null result; ExecuteJson does nothing.
//
// Threads: Execute on the user-interface thread (other threads ask the instruction service for
// a deferred call); GetInstructs from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/component/InstructProviderI.h"
#include "sdk/component/ServiceInterface.h"
#include "frame/app/UsageEvents.h"

class CDlgSelect;

// The window messages the short actions send or post.
inline constexpr UINT TopMostChangedMsg = 30003;  // to the main frame: wParam the new flag
inline constexpr UINT FullScreenMsg = 30011;      // to "CMD": toggles full screen

// The market-id set of high-performance message 30007.
using MarketIdSet = std::set<std::int32_t>;

class ZRFrameInstruct : public Veko::Interface::InstructProviderI, public Veko::Kernel::ServiceInterface {
public:
    static constexpr const wchar_t* ServiceName = L"Veko.Platform.Service.ZRFrameInstruct";

    // Clears the always-on-top flag (posting 10000517 "Close").
    ZRFrameInstruct();
    ~ZRFrameInstruct() override;

    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const Veko::Interface::InstructParams& options) override;
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams& extra) override;

    // The process-wide always-on-top flag; setting it posts 10000517 {"State": "Open"/"Close"}.
    static bool GetTopMostState();
    static void SetTopMostState(bool topMost);

    // The short actions and the test instructions.
    void ShowModalDialog(const std::wstring& name);
    void PopDlgShowNotice();
    void ShowToTop();
    void FullScreen();
    void SplitCommand(const std::wstring& name);
    void TestTradeOffAndRestart();
    void TestLoadAllBlock();
    void TestLoadVmap4Clnt(const Veko::Interface::InstructParams& params);

    // The page instructions.
    void PageCommand(const std::wstring& name, const Veko::Interface::InstructParams& params);
    void ShowNaviPage(const Veko::Interface::InstructParams& params);
    void ManagePages();
    void AddPage(const Veko::Interface::InstructParams& params);
    void SavePage();
    void SavePageAs();
    void RestorePage();
    void AutoSavePage();
    // Back through the focused cell's earlier windows, then through the pages shown before.
    void UndoCW();
    // Closes every page desktop and screen of the page history but the first page, then
    // shows that one.
    void CloseAllWindow();

    // The screen instructions.
    void ScreenCommand(const std::wstring& name, const Veko::Interface::InstructParams& params);
    void AddChildFrame();
    // Shows the screen's window, making it when there is none.
    void ShowChildFrame(const Veko::Interface::InstructParams& params);
    // Stores the screen's place, then hides it; the window stays registered.
    void HideChildFrame(const Veko::Interface::InstructParams& params);
    void CloseChildFrame(const Veko::Interface::InstructParams& params);
    void ManageChildFrames();
    void ShowWindowList();
    // Moves the window onto the monitor "ScreenNo", or centres it when there is one monitor.
    void SendWndToScreen(const Veko::Interface::InstructParams& params);

    // The frame-window instructions: the frame's bar cells, the focused cell's window type,
    // and the end of the program.
    void FrameWindowInstruction(const std::wstring& name, const Veko::Interface::InstructParams& params);
    void FrameCWCommand(const std::wstring& name, const Veko::Interface::InstructParams& params);
    void ChangeCurrentCW(const std::wstring& newType, const Veko::Interface::InstructParams& params);
    void RedoCW();
    void CycleCW();
    void Exit(bool noAsk, bool restart);

    // The bar and theme instructions.
    void BarCommand(const std::wstring& name, const Veko::Interface::InstructParams& params);
    // The content-window, trade and web instructions.
    void ContentCommand(const std::wstring& name, const Veko::Interface::InstructParams& params);

    // The pages "UndoCW" stepped over since a page was last opened otherwise.
    std::set<std::wstring> UndoTrail;
    // True while the exit confirmation is open: a second "Exit" then does nothing.
    bool exitInProgress { false };
    // The window-list popup, made on first use.
    std::unique_ptr<CDlgSelect> windowList;
};

// The data-tree writers of the dispatcher and the main frame; nothing without a container.
void SetJPathToolbarHorizontal(const std::wstring& address);
void SetJPathToolbarVertical(const std::wstring& address);

// The parameter's text; empty when it is missing.
std::wstring InstructParam(const Veko::Interface::InstructParams& params, const wchar_t* key);

// Each part of the text split at "," (quotes and escapes honoured), read as a C-library decimal
// integer (blanks, a sign, digits up to the first other character; 0 without digits).
MarketIdSet ParseMarketIds(const std::wstring& text);
