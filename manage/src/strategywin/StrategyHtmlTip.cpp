#include "manage/strategywin/StrategyHtmlTip.h"

#include <algorithm>
#include <cwctype>
#include <memory>

#include "platform/afx/afxres.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "platform/winuser_dc.h"

namespace Veko::Strategy {

namespace {

constexpr std::size_t TipMaxDepth = 64;
constexpr int TipCellPadding = 1;
constexpr int TipCellSpacing = 2;
constexpr int TipRuleHeight = 5;
constexpr int TipMaxIconSide = 256;
constexpr COLORREF TipTextColour = RGB(0, 0, 0);
constexpr COLORREF TipLinkColour = RGB(0, 0, 255);

std::wstring LowerTip(std::wstring_view text)
{
    std::wstring lower(text);
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    return lower;
}

TipTag TipTagOf(const std::wstring& name)
{
    static const std::map<std::wstring, TipTag, std::less<>> tags {
        { L"table", TipTag::Table }, { L"tr", TipTag::Tr }, { L"td", TipTag::Td },   { L"right", TipTag::Right },
        { L"a", TipTag::A },         { L"icon", TipTag::Icon }, { L"h2", TipTag::H2 }, { L"br", TipTag::Br },
        { L"hr", TipTag::Hr },
    };
    const auto found = tags.find(name);
    return found == tags.end() ? TipTag::None : found->second;
}

bool IsVoidTip(TipTag tag) { return tag == TipTag::Icon || tag == TipTag::Br || tag == TipTag::Hr; }

struct TipTagToken {
    bool closing { false };
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
};

bool IsTipSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// The text between "<" and ">"; the name is empty when it opens no tag.
TipTagToken ReadTipTag(std::wstring_view inside)
{
    TipTagToken token;
    std::size_t i = 0;
    if (i < inside.size() && inside[i] == L'/') {
        token.closing = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < inside.size() && std::iswalnum(inside[i])) ++i;
    if (i == nameStart || !std::iswalpha(inside[nameStart])) return {};
    if (i < inside.size() && !IsTipSpace(inside[i]) && inside[i] != L'/') return {};
    token.name = LowerTip(inside.substr(nameStart, i - nameStart));
    while (i < inside.size()) {
        while (i < inside.size() && (IsTipSpace(inside[i]) || inside[i] == L'/')) ++i;
        const std::size_t attrStart = i;
        while (i < inside.size() && !IsTipSpace(inside[i]) && inside[i] != L'=' && inside[i] != L'/') ++i;
        if (i == attrStart) break;
        std::wstring name = LowerTip(inside.substr(attrStart, i - attrStart));
        std::wstring value;
        while (i < inside.size() && IsTipSpace(inside[i])) ++i;
        if (i < inside.size() && inside[i] == L'=') {
            ++i;
            while (i < inside.size() && IsTipSpace(inside[i])) ++i;
            if (i < inside.size() && (inside[i] == L'"' || inside[i] == L'\'')) {
                const wchar_t quote = inside[i++];
                const std::size_t close = inside.find(quote, i);
                const std::size_t end = close == std::wstring_view::npos ? inside.size() : close;
                value = inside.substr(i, end - i);
                i = end == inside.size() ? end : end + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < inside.size() && !IsTipSpace(inside[i])) ++i;
                value = inside.substr(valueStart, i - valueStart);
            }
        }
        token.attributes.emplace_back(std::move(name), std::move(value));
    }
    return token;
}

// The entity at `at` ("&..."), appended to `text`; returns the position after it. An entity
// that is not one of the known ones is kept as it stands.
std::size_t AppendTipEntity(std::wstring_view html, std::size_t at, std::wstring& text)
{
    const std::size_t semicolon = html.find(L';', at);
    if (semicolon == std::wstring_view::npos || semicolon - at > 10) {
        text += L'&';
        return at + 1;
    }
    const std::wstring_view name = html.substr(at + 1, semicolon - at - 1);
    wchar_t decoded = 0;
    if (name == L"lt") decoded = L'<';
    else if (name == L"gt") decoded = L'>';
    else if (name == L"amp") decoded = L'&';
    else if (name == L"quot") decoded = L'"';
    else if (name == L"nbsp") decoded = L' ';
    else if (name.size() > 1 && name[0] == L'#') {
        unsigned long code = 0;
        bool digits = true;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (!std::iswdigit(name[i])) digits = false;
            else code = code * 10 + static_cast<unsigned long>(name[i] - L'0');
        }
        if (digits && code > 0 && code < 0x10000 && !(code >= 0xD800 && code < 0xE000)) decoded = static_cast<wchar_t>(code);
    }
    if (!decoded) {
        text += L'&';
        return at + 1;
    }
    text += decoded;
    return semicolon + 1;
}

