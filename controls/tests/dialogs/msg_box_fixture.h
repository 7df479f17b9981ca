// What the tests of both generations of message box share: running a box modally with one
// scripted look, its visible buttons in order, and the texts it must survive.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "caption_fixture.h"
#include "sdk/json/value.h"

namespace msgboxtest {

// OK, Cancel, Yes, No, Abort, Retry, Ignore: the same in both generations.
inline constexpr UINT ButtonIds[] = { 9015, 9016, 9017, 9018, 9019, 9020, 9021 };

// Runs `box` with `look` as its one step, then ends it with Escape unless told not to; its
// return value.
template <class Box>
int Run(Box& box, std::function<void(Box&)> look, bool end = true)
{
    box.steps.push_back([look, end](auto& b) {
        look(static_cast<Box&>(b));
        if (end) captiontest::hl::PressKey(VK_ESCAPE);
    });
    box.DoModal();
    return box.GetReturnValue();
}

// The identifiers of the visible buttons, left to right; each hidden one must be disabled too.
inline std::vector<UINT> Shown(HWND box)
{
    std::vector<std::pair<LONG, UINT>> found;
    for (const UINT id : ButtonIds) {
        const HWND button = ::GetDlgItem(box, static_cast<int>(id));
        if (!::IsWindowVisible(button)) {
            EXPECT_FALSE(::IsWindowEnabled(button)) << id;
            continue;
        }
        EXPECT_TRUE(::IsWindowEnabled(button)) << id;
        found.emplace_back(captiontest::WindowRectIn(box, button).left, id);
    }
    std::sort(found.begin(), found.end());
    std::vector<UINT> ids;
    for (const auto& [x, id] : found) ids.push_back(id);
    return ids;
}

// Runs that are no runs: a number, and an object whose members have the wrong kinds.
inline Json::Value BrokenRuns()
{
    Json::Value runs(Json::arrayValue);
    runs.append(Json::Value(3));
    Json::Value wrong;
    wrong[L"text"] = Json::Value(Json::objectValue);
    wrong[L"Size"] = L"huge";
    wrong[L"Color"] = -1.5;
    runs.append(wrong);
    return runs;
}

inline constexpr int ExtremeSizes[] = { -2147483647 - 1, 2147483647, -30 };

// Ten thousand lines.
inline std::wstring ManyLines()
{
    std::wstring many;
    for (int i = 0; i < 10000; ++i) many += L"一行文字\n";
    return many;
}

}  // namespace msgboxtest
