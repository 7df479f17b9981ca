// A trading host for the tests: registers the fronts given as arguments, calls Init twice, and
// prints the threads of the process before and after each call and the fronts in use, one line
// each, then releases the API object.
#include <dirent.h>

#include <cstdio>

#include "TraderApiObject.h"

namespace {

int ThreadCount()
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks) return -1;
    int count = 0;
    while (const dirent* entry = ::readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    ::closedir(tasks);
    return count;
}

}  // namespace

int main(int argc, char** argv)
{
    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
    if (!api) return 2;
    for (int i = 1; i < argc; ++i) api->RegisterFront(argv[i]);
    const int before = ThreadCount();
    api->Init();
    const int afterFirst = ThreadCount();
    api->Init();
    const int afterSecond = ThreadCount();
    std::printf("threads %d %d %d\n", before, afterFirst, afterSecond);
    for (const auto& front : static_cast<Veko::TraderApi::TraderApiObject*>(api)->Fronts()) {
        if (front.IsFree()) continue;
        std::printf("front %d %s %d %s %d\n", front.Scheme, front.Host, front.Port, front.ProxyHost, front.ProxyPort);
    }
    api->Release();
    std::printf("released\n");
    return 0;
}
