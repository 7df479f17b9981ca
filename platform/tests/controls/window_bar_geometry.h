// Where a window's own scroll bar shows its parts on the screen, from its range as
// GetScrollInfo reports it, for tests that press and drag them with the headless input; and a
// driver that moves the virtual clock from inside a press's own loop.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/headless.h"
#include "platform/winuser.h"

namespace windowbar {

struct BarParts {
    RECT strip {};  // the whole bar, on the screen
    RECT thumb {};
    int arrow { 0 };       // each arrow's length along the bar
    int room { 0 };        // how far the thumb can travel, in pixels
    long long travel { 0 };  // how far the position can travel
    bool vertical { true };

    POINT ThumbCentre() const { return POINT { (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2 }; }
    // A point of the bar `along` pixels from its start, across its middle.
    POINT At(int along) const
    {
        return vertical ? POINT { (strip.left + strip.right) / 2, strip.top + along }
                        : POINT { strip.left + along, (strip.top + strip.bottom) / 2 };
    }
    int Start() const { return vertical ? strip.top : strip.left; }
    int ThumbStart() const { return vertical ? thumb.top : thumb.left; }
    int ThumbEnd() const { return vertical ? thumb.bottom : thumb.right; }
    int End() const { return vertical ? strip.bottom : strip.right; }
};

inline BarParts PartsOf(HWND hwnd, int bar)
{
    BarParts p;
    p.vertical = bar == SB_VERT;
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin { 0, 0 };
    ClientToScreen(hwnd, &origin);
    OffsetRect(&client, origin.x, origin.y);
    p.strip = p.vertical ? RECT { client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom }
                         : RECT { client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL) };
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(hwnd, bar, &si);
    const int length = p.vertical ? p.strip.bottom - p.strip.top : p.strip.right - p.strip.left;
    const int thickness = p.vertical ? p.strip.right - p.strip.left : p.strip.bottom - p.strip.top;
    p.arrow = std::min(thickness, length / 2);
    const int track = std::max(0, length - 2 * p.arrow);
    const long long span = static_cast<long long>(si.nMax) - si.nMin + 1;
    long long thumb = si.nPage ? track * static_cast<long long>(si.nPage) / std::max(1LL, span) : p.arrow;
    thumb = std::clamp<long long>(thumb, std::min(8, track), track);
    p.travel = span - std::max<long long>(si.nPage, 1);
    p.room = track - static_cast<int>(thumb);
    const int start = p.arrow + static_cast<int>(p.travel > 0 ? (si.nPos - si.nMin) * static_cast<long long>(p.room) / p.travel : 0);
    const int from = (p.vertical ? p.strip.top : p.strip.left) + start, to = from + static_cast<int>(thumb);
    p.thumb = p.vertical ? RECT { p.strip.left, from, p.strip.right, to } : RECT { from, p.strip.top, to, p.strip.bottom };
    return p;
}

// The position a drag of `pixels` along the bar from where the thumb stood gives.
inline int DraggedPos(const BarParts& p, int minPos, int pixels)
{
    const int from = p.ThumbStart() - p.Start() - p.arrow;
    const long long at = std::clamp(from + pixels, 0, std::max(1, p.room));
    return static_cast<int>(minPos + at * std::max(p.travel, 0LL) / std::max(1, p.room));
}

// Runs steps from inside a press's own loop (which waits for messages, so that input injected
// before it began would be hit-tested without its capture): one step at each tick of a thread
// timer, the virtual clock moved `stepMs` after each, so that the loop's repeats fall due
// meanwhile (a step of at least 10 ms, the shortest timer). Make it before the press, call Start right after queueing the press, then pump.
class InLoopSteps {
public:
    using Step = std::function<void()>;
    InLoopSteps(std::vector<Step> steps, std::uint64_t stepMs = 10)
    {
        auto& d = Current();
        d = State { std::move(steps), stepMs, 0, 0 };
        d.timer = SetTimer(HWND(), 0, static_cast<UINT>(stepMs), &InLoopSteps::Tick);
    }
    ~InLoopSteps()
    {
        if (Current().timer) KillTimer(HWND(), Current().timer);
        Current() = State {};
    }
    InLoopSteps(const InLoopSteps&) = delete;
    InLoopSteps& operator=(const InLoopSteps&) = delete;

    // `count` steps that only let the time pass.
    static std::vector<Step> Waits(int count) { return std::vector<Step>(static_cast<size_t>(count), Step {}); }
    static void Start() { platform::headless::AdvanceClock(Current().stepMs); }

private:
    struct State {
        std::vector<Step> steps;
        std::uint64_t stepMs { 0 };
        size_t next { 0 };
        UINT_PTR timer { 0 };
    };
    static State& Current()
    {
        static State state;
        return state;
    }
    static void Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        auto& d = Current();
        if (d.next >= d.steps.size()) {
            KillTimer(HWND(), d.timer);
            d.timer = 0;
            return;
        }
        const Step step = d.steps[d.next++];
        if (step) step();
        if (d.next < d.steps.size()) platform::headless::AdvanceClock(d.stepMs);
    }
};

}  // namespace windowbar
