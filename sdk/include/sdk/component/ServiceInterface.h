// Services: every service object derives from ServiceInterface, named
// "Veko.Platform.Service." followed by its short name, with version 1. The API registry enters
// it in the container under its name and under its full name (name, ".", version).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sdk/core/Shared.h"

namespace Veko::Interface {

// The base of every service interface. The slot order is shared by every library: never reorder.
class ServiceInterfaceI : public virtual Utility::Shared {
public:
    virtual std::wstring GetName() = 0;
    // The name, ".", and the version in decimal.
    virtual std::wstring GetFullName() = 0;
    virtual std::int32_t GetVersion() = 0;
    virtual std::map<std::wstring, std::wstring> GetProperties() = 0;
    // Called by the owning component right after creating the service, and after
    // unregistering it; the base does nothing.
    virtual void OnStart() = 0;
    virtual void OnStop() = 0;
};

}  // namespace Veko::Interface

namespace Veko::Kernel {

// A virtual base, so that a service implementing an interface derived from ServiceInterfaceI
// has one ServiceInterfaceI, implemented here.
class ServiceInterface : public virtual Interface::ServiceInterfaceI {
public:
    ServiceInterface(std::wstring name, std::int32_t version);
    // Signals the process's named event of the name (without the version), when one exists,
    // so that a waiter learns that the service is gone.
    ~ServiceInterface() override;

    std::wstring GetName() override;
    std::wstring GetFullName() override;
    std::int32_t GetVersion() override;
    // What MakeProperties answers.
    std::map<std::wstring, std::wstring> GetProperties() override;
    void OnStart() override;
    void OnStop() override;

    // Empty unless the service has properties of its own.
    virtual std::map<std::wstring, std::wstring> MakeProperties();

private:
    const std::wstring m_name;
    const std::int32_t m_version;
};

}  // namespace Veko::Kernel
