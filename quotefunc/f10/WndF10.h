// CWndF10: the F10 information page of one instrument. A header with the instrument's name and
// code, up to sixteen titles of the information server and the block's previous and next
// instruments; below it the selected title's text in a rich-edit control of "RichEdit.dll".
// Titles and texts are the server's files, cached for the day under
// Data/<MarketID>/Base/<folder code> (f10/F10Files.h) and fetched on the user-interface thread
// when stale (f10/HttpGetToFile.h).
//
// Window messages: F10ApplyStateMsg (1027) applies the page's persistent state,
// F10ChangeStockMsg (10000) re-reads its "ActiveStock", QuoteNoticeMsg (11026) with the theme
// code recolours the text.
//
// Threads: the user-interface thread only.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "f10/F10Files.h"
#include "platform/afx/afxwin.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/MsgReceiver.h"

namespace Veko::Interface {
class ContentWindowI;
}
namespace Veko::Utility {
class JsonDataUnit;
}

namespace zrfunc {

inline constexpr UINT F10ApplyStateMsg = 1027;
inline constexpr UINT F10ChangeStockMsg = 10000;
inline constexpr UINT F10RichEditId = 30;
inline constexpr UINT F10MenuUndo = 32772;
inline constexpr UINT F10MenuCopy = 32774;
inline constexpr UINT F10MenuSave = 32776;
// The export reads the control into a buffer of this many characters, terminator included.
inline constexpr std::size_t F10ExportBufferChars = 102400;

class CWndF10 : public CWnd, public Veko::Kernel::MsgReceiver {
public:
    using MenuRow = std::map<std::wstring, std::wstring>;
    using MenuRows = std::vector<MenuRow>;
    using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;

    // Loads "RichEdit.dll" when it is not loaded yet; without it a topmost box says so and the
    // window shows no text.
    CWndF10();
    ~CWndF10() override;

    // The hidden child "F10" with an empty rectangle.
    BOOL CreateF10(CWnd* parent, UINT id);
    void SetOwner(OwnerHandle owner) { m_owner = std::move(owner); }
    void ReleaseOwner();

    // {"Stock": key text, "Block": block name}.
    void ApplyLinkage(const Json::Value& param);
    void SaveActiveStock();
    // A copy of `rows` with "向前翻页" and "向后翻页" added, also inserted at the top of `menu`.
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, const MenuRows& rows);
    // 1 for the two page items, else 0.
    int OnMenuCommand(const MenuRow& row);
    // The rich-edit menu at the screen point; true when it was tracked.
    bool TrackRichEditMenu(POINT screen);
    // The command of the rich-edit menu.
    void OnRichEditCommand(UINT id);
    // Writes the control's text (at most F10ExportBufferChars - 1 characters) in the ANSI code
    // page; false when the file could not be written.
    bool SaveTextTo(const std::wstring& path);
    void DestroyRichEditControl();

    HWND RichEdit() const { return m_richEdit; }
    const Veko::STKPTR& CurrentStock() const { return m_stock; }
    const std::array<F10Title, F10TitleCount>& Titles() const { return m_titles; }
    int CurrentTitle() const { return m_currentTitle; }
    const std::vector<Veko::STKPTR>& BlockList() const { return m_blockList; }
    // The page geometry, once the window was sized.
    const std::array<int, 13>& ColumnEdges() const { return m_x; }
    const std::array<int, 3>& RowEdges() const { return m_y; }
    // The last page text loaded by any F10 window.
    static const std::wstring& PageText();

    // Tests load the library from elsewhere (a path to a missing one: no library); the next
    // construction tries again.
    static void SetRichEditLibraryForTesting(std::wstring name);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnCreated();
    void OnSized();
    void OnPaint();
    void OnLeftButtonDown(POINT point);
    LRESULT OnApplyPageState();
    LRESULT OnChangeStock();
    LRESULT OnNotice(WPARAM code);

    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> PersistentUnit();
    bool SetCurrentInstrument(const Veko::BaseItemData& item);
    bool LoadTitleIndex();
    bool LoadPage();
    void ShowPageText(bool loaded);
    std::optional<Veko::BaseItemData> AdjacentInstrument(bool next) const;
    // Makes the neighbour current; false when there is none or it is the current one.
    bool StepInstrument(bool next);
    void ExportText();
    void ApplyTextFormat(bool scaleSize);
    std::optional<std::uint16_t> F10Market() const;

    OwnerHandle m_owner;
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> m_unit;
    Veko::STKPTR m_stock;
    Veko::BaseItemData m_item;
    Json::Value m_lastState;
    HWND m_richEdit {};
    std::array<F10Title, F10TitleCount> m_titles {};
    int m_currentTitle { 0 };
    std::array<int, 13> m_x {};
    std::array<int, 3> m_y {};
    bool m_laidOut { false };
    std::vector<Veko::STKPTR> m_blockList;
};

}  // namespace zrfunc
