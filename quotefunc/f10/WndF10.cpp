/*
 * Loads, caches and paints the information page of one instrument and handles its clicks, menus
 * and messages. A change of instrument, whether it comes from the page's state, a linkage, a menu
 * row or a click on a neighbour, ends in SetCurrentInstrument, which reads the title index and
 * then the text of the first title. LoadPage leaves the text in a store shared by the F10 windows
 * of the process, and ShowPageText copies it into the rich-edit control. OnSized computes the
 * header's edges, which both painting and hit testing use. The constructor loads the rich-edit
 * library, because WM_CREATE already needs it to make the control.
 */
#include "f10/WndF10.h"

#include "f10/F10Servers.h"
#include "f10/HttpGetToFile.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/richedit.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/util/Folders.h"
#include "sdk/window/ContentWindowI.h"
#include "shell/CMsg.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr std::int32_t F10PageStateEvent = 205;
constexpr BYTE F10CharsetGb2312 = 134;
constexpr int F10HeaderMargin = 10;

using F10CreateRichEditFn = HWND (*)(HWND parent, RECT rect, int id, COLORREF text, COLORREF back);
using F10DestroyRichEditFn = void (*)(HWND edit);

// The module and its two entry points. After a successful load either pointer can still be null
// when its export was not found, so the users test the pointer they call and not the module.
struct F10RichEditLibrary {
    std::wstring name { L"RichEdit.dll" };
    HMODULE module {};
    F10CreateRichEditFn create { nullptr };
    F10DestroyRichEditFn destroy { nullptr };
};

// Built on first use and shared by the windows of the process. Closing a window does not free the
// module.
F10RichEditLibrary& F10RichEdit()
{
    static F10RichEditLibrary library;
    return library;
}

// One text for all F10 windows: a page loaded in a second window replaces it, so
// ShowPageText(true) has to follow LoadPage directly.
std::wstring& F10PageTextStore()
{
    static std::wstring text;
    return text;
}

// Once per process; while it is missing each new window tries again and says so.
void F10LoadRichEdit()
{
    F10RichEditLibrary& library = F10RichEdit();
    // The module alone decides: a library that did load but lacks an export is not tried again.
    if (library.module) return;
    library.module = LoadLibraryW(library.name.c_str());
    if (library.module) {
        library.create = reinterpret_cast<F10CreateRichEditFn>(GetProcAddress(library.module, "CreateRichEdit"));
        library.destroy = reinterpret_cast<F10DestroyRichEditFn>(GetProcAddress(library.module, "DestroyRichEdit"));
        return;
    }
    ::MessageBoxW(HWND(), L"缺失 RichEdit.dll, 无法显示F10内容！", L"提示", MB_OK | MB_TOPMOST);
}

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> F10Quotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// Market and code, the code's letter case counting.
bool F10SameKey(const Veko::STKPTR& a, const Veko::STKPTR& b) { return a.MarketID == b.MarketID && a.VKCode == b.VKCode; }

Veko::STKPTR F10KeyOf(const Veko::BaseItemData& item) { return Veko::STKPTR(item.MarketID, item.VKCode); }

// Anything but a string leaves the key as its default constructor made it. OnChangeStock and
// ApplyLinkage turn away a key whose MarketID is negative.
Veko::STKPTR F10KeyFromJson(const Json::Value& value)
{
    Veko::STKPTR key;
    if (value.isString()) key.FromText(value.asString());
    return key;
}

// Empty when the quote service or the block is not found. Callers store the result as it is, so an
// unknown block also takes away the previous and next instruments.
std::vector<Veko::STKPTR> F10BlockStocks(const std::wstring& block)
{
    const auto quotes = F10Quotes();
    if (!quotes) return {};
    const auto found = quotes->FindBlock(block);
    return found ? found->GetStocks() : std::vector<Veko::STKPTR> {};
}

