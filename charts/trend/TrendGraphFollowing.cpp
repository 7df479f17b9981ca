// Which contract, which day and which overlays the chart shows.
#include "charts/trend/TrendGraph.h"

bool CTrendGraph::OnFollowingMsg(UINT command, WPARAM, LPARAM)
{
    switch (command) {
    case 1029:
    case 1030:
    case 1031:
    case 9999:
    case 10021:
    case 10022:
    case 10060:
    case 10061: return true;
    default: return false;
    }
}
