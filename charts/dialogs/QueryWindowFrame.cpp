#include "charts/dialogs/QueryWindowFrame.h"

#include <algorithm>

#include "charts/component/UIPropertyMgr.h"
#include "platform/gdiplus.h"
#include "platform/wincaret.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/DpiScale.h"

namespace QueryWindowFrame {

namespace {

using Veko::Interface::GlobalOptionSvcI;

constexpr const wchar_t* QuoteSection = L"行情配置";
constexpr const wchar_t* ModeKey = L"内容窗口.查价窗口.显示模式";

Veko::Utility::Handle<GlobalOptionSvcI> QueryOptions()
{
    return Veko::Kernel::GetNamedService<GlobalOptionSvcI, L"GlobalOptionSvc">();
}

int StoredMode(const Json::Value& tree)
{
    const Json::Value value = tree.get(QuoteSection, Json::Value()).get(ModeKey, Json::Value());
    return value.isInt() ? value.asInt() : 0;
}

void DrawPicture(HDC dc, Gdiplus::Bitmap* picture, const RECT& at)
{
    if (!picture) return;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(picture, static_cast<Gdiplus::REAL>(at.left), static_cast<Gdiplus::REAL>(at.top),
                       static_cast<Gdiplus::REAL>(ScaleX(static_cast<int>(picture->GetWidth()))),
                       static_cast<Gdiplus::REAL>(ScaleY(static_cast<int>(picture->GetHeight()))));
}

bool OnEdge(POINT point, const RECT& client)
{
    return (point.x >= 0 && point.x <= 2) || (point.x >= client.right - 2 && point.x <= client.right);
}

int TextHeight(HDC dc, const std::wstring& text)
{
    SIZE size {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cy;
}

}  // namespace

int ReadMode()
{
    const auto options = QueryOptions();
    return options ? StoredMode(options->GetOptions()) : 0;
}

int ToggleMode()
{
    const auto options = QueryOptions();
    if (!options) return -1;
    Json::Value tree = options->GetOptions();
    if (!tree.isObject()) tree = Json::Value(Json::objectValue);
    const int mode = StoredMode(tree) == 0 ? 1 : 0;
    if (!tree[QuoteSection].isObject()) tree[QuoteSection] = Json::Value(Json::objectValue);
    tree[QuoteSection][ModeKey] = mode;
    options->SetOptions(tree);
    return mode;
}

bool SavePosition(int x, int y)
{
    const auto options = QueryOptions();
    if (!options) return false;
    Json::Value tree = options->GetOptions();
    if (!tree.isObject()) tree = Json::Value(Json::objectValue);
    if (!tree[QuoteSection].isObject()) tree[QuoteSection] = Json::Value(Json::objectValue);
    tree[QuoteSection][L"内容窗口.查价窗口.X坐标"] = x;
    tree[QuoteSection][L"内容窗口.查价窗口.Y坐标"] = y;
    options->SetOptions(tree);
    return true;
}

Buttons LayoutButtons(const RECT& client)
{
    const int side = ScaleX(12);
    Buttons buttons;
    buttons.close = { client.right - 3 - side, client.top + 4, client.right - 3, client.top + 4 + side };
    buttons.mode = { client.right - 2 * side - 6, client.top + 4, client.right - side - 6, client.top + 4 + side };
    return buttons;
}

void DrawButtons(HDC dc, const Buttons& buttons, int mode)
{
    const ChartImages& images = GetUIPropertyMgr()->images;
    DrawPicture(dc, images.queryClose, buttons.close);
    DrawPicture(dc, mode == 1 ? images.fullMode : images.simpleMode, buttons.mode);
}

void SetCursorFor(POINT point, const RECT& client, const Buttons& buttons)
{
    LPCWSTR shape = IDC_SIZEALL;
    if (OnEdge(point, client))
        shape = IDC_SIZEWE;
    else if (PtInRect(&buttons.close, point) || PtInRect(&buttons.mode, point))
        shape = IDC_ARROW;
    SetCursor(LoadCursorW(HINSTANCE(), shape));
}

bool IsDragPoint(POINT point, const RECT& client, const Buttons& buttons)
{
    return !OnEdge(point, client) && !PtInRect(&buttons.close, point) && !PtInRect(&buttons.mode, point);
}

bool ParseColor(const std::wstring& text, COLORREF& color)
{
    if (text.empty() || text.size() > 10) return false;
    unsigned long long value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    if (value > 0xFFFFFF) return false;
    color = static_cast<COLORREF>(value);
    return true;
}

int DrawChrome(HDC dc, const RECT& client, int mode, const std::wstring& name)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    FillRect(dc, &client, ui->brushes.background);
    FrameRect(dc, &client, ui->brushes.text);
    const int strip = ScaleY(20);
    RECT title { client.left, client.top, client.right, client.top + strip };
    FillRect(dc, &title, ui->brushes.titleBack);
    if (mode == 1 && !name.empty()) {
        HGDIOBJ old = SelectObject(dc, ui->fonts.queryTitle.font);
        SetTextColor(dc, ui->colors.titleText);
        RECT text = title;
        text.left += 2;
        DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old);
    }
    return strip;
}

