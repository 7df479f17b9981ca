// CDCQuoteBoard: one tile of the quote boards page. It shows an instrument's name and update
// time, its low, high and spread, its best bid and ask in two boxes coloured against the
// previous settlement (an option's with their implied volatilities) and the volumes at those
// prices. It draws into a bitmap of its own, copies that into the page's back buffer and the
// buffer into the page window, and sends the stock linkage of its link group when clicked.
//
// Threads: everything runs on the user-interface thread except OnQuoteUpdate, which runs on the
// quote delivery thread and only posts 11027 {1, board id, 0} to the page window. The id is the
// page's 32-bit serial of the board, never a pointer: the page looks it up before it touches
// a board. The page window handle, the owner handle, the id and the instrument are fixed
// before the first subscription; the destructor detaches the subscriber (waiting for a running
// callback) before anything else goes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/wingdi.h"
#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/ContentWindowI.h"
#include "sdk/window/MsgReceiver.h"
#include "sdk/window/QuoteSubscriber.h"

namespace zrfunc {

class CDCQuoteBoards;

inline constexpr UINT BoardQuoteMsg = 11027;
inline constexpr std::int32_t BoardQuoteKind = 1;
inline constexpr double BoardInterestRate = 0.045;

// The colours of a board, in the theme's order.
struct QuoteBoardColours {
    COLORREF frame { 0 };             // "报价牌普通边框色"
    COLORREF selectedFrame { 0 };     // "报价牌选中边框色"
    COLORREF text { 0 };              // "报价牌普通文字色"
    COLORREF name { 0 };              // "报价牌名称文字色"
    COLORREF nameBack { 0 };          // "报价牌名称背景色"
    COLORREF selectedName { 0 };      // "报价牌名称选中文字色"
    COLORREF selectedNameBack { 0 };  // "报价牌名称选中背景色"
    COLORREF highLowBack { 0 };       // "报价牌高低价格背景色"
    COLORREF priceFrame { 0 };        // "报价牌买卖价格边框色"
    COLORREF priceText { 0 };         // "报价牌买卖价格文字色"
    COLORREF riseBack { 0 };          // "报价牌涨价背景色"
    COLORREF fallBack { 0 };          // "报价牌跌价背景色"
};

// The fonts of a board, owned by it.
struct QuoteBoardFonts {
    HFONT normal { nullptr };       // "报价牌缺省字体"
    HFONT bold { nullptr };         // "报价牌缺省粗体"
    HFONT mainPrice { nullptr };    // "报价牌主价格字体"
    HFONT tailPrice { nullptr };    // "报价牌副价格字体"
    HFONT volume { nullptr };       // "报价牌数量字体"
    HFONT optionPrice { nullptr };  // "报价牌期权价格字体"
};

// A price box's text as last drawn, split for the two price fonts.
struct QuoteBoardPriceText {
    double value { 0 };
    std::wstring text;
    std::wstring main;  // all but the last two characters
    std::wstring tail;  // the last two characters (all of a text of two or fewer)
    int mainWidth { 0 };
    int tailWidth { 0 };
    int optionWidth { 0 };  // the whole text in the option price font
};

// "hh:mm:ss" of China time (UTC+8), whatever the computer's zone.
std::wstring FormatBoardTime();
std::wstring FormatBoardTime(std::int64_t unixSeconds);
// Whole days from `from` to `to` at 365 days a year and fixed month lengths (February 28); 0 when
// they are equal, `from` is later, or either is not a valid date-time.
int CalendarDaysBetween(const Veko::Utility::VirDate& from, const Veko::Utility::VirDate& to);
// The price text split into the main part and the two-character tail.
std::pair<std::wstring, std::wstring> SplitBoardPrice(const std::wstring& text);

class CDCQuoteBoard : public Veko::Kernel::MsgReceiver, public Veko::Kernel::QuoteReceiver {
public:
    using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    struct Volatilities {
        double bid { 0 };
        double ask { 0 };
    };

    CDCQuoteBoard(HWND pageWnd, const OwnerHandle& owner, CDCQuoteBoards* page, bool inChildFrame, std::uint32_t id);
    ~CDCQuoteBoard() override;