COLORREF TipColourOf(const std::wstring& name)
{
    static const std::map<std::wstring, COLORREF, std::less<>> named {
        { L"black", RGB(0, 0, 0) },       { L"white", RGB(255, 255, 255) }, { L"red", RGB(255, 0, 0) },
        { L"green", RGB(0, 128, 0) },     { L"blue", RGB(0, 0, 255) },      { L"yellow", RGB(255, 255, 0) },
        { L"gray", RGB(128, 128, 128) },  { L"grey", RGB(128, 128, 128) },  { L"silver", RGB(192, 192, 192) },
        { L"maroon", RGB(128, 0, 0) },    { L"navy", RGB(0, 0, 128) },      { L"purple", RGB(128, 0, 128) },
        { L"teal", RGB(0, 128, 128) },    { L"olive", RGB(128, 128, 0) },   { L"lime", RGB(0, 255, 0) },
        { L"aqua", RGB(0, 255, 255) },    { L"fuchsia", RGB(255, 0, 255) }, { L"orange", RGB(255, 165, 0) },
    };
    const std::wstring lower = LowerTip(name);
    if (const auto found = named.find(lower); found != named.end()) return found->second;
    if (lower.size() == 7 && lower[0] == L'#' && std::all_of(lower.begin() + 1, lower.end(), [](wchar_t c) { return std::iswxdigit(c); })) {
        const unsigned long value = std::wcstoul(lower.c_str() + 1, nullptr, 16);
        return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    }
    return RGB(128, 128, 128);
}

int TipIntAttribute(const TipHtml::Node& node, std::wstring_view name, int fallback)
{
    const std::wstring text = TipHtml::Attribute(node, name);
    if (text.empty() || !std::iswdigit(text[0])) return fallback;
    return std::clamp(static_cast<int>(std::wcstol(text.c_str(), nullptr, 10)), 0, TipMaxIconSide);
}

// ---- layout ----------------------------------------------------------------------------------

struct TipStyle {
    bool heading { false };
    bool link { false };
};

struct TipTable;

struct TipItem {
    TipDrawOp::Kind kind { TipDrawOp::Kind::Text };
    std::wstring text;
    TipStyle style;
    UINT iconId { 0 };
    int width { 0 };
    int height { 0 };
    std::shared_ptr<TipTable> table;  // a table standing as a line's only item
};

struct TipLine {
    std::vector<TipItem> items;
    bool right { false };
    bool rule { false };
    COLORREF ruleColour { 0 };
    int width { 0 };
    int height { 0 };
};

struct TipFlow {
    std::vector<TipLine> lines;
    bool lineOpen { false };
    int width { 0 };
    int height { 0 };
    bool full() const { return height > TipMaxExtent; }
};

struct TipTable {
    std::vector<std::vector<TipFlow>> rows;
    std::vector<int> rowHeights;
    std::vector<int> columns;
    int width { 0 };
    int height { 0 };
};

class TipLayouter {
public:
    TipLayouter(const TipHtml& html, HDC dc, HFONT normal, HFONT heading) : m_html(html), m_dc(dc), m_normal(normal), m_heading(heading)
    {
        m_normalHeight = LineHeight(normal);
        m_headingHeight = LineHeight(heading);
    }

    TipFlow Document()
    {
        TipFlow flow;
        WalkChildren(0, flow, TipStyle {}, false, 0);
        EndLine(flow, false);
        return flow;
    }

private:
    int LineHeight(HFONT font) const
    {
        const HGDIOBJ old = ::SelectObject(m_dc, font);
        TEXTMETRICW metrics {};
        ::GetTextMetricsW(m_dc, &metrics);
        ::SelectObject(m_dc, old);
        return std::max<int>(1, metrics.tmHeight);
    }

