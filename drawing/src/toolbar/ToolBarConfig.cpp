/*
 * Reads the toolbar's groups from a JSON file and works out where each group's button goes.
 * ReadToolBarConfig turns the file into groups, and LayoutToolBar returns one place per group at
 * the same index, so the two vectors must be kept in the same order. Bad or absent JSON members
 * give empty strings or an empty list, not an error.
 */
#include "drawing/toolbar/ToolBarConfig.h"

#include "platform/paths.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/json_helpers.h"

namespace Veko::LineKit {

namespace {

std::wstring Text(const Json::Value& object, const wchar_t* name)
{
    const Json::Value& value = JsonGetMember(object, name);
    return value.isString() ? value.asString() : std::wstring();
}

RECT At(int x, int y, int width, int height) { return RECT { x, y, x + width, y + height }; }

// Rows are 35 pixels apart, so row 2 starts at 24 + 70 = 94.
int RowTop(std::size_t row) { return 24 + 35 * static_cast<int>(row); }

}  // namespace

std::wstring ToolBarConfigPath()
{
    // The program folder, not the current folder: the host never sets that.
    return platform::GetProgramFolder() + L"/LineKit/dtToolBar.json";
}

std::vector<ToolBarGroup> ReadToolBarConfig(const std::wstring& path)
{
    std::vector<ToolBarGroup> groups;
    const Json::Value root = Utility::ReadJsonFile(path, {});
    const Json::Value& list = JsonGetMember(root, L"dtToolBar");
    if (!list.isArray()) return groups;
    for (Json::ArrayIndex g = 0; g < list.size() && groups.size() < MaxToolBarGroups; ++g) {
        const Json::Value& group = list[g];
        ToolBarGroup read;
        read.defaultId = Text(group, L"default");
        const Json::Value& items = JsonGetMember(group, L"items");
        // A group whose items are no array is still added, with an empty list. LayoutToolBar then
        // treats it like a group of several items, since it singles out a size of exactly 1.
        for (Json::ArrayIndex i = 0; items.isArray() && i < items.size() && read.items.size() < MaxToolBarGroupItems; ++i) {
            const Json::Value& item = items[i];
            read.items.push_back({ Text(item, L"id"), Text(item, L"Label"), Text(item, L"Desc"), Text(item, L"Image") });
        }
        groups.push_back(std::move(read));
    }
    return groups;
}

// Rows hold three groups until a one-item group stands first or third in a row. If first, that
// same row is laid out again with four; if third, four start with the next row. The change is
// never undone.
std::vector<ToolBarButtonPlace> LayoutToolBar(const std::vector<ToolBarGroup>& groups)
{
    const std::size_t count = groups.size();
    std::vector<ToolBarButtonPlace> places(count);
    const auto single = [&groups](std::size_t g) { return groups[g].items.size() == 1; };
    // Rounded up for three per row; once rows hold four this is more than enough, and the checks
    // on g end the surplus rows.
    const std::size_t rows = (count + 2) / 3;
    bool fourPerRow = false;
    std::size_t fourRows = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        bool switchAfterRow = false;
        if (!fourPerRow) {
            // A row's arrows end at its first one-item group.
            bool arrows = true;
            for (std::size_t c = 0; c < 3; ++c) {
                const std::size_t g = 3 * r + c;
                if (g >= count) break;
                if (!single(g)) {
                    places[g].main = At(12 + 40 * static_cast<int>(c), RowTop(r), 20, 26);
                    places[g].hasArrow = arrows;
                    if (arrows) places[g].arrow = At(32 + 40 * static_cast<int>(c), RowTop(r), 10, 26);
                } else if (c == 0) {
                    fourPerRow = true;
                    break;
                } else {
                    arrows = false;
                    places[g].main = At(10 + 40 * static_cast<int>(c), RowTop(r), 28, 28);
                    if (c == 2) switchAfterRow = true;
                }
            }
            if (!fourPerRow) {
                fourPerRow = switchAfterRow;
                continue;
            }
        }
        for (std::size_t c = 0; c < 4; ++c) {
            // Each earlier four-wide row took one group more than 3 * r counts. With row 0 of
            // three and row 1 of four, row 2 starts at 6 + 1 = 7.
            const std::size_t g = 3 * r + fourRows + c;
            if (g >= count) break;
            places[g] = {};
            places[g].main = At(8 + 30 * static_cast<int>(c), RowTop(r), 28, 28);
        }
        ++fourRows;
    }
    return places;
}

}  // namespace Veko::LineKit
