// ContentWindow: the base of every content window, with the default answer of each of the 39
// operations and the state the frame asks for (identity, type, data-unit names, linkage group,
// shown flag, active stock). A window overrides what it does itself.
//
// Each object gets its own CWID, a new UUID text, when it is made; it never changes.
//
// Threads: the user-interface thread, except GetActiveStock and SetActiveStock, which any
// thread may call; m_stockLock guards the three active-stock values and is held only while
// they are copied.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/window/ContentWindowI.h"

namespace Veko::Kernel {

class ContentWindow : public virtual Interface::ContentWindowI {
public:
    ContentWindow();
    ~ContentWindow() override;

    void Reserved0() override;
    void SetParent(HWND parent) override;
    // Null; windows that keep the parent answer it.
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    // Remembers the flag only.
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    // 1.
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetAttachedHandle(Utility::Handle<Utility::Shared> attached) override;
    Utility::Handle<Utility::Shared> GetAttachedHandle() override;
    void Subclass() override;
    // All four answer false.
    bool CycleWindow(TextMap& params) override;
    bool ChangeWindow(std::wstring type, TextMap* params) override;
    bool UndoWindow(TextMap& params) override;
    bool RedoWindow(TextMap& params) override;
    const std::wstring& GetCWID() override;
    void SetType(std::wstring type) override;
    const std::wstring& GetType() override;
    // Exact comparison: letter case counts.
    bool IsType(const std::wstring& type) override;
    void SetPersistentDataID(std::wstring id) override;
    const std::wstring& GetPersistentDataID(std::int32_t unused) override;
    // The JsonDataUnit the frame registered in the container under the ID; empty without a
    // container, with an empty ID, or when nothing (or something else) is registered there.
    Utility::Handle<Utility::JsonDataUnit> GetPersistentDataUnit(std::int32_t unused) override;
    void SetTransientDataID(std::wstring id) override;
    const std::wstring& GetTransientDataID(std::int32_t unused) override;
    Utility::Handle<Utility::JsonDataUnit> GetTransientDataUnit(std::int32_t unused) override;
    void SetLinkGroup(std::int32_t group) override;
    std::int32_t GetLinkGroup() override;
    // A new empty text.
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    // An empty pointer: no rows.
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t a, std::int32_t b, std::int32_t c,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    // Null, and true.
    bool GetParam(Json::Value& param) override;
    bool Contains(Utility::Handle<ContentWindowI> other) override;
    RECT GetRect() override;
    bool IsShown() override;
    void GetActiveStock(STKPTR& stock, std::wstring& text, Json::Value& value) override;
    void SetActiveStock(const STKPTR& stock, const std::wstring& text, const Json::Value& value) override;
    // {-1, "", -1, -1}.
    STKPTR GetDefaultStock() override;

private:
    Utility::Handle<Utility::Shared> m_attached;
    std::int32_t m_linkGroup { 0 };
    bool m_shown { false };
    std::wstring m_type;
    const std::wstring m_cwid;
    std::wstring m_persistentDataID;
    std::wstring m_transientDataID;
    std::mutex m_stockLock;
    STKPTR m_activeStock;
    std::wstring m_activeStockText;
    Json::Value m_activeStockValue;
};

}  // namespace Veko::Kernel
