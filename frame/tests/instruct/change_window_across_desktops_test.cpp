// Changing the focused cell's window type from another page desktop: the new window starts
// from the data of that desktop's current cell, and that desktop, saving itself, writes only a
// page of the user's own.
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/DesktopFixture.h"
#include "frame/instruct/ZRFrameInstruct.h"
#include "frame/main/WindowRegistry.h"

namespace {

using desktoptest::CallsOf;
using desktoptest::Leaf;
using desktoptest::PageFile;
using desktoptest::Window;
using frametest::Handle;
using Veko::Interface::InstructParams;

class ChangeAcrossDesktops : public desktoptest::DesktopTest {
protected:
    ~ChangeAcrossDesktops() override { GetWindowRegistry().UnregisterFocusWindow(L"CFC"); }

    // A desktop showing `pageId`, whose one cell (current) holds a K-line with `data`.
    CDlgDesktop& SourceDesktop(int pageId, const std::wstring& data = L"{\"Stock\": \"600000\", \"Period\": 5}")
    {
        // Pages up to 1000 are read from the installation's folder, the user's own from the user's.
        const std::wstring content = PageFile(Leaf(Window(L"VekoKLine", data), 1));
        if (pageId > 1000) WriteUserPage(pageId, content);
        else WriteFile("Cfg/UICfg/" + Name(pageId), content);
        CDlgDesktop& desktop = MakeDesktop();
        Load(desktop, pageId);
        EXPECT_TRUE(desktop.GetFocusedHolder());
        return desktop;
    }
    // The focused cell of the current desktop, registered as "CFC".
    ContentWindowHolder& Focused(const std::wstring& entries)
    {
        ContentWindowHolder& cell = PageCell(entries);
        GetWindowRegistry().RegisterFocusWindow(L"CFC", &cell);
        return cell;
    }
    void ChangeTo(const std::wstring& type, CDlgDesktop& source)
    {
        const InstructParams params { { L"NewType", type },
                                      { L"Source", L"Keyboard" },
                                      { L"HwndDesktop", std::to_wstring(source.GetSafeHwnd().value) } };
        provider->Execute(L"ChangeCurCW", params, {});
    }
    // The persistent data the cell's window was made with.
    Json::Value CreatedWith(const ContentWindowHolder& cell)
    {
        const auto calls = CallsOf(Recorded(cell)->GetCalls(), L"Create");
        return calls.empty() ? Json::Value() : calls.front().json;
    }

