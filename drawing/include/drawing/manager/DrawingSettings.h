// The drawing settings file "LineKit/dtcfg.json" of the configuration folder: plain UTF-8 JSON,
// one object with the optional arrays "PenList" ({"Id", "Color", "LineWidth", "LineStyle"}),
// "BrushList" ({"Id", "Color"}) and "FontList" ({"Id", "Name", "Size", "Style"}). A missing text
// reads as empty, a missing number as 0. A list or an element of the wrong kind, or a member out
// of its range, is skipped with a line on stderr; the rest of the file still counts. The file is
// only read.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wintypes.h"

namespace Veko::LineKit {

class StyleTables;

// The longest a call into a drawing script may run, in milliseconds, without "ScriptTimeLimitMs".
inline constexpr std::uint32_t DefaultScriptTimeLimitMs = 1000;

// Upper bounds of what a settings element may ask for.
inline constexpr int MaxSettingsPenWidth = 100;
inline constexpr int MaxSettingsFontSize = 1638;

// "LineKit/dtcfg.json" under the configuration folder.
std::wstring DrawingSettingsPath();

// "0x" (or "0X") and the pairs AARRGGBB (10 characters or more) or RRGGBB (8 or more, opaque);
// anything else 0. Each pair reads up to two hexadecimal digits. Alpha 0 then becomes 255, so
// a text that does not parse gives opaque black.
DWORD ParseStyleColor(const std::wstring& text);

// A font size in points times the screen's horizontal DPI factor, truncated.
int ScaleFontSize(int size);

// Adds the file's styles; false when the file gave nothing to read (missing, empty, not JSON,
// not an object).
bool ReadDrawingSettings(const std::wstring& path, StyleTables& tables);

// The file's "ScriptTimeLimitMs" when it is an integer from 0 (no limit) to 2^31 - 1; the default
// otherwise.
std::uint32_t ReadScriptTimeLimit(const std::wstring& path);

// The built-in pens, brushes and font, each kind only when its table is still empty.
void AddBuiltInStyles(StyleTables& tables);

}  // namespace Veko::LineKit