    TipLine& OpenLine(TipFlow& flow, bool right)
    {
        if (!flow.lineOpen) {
            flow.lines.emplace_back();
            flow.lines.back().right = right;
            flow.lineOpen = true;
        }
        return flow.lines.back();
    }

    // Closes the open line; `keepEmpty` (a break) keeps an empty one, a text line high.
    void EndLine(TipFlow& flow, bool keepEmpty, const TipStyle& style = {})
    {
        if (!flow.lineOpen) {
            if (!keepEmpty) return;
            OpenLine(flow, false);
        }
        flow.lineOpen = false;
        TipLine& line = flow.lines.back();
        if (line.items.empty()) {
            if (!keepEmpty) {
                flow.lines.pop_back();
                return;
            }
            line.height = style.heading ? m_headingHeight : m_normalHeight;
        }
        flow.width = std::max(flow.width, line.width);
        flow.height += line.height;
    }

    void AddItem(TipFlow& flow, bool right, TipItem item)
    {
        TipLine& line = OpenLine(flow, right);
        if (line.width > TipMaxExtent) return;
        line.width += item.width;
        line.height = std::max(line.height, item.height);
        line.items.push_back(std::move(item));
    }

    void AddText(TipFlow& flow, std::wstring_view text, const TipStyle& style, bool right)
    {
        std::size_t start = 0;
        while (start <= text.size() && !flow.full()) {
            const std::size_t newline = text.find(L'\n', start);
            const std::size_t end = newline == std::wstring_view::npos ? text.size() : newline;
            std::wstring run(text.substr(start, std::min(end - start, TipMaxRunLength)));
            std::replace_if(run.begin(), run.end(), [](wchar_t c) { return c == L'\r' || c == L'\t'; }, L' ');
            if (!run.empty()) {
                TipItem item;
                item.text = std::move(run);
                item.style = style;
                const HGDIOBJ old = ::SelectObject(m_dc, style.heading ? m_heading : m_normal);
                SIZE extent {};
                ::GetTextExtentPoint32W(m_dc, item.text.c_str(), static_cast<int>(item.text.size()), &extent);
                ::SelectObject(m_dc, old);
                item.width = extent.cx;
                item.height = style.heading ? m_headingHeight : m_normalHeight;
                AddItem(flow, right, std::move(item));
            }
            if (newline == std::wstring_view::npos) break;
            EndLine(flow, true, style);
            start = newline + 1;
        }
    }

    void WalkChildren(int index, TipFlow& flow, const TipStyle& style, bool right, std::size_t depth)
    {
        for (const int child : m_html.nodes[static_cast<std::size_t>(index)].children) {
            if (flow.full()) return;
            Walk(child, flow, style, right, depth);
        }
    }

    void Walk(int index, TipFlow& flow, const TipStyle& style, bool right, std::size_t depth)
    {
        const TipHtml::Node& node = m_html.nodes[static_cast<std::size_t>(index)];
        switch (node.tag) {
        case TipTag::None:
            AddText(flow, node.text, style, right);
            return;
        case TipTag::Br:
            EndLine(flow, true, style);
            return;
        case TipTag::Hr: {
            EndLine(flow, false);
            TipLine& line = OpenLine(flow, false);
            line.rule = true;
            line.ruleColour = TipColourOf(TipHtml::Attribute(node, L"color"));
            line.height = TipRuleHeight;
            line.width = 0;
            flow.lineOpen = false;
            flow.height += TipRuleHeight;
            return;
        }
        case TipTag::Icon: {
            TipItem item;
            item.kind = TipDrawOp::Kind::Icon;
            item.iconId = static_cast<UINT>(std::max(0L, std::wcstol(TipHtml::Attribute(node, L"idres", L"0").c_str(), nullptr, 10)));
            item.width = TipIntAttribute(node, L"width", 16);
            item.height = TipIntAttribute(node, L"height", 16);
            AddItem(flow, right, std::move(item));
            return;
        }
        case TipTag::Table: {
            EndLine(flow, false);
            auto table = std::make_shared<TipTable>(BuildTable(index, style, depth + 1));
            TipItem item;
            item.kind = TipDrawOp::Kind::Text;  // placed as a block, see Place
            item.width = table->width;
            item.height = table->height;
            item.table = std::move(table);
            AddItem(flow, right, std::move(item));
            EndLine(flow, false);
            return;
        }
        case TipTag::H2: {
            EndLine(flow, false);
            TipStyle heading = style;
            heading.heading = true;
            WalkChildren(index, flow, heading, right, depth + 1);
            EndLine(flow, false);
            return;
        }
        case TipTag::Right:
            EndLine(flow, false);
            WalkChildren(index, flow, style, true, depth + 1);
            EndLine(flow, false);
            return;
        case TipTag::A: {
            TipStyle link = style;
            link.link = true;
            WalkChildren(index, flow, link, right, depth + 1);
            return;
        }
        case TipTag::Tr:
        case TipTag::Td:
            WalkChildren(index, flow, style, right, depth + 1);
            return;
        }
    }

