#include "notice/notice_server.h"

namespace sim {

int RunNoticeCommand(const std::vector<std::string>& args)
{
    return RunScenarioCommand<NoticeServer>("notice", args);
}

}  // namespace sim
