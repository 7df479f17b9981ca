// CZRFuncApp: the library's one application object. It holds what the component's windows
// share: the news request address and token, the alternative column titles and the values
// of the column configuration, all filled by the component's start.
//
// Threads: filled on the start's thread before any window exists, read on the UI thread.
#pragma once

#include <map>
#include <string>

#include "platform/afx/afxwin.h"
#include "sdk/json/value.h"

namespace zrfunc {

class CZRFuncApp : public CWinApp {
public:
    CZRFuncApp();
    ~CZRFuncApp() override;

    // The control container and OLE have no counterpart here.
    BOOL InitInstance() override;

    std::wstring newsAddress;
    std::wstring newsToken;
    std::map<int, std::wstring> alternativeTitles;
    // The column configuration: the whole document (null without the file) and two members.
    Json::Value columnConfig;
    Json::Value defaultColumnWidths;
    Json::Value defaultColumnConfig;
    Json::Value widthRatios;
};

// The library's application object, null before it is constructed and after it is destroyed.
CZRFuncApp* GetZRFuncApp();

// The alternative title of a column; empty when it has none or there is no application object.
std::wstring GetAlternativeTitle(int columnId);

}  // namespace zrfunc
