#include "push/push_server.h"

namespace sim {

int RunPushCommand(const std::vector<std::string>& args)
{
    return RunScenarioCommand<PushServer>("push", args);
}

}  // namespace sim
