/*
 * Reads the trade controls' colours, fonts and bitmaps from the current theme into static members
 * of CVKTCtrlConfig, using tables that pair an entry's name with the member it fills. Load reads
 * the full set; ReloadColor, which UpdateTheme calls, refreshes the colours marked for it and the
 * embedded check box pictures. Image files pass through GetBitmapHandle, which gives its caller a
 * separate bitmap, not the one ResourceMgr caches. DrawTextW stands apart from the theme and draws
 * with the text library that LoadTextLibrary looks for.
 */
#include "controls/VKTCtrlConfig.h"

#include <cstdio>
#include <cstring>

#include "common/SdkNames.h"
#include "controls/ResourceMgr.h"
#include "platform/atlimage.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/ui/ThemeValues.h"
#include "theme/ThemeStoreLoad.h"

using C = CVKTCtrlConfig;

namespace {

struct ColorEntry {
    const wchar_t* name;
    // The address of a static member, so the table can be constant while the colours change.
    COLORREF* member;
    bool refreshed;  // by ReloadColor as well
};

// A name may stand in two rows, so that one theme colour fills two members, as the scroll block
// and arrow colours of the _s set do. The two colours that Load turns into brushes are not marked
// as refreshed, so ReloadColor cannot make them differ from their brushes.
const ColorEntry CoreColors[] = {
    { L"交易区域背景颜色", &C::m_sclrBackGround, false },
    { L"交易控件边框颜色", &C::m_sclrBorder, false },
    { L"交易控件文字颜色", &C::m_sclrText, false },
    { L"交易控件选中文字颜色", &C::m_sclrTextFocus, false },
    { L"交易控件选中行背景颜色", &C::m_sclrSelectBack, false },
    { L"交易控件选中行选中颜色", &C::m_sclrSelectFocus, false },
    { L"交易报表滚动条背景颜色", &C::m_sclrListScrollBarBK, true },
    { L"交易报表滚动滑块条普通颜色", &C::m_scrlListScrollBarBlockLow, true },
    { L"交易报表滚动条滑块高亮颜色", &C::m_sclrListScrollBarBlockHigh, true },
    { L"交易报表滚动条箭头普通颜色", &C::m_scrlListScrollBarArrowLow, true },
    { L"交易报表滚动条箭头高亮颜色", &C::m_sclrListScrollBarArrowHigh, true },
    { L"交易报表滚动条箭头不可用颜色", &C::m_sclrListScrollBarArrowUnable, true },
    { L"交易报表按钮背景颜色", &C::m_sclrListCustomColBack, true },
    { L"交易报表选中行背景颜色", &C::m_scrlListRowSelBack, true },
    { L"交易报表偶数行背景颜色", &C::m_sclrListEvenRowBack, true },
    { L"交易报表奇数行背景颜色", &C::m_sclrListOddRowBack, true },
    { L"交易报表表头背景颜色", &C::m_scrlListHeadBack, true },
    { L"交易报表表头分割线颜色", &C::m_sclrListHeadSplit, true },
    { L"交易报表表头文字颜色", &C::m_sclrListHeadText, true },
    { L"交易报表行横向分割线颜色", &C::m_sclrListRowSplit, true },
    { L"交易报表行字体颜色", &C::m_sclrListRowText, true },
    { L"背景色", &C::m_sclrListScrollBarBK_s, true },
    { L"滚动条滑块颜色", &C::m_scrlListScrollBarBlockLow_s, true },
    { L"滚动条滑块颜色", &C::m_scrlListScrollBarArrowLow_s, true },
    { L"滚动条滑块高亮颜色", &C::m_sclrListScrollBarBlockHigh_s, true },
    { L"滚动条滑块高亮颜色", &C::m_sclrListScrollBarArrowHigh_s, true },
    { L"滚动条滑块无效颜色", &C::m_sclrListScrollBarArrowUnable_s, true },
    { L"内嵌交易报表选中行背景颜色", &C::m_scrlListRowSelBack_s, true },
    { L"内嵌交易报表偶数行背景颜色", &C::m_sclrListEvenRowBack_s, true },
    { L"内嵌交易报表奇数行背景颜色", &C::m_sclrListOddRowBack_s, true },
    { L"内嵌交易报表表头背景颜色", &C::m_scrlListHeadBack_s, true },
    { L"内嵌交易报表表头分割线颜色", &C::m_sclrListHeadSplit_s, true },
    { L"内嵌交易报表表头文字颜色", &C::m_sclrListHeadText_s, true },
    { L"内嵌交易报表行横向分割线颜色", &C::m_sclrListRowSplit_s, true },
    { L"内嵌交易报表行字体颜色", &C::m_sclrListRowText_s, true },
    { L"交易标签文字颜色", &C::m_sclrTopTabText, false },
    { L"交易按钮文字颜色", &C::m_sclrButtonText, false },
    { L"交易按钮不可用文字颜色", &C::m_sclrButtonTextDisabled, false },
    { L"交易编辑控件边框颜色", &C::m_sclrEditBorder, false },
    { L"交易编辑控件背景颜色", &C::m_sclrEditBack, false },
    { L"五档盘口上涨文字颜色", &C::m_sclrFiveRangeTextUp, false },
    { L"五档盘口下跌文字颜色", &C::m_sclrFiveRangeTextDown, false },
    { L"交易静态控件背景颜色", &C::m_sclrStaticBkColor, false },
    { L"交易背景色", &C::m_clrTradeBack, true },
    { L"交易文字色", &C::m_clrTradeText, true },
    { L"交易抬头栏背景色", &C::m_clrTradeTitleBack, true },
    { L"交易抬头栏文字色", &C::m_clrTradeTitleText, true },
    { L"交易菜单栏背景色", &C::m_clrTradeMenuBack, true },
    { L"交易菜单栏文字色", &C::m_clrTradeMenuText, true },
    { L"交易控件背景色", &C::m_clrCtrlBack, true },
    { L"交易控件文字色", &C::m_clrCtrlText, true },
    { L"交易控件边框色", &C::m_clrCtrlBorder, true },
    { L"交易买入按钮色", &C::m_clrBtnBuy, true },
    { L"交易卖出按钮色", &C::m_clrBtnSell, true },
    { L"交易平仓按钮色", &C::m_clrBtnClose, true },
    { L"交易全平按钮色", &C::m_clrBtnCloseAll, true },
    { L"交易平买按钮色", &C::m_clrBtnCloseBuy, true },
    { L"交易平卖按钮色", &C::m_clrBtnCloseSell, true },
    { L"交易反手按钮色", &C::m_clrBtnBackhand, true },
    { L"交易撤单按钮色", &C::m_clrBtnCancel, true },
    { L"交易条件单按钮色", &C::m_clrBtnCondition, true },
    { L"交易纯色按钮文字色", &C::m_clrBtnText, true },
    { L"交易普通按钮色", &C::m_clrBtnCommonBack, true },
    { L"交易普通按钮文字色", &C::m_clrBtnCommonText, true },
    { L"交易报表偶数行背景色", &C::m_clrEvenLine, true },
    { L"交易选中行背景色", &C::m_clrSelectBack, true },
    { L"交易选中行文字色", &C::m_clrSelectText, true },
    { L"交易分界线色", &C::m_clrBoundaryLine, true },
};

struct FontEntry {
    const wchar_t* name;
    HFONT* member;
    // True creates the font even when the theme lacks the entry; false then leaves the member as
    // it was.
    bool always;
};

// The order matters: an entry the theme lacks is made from the description of the nearest earlier
// one found, so moving a row can change its fallback.
const FontEntry CoreFonts[] = {
    { L"交易内容窗口缺省字体", &C::m_shfDefaultCW, true },
    { L"通用文字字体", &C::m_shfDefault, true },
    { L"交易缺省粗体", &C::m_shfDefaultBold, true },
    { L"交易下单按钮数字字体", &C::m_shfTradeBtnNumber, true },
    { L"交易下单按钮文字字体", &C::m_shfTradeBtnText, true },
    { L"交易报表表头文字字体", &C::m_shfTradeReportHeadText, true },
    { L"交易报表内容文字字体", &C::m_shfTradeReportContentText, true },
    { L"五档盘口文字字体", &C::m_fontFiveRangeText, false },
    { L"五档盘口数字字体", &C::m_fontFiveRangeNumber, false },
};

struct ImageEntry {
    const wchar_t* name;
    HBITMAP* member;
};

const ImageEntry LeadingImages[] = {
    { L"交易报表表头背景图", &C::m_shListHeader },
    { L"交易报表选中行背景图", &C::m_shListRowSelected },
    { L"交易报表未选中行背景图", &C::m_shListRowSelectedUnfocused },
    { L"交易上标签背景图", &C::m_shTopTabBack },
    { L"交易滚动条角落背景图", &C::m_shScrollCorner },
    { L"交易报表复选框图", &C::m_shCheckBox },
};

const ImageEntry TrailingImages[] = {
    { L"交易上标签背景图左侧区", &C::m_shTopTabLeft },
    { L"交易上标签背景图中间区", &C::m_shTopTabMid },
    { L"交易上标签背景图右侧区", &C::m_shTopTabRight },
    { L"交易下标签背景图左侧区", &C::m_shBottomTabLeft },
    { L"交易下标签背景图中间区", &C::m_shBottomTabMid },
    { L"交易下标签背景图右侧区", &C::m_shBottomTabRight },
    { L"交易五档盘口向上箭头", &C::m_sh5BuySelArrowUp },
    { L"交易五档盘口向下箭头", &C::m_sh5BuySelArrowDown },
};

const ImageEntry ButtonImages[] = {
    { L"交易普通拉伸按钮背景图左侧区", &C::m_shHButtonLeft },
    { L"交易普通拉伸按钮背景图中间区", &C::m_shHButtonMid },
    { L"交易普通拉伸按钮背景图右侧区", &C::m_shHButtonRight },
    { L"交易普通纵向拉伸按钮背景图顶部区", &C::m_shVButtonTop },
    { L"交易普通纵向拉伸按钮背景图中间区", &C::m_shVButtonMid },
    { L"交易普通纵向拉伸按钮背景图底部区", &C::m_shVButtonBottom },
};

// The index is the row of m_shCheck_s, 0 for unchecked and 1 for checked. Load and ReloadPic share
// these names.
constexpr const wchar_t* EmbeddedCheckNames[2] = { L"内嵌交易复选按钮背景图未选中-正常态",
                                                   L"内嵌交易复选按钮背景图选中-正常态" };

// Both numbers are passed whatever the format holds; surplus ones are ignored, so formats with
// two, one or no placeholders work through the same call.
std::wstring FormatName(const wchar_t* format, int first, int second)
{
    wchar_t name[260];
    std::swprintf(name, 260, format, first, second);
    return name;
}

// Each slot of a family: its old bitmap deleted, then the numbered entry loaded into it.
void LoadFamily(const wchar_t* format, HBITMAP* slots, int rows, int columns)
{
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // The slots are addressed as one flat run: in a family of 3 columns, row 2 and column
            // 1 is slot 7.
            HBITMAP& slot = slots[i * columns + j];
            if (slot) DeleteObject(slot);
            // An entry that cannot be loaded leaves the slot null, not pointing at the deleted
            // bitmap.
            slot = zrctrls::LoadSkinBitmap(FormatName(format, i, j));
        }
    }
}

