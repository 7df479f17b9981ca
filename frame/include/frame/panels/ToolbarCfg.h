// The toolbar configuration: the installation's lists of command, cycle and fixed buttons
// ("UICfg/Toolbar.json" of the configuration folder), the user's choice of command buttons
// per screen (the same file name in the user's "UICfg"), the buttons' control identifiers and
// the composite three-state button images of the current theme.
//
// Screens: 0 is the main frame ("MainScreen"); a sub screen n uses the key "n" once its user
// changed its own choice, else the shared "SubScreen".
//
// Images are shared: a toolbar keeps the pointer it fetched until it fetches again after a
// theme change, so a set retired by one screen's toolbar never vanishes under another's.
//
// User-interface thread only; the instance is made there without a lock.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "sdk/json/value.h"

namespace Gdiplus {
class Bitmap;
}

class ToolbarCfg {
public:
    using Image = std::shared_ptr<Gdiplus::Bitmap>;

    // The instance, made and loaded (both files) on the first call.
    static ToolbarCfg& Instance();
    // Deletes the instance when the frame stops (and between tests); the next Instance loads
    // afresh.
    static void Release();

    virtual ~ToolbarCfg();

    Json::Value GetSysCommandBtn() const { return m_sysCommandBtn; }
    Json::Value GetFixButton() const { return m_fixButton; }
    Json::Value GetSysCycleList() const { return m_sysCycleList; }
    // The command buttons the add/remove menu offers on the screen.
    Json::Value GetScreenButtons(int screen) const;
    // The system records of the buttons the user chose for the screen, in command-button order;
    // null when none.
    Json::Value GetUserTools(int screen) const;
    bool IsUserTool(int screen, int uid) const;
    // Adds or removes the button in the screen's choice and saves the user file.
    void ToggleUserTool(int screen, int uid);
    // The record with that control identifier among command buttons, cycle records, then fixed
    // buttons; null when none.
    Json::Value FindByCtrlID(int ctrlId) const;

    // Builds the composite images once per theme.
    void LoadImages();
    // Null when the name has no composite.
    Image GetImage(const std::wstring& name) const;
    // Before a theme change: the current set is put aside (the set put aside before is let go).
    void RetireImages();
    void DeleteRetiredImages();

    // Writes the user file; always true (a failed write keeps the choice in memory).
    bool SaveUserSelection();

    // The index of the first element of `array` that is an object whose member `key` is an
    // integer equal to `value`, copied into `record`; -1 when none.
    static int FindArrayItemByInt(const Json::Value& array, int value, Json::Value& record, const std::wstring& key);

    const std::map<std::wstring, Image>& RetiredImagesForTesting() const { return m_retiredImages; }

private:
    ToolbarCfg() = default;
    void Load();
    void AssignCtrlIDs();
    void BuildScreenLists();
    void BuildButtonImage(const std::wstring& name, int uid);
    // The first command button of that UID; null when none.
    Json::Value CommandButton(int uid) const;

    std::map<std::wstring, Json::Value> m_screenTools;
    Json::Value m_sysCommandBtn;
    Json::Value m_fixButton;
    Json::Value m_sysCycleList;
    Json::Value m_mainScreenButtons { Json::arrayValue };
    Json::Value m_subScreenButtons { Json::arrayValue };
    Json::Value m_userSelection { Json::objectValue };
    int m_imagesLoaded { 0 };
    std::map<std::wstring, Image> m_buttonImages;
    std::map<std::wstring, Image> m_retiredImages;
};
