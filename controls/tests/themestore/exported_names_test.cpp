/*
 * Guards the names under which the built library at ZRCTRLS_PATH can be reached from outside. One
 * test lists the dynamic symbols with the nm tool and looks up demangled names in that list. The
 * other loads the library, resolves functions and a variable by their symbol names, and follows a
 * colour from the fake theme into the library's own memory. A renamed or dropped symbol therefore
 * fails here even when everything still compiles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "FakeTheme.h"
#include "platform/module.h"
#include "sdk/core/Handle.h"

namespace {

// Every name the library exports, demangled, without the parameter lists.
std::set<std::string> ExportedNames()
{
    std::set<std::string> names;
    // The options restrict the list to dynamic symbols that the library defines itself, and
    // demangle them. The quotes keep a path with spaces in one argument.
    const std::string command = std::string("nm -D --defined-only -C '") + ZRCTRLS_PATH + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    // An empty set stands for failure, which the test's first assertion reports apart from missing
    // names.
    if (!pipe) return names;
    char line[4096];
    while (std::fgets(line, sizeof(line), pipe)) {
        std::string text(line);
        // A line reads address, type letter, name, so the name starts after the second space. In
        // "0000000000001234 T CVKTCtrlConfig::Load()" the spaces are at 16 and 18 and the name
        // starts at 19. Without a first space, npos + 1 wraps to 0, the search finds nothing again
        // and the line is skipped.
        const auto space = text.find(' ', text.find(' ') + 1);
        if (space == std::string::npos) continue;
        std::string name = text.substr(space + 1);
        while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
        // Cuts at the parameter list or at an ABI tag, whichever comes first. A variable has
        // neither, so both searches give npos and the whole name is kept. Overloads fall together
        // into one entry.
        names.insert(name.substr(0, std::min(name.find('('), name.find("[abi"))));
    }
    ::pclose(pipe);
    return names;
}

using SetContainerFn = void (*)(Veko::Utility::Handle<Veko::Interface::ContainerI>);

}  // namespace

TEST(ExportedNames, PlainFunctionsStoreMembersAndAccessorsByName)
{
    const auto names = ExportedNames();
    ASSERT_FALSE(names.empty());
    for (const char* name :
         { "VKUI_FreeStaticVariable", "CVKTCtrlConfig::m_sclrTextFocus", "CVKTCtrlConfig::m_shCheck",
           "CVKTCtrlConfig::m_strCurrentTheme", "CVKTCtrlConfig::Load", "CVKTCtrlConfig::ReloadColor",
           "CVKTCtrlConfig::UpdateTheme", "CVKTCtrlConfig::ReloadPic", "CVKTCtrlConfig::GetBitmapHandle",
           "CVKTCtrlConfig::GetIconHandle", "CVKTCtrlConfig::DrawTextW", "CVKTCtrlConfig::Save",
           "CVKTCtrlConfig::GetHScrollBmp", "CVKTCtrlConfig::ReleaseScrollbar", "CZRCtrlsApp::InitInstance",
           "CCustomGrid2::RegisterWindowClass", "CSkinButton2::RegisterWindowClass" })
        EXPECT_TRUE(names.count(name)) << name;

    // The accessors of the classes built so far (CMyCustomScrollBar_1 inherits those of
    // CCustomScrollBar).
    const std::pair<const char*, std::vector<const char*>> accessors[] = {
        { "CCustomTab2",
          { "EnableExtendFunc", "EnableLastTabUDDelta", "EnableOverLapped", "GetActiveTabSheet", "GetBeginTab",
            "GetHoverIndex", "GetHoverTabSheet", "GetOverLappedShift", "GetTabSheetCount", "SetActiveColor",
            "SetActiveTextColor", "SetActiveTextFont", "SetAddButtonClr", "SetArrowHighColor", "SetArrowLowColor",
            "SetArrowSize", "SetArrowUnableColor", "SetBKColor", "SetBottomHeight", "SetDockDown",
            "SetDrawArrowCallbackFun", "SetExtendFuncAreaSize", "SetExtendFuncDrawCallBack", "SetFreeColor",
            "SetFreeTextFont", "SetMouseHoverColor", "SetMouseHoverTextColor", "SetMouseHoverTextFont",
            "SetOverLappedDir", "SetOverLappedShift", "SetPartitionColor", "SetTabSheetPartition", "SetUDDelta" } },
        { "CCustomTab",
          { "EnableExtendFunc", "EnableLastTabUDDelta", "EnableOverLapped", "GetActiveTabSheet", "GetActiveTabSheet2",
            "GetBeginTab", "GetFocusLevel", "GetFocusTabSheet", "GetHoverIndex", "GetOverLappedShift",
            "GetSubTabSheetCount", "GetTabSheetCount", "IsFocus", "IsMoveTabSheetEnabled", "SetActiveColor",
            "SetAddButtonClr", "SetAnotherPartitionBrushColor", "SetArrowHighColor", "SetArrowLowColor", "SetArrowSize",
            "SetArrowUnableColor", "SetBottomHeight", "SetDockDown", "SetDrawAnotherPartition",
            "SetDrawArrowCallbackFun", "SetExtendFuncAreaSize", "SetExtendFuncDrawCallBack", "SetFocusBKColor",
            "SetFocusTextColor", "SetFreeTextColor", "SetLayerTextColor", "SetLeftTextColor", "SetMouseHoverTextColor",
            "SetOverLappedDir", "SetOverLappedShift", "SetPartitionColor", "SetSplitColor", "SetTabSheetPartition",
            "SetTabSheetPartitionBottomMargin", "SetTabSheetPartitionTopMargin", "SetUDDelta", "ShowAddButton" } },
        { "CCustomScrollBar",
          { "GetOnePageCount", "GetPos", "GetTotal", "SetAutoHide", "SetMultiCallback", "SetScrollBarArrowHighColor",
            "SetScrollBarArrowLowColor", "SetScrollBarArrowUnableColor", "SetScrollBarBKColor",
            "SetScrollBarBlockLowColor" } },
    };
    // EXPECT rather than ASSERT lets one run report all missing accessors. A new accessor is
    // covered by adding its name under its class.
    for (const auto& [owner, members] : accessors) {
        for (const char* member : members) {
            const std::string name = std::string(owner) + "::" + member;
            EXPECT_TRUE(names.count(name)) << name;
        }
    }
}

// The library as components load it: its start-up runs, and a reader elsewhere sees the colour
// that Load stored.
TEST(ExportedNames, AnotherModuleReadsWhatLoadStored)
{
    // This must be set before the library is loaded, because loading already runs its start-up
    // code.
    setenv("VEKO_HEADLESS", "1", 1);
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    stage.theme->items[L"Color"][L"交易控件选中文字颜色"] = { { L"Color", L"0x123456" } };

    const std::string path = ZRCTRLS_PATH;
    // The path is widened byte by byte, which suits plain ASCII.
    const HMODULE library = LoadLibraryW(std::wstring(path.begin(), path.end()).c_str());
    ASSERT_TRUE(library);
    const auto freeStatics = reinterpret_cast<void (*)()>(GetProcAddress(library, "VKUI_FreeStaticVariable"));
    // The mangled name spells out the parameter type, so changing the parameter changes the symbol
    // and the lookup yields null.
    const auto setContainer = reinterpret_cast<SetContainerFn>(
        GetProcAddress(library, "_Z20SetControlsContainerN4Veko7Utility6HandleINS_9Interface10ContainerIEEE"));
    // In the mangled form each name follows its length: 14 for CVKTCtrlConfig, 4 for Load, and v
    // for no parameters.
    const auto load = reinterpret_cast<void (*)()>(GetProcAddress(library, "_ZN14CVKTCtrlConfig4LoadEv"));
    const auto* textFocus =
        reinterpret_cast<const COLORREF*>(GetProcAddress(library, "_ZN14CVKTCtrlConfig15m_sclrTextFocusE"));
    // Stops before a null pointer is called or read.
    ASSERT_TRUE(freeStatics && setContainer && load && textFocus);
    freeStatics();
    // The pointer leads straight to the library's variable, so the same pointer shows the new
    // colour after load.
    EXPECT_EQ(*textFocus, RGB(0, 0, 0));
    // The container has to be handed over before load, which takes the theme's colour from it.
    setContainer(stage.container);
    load();
    EXPECT_EQ(*textFocus, RGB(0x12, 0x34, 0x56));
    // The library stays loaded after the test, so it is given an empty handle before the stage
    // goes away.
    setContainer({});
}
