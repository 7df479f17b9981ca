// The test window kit's library: its component registers the kit's provider with the
// content-window service when it starts and takes it back when it stops; the kit itself lives
// as long as the library and is reached through FrameTestWindowKit.
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "TestWindowKit.h"
#include "platform/crt.h"
#include "platform/winuser.h"
#include "sdk/component/Component.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/window/ContentWindow.h"

namespace {

using frametest::WindowCall;
using frametest::WindowScript;
using Veko::Interface::ContentWindowI;
using Veko::Utility::Handle;
using TextMap = frametest::TextMap;

// Declared ahead because the windows and the provider below call TheKit() from their inline
// bodies, while its definition stands near the end, after Provider.
class Kit;
Kit& TheKit();

// Members of `from` written into the unit's object (a null value becomes one).
void WriteMembers(const Handle<Veko::Utility::JsonDataUnit>& unit, const Json::Value& from)
{
    // Scripts leave their Json members null by default, so an unscripted window stops here and its
    // unit stays as it was. The merge is shallow: a unit holding {"a":1,"b":2} given {"b":3} ends
    // as {"a":1,"b":3}, and a nested object is replaced whole. A unit holding an array or plain
    // value is left alone, but is still unlocked.
    if (!unit || !from.isObject()) return;
    Json::Value* data = unit->Lock();
    if (data->isNull() || data->isObject()) {
        for (auto member = from.begin(); member != from.end(); ++member) (*data)[member.name()] = *member;
    }
    unit->Unlock();
}

// One plain mutex guards the types, scripts, journal and numbers. It isn't recursive, so a method
// holding it must not call another that takes it. Getters return copies, which lets callers go on
// using the kit while they walk a result.
class Kit : public frametest::TestWindowKitI {
public:
    Handle<Veko::Interface::ContentWindowProviderI> GetProvider() override;
    std::vector<std::wstring> GetTypes() override
    {
        std::lock_guard lock(m_lock);
        return m_types;
    }
    void SetScript(const std::wstring& type, const WindowScript& script) override
    {
        std::lock_guard lock(m_lock);
        m_scripts[type] = script;
        // A type is appended once. Scripting it again replaces its script and keeps its place in
        // the list.
        if (std::find(m_types.begin(), m_types.end(), type) == m_types.end()) m_types.push_back(type);
    }
    // The live count and the provider are left alone on purpose: a window still held from before
    // will call Died later, and a zeroed count would then go to -1. Numbering starts again at 1.
    void Reset() override
    {
        std::lock_guard lock(m_lock);
        m_scripts.clear();
        m_types = frametest::KitWindowTypes();
        m_calls.clear();
        m_numbers.clear();
    }
    std::vector<WindowCall> GetCalls() override
    {
        std::lock_guard lock(m_lock);
        return m_calls;
    }
    void ClearCalls() override
    {
        std::lock_guard lock(m_lock);
        m_calls.clear();
    }
    int LiveWindows() override { return m_live; }

