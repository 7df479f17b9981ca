#include "sdk/window/ContentWindow.h"

#include "sdk/kernel/ContainerAccess.h"
#include "sdk/window/IDObj.h"

namespace Veko::Kernel {

using Utility::Handle;
using Utility::JsonDataUnit;
using Utility::Shared;

namespace {

// The frame registers a page's data units in the container under their IDs.
Handle<JsonDataUnit> FindDataUnit(const std::wstring& id)
{
    if (id.empty()) return {};
    const auto container = GetContainer();
    if (!container) return {};
    return Handle<JsonDataUnit>::DynamicCast(container->GetService(id));
}

}  // namespace

ContentWindow::ContentWindow() : m_cwid(NewIdentityText()) {}

ContentWindow::~ContentWindow() = default;

void ContentWindow::Reserved0() {}

void ContentWindow::SetParent(HWND) {}

HWND ContentWindow::GetParent(std::int32_t) { return HWND(); }

void ContentWindow::Redraw() {}

void ContentWindow::Show(bool show) { m_shown = show; }

void ContentWindow::Move(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

BOOL ContentWindow::PreTranslateMessage(MSG*) { return FALSE; }

HWND ContentWindow::GetHandle() const { return HWND(); }

void ContentWindow::PreDestroy(const TextMap&) {}

int ContentWindow::OnMsg(UINT, WPARAM, LPARAM) { return 1; }

void ContentWindow::SetAttachedHandle(Handle<Shared> attached) { m_attached = std::move(attached); }

Handle<Shared> ContentWindow::GetAttachedHandle() { return m_attached; }

void ContentWindow::Subclass() {}

bool ContentWindow::CycleWindow(TextMap&) { return false; }

bool ContentWindow::ChangeWindow(std::wstring, TextMap*) { return false; }

bool ContentWindow::UndoWindow(TextMap&) { return false; }

bool ContentWindow::RedoWindow(TextMap&) { return false; }

const std::wstring& ContentWindow::GetCWID() { return m_cwid; }

void ContentWindow::SetType(std::wstring type) { m_type = std::move(type); }

const std::wstring& ContentWindow::GetType() { return m_type; }

bool ContentWindow::IsType(const std::wstring& type) { return type == m_type; }

void ContentWindow::SetPersistentDataID(std::wstring id) { m_persistentDataID = std::move(id); }

const std::wstring& ContentWindow::GetPersistentDataID(std::int32_t) { return m_persistentDataID; }

Handle<JsonDataUnit> ContentWindow::GetPersistentDataUnit(std::int32_t) { return FindDataUnit(m_persistentDataID); }

void ContentWindow::SetTransientDataID(std::wstring id) { m_transientDataID = std::move(id); }

const std::wstring& ContentWindow::GetTransientDataID(std::int32_t) { return m_transientDataID; }

Handle<JsonDataUnit> ContentWindow::GetTransientDataUnit(std::int32_t) { return FindDataUnit(m_transientDataID); }

void ContentWindow::SetLinkGroup(std::int32_t group) { m_linkGroup = group; }

std::int32_t ContentWindow::GetLinkGroup() { return m_linkGroup; }

std::shared_ptr<std::wstring> ContentWindow::DoCommand(const std::wstring&, const TextMap&)
{
    return std::make_shared<std::wstring>();
}

std::shared_ptr<ContentWindow::MenuRows> ContentWindow::BuildMenu(HMENU, std::int32_t, std::int32_t, std::int32_t,
                                                                  const MenuRows&)
{
    return {};
}

int ContentWindow::OnMenuCommand(TextMap, std::int32_t) { return 0; }

bool ContentWindow::GetParam(Json::Value& param)
{
    param = Json::Value();
    return true;
}

bool ContentWindow::Contains(Handle<ContentWindowI>) { return false; }

RECT ContentWindow::GetRect() { return RECT {}; }

bool ContentWindow::IsShown() { return m_shown; }

void ContentWindow::GetActiveStock(STKPTR& stock, std::wstring& text, Json::Value& value)
{
    std::lock_guard lock(m_stockLock);
    stock = m_activeStock;
    text = m_activeStockText;
    value = m_activeStockValue;
}

void ContentWindow::SetActiveStock(const STKPTR& stock, const std::wstring& text, const Json::Value& value)
{
    std::lock_guard lock(m_stockLock);
    m_activeStock = stock;
    m_activeStockText = text;
    m_activeStockValue = value;
}

STKPTR ContentWindow::GetDefaultStock() { return STKPTR(); }

}  // namespace Veko::Kernel