    bool IsBlank(int index) const
    {
        const TipHtml::Node& node = m_html.nodes[static_cast<std::size_t>(index)];
        return node.tag == TipTag::None && std::all_of(node.text.begin(), node.text.end(), IsTipSpace);
    }

    // A cell of the nodes [first, last) of `siblings`.
    TipFlow Cell(const std::vector<int>& siblings, std::size_t first, std::size_t last, const TipStyle& style, std::size_t depth)
    {
        TipFlow flow;
        for (std::size_t i = first; i < last && !flow.full(); ++i) Walk(siblings[i], flow, style, false, depth);
        EndLine(flow, false);
        return flow;
    }

    // The cells of a row: each <td>, and each run of other nodes between them.
    std::vector<TipFlow> Row(const std::vector<int>& nodes, std::size_t first, std::size_t last, const TipStyle& style, std::size_t depth)
    {
        std::vector<TipFlow> cells;
        int width = 0;
        std::size_t i = first;
        while (i < last && width <= TipMaxExtent) {
            const TipHtml::Node& node = m_html.nodes[static_cast<std::size_t>(nodes[i])];
            if (node.tag == TipTag::Td) {
                cells.push_back(Cell(node.children, 0, node.children.size(), style, depth + 1));
                ++i;
            } else if (IsBlank(nodes[i])) {
                ++i;
                continue;
            } else {
                std::size_t end = i;
                while (end < last && m_html.nodes[static_cast<std::size_t>(nodes[end])].tag != TipTag::Td) ++end;
                cells.push_back(Cell(nodes, i, end, style, depth));
                i = end;
            }
            width += cells.back().width + 2 * TipCellPadding + TipCellSpacing;
        }
        return cells;
    }

    TipTable BuildTable(int index, const TipStyle& style, std::size_t depth)
    {
        TipTable table;
        const std::vector<int>& children = m_html.nodes[static_cast<std::size_t>(index)].children;
        std::size_t i = 0;
        while (i < children.size() && table.height <= TipMaxExtent) {
            const TipHtml::Node& node = m_html.nodes[static_cast<std::size_t>(children[i])];
            std::vector<TipFlow> row;
            if (node.tag == TipTag::Tr) {
                row = Row(node.children, 0, node.children.size(), style, depth + 1);
                ++i;
            } else if (IsBlank(children[i])) {
                ++i;
                continue;
            } else {
                std::size_t end = i;
                while (end < children.size() && m_html.nodes[static_cast<std::size_t>(children[end])].tag != TipTag::Tr) ++end;
                row = Row(children, i, end, style, depth);
                i = end;
            }
            int height = 0;
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (table.columns.size() <= c) table.columns.push_back(0);
                table.columns[c] = std::max(table.columns[c], row[c].width + 2 * TipCellPadding);
                height = std::max(height, row[c].height + 2 * TipCellPadding);
            }
            table.rowHeights.push_back(height);
            table.height += height;
            table.rows.push_back(std::move(row));
        }
        for (const int column : table.columns) table.width += column;
        if (!table.columns.empty()) table.width += TipCellSpacing * static_cast<int>(table.columns.size() - 1);
        return table;
    }

    const TipHtml& m_html;
    HDC m_dc;
    HFONT m_normal;
    HFONT m_heading;
    int m_normalHeight { 1 };
    int m_headingHeight { 1 };
};

