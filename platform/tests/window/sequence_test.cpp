// Message sequences in Windows' order for the common window operations.
#include <map>

#include "window_fixture.h"

namespace {

using namespace wintest;
namespace hl = platform::headless;

// The lambdas in the case table get a SequenceTest reference, so these public functions give them
// a way to the fixture's window makers.
class SequenceTest : public WindowTest {
public:
    HWND Window(DWORD style, int x, int y, int cx, int cy, HWND parent = HWND(), const wchar_t* cls = kClass)
    {
        return Make(style, x, y, cx, cy, parent, cls);
    }
    HWND Popup(int x, int y, int cx, int cy, const wchar_t* cls = kClass) { return MakeActivePopup(x, y, cx, cy, cls); }
};

using Named = std::map<std::string, HWND>;

// The setup runs before recording starts and the action runs under it. The map carries window
// handles from one to the other, and its keys become the labels in the expected list.
struct SequenceCase {
    const char* name;
    std::function<void(SequenceTest&, Named&)> setup;
    std::function<void(SequenceTest&, Named&)> action;
    std::vector<std::string> expected;  // "window:MESSAGE"; windows made by the action are n1, n2, ...
};

// Messages that depend on painting or on the pointer's path are left out.
const std::vector<UINT> kNoise = { WM_NCHITTEST, WM_SETCURSOR, WM_GETTEXT, WM_GETTEXTLENGTH, WM_NCPAINT,
                                   WM_ERASEBKGND, WM_PAINT, WM_GETICON, WM_IME_SETCONTEXT };

// Turns handles, which differ from run to run, into stable names. Windows the setup stored keep
// their key, and others are numbered in the order their first kept message appears, so one created
// window becomes n1.
std::vector<std::string> Labelled(const std::vector<hl::SpyRecord>& records, Named named)
{
    std::map<std::uint32_t, std::string> labels;
    for (auto& [name, h] : named) labels[h.value] = name;
    int fresh = 0;
    std::vector<std::string> out;
    for (auto& r : records) {
        // Noise is dropped before labelling, so a window seen through noise alone does not use up
        // a number.
        if (std::find(kNoise.begin(), kNoise.end(), r.message) != kNoise.end()) continue;
        auto it = labels.find(r.hwnd.value);
        if (it == labels.end()) it = labels.emplace(r.hwnd.value, "n" + std::to_string(++fresh)).first;
        out.push_back(it->second + ":" + hl::MessageName(r.message));
    }
    return out;
}

// Each row runs on its own set of windows. The setup's messages are pumped away, the action is
// recorded until nothing is left to do, and the labelled list must match exactly, so an extra
// message fails as well as a missing one.
TEST_F(SequenceTest, MessagesComeInWindowsOrder)
{
    // WS_VISIBLE makes the difference in several rows: a visible child also gets show and position
    // messages when it is created, and position messages when it is destroyed.
    const DWORD kChild = WS_CHILD | WS_VISIBLE;
    const std::vector<SequenceCase> cases = {
        { "create child",
          [](SequenceTest& t, Named& w) { w["p"] = t.Popup(10, 10, 300, 200); },
          [&](SequenceTest& t, Named& w) { t.Window(kChild, 10, 10, 50, 40, w["p"]); },
          { "n1:WM_NCCREATE", "n1:WM_NCCALCSIZE", "n1:WM_CREATE", "n1:WM_SIZE", "n1:WM_MOVE", "p:WM_PARENTNOTIFY",
            "n1:WM_SHOWWINDOW", "n1:WM_WINDOWPOSCHANGING", "n1:WM_WINDOWPOSCHANGED" } },
        { "create top-level at a given size", [](SequenceTest&, Named&) {},
          [](SequenceTest& t, Named&) { t.Window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200); },
          { "n1:WM_GETMINMAXINFO", "n1:WM_NCCREATE", "n1:WM_NCCALCSIZE", "n1:WM_CREATE", "n1:WM_SIZE", "n1:WM_MOVE",
            "n1:WM_SHOWWINDOW", "n1:WM_WINDOWPOSCHANGING", "n1:WM_ACTIVATEAPP", "n1:WM_NCACTIVATE", "n1:WM_ACTIVATE",
            "n1:WM_SETFOCUS", "n1:WM_WINDOWPOSCHANGED" } },
        { "create top-level at the default size", [](SequenceTest&, Named&) {},
          [](SequenceTest& t, Named&) { t.Window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0); },
          { "n1:WM_GETMINMAXINFO", "n1:WM_NCCREATE", "n1:WM_NCCALCSIZE", "n1:WM_CREATE", "n1:WM_SHOWWINDOW",
            "n1:WM_WINDOWPOSCHANGING", "n1:WM_ACTIVATEAPP", "n1:WM_NCACTIVATE", "n1:WM_ACTIVATE", "n1:WM_SETFOCUS",
            "n1:WM_WINDOWPOSCHANGED", "n1:WM_SIZE", "n1:WM_MOVE" } },
        { "show", [](SequenceTest& t, Named& w) { w["a"] = t.Window(WS_OVERLAPPEDWINDOW, 50, 50, 200, 100); },
          [](SequenceTest&, Named& w) { ShowWindow(w["a"], SW_SHOW); },
          { "a:WM_SHOWWINDOW", "a:WM_WINDOWPOSCHANGING", "a:WM_ACTIVATEAPP", "a:WM_NCACTIVATE", "a:WM_ACTIVATE",
            "a:WM_SETFOCUS", "a:WM_WINDOWPOSCHANGED" } },
        { "move child",
          [&](SequenceTest& t, Named& w) {
              w["p"] = t.Popup(10, 10, 300, 200);
              // The action moves the child from 10,10 to 20,30 at the same 50x40 size, so WM_MOVE
              // is expected but no WM_SIZE.
              w["c"] = t.Window(kChild, 10, 10, 50, 40, w["p"]);
          },
          [](SequenceTest&, Named& w) { MoveWindow(w["c"], 20, 30, 50, 40, TRUE); },
          { "c:WM_WINDOWPOSCHANGING", "c:WM_NCCALCSIZE", "c:WM_WINDOWPOSCHANGED", "c:WM_MOVE" } },
        { "size top-level",
          [](SequenceTest& t, Named& w) {
              w["a"] = t.Window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150);
          },
          [](SequenceTest&, Named& w) {
              // SWP_NOMOVE makes the two zeros meaningless. The position stays at 50,50, which is
              // why the row ends in WM_SIZE without a WM_MOVE.
              SetWindowPos(w["a"], HWND(), 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
          },
          { "a:WM_WINDOWPOSCHANGING", "a:WM_GETMINMAXINFO", "a:WM_NCCALCSIZE", "a:WM_WINDOWPOSCHANGED", "a:WM_SIZE" } },
        { "destroy parent with child",
          [&](SequenceTest& t, Named& w) {
              // The parent is not visible, so no hiding messages come first. Its WM_DESTROY opens
              // the sequence and its WM_NCDESTROY closes it, with both of the child's in between.
              w["p"] = t.Window(WS_POPUP, 10, 10, 300, 200);
              w["c"] = t.Window(kChild, 10, 10, 50, 40, w["p"]);
          },
          [](SequenceTest&, Named& w) { DestroyWindow(w["p"]); },
          { "p:WM_DESTROY", "c:WM_DESTROY", "c:WM_NCDESTROY", "p:WM_NCDESTROY" } },
        { "destroy visible child",
          [&](SequenceTest& t, Named& w) {
              // Here parent and child are visible, so the child is hidden before it is destroyed,
              // which adds the pair of position messages after the parent's notification.
              w["p"] = t.Popup(10, 10, 300, 200);
              w["c"] = t.Window(kChild, 10, 10, 50, 40, w["p"]);
          },
          [](SequenceTest&, Named& w) { DestroyWindow(w["c"]); },
          { "p:WM_PARENTNOTIFY", "c:WM_WINDOWPOSCHANGING", "c:WM_WINDOWPOSCHANGED", "c:WM_DESTROY",
            "c:WM_NCDESTROY" } },
        { "activation and focus change",
          [&](SequenceTest& t, Named& w) {
              // a is made after b and so ends up active, with the focus on its child. When b takes
              // over, WM_KILLFOCUS therefore goes to ac, while the deactivation messages go to a.
              w["b"] = t.Popup(400, 10, 100, 100);
              w["a"] = t.Popup(10, 10, 300, 200);
              w["ac"] = t.Window(kChild, 10, 10, 50, 40, w["a"]);
              SetFocus(w["ac"]);
          },
          [](SequenceTest&, Named& w) { SetActiveWindow(w["b"]); },
          { "a:WM_NCACTIVATE", "a:WM_ACTIVATE", "b:WM_NCACTIVATE", "b:WM_ACTIVATE", "ac:WM_KILLFOCUS",
            "b:WM_SETFOCUS" } },
        { "click activates an inactive window",
          [](SequenceTest& t, Named& w) {
              // b covers 400 to 500 by 100 to 200, so the click at 450,150 hits its middle. a is
              // made last and is the active window that the click has to displace.
              w["b"] = t.Popup(400, 100, 100, 100);
              w["a"] = t.Popup(100, 100, 100, 100);
          },
          [](SequenceTest&, Named&) {
              hl::Click(450, 150);
              hl::PumpUntilIdle();
          },
          { "b:WM_MOUSEACTIVATE", "a:WM_NCACTIVATE", "a:WM_ACTIVATE", "b:WM_NCACTIVATE", "b:WM_ACTIVATE",
            "a:WM_KILLFOCUS", "b:WM_SETFOCUS", "b:WM_LBUTTONDOWN", "b:WM_LBUTTONUP" } },
        { "click leaves a no-activate window inactive",
          [](SequenceTest& t, Named& w) {
              w["a"] = t.Popup(100, 100, 100, 100);
              w["b"] = t.Window(WS_POPUP | WS_VISIBLE, 400, 100, 100, 100);
              // The style is set before a is made active again, so the action starts with b
              // inactive and a holding the activation.
              SetWindowLongW(w["b"], GWL_EXSTYLE, WS_EX_NOACTIVATE);
              // Without this the starting state would depend on whether creating b had changed the
              // active window. The missing activation messages in the expected list would then
              // prove nothing.
              SetActiveWindow(w["a"]);
          },
          [](SequenceTest&, Named&) {
              hl::Click(450, 150);
              hl::PumpUntilIdle();
          },
          { "b:WM_MOUSEACTIVATE", "b:WM_LBUTTONDOWN", "b:WM_LBUTTONUP" } },
        { "capture", [](SequenceTest& t, Named& w) { w["a"] = t.Popup(100, 100, 100, 100); },
          [](SequenceTest&, Named& w) {
              SetCapture(w["a"]);
              // The point lies well outside the window at 100 to 200, so the move reaches a solely
              // because of the capture. Releasing it then gives WM_CAPTURECHANGED.
              hl::MouseMove(500, 500);
              hl::PumpUntilIdle();
              ReleaseCapture();
          },
          { "a:WM_MOUSEMOVE", "a:WM_CAPTURECHANGED" } },
        { "hover and leave",
          [](SequenceTest& t, Named& w) {
              w["a"] = t.Popup(100, 100, 100, 100);
              // The pointer must be inside the window before tracking is asked for. If it were
              // outside, the leave would be due at once and fall into the setup, where nothing is
              // recorded.
              hl::MouseMove(150, 150);
              hl::PumpUntilIdle();
              TRACKMOUSEEVENT tme;
              tme.dwFlags = TME_HOVER | TME_LEAVE;
              tme.hwndTrack = w["a"];
              TrackMouseEvent(&tme);
          },
          [](SequenceTest&, Named&) {
              // 399 + 1 makes 400 milliseconds, the default hover time on Windows, so the hover is
              // due before the pointer moves away and the leave follows it.
              hl::AdvanceClock(399);
              hl::PumpUntilIdle();
              hl::AdvanceClock(1);
              hl::PumpUntilIdle();
              hl::MouseMove(500, 500);
              hl::PumpUntilIdle();
          },
          { "a:WM_MOUSEHOVER", "a:WM_MOUSELEAVE" } },
        { "double-click with CS_DBLCLKS", [](SequenceTest& t, Named& w) { w["a"] = t.Popup(100, 100, 100, 100, kDblClass); },
          [](SequenceTest&, Named&) {
              // With a class that asks for double-clicks, the second press arrives as
              // WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN. The release after it stays the same.
              hl::DoubleClick(150, 150);
              hl::PumpUntilIdle();
          },
          { "a:WM_LBUTTONDOWN", "a:WM_LBUTTONUP", "a:WM_LBUTTONDBLCLK", "a:WM_LBUTTONUP" } },
        { "double-click without CS_DBLCLKS", [](SequenceTest& t, Named& w) { w["a"] = t.Popup(100, 100, 100, 100); },
          [](SequenceTest&, Named&) {
              // The input is the same as in the row above but the class differs, so both presses
              // arrive as plain WM_LBUTTONDOWN.
              hl::DoubleClick(150, 150);
              hl::PumpUntilIdle();
          },
          { "a:WM_LBUTTONDOWN", "a:WM_LBUTTONUP", "a:WM_LBUTTONDOWN", "a:WM_LBUTTONUP" } },
        { "clicks slower than the double-click time", [](SequenceTest& t, Named& w) { w["a"] = t.Popup(100, 100, 100, 100, kDblClass); },
          [](SequenceTest&, Named&) {
              hl::Click(150, 150);
              // The second click comes one millisecond past the limit at the same point in the
              // same class, so time alone keeps it from counting as a double-click.
              hl::AdvanceClock(GetDoubleClickTime() + 1);
              hl::Click(150, 150);
              hl::PumpUntilIdle();
          },
          { "a:WM_LBUTTONDOWN", "a:WM_LBUTTONUP", "a:WM_LBUTTONDOWN", "a:WM_LBUTTONUP" } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Named named;
        c.setup(*this, named);
        // What the setup left queued must be handled before the recorder exists, or it would show
        // up at the front of the action's list.
        hl::PumpUntilIdle();
        std::vector<hl::SpyRecord> records;
        {
            // The recorder lives just for this block. The records are copied out before it ends,
            // and the clean-up below is outside its scope.
            hl::MessageRecorder recorder;
            c.action(*this, named);
            hl::PumpUntilIdle();
            records = recorder.Records();
        }
        EXPECT_EQ(Labelled(records, named), c.expected);
        // The fixture's clean-up is called by hand because all rows share one test. Emptying the
        // list keeps the call the framework makes at the end from meeting these handles again.
        TearDown();
        m_windows.clear();
        // The pointer is parked far from where the rows place their windows, so a window made by
        // the next row does not appear under it and pick up stray mouse messages.
        hl::MouseMove(1900, 1000);
        hl::PumpUntilIdle();
    }
}

}  // namespace
