/*
 * Holds the frame's colours, fonts, pens and brushes in one shared set filled from named theme
 * values. Loading reads the colours, then the font descriptions, and then makes the GDI objects
 * from both; it is skipped when the set is already loaded. Releasing deletes the pens and brushes
 * without clearing the loaded flag, so ReloadFrameTheme is the call that rebuilds them. Pens and
 * brushes are lent as raw handles that end with a release or reload, while fonts are shared with
 * their holders.
 */
#include "frame/theme/FrameTheme.h"

#include <array>
#include <cstddef>

#include "platform/afx/afxgdi.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace {

constexpr std::size_t ColorCount = static_cast<std::size_t>(FrameColor::Count);
constexpr std::size_t FontCount = static_cast<std::size_t>(FrameFont::Count);
constexpr std::size_t PenCount = static_cast<std::size_t>(FramePen::Count);
constexpr std::size_t BrushCount = static_cast<std::size_t>(FrameBrush::Count);

// Entry i is the theme's name for the FrameColor with value i, so both must keep the same order. A
// surplus name does not compile, but a missing one compiles and leaves a null pointer at the end.
constexpr std::array<const wchar_t*, ColorCount> ColorNames {
    L"背景色",           L"文字颜色",           L"框架边框色",         L"框架标题背景色",
    L"框架标题悬停背景色", L"框架标题文字色",     L"框架标题选中文字色", L"框架背景色",
    L"框架文字色",       L"工具栏背景色",       L"工具栏顶部横线",     L"状态栏背景色",
    L"导航栏背景色",     L"功能树背景色",       L"分割线",             L"分割影线",
    L"价格涨颜色",       L"价格平颜色",         L"价格跌颜色",         L"历史背景颜色",
    L"数量金额文字颜色", L"桌面页签背景色",     L"桌面页签正常文字色", L"桌面页签选中文字色",
    L"桌面页签悬停文字色", L"桌面页签下划线",   L"桌面页签选中景色",   L"桌面页签按钮边框色",
    L"内容窗口页签背景色", L"内容窗口页签普通文字色", L"内容窗口页签选中文字色", L"内容窗口页签悬停文字色",
    L"栏目页签选中色",   L"栏目页签选中文字色", L"分界线颜色",         L"标题栏居左文字色",
    L"标题栏居中文字色", L"弹窗背景颜色",       L"弹窗文字颜色",       L"弹窗边框颜色",
    L"弹窗信息文字颜色",
};

constexpr std::array<const wchar_t*, FontCount> FontNames {
    L"通用汉字",   L"通用中汉字",   L"通用小汉字",     L"指标数字",       L"标题栏字体",
    L"导航栏字体", L"导航栏小字体", L"标题栏公司字体", L"标题栏版本字体",
};

constexpr std::array<FrameColor, PenCount> PenColors { FrameColor::SeparatorLine, FrameColor::ToolbarTopLine };

constexpr std::array<FrameColor, BrushCount> BrushColors {
    FrameColor::TitleBackground,   FrameColor::TitleHoverBackground, FrameColor::FrameBorder,
    FrameColor::Background,        FrameColor::ColumnTabSelected,    FrameColor::ToolbarBackground,
    FrameColor::StatusBarBackground, FrameColor::NavigationBarBackground, FrameColor::FunctionTreeBackground,
};

// The four panel backgrounds start unset and fall back to the frame background.
constexpr std::array<FrameColor, 4> PanelBackgrounds {
    FrameColor::ToolbarBackground, FrameColor::StatusBarBackground, FrameColor::NavigationBarBackground,
    FrameColor::FunctionTreeBackground,
};

// An RGB COLORREF has a zero top byte (white is 0x00FFFFFF), so this value cannot be mistaken for
// a real colour.
constexpr COLORREF NotSet = 0xFFFFFFFF;

template <class E>
constexpr std::size_t At(E value)
{
    return static_cast<std::size_t>(value);
}

bool IsPanelBackground(std::size_t index)
{
    for (const FrameColor panel : PanelBackgrounds) {
        if (At(panel) == index) return true;
    }
    return false;
}

class ThemeSet {
public:
    ThemeSet() { UnsetPanelBackgrounds(); }
    ~ThemeSet() { DeleteObjects(); }
    ThemeSet(const ThemeSet&) = delete;
    ThemeSet& operator=(const ThemeSet&) = delete;

    void Load()
    {
        if (loaded) return;
        loaded = true;
        LoadColors();
        LoadFontSpecs();
        MakeObjects();
    }

    // Colours outside the panel backgrounds, font descriptions and fonts stay readable after this;
    // only pens, brushes and the panel colours go.
    void Release()
    {
        DeleteObjects();
        UnsetPanelBackgrounds();
    }

