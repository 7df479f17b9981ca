// The status bar's configuration "statebarCfg.json": which elements it shows ("LayoutCfg"),
// the instruments of its index items ("IndexCfg") and whether it offers its context menu.
// Read from the user's "UICfg" folder, else from the installation's; written only into the
// user's. One holder per process, made on first use; the status bar deletes it when it ends
// so that the next use reads the file afresh.
//
// User-interface thread only.
#pragma once

#include "sdk/json/value.h"

class StatebarCfg {
public:
    // The holder, made and loaded on the first call.
    static StatebarCfg& Instance();
    static void Release();

    // The user's file, else the installation's; null when neither reads. Always true.
    bool Load();
    // Writes into the user's "UICfg" (made when missing); false when nothing was written.
    bool Save();

    // Null when missing.
    Json::Value GetLayoutCfg() const;
    Json::Value GetIndexCfg() const;
    // "isSupportRightMenuCfg"; true unless the file holds false.
    bool IsRightMenuSupported() const;
    // The status bar's index records written back over the entries of "IndexCfg" at the same
    // position: only the members it keeps, only into entries that exist.
    void StoreIndexRecords(const Json::Value& records);

    const Json::Value& Value() const { return m_value; }

private:
    StatebarCfg() = default;

    Json::Value m_value;
};
