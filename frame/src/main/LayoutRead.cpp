// Reading and writing the stored form of a layout tree.
#include <cfloat>

#include "frame/main/LayoutTree.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"

namespace {

// A member of an object; null for anything else.
const Json::Value& Member(const Json::Value& value, const wchar_t* name)
{
    return value.isObject() ? value[name] : Json::Value::null;
}

// A size of the file, kept only when positive.
int PositiveInt(const Json::Value& info, const wchar_t* name)
{
    const int value = JsonGetInt(info, name, 0);
    return value > 0 ? value : 0;
}

float PercentOf(const Json::Value& info)
{
    // Held as a 4-byte float; a number beyond its range stays at the range's end.
    const double value = JsonGetDouble(info, L"percent", 1.0);
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

void ReadFixedSizes(LayoutNode& node, const Json::Value& info)
{
    if ((node.rawFixWidth = PositiveInt(info, L"fixWidth")) > 0) {
        node.fixedFlags |= FixedWidthFlag;
        node.fixWidth = node.minWidth = ScaleX(node.rawFixWidth);
    }
    if ((node.rawFixHeight = PositiveInt(info, L"fixHeight")) > 0) {
        node.fixedFlags |= FixedHeightFlag;
        node.fixHeight = node.minHeight = ScaleX(node.rawFixHeight);
    }
    node.keptMinHeight = node.minHeight;
    node.keptFixedFlags = node.fixedFlags;
}

void ReadBorder(LayoutNode& node, const Json::Value& info)
{
    node.border = JsonGetInt(info, L"border", 65536);
    const Json::Value& colours = Member(info, L"borderClr");
    node.borderTop = JsonGetWString(colours, L"top", L"");
    node.borderRight = JsonGetWString(colours, L"right", L"");
    node.borderBottom = JsonGetWString(colours, L"bottom", L"");
    node.borderLeft = JsonGetWString(colours, L"left", L"");
}

void ReadPreferredSizes(LayoutNode& node, const Json::Value& info)
{
    if ((node.rawDefaultWidth = PositiveInt(info, L"defaultWidth")) > 0) node.defaultWidth = ScaleX(node.rawDefaultWidth);
    if ((node.rawDefaultHeight = PositiveInt(info, L"defaultHeight")) > 0)
        node.defaultHeight = ScaleX(node.rawDefaultHeight);
    if ((node.rawMinWidth = PositiveInt(info, L"minWidth")) > 0) node.minWidth = ScaleX(node.rawMinWidth);
    if ((node.rawMinHeight = PositiveInt(info, L"minHeight")) > 0) node.minHeight = ScaleX(node.rawMinHeight);
    node.hOffset = PositiveInt(info, L"h_offset");
    node.wOffset = PositiveInt(info, L"w_offset");
    if (node.defaultHeight < node.minHeight) node.defaultHeight = node.minHeight;
    if (node.defaultWidth < node.minWidth) node.defaultWidth = node.minWidth;
}

void ReadWinInfo(LayoutNode& node, const Json::Value& info, LayoutFormat format, bool leaf)
{
    // A split direction other than the two reads as the first.
    const int mode = JsonGetInt(info, L"mode", 1);
    node.mode = mode == 2 ? 2 : 1;
    node.state = static_cast<unsigned>(JsonGetInt(info, L"state", 0));
    node.defaultState = JsonGetInt(info, L"defaultState", 0);
    if (format == LayoutFormat::Frame && leaf) node.restoreDefaultState = JsonGetBool(info, L"restoreDefaultState", false);
    node.percent = PercentOf(info);
    node.withCaption = JsonGetBool(info, L"with_caption", false);
    node.popupProperty = Member(info, L"popupProperty");
    ReadFixedSizes(node, info);
    if (format == LayoutFormat::Frame) ReadBorder(node, info);
    ReadPreferredSizes(node, info);
    if (node.defaultState != 0) node.state = static_cast<unsigned>(node.defaultState);
    node.caption = JsonGetWString(info, L"caption", L"");
    node.moduleName = JsonGetWString(info, L"moduleName", L"");
    node.exData = Member(info, L"ExData");
    if (format == LayoutFormat::Page) {
        node.contentWins = Member(info, L"contentWins");
        if (leaf && node.moduleName.empty() && node.contentWins.isArray() && !node.contentWins.empty())
            node.moduleName = JsonGetWString(node.contentWins[0u], L"moduleName", L"");
    }
}

struct Reader {
    LayoutFormat format;
    HWND host;
    const LayoutHooks* hooks;

    std::unique_ptr<LayoutNode> Read(const Json::Value& stored, int depth) const
    {
        if (!stored.isObject()) return nullptr;
        const Json::Value& first = stored[L"WinChild1"];
        const Json::Value& second = stored[L"WinChild2"];
        // Children that are no objects count as missing, and so do those below the limit.
        const bool leaf = (!first.isObject() && !second.isObject()) || depth >= MaxLayoutDepth;
        auto node = std::make_unique<LayoutNode>();
        if (!leaf) {
            node->first = Read(first, depth + 1);
            node->second = Read(second, depth + 1);
        }
        node->host = host;
        node->hooks = hooks;
        ReadWinInfo(*node, stored[L"WinInfo"], format, leaf);
        if (node->first) node->first->parent = node.get();
        if (node->second) node->second->parent = node.get();
        if (leaf && hooks && hooks->leafRead) hooks->leafRead(*node);
        return node;
    }
};

Json::Value WrittenBorder(const LayoutNode& node)
{
    Json::Value colours(Json::objectValue);
    colours[L"top"] = node.borderTop;
    colours[L"right"] = node.borderRight;
    colours[L"bottom"] = node.borderBottom;
    colours[L"left"] = node.borderLeft;
    return colours;
}

Json::Value WrittenWinInfo(const LayoutNode& node, LayoutFormat format)
{
    const bool frame = format == LayoutFormat::Frame;
    Json::Value info(Json::objectValue);
    info[L"mode"] = node.mode;
    info[L"moduleName"] = node.moduleName;
    info[L"caption"] = node.caption;
    info[L"percent"] = static_cast<double>(node.percent);
    info[L"defaultHeight"] = node.rawDefaultHeight;
    info[L"defaultWidth"] = node.rawDefaultWidth;
    info[L"minHeight"] = node.rawMinHeight;
    info[L"minWidth"] = node.rawMinWidth;
    info[L"fixWidth"] = node.rawFixWidth;
    // The node's own fixed height, also while a temporary one is in force.
    info[L"fixHeight"] = node.rawFixHeight;
    info[L"with_caption"] = node.withCaption;
    info[L"name"] = node.caption;
    info[L"popupProperty"] = node.popupProperty;
    info[L"ExData"] = node.exData;
    const bool restore = frame && node.restoreDefaultState;
    info[L"state"] = restore ? node.defaultState : static_cast<int>(node.state);
    info[L"defaultState"] = node.defaultState;
    if (frame) {
        info[L"restoreDefaultState"] = node.restoreDefaultState;
        info[L"h_offset"] = node.hOffset;
        info[L"w_offset"] = node.wOffset;
        info[L"border"] = node.border;
        info[L"borderClr"] = WrittenBorder(node);
    } else {
        info[L"contentWins"] = node.contentWins;
    }
    return info;
}

}  // namespace

std::unique_ptr<LayoutNode> ParseLayoutNode(const Json::Value& node, LayoutFormat format, HWND host,
                                            const LayoutHooks* hooks)
{
    return Reader { format, host, hooks }.Read(node, 1);
}

Json::Value SerializeLayoutNode(const LayoutNode* node, LayoutFormat format)
{
    if (!node) return Json::Value();
    Json::Value stored(Json::objectValue);
    if (node->first) stored[L"WinChild1"] = SerializeLayoutNode(node->first.get(), format);
    if (node->second) stored[L"WinChild2"] = SerializeLayoutNode(node->second.get(), format);
    stored[L"WinInfo"] = WrittenWinInfo(*node, format);
    return stored;
}
