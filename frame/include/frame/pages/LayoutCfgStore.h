// The layout store: the frame layout file's content and the configurations of the pages made
// since start-up. One process-wide store, loaded on first use and never deleted.
// User-interface thread only.
//
// Frame layout file "layoutcfg.json": {"_comment": "", "LayoutCfg": {"InitWinSize", "Layout"}};
// the user's file, completed by or replaced with the installation's. Page configurations are
// objects {"LayoutCfg": {"Layout", "LinkageState", "SequenceLinkageTimerFlag"}} as in a page
// file, cached under the page's file name.
#pragma once

#include <map>
#include <string>

#include "sdk/json/value.h"

class LayoutCfgStore {
public:
    // Reads the frame layout.
    LayoutCfgStore();

    // The frame layout's "LayoutCfg", null when it has none.
    Json::Value GetLayoutCfg() const;
    // The page's cached configuration, when it has a "LayoutCfg"; null otherwise.
    Json::Value GetPageCfg(int pageId) const;
    // Replaces the cached configuration's "LayoutCfg"; nothing for a page not cached.
    void UpdatePageCfg(int pageId, const Json::Value& layoutCfg);
    // A new page from "PageTemplate.json", or from the built-in single empty cell.
    void AddPageFromTemplate(int pageId);
    // Marks every content window's data as the user's ("System" false, "UserData" present)
    // and caches the configuration; a page cached before keeps its entry.
    void AddPage(int pageId, Json::Value pageCfg);

    Json::Value frameLayout;
    std::map<std::wstring, Json::Value> pageCache;
};

LayoutCfgStore& GetLayoutCfgStore();
// Frees the store (component stop); the next GetLayoutCfgStore makes a new one.
void DestroyLayoutCfgStore();

// Writes the frame layout file (with an empty "_comment") into the user's folder, or, when the
// user service gives no folder, into "UICfg" under the system information's "UserDataPath".
// False when neither gives a folder or the folder cannot be made.
bool SaveLayoutCfg(const Json::Value& content);
