// What the layout tree's tests share: JSON from text, trees of stored nodes, and the screen
// pinned at a DPI for the fixed and default extents.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combopanel/dock/DockLayoutTree.h"
#include "platform/codec.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"
#include "sdk/util/DpiScale.h"

namespace docktest {

using vktframe::DockLayoutTree;
using vktframe::DockNode;

inline Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    EXPECT_TRUE(Json::Reader().parse(text, value)) << platform::WideToUtf8(text);
    return value;
}

inline std::string Text(const Json::Value& value) { return platform::WideToUtf8(Json::FastWriter().write(value)); }

inline int g_dpi = 96;

inline bool PinnedScreen(int& x, int& y)
{
    x = y = g_dpi;
    return true;
}

// The screen at `dpi` for the scope.
class PinnedDpi {
public:
    explicit PinnedDpi(int dpi = 96)
    {
        g_dpi = dpi;
        Veko::Utility::SetScreenDpiReaderForTesting(&PinnedScreen);
    }
    ~PinnedDpi() { Veko::Utility::SetScreenDpiReaderForTesting(nullptr); }
    PinnedDpi(const PinnedDpi&) = delete;
    PinnedDpi& operator=(const PinnedDpi&) = delete;
};

// A split of two panes; `first` and `second` are their "WinInfo" members (without braces).
inline std::wstring Split(int mode, const std::wstring& first, const std::wstring& second)
{
    return L"{\"WinInfo\": {\"mode\": " + std::to_wstring(mode) + L"}, \"WinChild1\": {\"WinInfo\": {" + first +
           L"}}, \"WinChild2\": {\"WinInfo\": {" + second + L"}}}";
}

// The tree read from `text` and laid out in a client rectangle of that size.
inline DockLayoutTree LaidOut(const std::wstring& text, int width, int height)
{
    DockLayoutTree tree;
    tree.root = tree.Parse(Parse(text));
    tree.SetRootRect(RECT { 0, 0, width, height });
    return tree;
}

}  // namespace docktest
