// Services the frame's routines call, as fakes that record what reached them (with those of the
// shared kit, support/RecordingServices.h), registered with a counting API registry in a
// container that is this library's container while the stage lives.
// The container does not run, so the getters look each service up afresh.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FreshTempPath.h"
#include "component/ComponentFakes.h"
#include "platform/paths.h"
#include "support/RecordingServices.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/LoggerMgrI.h"
#include "sdk/component/SearchUII.h"
#include "sdk/component/SysMgrServiceI.h"
#include "sdk/window/ContentWindow.h"

namespace frametest {

using Veko::Interface::InstructParams;
using Veko::Utility::Handle;

class FakeContentWindowSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::ContentWindowSvcI {
public:
    FakeContentWindowSvc() : ServiceInterface(L"Veko.Platform.Service.ContentWindowSvc", 1) {}

    Handle<Veko::Interface::ContentWindowI> active;

    Handle<Veko::Interface::ContentWindowI> GetActiveWindow() override { return active; }
    void RegisterProvider(Handle<Veko::Interface::ContentWindowProviderI>) override {}
    void UnregisterProvider(Handle<Veko::Interface::ContentWindowProviderI>) override {}
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetWindowTypes() override { return nullptr; }
    std::vector<Handle<Veko::Interface::ContentWindowI>> FindWindowsByType(const std::wstring&) override { return {}; }
    Handle<Veko::Interface::ContentWindowI> CreateContentWindow(const std::wstring&,
                                                                Veko::Interface::ContentWindowParams&) override
    {
        return {};
    }
    void SetActiveWindow(Handle<Veko::Interface::ContentWindowI>, const Veko::Interface::ContentWindowParams&) override {}
    void SetFocusWindow(Handle<Veko::Interface::ContentWindowI>, const Veko::Interface::ContentWindowParams&) override {}
    Handle<Veko::Interface::ContentWindowI> GetFocusWindow() override { return {}; }
    void SetHostWindow(Handle<Veko::Interface::ContentWindowI>, const Veko::Interface::ContentWindowParams&) override {}
    Handle<Veko::Interface::ContentWindowI> GetHostWindow() override { return {}; }
};

class FakeSysMgrSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::SysMgrServiceI {
public:
    FakeSysMgrSvc() : ServiceInterface(L"Veko.Platform.Service.SysMgrSvc", 1) {}

    Json::Value product { Json::objectValue };

    Json::Value GetSysInfo(const Json::Value&) override { return {}; }
    Json::Value GetProductInfo(const Json::Value&) override { return product; }
};

class FakeGlobalOptionSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::GlobalOptionSvcI {
public:
    FakeGlobalOptionSvc() : ServiceInterface(L"Veko.Platform.Service.GlobalOptionSvc", 1) {}

    Json::Value tree;
    bool noTree { false };

    Json::Value* GetOptionTree() override { return noTree ? nullptr : &tree; }
    Json::Value GetOptions(const Json::Value&) override { return {}; }
    Handle<Veko::CGlobalOptionDataRef> GetOptionDataRef(const Json::Value&) override { return {}; }
    void SetOptions(const Json::Value&, const Json::Value&) override {}
    const Json::Value& GetQuoteConfig() override { return Json::Value::null; }
    Json::Value GetQuoteOption(const std::wstring&) override { return {}; }
    bool GetBoolOption(const std::wstring&, bool defaultValue, const Json::Value&) override { return defaultValue; }
    int GetIntOption(const std::wstring&, int defaultValue, const Json::Value&) override { return defaultValue; }
    std::wstring GetStringOption(const std::wstring&, const std::wstring& defaultValue, const Json::Value&) override
    {
        return defaultValue;
    }
    std::vector<std::wstring> GetStringListOption(const std::wstring&, const std::vector<std::wstring>& defaultValue,
                                                  const Json::Value&) override
    {
        return defaultValue;
    }
    bool SetBoolOption(const std::wstring&, bool, const Json::Value&) override { return false; }
    bool SetIntOption(const std::wstring&, int, const Json::Value&) override { return false; }
    bool SetStringOption(const std::wstring&, const std::wstring&, const Json::Value&) override { return false; }
    bool SetStringListOption(const std::wstring&, const std::vector<std::wstring>&, const Json::Value&) override
    {
        return false;
    }
    bool Reserved14(const Json::Value&) override { return false; }
};

// What the frame wrote to its log.
struct LogLine {
    int id;
    unsigned char level;
    int tag;
    std::wstring module, text, extra;
};

class RecordingLoggerMgr : public Veko::Interface::LoggerMgrI {
public:
    std::vector<LogLine> lines;

    int CreateLogger(const Json::Value&) override { return 0; }
    void Write(int id, unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
               const std::wstring& extra) override
    {
        lines.push_back({ id, level, tag, module, text, extra });
    }
    void CloseLogger(int) override {}
    unsigned char GetLevel(int) override { return 0; }
    int NewLogId() override { return 0; }
};

// A content window with a window handle of its own choosing.
class HandleWindow : public Veko::Kernel::ContentWindow {
public:
    HWND handle;
    HWND GetHandle() const override { return handle; }
};

// Adds services to, and takes them from, a counting API registry entered in a container.
class ServiceRegistrar {
public:
    explicit ServiceRegistrar(Veko::Interface::ContainerI& container)
        : registry(new componenttest::CountingAPIMgr(container))
    {
        container.RegisterService(L"Veko.Platform.Service.APIMgr", registry);
    }

    template <class T>
    Handle<T> Add()
    {
        Handle<T> service(new T);
        registry->RegisterAPI(service);
        return service;
    }
    template <class T>
    void Remove(const Handle<T>& service)
    {
        registry->UnregisterAPI(service);
    }

    Handle<componenttest::CountingAPIMgr> registry;
};

struct FakeContainerHolder {
    Handle<componenttest::FakeContainer> container { new componenttest::FakeContainer };
};

class ServiceStage : public FakeContainerHolder, public ServiceRegistrar {
public:
    ServiceStage() : ServiceRegistrar(*container) {}

private:
    componenttest::ContainerGlobalScope m_scope { container.get() };
};

// A program folder of its own for the test's life (bin/ under a temporary root, beside Cfg/),
// with files written into the root.
class InstallRoot {
public:
    explicit InstallRoot(const std::string& name)
        : m_root(FreshTempPath(name))
    {
        std::filesystem::create_directories(m_root / "bin");
        std::filesystem::create_directories(m_root / "Cfg");
        platform::SetProgramFolderForTesting((m_root / "bin").wstring());
    }
    ~InstallRoot()
    {
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // `text` as UTF-8 with a byte-order mark, so that INI files read it as UTF-8.
    void Write(const std::string& relative, const std::string& text) const
    {
        const auto path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << text;
    }
    std::filesystem::path Root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

}  // namespace frametest