// Draws the left and top edges only, with the pen selected in the DC. The next cell supplies the
// missing edges, and OnPaint closes each group with F10DrawLine. DT_NOPREFIX keeps an ampersand in
// a name as a plain character.
void F10DrawCell(HDC dc, const RECT& cell, const std::wstring& text, COLORREF colour)
{
    ::MoveToEx(dc, cell.left, cell.bottom, nullptr);
    ::LineTo(dc, cell.left, cell.top);
    ::LineTo(dc, cell.right, cell.top);
    ::SetTextColor(dc, colour);
    RECT inside = cell;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inside,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void F10DrawLine(HDC dc, int x0, int y0, int x1, int y1)
{
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

}  // namespace

CWndF10::CWndF10() { F10LoadRichEdit(); }

CWndF10::~CWndF10()
{
    // Destroyed here, while the object is still a CWndF10, so that WM_DESTROY reaches the
    // WindowProc below and the rich-edit control goes through its library. In a base destructor
    // the virtual call would no longer arrive there.
    if (GetSafeHwnd()) DestroyWindow();
}

void CWndF10::SetRichEditLibraryForTesting(std::wstring name)
{
    F10RichEditLibrary& library = F10RichEdit();
    // No control made by the old module may be in use any more, since this can unload its code.
    // The reset that follows also nulls the two function pointers into it.
    if (library.module) FreeLibrary(library.module);
    library = {};
    library.name = name.empty() ? std::wstring(L"RichEdit.dll") : std::move(name);
}

const std::wstring& CWndF10::PageText() { return F10PageTextStore(); }

BOOL CWndF10::CreateF10(CWnd* parent, UINT id)
{
    // OnPaint fills the whole client area, so WS_CLIPCHILDREN is needed to keep a repaint from
    // covering the rich-edit control.
    return CreateEx(0, AfxDefaultWndClass(), L"F10", WS_CHILD | WS_CLIPCHILDREN, RECT {}, parent, id);
}

// The unit came from the owner and is dropped with it. Until an owner is set again PersistentUnit
// gives an empty handle, and the methods that read or save the state return early.
void CWndF10::ReleaseOwner()
{
    m_owner = {};
    m_unit = {};
}

// Fetched on first need and then kept, so SetOwner alone does not exchange a unit already held;
// ReleaseOwner has to come first.
Veko::Utility::Handle<Veko::Utility::JsonDataUnit> CWndF10::PersistentUnit()
{
    if (!m_unit && m_owner) m_unit = m_owner->GetPersistentDataUnit(0);
    return m_unit;
}

std::optional<std::uint16_t> CWndF10::F10Market() const
{
    const auto& map = GetF10ServerSettings().marketMap;
    // The map's keys are 16 bits wide. Without this test a MarketID of 65537 would be cut to 1 and
    // find the entry of another market.
    if (m_stock.MarketID < 0 || m_stock.MarketID > 0xFFFF) return std::nullopt;
    const auto found = map.find(static_cast<std::uint16_t>(m_stock.MarketID));
    if (found == map.end()) return std::nullopt;
    return found->second;
}

// ---- Loading --------------------------------------------------------------------------------

bool CWndF10::SetCurrentInstrument(const Veko::BaseItemData& item)
{
    const Veko::STKPTR key = F10KeyOf(item);
    if (F10SameKey(key, m_stock)) return false;
    // Both are set before the loading starts, since the cache folder and the request path are
    // built from m_stock. They stay set when the loading fails: the header then shows the new
    // instrument above an empty text.
    m_item = item;
    m_stock = key;
    // The text is looked for only after the index was read, because its id comes from m_titles.
    // Either failure empties the control, so the text of the instrument before does not stay.
    if (LoadTitleIndex()) ShowPageText(LoadPage());
    else ShowPageText(false);
    return true;
}

bool CWndF10::LoadTitleIndex()
{
    // Cleared first, so that each failure below leaves blank titles instead of those of the
    // previous instrument.
    m_titles.fill({});
    const std::optional<std::uint16_t> market = F10Market();
    const std::wstring folder = F10CacheFolder(m_stock.MarketID, m_stock.VKCode);
    if (!market || folder.empty() || !CreateDirectoryPath(folder)) {
        if (GetSafeHwnd()) Invalidate();
        return false;
    }
    const std::wstring file = folder + L"/" + F10FileName(std::nullopt);
    const F10ServerSettings& settings = GetF10ServerSettings();
    // A fresh file needs neither the server nor its address. A stale one is not used as a
    // fallback: when the address is empty or the fetch fails, the load fails.
    if (!IsF10FileFresh(file)) {
        if (settings.address.empty()) return false;
        if (!HttpGetToFile(settings.address, F10RequestPath(settings, "idx", *market, m_stock.VKCode, std::nullopt),
                           file, F10IndexTimeoutMs))
            return false;
    }
    const auto titles = ReadF10TitleIndex(file);
    if (!titles) return false;
    // Bounded on both sides: surplus titles of the file are ignored, and a short index leaves the
    // remaining cells blank.
    for (std::size_t i = 0; i < titles->size() && i < m_titles.size(); ++i) m_titles[i] = (*titles)[i];
    m_currentTitle = 0;
    if (GetSafeHwnd()) Invalidate();
    return true;
}

// Gets the selected title's file from the cache or the server and puts its text into the shared
// store. On failure the store keeps its earlier text, which is why callers hand the result on to
// ShowPageText.
bool CWndF10::LoadPage()
{
    const std::optional<std::uint16_t> market = F10Market();
    const std::wstring folder = F10CacheFolder(m_stock.MarketID, m_stock.VKCode);
    if (!market || folder.empty()) return false;
    // The index is 0 after an index was read and otherwise comes from a click as row * 8 + column,
    // with rows 0 to 1 and columns 0 to 7, so it stays within 0 to 15.
    const int id = m_titles[static_cast<std::size_t>(m_currentTitle)].id;
    const std::wstring file = folder + L"/" + F10FileName(id);
    if (!IsF10FileFresh(file)) {
        const F10ServerSettings& settings = GetF10ServerSettings();
        // The folder is made sure of here too, because a click on a title comes straight to this
        // method without LoadTitleIndex.
        if (settings.address.empty() || !CreateDirectoryPath(folder)) return false;
        if (!HttpGetToFile(settings.address, F10RequestPath(settings, "txt", *market, m_stock.VKCode, id), file,
                           F10PageTimeoutMs))
            return false;
    }
    const auto text = ReadF10Page(file);
    if (!text) return false;
    F10PageTextStore() = *text;
    return true;
}

void CWndF10::ShowPageText(bool loaded)
{
    if (!m_richEdit) return;
    ::SetWindowTextW(m_richEdit, loaded ? F10PageTextStore().c_str() : L"");
}

// ---- Page state and linkage -----------------------------------------------------------------

LRESULT CWndF10::OnApplyPageState()
{
    // Counted for each F10ApplyStateMsg, before it is known whether there is a state to apply.
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(F10PageStateEvent);
    const auto unit = PersistentUnit();
    // The message returns 1 on every path, so its result does not tell the sender whether
    // something was applied.
    if (!unit) return 1;
    Json::Value state = unit->GetData();
    // A state that is no object, or whose block is no string, reads as an empty name. The current
    // state and m_lastState go through the same reading, so their names can be compared.
    const auto blockOf = [](const Json::Value& data) {
        const Json::Value& block = data.isObject() ? data[L"ActiveBlock"] : Json::Value::null;
        return block.isString() ? block.asString() : std::wstring();
    };
    const Veko::STKPTR stock = F10KeyFromJson(state.isObject() ? state[L"ActiveStock"] : Json::Value::null);
    std::wstring block = blockOf(state);
    if (const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">()) {
        // A block that is missing or does not hold the stock is replaced by the one the service
        // names for it, and the choice is written to the page's state.
        if (block.empty() || !advance->IsStockInBlock(stock, block)) {
            block = advance->GetStockBlockName(stock, true);
            if (Json::Value* data = unit->Lock()) {
                // A member can only be assigned to an object, so any other value is replaced by an
                // empty object first.
                if (!data->isObject()) *data = Json::Value(Json::objectValue);
                (*data)[L"ActiveBlock"] = Json::Value(block);
                unit->Unlock();
            }
            // Read back from the unit, so that m_lastState holds what is really stored. When Lock
            // gave nothing, the block returns to the stored name.
            state = unit->GetData();
            block = blockOf(state);
        }
    }
    if (!F10SameKey(stock, m_stock)) {
        const auto quotes = F10Quotes();
        const auto item = quotes ? quotes->GetItemData(stock) : nullptr;
        // Leaves before m_blockList and m_lastState are changed, so the next message is still
        // compared with the last state that was applied.
        if (!item) return 1;
        SetCurrentInstrument(*item);
    }
    // The block's stocks are asked for again only when the name changed or the list is empty.
    if (block != blockOf(m_lastState) || m_blockList.empty()) m_blockList = F10BlockStocks(block);
    m_lastState = state;
    return 1;
}

LRESULT CWndF10::OnChangeStock()
{
    const auto unit = PersistentUnit();
    if (!unit) return 1;
    const Json::Value state = unit->GetData();
    const Veko::STKPTR stock = F10KeyFromJson(state.isObject() ? state[L"ActiveStock"] : Json::Value::null);
    // Only the instrument changes here; the block list stays. An instrument that is not in that
    // list simply shows no neighbours.
    if (stock.MarketID < 0 || F10SameKey(stock, m_stock)) return 1;
    const auto quotes = F10Quotes();
    const auto item = quotes ? quotes->GetItemData(stock) : nullptr;
    if (!item) return 1;
    SetCurrentInstrument(*item);
    Invalidate();
    return 1;
}

void CWndF10::ApplyLinkage(const Json::Value& param)
{
    if (!param.isObject()) return;
    const Veko::STKPTR stock = F10KeyFromJson(param[L"Stock"]);
    if (stock.MarketID < 0 || F10SameKey(stock, m_stock)) return;
    const auto quotes = F10Quotes();
    const auto item = quotes ? quotes->GetItemData(stock) : nullptr;
    if (!item) return;
    const Json::Value& block = param[L"Block"];
    // Replaced only once the linked instrument is known to differ from the current one and to have
    // data; otherwise the old list stays. It is set before SetCurrentInstrument, and the repaint
    // below then finds the new neighbours.
    m_blockList = F10BlockStocks(block.isString() ? block.asString() : std::wstring());
    SetCurrentInstrument(*item);
    if (GetSafeHwnd()) Invalidate();
}

void CWndF10::SaveActiveStock()
{
    const auto unit = PersistentUnit();
    // While no instrument was ever shown the stored "ActiveStock" is left alone, provided the key
    // is still negative.
    if (!unit || m_stock.MarketID < 0) return;
    if (Json::Value* data = unit->Lock()) {
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        (*data)[L"ActiveStock"] = Json::Value(m_stock.ToText());
        unit->Unlock();
    }
}

std::optional<Veko::BaseItemData> CWndF10::AdjacentInstrument(bool next) const
{
    const auto quotes = F10Quotes();
    if (!quotes || m_blockList.empty()) return std::nullopt;
    const auto at = std::find_if(m_blockList.begin(), m_blockList.end(), [&](const Veko::STKPTR& key) {
        return key.MarketID == m_stock.MarketID && Veko::CompareStockCode(key.VKCode, m_stock.VKCode) == 0;
    });
    if (at == m_blockList.end()) return std::nullopt;
    const std::size_t index = static_cast<std::size_t>(at - m_blockList.begin());
    const std::size_t count = m_blockList.size();
    // The list is a ring. With 5 entries the next after index 4 is (4 + 1) % 5 = 0, and the
    // previous of index 0 is (0 + 5 - 1) % 5 = 4. Adding count before subtracting keeps the
    // unsigned index from wrapping. A list of one gives the instrument itself, which
    // StepInstrument refuses.
    const Veko::STKPTR& neighbour = m_blockList[next ? (index + 1) % count : (index + count - 1) % count];
    const auto item = quotes->GetItemData(neighbour);
    if (!item) return std::nullopt;
    return *item;
}

bool CWndF10::StepInstrument(bool next)
{
    const std::optional<Veko::BaseItemData> item = AdjacentInstrument(next);
    if (!item || F10SameKey(F10KeyOf(*item), m_stock)) return false;
    SetCurrentInstrument(*item);
    Invalidate();
    return true;
}

// ---- Menus ----------------------------------------------------------------------------------

std::shared_ptr<CWndF10::MenuRows> CWndF10::BuildMenu(HMENU menu, std::int32_t firstId, const MenuRows& rows)
{
    auto result = std::make_shared<MenuRows>(rows);
    UINT position = 0;
    for (const wchar_t* identity : { L"向前翻页", L"向后翻页" }) {
        // The id follows the row's index in the result, not its place in the menu: with firstId
        // 100 and 3 rows given, the two items get 103 and 104 although they stand at positions 0
        // and 1.
        const UINT id = static_cast<UINT>(firstId) + static_cast<UINT>(result->size());
        ::InsertMenuW(menu, position++, MF_BYPOSITION | MF_STRING, id, identity);
        result->push_back({ { L"Identity", identity } });
    }
    return result;
}

int CWndF10::OnMenuCommand(const MenuRow& row)
{
    const auto found = row.find(L"Identity");
    // The row is recognised by its text, so these strings must stay equal to those BuildMenu
    // inserts.
    if (found == row.end() || (found->second != L"向前翻页" && found->second != L"向后翻页")) return 0;
    // Without a neighbour to step to, the current page is loaded and shown again. The command
    // counts as handled either way.
    if (!StepInstrument(found->second == L"向后翻页")) {
        ShowPageText(LoadPage());
        Invalidate();
    }
    return 1;
}

bool CWndF10::TrackRichEditMenu(POINT screen)
{
    platform::MenuTemplate items;
    items.Item(F10MenuUndo, L"退出  ESC").Separator().Item(F10MenuCopy, L"复制").Item(F10MenuSave, L"另存为");
    platform::MenuTemplate resource;
    resource.Popup(L"RichEdit", items);
    HMENU bar = LoadMenuIndirectW(&resource);
    if (!bar) return false;
    // The popup belongs to the bar, so destroying the bar below frees both.
    HMENU popup = ::GetSubMenu(bar, 0);
    // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND. A 0 means that the menu
    // was closed without a choice, which still counts as tracked.
    const UINT chosen = popup ? static_cast<UINT>(::TrackPopupMenuEx(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN,
                                                                    screen.x, screen.y, m_hWnd, nullptr))
                              : 0;
    ::DestroyMenu(bar);
    if (!popup) return false;
    if (chosen) OnRichEditCommand(chosen);
    return true;
}

void CWndF10::OnRichEditCommand(UINT id)
{
    if (id == F10MenuUndo) {
        if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            instructions->Execute(L"UndoCW", {}, {});
    } else if (id == F10MenuSave) {
        ExportText();
    }
}

void CWndF10::ExportText()
{
    // FALSE makes this a save dialog. The question about an existing file is asked by the dialog,
    // as SaveTextTo asks nothing.
    CFileDialog dialog(FALSE, L"txt", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, L"文本文件(*.txt)|*.txt||", this);
    dialog.m_ofn.lpstrTitle = L"导出";
    if (dialog.DoModal() != IDOK) return;
    SaveTextTo(std::wstring(dialog.GetPathName()));
}

bool CWndF10::SaveTextTo(const std::wstring& path)
{
    std::wstring text(F10ExportBufferChars, L'\0');
    // Read from the control and not from the shared store, which may hold another window's page.
    // The size includes the terminator, so at most 102399 characters arrive.
    const int got = m_richEdit ? ::GetWindowTextW(m_richEdit, text.data(), static_cast<int>(F10ExportBufferChars)) : 0;
    // Cuts the buffer to what was read. Without a control that is nothing, and an empty file is
    // written.
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return platform::ReplaceFileBytes(platform::ToFileSystemPath(path).string(), platform::WideToAnsi(text));
}

void CWndF10::DestroyRichEditControl()
{
    // WM_DESTROY reaches a parent before its children are destroyed, so the control still exists
    // here. Clearing the handle makes a second call harmless.
    if (m_richEdit && F10RichEdit().destroy) F10RichEdit().destroy(m_richEdit);
    m_richEdit = HWND();
}

// ---- Window ---------------------------------------------------------------------------------

void CWndF10::ApplyTextFormat(bool scaleSize)
{
    if (!m_richEdit) return;
    CHARFORMAT2W format;
    format.dwMask = CFM_COLOR | CFM_CHARSET;
    if (scaleSize) {
        CHARFORMAT2W current;
        ::SendMessageW(m_richEdit, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&current));
        HDC screen = ::GetDC(HWND());
        const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
        if (screen) ::ReleaseDC(HWND(), screen);
        format.dwMask |= CFM_SIZE;
        // Scaled from the control's default size for 96 dpi: a height of 200 at 144 dpi becomes
        // 200 * 144 / 96 = 300. This may happen once per control only; OnNotice passes false
        // because a second pass would enlarge the text again.
        format.yHeight = current.yHeight * dpi / 96;
    }
    format.crTextColor = QuoteTheme.text;
    format.bCharSet = F10CharsetGb2312;
    ::SendMessageW(m_richEdit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
}

void CWndF10::OnCreated()
{
    CMsg::GetInstance()->AddWindowHandle(m_hWnd);
    F10RichEditLibrary& library = F10RichEdit();
    // Without the library the window still works as a header; m_richEdit stays null and the
    // methods that use it test for that.
    if (!library.create) return;
    m_richEdit = library.create(m_hWnd, RECT {}, static_cast<int>(F10RichEditId), QuoteTheme.text, QuoteTheme.background);
    ApplyTextFormat(true);
}

void CWndF10::OnSized()
{
    RECT client {};
    GetClientRect(&client);
    SIZE glyph { 12, 12 };
    if (HDC dc = ::GetDC(m_hWnd)) {
        // The font OnPaint uses has to be selected before measuring, or the cells would not fit
        // the texts. Without a DC the 12 by 12 above serves.
        HGDIOBJ old = QuoteTheme.commonFont ? ::SelectObject(dc, QuoteTheme.commonFont) : nullptr;
        ::GetTextExtentPoint32W(dc, L"最", 1, &glyph);
        if (old) ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
    }
    // Edges 0 to 1 hold name and code, 2 to 10 the eight title columns, 11 to 12 the neighbours.
    // With a glyph 12 wide they are 10 and 118, then 128 to 608 in steps of 60, then 618 and 738.
    m_x[0] = F10HeaderMargin;
    m_x[1] = m_x[0] + 9 * glyph.cx;
    m_x[2] = m_x[1] + 10;
    for (int i = 3; i <= 10; ++i) m_x[i] = m_x[i - 1] + 5 * glyph.cx;
    m_x[11] = m_x[10] + 10;
    m_x[12] = m_x[11] + 10 * glyph.cx;
    // Two rows of glyph height plus 10: a glyph 12 high gives 2, 24 and 46, and the text control
    // then starts at 56.
    m_y[0] = 2;
    m_y[1] = m_y[0] + glyph.cy + 10;
    m_y[2] = m_y[1] + glyph.cy + 10;
    // Until the first WM_SIZE the edges are all 0, so painting stops at the background and clicks
    // are ignored.
    m_laidOut = true;
    if (m_richEdit) {
        const int top = m_y[2] + 10;
        ::MoveWindow(m_richEdit, 10, top, client.right - 10, client.bottom - top, TRUE);
    }
}

void CWndF10::OnPaint()
{
    PAINTSTRUCT paint {};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (!dc) return;
    RECT client {};
    GetClientRect(&client);
    HBRUSH background = ::CreateSolidBrush(QuoteTheme.background);
    ::FillRect(dc, &client, background);
    ::DeleteObject(background);
    if (m_laidOut) {
        HPEN pen = ::CreatePen(PS_SOLID, 1, QuoteTheme.text);
        HGDIOBJ oldPen = ::SelectObject(dc, pen);
        HGDIOBJ oldFont = QuoteTheme.commonFont ? ::SelectObject(dc, QuoteTheme.commonFont) : nullptr;
        ::SetBkMode(dc, TRANSPARENT);
        const auto& x = m_x;
        const auto& y = m_y;
        F10DrawCell(dc, { x[0], y[0], x[1], y[1] }, m_item.Name, QuoteTheme.text);
        F10DrawCell(dc, { x[0], y[1], x[1], y[2] }, m_item.BRCode, QuoteTheme.text);
        F10DrawLine(dc, x[1], y[0], x[1], y[2]);
        F10DrawLine(dc, x[1], y[2], x[0], y[2]);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 8; ++c) {
                // The titles run row by row: row 1, column 2 is index 10. OnLeftButtonDown counts
                // the same way, and the two must stay alike.
                const int index = r * 8 + c;
                F10DrawCell(dc, { x[c + 2], y[r], x[c + 3], y[r + 1] }, m_titles[static_cast<std::size_t>(index)].title,
                            index == m_currentTitle ? QuoteTheme.textSelected : QuoteTheme.text);
            }
        F10DrawLine(dc, x[10], y[0], x[10], y[2]);
        F10DrawLine(dc, x[10], y[2], x[2], y[2]);
        // Looked up at each repaint, so a change of instrument or block list needs no more than an
        // Invalidate.
        const auto previous = AdjacentInstrument(false);
        const auto following = AdjacentInstrument(true);
        F10DrawCell(dc, { x[11], y[0], x[12], y[1] }, previous ? previous->Name + L"▲" : std::wstring(), QuoteTheme.text);
        F10DrawCell(dc, { x[11], y[1], x[12], y[2] }, following ? following->Name + L"▼" : std::wstring(), QuoteTheme.text);
        F10DrawLine(dc, x[12], y[0], x[12], y[2]);
        F10DrawLine(dc, x[12], y[2], x[11], y[2]);
        F10DrawLine(dc, 0, y[2] + 5, client.right, y[2] + 5);
        // The old font and pen go back before the pen is deleted, since a GDI object must not be
        // deleted while it is selected.
        if (oldFont) ::SelectObject(dc, oldFont);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
    }
    ::EndPaint(m_hWnd, &paint);
}