    // Returns the set to its freshly constructed state. Clearing the font pointers drops only this
    // set's share, so a font held elsewhere lives on.
    void Reset()
    {
        DeleteObjects();
        colors.fill(0);
        UnsetPanelBackgrounds();
        logFonts.fill(LOGFONTW {});
        fonts.fill(nullptr);
        loaded = false;
    }

    std::array<COLORREF, ColorCount> colors {};
    std::array<LOGFONTW, FontCount> logFonts {};
    std::array<std::shared_ptr<CFont>, FontCount> fonts;
    std::array<HPEN, PenCount> pens {};
    std::array<HBRUSH, BrushCount> brushes {};
    bool loaded { false };

private:
    void UnsetPanelBackgrounds()
    {
        for (const FrameColor panel : PanelBackgrounds) colors[At(panel)] = NotSet;
    }

    void LoadColors()
    {
        for (std::size_t i = 0; i < ColorCount; ++i) {
            GetThemeColor(colors[i], ColorNames[i]);
            if (colors[i] != NotSet) continue;
            // The fallback copies a colour read earlier in this same pass, so the frame background
            // must come before the panels in the enum, or they would take its old value.
            if (IsPanelBackground(i)) colors[i] = colors[At(FrameColor::FrameBackground)];
            if (i == At(FrameColor::ToolbarTopLine)) colors[i] = colors[At(FrameColor::Background)];
        }
    }

    void LoadFontSpecs()
    {
        for (std::size_t i = 0; i < FontCount; ++i) {
            LOGFONTW& logFont = logFonts[i];
            if (GetThemeFont(logFont, FontNames[i])) {
                // Only a description just read is scaled: a kept or copied one already is.
                int height = logFont.lfHeight;
                ScaleHeightInPlace(height);
                logFont.lfHeight = height;
            } else if (i == At(FrameFont::NavigationBar) || i == At(FrameFont::NavigationBarSmall)) {
                // Relies on order too: in FontNames the title bar font is entry 4 and the
                // navigation bar fonts are 5 and 6, so the description copied here has already
                // been read.
                logFont = logFonts[At(FrameFont::TitleBar)];
            }
        }
    }

    void MakeObjects()
    {
        // Windows holding a previous font keep it alive until they let go.
        for (std::size_t i = 0; i < FontCount; ++i) {
            auto font = std::make_shared<CFont>();
            font->CreateFontIndirect(&logFonts[i]);
            fonts[i] = std::move(font);
        }
        // The old handles must go before the loops below overwrite them, or they would leak.
        DeleteObjects();
        for (std::size_t i = 0; i < PenCount; ++i) pens[i] = ::CreatePen(PS_SOLID, 1, colors[At(PenColors[i])]);
        for (std::size_t i = 0; i < BrushCount; ++i) brushes[i] = ::CreateSolidBrush(colors[At(BrushColors[i])]);
    }

    void DeleteObjects()
    {
        for (HPEN& pen : pens) {
            if (pen) ::DeleteObject(pen);
            // Clearing the handle makes a repeated call harmless, as in a reload, where Release
            // and then MakeObjects both come through here.
            pen = HPEN();
        }
        for (HBRUSH& brush : brushes) {
            if (brush) ::DeleteObject(brush);
            brush = HBRUSH();
        }
    }
};

ThemeSet& Theme()
{
    // Built on first use and destroyed at exit, when the destructor deletes the remaining pens and
    // brushes. Access to the members is not locked, so loading must not overlap with reads on
    // another thread.
    static ThemeSet set;
    return set;
}

}  // namespace

void LoadFrameTheme() { Theme().Load(); }

void ReleaseFrameTheme() { Theme().Release(); }

void ReloadFrameTheme()
{
    ThemeSet& theme = Theme();
    // Also marks the panel backgrounds as unset. Otherwise a panel that had borrowed the old frame
    // background would look like it had its own colour and could miss the new fallback.
    theme.Release();
    theme.loaded = false;
    theme.Load();
}

bool IsFrameThemeLoaded() { return Theme().loaded; }

void ResetFrameThemeForTesting() { Theme().Reset(); }

// A value outside the enum's range, such as Count, makes at() throw std::out_of_range; the getters
// below behave the same.
COLORREF GetFrameColor(FrameColor color) { return Theme().colors.at(At(color)); }

// The reference points into the shared set, so its content changes with a reload; copy it to keep
// a description.
const LOGFONTW& GetFrameLogFont(FrameFont font) { return Theme().logFonts.at(At(font)); }

// Null until the first load. A caller that keeps the pointer keeps that font alive across reloads,
// but must ask again to get the new one.
std::shared_ptr<CFont> GetFrameFont(FrameFont font) { return Theme().fonts.at(At(font)); }

// The set still owns the handle: callers must not delete it, and should fetch it again after a
// reload.
HPEN GetFramePen(FramePen pen) { return Theme().pens.at(At(pen)); }

HBRUSH GetFrameBrush(FrameBrush brush) { return Theme().brushes.at(At(brush)); }
