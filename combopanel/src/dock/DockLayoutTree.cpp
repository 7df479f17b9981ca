#include "combopanel/dock/DockLayoutTree.h"

#include <climits>
#include <cmath>
#include <utility>

#include "sdk/util/JsonGetters.h"

namespace vktframe {

namespace {

constexpr COLORREF White = 0xFFFFFF;

// The member of an object; null for another kind of value or a missing member.
const Json::Value& Member(const Json::Value& value, const wchar_t* key)
{
    if (!value.isObject()) return Json::Value::null;
    const Json::Value* found = value.find(key, key + std::char_traits<wchar_t>::length(key));
    return found ? *found : Json::Value::null;
}

int PositiveOr(const Json::Value& info, const wchar_t* key, int current)
{
    const int value = JsonGetInt(info, key, 0);
    return value > 0 ? value : current;
}

void ReadInfo(DockNode& node, const Json::Value& info)
{
    node.mode = JsonGetInt(info, L"mode", SplitStacked);
    node.enableChangeLayoutMode = JsonGetBool(info, L"enableChangeLayoutMode", false);
    node.state = JsonGetInt(info, L"state", 0);
    node.defaultState = JsonGetInt(info, L"defaultState", 0);
    // A share that is no number would make the layout's float-to-int conversion undefined.
    node.percent = JsonGetDouble(info, L"percent", 1.0);
    if (!std::isfinite(node.percent)) node.percent = 1.0;
    node.withCaption = JsonGetBool(info, L"with_caption", false);
    const Json::Value& popup = Member(info, L"popupProperty");
    node.popupProperty = popup.isObject() ? popup : Json::Value();
    if (const int fixWidth = JsonGetInt(info, L"fixWidth", 0); fixWidth > 0) {
        node.fixedFlags |= FixedWidth;
        node.fixWidth = node.minWidth = fixWidth;
    }
    if (const int fixHeight = JsonGetInt(info, L"fixHeight", 0); fixHeight > 0) {
        node.fixedFlags |= FixedHeight;
        node.fixHeight = node.minHeight = fixHeight;
    }
    node.border = JsonGetInt(info, L"border", 0x10000);
    node.defaultWidth = PositiveOr(info, L"defaultWidth", node.defaultWidth);
    node.defaultHeight = PositiveOr(info, L"defaultHeight", node.defaultHeight);
    node.minWidth = PositiveOr(info, L"minWidth", node.minWidth);
    node.minHeight = PositiveOr(info, L"minHeight", node.minHeight);
    node.hOffset = PositiveOr(info, L"h_offset", node.hOffset);
    node.wOffset = PositiveOr(info, L"w_offset", node.wOffset);
    if (node.defaultHeight < node.minHeight) node.defaultHeight = node.minHeight;
    if (node.defaultWidth < node.minWidth) node.defaultWidth = node.minWidth;
    node.caption = JsonGetWString(info, L"caption", L"");
    node.moduleName = JsonGetWString(info, L"moduleName", L"");
    node.exData = Member(info, L"ExData");
    // Kept whatever its kind: the container gives a pane whose entries are not an array no frame.
    node.contentWins = Member(info, L"contentWins");

    const Json::Value& position = Member(FirstContentEntry(node.contentWins), L"WindowPos");
    if (!position.isNull()) {
        node.x = JsonGetInt(position, L"Left", 0);
        node.y = JsonGetInt(position, L"Top", 0);
        node.width = JsonGetInt(position, L"Width", 0);
        node.height = JsonGetInt(position, L"Height", 0);
    }
}

// The JSON reader's nesting limit keeps files shallow; a tree built in memory is not read deeper.
constexpr int MaxParseDepth = 600;

}  // namespace

DockNode* DockNode::Sibling() const
{
    if (!parent) return nullptr;
    return parent->child1.get() == this ? parent->child2.get() : parent->child1.get();
}

Json::Value EmptyContentEntry()
{
    Json::Value entry(Json::objectValue);
    entry[L"active"] = true;
    entry[L"moduleName"] = L"";
    entry[L"caption"] = L"";
    entry[L"data"] = Json::Value();
    return entry;
}

const Json::Value& FirstContentEntry(const Json::Value& contentWins)
{
    if ((!contentWins.isArray() && !contentWins.isObject()) || contentWins.empty()) return Json::Value::null;
    return *contentWins.begin();
}

RECT PaneFrameRect(const DockNode& pane)
{
    const long long left = static_cast<long long>(pane.x) + pane.wOffset + 1;
    const long long top = static_cast<long long>(pane.y) + pane.hOffset + 1;
    const long long width = (pane.width < 3 ? 0 : static_cast<long long>(pane.width) - 2LL * pane.wOffset) - 2;
    const long long height = pane.height < 3 ? -2 : static_cast<long long>(pane.height) - 2LL * pane.hOffset - 2;
    const auto clamp = [](long long v) {
        return static_cast<LONG>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
    };
    return RECT { clamp(left), clamp(top), clamp(left + width), clamp(top + height) };
}

void DockLayoutTree::EnterBorderColour(const std::wstring& name)
{
    // An empty name names no colour: its edge takes the outline colour.
    if (!name.empty()) borderColours.try_emplace(name, White);
}

std::unique_ptr<DockNode> DockLayoutTree::Parse(const Json::Value& object)
{
    struct Reader {
        DockLayoutTree& tree;
        std::unique_ptr<DockNode> Read(const Json::Value& object, int depth)
        {
            std::unique_ptr<DockNode> child1, child2;
            if (depth < MaxParseDepth) {
                if (object.isObject() && object.isMember(L"WinChild1")) child1 = Read(object[L"WinChild1"], depth + 1);
                if (object.isObject() && object.isMember(L"WinChild2")) child2 = Read(object[L"WinChild2"], depth + 1);
            }
            auto node = std::make_unique<DockNode>();
            const Json::Value& info = Member(object, L"WinInfo");
            ReadInfo(*node, info);
            const Json::Value& colours = Member(info, L"borderClr");
            if (!colours.isNull()) {
                node->borderTop = JsonGetWString(colours, L"top", L"");
                node->borderRight = JsonGetWString(colours, L"right", L"");
                node->borderBottom = JsonGetWString(colours, L"bottom", L"");
                node->borderLeft = JsonGetWString(colours, L"left", L"");
                for (const std::wstring* name : { &node->borderTop, &node->borderRight, &node->borderBottom, &node->borderLeft })
                    tree.EnterBorderColour(*name);
            }
            if (child1) child1->parent = node.get();
            if (child2) child2->parent = node.get();
            node->child1 = std::move(child1);
            node->child2 = std::move(child2);
            return node;
        }
    };
    return Reader { *this }.Read(object, 0);
}

Json::Value DockLayoutTree::Save(const DockNode* node)
{
    if (!node) return Json::Value();
    Json::Value info(Json::objectValue);
    info[L"mode"] = node->mode;
    info[L"enableChangeLayoutMode"] = node->enableChangeLayoutMode;
    info[L"moduleName"] = node->moduleName;
    info[L"caption"] = node->caption;
    info[L"percent"] = node->percent;
    info[L"defaultHeight"] = node->defaultHeight;
    info[L"defaultWidth"] = node->defaultWidth;
    info[L"minHeight"] = node->minHeight;
    info[L"minWidth"] = node->minWidth;
    info[L"fixHeight"] = node->fixHeight;
    info[L"fixWidth"] = node->fixWidth;
    info[L"with_caption"] = node->withCaption;
    info[L"name"] = node->caption;
    info[L"popupProperty"] = node->popupProperty;
    info[L"ExData"] = node->exData;
    info[L"state"] = node->state;
    info[L"defaultState"] = node->defaultState;
    info[L"contentWins"] = node->contentWins;
    info[L"border"] = node->border;
    Json::Value colours(Json::objectValue);
    colours[L"top"] = node->borderTop;
    colours[L"right"] = node->borderRight;
    colours[L"bottom"] = node->borderBottom;
    colours[L"left"] = node->borderLeft;
    info[L"borderClr"] = std::move(colours);

    Json::Value stored(Json::objectValue);
    if (node->child1) stored[L"WinChild1"] = Save(node->child1.get());
    if (node->child2) stored[L"WinChild2"] = Save(node->child2.get());
    stored[L"WinInfo"] = std::move(info);
    return stored;
}

std::unique_ptr<DockNode>& DockLayoutTree::SlotOf(DockNode& node)
{
    if (!node.parent) return root;
    return node.parent->child1.get() == &node ? node.parent->child1 : node.parent->child2;
}

DockNode* DockLayoutTree::SplitPane(DockNode& pane, int mode)
{
    if (pane.Has(StateMaximised)) {
        pane.state &= ~StateMaximised;
        PropagateMaximised(pane, RECT {});
    }
    auto inner = std::make_unique<DockNode>();
    inner->mode = mode;
    inner->percent = pane.percent;
    inner->x = pane.x;
    inner->y = pane.y;
    inner->width = pane.width;
    inner->height = pane.height;
    inner->fixHeight = pane.fixHeight;
    inner->fixWidth = pane.fixWidth;
    inner->defaultHeight = pane.defaultHeight;
    inner->defaultWidth = pane.defaultWidth;

    auto fresh = std::make_unique<DockNode>();
    pane.state &= ~StateActive;
    inner->state = pane.state;
    fresh->state = StateActive;
    pane.percent = 0.5;
    fresh->percent = 0.5;
    fresh->contentWins = Json::Value(Json::arrayValue);
    fresh->contentWins.append(EmptyContentEntry());

    DockNode* const made = fresh.get();
    std::unique_ptr<DockNode>& slot = SlotOf(pane);
    inner->parent = pane.parent;
    fresh->parent = inner.get();
    inner->child1 = std::move(slot);
    inner->child1->parent = inner.get();
    inner->child2 = std::move(fresh);
    slot = std::move(inner);
    return made;
}

bool DockLayoutTree::RemovePane(DockNode& pane)
{
    if (pane.Has(StateMaximised)) {
        pane.state &= ~StateMaximised;
        PropagateMaximised(pane, RECT {});
    }
    DockNode* const parent = pane.parent;
    if (!parent || !pane.Sibling()) return false;
    std::unique_ptr<DockNode> sibling = parent->child1.get() == &pane ? std::move(parent->child2) : std::move(parent->child1);
    DockNode* const grandparent = parent->parent;
    sibling->percent = grandparent ? parent->percent : 1.0;
    sibling->parent = grandparent;
    std::unique_ptr<DockNode>& slot = SlotOf(*parent);
    std::unique_ptr<DockNode> removed = std::move(slot);
    slot = std::move(sibling);
    Free(std::move(removed));
    return true;
}

DockNode* DockLayoutTree::FirstPane(DockNode* node)
{
    while (node && !node->IsPane()) node = node->child1 ? node->child1.get() : node->child2.get();
    return node;
}

DockNode* DockLayoutTree::PaneAt(POINT point, const HostsFrame& hostsFrame) const
{
    struct Finder {
        POINT point;
        const HostsFrame& hostsFrame;
        DockNode* Find(DockNode* node) const
        {
            if (!node) return nullptr;
            if (node->IsPane()) {
                if (node->Has(StatePoppedOut) || !hostsFrame(*node)) return nullptr;
                const RECT frame = PaneFrameRect(*node);
                const bool inside = point.x >= frame.left && point.x < frame.right && point.y >= frame.top && point.y < frame.bottom;
                return inside ? node : nullptr;
            }
            if (DockNode* found = Find(node->child1.get())) return found;
            return Find(node->child2.get());
        }
    };
    return Finder { point, hostsFrame }.Find(root.get());
}

int DockLayoutTree::DockedPaneCount(const HostsFrame& hostsFrame) const
{
    struct Counter {
        const HostsFrame& hostsFrame;
        int Count(const DockNode* node) const
        {
            if (!node) return 0;
            if (node->IsPane()) return !node->Has(StatePoppedOut) && hostsFrame(*node) ? 1 : 0;
            return Count(node->child1.get()) + Count(node->child2.get());
        }
    };
    return Counter { hostsFrame }.Count(root.get());
}

void DockLayoutTree::Free(std::unique_ptr<DockNode> node)
{
    if (!node) return;
    Free(std::move(node->child1));
    Free(std::move(node->child2));
}

}  // namespace vktframe
