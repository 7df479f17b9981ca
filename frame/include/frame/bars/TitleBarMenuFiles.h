// The title bar's menu files and generated menus: "UICfg/ToolMenu.json" (the tool menus, the
// special buttons and the menu of button 47), the placeholders whose "Call" names a generator
// (blocks, the three indicator menus, the user's pages) and "UICfg/PageCfg.json", whose pages
// the frame application opens by id. User-interface thread only.
#pragma once

#include <string>

#include "sdk/json/value.h"

// The whole ToolMenu.json as last read, and the title-bar menu list taken from it.
extern Json::Value g_jsonToolMenuFile;
extern Json::Value g_jsonTitleMenus;

// Reads the file into the values above (a missing or unreadable file keeps the menu list),
// with the tool-menu options' overrides; "SpecialFunc" into `specialFunc`; the "Menu" of the
// last CtrlID-47 entry that has one into `call47Menu`, which is otherwise kept.
void LoadToolMenuFile(const std::wstring& path, Json::Value& specialFunc, Json::Value& call47Menu);
std::wstring ToolMenuPath();

// Generators: each expands a node whose "Call" is its own name, else walks the node's "Menu".
void ExpandBlockMenu(Json::Value& node, int depth = 0);        // "CreateBlockMenu"
void ExpandMainIndexMenu(Json::Value& node, int depth = 0);    // "SelectKMainIndex"
void ExpandSubIndexMenu(Json::Value& node, int depth = 0);     // "SelectIndex"
void ExpandOverlayIndexMenu(Json::Value& node, int depth = 0); // "OlvpIndex"
void ExpandUserPageMenu(Json::Value& node, int depth = 0);     // "CreateUserPageMenu"
// The five in their order on every element of the list.
void ExpandAllMenus(Json::Value& menuList);

// {"Name": title, "Menu": the block items} of the blocks whose `key` is `value`; no "Menu"
// when none is listed, and nothing but the name without the base quote data service.
Json::Value BuildBlockCategory(const std::wstring& key, const std::wstring& value, const std::wstring& title);
Json::Value MakeIndexMenuItem(const std::string& gbkDesc, const std::string& name, const std::string& identity,
                              bool overlap);
void BuildMainIndexItems(Json::Value& node);
void BuildSubIndexItems(Json::Value& node);
void BuildUserPageItems(Json::Value& node);

// PageCfg.json: `list` gets the entries of "PageCfg" (array elements, or object member values
// in name order). A file that exists but is no JSON object is marked to stay untouched.
void LoadPageCfgFile(const std::wstring& path, Json::Value& file, Json::Value& list, bool& untouchable);
// Writes `file` with "PageCfg" = `list`; nothing when the file was marked untouchable.
bool SavePageCfgFile(const std::wstring& path, Json::Value& file, const Json::Value& list, bool untouchable);
// The frame application's system page list and file ("UICfg/PageCfg.json").
void LoadPageCfg();
void SavePageCfg();
