// The combined window's test world: one chart theme (made before the process's UI property
// manager) with the divider colour and the mini quote list's fonts; the frame's recording
// content-window, activity and instruction services; the frame's test window kit loaded like a
// component, with the scripted types "KLineChart", "ItemInfo" and "ReportChart"; a page window
// on the headless screen; and data units registered per test. Test thread only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWindowsLibrary.h"
#include "charts/combo/CWWndCombo.h"
#include "charts/combo/ComboUI.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"
#include "sdk/util/DpiScale.h"
#include "RecordingServices.h"
#include "testing/ChartTheme.h"
#include "testing/TrendServiceFakes.h"
#include "../layers/KnownBondOptions.h"

namespace combo_world {

using frametest::WindowCall;
using TextMap = std::map<std::wstring, std::wstring>;
using Window = Veko::Utility::Handle<CWWndCombo>;
using ContentWindowHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
using Unit = Veko::Utility::Handle<Veko::Utility::JsonDataUnit>;

// World puts Divider and Background into the theme. Their three channels all differ, so a swap of
// red and blue shows up when a pixel is compared.
inline constexpr COLORREF Divider = RGB(200, 30, 40);
inline constexpr COLORREF Background = RGB(10, 20, 30);
inline constexpr COLORREF TabColour = RGB(1, 2, 3);

// A text that doesn't parse marks the running test as failed and prints itself, but the test goes
// on with whatever the reader left in the value.
inline Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    EXPECT_TRUE(Json::Reader().parse(text, value)) << platform::WideToUtf8(text);
    return value;
}

inline std::string Text(const Json::Value& value) { return platform::WideToUtf8(Json::FastWriter().write(value)); }

// The reader lambda captures nothing, so the value has to live in a static. Installing the reader
// again on each call matters too: the scale is read once per installed reader, so a changed number
// alone could go unnoticed.
inline void SetDpi(int dpi)
{
    static int current = 96;
    current = dpi;
    Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
        x = y = current;
        return true;
    });
}

// Blocks by identity.
class ComboQuotes : public chartstest::TrendQuotes {
public:
    BlockHandle FindBlock(std::wstring blockId) override
    {
        const auto found = blocks.find(blockId);
        return found == blocks.end() ? BlockHandle() : found->second;
    }
    // Adding a second block under the same identity replaces the first one in the map.
    void AddBlock(const std::wstring& id, const std::vector<Veko::STKPTR>& stocks)
    {
        BlockHandle block(new Veko::Block);
        block->SetIdentity(id);
        block->SetStocks(stocks);
        blocks[id] = block;
    }
    std::map<std::wstring, BlockHandle> blocks;
};

// A stock's own block by kind (system blocks only, any block); the default-stock resolution
// records its calls and answers `resolved` and `resolvedBlock` when set.
class ComboAdvance : public chartstest::NullAdvanceData {
public:
    // The two maps are independent. A stock entered just in systemBlocks is not found when
    // systemOnly is false, so a test that needs both answers fills both maps. An unknown stock
    // gives an empty name.
    std::wstring GetStockBlockName(const STKPTR& stock, bool systemOnly) override
    {
        const auto& names = systemOnly ? systemBlocks : anyBlocks;
        const auto found = names.find(stock);
        return found == names.end() ? std::wstring() : found->second;
    }
    // Both references are in and out: the caller's stock and block id stay as they were unless the
    // test set an answer. A resolved stock counts as set from market 0 upwards. The result is 1
    // either way, so tests tell the cases apart by the outputs and by the call count.
    std::int8_t GetStockBlockValue(STKPTR& stock, std::wstring& blockId, bool, std::int32_t) override
    {
        ++resolutions;
        if (resolved.MarketID >= 0) stock = resolved;
        if (!resolvedBlock.empty()) blockId = resolvedBlock;
        return 1;
    }
    // The service lives as long as the world, so a field added to this class must be cleared here
    // as well or it leaks into the next test.
    void Reset()
    {
        systemBlocks.clear();
        anyBlocks.clear();
        resolved = STKPTR();
        resolvedBlock.clear();
        resolutions = 0;
    }
    std::map<STKPTR, std::wstring> systemBlocks;
    std::map<STKPTR, std::wstring> anyBlocks;
    STKPTR resolved;
    std::wstring resolvedBlock;
    int resolutions { 0 };
};