void CWndF10::OnLeftButtonDown(POINT point)
{
    if (!m_laidOut) return;
    // The comparisons are strict, so a click exactly on a grid line belongs to no row or column
    // and does nothing.
    int row = -1;
    for (int r = 0; r < 2; ++r)
        if (point.y > m_y[r] && point.y < m_y[r + 1]) row = r;
    if (row < 0) return;
    bool changed = false;
    int clicked = -1;
    for (int c = 0; c < 8; ++c)
        if (point.x > m_x[c + 2] && point.x < m_x[c + 3]) clicked = row * 8 + c;
    // The upper cell steps to the previous instrument, the lower one to the next.
    if (point.x > m_x[11] && point.x < m_x[12]) changed = StepInstrument(row == 1);
    // After a step the page is already loaded and redrawn. A click between the cells or on the
    // selected title needs nothing.
    if (changed || clicked < 0 || clicked == m_currentTitle) return;
    m_currentTitle = clicked;
    ShowPageText(LoadPage());
    Invalidate();
}

LRESULT CWndF10::OnNotice(WPARAM code)
{
    if (code != static_cast<WPARAM>(NoticeThemeChanged)) return 1;
    if (m_richEdit) {
        ::SendMessageW(m_richEdit, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(QuoteTheme.background));
        ApplyTextFormat(false);
    }
    Invalidate();
    return 1;
}

LRESULT CWndF10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        // A result of -1 refuses the window's creation, so no control is made for it.
        if (result != -1) OnCreated();
        return result;
    }
    case WM_SIZE: OnSized(); return 0;
    // Reports the background as erased, because OnPaint fills it; erasing it twice would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(); return 0;
    case WM_LBUTTONDOWN: OnLeftButtonDown({ GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }); return 0;
    // Breaks instead of returning, because CWnd has to see WM_DESTROY as well.
    case WM_DESTROY: DestroyRichEditControl(); break;
    case F10ApplyStateMsg: return OnApplyPageState();
    case F10ChangeStockMsg: return OnChangeStock();
    case QuoteNoticeMsg: return OnNotice(wParam);
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace zrfunc
