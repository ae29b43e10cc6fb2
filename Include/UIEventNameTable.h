#pragma once

// One UI event: its id and the name of the script handler the host calls.
struct stUIEventName
{
    int nId;
    const char* strName;
};

// Every UI event the modules fire, in the scripts' order (502 stands twice,
// 512 has no row).
extern const stUIEventName UIEventNameTable[579];
