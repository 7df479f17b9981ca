// The option service of the run, over the user folder's "UICfg/GlobalOptions.json" and the
// installation's shipped one, registered beside the user service for the process's life. Its
// OnStart reads both files again.
#pragma once

#include "options/GlobalOptionSvc.h"
#include "user_folder.h"

namespace fuzzsupport {

inline const Veko::Utility::Handle<Veko::Platform::GlobalOptionSvc>& UserOptions(UserFolder& user)
{
    static const Veko::Utility::Handle<Veko::Platform::GlobalOptionSvc> options = [&user] {
        Veko::Utility::Handle<Veko::Platform::GlobalOptionSvc> service(
            new Veko::Platform::GlobalOptionSvc([&user] { return platform::Utf8ToWide(user.Root().string()); }));
        user.Add(service);
        return service;
    }();
    return options;
}

}  // namespace fuzzsupport
