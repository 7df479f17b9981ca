// The trading desktop: the kit's program and quote simulator with the trade simulator beside
// it (its port in a file), the shipped tree with its trade stand-in and the day's limits of
// rb2705, with what a trading case reads off the screen (the status bar's pictures, white
// boxes, list lines), the typed trade login and the simulator's book.
#pragma once

#include <X11/keysym.h>

#include <algorithm>
#include <climits>

#include "market/clock.h"
#include "market/live.h"
#include "market/model.h"
#include "market/universe.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"
#include "terminal_desktop.h"

namespace desktoptrading {

using namespace desktopterminal;

inline constexpr const char* Code = "rb2705";

// A skin picture's first state (of three side by side), 0xAARRGGBB.
inline platform::PixelBuffer FirstState(const fs::path& png)
{
    const platform::PixelBuffer image = platform::LoadImageFile(png.string());
    platform::PixelBuffer state = platform::PixelBuffer::Transparent(image.width / 3, image.height);
    for (int y = 0; y < state.height; ++y)
        for (int x = 0; x < state.width; ++x) state.set(x, y, image.at(x, y));
    return state;
}

// The opaque pixels of a picture stretched to `width` by `height` (the nearest source pixel
// of each), 0xRRGGBB by place: a status-bar button stretches its picture to its own size.
inline std::vector<std::pair<POINT, std::uint32_t>> Stretched(const platform::PixelBuffer& picture, int width, int height)
{
    std::vector<std::pair<POINT, std::uint32_t>> opaque;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = picture.at((2 * x + 1) * picture.width / (2 * width), (2 * y + 1) * picture.height / (2 * height));
            if ((p >> 24) == 0xFF) opaque.push_back({ POINT { x, y }, p & 0xFFFFFF });
        }
    return opaque;
}

inline bool NearColour(std::uint32_t a, std::uint32_t b)
{
    for (int shift : { 0, 8, 16 })
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return false;
    return true;
}

// A white box of the screen (an edit's or a list's inside), found as the bounding box of a
// run of white pixels that fills most of it (a button's white bevel fills little of its box).
struct Box {
    RECT rect {};
    LONG Width() const { return rect.right - rect.left; }
    LONG Height() const { return rect.bottom - rect.top; }
};

class TradingDesktop : public Terminal {
protected:
    // The simulator logs every request it answers: what the trading cases count orders by.
    std::vector<std::string> QuoteArguments() const override
    {
        return { "--trade-port", "0", "--trade-port-file", (m_base / "trade.port").string(), "--log-json",
                 Requests().string() };
    }

    fs::path Requests() const { return m_base / "requests.jsonl"; }

    // Whether the case keeps the frame's trade cells (the combination panel under the page and
    // the money bar, shown from the trade login). The other cases read fixed screen points off
    // the page as it stands without them.
    virtual bool ShowsTradeCells() const { return false; }