    bool Knows(const std::wstring& type)
    {
        std::lock_guard lock(m_lock);
        return std::find(m_types.begin(), m_types.end(), type) != m_types.end();
    }
    // A type without a script gets the default WindowScript, which makes a window with commands
    // and no window of its own. The result is a copy, so a script set later affects only windows
    // made after it.
    WindowScript ScriptOf(const std::wstring& type)
    {
        std::lock_guard lock(m_lock);
        const auto found = m_scripts.find(type);
        return found == m_scripts.end() ? WindowScript() : found->second;
    }
    // The map starts a new type at 0 and the number is raised before use: two VekoReport and one
    // VekoTick become "VekoReport#1", "VekoReport#2" and "VekoTick#1". Numbers of destroyed
    // windows aren't reused before a Reset.
    std::wstring NextName(const std::wstring& type)
    {
        std::lock_guard lock(m_lock);
        return type + L"#" + std::to_wstring(++m_numbers[type]);
    }
    void Record(WindowCall call)
    {
        std::lock_guard lock(m_lock);
        m_calls.push_back(std::move(call));
    }
    std::vector<WindowCall> CallsOf(const std::wstring& window)
    {
        std::lock_guard lock(m_lock);
        std::vector<WindowCall> calls;
        for (const WindowCall& call : m_calls)
            if (call.window == window) calls.push_back(call);
        return calls;
    }
    // The count is atomic, so neither this pair nor LiveWindows takes the lock.
    void Born() { ++m_live; }
    void Died() { --m_live; }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_types { frametest::KitWindowTypes() };
    std::map<std::wstring, WindowScript> m_scripts;
    std::vector<WindowCall> m_calls;
    std::map<std::wstring, int> m_numbers;
    std::atomic<int> m_live { 0 };
    // Made on the first GetProvider and kept across Reset, so that Start and Stop hand the service
    // the same object.
    Handle<Veko::Interface::ContentWindowProviderI> m_provider;
};

// Its journal entries go to the kit rather than into the window, so they can still be read after
// the window is gone. Script and creation parameters are copies taken when it is made.
class RecordingWindow : public Veko::Kernel::ContentWindow, public frametest::RecordedWindowI {
public:
    RecordingWindow(const std::wstring& type, const WindowScript& script, const TextMap& params)
        : m_name(TheKit().NextName(type)), m_script(script), m_params(params)
    {
        TheKit().Born();
        SetType(type);
        if (script.takesDataIds) {
            // The qualified calls bypass the recording overrides below, so ids taken at creation
            // leave no SetPersistentDataID or SetTransientDataID entry. They must be set before
            // the units are fetched and written to.
            ContentWindow::SetPersistentDataID(Param(L"PersistentDataID"));
            ContentWindow::SetTransientDataID(Param(L"TransientDataID"));
        }
        WriteMembers(GetPersistentDataUnit(0), script.persistentOnCreate);
        WriteMembers(GetTransientDataUnit(0), script.transientOnCreate);
        if (script.ownWindow) MakeOwnWindow();
        // Recorded last, so that the entry's json already holds the members written from
        // persistentOnCreate.
        Record({ m_name, L"Create", type, params, PersistentData(), {} });
    }
    ~RecordingWindow() override
    {
        // The page may have gone first and taken this child window with it, hence the IsWindow
        // check. The edit needs no call of its own, being a child of m_own.
        if (::IsWindow(m_own)) ::DestroyWindow(m_own);
        // Journalled before the live count drops, so whoever sees the lower count also finds the
        // "Destroyed" entry.
        Record({ m_name, L"Destroyed", {}, {}, {}, {} });
        TheKit().Died();
    }

    std::wstring GetName() override { return m_name; }
    TextMap GetCreationParams() override { return m_params; }
    std::vector<WindowCall> GetCalls() override { return TheKit().CallsOf(m_name); }
    HWND GetOwnWindow() override { return m_own; }
    HWND GetEdit() override { return m_edit; }

