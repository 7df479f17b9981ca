// The key pages' stage: the settings stage with the platform services' user manager and the
// management component's shortcut service over the staged shortcut file, the user's own copy
// holding a custom scheme of three key shortcuts and two search keys.
//
// The custom scheme's rows, in the page's order: 0 "F5", 1 "F6", 2 "ctrl+f1", 3 "Esc" (the
// store adds it to every key list), 4 "RX", 5 "ZX".
#pragma once

#include <initializer_list>

#include "manage/shortcut/ShortcutSvc.h"
#include "settings/dialog/DlgSettingSystem.h"
#include "support/SettingsStage.h"

namespace settingstest {

inline constexpr const char* CustomShortcuts = R"({
  "LatestVersion": "1",
  "shortcut": [
    {"text": "F5", "name show": "K线走势切换", "instruct": "CycleKLineTrend"},
    {"text": "F6", "name show": "分时成交明细", "instruct": "ShowTickList"},
    {"text": "ctrl+f1", "name show": "帮助", "instruct": "ShowHelp"}
  ],
  "shortcut search": [
    {"text": "RX", "name show": "日线", "instruct": "ChangeCycle", "instruct param": {"Cycle": "KLine_Day"}},
    {"text": "ZX", "name show": "周线", "instruct": "ChangeCycle", "instruct param": {"Cycle": "KLine_Week"}}
  ]
})";

enum CustomRow { RowF5, RowF6, RowCtrlF1, RowEsc, RowRX, RowZX, CustomRows };

const InstructParams ShortcutPageParams { { L"MainTab", L"0" }, { L"SubTab", L"2" } };
const InstructParams UpdatePageParams { { L"MainTab", L"0" }, { L"SubTab", L"0" } };

class KeyStage {
public:
    // `quote` is the user's "行情配置" as JSON text; `withShortcuts` false leaves the shortcut
    // service out.
    explicit KeyStage(const std::string& name, const std::string& quote = "{}", bool withShortcuts = true,
                      const std::function<void(const fs::path& root)>& prepare = {})
        : stage(name, [&](const fs::path& root) {
              std::ofstream(root / "user" / "UICfg" / "Shortcut.json", std::ios::binary) << CustomShortcuts;
              std::ofstream(root / "user" / "UICfg" / "GlobalOptions.json", std::ios::binary)
                  << "{\"行情配置\": " << quote << "}";
              if (prepare) prepare(root);
          })
    {
        stage.StartUsers();
        if (!withShortcuts) return;
        shortcuts = Handle<Veko::Service::ShortcutSvc>(new Veko::Service::ShortcutSvc());
        stage.registry->RegisterAPI(shortcuts);
    }

    Json::Value UserShortcutFile() const { return ParseJson(ReadText(stage.User() / "UICfg" / "Shortcut.json")); }

    SettingsStage stage;
    Handle<Veko::Service::ShortcutSvc> shortcuts;
};

inline zrconfig::CDlgSettingShortCut& ShortcutPage(zrconfig::CDlgMain& dialog)
{
    return dialog.SystemContainer().ShortcutPageObject();
}

inline zrconfig::CDlgSettingUpdate& UpdatePage(zrconfig::CDlgMain& dialog) { return dialog.SystemContainer().UpdatePageObject(); }

// A real click in the middle of a row's key cell.
inline void ClickKeyCell(zrconfig::CDlgSettingShortCut& page, int row)
{
    CListCtrl& list = page.List();
    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(row, 1, LVIR_LABEL, cell)) << row;
    POINT at { (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 };
    ::ClientToScreen(list.GetSafeHwnd(), &at);
    hl::Click(at.x, at.y);
    hl::PumpUntilIdle();
}

// What is queued, taken as the dialog's own loop takes it: the pages see a key before their
// controls do.
inline void PumpAsTheDialogLoop()
{
    MSG message;
    for (int taken = 0; taken < 10000 && ::PeekMessageW(&message, HWND(), 0, 0, PM_NOREMOVE); ++taken)
        if (!AfxPumpMessage()) break;
}

// A key pressed with the modifiers held, on the window with the focus.
inline void PressKeys(std::initializer_list<int> held, int key)
{
    for (int modifier : held) hl::KeyDown(modifier);
    hl::PressKey(key);
    for (auto it = std::rbegin(held); it != std::rend(held); ++it) hl::KeyUp(*it);
    PumpAsTheDialogLoop();
}

inline std::wstring EditorText(zrconfig::CDlgSettingShortCut& page)
{
    CString text;
    page.List().Editor().GetWindowText(text);
    return text.GetString();
}

inline bool EditorShown(zrconfig::CDlgSettingShortCut& page)
{
    return (page.List().Editor().GetStyle() & WS_VISIBLE) != 0;
}

inline std::wstring RowKey(zrconfig::CDlgSettingShortCut& page, int row) { return page.List().GetItemText(row, 1).GetString(); }

// The last message box shown, as "caption: text".
inline std::string LastMessage()
{
    const auto shown = platform::ShownMessageBoxes();
    return shown.empty() ? std::string() : platform::WideToUtf8(shown.back().caption + L": " + shown.back().text);
}

}  // namespace settingstest
