// The strategy platform's HTML tip: a pop-up window (class "CPPToolTip") that draws a small
// subset of HTML at a point of the screen and keeps it there until hidden or destroyed.
//
// The subset: <table>, <tr>, <td> (text directly inside a row or a table makes a cell or a row
// of its own), <right> (its lines right-aligned), <a> (drawn in the link colour; links are
// never followed), <icon idres=N width=W height=H> (a picture of the current module's
// resources: the icon of the name IconSizeName(N, W) when there is one, else the icon N,
// scaled), <h2> (a bold heading line), <br>, <hr color=C> (a line across, in a named or
// "#rrggbb" colour), and the entities &lt; &gt; &amp; &quot; &nbsp; &#N;. A tag of another
// name, or a "<" that opens no tag, is shown as text; a closing tag without its opening one is
// left out and an open one closes at the end. Nothing wraps; content beyond TipMaxExtent
// pixels (down or across) and text runs beyond TipMaxRunLength characters are left out, so
// any input, however long or broken, is laid out in bounded time.
//
// Placement around the point: TipAboveExtendRight (the tip above the point, the point at its
// left end) or TipAboveExtendLeft (above, the point at its right end). A tip that would leave
// the point's work area turns to the other side across, or below the point, and is then kept
// inside the work area.
//
// UI thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/afx/afxwin.h"

namespace Veko::Strategy {

inline constexpr int TipAboveExtendRight = 16;
inline constexpr int TipAboveExtendLeft = 17;
inline constexpr int TipMaxExtent = 2000;
inline constexpr std::size_t TipMaxRunLength = 512;

enum class TipTag { None, Table, Tr, Td, Right, A, Icon, H2, Br, Hr };

// The parsed HTML: nodes[0] is the root; every other node is a text or an element.
struct TipHtml {
    struct Node {
        TipTag tag { TipTag::None };  // None for a text (and the root)
        std::wstring text;
        std::vector<std::pair<std::wstring, std::wstring>> attributes;  // names in lower case
        std::vector<int> children;
    };
    std::vector<Node> nodes;

    // The attribute's value; `fallback` without it.
    static std::wstring Attribute(const Node& node, std::wstring_view name, std::wstring fallback = {});
};
TipHtml ParseTipHtml(std::wstring_view html);

// What the tip draws, in client coordinates of its content (before the frame and padding).
struct TipDrawOp {
    enum class Kind { Text, Icon, Rule };
    Kind kind { Kind::Text };
    RECT rect {};
    std::wstring text;
    bool heading { false };
    bool link { false };
    COLORREF colour { 0 };
    UINT iconId { 0 };
};
struct TipLayout {
    SIZE size {};
    std::vector<TipDrawOp> ops;
};
// Measures with `dc` and the two fonts.
TipLayout LayoutTipHtml(const TipHtml& html, HDC dc, HFONT normal, HFONT heading);

// "icon:N:W": the resource name of icon N's picture W pixels wide.
std::wstring IconSizeName(UINT id, int width);

class CStrategyHtmlTip : public CWnd {
public:
    static constexpr const wchar_t* ClassName = L"CPPToolTip";
    static constexpr int Border = 1;
    static constexpr int Padding = 3;

    CStrategyHtmlTip() = default;
    ~CStrategyHtmlTip() override;

    // A hidden pop-up owned by `owner`.
    BOOL Create(CWnd* owner);
    void SetDirection(int direction) { m_direction = direction; }
    int Direction() const { return m_direction; }
    // Lays the HTML out (icons taken from the current module's resources) and shows it at the
    // screen point.
    void ShowHelpTooltip(POINT screenPoint, std::wstring html);
    void HideTip();

    const std::wstring& Html() const { return m_html; }
    const TipLayout& Layout() const { return m_layout; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    afx_msg int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    void MakeFonts();
    void FreeIcons();
    RECT PlaceAround(POINT point, SIZE size) const;

    int m_direction { TipAboveExtendRight };
    std::wstring m_html;
    TipLayout m_layout;
    HFONT m_normal {};
    HFONT m_heading {};
    std::map<std::tuple<UINT, int, int>, HICON> m_icons;
};

}  // namespace Veko::Strategy
