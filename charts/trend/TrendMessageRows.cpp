// The chart's element messages that the content window and the quote subscriber send.
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendQuoteSubscriber.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "platform/crt.h"
#include "platform/format.h"

int CTrendGraph::OnMsg(UINT command, void*, WPARAM wParam, LPARAM lParam)
{
    switch (command) {
    case 1026: RefreshReference(); break;
    case 1027: RestoreParams(); break;
    case 1028: SaveParams(); break;
    case 1032:
        if (!m_subscriber) break;
        if (wParam) {
            m_subscriber->Subscribe();
            Invalidate();
        } else {
            m_subscriber->Unsubscribe();
        }
        break;
    case 10000:
        // A pane of a multi window follows its window, not its page record.
        if (wParam && m_multiKind == 0) RestoreParams();
        break;
    case 1029:
    case 1030:
    case 1031:
    case 9999:
    case 10021:
    case 10022:
    case 10060:
    case 10061: OnFollowingMsg(command, wParam, lParam); break;
    default: break;
    }
    return 1;
}
