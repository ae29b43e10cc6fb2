#include "hostsim/DeliveryLine.h"

std::string DeliveryLine(const stEvent& event, const std::vector<std::string>& reached)
{
    std::string strLine = "deliver ";
    if (event.nCategory == kEvtCatServerMsg) {
        strLine += "message " + std::to_string(event.nEventId) + " (" + std::to_string(event.nBodyLen) + " bytes)";
    } else {
        strLine += "event " + std::to_string(event.nCategory) + " " + std::to_string(event.nEventId);
        for (intptr_t v : {event.nParam1, event.nParam2, event.nParam3, event.nParam4})
            strLine += " " + std::to_string(v);
    }
    strLine += " to ";
    if (reached.empty())
        return strLine + "nobody";
    for (size_t i = 0; i < reached.size(); ++i)
        strLine += (i == 0 ? "" : ", ") + reached[i];
    return strLine;
}