// The slots from first to last all get the same handle, so it may be deleted only once for the
// whole range.
void LoadRow(HBITMAP (&row)[4], const wchar_t* name, int first, int last)
{
    const HBITMAP bitmap = zrctrls::LoadSkinBitmap(name);
    for (int i = first; i <= last; ++i) row[i] = bitmap;
}

void LoadTextLibrary()
{
    // A repeated Load keeps the functions found the first time.
    if (C::s_pTextOutAntialiasing) return;
    // Only from the program's folder, never through the loader's search.
    std::wstring folder = platform::GetProgramFolder();
    if (!folder.empty() && folder.back() != L'/') folder += L'/';
    const HMODULE library = LoadLibraryW((folder + L"glyphshim.dll").c_str());
    // Without the library both pointers stay null and DrawTextW falls back to TextOutW. Once
    // loaded it is not freed, because the pointers lead into it.
    if (!library) return;
    C::s_pTextOutAntialiasing = reinterpret_cast<C::TextOutFn>(GetProcAddress(library, "TextOutAntialiasingW"));
    C::s_pTextOutClearType = reinterpret_cast<C::TextOutFn>(GetProcAddress(library, "TextOutClearTypeW"));
}

// A 32-bit copy of the image's pixels that the caller owns.
HBITMAP CopyImageBitmap(const CImage& image)
{
    // An image without pixels gives a null handle, which callers take as a missing picture.
    if (image.IsNull() || image.GetWidth() <= 0 || image.GetHeight() <= 0 || !image.GetBits()) return HBITMAP();
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.GetWidth();
    // The negative height makes a top-down bitmap, so row 0 comes first in memory and the copy
    // below can count upwards.
    info.bmiHeader.biHeight = -image.GetHeight();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP copy = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    if (!copy || !bits) return HBITMAP();
    // At 4 bytes a pixel each row already ends on a 4-byte boundary, so there is no padding: a
    // width of 5 takes exactly 20 bytes. The source address is asked for per row, since the image
    // may be stored bottom-up.
    for (int y = 0; y < image.GetHeight(); ++y)
        std::memcpy(static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(y) * image.GetWidth() * 4,
                    image.GetPixelAddress(0, y), static_cast<std::size_t>(image.GetWidth()) * 4);
    return copy;
}

}  // namespace