    // The time text, the heights, then the colours and fonts of the current theme.
    void LoadBoardTheme();
    // The page window's DC, the page's back buffer and the page rectangle.
    void SetTargets(HDC pageDC, HDC backDC, const RECT& pageRect);
    // The instrument and its item; an option's underlying is subscribed too.
    void SetStock(const Veko::STKPTR& stock);
    void SetCellRect(int x, int y, int width, int height);
    // Only once the board has its own bitmap.
    void Draw();
    void SetSubscribed(bool subscribed);
    void OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value& flags) override;
    // 11027 of this board: a new time, then a draw.
    void OnQuoteNotice();
    // `point` in board coordinates.
    void OnClick(POINT point);
    void SendLinkage();
    Veko::STKPTR GetStock() const { return stock; }
    std::uint32_t Id() const { return id; }
    bool HasSurface() const { return memDC != nullptr; }

    // The price of a stored integer price; 0 without an item, a rate or a price.
    double PriceValue(std::int32_t price) const;
    Volatilities ComputeImpliedVolatilities(const Veko::DynItemData& quote) const;
    // The point-price order of a price box's text, behind the point-order option.
    void PointPriceOrder(const std::wstring& priceText);
    // Its order window, once the user can trade the board's instrument.
    void OpenPointOrder(const std::wstring& priceText);
    // 1002 to every add-in window this board opened of an add-in other than `addin`.
    void CloseOtherAddinWindows(const std::wstring& addin);
    void UpdatePriceBoxes();

    // ---- State (the UI thread's) ----
    bool selected { false };
    bool isOption { false };
    Veko::STKPTR underlying;
    std::shared_ptr<Veko::BaseItemData> item;
    std::wstring nameText;
    std::wstring timeText;
    RECT cellRect {};
    RECT pageRect {};
    RECT bidBox {};
    RECT askBox {};
    int nameRowHeight { 20 };
    int highLowRowHeight { 20 };
    int priceRowHeight { 51 };
    int volumeRowHeight { 22 };
    int priceMargin { 10 };
    QuoteBoardColours colours;
    QuoteBoardFonts fonts;
    QuoteBoardPriceText bid;
    QuoteBoardPriceText ask;
    Volatilities volatilities;
    // What the last draw showed, for the hover underline and the tests.
    int nameWidth { 0 };
    std::wstring bidVolumeText;
    std::wstring askVolumeText;
    bool timeShown { false };
    bool spreadShown { false };
    int drawCount { 0 };
    // Add-in window number -> add-in name, of the order windows this board opened.
    std::map<std::int32_t, std::wstring> addinWindows;
    std::int32_t lastAddinWindow { 0 };
    std::wstring currentAddin;
    // Held while the board lives: a point order that waits for the trade login goes on only
    // while it does.
    std::shared_ptr<int> pointOrderLife { std::make_shared<int>(0) };

private:
    void DrawNameRow(int width);
    void DrawHighLowRow(const Veko::DynItemData& quote, int width);
    void DrawPriceBox(const RECT& box, std::int32_t price, bool isBid, double volatility, std::int32_t reference,
                      QuoteBoardPriceText& shown);
    void DrawVolumeRow(const Veko::DynItemData& quote, int width, int height);
    void DrawFrame(const RECT& rect, COLORREF colour);
    void DrawHoverUnderline();
    std::wstring PriceText(std::int32_t price) const;
    int TextWidth(HFONT font, const std::wstring& text) const;
    void DrawLine(HFONT font, COLORREF colour, RECT rect, const std::wstring& text, UINT format);
    void ReleaseFonts();
    void ReleaseSurface();

    HWND pageWnd {};
    OwnerHandle ownerHandle;
    CDCQuoteBoards* page { nullptr };
    bool inChildFrame { false };
    std::uint32_t id { 0 };
    Veko::STKPTR stock;
    HDC pageDC {};
    HDC backDC {};
    HDC memDC {};
    HBITMAP memBitmap {};
    HGDIOBJ oldBitmap {};
};

}  // namespace zrfunc
