// What the holder tests share: the platform services' stage with the shared kit's recording
// services and a theme, the test window library loaded like a component, a page window on the
// headless screen that records the cell clicks it gets, and layout cells made from JSON.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessEnvironment.h"
#include "ShellStage.h"
#include "TestWindowsLibrary.h"
#include "frame/main/LayoutTree.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/theme/FrameTheme.h"
#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/gdiplus.h"
#include "platform/headless.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"
#include "sdk/window/ContentWindowI.h"
#include "support/RecordingServices.h"
#include "ui/FakeTheme.h"

namespace Json {

inline void PrintTo(const Value& value, std::ostream* os) { *os << platform::WideToUtf8(FastWriter().write(value)); }

}  // namespace Json

namespace holdertest {

using frametest::Handle;
using frametest::RecordedWindowI;
using frametest::TestWindowsLibrary;
using frametest::WindowCall;
using frametest::WindowScript;
using TextMap = std::map<std::wstring, std::wstring>;
namespace hl = platform::headless;

inline Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    EXPECT_TRUE(Json::Reader().parse(text, value)) << platform::WideToUtf8(text);
    return value;
}

inline std::string Text(const Json::Value& value) { return platform::WideToUtf8(Json::FastWriter().write(value)); }

// The page desktop's stand-in: it records the cell clicks reported to it, and runs a step each
// time StepMsg reaches it, so that a test can act inside a modal loop the holder runs.
class PageWindow : public CWnd {
public:
    static constexpr UINT StepMsg = WM_APP + 1;
    std::vector<ContentWindowHolder*> clicked;
    std::vector<std::function<void()>> steps;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CellClickedMsg) {
            clicked.push_back(reinterpret_cast<ContentWindowHolder*>(wParam));
            return 0;
        }
        if (message == StepMsg && !steps.empty()) {
            const auto step = std::move(steps.front());
            steps.erase(steps.begin());
            step();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// "Create Subclass SetParent ..." for one window's calls.
inline std::string Operations(const std::vector<WindowCall>& calls)
{
    std::string order;
    for (const WindowCall& call : calls) {
        order += (order.empty() ? "" : " ") + platform::WideToUtf8(call.operation);
        if (call.operation == L"DoCommand") order += ":" + platform::WideToUtf8(call.text);
    }
    return order;
}

// The calls of one operation (and command), in order.
inline std::vector<WindowCall> CallsOf(const std::vector<WindowCall>& calls, const std::wstring& operation,
                                       const std::wstring& text = L"")
{
    std::vector<WindowCall> found;
    for (const WindowCall& call : calls)
        if (call.operation == operation && (text.empty() || call.text == text)) found.push_back(call);
    return found;
}

// A picture of one colour, kept by the theme fake under `file`.
inline void AddPicture(uitest::FakeThemeSvc& theme, const std::wstring& group, const std::wstring& name, int width,
                       int height, Gdiplus::Color colour = Gdiplus::Color(255, 200, 40, 40))
{
    const std::wstring file = group + L"/" + name + L".png";
    theme.skins[group][name] = file;
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(width, height);
    {
        Gdiplus::Graphics g(bitmap.get());
        Gdiplus::SolidBrush brush(colour);
        g.FillRectangle(&brush, 0, 0, width, height);
    }
    theme.bitmaps[file] = std::move(bitmap);
}

class HolderTest : public testing::Test {
protected:
    HolderTest()
    {
        FrameOptions::ResetForTesting();
        ResetFrameThemeForTesting();
        users->dataFolder = (scratch.Path() / "user").wstring();
        page.CreateEx(0, AfxDefaultWndClass(), L"page", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300, HWND(),
                      HMENU());
        hl::PumpUntilIdle();
    }
    ~HolderTest() override
    {
        holders.clear();
        nodes.clear();
        page.DestroyWindow();
        hl::PumpUntilIdle();
        SetHolderPageHooks({});
        FrameOptions::ResetForTesting();
        ResetFrameThemeForTesting();
    }

    // A page cell whose contentWins is `entries` (one entry object or an array of them).
    std::unique_ptr<LayoutNode> PageNode(const std::wstring& entries, unsigned state = 0)
    {
        auto node = std::make_unique<LayoutNode>();
        Json::Value wins = Parse(entries);
        if (wins.isObject()) {
            Json::Value list(Json::arrayValue);
            list.append(wins);
            wins = list;
        }
        node->contentWins = wins;
        node->state = state;
        node->width = 400;
        node->height = 300;
        return node;
    }
    // A page cell's holder made as the page desktop makes it: with a button, page values
    // copied, the window created and the cell placed.
    ContentWindowHolder& PageCell(const std::wstring& entries, int pageId = 1001, unsigned state = 0,
                                  RECT cell = { 0, 0, 400, 300 })
    {
        nodes.push_back(PageNode(entries, state));
        holders.push_back(std::make_unique<ContentWindowHolder>(nodes.back().get(), page.GetSafeHwnd(), true));
        ContentWindowHolder& holder = *holders.back();
        holder.SetPageId(pageId);
        holder.CreateWindow();
        holder.SetRect(cell);
        return holder;
    }
    ContentWindowHolder& ReportCell(const std::wstring& data = L"{\"X\": 1}")
    {
        return PageCell(L"{\"moduleName\": \"VekoReport\", \"data\": " + data + L"}");
    }

    RecordedWindowI* Recorded(const ContentWindowHolder& holder) { return TestWindowsLibrary::Recorded(holder.GetWindow()); }
    std::string WindowName(const ContentWindowHolder& holder)
    {
        RecordedWindowI* window = Recorded(holder);
        return window ? platform::WideToUtf8(window->GetName()) : std::string("(none)");
    }
    Handle<Veko::Utility::JsonDataUnit> Unit(const std::wstring& key)
    {
        return Handle<Veko::Utility::JsonDataUnit>::DynamicCast(stage.kit.container->GetService(key));
    }
    Json::Value Persistent(const ContentWindowHolder& holder) { return Unit(holder.GetPersistentDataId())->GetData(); }
    Json::Value Transient(const ContentWindowHolder& holder) { return Unit(holder.GetTransientDataId())->GetData(); }
    std::wstring PageText() const { return std::to_wstring(page.GetSafeHwnd().value); }

    frametest::ShellStage stage;
    frametest::ScratchFolder scratch { "frame_holder" };
    Handle<frametest::RecordingContentWindowSvc> windows { stage.Add<frametest::RecordingContentWindowSvc>() };
    Handle<frametest::RecordingActivityMgr> activities { stage.Add<frametest::RecordingActivityMgr>() };
    Handle<frametest::RecordingInstructSvc> instructions { stage.Add<frametest::RecordingInstructSvc>() };
    Handle<frametest::RecordingOptionSvc> options { stage.Add<frametest::RecordingOptionSvc>() };
    Handle<frametest::RecordingUserBehavior> behaviour { stage.Add<frametest::RecordingUserBehavior>() };
    Handle<frametest::FakeUserMgrSvc> users { stage.Add<frametest::FakeUserMgrSvc>() };
    Handle<uitest::FakeThemeSvc> theme { stage.Add<uitest::FakeThemeSvc>() };
    TestWindowsLibrary library { *stage.kit.container };
    frametest::TestWindowKitI& kit { library.Kit() };
    PageWindow page;
    std::vector<std::unique_ptr<LayoutNode>> nodes;
    std::vector<std::unique_ptr<ContentWindowHolder>> holders;
};

}  // namespace holdertest
