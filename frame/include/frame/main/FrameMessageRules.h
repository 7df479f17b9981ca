// What the main frame makes of the centre messages its receiver hands to the window: the
// collapse button's offsets from the navigation bar's rectangle (10000557), the cloud request
// result that shows a tip (58007103) and the condition alert's sound (10000606). Pure
// functions over the message bodies; the frame applies them on the user-interface thread.
#pragma once

#include <optional>
#include <string>

#include "sdk/json/value.h"

struct CollapseOffsets {
    int x { 1 };
    int y { 0 };
    int height { 0 };
};

// 10000557 {"left", "right", "top", "bottom"}: a bar of some width puts the button at its
// right edge less the "FloatShowBtn" width; a folded or missing bar only sets x to 1.
CollapseOffsets CollapseOffsetsFromBar(const Json::Value& bar, int showButtonWidth, const CollapseOffsets& current);

// 58007103: the text of the tip to show ("ShowToolTips"), or none. Only the request kind 17
// of no window with a code other than "0" shows one; a content that is not JSON counts as
// code "-1" with an empty text.
std::optional<std::wstring> CloudResultTip(const Json::Value& result);

struct AlertAction {
    bool hasCondition { false };  // without one nothing happens at all
    std::wstring soundFile;       // empty: no sound
};
// 10000606 {"Condition": {"AlertAction": {"PlaySound": {"Enabled", "File"}}}}. The file comes
// with the message: only an existing regular file is played, since the player reads it on
// the calling thread (a FIFO or a device would block it or never end).
AlertAction AlertActionOf(const Json::Value& alert);