// Options and their underlyings.
class ComboOptions : public layerstest::KnownBondOptions {
public:
    bool IsOption(const STKPTR& stock) override { return subjects.count(stock) != 0; }
    // An option is whatever has an entry in subjects, so this and IsOption can't disagree. The
    // caller gets a copy, and changing it leaves the map alone.
    std::shared_ptr<STKPTR> GetSubjectStock(const STKPTR& option) override
    {
        const auto found = subjects.find(option);
        return found == subjects.end() ? nullptr : std::make_shared<STKPTR>(found->second);
    }
    std::map<STKPTR, STKPTR> subjects;
};

// The order of the constructor's steps matters: theme, then services, then the agent and the
// property manager, then the kit. The members themselves are already built when the body starts.
struct World {
    World()
    {
        // The last argument makes this replace a value that is already in the environment.
        setenv("VEKO_HEADLESS", "1", 1);
        SetDpi(96);
        // Colours and fonts go in before GetUIPropertyMgr is called below. A manager that exists
        // already needs ReloadTheme to take up a later theme change.
        stage.Color(L"分界线颜色", Divider);
        stage.Color(L"背景色", Background);
        for (const wchar_t* font : { L"Mini行情列表名称", L"Mini行情列表数字", L"表头字体", L"通用更小汉字", L"报表页签字体" })
            stage.Font(font, L"DejaVu Sans", 12);
        // The explicit list type converts the different handles to one base handle, so a single
        // loop registers them. The registry and the members refer to the same objects, which is
        // how a test can prepare answers and read recordings directly.
        for (const auto& service : std::initializer_list<Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>> {
                 windows, activities, instructions, quotes, advance, options, frame })
            stage.stage.registry->RegisterAPI(service);
        GetWndMsgAgent();
        GetUIPropertyMgr();
        library = std::make_unique<frametest::TestWindowsLibrary>(*stage.stage.container);
    }

    // Declared first, so that it is built before the services and the kit.
    chartstest::ChartStage stage { chartstest::FolderWorld {} };
    Veko::Utility::Handle<frametest::RecordingContentWindowSvc> windows { new frametest::RecordingContentWindowSvc };
    Veko::Utility::Handle<frametest::RecordingActivityMgr> activities { new frametest::RecordingActivityMgr };
    Veko::Utility::Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    Veko::Utility::Handle<ComboQuotes> quotes { new ComboQuotes };
    Veko::Utility::Handle<ComboAdvance> advance { new ComboAdvance };
    Veko::Utility::Handle<ComboOptions> options { new ComboOptions };
    Veko::Utility::Handle<frametest::FakeUIFrame> frame { new frametest::FakeUIFrame };
    // A pointer, so that the kit can be made at the end of the constructor body, once the services
    // are registered.
    std::unique_ptr<frametest::TestWindowsLibrary> library;
};

// Made once: the UI property manager and the loaded kit live as long as the process.
inline World& TheWorld()
{
    // Never deleted on purpose: no destructor runs at exit, when other process-wide objects may
    // already be gone.
    static World* world = new World;
    // Stands outside the initialiser, so it runs at each call and not just when the world is made.
    world->stage.Current();
    return *world;
}

// "Create DoCommand:SetWindowMsgAgent ..." for one window's calls.
inline std::string Operations(const std::vector<WindowCall>& calls)
{
    std::string order;
    for (const WindowCall& call : calls) {
        order += (order.empty() ? "" : " ") + platform::WideToUtf8(call.operation);
        if (call.operation == L"DoCommand") order += ":" + platform::WideToUtf8(call.text);
    }
    return order;
}

