/*
 * Binds each payload to a fixed message id; the two Post functions move their payload, while the
 * Send function passes its own as an lvalue.
 */
#include "sdk/ui/FixedMessages.h"

#include <utility>

#include "sdk/component/MsgCenterAccess.h"

void PostMsg10000435(Json::Value payload)
{
    PostJsonMsgMove(MsgStopPriceModeChanged, std::move(payload));
}

void PostMsg58007104(Json::Value payload)
{
    PostJsonMsgMove(MsgCloudBlocksStored, std::move(payload));
}

void SendMsg10000429(Json::Value payload)
{
    SendJsonMsg(MsgFunctionHostClosing, payload);
}
