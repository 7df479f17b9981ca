// COptionStrategyTradeV1App: the option strategy module's application object, the second of
// the component library (after CZRFuncApp, which stays the one the framework finds). Its start
// loads the module's skin bitmaps and its end deletes them; between the two the module runs as
// the option strategy application, which the module's painters ask before they draw.
//
// The skin list is filled at the library's start and emptied at its end, read in between; the
// user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afxwin.h"

namespace zrfunc::stgy {

class COptionStrategyTradeV1App : public CWinApp {
public:
    COptionStrategyTradeV1App();
    ~COptionStrategyTradeV1App() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
};

// True from the strategy application object's start to its end.
bool IsOptionStrategyApp();

// The skin bitmaps in the order of their files, a null entry for a file that did not load.
inline constexpr const wchar_t* StrategySkinFiles[] = { L"6.bmp", L"7.bmp", L"o1.bmp", L"p11.bmp", L"p10.bmp" };
std::vector<HBITMAP>& StrategySkinBitmaps();
// The program folder's "Skins/Default/strategytrading".
std::wstring StrategySkinFolder();
// Appends one entry per file of StrategySkinFiles.
void LoadStrategySkins();
// Deletes every bitmap and empties the list.
void DeleteStrategySkins();

}  // namespace zrfunc::stgy
