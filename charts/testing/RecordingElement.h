// A chart element for tests that records what reaches it: messages handled (by kind), paints,
// timer ticks, posted and sent element messages; RButton and key answers can be set.
// Test thread only.
#pragma once

#include <string>
#include <vector>

#include "charts/element/BaseUI.h"

namespace chartstest {

// Wraps an element class so that a test can read back, in order of arrival, what was delivered to
// it. The handlers append to plain vectors; left-button down, left-button up and painting then go
// on to the base class, while the other overrides end here with a fixed or settable answer.
// Nothing is locked.
struct ElementCall {
    std::string kind;  // "move", "ldown", "lup", "dblclk", "rdown", "rup", "wheel", "key", "leave"
    POINT point {};
};

struct PostedElementMsg {
    UINT message { 0 };
    WPARAM wParam { 0 };
    LPARAM lParam { 0 };
    bool sent { false };
};

// Base has to declare these handlers virtual with the same signatures, or `override` fails to
// compile. Its constructors are inherited.
template <class Base>
class RecordingElementOf : public Base {
public:
    using Base::Base;

    std::vector<ElementCall> calls;
    std::vector<UINT> ticks;
    // Posted and sent messages share one list, which keeps their order relative to each other;
    // `sent` tells them apart.
    std::vector<PostedElementMsg> posted;
    int paints { 0 };
    int answer { 0 };  // what the right-button and key handlers answer

    int OnLButtonDown(UINT flags, POINT point) override
    {
        // Recorded before the base runs, so whatever the base handler sets off is listed after it.
        calls.push_back({ "ldown", point });
        return Base::OnLButtonDown(flags, point);
    }
    int OnLButtonUp(UINT flags, POINT point) override
    {
        calls.push_back({ "lup", point });
        return Base::OnLButtonUp(flags, point);
    }
    int OnLButtonDblClk(UINT, POINT point) override
    {
        calls.push_back({ "dblclk", point });
        return 0;
    }
    int OnRButtonDown(UINT, POINT point) override
    {
        calls.push_back({ "rdown", point });
        return answer;
    }
    int OnRButtonUp(UINT, POINT point) override
    {
        calls.push_back({ "rup", point });
        return answer;
    }
    // The wheel's distance is dropped; the point is x and y as received.
    int OnMouseWheel(UINT, short, int x, int y) override
    {
        calls.push_back({ "wheel", POINT { x, y } });
        return answer;
    }
    int OnKeyDown(UINT, UINT, UINT) override
    {
        calls.push_back({ "key", POINT {} });
        return answer;
    }
    int OnMouseMove(UINT, POINT point) override
    {
        calls.push_back({ "move", point });
        return 1;
    }
    void OnMouseLeave() override { calls.push_back({ "leave", POINT {} }); }
    bool Paint(HDC dc, const RECT* clip) override
    {
        ++paints;
        return Base::Paint(dc, clip);
    }
    void OnTimer(UINT elementTimerId) override { ticks.push_back(elementTimerId); }
    int PostMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        posted.push_back({ message, wParam, lParam, false });
        return 1;
    }
    // Answers 1 without running any handler, so a caller sees no effect of the message.
    int SendMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        posted.push_back({ message, wParam, lParam, true });
        return 1;
    }

    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> kinds;
        for (const ElementCall& call : calls) kinds.push_back(call.kind);
        return kinds;
    }
    // Counts sent messages too: one post and one send of the same message give 2.
    int Posts(UINT message) const
    {
        int n = 0;
        for (const PostedElementMsg& post : posted) n += post.message == message ? 1 : 0;
        return n;
    }
};

using RecordingElement = RecordingElementOf<CBaseUI>;
using RecordingChild = RecordingElementOf<CChildUI>;

}  // namespace chartstest
