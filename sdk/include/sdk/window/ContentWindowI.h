// ContentWindowI: a view that a page of the main window can host, wrapping one child window.
// Components create content windows by type for the frame, which parents, shows, moves and
// commands them through this interface and keeps their identity and data-unit names in pages.
//
// The slot order is shared by the frame and every library: never reorder. Every operation runs
// on the user-interface thread, except GetActiveStock and SetActiveStock (any thread).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/winmenu.h"
#include "platform/wintypes.h"
#include "platform/winuser.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Interface {

class ContentWindowI : public virtual Utility::Shared {
public:
    using TextMap = std::map<std::wstring, std::wstring>;
    using MenuRows = std::vector<TextMap>;

    virtual void Reserved0() = 0;
    virtual void SetParent(HWND parent) = 0;
    virtual HWND GetParent(std::int32_t unused) = 0;
    virtual void Redraw() = 0;
    virtual void Show(bool show) = 0;
    virtual void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) = 0;
    // Non-zero when the window consumed the message.
    virtual BOOL PreTranslateMessage(MSG* msg) = 0;
    virtual HWND GetHandle() const = 0;
    // The page's parameters, just before the window is destroyed.
    virtual void PreDestroy(const TextMap& params) = 0;
    virtual int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void SetAttachedHandle(Utility::Handle<Utility::Shared> attached) = 0;
    virtual Utility::Handle<Utility::Shared> GetAttachedHandle() = 0;
    virtual void Subclass() = 0;
    // Each answers true when the window switched its content itself.
    virtual bool CycleWindow(TextMap& params) = 0;
    virtual bool ChangeWindow(std::wstring type, TextMap* params) = 0;
    virtual bool UndoWindow(TextMap& params) = 0;
    virtual bool RedoWindow(TextMap& params) = 0;
    virtual const std::wstring& GetCWID() = 0;
    virtual void SetType(std::wstring type) = 0;
    virtual const std::wstring& GetType() = 0;
    virtual bool IsType(const std::wstring& type) = 0;
    virtual void SetPersistentDataID(std::wstring id) = 0;
    virtual const std::wstring& GetPersistentDataID(std::int32_t unused) = 0;
    virtual Utility::Handle<Utility::JsonDataUnit> GetPersistentDataUnit(std::int32_t unused) = 0;
    virtual void SetTransientDataID(std::wstring id) = 0;
    virtual const std::wstring& GetTransientDataID(std::int32_t unused) = 0;
    virtual Utility::Handle<Utility::JsonDataUnit> GetTransientDataUnit(std::int32_t unused) = 0;
    // 0 means not linked.
    virtual void SetLinkGroup(std::int32_t group) = 0;
    virtual std::int32_t GetLinkGroup() = 0;
    virtual std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) = 0;
    // The rows to add to a context menu; an empty pointer adds none.
    virtual std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t a, std::int32_t b, std::int32_t c,
                                                const MenuRows& rows) = 0;
    // Non-zero when handled.
    virtual int OnMenuCommand(TextMap row, std::int32_t value) = 0;
    virtual bool GetParam(Json::Value& param) = 0;
    // True when the other window is this one or one of its own sub-windows.
    virtual bool Contains(Utility::Handle<ContentWindowI> other) = 0;
    virtual RECT GetRect() = 0;
    virtual bool IsShown() = 0;
    virtual void GetActiveStock(STKPTR& stock, std::wstring& text, Json::Value& value) = 0;
    virtual void SetActiveStock(const STKPTR& stock, const std::wstring& text, const Json::Value& value) = 0;
    virtual STKPTR GetDefaultStock() = 0;
};

}  // namespace Veko::Interface