    // The handle's number goes into the journal whether or not the window has one of its own to
    // move to the new parent.
    void SetParent(HWND parent) override
    {
        Record({ m_name, L"SetParent", {}, {}, {}, { static_cast<long>(parent.value) } });
        if (::IsWindow(m_own)) ::SetParent(m_own, parent);
    }
    void Redraw() override { Record({ m_name, L"Redraw", {}, {}, {}, {} }); }
    void Show(bool show) override
    {
        ContentWindow::Show(show);
        Record({ m_name, L"Show", {}, {}, {}, { show ? 1L : 0L } });
        if (::IsWindow(m_own)) ::ShowWindow(m_own, show ? SW_SHOW : SW_HIDE);
    }
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override
    {
        // The journal keeps position and size, while m_rect keeps edges: Move(10, 20, 300, 200)
        // records 10, 20, 300, 200 and sets the rectangle to 10, 20, 310, 220.
        Record({ m_name, L"Move", {}, {}, {}, { x, y, width, height } });
        m_rect = RECT { x, y, x + width, y + height };
        if (::IsWindow(m_own)) ::MoveWindow(m_own, x, y, width, height, TRUE);
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // A null message is recorded as number 0.
        Record({ m_name, L"PreTranslateMessage", {}, {}, {}, { msg ? static_cast<long>(msg->message) : 0L } });
        return m_script.preTranslateAnswer;
    }
    HWND GetHandle() const override { return m_own; }
    // With rectFromMove the answer is an empty rectangle at 0, 0 until the first Move.
    RECT GetRect() override { return m_script.rectFromMove ? m_rect : ContentWindow::GetRect(); }
    // Only journalled; the window itself goes when its last handle does.
    void PreDestroy(const TextMap& params) override { Record({ m_name, L"PreDestroy", {}, params, {}, {} }); }
    void Subclass() override { Record({ m_name, L"Subclass", {}, {}, {}, {} }); }
    bool CycleWindow(TextMap& params) override
    {
        Record({ m_name, L"CycleWindow", {}, params, {}, {} });
        return m_script.handlesCycle;
    }
    bool ChangeWindow(std::wstring type, TextMap* params) override
    {
        // A null map is recorded as an empty one, so the journal doesn't tell the two apart.
        Record({ m_name, L"ChangeWindow", type, params ? *params : TextMap(), {}, {} });
        return m_script.handlesChange;
    }
    bool UndoWindow(TextMap& params) override
    {
        Record({ m_name, L"UndoWindow", {}, params, {}, {} });
        return m_script.handlesUndo;
    }
    bool RedoWindow(TextMap& params) override
    {
        Record({ m_name, L"RedoWindow", {}, params, {}, {} });
        return m_script.handlesRedo;
    }
    void SetPersistentDataID(std::wstring id) override
    {
        Record({ m_name, L"SetPersistentDataID", id, {}, {}, {} });
        ContentWindow::SetPersistentDataID(std::move(id));
    }
    void SetTransientDataID(std::wstring id) override
    {
        Record({ m_name, L"SetTransientDataID", id, {}, {}, {} });
        ContentWindow::SetTransientDataID(std::move(id));
    }
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override
    {
        // Taken before the "SaveParam" write, so the entry shows the persistent data as the
        // command found it, without persistentOnSave's members.
        Record({ m_name, L"DoCommand", command, params, PersistentData(), {} });
        if (command == L"SaveParam") WriteMembers(GetPersistentDataUnit(0), m_script.persistentOnSave);
        // Any command gets a non-null pointer to an empty string.
        return std::make_shared<std::wstring>();
    }
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t first, std::int32_t x, std::int32_t y,
                                        const MenuRows& rows) override
    {
        Record({ m_name, L"BuildMenu", {}, {}, {}, { first, x, y, static_cast<long>(rows.size()) } });
        if (m_script.menuItems.empty()) return nullptr;
        // The caller's rows are copied, not changed. An item's id uses the row count before its
        // own row is added, which keeps id minus first equal to the row's index: with first 5000
        // and two rows handed in, items A and B get ids 5002 and 5003 and rows 2 and 3.
        auto added = std::make_shared<MenuRows>(rows);
        for (const std::wstring& item : m_script.menuItems) {
            ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(first) + added->size(), item.c_str());
            added->push_back({ { L"Identity", item } });
        }
        return added;
    }
    int OnMenuCommand(TextMap row, std::int32_t value) override
    {
        Record({ m_name, L"OnMenuCommand", {}, row, {}, { value } });
        return m_script.menuAnswer;
    }
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // wParam and lParam are noted only as 1 or 0 for set or not, since they can be pointers,
        // whose values would differ from run to run.
        Record({ m_name, L"OnMsg", {}, {}, {}, { static_cast<long>(message), static_cast<long>(wParam != 0), static_cast<long>(lParam != 0) } });
        // The sender must pass a live std::wstring with this message, as its content is
        // overwritten in place. With a zero wParam or an empty stockText nothing is written.
        if (message == 10057 && wParam && !m_script.stockText.empty())
            *reinterpret_cast<std::wstring*>(wParam) = m_script.stockText;
        return 1;
    }
    bool GetParam(Json::Value& param) override
    {
        param = m_script.param;
        // Indexing turns a null value into an object, so an unscripted window answers just its
        // type. A "WindowType" in the script is overwritten, and a scripted array or plain value
        // is returned unchanged.
        if (param.isNull() || param.isObject()) param[L"WindowType"] = GetType();
        return true;
    }

protected:
    void Record(WindowCall call) { TheKit().Record(std::move(call)); }
    const WindowScript& Script() const { return m_script; }

private:
    // A missing key reads as an empty string, the same as a key with an empty value.
    std::wstring Param(const wchar_t* key) const
    {
        const auto found = m_params.find(key);
        return found == m_params.end() ? std::wstring() : found->second;
    }
    Json::Value PersistentData()
    {
        const auto unit = GetPersistentDataUnit(0);
        return unit ? unit->GetData() : Json::Value();
    }
    void MakeOwnWindow()
    {
        // The page handle arrives as decimal text. Missing or non-numeric text gives 0, which is
        // no window, and the function then leaves m_own and m_edit null.
        const HWND page(static_cast<std::uint32_t>(_wtoi(Param(L"PageHwnd").c_str())));
        if (!::IsWindow(page)) return;
        // Made hidden and with no size, so it appears only after both Show(true) and a Move. Its
        // text is the window's journal name, by which it can be told from its siblings.
        m_own = ::CreateWindowExW(0, L"Static", m_name.c_str(), WS_CHILD, 0, 0, 0, 0, page, HMENU(), HINSTANCE(), nullptr);
        if (m_script.withEdit && m_own)
            m_edit = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, m_own, HMENU(), HINSTANCE(), nullptr);
    }

    const std::wstring m_name;
    const WindowScript m_script;
    const TextMap m_params;
    HWND m_own;
    HWND m_edit;
    RECT m_rect {};
};

