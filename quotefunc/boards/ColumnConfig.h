// The column configuration "UICfg/ColumnManager.json" of the configuration folder, read once
// by the component's start into the application object: the whole document, its default
// widths ("defaultColWidth"), its default layouts ("DefaultColCfg") and, always, the six
// alternative titles of the layout "8".
//
// Threads: read on the start's thread before any list exists; read-only afterwards.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace zrfunc {

class CZRFuncApp;

// <configuration folder>/UICfg/ColumnManager.json.
std::wstring ColumnConfigPath();

// A missing file or one that is not JSON leaves a null document and no default layouts.
void LoadColumnConfig(CZRFuncApp& app, const std::wstring& path);
void LoadColumnConfig(CZRFuncApp& app);

// The application object's document; null without one.
const Json::Value& ColumnConfigDocument();
const Json::Value& DefaultColumnWidths();
const Json::Value& DefaultColumnLayouts();
// "RowHeight" (1.4) and "WidthRatio" (1.0) of the document.
float ConfigRowHeight();
float ConfigWidthRatio();

}  // namespace zrfunc