namespace zrctrls {

HBITMAP LoadSkinBitmap(const std::wstring& name)
{
    // Asks for straight alpha and accepts the cached image; ReloadPic is the one that forces a
    // fresh read.
    return C::GetBitmapHandle(GetSkinFileOnDisk(L"交易", name), false, false);
}

HICON LoadSkinIcon(const std::wstring& name) { return C::GetIconHandle(GetSkinFileOnDisk(L"交易", name)); }

HFONT CreateThemeFont(LOGFONTW& description, const wchar_t* name)
{
    GetThemeFont(description, name);
    return CreateFontIndirectW(&description);
}

}  // namespace zrctrls

void CVKTCtrlConfig::Load()
{
    LoadTextLibrary();

    m_siListRowHeight = 23;
    m_siListRowHeightSmall = 23;
    m_siScrollSize = 15;

    // Colours come first, because the brushes below are made from two of them.
    for (const ColorEntry& entry : CoreColors) GetThemeColor(*entry.member, entry.name);

    // The brushes do not follow their colours by themselves, so each Load deletes and rebuilds
    // them.
    if (m_shbEdit) DeleteObject(m_shbEdit);
    m_shbEdit = CreateSolidBrush(m_sclrEditBack);
    if (m_shbBackGround) DeleteObject(m_shbBackGround);
    m_shbBackGround = CreateSolidBrush(m_sclrBackGround);

    // A missing entry reuses the description read last; before any, a zero-filled one.
    LOGFONTW description {};
    // The description lives outside the loop on purpose: it carries the last entry found over to
    // the next one missing.
    for (const FontEntry& entry : CoreFonts) {
        const bool found = GetThemeFont(description, entry.name);
        if (!entry.always && !found) continue;
        // Scaled in a copy, so that a reused description is not scaled twice.
        LOGFONTW scaled = description;
        int height = scaled.lfHeight;
        scaled.lfHeight = DpiScaleYInPlace(height);
        *entry.member = CreateFontIndirectW(&scaled);
    }

    // These two are kept as file paths; no bitmap is loaded for them here.
    m_strSub = GetSkinFileOnDisk(L"交易", L"交易价量减少按钮背景图");
    m_strAdd = GetSkinFileOnDisk(L"交易", L"交易价量增加按钮背景图");

    for (const ImageEntry& entry : LeadingImages) *entry.member = zrctrls::LoadSkinBitmap(entry.name);
    // The two-dimensional array is passed as a flat run of 12 slots, filled from the entries
    // numbered 00 to 32.
    LoadFamily(L"交易滚动条方向箭头背景图%i%i", &m_shScrollArrow[0][0], 4, 3);
    // The zero is a fixed part of the name, so the two entries end in 00 and 10.
    LoadFamily(L"交易滚动条背景图%i0", m_shScroll, 2, 1);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The name is complete before the call and has no placeholder left, so LoadFamily
            // serves here to delete and refill a single slot.
            LoadFamily(FormatName(L"交易滚动条拖动按钮柄背景图%i%i", i, j).c_str(), &m_shScrollGripe[i][j], 1, 1);
            LoadFamily(FormatName(L"交易滚动条拖动按钮左侧背景图%i%i", i, j).c_str(), &m_shScrollBarLeft[i][j], 1, 1);
            LoadFamily(FormatName(L"交易滚动条拖动按钮中间背景图%i%i", i, j).c_str(), &m_shScrollBarMid[i][j], 1, 1);
            LoadFamily(FormatName(L"交易滚动条拖动按钮右侧背景图%i%i", i, j).c_str(), &m_shScrollBarRight[i][j], 1, 1);
        }
    }
    // One placeholder and one column: the entries run from 0 to 5 here and from 0 to 3 for the
    // combo box.
    LoadFamily(L"交易微调按钮背景图%i", m_shSpin, 6, 1);
    LoadFamily(L"交易组合框背景图%i", m_shComboButton, 4, 1);
    for (const ImageEntry& entry : TrailingImages) *entry.member = zrctrls::LoadSkinBitmap(entry.name);
    // The first three states of a radio button share the normal picture and the last has the
    // disabled one. Check boxes use one picture for all four.
    LoadRow(m_shRadio[0], L"交易单选按钮背景图未选中-正常态", 0, 2);
    LoadRow(m_shRadio[0], L"交易单选按钮背景图未选中-禁用态", 3, 3);
    LoadRow(m_shRadio[1], L"交易单选按钮背景图选中-正常态", 0, 2);
    LoadRow(m_shRadio[1], L"交易单选按钮背景图选中-禁用态", 3, 3);
    LoadRow(m_shCheck[0], L"交易复选按钮背景图未选中-正常态", 0, 3);
    LoadRow(m_shCheck[1], L"交易复选按钮背景图选中-正常态", 0, 3);
    // ReloadPic relies on each of these rows holding one handle in all four slots.
    LoadRow(m_shCheck_s[0], EmbeddedCheckNames[0], 0, 3);
    LoadRow(m_shCheck_s[1], EmbeddedCheckNames[1], 0, 3);
    for (const ImageEntry& entry : ButtonImages) *entry.member = zrctrls::LoadSkinBitmap(entry.name);
}