    Handle<ZRFrameInstruct> provider { new ZRFrameInstruct() };
};

TEST_F(ChangeAcrossDesktops, AnEmptyCellTakesTheSourceCellsData)
{
    CDlgDesktop& source = SourceDesktop(1001);
    ContentWindowHolder& cell = Focused(L"[]");
    ASSERT_TRUE(cell.IsDataEmpty());
    ChangeTo(L"VekoReport", source);
    ASSERT_EQ(cell.GetWindowType(), L"VekoReport");
    const Json::Value data = CreatedWith(cell);
    EXPECT_EQ(data.get(L"Stock", Json::Value()).asString(), L"600000") << "the recording window shows it";
    EXPECT_EQ(data.get(L"Period", Json::Value()).asInt(), 5);
    EXPECT_EQ(source.GetFocusedHolder()->GetWindowType(), L"VekoKLine") << "the source keeps its window";
}

TEST_F(ChangeAcrossDesktops, ACellWithDataOfItsOwnKeepsIt)
{
    CDlgDesktop& source = SourceDesktop(1001);
    ContentWindowHolder& cell = Focused(L"{\"moduleName\": \"VekoTrend\", \"data\": {\"Own\": 7}}");
    ASSERT_FALSE(cell.IsDataEmpty());
    ChangeTo(L"VekoReport", source);
    ASSERT_EQ(cell.GetWindowType(), L"VekoReport");
    const Json::Value data = CreatedWith(cell);
    EXPECT_EQ(data.get(L"Own", Json::Value()).asInt(), 7);
    EXPECT_FALSE(data.isMember(L"Stock"));
}

// With autosave on, the source desktop writes its page only when it is one of the user's own
// (above 1000): not the temporary page 0, nor 1000.
TEST_F(ChangeAcrossDesktops, TheSourceSavesOnlyAUserPage)
{
    struct Case {
        int pageId;
        bool autoSave, written;
    };
    for (const Case c : { Case { 0, true, false }, Case { 1000, true, false }, Case { 1001, true, true },
                          Case { 1001, false, false } }) {
        SCOPED_TRACE(testing::Message() << c.pageId << (c.autoSave ? " autosaved" : ""));
        CDlgDesktop& source = SourceDesktop(c.pageId);
        source.SetAutoSave(c.autoSave);
        // Saving writes into the user's folder whatever the page.
        const std::filesystem::path file = install.Root() / "user/UICfg" / Name(c.pageId);
        std::filesystem::remove(file);
        ContentWindowHolder& cell = Focused(L"[]");
        ChangeTo(L"VekoReport", source);
        EXPECT_EQ(cell.GetWindowType(), L"VekoReport");
        EXPECT_EQ(std::filesystem::exists(file), c.written);
        if (c.written) {
            EXPECT_EQ(Veko::Utility::ReadJsonFile(file.wstring(), {})[L"LayoutCfg"][L"Layout"][L"WinInfo"][L"contentWins"][0u][L"moduleName"].asString(),
                      L"VekoKLine");
        }
        GetWindowRegistry().UnregisterFocusWindow(L"CFC");
        desktops.clear();
    }
}

// A source cell whose window could not be made keeps the records it was loaded with; with no
// data in them, a user's page (not a system one) still hands over an empty user record.
TEST_F(ChangeAcrossDesktops, ASourceCellWithoutDataGivesOnlyAUserPagesEmptyRecord)
{
    frametest::WindowScript refused;
    refused.refuses = true;
    kit.SetScript(L"VekoRefused", refused);
    for (const int pageId : { 1001, 5 }) {
        SCOPED_TRACE(pageId);
        const std::wstring content = PageFile(Leaf(L"[{\"moduleName\": \"VekoRefused\", \"data\": null}]", 1));
        if (pageId > 1000) WriteUserPage(pageId, content);
        else WriteFile("Cfg/UICfg/" + Name(pageId), content);
        CDlgDesktop& source = MakeDesktop();
        Load(source, pageId);
        ASSERT_TRUE(source.GetFocusedHolder());
        ASSERT_FALSE(source.GetFocusedHolder()->GetWindow());
        ContentWindowHolder& cell = Focused(L"[]");
        ChangeTo(L"VekoReport", source);
        ASSERT_EQ(cell.GetWindowType(), L"VekoReport");
        const Json::Value data = CreatedWith(cell);
        if (pageId > 1000) {
            ASSERT_TRUE(data.isObject());
            EXPECT_EQ(data.get(L"System", Json::Value(true)), Json::Value(false));
            EXPECT_TRUE(data.isMember(L"UserData"));
            EXPECT_TRUE(data[L"UserData"].isNull());
        } else {
            EXPECT_FALSE(data.isMember(L"System")) << "a system page hands over nothing";
        }
        GetWindowRegistry().UnregisterFocusWindow(L"CFC");
        desktops.clear();
    }
}

// A handle that names no desktop, or no window at all, carries nothing and saves nothing.
TEST_F(ChangeAcrossDesktops, AHandleOfNoDesktopCarriesNothing)
{
    for (const std::wstring handle : { L"0", L"12abc", L"-5", L"99999999999999" }) {
        SCOPED_TRACE(platform::WideToUtf8(handle));
        ContentWindowHolder& cell = Focused(L"[]");
        provider->Execute(L"ChangeCurCW", { { L"NewType", L"VekoReport" }, { L"HwndDesktop", handle } }, {});
        EXPECT_EQ(cell.GetWindowType(), L"VekoReport");
        EXPECT_FALSE(CreatedWith(cell).isMember(L"Stock"));
    }
    ContentWindowHolder& cell = Focused(L"[]");
    provider->Execute(L"ChangeCurCW",
                      { { L"NewType", L"VekoReport" }, { L"HwndDesktop", std::to_wstring(frame.GetSafeHwnd().value) } }, {});
    EXPECT_EQ(cell.GetWindowType(), L"VekoReport") << "a window that is no desktop";
}

}  // namespace
