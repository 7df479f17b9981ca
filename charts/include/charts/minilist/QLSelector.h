// The strip above the mini quote list's header that chooses what the list shows. This holds
// what the list uses: the item strip, the current item, the block item's caption and the block
// that the next choice without a menu id selects. User-interface thread.
#pragma once

#include <map>
#include <string>

#include "charts/element/SelectorStrip.h"
#include "charts/minilist/QLRow.h"

class CQLSelector : public CBaseUI {
public:
    CQLSelector(QLHost* host, CBaseUI* parent);
    ~CQLSelector() override;

    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;
    virtual void OnClickAt(POINT point, bool& handled);
    virtual void OnHoverAt(POINT point, bool& handled);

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
    std::wstring m_pendingBlockId;
    std::int32_t m_type { 0 };
    SelectorStrip m_strip;
    bool m_blockMenuDirty { false };
};