// Keeps the order of the calls and returns copies. An empty text matches any text, so this can't
// be used to ask for calls whose text is empty.
inline std::vector<WindowCall> CallsOf(const std::vector<WindowCall>& calls, const std::wstring& operation,
                                       const std::wstring& text = L"")
{
    std::vector<WindowCall> found;
    for (const WindowCall& call : calls)
        if (call.operation == operation && (text.empty() || call.text == text)) found.push_back(call);
    return found;
}

// A page window with a permanent framework object, on the headless screen.
class PageWnd : public CWnd {};

// The world is shared by the tests of the process, so the constructor puts its mutable parts back
// to a known state and the destructor takes the test's own windows and units out again.
class ComboTest : public testing::Test {
protected:
    ComboTest() : world(TheWorld())
    {
        SetDpi(96);
        // The records hold windows: they go before the kit starts its journal anew.
        world.windows->creations.clear();
        world.activities->calls.clear();
        world.library->Kit().Reset();
        // Has to follow Reset; each type starts with an empty script, which a test may then
        // replace.
        for (const wchar_t* type : { L"KLineChart", L"ItemInfo", L"ReportChart" }) world.library->Kit().SetScript(type, {});
        world.instructions->executed.clear();
        world.quotes->blocks.clear();
        world.advance->Reset();
        world.options->subjects.clear();
        world.stage.stage.centre->calls.clear();
        world.stage.options->tree = Parse(L"{\"行情配置\": {}}");
        // The settings belong to the process-wide manager, so a test that changes them would
        // otherwise affect the next one.
        GetUIPropertyMgr()->settings.infoWindowLeft = false;
        // Gives each test its own unit ids: the first gets combo.P1 and combo.T1, the second
        // combo.P2 and combo.T2. A unit of an earlier test can't be found by mistake.
        static int serial = 0;
        ++serial;
        persistentId = L"combo.P" + std::to_wstring(serial);
        transientId = L"combo.T" + std::to_wstring(serial);
        page.CreateEx(0, AfxDefaultWndClass(), L"page", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 600, HWND(),
                      HMENU());
        // Lets the messages from the page's creation run before the test body starts.
        platform::headless::PumpUntilIdle();
    }
    // Takes things down from the inside out: the windows while their page still exists, then the
    // records that hold inner windows, then the page, and last the units, which the windows may
    // need up to their end. A test may empty an entry of made itself, hence the check.
    ~ComboTest() override
    {
        for (Window& window : made)
            if (window) window->PreDestroy({});
        made.clear();
        world.windows->creations.clear();
        world.activities->calls.clear();
        // Handles what the windows left in the queue while the page is still there; the second
        // pump below does the same for the page's own destruction.
        platform::headless::PumpUntilIdle();
        page.DestroyWindow();
        platform::headless::PumpUntilIdle();
        world.stage.stage.container->UnregisterService(persistentId);
        world.stage.stage.container->UnregisterService(transientId);
        SetDpi(96);
    }

