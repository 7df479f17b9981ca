/*
 * Turns the JSON bodies of three kinds of frame message into plain values, without touching a
 * window: where the collapse button goes, whether a cloud reply deserves a tip, and what an alert
 * sets off. The functions share no state. Each reads its members with a fallback value, so the
 * frame's handlers can act on the result without looking at the JSON again.
 */
#include "frame/main/FrameMessageRules.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "sdk/json/reader.h"
#include "sdk/util/JsonGetters.h"

CollapseOffsets CollapseOffsetsFromBar(const Json::Value& bar, int showButtonWidth, const CollapseOffsets& current)
{
    const int left = JsonGetInt(bar, L"left", 0);
    const int right = JsonGetInt(bar, L"right", 0);
    CollapseOffsets offsets = current;
    // A bar without width changes x alone; y and height keep their current values. Otherwise left
    // 0, right 200 and a button 20 wide give x = 200 - 20 - 0 + 2 = 182.
    if (right == 0 || right == left) {
        offsets.x = 1;
        return offsets;
    }
    const int top = JsonGetInt(bar, L"top", 0);
    offsets.x = right - showButtonWidth - left + 2;
    offsets.y = top;
    offsets.height = JsonGetInt(bar, L"bottom", 0) - top;
    return offsets;
}

std::optional<std::wstring> CloudResultTip(const Json::Value& result)
{
    if (JsonGetInt(result, L"MsgId", -1) != 17 || JsonGetInt(result, L"HWnd", -1) != 0) return std::nullopt;
    Json::Value content;
    try {
        if (!Json::Reader().parse(JsonGetWString(result, L"MsgContent", L""), content)) content = Json::Value();
    } catch (const std::exception&) {
        content = Json::Value();  // nested too deep
    }
    const Json::Value code = JsonGetValue(content, L"code", Json::Value(L"-1"));
    // The code may come as a number or as text, so 0 and "0" both mean no tip. Any other type
    // counts as -1.
    const std::wstring codeText = code.isString() || code.isIntegral() ? code.asString() : L"-1";
    if (codeText == L"0") return std::nullopt;
    return JsonGetWString(content, L"msg", L"");
}

AlertAction AlertActionOf(const Json::Value& alert)
{
    AlertAction action;
    const Json::Value condition = JsonGetValue(alert, L"Condition", Json::Value());
    if (condition.isNull()) return action;
    action.hasCondition = true;
    const Json::Value sound = JsonGetValue(JsonGetValue(condition, L"AlertAction", Json::Value()), L"PlaySound",
                                           Json::Value());
    if (!JsonGetBool(sound, L"Enabled", false)) return action;
    const std::wstring file = JsonGetWString(sound, L"File", L"");
    if (file.empty()) return action;
    std::error_code error;
    // The error_code overload reports a bad path as false instead of throwing. hasCondition stays
    // true, so the alert goes on without a sound.
    if (std::filesystem::is_regular_file(platform::ToFileSystemPath(file), error)) action.soundFile = file;
    return action;
}
