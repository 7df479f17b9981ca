// LinkProbe [configuration folder]: without an argument, the installation's "Cfg" folder.
#include "LinkProbe.h"

#include "platform/codec.h"
#include "platform/paths.h"

int main(int argc, char** argv)
{
    const std::wstring cfgFolder = argc > 1 ? platform::Utf8ToWide(argv[1]) : platform::GetCfgFolder();
    return linkprobe::ProbeServerLists(cfgFolder) < 0 ? 1 : 0;
}