void PlaceTipFlow(const TipFlow& flow, int x, int y, int width, std::vector<TipDrawOp>& ops);

void PlaceTipTable(const TipTable& table, int x, int y, std::vector<TipDrawOp>& ops)
{
    int top = y;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        if (top > TipMaxExtent) return;
        int left = x;
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            const TipFlow& cell = table.rows[r][c];
            const int inner = table.columns[c] - 2 * TipCellPadding;
            const int offset = (table.rowHeights[r] - 2 * TipCellPadding - cell.height) / 2;
            PlaceTipFlow(cell, left + TipCellPadding, top + TipCellPadding + offset, inner, ops);
            left += table.columns[c] + TipCellSpacing;
        }
        top += table.rowHeights[r];
    }
}

void PlaceTipFlow(const TipFlow& flow, int x, int y, int width, std::vector<TipDrawOp>& ops)
{
    int top = y;
    for (const TipLine& line : flow.lines) {
        if (top > TipMaxExtent) return;
        if (line.rule) {
            TipDrawOp rule;
            rule.kind = TipDrawOp::Kind::Rule;
            rule.rect = RECT { x, top + TipRuleHeight / 2, x + std::max(width, 1), top + TipRuleHeight / 2 + 1 };
            rule.colour = line.ruleColour;
            ops.push_back(std::move(rule));
            top += line.height;
            continue;
        }
        int left = line.right ? x + std::max(0, width - line.width) : x;
        for (const TipItem& item : line.items) {
            const int itemTop = top + line.height - item.height;
            if (item.table) {
                PlaceTipTable(*item.table, left, top, ops);
            } else {
                TipDrawOp op;
                op.kind = item.kind;
                op.rect = RECT { left, itemTop, left + item.width, itemTop + item.height };
                op.text = item.text;
                op.heading = item.style.heading;
                op.link = item.style.link;
                op.colour = item.style.link ? TipLinkColour : TipTextColour;
                op.iconId = item.iconId;
                ops.push_back(std::move(op));
            }
            left += item.width;
        }
        top += line.height;
    }
}

}  // namespace

std::wstring TipHtml::Attribute(const Node& node, std::wstring_view name, std::wstring fallback)
{
    for (const auto& [key, value] : node.attributes)
        if (key == name) return value;
    return fallback;
}

