/*
 * Ties the life of the strategy skin bitmaps to the application object: InitInstance loads them,
 * ExitInstance deletes them, and a flag tells callers whether the application runs. The flag goes
 * up after loading and down before deletion, so the bitmap list is not taken apart while it is up.
 */
#include "options/strategy/engine/OptionStrategyApp.h"

#include "platform/paths.h"

namespace zrfunc::stgy {
namespace {

bool g_strategyAppRunning = false;

}  // namespace

COptionStrategyTradeV1App::COptionStrategyTradeV1App() = default;

COptionStrategyTradeV1App::~COptionStrategyTradeV1App()
{
    g_strategyAppRunning = false;
}

BOOL COptionStrategyTradeV1App::InitInstance()
{
    CWinApp::InitInstance();
    LoadStrategySkins();
    g_strategyAppRunning = true;
    return TRUE;
}

int COptionStrategyTradeV1App::ExitInstance()
{
    g_strategyAppRunning = false;
    DeleteStrategySkins();
    return CWinApp::ExitInstance();
}

bool IsOptionStrategyApp() { return g_strategyAppRunning; }

std::vector<HBITMAP>& StrategySkinBitmaps()
{
    static std::vector<HBITMAP> bitmaps;
    return bitmaps;
}

std::wstring StrategySkinFolder() { return platform::JoinPath(platform::GetProgramFolder(), L"Skins/Default/strategytrading"); }

void LoadStrategySkins()
{
    const std::wstring folder = StrategySkinFolder();
    for (const wchar_t* file : StrategySkinFiles) {
        const std::wstring path = platform::JoinPath(folder, file);
        // A failed load is kept as null, so positions still match StrategySkinFiles.
        StrategySkinBitmaps().push_back(
            HBITMAP(::LoadImageW(HINSTANCE(), path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    }
}

void DeleteStrategySkins()
{
    for (const HBITMAP bitmap : StrategySkinBitmaps())
        if (bitmap) ::DeleteObject(bitmap);
    // Drops the handles, which are no longer valid.
    StrategySkinBitmaps().clear();
}

}  // namespace zrfunc::stgy