    // The cell's units with the given data; an empty text leaves the unit out.
    void Units(const std::wstring& persistentData, const std::wstring& transientData = L"{}")
    {
        if (!persistentData.empty()) {
            persistent = Unit(new Veko::Utility::JsonDataUnit(Parse(persistentData)));
            world.stage.stage.container->RegisterService(persistentId, persistent);
        }
        // The default "{}" still registers a unit with an empty object; just an explicit L""
        // leaves it out.
        if (!transientData.empty()) {
            transient = Unit(new Veko::Utility::JsonDataUnit(Parse(transientData)));
            world.stage.stage.container->RegisterService(transientId, transient);
        }
    }
    // The ids are passed whether or not Units was called, so a window can also be made with ids
    // that name no unit. The page handle travels as decimal text.
    TextMap Params(const std::wstring& type = L"VekoKLine")
    {
        return { { L"Type", type },
                 { L"PageHwnd", std::to_wstring(page.GetSafeHwnd().value) },
                 { L"PersistentDataID", persistentId },
                 { L"TransientDataID", transientId },
                 { L"PageID", L"page1" } };
    }
    // The reference stays valid when made grows, because the vector moves its handles and not the
    // windows. It ends when the test empties that entry or the fixture is destroyed.
    CWWndCombo& Make(const TextMap& params)
    {
        made.push_back(Window(new CWWndCombo(params)));
        return *made.back();
    }
    // The window with both inner windows made and given the page window.
    CWWndCombo& MakeFull(const std::wstring& type = L"VekoKLine", const std::wstring& left = L"KLineChart")
    {
        CWWndCombo& window = Make(Params(type));
        // Set by hand before the inner windows are made, since Make does no more than construct
        // the window.
        window.m_pageType = type;
        EXPECT_TRUE(window.SetInnerWindows({ { L"LeftTop", left }, { L"Right", L"ItemInfo" } }));
        window.SetParent(page.GetSafeHwnd());
        return window;
    }
    frametest::RecordedWindowI* Recorded(const ContentWindowHandle& window)
    {
        return frametest::TestWindowsLibrary::Recorded(window);
    }
    // A window that has no recording gives an empty list, so a test fails on its expectation and
    // not on a null pointer.
    std::vector<WindowCall> CallsOfWindow(const ContentWindowHandle& window)
    {
        frametest::RecordedWindowI* recorded = Recorded(window);
        return recorded ? recorded->GetCalls() : std::vector<WindowCall>();
    }
    // Move's (x, y, width, height) as the window got it last; empty when never moved.
    std::vector<long> LastMove(const ContentWindowHandle& window)
    {
        const auto moves = CallsOf(CallsOfWindow(window), L"Move");
        return moves.empty() ? std::vector<long>() : moves.back().numbers;
    }
    // Pending paint messages run first, so the capture shows the current state. The mask drops the
    // top byte, which makes the result comparable with Rgb.
    std::uint32_t PixelAt(int x, int y)
    {
        platform::headless::PumpUntilIdle();
        const platform::PixelBuffer shot = platform::headless::CaptureWindow(page.GetSafeHwnd());
        return shot.at(x, y) & 0xFFFFFFu;
    }
    // A COLORREF keeps red in its lowest byte while the captured pixel keeps blue there. Divider,
    // RGB(200, 30, 40), is 0x281EC8 as a COLORREF and becomes 0xC81E28 here.
    static std::uint32_t Rgb(COLORREF colour)
    {
        return (std::uint32_t(GetRValue(colour)) << 16) | (std::uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
    }
    std::vector<Json::Value> Posts(std::uint32_t msgId) { return world.stage.Posts(msgId); }
    // The texts of the notices shown ("FlushMSGBox"), in order.
    std::vector<std::wstring> Notices()
    {
        // A notice without its text parameter makes at() throw, which fails the test.
        std::vector<std::wstring> texts;
        for (const auto& executed : world.instructions->executed)
            if (executed.name == L"FlushMSGBox") texts.push_back(executed.params.at(L"内容"));
        return texts;
    }
    // The linkage activities handed to the activity manager.
    std::vector<Json::Value> Activities()
    {
        std::vector<Json::Value> records;
        for (const auto& call : world.activities->calls)
            if (call.operation == "DoActivity") records.push_back(call.record);
        return records;
    }
    // Delivers a message to the window's companion as the agent's customer window does.
    void ToCompanion(CWWndCombo& window, UINT message, LPARAM lParam)
    {
        // The cast to CMsgCustomer comes before the reinterpret_cast because the base part may lie
        // at another address than the whole object, and the number in WPARAM carries no type to
        // correct that. SendMessageW returns after the message is handled, so a test can check the
        // effect at once.
        SendMessageW(GetWndMsgAgent()->GetCustomerWnd(), message,
                     reinterpret_cast<WPARAM>(static_cast<CMsgCustomer*>(window.m_pUI)), lParam);
    }

    World& world;
    std::wstring persistentId;
    std::wstring transientId;
    // Handles to the registered units, for reading back what a window wrote; empty until Units
    // makes them.
    Unit persistent;
    Unit transient;
    PageWnd page;
    std::vector<Window> made;
};

}  // namespace combo_world