void CVKTCtrlConfig::ReloadColor()
{
    const auto theme = Veko::Kernel::GetNamedService<Veko::Interface::ThemeSvcI, L"ThemeSvc">();
    const auto identifier = theme->GetCurrentThemeId();
    // Without a theme identifier the stored name becomes empty instead of keeping the previous
    // one.
    m_strCurrentTheme = identifier ? *identifier : std::wstring();
    for (const ColorEntry& entry : CoreColors) {
        // Unmarked colours keep the values Load gave them.
        if (entry.refreshed) GetThemeColor(*entry.member, entry.name);
    }
    ReloadPic();
}

void CVKTCtrlConfig::UpdateTheme() { ReloadColor(); }

void CVKTCtrlConfig::ReloadPic()
{
    for (int row = 0; row < 2; ++row) {
        // The reload flag makes ResourceMgr read the file again, where the cache would return the
        // picture loaded earlier for that path.
        const HBITMAP bitmap = GetBitmapHandle(GetSkinFileOnDisk(L"交易", EmbeddedCheckNames[row]), false, true);
        // If the new picture is missing the old one stays in use, which is why it is deleted only
        // after this test.
        if (!bitmap) continue;
        // The four slots share one handle, so deleting the first frees the row's picture; deleting
        // the others would free it again.
        if (m_shCheck_s[row][0]) DeleteObject(m_shCheck_s[row][0]);
        for (HBITMAP& slot : m_shCheck_s[row]) slot = bitmap;
    }
}

