// The staged program on a desktop of the test's own: an Xvfb display (with the openbox window
// manager when the test's parameter says so), the quote simulator on 127.0.0.1 serving a
// scratch installation made of the staged one, and the program itself, seen and driven only
// through X as a user would: what is mapped where and in which order, what the screen shows,
// the pointer and the keys.
//
// Every wait polls an X condition against a deadline; every process the test starts ends with
// the test, whatever its outcome (and with the test process, should that die).
#pragma once

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../StagedPrograms.h"
#include "../TradingTree.h"
#include "platform/codec.h"
#include "platform/image.h"
#include "sdk/util/JsonConvert.h"
#include "veko_scratch_folder.h"
#include "x_server.h"
#include "x_session.h"

namespace desktopterminal {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktoptest::Process;
using desktoptest::XServer;
using desktoptest::XSession;
using desktoptest::XTopLevel;

inline const fs::path Stage = DESKTOP_STAGE;
inline constexpr const char* User = "tester";
inline constexpr const char* Password = "739204";
// Generous: two loaded cores start the program, its components and the simulator.
inline constexpr auto StartLimit = 90s;
inline constexpr auto ShowLimit = 10s;

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool Inside(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

inline POINT Centre(const RECT& r) { return POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }

inline bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A page file's cell ("WinInfo"): `mode` 1 holds content windows, 2 splits into two children.
inline Json::Value PageCell(double percent, int mode)
{
    Json::Value info(Json::objectValue);
    for (const wchar_t* key : { L"defaultHeight", L"defaultState", L"defaultWidth", L"fixHeight", L"fixWidth", L"minHeight",
                                L"minWidth" })
        info[key] = 0;
    info[L"ExData"] = Json::Value();
    info[L"caption"] = L"";
    info[L"mode"] = mode;
    info[L"moduleName"] = L"";
    info[L"name"] = L"";
    info[L"percent"] = percent;
    info[L"popupProperty"] = Json::Value();
    info[L"state"] = mode == 1 ? 1 : 0;
    info[L"with_caption"] = false;
    info[L"contentWins"] = mode == 1 ? Json::Value(Json::arrayValue) : Json::Value();
    return info;
}

// A child of a split cell, or a page's whole layout: one cell of one `module` window over `data`.
inline Json::Value WindowCell(const wchar_t* module, double percent, const Json::Value& data)
{
    Json::Value info = PageCell(percent, 1);
    Json::Value window(Json::objectValue);
    window[L"active"] = true;
    window[L"caption"] = L"";
    window[L"moduleName"] = module;
    window[L"data"] = data;
    info[L"contentWins"].append(window);
    Json::Value child(Json::objectValue);
    child[L"WinInfo"] = info;
    return child;
}

// Run with and without a window manager: "Bare" and "Openbox".
class Terminal : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_scratch = std::make_unique<vekotest::ScratchFolder>(fs::current_path() / "desktop", name);
        ASSERT_FALSE(m_scratch->Path().empty()) << "no scratch folder for " << name;
        m_base = m_scratch->Path();
        m_started = fs::file_time_type::clock::now();
        fs::create_directories(m_base / "run");
        fs::permissions(m_base / "run", fs::perms::owner_all, fs::perm_options::replace);
        m_session = std::make_unique<XSession>(GetParam(), 1600, 900, m_base.string());
        if (!m_session->Started()) GTEST_SKIP() << "no X display for this test: " << m_session->Failure();
        m_x = std::make_unique<XServer>(m_session->Name());
        ASSERT_TRUE(m_x->connected()) << "the test's display " << m_session->Name() << " takes no connection";
        MakeTree();
        ASSERT_NO_FATAL_FAILURE(StartQuote());
    }

