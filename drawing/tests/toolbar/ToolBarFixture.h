// What the drawing toolbar's tests share: the manager's stage with a theme whose skin folder
// leads to the staged toolbar pictures, an option service that keeps what it is given, a
// content-window service whose active window is a K-line chart at (100, 100)-(900, 600) of a
// frame window at the screen's origin, a program folder of the test's own with the toolbar's
// configuration, and drawing types that make two-step segments.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FrameFakes.h"
#include "drawing/engine/DrawOperatorI.h"
#include "drawing/engine/ParameterSetI.h"
#include "drawing/entity/EntityImplBase.h"
#include "drawing/manager/LineKitMgr.h"
#include "drawing/toolbar/DrawCustomToolBar.h"
#include "drawing/toolbar/DrawCustomToolBarCW.h"
#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/windlg.h"
#include "sdk/component/CGlobalOptionDataRef.h"
#include "support/DrawingFakes.h"
#include "support/RecordingServices.h"
#include "ui/FakeTheme.h"

namespace toolbartest {

namespace fs = std::filesystem;
using namespace Veko::LineKit;
using Veko::Utility::Handle;

class TreeRef : public Veko::CGlobalOptionDataRef {
public:
    explicit TreeRef(Json::Value* tree) : m_tree(tree) {}
    Json::Value* GetValue() override { return m_tree; }

private:
    Json::Value* m_tree;
};

// Keeps the tree it is given and answers it.
class KeepingOptions : public frametest::FakeGlobalOptionSvc {
public:
    int writes { 0 };
    Handle<Veko::CGlobalOptionDataRef> GetOptionDataRef(const Json::Value&) override { return Handle<Veko::CGlobalOptionDataRef>(new TreeRef(&tree)); }
    void SetOptions(const Json::Value& options, const Json::Value&) override
    {
        tree = options;
        ++writes;
    }
    Json::Value& Quote() { return tree[L"行情配置"]; }
};

class ChartWindow : public Veko::Kernel::ContentWindow {
public:
    ChartWindow() { SetType(L"VekoKLine"); }
    RECT GetRect() override { return RECT { 100, 100, 900, 600 }; }
};

class Segment : public EntityImplBase {
public:
    Segment() : EntityImplBase(2)
    {
        Json::Value pen(Json::objectValue);
        pen[L"Color"] = 0x00FF00;
        pen[L"LineWidth"] = 1;
        pen[L"LineStyle"] = 0;
        Json::Value line(Json::objectValue);
        line[L"Id"] = L"Line";
        line[L"Pen"] = pen;
        m_line = line;
    }
    void InitParameters() override { GetParameterSet()->Add(m_line); }
    void Draw(const Transform&, const std::shared_ptr<CanvasI>&, int) override {}
    Json::Value m_line;
};

class SegmentFactory : public EntityImplFactoryI {
public:
    std::shared_ptr<EntityImplI> Create() override { return std::make_shared<Segment>(); }
};

// The shipped configuration, or the text given.
inline std::string ShippedConfig()
{
    std::ifstream file(fs::path(VEKO_STAGE_BIN_DIR) / "LineKit" / "dtToolBar.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class ToolBarTest : public testing::Test {
protected:
    explicit ToolBarTest(const std::string& config = ShippedConfig(), bool withTheme = true)
    {
        setenv("VEKO_HEADLESS", "1", 1);
        if (!AfxGetThread()) m_app = std::make_unique<CWinApp>(L"drawing toolbar");
        fs::remove_all(program);
        fs::create_directories(program / "LineKit");
        std::ofstream(program / "LineKit" / "dtToolBar.json", std::ios::binary) << config;
        platform::SetProgramFolderForTesting(program.wstring());
        if (withTheme) theme->skinPath = (fs::path(VEKO_STAGE_BIN_DIR) / "Skins" / "Default").wstring() + L"/";
        else stage.Remove(theme);
        frameWindow = ::CreateWindowExW(0, L"STATIC", L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 800, nullptr, nullptr,
                                        nullptr, nullptr);
        frame->mainWnd = frameWindow;
        windows->active = chart;
        manager = LineKitMgr::GetInstance();
        manager->OnInit();
        for (const wchar_t* type : { L"线段", L"射线", L"箭头线段", L"直线", L"水平线", L"垂直线", L"矩形", L"标注" })
            manager->RegisterEntityImpl(type, std::make_shared<SegmentFactory>());
        platform::ClearDialogAnswers();
    }
    ~ToolBarTest() override
    {
        LineKitMgr::ReleaseInstance();
        ::DestroyWindow(frameWindow);
        platform::headless::PumpUntilIdle();
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        fs::remove_all(program.parent_path(), ignored);
    }

    // The toolbar, made as the first tool switch makes it.
    CDrawCustomToolBar& Bar()
    {
        manager->EnsureToolBar();
        return *manager->GetToolBar()->GetToolBar();
    }
    // A click on a group's button and a choice in a group's menu, as the buttons send them.
    void ClickGroup(std::size_t group)
    {
        Bar().SendMessage(WM_COMMAND, MAKEWPARAM(CDrawCustomToolBar::MainButtonBase + group, BN_CLICKED), 0);
        platform::headless::PumpUntilIdle();
    }
    void Choose(std::size_t group, std::size_t item)
    {
        platform::ScriptMenuChoices({ static_cast<UINT>(CDrawCustomToolBar::MenuItemBase + item) });
        Bar().SendMessage(WM_COMMAND, MAKEWPARAM(CDrawCustomToolBar::ArrowButtonBase + group, BN_CLICKED), 0);
        platform::headless::PumpUntilIdle();
    }
    // The group whose current item is the id.
    std::size_t GroupOf(const std::wstring& id)
    {
        for (std::size_t g = 0; g < Bar().GroupCount(); ++g)
            if (Bar().CurrentItem(g) == id) return g;
        ADD_FAILURE() << "no group stands for the item";
        return 0;
    }
    std::wstring Operator() const { return manager->GetOperator() ? manager->GetOperator()->GetName() : L""; }

    std::unique_ptr<CWinApp> m_app;
    drawingtest::ManagerStage stage;
    Handle<uitest::FakeThemeSvc> theme { stage.Add<uitest::FakeThemeSvc>() };
    Handle<KeepingOptions> options { stage.Add<KeepingOptions>() };
    Handle<frametest::FakeContentWindowSvc> windows { stage.Add<frametest::FakeContentWindowSvc>() };
    Handle<frametest::FakeUIFrame> frame { stage.Add<frametest::FakeUIFrame>() };
    Handle<ChartWindow> chart { new ChartWindow };
    fs::path program { fs::temp_directory_path() / ("linekit-toolbar-" + std::to_string(::getpid())) / "bin" };
    HWND frameWindow {};
    LineKitMgr* manager { nullptr };
};

}  // namespace toolbartest
