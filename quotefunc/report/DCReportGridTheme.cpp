// The report grid's theme parts beyond the colours: the tab strip's fonts and menu images, the
// grid's text font and the measure of the main-contract mark.
#include <map>
#include <memory>

#include "controls/CustomGrid.h"
#include "controls/CustomTab.h"
#include "platform/afx/afxwin.h"
#include "report/DCReport.h"
#include "sdk/ui/ThemeValues.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
const wchar_t DCReportGridThemeTabGroup[] = L"页签";

struct DCReportGridThemeDetach {
    void operator()(CFont* font) const
    {
        font->Detach();
        delete font;
    }
};

// The controls take fonts as CFont*, the theme holds HFONTs that live as long as the process
// (a theme change keeps them): one lasting wrapper per handle, which never deletes the font.
CFont* DCReportGridThemeFont(HFONT font)
{
    if (!font) return nullptr;
    static std::map<HFONT, std::unique_ptr<CFont, DCReportGridThemeDetach>> wrappers;
    auto& wrapper = wrappers[font];
    if (!wrapper) {
        wrapper.reset(new CFont);
        wrapper->Attach(font);
    }
    return wrapper.get();
}

}  // namespace

void CDCReport::ApplyTabFontsAndImages()
{
    if (!GridReady()) return;
    const QuoteThemeValues& theme = QuoteTheme;
    CFont* tabFont = DCReportGridThemeFont(theme.reportTabFont);
    grid->TabCtrlSetActiveTextFont(tabFont);
    grid->TabCtrlSetFreeTextFont(tabFont);
    grid->TabCtrlSetMouseHoverTextFont(tabFont);
    grid->SetCellDefaultTextFont(DCReportGridThemeFont(theme.commonFont));

    CCustomTab* tab = grid->GetTab();
    if (!tab) return;
    const std::wstring marker = GetSkinFileOnDisk(DCReportGridThemeTabGroup, L"页签三角形");
    const std::wstring secondMarker = GetSkinFileOnDisk(DCReportGridThemeTabGroup, L"页签三角形2");
    const std::wstring ellipsis = GetSkinFileOnDisk(DCReportGridThemeTabGroup, L"页签省略菜单");
    tab->SetMenuImage(marker.c_str(), 0);
    tab->SetMenuImage(secondMarker.c_str(), 1);
    tab->SetMenuImage(secondMarker.c_str(), 2);
    tab->SetMenuImage(ellipsis.c_str(), 3);
}

void CDCReport::MeasureMainMark()
{
    const HWND window = GridReady() ? grid->GetSafeHwnd() : parentWnd;
    if (!window) return;
    const HDC dc = ::GetDC(window);
    if (!dc) return;
    const HFONT font = QuoteTheme.smallerFont;
    HGDIOBJ previous {};
    if (font) previous = ::SelectObject(dc, font);
    SIZE extent {};
    if (::GetTextExtentPoint32W(dc, L"主", 1, &extent)) mainMarkSize = extent;
    if (font) ::SelectObject(dc, previous);
    ::ReleaseDC(window, dc);
}

}  // namespace zrfunc