    void SetUp() override
    {
        Terminal::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!ShowsTradeCells()) {
            ASSERT_TRUE(TakeOutTradeCells()) << "the frame's layout has no trade cells to take out";
        }
        // The day's limits as the simulator's model has them, on the day its demo clock replays.
        sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
        const auto contract = model.GetUniverse().FindContract(Code);
        ASSERT_TRUE(contract);
        const std::int64_t start =
            sim::market::MarketClock::DemoStart(model.GetCalendar(), sim::market::MarketClock::RealNowMs());
        const auto day = model.Day(Code, sim::market::MarketTradingDay(model, contract->market, start));
        ASSERT_TRUE(day);
        m_upper = PriceText(day->upperLimit, contract->priceRate);
        m_lower = PriceText(day->lowerLimit, contract->priceRate);
        m_rate = contract->priceRate > 0 ? contract->priceRate : 1;
        m_tick = contract->tickUnits;
        // The middle of the half hour before the demo clock's start, which a minute K-line shows.
        const int tradingDay = sim::market::MarketTradingDay(model, contract->market, start);
        int low = day->upperLimit, high = day->lowerLimit;
        for (const sim::market::Tick& tick : model.Ticks(Code, tradingDay))
            if (tick.timeMs <= start && tick.timeMs >= start - 30 * 60 * 1000) {
                low = std::min(low, tick.price);
                high = std::max(high, tick.price);
            }
        // None: 0, for the cases that show a minute K-line to refuse.
        if (low <= high) m_middle = (low + (high - low) / 2) / m_tick * m_tick;
    }

    // The page "交易" (number 88) in the navigation bar, after its shipped entries: rb2705's
    // minute K-line left of its fast mouse ladder.
    bool AddTheTradePage()
    {
        const std::wstring stock = L"(2000," + Utf8ToWide(Code) + L")";
        Json::Value chart(Json::objectValue);
        chart[L"ActiveStock"] = stock;
        chart[L"CurrentCycle"] = L"KLine_Min";
        chart[L"System"] = false;
        Json::Value ladder(Json::objectValue);
        ladder[L"ActiveStock"] = stock;
        Json::Value layout(Json::objectValue);
        layout[L"WinInfo"] = PageCell(1, 2);
        layout[L"WinChild1"] = WindowCell(L"KLineChart", 0.7, chart);
        layout[L"WinChild2"] = WindowCell(L"CWFastMousePanel", 0.3, ladder);
        m_tradeEntry = AddNavigationPage(L"交易", L"88", layout);
        return m_tradeEntry >= 0;
    }

    static bool IsTradeCell(const Json::Value& node)
    {
        const Json::Value& name = node[L"WinInfo"][L"name"];
        return name.isString() && (name.asString() == L"CWVKTFrame" || name.asString() == L"CWMiniMoneyBar");
    }

    // A split holding a trade cell becomes its other child, which takes the split's share. The
    // number of cells taken out.
    static int WithoutTradeCells(Json::Value& node)
    {
        if (!node.isObject()) return 0;
        int taken = 0;
        for (const std::wstring& key : node.getMemberNames()) taken += WithoutTradeCells(node[key]);
        if (!node.isMember(L"WinChild1") || !node.isMember(L"WinChild2")) return taken;
        for (const auto& [cell, other] : { std::pair { L"WinChild1", L"WinChild2" }, std::pair { L"WinChild2", L"WinChild1" } }) {
            if (!IsTradeCell(node[cell])) continue;
            Json::Value kept = node[other];
            kept[L"WinInfo"][L"percent"] = node[L"WinInfo"][L"percent"];
            node = kept;
            return taken + 1;
        }
        return taken;
    }

    // The scratch copy of the frame's layout without the two trade cells: the page then fills
    // what it filled before they were added.
    bool TakeOutTradeCells()
    {
        const fs::path file = Root() / "Cfg" / "UICfg" / "layoutcfg.json";
        Json::Value layout = ParseJsonText(Utf8ToWide(ReadText(file)));
        if (WithoutTradeCells(layout) != 2) return false;
        hosttest::ReplaceTreeFile(file, WideToUtf8(JsonToFastText(layout)));
        return true;
    }

    static std::string PriceText(int units, int rate)
    {
        if (rate <= 1) return std::to_string(units);
        std::string text = std::to_string(double(units) / rate);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.ends_with('.')) text.pop_back();
        return text;
    }

    // The frame's bottom strip, where the status bar is.
    RECT StatusStrip() const
    {
        const int height = m_frame.rect.bottom - m_frame.rect.top;
        return Frame(0, height - 30, m_frame.rect.right - m_frame.rect.left, height);
    }

    // Where the strip shows the first state of a status-bar picture, at any size near its own
    // (three in four of its opaque pixels in their colour: a stretched one-pixel stroke keeps
    // some nine in ten, another picture of the bar no more than six in ten): its centre.
    std::optional<POINT> FindInStrip(const std::string& picture) const
    {
        return FindPicture(StatusStrip(), Stage / "bin" / "Skins" / "Default" / "状态栏" / (picture + ".png"));
    }

    // Where `area` of the screen shows the first state of a skin picture (three states side by
    // side), as FindInStrip tells it: its centre.
    std::optional<POINT> FindPicture(const RECT& strip, const fs::path& png) const
    {
        const platform::PixelBuffer state = FirstState(png);
        if (state.empty()) return std::nullopt;
        const std::vector<std::uint32_t> pixels = m_x->Pixels(strip);
        const int width = strip.right - strip.left, height = strip.bottom - strip.top;
        if (pixels.size() != std::size_t(width) * std::size_t(height)) return std::nullopt;
        for (int h = state.height - 2; h <= std::min(height, state.height * 2); ++h)
            for (int w = state.width - 2; w <= state.width + 4; ++w) {
                const auto opaque = Stretched(state, w, h);
                if (opaque.size() < 10) continue;
                const std::size_t allowed = opaque.size() / 4;
                for (int y = 0; y + h <= height; ++y)
                    for (int x = 0; x + w <= width; ++x) {
                        std::size_t misses = 0;
                        for (const auto& [at, colour] : opaque)
                            if (!NearColour(pixels[std::size_t(y + at.y) * width + x + at.x], colour) && ++misses > allowed) break;
                        if (misses <= allowed) return POINT { strip.left + x + w / 2, strip.top + y + h / 2 };
                    }
            }
        return std::nullopt;
    }

    bool WaitInStrip(const std::string& picture, std::chrono::milliseconds limit = ShowLimit)
    {
        ClearTheTradeTip();
        return desktoptest::WaitUntil([&] { return FindInStrip(picture).has_value(); }, limit);
    }

    // The trade tip ("交易日志") stands over the strip's right end, and stays while the pointer
    // rests on its place; the pointer moved off, it goes after its seconds.
    void ClearTheTradeTip()
    {
        if (!Find(Titled("交易日志"))) return;
        m_x->Move(200, 200);
        WaitGone(Titled("交易日志"), 15s);
    }

    // The white boxes of a window at least `minWidth` by `minHeight`, top to bottom, left to right.
    std::vector<Box> WhiteBoxes(const XTopLevel& window, int minWidth, int minHeight) const
    {
        const RECT& r = window.rect;
        const int width = r.right - r.left, height = r.bottom - r.top;
        const std::vector<std::uint32_t> pixels = m_x->Pixels(r);
        std::vector<Box> boxes;
        if (pixels.size() != std::size_t(width) * std::size_t(height)) return boxes;
        std::vector<char> seen(pixels.size(), 0);
        const auto white = [&](int x, int y) { return (pixels[std::size_t(y) * width + x] & 0xFFFFFF) == 0xFFFFFF; };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (seen[std::size_t(y) * width + x] || !white(x, y)) continue;
                // A flood of the white run, 4-connected.
                RECT box { x, y, x + 1, y + 1 };
                std::size_t filled = 0;
                std::vector<POINT> todo { POINT { x, y } };
                seen[std::size_t(y) * width + x] = 1;
                while (!todo.empty()) {
                    const POINT p = todo.back();
                    todo.pop_back();
                    ++filled;
                    box = RECT { std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x + 1),
                                 std::max(box.bottom, p.y + 1) };
                    for (const POINT d : { POINT { 1, 0 }, POINT { -1, 0 }, POINT { 0, 1 }, POINT { 0, -1 } }) {
                        const int nx = p.x + d.x, ny = p.y + d.y;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        char& mark = seen[std::size_t(ny) * width + nx];
                        if (mark || !white(nx, ny)) continue;
                        mark = 1;
                        todo.push_back(POINT { nx, ny });
                    }
                }
                const std::size_t area = std::size_t(box.right - box.left) * std::size_t(box.bottom - box.top);
                if (box.right - box.left >= minWidth && box.bottom - box.top >= minHeight && filled * 2 >= area)
                    boxes.push_back(Box { RECT { r.left + box.left, r.top + box.top, r.left + box.right, r.top + box.bottom } });
            }
        std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
        });
        return boxes;
    }

    // Once a window keeps the keyboard (a window manager gives it a moment after the window
    // shows, and the window then puts it back on its own focus control), clicks go where they
    // are aimed.
    bool KeepsKeyboard(const XTopLevel& window)
    {
        auto since = std::chrono::steady_clock::now();
        return desktoptest::WaitUntil([&] {
            if (!m_x->HasKeyboard(window)) since = std::chrono::steady_clock::now();
            return std::chrono::steady_clock::now() - since >= 300ms;
        }, ShowLimit);
    }

    // Clicks into an edit, empties it from the keyboard and types `text`. The program sends a
    // key to the control that has the keyboard when the key comes, so the typing waits for
    // the click to have moved it there: the field shows its caret. A field that had the
    // keyboard already may show no change.
    void TypeInto(const Box& edit, const std::string& text)
    {
        const auto before = m_x->Pixels(edit.rect);
        m_x->Click(Centre(edit.rect));
        desktoptest::WaitUntil([&] { return m_x->Pixels(edit.rect) != before; }, 2s);
        m_x->Tap(XK_End);
        for (int i = 0; i < 16; ++i) m_x->Tap(XK_BackSpace);
        m_x->Type(text);
    }

    // The request log's requests of one type.
    std::size_t RequestsOfType(int type) const
    {
        std::istringstream lines(ReadText(Requests()));
        std::size_t count = 0;
        const std::string key = "\"type\":" + std::to_string(type) + ",";
        for (std::string line; std::getline(lines, line);) count += line.find(key) != std::string::npos ? 1 : 0;
        return count;
    }

    // The question a click asked ("提示", or the caption given): its left button (是, or 确定),
    // once it settled. False when none came.
    bool AnswerYes(const char* caption = "提示")
    {
        const auto asked = WaitFor(Titled(caption), 10s);
        const auto box = asked ? Settled(asked->xid) : std::nullopt;
        if (!box) return false;
        m_x->Click(POINT { (box->rect.left + box->rect.right) / 2 - 30, box->rect.bottom - 33 });
        return WaitGone([&](const XTopLevel& w) { return w.xid == box->xid; });
    }

    // The simulator's record of the test account.
    Json::Value Book()
    {
        std::string printed;
        if (!Tell(std::string("book ") + User, &printed)) return Json::Value();
        const std::size_t json = printed.rfind("\n{");
        const std::string line = printed.substr(json == std::string::npos ? 0 : json + 1);
        return ParseJsonText(Utf8ToWide(line.substr(0, line.find('\n'))));
    }

    static std::string BookText(const Json::Value& book) { return WideToUtf8(JsonToFastText(book)); }

    // The book's order at `price`, or null.
    static Json::Value OrderAt(const Json::Value& book, const std::string& price)
    {
        for (const Json::Value& order : book[L"orders"])
            if (order[L"129"].isString() && std::stod(WideToUtf8(order[L"129"].asString())) == std::stod(price))
                return order;
        return Json::Value();
    }

    // The text lines a list box shows: the vertical bands of its rows that hold any mark.
    std::vector<RECT> ListLines(const Box& list) const
    {
        const RECT inside { list.rect.left + 2, list.rect.top + 1, list.rect.right - 20, list.rect.bottom - 1 };
        const std::vector<std::uint32_t> pixels = m_x->Pixels(inside);
        const int width = inside.right - inside.left, height = inside.bottom - inside.top;
        std::vector<RECT> lines;
        if (pixels.size() != std::size_t(width) * std::size_t(height)) return lines;
        bool inLine = false;
        for (int y = 0; y <= height; ++y) {
            bool marked = false;
            for (int x = 0; y < height && x < width && !marked; ++x)
                marked = (pixels[std::size_t(y) * width + x] & 0xFFFFFF) != 0xFFFFFF;
            if (marked && !inLine) lines.push_back(RECT { inside.left, inside.top + y, inside.right, inside.top + y + 1 });
            if (marked) lines.back().bottom = inside.top + y + 1;
            inLine = marked;
        }
        return lines;
    }

    // Closes "模拟交易" as a desktop asks it to (its window manager's close, else the message
    // a manager sends).
    void CloseTradeWindow(const XTopLevel& window) { m_x->AskToClose(window.xid); }

    // No file of the program's log/ or Dump/, nor the simulator's output, holds the password,
    // in UTF-8 or UTF-16LE.
    void ExpectNoPasswordWritten() const
    {
        std::vector<fs::path> files { m_base / "quote.txt" };
        for (const char* folder : { "log", "Dump" }) {
            std::error_code error;
            for (const auto& entry : fs::recursive_directory_iterator(Root() / folder, error))
                if (entry.is_regular_file(error) && !entry.is_symlink(error)) files.push_back(entry.path());
        }
        const std::string wide = [] {
            std::string bytes;
            for (const char c : std::string(Password)) bytes += std::string { c, '\0' };
            return bytes;
        }();
        for (const fs::path& file : files) {
            const std::string bytes = ReadText(file);
            EXPECT_EQ(bytes.find(Password), std::string::npos) << file;
            EXPECT_EQ(bytes.find(wide), std::string::npos) << file;
        }
    }

    // Clicks `at` until "交易登录" (or another window of `title`) shows: the window, settled.
    std::optional<XTopLevel> ClickUntilShown(POINT at, const std::string& title)
    {
        std::optional<XTopLevel> shown;
        if (!desktoptest::WaitUntil([&] {
                m_x->Click(at);
                return (shown = WaitFor(Titled(title), 5s)).has_value();
            }, 30s))
            return std::nullopt;
        return Settled(shown->xid);
    }

    // "交易" in the status bar clicked until "交易登录" shows, and the login typed there.
    void LogInFromTheStrip()
    {
        ASSERT_TRUE(WaitInStrip("交易", 60s)) << "the status bar shows no 交易\n" << DescribeWindows();
        const auto login = ClickUntilShown(*FindInStrip("交易"), "交易登录");
        ASSERT_TRUE(login) << DescribeWindows();
        ASSERT_TRUE(LogInThere(*login)) << DescribeWindows() << ProgramOutput();
    }

    // The account and the password typed into "交易登录", Return. The dialog units of the
    // stand-in's windows are measured on its fields (the account's edit 120 units wide, the
    // kind's list 40 units under it). With `tradeWindow` "模拟交易" opens and is moved to the
    // screen's lower right corner, out of the way; else (a login an order asked for) the login
    // only goes.
    bool LogInThere(const XTopLevel& login, bool tradeWindow = true)
    {
        std::vector<Box> fields;
        if (!desktoptest::WaitUntil([&] { return (fields = WhiteBoxes(login, 60, 12)).size() == 3; }, ShowLimit)) return false;
        const Box account = fields[0];
        m_unitX = double(account.Width() + 2) / 120.0;
        m_unitY = double(fields[2].rect.top - account.rect.top) / 40.0;
        const LONG down = LONG(20.0 * (account.Height() + 2) / 14.0);
        const Box password { RECT { account.rect.left, account.rect.top + down, account.rect.right, account.rect.bottom + down } };
        if (!KeepsKeyboard(login)) return false;
        TypeInto(account, User);
        TypeInto(password, Password);
        m_x->Tap(XK_Return);
        if (!tradeWindow) return WaitGone([&](const XTopLevel& w) { return w.xid == login.xid; }, 30s);
        const auto opened = WaitFor(Titled("模拟交易"), 30s);
        const auto trade = opened ? Settled(opened->xid) : std::nullopt;
        std::vector<Box> boxes;
        if (!trade || !desktoptest::WaitUntil([&] { return (boxes = WhiteBoxes(*trade, 30, 12)).size() == 5; }, ShowLimit))
            return false;
        const SIZE screen = m_x->ScreenSize();
        const LONG width = trade->rect.right - trade->rect.left, height = trade->rect.bottom - trade->rect.top;
        m_x->MoveWindow(trade->xid, screen.cx - width - 10, screen.cy - height - 10);
        return desktoptest::WaitUntil([&] {
            const auto moved = Find(Titled("模拟交易"));
            return moved && moved->rect.top >= screen.cy - height - 40;
        }, ShowLimit);
    }

    std::string m_upper, m_lower;
    // rb2705's price units of a price, its tick in them, and the half hour's middle (in them).
    int m_rate { 1 }, m_tick { 1 }, m_middle { 0 };
    int m_tradeEntry { 0 };  // the row of "交易" in the navigation bar, once AddTheTradePage added it
    double m_unitX { 0 }, m_unitY { 0 };
};

}  // namespace desktoptrading