// Do2I sits in a class of its own because callers look for it by dynamic_cast: a window scripted
// withoutCommands must lack the base altogether, which a flag could not achieve.
class CommandWindow : public RecordingWindow, public Veko::Interface::Do2I {
public:
    using RecordingWindow::RecordingWindow;

    Json::Value Do(const Json::Value& input) override
    {
        // The input is stored in the entry's json; the answer is the script's doAnswer, null by
        // default.
        Record({ GetName(), L"Do", {}, {}, input, {} });
        return Script().doAnswer;
    }
};

class Provider : public Veko::Interface::ContentWindowProviderI {
public:
    Handle<ContentWindowI> CreateContentWindow(const std::wstring& type, Veko::Interface::ContentWindowParams& params) override
    {
        // An unknown type, like a refused one, gives an empty handle. These checks and the throw
        // come before any window is built, so they use up no number and leave no journal entry. If
        // a script sets both refuses and throws, refusing wins.
        if (!TheKit().Knows(type)) return {};
        const WindowScript script = TheKit().ScriptOf(type);
        if (script.refuses) return {};
        if (script.throws) throw std::runtime_error("the test provider was told to fail");
        if (script.withoutCommands) return Handle<ContentWindowI>(new RecordingWindow(type, script, params));
        return Handle<ContentWindowI>(new CommandWindow(type, script, params));
    }
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetContentWindowTypes() override
    {
        auto rows = std::make_shared<Veko::Interface::ContentWindowTypes>();
        // GetTypes has released the lock by the time ScriptOf takes it for each row. Types
        // scripted to refuse or throw are listed too.
        for (const std::wstring& type : TheKit().GetTypes())
            rows->push_back({ { L"Type", type }, { L"Name", type }, { L"Public", TheKit().ScriptOf(type).publicFlag }, { L"MenuName", type } });
        return rows;
    }
};

// Defined down here because creating a Provider needs its complete class. Creation happens under
// the lock, which works because constructing a Provider doesn't call back into the kit.
Handle<Veko::Interface::ContentWindowProviderI> Kit::GetProvider()
{
    std::lock_guard lock(m_lock);
    if (!m_provider) m_provider = Handle<Veko::Interface::ContentWindowProviderI>(new Provider);
    return m_provider;
}

Kit& TheKit()
{
    // Lives as long as the library; windows may outlast a component.
    static Kit* const kit = [] {
        // A function-local static, so the kit is built once, on first use, even if threads race.
        // It is marked before the pointer gets out, so nobody can take a Handle to an unmarked
        // kit.
        auto* made = new Kit;
        made->SetNoDelete(true);
        return made;
    }();
    return *kit;
}

class TestWindowsComponent : public Veko::Kernel::Component {
public:
    using Component::Component;

    bool Start() override
    {
        // Without the service nothing is registered, yet Start still reports success; the missing
        // provider then shows only when a window is asked for.
        if (const auto windows = Service()) windows->RegisterProvider(TheKit().GetProvider());
        return true;
    }
    bool Stop() override
    {
        if (const auto windows = Service()) windows->UnregisterProvider(TheKit().GetProvider());
        return true;
    }

private:
    // Looked up afresh on each call instead of being held, so Stop copes with a service that has
    // gone since Start.
    static Handle<Veko::Interface::ContentWindowSvcI> Service()
    {
        return Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    }
};

}  // namespace

VEKO_EXPORT_COMPONENT(TestWindowsComponent)

extern "C" __attribute__((visibility("default"))) Veko::Utility::Shared* FrameTestWindowKit()
{
    // The Kit class is local to this file, so callers get its Shared base and reach TestWindowKitI
    // from there by dynamic_cast.
    return static_cast<frametest::TestWindowKitI*>(&TheKit());
}
