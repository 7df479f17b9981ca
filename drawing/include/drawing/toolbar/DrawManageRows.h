// The rows of the drawing manager dialog: one record per drawing held in memory, with what its
// grid row shows, and the list operations the dialog's filter and commands are made of.
#pragma once

#include <string>
#include <vector>

#include "sdk/component/CoordTransI.h"

namespace Veko::LineKit {

class LineKitMgr;

struct DrawManageRow {
    std::wstring identity;
    bool ticked { false };
    std::wstring name;
    std::wstring type;
    bool visible { true };
    std::wstring anchorText;
    std::wstring code;
    std::wstring instrumentName;
    std::wstring period;
};

// Column 3's text.
inline const wchar_t* VisibilityText(bool visible) { return visible ? L"显示" : L"隐藏"; }

// "(price,yyyymmdd)；" followed by a line feed and a carriage return, per anchor.
std::wstring FormatAnchorText(const std::vector<Interface::UsrPoint>& anchors);
// Every drawing of every list, lists in key order and drawings in identity order.
std::vector<DrawManageRow> LoadManageRows(const LineKitMgr& manager);
// Each row of `rows` whose identity is a row of `from` takes over all of that row's fields.
void CopyRowsByIdentity(const std::vector<DrawManageRow>& from, std::vector<DrawManageRow>& rows);
// The column's distinct values over the rows, in ascending order.
std::vector<std::wstring> DistinctValues(const std::vector<DrawManageRow>& rows, std::wstring (*field)(const DrawManageRow&));

}  // namespace Veko::LineKit