    void TearDown() override
    {
        if (HasFailure() && m_x) {
            // What the screen showed, to look at afterwards.
            KeepScreen("failure.png");
            std::ofstream(m_base / "failure.txt") << DescribeWindows();
        }
        // The program first: the display it draws on goes last.
        m_program.reset();
        m_quote.reset();
        m_x.reset();
        m_session.reset();
        // Every test copies the staged configuration: what a run writes must stay in its own.
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(Stage / "Cfg", error))
            if (entry.is_regular_file(error) && entry.last_write_time(error) > m_started)
                ADD_FAILURE() << "the run wrote into the staged installation: " << entry.path();
    }

    // The scratch installation: the staged programs (`LinkStagedPrograms`) and components, the
    // staged Cfg copied.
    void MakeTree()
    {
        const fs::path bin = Root() / "bin";
        fs::create_directories(bin / "Components");
        fs::create_directories(Root() / "log");
        fs::create_directories(Root() / "Dump");
        fs::copy(Stage / "Cfg", Root() / "Cfg", fs::copy_options::recursive);
        hosttest::LinkStagedPrograms(Stage / "bin", bin);
        for (const auto& entry : fs::directory_iterator(Stage / "bin" / "Components"))
            fs::create_symlink(entry.path(), bin / "Components" / entry.path().filename());
    }

    fs::path Root() const { return m_base / "root"; }

    // "http://127.0.0.1:PORT/web/" of the information simulator beside the quote simulator (its
    // "--info-port"), as the installation's F10 settings name it; empty without it.
    std::string InfoWebAddress() const
    {
        const std::string settings = ReadText(Root() / "Cfg" / "F10Info.ini");
        const std::size_t at = settings.find("Address0=127.0.0.1:");
        if (at == std::string::npos) return {};
        return "http://127.0.0.1:" + std::to_string(std::atoi(settings.c_str() + at + 19)) + "/web/";
    }

    // A page of the test's own, file sub_ID.json of the layout `layout`, and its entry `name`
    // after the navigation bar's shipped ones; the entry's row, or -1 without a navigation bar.
    int AddNavigationPage(const wchar_t* name, const wchar_t* id, const Json::Value& layout)
    {
        const fs::path folder = Root() / "Cfg" / "UICfg";
        Json::Value navigation = ParseJsonText(platform::Utf8ToWide(ReadText(folder / "NavigationBarCfg.json")));
        if (!navigation[L"功能列表"].isArray()) return -1;
        const int row = static_cast<int>(navigation[L"功能列表"].size());
        Json::Value entry(Json::objectValue);
        entry[L"Name"] = name;
        entry[L"Call"] = L"ShowNaviPage";
        entry[L"Param"][L"NaviPageID"] = id;
        entry[L"Param"][L"Name"] = name;
        navigation[L"功能列表"].append(entry);
        Json::Value page(Json::objectValue);
        page[L"_comment"] = L"";
        page[L"LayoutCfg"][L"Layout"] = layout;
        page[L"LayoutCfg"][L"LinkageState"] = 0;
        page[L"LayoutCfg"][L"SequenceLinkageTimerFlag"] = false;
        std::ofstream(folder / ("sub_" + platform::WideToUtf8(id) + ".json"), std::ios::binary)
            << platform::WideToUtf8(JsonToFastText(page));
        hosttest::ReplaceTreeFile(folder / "NavigationBarCfg.json", platform::WideToUtf8(JsonToFastText(navigation)));
        return row;
    }

    std::vector<std::string> Environment() const
    {
        std::vector<std::string> env {
            "HOME=" + m_base.string(),
            "XDG_CONFIG_HOME=" + (m_base / "config").string(),
            "XDG_DATA_HOME=" + (m_base / "data").string(),
            "XDG_RUNTIME_DIR=" + (m_base / "run").string(),
            "XDG_CACHE_HOME=" + (m_base / "cache").string(),
            "PATH=/usr/bin:/bin",
            "LD_LIBRARY_PATH=" + (Stage / "bin").string(),
            "NO_AT_BRIDGE=1",
        };
        if (const char* zone = std::getenv("TZ")) env.push_back(std::string("TZ=") + zone);
        if (const char* options = std::getenv("LSAN_OPTIONS")) env.push_back(std::string("LSAN_OPTIONS=") + options);
        return env;
    }

    // What a test adds to the quote simulator's command line (it starts in SetUp), such as
    // "--trade-port 0" for the trade simulator beside it.
    virtual std::vector<std::string> QuoteArguments() const { return {}; }

    // The quote simulator on a port of its own, with the test account, pointing the scratch
    // installation at itself. Its control lines come from `Tell`; it ends when its input closes
    // (the test's end) or the test process goes.
    void StartQuote()
    {
        Process::Options options;
        options.inputPipe = true;
        options.arguments = { DESKTOP_VKSIM, "quote", "--clock", m_quoteClock, "--port", "0",
                              "--port-file", (m_base / "quote.port").string(), "--install-root", Root().string(),
                              "--force", "--account", std::string(User) + ":" + Password, "--parent-pid",
                              std::to_string(::getpid()) };
        for (std::string& argument : QuoteArguments()) options.arguments.push_back(std::move(argument));
        options.environment = Environment();
        options.output = (m_base / "quote.txt").string();
        m_quote = std::make_unique<Process>(options);
        ASSERT_TRUE(desktoptest::WaitUntil([&] {
            return !m_quote->Running() || (fs::exists(m_base / "quote.port") && fs::file_size(m_base / "quote.port") > 0);
        }, StartLimit));
        ASSERT_TRUE(m_quote->Running()) << ReadText(m_base / "quote.txt");
    }

    // One control line to the quote simulator; true once it answered "DONE <line>". `printed`
    // gets what it wrote before that answer (the JSON line of "book USER").
    bool Tell(const std::string& line, std::string* printed = nullptr, std::chrono::milliseconds limit = 30s)
    {
        const fs::path output = m_base / "quote.txt";
        std::error_code error;
        const std::uintmax_t from = fs::file_size(output, error);
        m_quote->Say(line);
        std::string before;
        bool done = false;
        const bool answered = desktoptest::WaitUntil([&] {
            const std::string text = ReadText(output);
            if (error || text.size() < from) return false;
            std::istringstream lines(text.substr(from));
            before.clear();
            // A line still being written (no newline yet) waits.
            for (std::string l; std::getline(lines, l) && !lines.eof();) {
                if (l == "DONE " + line || l == "ERROR " + line) return done = l.starts_with("DONE"), true;
                before += l + "\n";
            }
            return false;
        }, limit);
        if (printed) *printed = before;
        return answered && done;
    }

    // The program on the test's display, as a user starts it.
    void StartProgram(const std::vector<std::string>& switches = {})
    {
        Process::Options options;
        options.arguments = { (Root() / "bin" / "Veko").string() };
        for (const auto& s : switches) options.arguments.push_back(s);
        options.environment = Environment();
        options.environment.push_back("DISPLAY=" + m_session->Name());
        options.output = (m_base / "program.txt").string();
        m_program = std::make_unique<Process>(options);
        ASSERT_GT(m_program->Pid(), 0);
    }

    std::string ProgramOutput() const { return ReadText(m_base / "program.txt"); }

    // The shown windows on the screen (a window manager keeps helpers of its own off it).
    std::vector<XTopLevel> Windows() const
    {
        std::vector<XTopLevel> shown;
        for (const XTopLevel& w : m_x->TopLevels())
            if (w.rect.right > 0 && w.rect.bottom > 0) shown.push_back(w);
        return shown;
    }

    std::optional<XTopLevel> Find(const std::function<bool(const XTopLevel&)>& match) const
    {
        for (const XTopLevel& w : Windows())
            if (match(w)) return w;
        return std::nullopt;
    }

    // Waits for a shown window that matches.
    std::optional<XTopLevel> WaitFor(const std::function<bool(const XTopLevel&)>& match,
                                     std::chrono::milliseconds limit = ShowLimit)
    {
        std::optional<XTopLevel> found;
        desktoptest::WaitUntil([&] { return (found = Find(match)).has_value() || !ProgramRuns(); }, limit);
        return found;
    }

    bool WaitGone(const std::function<bool(const XTopLevel&)>& match, std::chrono::milliseconds limit = ShowLimit)
    {
        return desktoptest::WaitUntil([&] { return !Find(match); }, limit);
    }

    static std::function<bool(const XTopLevel&)> Titled(const std::string& title)
    {
        return [title](const XTopLevel& w) { return w.title == title; };
    }

    bool ProgramRuns() const { return m_program && m_program->Running(); }

    // The main frame: the widest shown window.
    std::optional<XTopLevel> MainFrame() const
    {
        std::optional<XTopLevel> best;
        for (const XTopLevel& w : Windows())
            if (w.rect.right - w.rect.left >= 1000 && (!best || w.rect.right - w.rect.left > best->rect.right - best->rect.left))
                best = w;
        return best;
    }

    // Where in the stacking (bottom first) a window is, -1 when it is not shown.
    int StackIndex(unsigned long xid) const
    {
        const auto all = Windows();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].xid == xid) return static_cast<int>(i);
        return -1;
    }

    // The message boxes a program shows for faults ("Error" when no caption is given).
    std::vector<XTopLevel> ErrorBoxes() const
    {
        std::vector<XTopLevel> found;
        for (const XTopLevel& w : Windows())
            if (w.title == "Error") found.push_back(w);
        return found;
    }

    std::string DescribeWindows() const
    {
        std::ostringstream text;
        const unsigned long focus = m_x->Focus();
        text << "keyboard on 0x" << std::hex << focus << " in 0x" << m_x->RootChildOf(focus) << std::dec
             << "; windows, bottom first (with the root's child holding each; hidden ones marked):\n";
        for (const XTopLevel& w : m_x->TopLevels(true)) {
            text << "  0x" << std::hex << w.xid << " in 0x" << w.frame << std::dec << " \"" << w.title << "\" (" << w.rect.left
                 << "," << w.rect.top << ")-(" << w.rect.right << "," << w.rect.bottom << ")"
                 << (w.viewable ? "" : " hidden") << (w.overrideRedirect ? " override-redirect" : "")
                 << (w.transientFor ? " transient" : "") << " " << w.type << "\n";
        }
        return text.str();
    }

    // The program's double-click time: two presses further apart make two clicks.
    static constexpr unsigned long DoubleClickMs = 500;

    // A double click at `at`, made again (twice at most) only when the loaded machine kept its
    // presses further apart than the double-click time; false when they never made one.
    bool DoubleClick(POINT at)
    {
        auto apart = m_x->DoubleClick(at);
        for (int again = 0; again < 2 && apart && *apart > DoubleClickMs; ++again) apart = m_x->DoubleClick(at);
        return apart && *apart <= DoubleClickMs;
    }

    void KeepScreen(const std::string& file) const
    {
        const SIZE size = m_x->ScreenSize();
        const std::vector<std::uint32_t> pixels = m_x->Pixels(RECT { 0, 0, size.cx, size.cy });
        if (pixels.empty()) return;
        platform::PixelBuffer image;
        image.width = size.cx;
        image.height = size.cy;
        image.pixels.resize(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i) image.pixels[i] = 0xFF000000u | pixels[i];
        platform::SaveImageFile(image, platform::ImageFormat::Png, (m_base / file).string());
        // The demo collects the pictures of the cases it runs.
        if (const char* demo = std::getenv("VEKO_DEMO_OUT"); demo && *demo)
            platform::SaveImageFile(image, platform::ImageFormat::Png, (fs::path(demo) / file).string());
    }

    // The share of an area's pixels that are pure black.
    double BlackShare(const RECT& area) const
    {
        const std::vector<std::uint32_t> pixels = m_x->Pixels(area);
        if (pixels.empty()) return 1.0;
        size_t black = 0;
        for (const std::uint32_t p : pixels) black += p == 0 ? 1 : 0;
        return static_cast<double>(black) / static_cast<double>(pixels.size());
    }

    // The login dialog once it shows.
    std::optional<XTopLevel> WaitLoginDialog()
    {
        return WaitFor([](const XTopLevel& w) { return w.title.ends_with("行情登录"); }, StartLimit);
    }

    // Logs in as a user does from the keyboard: a click in the account field (which ends its
    // placeholder), the account typed, `confirm` (Return or keypad Enter: on to the password),
    // the password, `confirm` (on to the login button) and `confirm` again (the login). The
    // main frame once it shows, with the disclaimer of its first start accepted.
    std::optional<XTopLevel> LogIn(unsigned long confirm);
    // The disclaimer the frame shows at its first start ("免责条款"), once it has the keyboard.
    std::optional<XTopLevel> WaitDisclaimer();
    // Ticks its box (Space: the box has the focus) and confirms (Return on 确定); true once it
    // went. Later starts of the same installation show none.
    bool AcceptDisclaimer();
    // A click in the login dialog's account field (which ends its placeholder); true once the
    // dialog keeps the keyboard.
    bool ClickAccountField(const XTopLevel& dialog);

    // Logged in, with the frame shown and drawn: its title bar's menu titles show.
    std::optional<XTopLevel> LoggedIn()
    {
        auto frame = LogIn(0xff0d /* Return */);
        if (!frame) return frame;
        const RECT titles { frame->rect.left, frame->rect.top, frame->rect.left + 220, frame->rect.top + 28 };
        if (!desktoptest::WaitUntil([&] { return BlackShare(titles) < 0.5; }, ShowLimit))
            ADD_FAILURE() << "the frame's title bar is not drawn";
        m_frame = *frame;
        return frame;
    }

    // The title bar's menu titles of the shipped layout: 系统, 行情, 分析, 工具, 帮助, 44 pixels
    // wide each from the frame's left edge.
    // The titles stand after the main-menu button, a third as wide as its three-state picture
    // when the installation has one.
    POINT MenuTitle(int index) const
    {
        return POINT { m_frame.rect.left + MainMenuButtonWidth() + 22 + 44 * index, m_frame.rect.top + 15 };
    }

    static int MainMenuButtonWidth()
    {
        std::ifstream png(Stage / "bin" / "Skins" / "Default" / "框架图片资源" / "主菜单.png", std::ios::binary);
        unsigned char header[24] {};
        if (!png.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
        const int width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
        return width / 3;
    }

    // A report's row opens the K-line page, with the mini quote list beside it (the shipped
    // options open the time-sharing page).
    void ChooseTheKLinePage()
    {
        std::ofstream(Root() / "Cfg" / "UICfg" / "GlobalOptions.json")
            << "{\"行情配置\": {\"内容窗口.走势优先\": false, \"显示左侧行情列表\": true}}";
    }

    // The guide's balloons stand at the main window's lower right corner and at the pointer for
    // five seconds: a test that drags or clicks there switches the guide off, as the settings'
    // common page lets a user do. Call it after any other change to the options file.
    void TurnTheGuideOff()
    {
        const fs::path file = Root() / "Cfg" / "UICfg" / "GlobalOptions.json";
        std::string text = ReadText(file);
        const std::string on = "\"用户引导启用\": true";
        const std::size_t at = text.find(on);
        const std::size_t open = text.find('{');
        if (at != std::string::npos) text.replace(at, on.size(), "\"用户引导启用\": false");
        else if (open != std::string::npos) text.insert(open + 1, "\"用户引导启用\": false,");
        else text = "{\"用户引导启用\": false}";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    POINT At(int x, int y) const { return POINT { m_frame.rect.left + x, m_frame.rect.top + y }; }

    RECT Frame(int left, int top, int right, int bottom) const
    {
        return RECT { m_frame.rect.left + left, m_frame.rect.top + top, m_frame.rect.left + right, m_frame.rect.top + bottom };
    }

    // A point of a captioned dialog given in its template's dialog units (`width` by `height`):
    // its client area lies inside a 3-pixel frame and a 23-pixel caption.
    static POINT InDialog(const XTopLevel& dialog, int width, int height, int x, int y)
    {
        const RECT& r = dialog.rect;
        const int left = r.left + 3, top = r.top + 26, right = r.right - 3, bottom = r.bottom - 3;
        return POINT { left + x * (right - left) / width, top + y * (bottom - top) / height };
    }
    static RECT InDialogRect(const XTopLevel& dialog, int width, int height, int x, int y, int w, int h)
    {
        const POINT a = InDialog(dialog, width, height, x, y), b = InDialog(dialog, width, height, x + w, y + h);
        return RECT { a.x, a.y, b.x, b.y };
    }

    // A theme colour of the installation as the screen shows it (0xRRGGBB).
    std::uint32_t ThemeColour(const std::string& key) const
    {
        const std::string theme = ReadText(Root() / "Cfg" / "UICfg" / "DefaultTheme.json");
        const std::size_t at = theme.find("\"" + key + "\"");
        const std::size_t hex = at == std::string::npos ? at : theme.find("0x", at);
        if (hex == std::string::npos) return 0x1000000;  // matches no pixel
        return static_cast<std::uint32_t>(std::strtoul(theme.c_str() + hex + 2, nullptr, 16)) & 0xFFFFFF;
    }

    // How many pixels of an area show a colour (0xRRGGBB).
    std::size_t Pixels(const RECT& area, std::uint32_t colour) const
    {
        std::size_t count = 0;
        for (const std::uint32_t p : m_x->Pixels(area)) count += (p & 0xFFFFFF) == colour;
        return count;
    }

    // How many pixels of an area differ from its top-left pixel: text and lines on a plain ground.
    std::size_t Marks(const RECT& area) const
    {
        const std::vector<std::uint32_t> pixels = m_x->Pixels(area);
        std::size_t marks = 0;
        for (const std::uint32_t p : pixels) marks += pixels.empty() || p != pixels.front() ? 1 : 0;
        return marks;
    }

    // The frame-relative area once it has held still for a second.
    bool WaitStill(const RECT& area, std::chrono::milliseconds limit)
    {
        std::vector<std::uint32_t> last;
        int still = 0;
        return desktoptest::WaitUntil([&] {
            std::vector<std::uint32_t> now = m_x->Pixels(area);
            still = now == last ? still + 1 : 0;
            last = std::move(now);
            std::this_thread::sleep_for(200ms);
            return still >= 5;
        }, limit);
    }

    // The futures report's header and its rows (序, 名称, 代码, ... 18 pixels each, rb2705 the
    // tenth) in the shipped layout.
    RECT ReportHeader() const { return Frame(60, 62, 300, 80); }
    POINT ReportRow(int row) const { return At(275, 91 + 18 * (row - 1)); }
    static constexpr int Rb2705Row = 10;

    // 期货 in the navigation bar: true once the report shows rb2705's row.
    bool OpenTheFuturesReport()
    {
        const RECT rb2705 = Frame(240, 245, 310, 262);
        const auto start = m_x->Pixels(ReportHeader());
        m_x->Click(At(24, 160));
        if (!desktoptest::WaitUntil([&] { return m_x->Pixels(ReportHeader()) != start && Marks(rb2705) > 20; }, 60s)) {
            ADD_FAILURE() << "the futures report shows no rb2705 row";
            return false;
        }
        return true;
    }

    // 期货 in the navigation bar, then rb2705's row of the report clicked and Return pressed on
    // it: the combined window, whose page replaces the report's. Not a double click: the tests
    // of the double click itself make their own.
    bool OpenTheCombinedWindow()
    {
        const RECT header = ReportHeader();
        if (!OpenTheFuturesReport()) return false;
        const auto report = m_x->Pixels(header);
        const auto changed = [&] { return m_x->Pixels(header) != report; };
        m_x->Click(ReportRow(Rb2705Row));
        // Return opens the chart however long that takes on a loaded machine; pressed again only
        // while the report still shows, since on the opened page it would reach the chart.
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            if (changed()) {
                opened = true;
                break;
            }
            m_x->Tap(XK_Return);
            opened = desktoptest::WaitUntil(changed, 20s);
        }
        if (!opened) ADD_FAILURE() << "Return on the report's row opened nothing";
        return opened && WaitStill(Frame(300, 90, 1300, 600), 30s);
    }

    // The chart the page's cell shows, told by the theme's candle colours: the time-sharing
    // chart shows a few hundred pixels of either in its axis labels, the K-line chart's candles
    // are tens of thousands.
    struct ChartLook {
        std::size_t rising { 0 }, falling { 0 };
        bool KLine() const { return rising >= 2000 && falling >= 2000; }
    };

    ChartLook Look() const
    {
        const std::uint32_t up = ThemeColour("K线主图阳线颜色"), down = ThemeColour("K线主图阴线颜色");
        ChartLook look;
        for (const std::uint32_t p : m_x->Pixels(Frame(300, 90, 1300, 600))) {
            look.rising += (p & 0xFFFFFF) == up;
            look.falling += (p & 0xFFFFFF) == down;
        }
        return look;
    }

    std::string DescribeLook() const
    {
        const ChartLook look = Look();
        return std::to_string(look.rising) + " rising and " + std::to_string(look.falling) + " falling candle pixels\n";
    }

    // The shown windows other than the frame.
    std::vector<XTopLevel> Others() const
    {
        std::vector<XTopLevel> found;
        for (const XTopLevel& w : Windows())
            if (w.xid != m_frame.xid) found.push_back(w);
        return found;
    }

    // The title menu under title `index`, when it shows.
    std::optional<XTopLevel> TitleMenu(int index) const
    {
        const POINT title = MenuTitle(index);
        for (const XTopLevel& w : Others())
            if (w.rect.top >= m_frame.rect.top + 20 && w.rect.top <= m_frame.rect.top + 45 && w.rect.left >= title.x - 30 &&
                w.rect.left <= title.x + 10)
                return w;
        return std::nullopt;
    }

    std::optional<XTopLevel> WaitTitleMenu(int index)
    {
        std::optional<XTopLevel> found;
        desktoptest::WaitUntil([&] { return (found = TitleMenu(index)).has_value(); }, ShowLimit);
        return found;
    }

    // 工具's item `index` of its sixteen (截屏, 新功能, 窗口列表, 周期管理, 循环报价, 数据下载, 交易日志,
    // 日志显示, 预警记录, 预警设置, 自设套利, 免责条款, 系统信息, 建议反馈, 策略管理, 系统设置), clicked at
    // the middle of its row; true once the menu has gone.
    static constexpr int ToolsMenuItems = 16;
    bool ChooseTool(int index)
    {
        m_x->Click(POINT { MenuTitle(3).x - 6, MenuTitle(3).y });
        const auto shown = WaitTitleMenu(3);
        const auto menu = shown ? Settled(shown->xid) : shown;
        if (!menu) return false;
        const int height = menu->rect.bottom - menu->rect.top;
        m_x->Click(POINT { menu->rect.left + 40, menu->rect.top + height * (2 * index + 1) / (2 * ToolsMenuItems) });
        return WaitGone([&](const XTopLevel& w) { return w.xid == menu->xid; });
    }

    // Title menu `index`, then its item `itemTop` pixels under the menu's top; true once the
    // menu has gone.
    bool ChooseFromTitleMenu(int index, int itemTop)
    {
        m_x->Click(MenuTitle(index));
        const auto shown = WaitTitleMenu(index);
        const auto menu = shown ? Settled(shown->xid) : shown;
        if (!menu) return false;
        // A negative offset counts from the menu's bottom edge (the tools menu keeps 系统设置 last).
        m_x->Click(POINT { menu->rect.left + 40, itemTop >= 0 ? menu->rect.top + itemTop : menu->rect.bottom + itemTop });
        return WaitGone([&](const XTopLevel& w) { return w.xid == menu->xid; });
    }

    // The window once it keeps its place for a moment (a menu is placed after it is sized).
    std::optional<XTopLevel> Settled(unsigned long xid)
    {
        std::optional<XTopLevel> last;
        auto since = std::chrono::steady_clock::now();
        desktoptest::WaitUntil([&] {
            const auto now = Find([&](const XTopLevel& w) { return w.xid == xid; });
            if (!now) return last = std::nullopt, false;
            if (!last || !(last->rect == now->rect)) {
                last = now;
                since = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - since >= 150ms;
        }, ShowLimit);
        return last;
    }

    // What the area shows once it keeps it for a moment (a paint in progress has ended).
    std::vector<std::uint32_t> SettledPixels(const RECT& area)
    {
        std::vector<std::uint32_t> last = m_x->Pixels(area);
        auto since = std::chrono::steady_clock::now();
        desktoptest::WaitUntil([&] {
            auto now = m_x->Pixels(area);
            if (now != last) {
                last = std::move(now);
                since = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - since >= 200ms;
        }, ShowLimit);
        return last;
    }

    // Only title `index`'s menu shows of the title menus.
    bool WaitUntilOnlyMenu(int index)
    {
        return desktoptest::WaitUntil([&] {
            for (int other = 0; other < 5; ++other)
                if (other != index && TitleMenu(other)) return false;
            return true;
        }, ShowLimit);
    }

    // Waits until the keyboard rests on `w`.
    bool WaitKeyboard(const XTopLevel& w) { return desktoptest::WaitUntil([&] { return m_x->HasKeyboard(w); }, ShowLimit); }

    // 系统 ▸ 新建页面, the first item of the first title menu: the naming dialog once it shows.
    std::optional<XTopLevel> OpenNamingDialog();

    // Whether `w` takes the keys a user types now: it has the keyboard and, under a window
    // manager, is the one the manager counts as active (the manager's bindings go there).
    bool TakesTheKeys(const XTopLevel& w) const
    {
        if (!m_x->HasKeyboard(w)) return false;
        if (!m_x->ManagerRunning()) return true;
        const unsigned long active = m_x->ActiveWindow();
        return active && m_x->RootChildOf(active) == m_x->RootChildOf(w.xid);
    }

    // Alt+F4 on the frame, once the frame takes the keys: a user types it on a frame seen to be
    // in front, not while a dialog that just closed still holds the manager's focus.
    bool AltF4OnTheFrame()
    {
        if (!desktoptest::WaitUntil([&] { return TakesTheKeys(m_frame); }, ShowLimit)) return false;
        m_x->Chord(XK_Alt_L, XK_F4);
        return true;
    }

    // The program closed as a user closes it (Alt+F4, 退出确认 answered with Enter), started again
    // and logged in.
    void RestartProgram()
    {
        ASSERT_TRUE(AltF4OnTheFrame()) << DescribeWindows();
        ASSERT_TRUE(WaitFor(Titled("退出确认"))) << DescribeWindows();
        m_x->Tap(XK_KP_Enter);
        ASSERT_TRUE(m_program->Wait(30s).has_value()) << DescribeWindows();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(LoggedIn());
    }

    // Alt+F4 on the frame as a quick hand types it, and as xdotool's "key alt+F4" does: Alt let
    // go before F4, while a window manager that took the chord may still hold the keyboard.
    bool TypeAltF4()
    {
        if (!desktoptest::WaitUntil([&] { return TakesTheKeys(m_frame); }, ShowLimit)) return false;
        m_x->Key(XK_Alt_L, true);
        m_x->Key(XK_F4, true);
        m_x->Key(XK_Alt_L, false);
        m_x->Key(XK_F4, false);
        return true;
    }

    // 取消 of the exit confirmation, the third button of its row (130,54 45x15 of its 201x81
    // dialog units).
    void ClickExitCancel(const XTopLevel& confirmation)
    {
        const RECT& r = confirmation.rect;
        m_x->Click(POINT { r.left + (r.right - r.left) * 152 / 201, r.top + (r.bottom - r.top) * 61 / 81 });
    }

    // The frame takes keys: Escape closes 系统's menu, and letters typed into 新建页面 show
    // there; Escape closes it again, making no page.
    void ExpectFrameTakesTheKeys();
    // 系统 ▸ 新建页面 opened, "abc" typed into its name field shows there (`whileTyped` checks
    // more meanwhile), and Escape closes it, making no page.
    void ExpectTheNamingDialogTakesLetters(const std::function<void()>& whileTyped = {});

    // A new window: shown now and not among `before`.
    std::optional<XTopLevel> WaitNew(const std::vector<XTopLevel>& before, std::chrono::milliseconds limit = ShowLimit)
    {
        return WaitFor([&](const XTopLevel& w) {
            for (const XTopLevel& b : before)
                if (b.xid == w.xid) return false;
            return true;
        }, limit);
    }

    // The menu a right click at `at` opens, settled. It is told by its corner at the point
    // (flipped there when it would run off the screen): any other window that shows meanwhile,
    // such as a passing notice of the step before, is no menu to click into.
    std::optional<XTopLevel> OpenContextMenu(POINT at)
    {
        const auto before = Windows();
        m_x->Click(at, 3);
        const auto near = [](long edge, long point) { return edge >= point - 2 && edge <= point + 2; };
        const auto shown = WaitFor([&](const XTopLevel& w) {
            if (std::any_of(before.begin(), before.end(), [&](const XTopLevel& b) { return b.xid == w.xid; })) return false;
            return (near(w.rect.left, at.x) || near(w.rect.right, at.x)) && (near(w.rect.top, at.y) || near(w.rect.bottom, at.y));
        });
        return shown ? Settled(shown->xid) : shown;
    }

    fs::file_time_type m_started;
    // Held until every process of the test has ended (members go in reverse order).
    std::unique_ptr<vekotest::ScratchFolder> m_scratch;
    fs::path m_base;
    // The simulator's market time: "demo" replays the last trading day, "manual" stands still
    // at its ten o'clock (set by a derived test's constructor).
    std::string m_quoteClock { "demo" };
    XTopLevel m_frame;
    // The installation holds the agreement: no later start shows the disclaimer.
    bool m_disclaimerAccepted { false };
    std::unique_ptr<XSession> m_session;
    std::unique_ptr<XServer> m_x;
    std::unique_ptr<Process> m_quote;
    std::unique_ptr<Process> m_program;
};

inline bool Terminal::ClickAccountField(const XTopLevel& dialog)
{
    // The account field of the shipped layout, from the dialog's corner. Keys go where the
    // keyboard is: the dialog, once the click (or the window manager) gave it the keyboard.
    desktoptest::WaitUntil([&] { return m_x->HasKeyboard(dialog); }, 3s);
    m_x->Click(POINT { dialog.rect.left + 470, dialog.rect.top + 122 });
    // A window manager gives the keyboard with the click: it is typed into once it stays there.
    auto since = std::chrono::steady_clock::now();
    return desktoptest::WaitUntil([&] {
        if (!m_x->HasKeyboard(dialog)) since = std::chrono::steady_clock::now();
        return std::chrono::steady_clock::now() - since >= 200ms;
    }, ShowLimit);
}

inline std::optional<XTopLevel> Terminal::LogIn(unsigned long confirm)
{
    const std::optional<XTopLevel> shown = WaitLoginDialog();
    // Where a window manager places it, once the program has followed.
    const std::optional<XTopLevel> dialog = shown ? Settled(shown->xid) : shown;
    if (!dialog) {
        ADD_FAILURE() << "no login dialog\n" << DescribeWindows() << ProgramOutput();
        return std::nullopt;
    }
    if (!ClickAccountField(*dialog)) ADD_FAILURE() << "the login dialog never got the keyboard\n" << DescribeWindows();
    m_x->Type(User);
    m_x->Tap(confirm);
    m_x->Type(Password);
    m_x->Tap(confirm);
    m_x->Tap(confirm);
    const auto frame = WaitFor([](const XTopLevel& w) { return w.rect.right - w.rect.left >= 1000; }, StartLimit);
    if (!frame) ADD_FAILURE() << "no main frame after the login\n" << DescribeWindows() << ProgramOutput();
    if (frame && !m_disclaimerAccepted && !AcceptDisclaimer())
        ADD_FAILURE() << "the disclaimer was not accepted\n" << DescribeWindows() << ProgramOutput();
    return frame;
}

inline std::optional<XTopLevel> Terminal::WaitDisclaimer()
{
    const auto shown = WaitFor(Titled("免责条款"), StartLimit);
    const auto dialog = shown ? Settled(shown->xid) : shown;
    if (!dialog || !WaitKeyboard(*dialog)) return std::nullopt;
    return dialog;
}

inline bool Terminal::AcceptDisclaimer()
{
    const auto dialog = WaitDisclaimer();
    if (!dialog) return false;
    // Its caption strip, which the tick leaves as it is.
    const RECT caption { dialog->rect.left, dialog->rect.top, dialog->rect.right, dialog->rect.top + 20 };
    const auto shown = m_x->Pixels(caption);
    m_x->Tap(XK_space);
    m_x->Tap(XK_Return);
    if (!WaitGone([&](const XTopLevel& w) { return w.xid == dialog->xid; })) return false;
    // Unmapped is not repainted: a loaded machine keeps the dialog's last picture on the screen
    // until the frame paints over it, and a test reading the frame's pixels would read the
    // dialog's.
    if (!desktoptest::WaitUntil([&] { return m_x->Pixels(caption) != shown; }, ShowLimit)) return false;
    m_disclaimerAccepted = true;
    return true;
}

inline std::optional<XTopLevel> Terminal::OpenNamingDialog()
{
    m_x->Click(MenuTitle(0));
    const auto shown = WaitTitleMenu(0);
    if (!shown) return std::nullopt;
    const auto menu = Settled(shown->xid);
    if (!menu) return std::nullopt;
    const auto before = Windows();
    m_x->Click(POINT { menu->rect.left + 40, menu->rect.top + 12 });
    const auto dialog = WaitNew(before);
    return dialog ? Settled(dialog->xid) : dialog;
}

inline void Terminal::ExpectFrameTakesTheKeys()
{
    // Off the middle of the title, so that it makes no double click with a click there just
    // before.
    m_x->Click(POINT { MenuTitle(0).x + 6, MenuTitle(0).y });
    ASSERT_TRUE(WaitTitleMenu(0)) << DescribeWindows();
    m_x->Tap(XK_Escape);
    ASSERT_TRUE(WaitGone([&](const XTopLevel&) { return TitleMenu(0).has_value(); }))
        << "Escape left the title menu open\n" << DescribeWindows();

    ExpectTheNamingDialogTakesLetters();
}

inline void Terminal::ExpectTheNamingDialogTakesLetters(const std::function<void()>& whileTyped)
{
    const auto dialog = OpenNamingDialog();
    ASSERT_TRUE(dialog) << DescribeWindows();
    ASSERT_TRUE(WaitKeyboard(*dialog)) << DescribeWindows();
    const auto before = m_x->Pixels(dialog->rect);
    m_x->Type("abc");
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(dialog->rect) != before; }, ShowLimit))
        << "nothing typed shows in the naming dialog\n" << DescribeWindows();
    if (whileTyped) whileTyped();
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == dialog->xid; })) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

inline std::string ManagerName(const testing::TestParamInfo<bool>& info) { return info.param ? "Openbox" : "Bare"; }

}  // namespace desktopterminal