void CVKTCtrlConfig::Save() {}

HBITMAP CVKTCtrlConfig::GetBitmapHandle(const std::wstring& path, bool premultiplyAlpha, bool reload)
{
    if (path.empty()) return HBITMAP();
    // Such files are read straight from disk on each call, so neither the cache nor the two flags
    // play a part. The test is case-sensitive and matches anywhere in the path.
    if (path.find(L".bmp") != std::wstring::npos)
        return HBITMAP(LoadImageW(HINSTANCE(), path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // A copy: the cached image stays whole for every other user of the file.
    const CImage* image = ResourceMgr::GetInstance().GetImage(path, premultiplyAlpha, reload);
    // The caller owns the result in both branches and has to delete it.
    return image ? CopyImageBitmap(*image) : HBITMAP();
}

HICON CVKTCtrlConfig::GetIconHandle(const std::wstring& path)
{
    // Any other kind of file, or an empty path, gives a null icon.
    if (path.find(L".ico") == std::wstring::npos) return HICON();
    return HICON(LoadImageW(HINSTANCE(), path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
}

// Draws the text on a copy of the background in memory and puts the finished picture back in one
// step, which avoids flicker and clips the text to the rectangle. Of the flags, just the
// horizontal and vertical alignment ones count; left and top are the defaults.
void CVKTCtrlConfig::DrawTextW(HDC dc, const wchar_t* text, int count, const RECT* rect, UINT flags)
{
    if (!dc || !text || !rect) return;
    SIZE extent {};
    // The count must be the text's real length: the -1 that the system's DrawText accepts for
    // zero-terminated text is not resolved here.
    GetTextExtentPoint32W(dc, text, count, &extent);
    const int w = rect->right - rect->left;
    const int h = rect->bottom - rect->top;
    if (w <= 0 || h <= 0) return;
    // In a width of 100, a text 40 wide starts at 30 when centred and at 60 when right-aligned,
    // before the 3 pixels taken off in the drawing call. A text wider than the rectangle gives a
    // negative start and is cut at both sides when centred.
    const int x = (flags & DT_CENTER) ? (w - extent.cx) >> 1 : (flags & DT_RIGHT) ? w - extent.cx : 0;
    const int y = (flags & DT_VCENTER) ? (h - extent.cy) >> 1 : (flags & DT_BOTTOM) ? h - extent.cy : 0;

    const HDC memory = CreateCompatibleDC(dc);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
    const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    // A new memory DC starts with default settings, so the font, background mode and text colour
    // are taken over from the target.
    const HGDIOBJ oldFont = SelectObject(memory, GetCurrentObject(dc, OBJ_FONT));
    SetBkMode(memory, GetBkMode(dc));
    SetTextColor(memory, GetTextColor(dc));
    // The background has to be there before the text, because smoothed edges and transparent
    // drawing depend on the pixels beneath.
    BitBlt(memory, 0, 0, w, h, dc, rect->left, rect->top, SRCCOPY);
    if (s_pTextOutClearType)
        s_pTextOutClearType(memory, x - 3, y, text, count);
    else
        TextOutW(memory, x - 3, y, text, count);
    BitBlt(dc, rect->left, rect->top, w, h, memory, 0, 0, SRCCOPY);
    // The old objects go back first: a bitmap cannot be deleted while it is selected, and the font
    // still belongs to the target DC's user.
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}