int DrawRows(HDC dc, const RECT& client, int stripHeight, const std::vector<CursorBarItem>& rows, int mode,
             const RowStyle& style)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    HFONT titleFont = ui->fonts.queryTitle.font;
    HFONT valueFont = ui->fonts.queryValue.font;
    HGDIOBJ oldFont = SelectObject(dc, valueFont);
    int y = client.top + stripHeight + 4;
    const int left = client.left + 4, right = client.right - 4;
    for (const CursorBarItem& row : rows) {
        SetTextColor(dc, ui->colors.text);
        for (const wchar_t* key : { L"Title", L"Value1", L"Value2", L"Value3" }) {
            const auto found = row.find(key);
            if (found == row.end()) continue;
            const std::wstring& text = found->second;
            const bool title = key[0] == L'T';
            if (title && mode == 0 && style.skipTimeTitle && text == L"时间") continue;
            COLORREF color;
            const auto colorText = row.find(title ? L"TitleColor" : L"ValueColor");
            if (colorText != row.end() && ParseColor(colorText->second, color)) SetTextColor(dc, color);
            SelectObject(dc, title ? titleFont : valueFont);
            const int height = TextHeight(dc, text.empty() ? std::wstring(L" ") : text);
            RECT box { left, y, right, y + height };
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                      (title ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_NOPREFIX);
            if (mode == 0)
                y += height;
            else if (!title)
                y += style.valueLineHeight > 0 ? style.valueLineHeight : height;
        }
    }
    SelectObject(dc, oldFont);
    return y;
}

int RowsWidth(HDC dc, const std::vector<CursorBarItem>& rows, int mode, const RowStyle& style)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const auto extent = [dc](HFONT font, const std::wstring& text) {
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size {};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        return static_cast<int>(size.cx);
    };
    const int gap = ScaleX(4);
    int widest = 0;
    for (const CursorBarItem& row : rows) {
        const auto title = row.find(L"Title");
        int titleWidth = title == row.end() ? 0 : extent(ui->fonts.queryTitle.font, title->second);
        if (title != row.end() && mode == 0 && style.skipTimeTitle && title->second == L"时间") titleWidth = 0;
        widest = std::max(widest, titleWidth);
        bool first = true;
        for (const wchar_t* key : { L"Value1", L"Value2", L"Value3" }) {
            const auto value = row.find(key);
            if (value == row.end()) continue;
            const int width = extent(ui->fonts.queryValue.font, value->second);
            // In mode 1 the first value shares the title's line.
            widest = std::max(widest, mode != 0 && first && titleWidth > 0 ? titleWidth + gap + width : width);
            first = false;
        }
    }
    return widest + 8;
}

}  // namespace QueryWindowFrame
