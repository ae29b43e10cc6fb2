/*
 * Builds the verbose line for one delivery. A server message shows its id and body length. Any
 * other event shows its category, its id and four parameters: plain numbers, or formatted by
 * EventParamText when a module raised it. Reached modules are joined with commas; for example,
 * category 3, id 7, zero parameters reaching A and B gives "deliver event 3 7 0 0 0 0 to A, B".
 */
#include "hostsim/DeliveryLine.h"

#include "hostsim/EventParamText.h"

std::string DeliveryLine(const stEvent& event, const std::vector<std::string>& reached, bool bRaisedByModule)
{
    // appended piece by piece: GCC 12 takes "x" + std::to_string(n) for an overlapping copy
    std::string strLine = "deliver ";
    if (event.nCategory == kEvtCatServerMsg) {
        strLine.append("message ").append(std::to_string(event.nEventId));
        strLine.append(" (").append(std::to_string(event.nBodyLen)).append(" bytes)");
    } else {
        strLine.append("event ").append(std::to_string(event.nCategory));
        strLine.append(" ").append(std::to_string(event.nEventId));
        const intptr_t params[4] = {event.nParam1, event.nParam2, event.nParam3, event.nParam4};
        if (bRaisedByModule)
            strLine.append(EventParamText(event.nCategory, event.nEventId, params));
        else
            for (intptr_t v : params)
                strLine.append(" ").append(std::to_string(v));
    }
    strLine += " to ";
    if (reached.empty())
        return strLine + "nobody";
    for (size_t i = 0; i < reached.size(); ++i)
        strLine += (i == 0 ? "" : ", ") + reached[i];
    return strLine;
}