TipHtml ParseTipHtml(std::wstring_view html)
{
    TipHtml parsed;
    parsed.nodes.emplace_back();
    std::vector<int> open { 0 };
    std::wstring text;
    const auto addNode = [&](TipHtml::Node node) {
        const int index = static_cast<int>(parsed.nodes.size());
        parsed.nodes.push_back(std::move(node));
        parsed.nodes[static_cast<std::size_t>(open.back())].children.push_back(index);
        return index;
    };
    const auto flush = [&] {
        if (text.empty()) return;
        TipHtml::Node node;
        node.text = std::move(text);
        text.clear();
        addNode(std::move(node));
    };
    std::size_t i = 0;
    while (i < html.size()) {
        const wchar_t c = html[i];
        if (c == L'&') {
            i = AppendTipEntity(html, i, text);
            continue;
        }
        if (c != L'<') {
            const std::size_t next = html.find_first_of(L"<&", i);
            const std::size_t end = next == std::wstring_view::npos ? html.size() : next;
            text.append(html.substr(i, end - i));
            i = end;
            continue;
        }
        const std::size_t close = html.find(L'>', i + 1);
        if (close == std::wstring_view::npos) {
            text.append(html.substr(i));
            break;
        }
        TipTagToken token = ReadTipTag(html.substr(i + 1, close - i - 1));
        const TipTag tag = token.name.empty() ? TipTag::None : TipTagOf(token.name);
        if (tag == TipTag::None) {
            text.append(html.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        flush();
        if (token.closing) {
            for (std::size_t depth = open.size(); depth-- > 1;) {
                if (parsed.nodes[static_cast<std::size_t>(open[depth])].tag == tag) {
                    open.resize(depth);
                    break;
                }
            }
        } else {
            TipHtml::Node node;
            node.tag = tag;
            node.attributes = std::move(token.attributes);
            const int index = addNode(std::move(node));
            if (!IsVoidTip(tag) && open.size() < TipMaxDepth) open.push_back(index);
        }
        i = close + 1;
    }
    flush();
    return parsed;
}

TipLayout LayoutTipHtml(const TipHtml& html, HDC dc, HFONT normal, HFONT heading)
{
    TipLayouter layouter(html, dc, normal, heading);
    const TipFlow document = layouter.Document();
    TipLayout layout;
    layout.size = SIZE { std::min(document.width, TipMaxExtent), std::min(document.height, TipMaxExtent) };
    PlaceTipFlow(document, 0, 0, layout.size.cx, layout.ops);
    return layout;
}

std::wstring IconSizeName(UINT id, int width) { return L"icon:" + std::to_wstring(id) + L":" + std::to_wstring(width); }

// ---- the window ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CStrategyHtmlTip, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CStrategyHtmlTip::~CStrategyHtmlTip()
{
    if (m_hWnd) DestroyWindow();
    FreeIcons();
    if (m_normal) ::DeleteObject(m_normal);
    if (m_heading) ::DeleteObject(m_heading);
}

BOOL CStrategyHtmlTip::Create(CWnd* owner)
{
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        const HINSTANCE instance = AfxGetInstanceHandle();
        WNDCLASSEXW existing;
        if (!::GetClassInfoExW(instance, ClassName, &existing)) {
            WNDCLASSEXW wc;
            wc.style = CS_GLOBALCLASS;
            wc.lpfnWndProc = &::DefWindowProcW;
            wc.hInstance = instance;
            wc.hCursor = ::LoadCursorW(HINSTANCE(), IDC_ARROW);
            wc.lpszClassName = ClassName;
            if (!::RegisterClassExW(&wc)) return FALSE;
        }
    }
    MakeFonts();
    return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, ClassName, L"", WS_POPUP, 0, 0, 0, 0,
                    owner ? owner->GetSafeHwnd() : HWND(), HMENU());
}

void CStrategyHtmlTip::MakeFonts()
{
    if (!m_normal)
        m_normal = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    if (!m_heading)
        m_heading = ::CreateFontW(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
}

void CStrategyHtmlTip::FreeIcons()
{
    for (auto& [key, icon] : m_icons)
        if (icon) ::DestroyIcon(icon);
    m_icons.clear();
}

namespace {

const platform::PixelBuffer* FindTipIconPicture(UINT id, int width)
{
    const std::wstring sized = IconSizeName(id, width);
    if (const auto* picture = AfxFindResource<platform::PixelBuffer>(AfxResourceKind::Icon, sized.c_str())) return picture;
    if (const auto* picture = AfxFindResource<platform::PixelBuffer>(AfxResourceKind::Icon, MAKEINTRESOURCEW(id))) return picture;
    const CModuleResources& own = AfxGetStaticResources();
    if (const auto* picture = own.Find<platform::PixelBuffer>(AfxResourceKind::Icon, sized.c_str())) return picture;
    return own.Find<platform::PixelBuffer>(AfxResourceKind::Icon, MAKEINTRESOURCEW(id));
}

HICON TipIconOf(const platform::PixelBuffer& picture)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP colour = ::CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    if (!colour || !bits) return HICON();
    std::copy(picture.pixels.begin(), picture.pixels.end(), static_cast<std::uint32_t*>(bits));
    ICONINFO icon;
    icon.fIcon = TRUE;
    icon.hbmColor = colour;
    icon.hbmMask = colour;
    const HICON made = ::CreateIconIndirect(&icon);
    ::DeleteObject(colour);
    return made;
}

}  // namespace

