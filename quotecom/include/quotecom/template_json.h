// The JSON form of packet templates, as the parser registry and the decoders hand them on.
//
// {"Name", "ID", "Version", "Mask", "Comment", "Items": [scalar {"Name", "Type", "ID",
// "Comment"} or array {"Name", "Type": 8 or 9, "Mask", "Items": [{"Type", "ID", "Comment"}]}]}
#pragma once

#include "quotecom/packet_template.h"
#include "sdk/json/value.h"

namespace Veko::QuoteCom {

Json::Value TemplateToJson(const PacketTemplate& packetTemplate);

// Reads what the walk needs with its defaults: a "Mask" that is not a boolean is true; a
// "Type" or "ID" that is not an integer within 32 bits is 0; a "Name" that is not a string is
// empty; "Items" that are not an array are none.
PacketTemplate TemplateFromJson(const Json::Value& value);

}  // namespace Veko::QuoteCom
