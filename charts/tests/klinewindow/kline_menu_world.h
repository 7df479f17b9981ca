// The fakes and helpers the K-line context-menu tests share: an instruction service that
// records, trade lines and strategy services to script, and the menu readers.
#pragma once

#include <gtest/gtest.h>

#include "InfoPanelKit.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineContentWindow.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/windlg.h"
#include "platform/winmenu.h"
#include "sdk/component/GuiStrategyProxyI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "testing/RecordingContentWindow.h"

namespace kline_menu_world {

using infopaneltest::PanelStage;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Attrs = std::vector<std::map<std::wstring, std::wstring>>;

// Records what menu code asks of the instruction service and the trade lines, and reads a Win32
// menu back as plain values a test can compare. A test scripts a fake through `answers` or `hit`,
// runs the code it checks, then looks at `run`, `jsonRun`, `resets` or `deleted`. The readers go
// through Items, which covers one menu level; Submenu gives the handle to read the next level
// down.
const STKPTR Rb(2000, L"rb2705");
constexpr UINT FirstId = 5000;

class Instructions : public Veko::Kernel::ServiceInterface, public Veko::Interface::InstructSvcI {
public:
    Instructions() : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1) {}
    void RegisterProvider(Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override {}
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override {}
    void ReloadInstructs(const Veko::Interface::InstructParams&) override {}
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructList() override { return nullptr; }
    Handle<Veko::Interface::InstructProviderI> GetInstructProvider(const std::wstring&) override { return {}; }
    // Says yes to any name, so code that asks before executing goes on even where `answers` has no
    // entry.
    bool HasInstruct(const std::wstring&) override { return true; }
    // Records the call only: the reply argument stays as the caller passed it, and `answers` is
    // not consulted.
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        jsonRun.push_back({ name, params });
    }
    // The call is logged before the lookup, so unscripted names are recorded too and get a null
    // value. An answer is not used up; the same name gets it again on the next call.
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams&) override
    {
        run.push_back({ name, params });
        const auto found = answers.find(name);
        return found == answers.end() ? Json::Value() : found->second;
    }
    void RunDeferredCall(std::uint32_t) override {}
    std::vector<std::pair<std::wstring, Veko::Interface::InstructParams>> run;
    std::vector<std::pair<std::wstring, Json::Value>> jsonRun;
    std::map<std::wstring, Json::Value> answers;
};

// A manager whose hit test answers the record a test sets; counts the deletions by identifier.
class HitLines : public TradeLineMgrI {
public:
    void Lock() override {}
    void Unlock() override {}
    std::wstring GetCurrentLineId() override { return {}; }
    CTradeLineI* GetCurrentLineEntry() override { return nullptr; }
    bool IsDragging() override { return false; }
    // Follows `hit`, so setting that one field switches both this and the hit test.
    bool HasLines() override { return !hit.isNull(); }
    int OnLButtonDown(UINT, int, int) override { return 0; }
    int OnLButtonUp(UINT, int, int) override { return 0; }
    int OnMouseMove(UINT, int&, int, int) override { return 0; }
    int OnRButtonUp() override { return 1; }
    void SelectLine() override { ++resets; }
    // The point is ignored: with `hit` set, any position hits. With it null, `out` is left
    // untouched.
    int OnMenuCommand(POINT, Json::Value& out) override
    {
        if (hit.isNull()) return 0;
        out = hit;
        return 1;
    }
    void BuildContextMenu(const std::wstring& id) override { deleted.push_back(id); }
    bool RebuildLines(const Veko::DataKey&) override { return false; }
    void DrawLines(HDC, POINT, int, const RECT&, double, double) override {}
    void DrawPriceLabels(HDC, const RECT&, int, double, double) override {}
    std::wstring AddTempAlarmLine() override { return {}; }
    void ReloadSettings() override {}
    void ResetSettingsFlag() override {}
    Json::Value hit;
    int resets { 0 };
    std::vector<std::wstring> deleted;
};

struct ShownItem {
    std::wstring text;
    bool separator { false };
    bool checked { false };
    HMENU sub {};
};

inline std::vector<ShownItem> Items(HMENU menu)
{
    std::vector<ShownItem> out;
    // GetMenuItemCount gives -1 for an invalid handle, so the loop does not run and the list is
    // empty.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        ShownItem item;
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        item.sub = GetSubMenu(menu, i);
        // For an item with a submenu, GetMenuState returns the submenu's item count in the high
        // byte, where MF_SEPARATOR (0x800) lies. A submenu of 8 items would read as a separator
        // without the test on `sub`.
        item.separator = (state & MF_SEPARATOR) && !item.sub;
        item.checked = (state & MF_CHECKED) != 0;
        wchar_t text[256] = {};
        // The 256 includes the terminator, so a longer text is cut to 255 characters.
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        item.text = text;
        out.push_back(item);
    }
    return out;
}

inline std::vector<std::wstring> Texts(HMENU menu)
{
    std::vector<std::wstring> out;
    for (const ShownItem& item : Items(menu)) out.push_back(item.separator ? L"-" : item.text);
    return out;
}

inline std::vector<std::wstring> Checked(HMENU menu)
{
    std::vector<std::wstring> out;
    for (const ShownItem& item : Items(menu))
        if (item.checked) out.push_back(item.text);
    return out;
}

// The first exact match wins. A null handle means either no such title or an item that opens no
// submenu.
inline HMENU Submenu(HMENU menu, const std::wstring& title)
{
    for (const ShownItem& item : Items(menu))
        if (item.text == title) return item.sub;
    return HMENU();
}

inline bool HasMarker(const Attrs& attrs)
{
    // The marker must stand alone in its map: an Identity of NoDefaultMenu beside a second key
    // does not count.
    for (const auto& attr : attrs)
        if (attr.size() == 1 && attr.count(L"Identity") && attr.at(L"Identity") == L"NoDefaultMenu") return true;
    return false;
}

}  // namespace kline_menu_world
