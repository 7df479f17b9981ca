// What the chart button bar reads of the combined window that owns it: the owner's kind, its
// list of view layouts (which the bar fills when it is created) and its window's layout, pages,
// type and named functions. User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/winuser.h"
#include "sdk/json/value.h"

namespace zrgraph {

// A view layout: the code's high byte times its low byte is the number of charts.
struct ViewLayoutEntry {
    std::wstring name;
    std::uint16_t code { 0 };
};

struct ButtonBarPages {
    int index { 0 };
    int count { 0 };
};

class ButtonBarOwner {
public:
    // 1 for the multi-cycle window, 0 for every other.
    virtual int GetBarKind() const = 0;
    virtual std::vector<ViewLayoutEntry>& GetViewLayouts() = 0;
    // The owner's window exists; the calls below need it.
    virtual bool HasWindow() const = 0;
    virtual std::uint16_t GetCurrentLayout() = 0;
    // Nothing when the window has no cells.
    virtual std::optional<ButtonBarPages> GetPageInfo() = 0;
    virtual std::wstring GetWindowType() = 0;
    // The window's named functions; the bar ignores the answer.
    virtual Json::Value Do(const Json::Value& input) = 0;
    // Null when the window has none.
    virtual HWND GetWindowHandle() = 0;

protected:
    ~ButtonBarOwner() = default;
};

}  // namespace zrgraph