void CStrategyHtmlTip::ShowHelpTooltip(POINT screenPoint, std::wstring html)
{
    if (!m_hWnd) return;
    MakeFonts();
    m_html = std::move(html);
    const HDC screen = ::GetDC(HWND());
    m_layout = LayoutTipHtml(ParseTipHtml(m_html), screen, m_normal, m_heading);
    ::ReleaseDC(HWND(), screen);
    FreeIcons();
    for (const TipDrawOp& op : m_layout.ops) {
        if (op.kind != TipDrawOp::Kind::Icon) continue;
        const auto key = std::make_tuple(op.iconId, static_cast<int>(op.rect.right - op.rect.left), static_cast<int>(op.rect.bottom - op.rect.top));
        if (m_icons.count(key)) continue;
        const platform::PixelBuffer* picture = FindTipIconPicture(op.iconId, std::get<1>(key));
        m_icons[key] = picture && !picture->empty() ? TipIconOf(*picture) : HICON();
    }
    const int frame = 2 * (Border + Padding);
    const RECT place = PlaceAround(screenPoint, SIZE { m_layout.size.cx + frame, m_layout.size.cy + frame });
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CStrategyHtmlTip::HideTip()
{
    if (m_hWnd) ShowWindow(SW_HIDE);
}

RECT CStrategyHtmlTip::PlaceAround(POINT point, SIZE size) const
{
    MONITORINFO monitor;
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    size.cx = std::min<LONG>(size.cx, work.right - work.left);
    size.cy = std::min<LONG>(size.cy, work.bottom - work.top);
    const bool extendLeft = m_direction == TipAboveExtendLeft;
    int left = extendLeft ? point.x - size.cx : point.x;
    if (extendLeft && left < work.left) left = point.x;  // no room on the left: extend right
    if (!extendLeft && left + size.cx > work.right) left = point.x - size.cx;
    int top = point.y - size.cy;
    if (top < work.top) top = point.y;  // no room above: below the point
    left = std::clamp<int>(left, work.left, work.right - size.cx);
    top = std::clamp<int>(top, work.top, work.bottom - size.cy);
    return RECT { left, top, left + size.cx, top + size.cy };
}

BOOL CStrategyHtmlTip::OnEraseBkgnd(CDC*) { return TRUE; }

void CStrategyHtmlTip::OnPaint()
{
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const HBRUSH back = ::CreateSolidBrush(::GetSysColor(COLOR_INFOBK));
    ::FillRect(dc, &client, back);
    ::DeleteObject(back);
    const HBRUSH frame = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOWFRAME));
    ::FrameRect(dc, &client, frame);
    ::DeleteObject(frame);
    const int origin = Border + Padding;
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, client.left + Border, client.top + Border, client.right - Border, client.bottom - Border);
    ::SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldFont = ::SelectObject(dc, m_normal);
    for (const TipDrawOp& op : m_layout.ops) {
        RECT at = op.rect;
        ::OffsetRect(&at, origin, origin);
        if (at.top >= client.bottom || at.left >= client.right) continue;
        switch (op.kind) {
        case TipDrawOp::Kind::Text:
            ::SelectObject(dc, op.heading ? m_heading : m_normal);
            ::SetTextColor(dc, op.colour);
            ::TextOutW(dc, at.left, at.top, op.text.c_str(), static_cast<int>(op.text.size()));
            break;
        case TipDrawOp::Kind::Rule: {
            const HBRUSH brush = ::CreateSolidBrush(op.colour);
            ::FillRect(dc, &at, brush);
            ::DeleteObject(brush);
            break;
        }
        case TipDrawOp::Kind::Icon: {
            const auto found = m_icons.find(std::make_tuple(op.iconId, static_cast<int>(op.rect.right - op.rect.left),
                                                            static_cast<int>(op.rect.bottom - op.rect.top)));
            if (found != m_icons.end() && found->second)
                ::DrawIconEx(dc, at.left, at.top, found->second, at.right - at.left, at.bottom - at.top, 0, HBRUSH(), DI_NORMAL);
            break;
        }
        }
    }
    ::SelectObject(dc, oldFont);
    ::RestoreDC(dc, saved);
    ::EndPaint(m_hWnd, &ps);
}

void CStrategyHtmlTip::OnDestroy()
{
    FreeIcons();
}

int CStrategyHtmlTip::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

}  // namespace Veko::Strategy
