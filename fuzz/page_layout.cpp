// Saved pages and the frame's layout: a page file's JSON read into the split layout tree (as a
// page and as the frame's layout), laid out in a cell, and written back; what it writes reads
// back to the same tree, written again to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frame/main/LayoutTree.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"
#include "saved_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Json::Value root;
    if (!fuzzsupport::ReadSavedState(data, size, root)) return 0;
    // A page file holds its tree under "LayoutCfg"."Layout"; the frame's layout is the tree.
    const Json::Value& page = root.isObject() && root.isMember(L"LayoutCfg") && root[L"LayoutCfg"].isObject()
                                  ? root[L"LayoutCfg"][L"Layout"]
                                  : root;
    for (const LayoutFormat format : { LayoutFormat::Page, LayoutFormat::Frame }) {
        const auto tree = ParseLayoutNode(page, format, nullptr, nullptr);
        if (!tree) continue;
        SetNodeRect(*tree, 0, 0, 1280, 800);
        const std::string once = Json::FastWriter().writeUtf8(SerializeLayoutNode(tree.get(), format));
        Json::Value written;
        if (!Json::Reader().parseUtf8(once, written)) std::abort();
        const auto again = ParseLayoutNode(written, format, nullptr, nullptr);
        if (!again || Json::FastWriter().writeUtf8(SerializeLayoutNode(again.get(), format)) != once) std::abort();
    }
    return 0;
}
