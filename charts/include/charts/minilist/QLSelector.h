// The strip above the mini quote list's header that chooses what the list shows: "展开" turns
// the cell into a quote report, "自选" shows the custom list, the block item (with a triangle
// that opens the block menu) or a market selector's market item switch the list's source.
// The element is embedded in the list, its parent. User-interface thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "charts/element/SelectorStrip.h"
#include "sdk/json/value.h"
#include "charts/minilist/QLRow.h"

namespace Veko::Interface {
class ContentWindowI;
}
class CMenuWnd;
struct MarketTreeNode;

class CQLSelector : public CBaseUI {
public:
    CQLSelector(QLHost* host, CBaseUI* parent);
    ~CQLSelector() override;

    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;
    // The strip's items are placed in the list's coordinates: the conversions are the list's.
    void RectToLocal(RECT* rect) override;
    void PointToLocal(POINT* point) override;
    void RectToHost(RECT* rect) override;
    void PointToHost(POINT* point) override;
    virtual void OnClickAt(POINT point, bool& handled);
    virtual void OnHoverAt(POINT point, bool& handled);

    // Reads the selector type from the combined window's persistent data and creates the
    // items; a null window gives an ordinary selector.
    void Init(Veko::Interface::ContentWindowI* window);
    // Shows the custom block 我的自选.
    void ShowCustomList();
    // Opens the block menu at the cursor (built first when needed); the chosen entry's id
    // reaches the list as element message 1926.
    void ShowBlockMenu();
    // A menu entry for the block; separators ("Splitter", "--") take no menu id.
    Json::Value MakeMenuItem(const std::wstring& name, const std::wstring& blockId);
    // The entry of a market tree node, with its children's entries as its sub-menu.
    Json::Value MakeMenu(const MarketTreeNode& node);
    // The sub-menu of the blocks whose property has the value ("系统板块": the market tree's).
    Json::Value BuildBlockList(const std::wstring& key, const std::wstring& value, const std::wstring& caption);
    // Expands the description in place: "Call" "CreateBlockMenu" becomes the market tree, a
    // separator and the custom blocks (without 最近浏览); nested descriptions expand too.
    void BuildBlockMenu(Json::Value& description);
    // Appends the entry and all its sub-entries to the popup under the parent id (0: the top).
    void AddMenuItemFromDesc(int parentId, const Json::Value& entry);
    // The first market tree node's block (its first child's when it has none) and name;
    // empty without the service or nodes.
    std::pair<std::wstring, std::wstring> GetDefaultBlock();
    // The theme changed: the popup reloads its colours and font and, when shown, repaints.
    void ReloadMenuTheme();
    CMenuWnd& Popup() { return *m_popup; }

    // Index of the item with the key ("market", "custom", "block", "recent"), else -1.
    int FindItem(const std::wstring& key) const { return m_strip.FindItem(key); }
    // Makes the item current; false when there is none with the key.
    bool SetCurrent(const std::wstring& key);
    std::wstring CurrentKey() const;
    // Sets the block item's caption; false without a block item.
    bool SetBlockCaption(const std::wstring& caption);
    std::wstring BlockCaption() const;
    // The block a menu id was registered for; empty for an unknown one.
    std::wstring MenuBlockId(int menuId) const;

    std::map<std::wstring, std::wstring> m_menuBlockIds;
    std::int32_t m_nextMenuId { 20000 };
    Json::Value m_customMenu;
    std::unique_ptr<CMenuWnd> m_popup;
    Json::Value m_blockMenu;
    std::wstring m_pendingBlockId;
    std::int32_t m_type { 0 };
    SelectorStrip m_strip;
    bool m_blockMenuDirty { false };

private:
    QLHost* QLHostOf() const { return static_cast<QLHost*>(m_host); }
};
