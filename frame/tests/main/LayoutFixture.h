// Layout trees for the tests: read from JSON text, with hooks that give every leaf a recording
// holder of its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "RectPrint.h"
#include "frame/main/LayoutTree.h"
#include "sdk/json/reader.h"

namespace layouttest {

// What a leaf's holder went through; the tree sees it only as a ContentWindowHolder pointer.
struct FakeHolder {
    std::wstring module;
    RECT cell;
    int placements { 0 };
    bool released { false };
};

inline ContentWindowHolder* AsHolder(FakeHolder* fake) { return reinterpret_cast<ContentWindowHolder*>(fake); }
inline FakeHolder& FakeOf(ContentWindowHolder* holder) { return *reinterpret_cast<FakeHolder*>(holder); }

inline Json::Value ParseJson(const std::wstring& text)
{
    Json::Value value;
    EXPECT_TRUE(Json::Reader().parse(text, value)) << "test JSON";
    return value;
}

class LayoutTest : public testing::Test {
protected:
    LayoutTest()
    {
        hooks.leafRead = [this](LayoutNode& leaf) {
            holders.push_back(std::make_unique<FakeHolder>());
            holders.back()->module = leaf.moduleName;
            leaf.holder = AsHolder(holders.back().get());
        };
        hooks.placeHolder = [](ContentWindowHolder& holder, const RECT& cell) {
            FakeHolder& fake = FakeOf(&holder);
            fake.cell = cell;
            ++fake.placements;
        };
        hooks.releaseHolder = [](ContentWindowHolder* holder) { FakeOf(holder).released = true; };
    }

    std::unique_ptr<LayoutNode> Read(const std::wstring& json, LayoutFormat format = LayoutFormat::Frame)
    {
        return ParseLayoutNode(ParseJson(json), format, HWND(), &hooks);
    }

    LayoutHooks hooks;
    std::vector<std::unique_ptr<FakeHolder>> holders;
};

inline RECT RectOf(const LayoutNode& node) { return RECT { node.x, node.y, node.x + node.width, node.y + node.height }; }

}  // namespace layouttest
