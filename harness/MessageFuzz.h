#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class SimHost;

// The server messages (category 2700) the loaded modules subscribed to,
// ascending; a row that takes any message adds no id.
std::vector<int> SubscribedMessageIds(const SimHost& host);

// A fuzz input: its first two bytes (little-endian) name the message, the
// rest is the body. An id nobody subscribed to is folded onto the subscribed
// ones, so that seeds keep their message as modules land and no input is
// wasted.
//
// An id nobody subscribed to may carry two flags above the message's
// fourteen bits. The top bit (0x8000) first shortens one of the host's data
// tables (HostTables): the third byte picks the table (modulo their count),
// the fourth cuts its records to that many 256ths of their size; the body
// follows. The next bit (0x4000) gives the message event a first parameter
// of 1 instead of 0 (a text command's, an award query's). Ids of real
// messages stay below both bits, so inputs written before keep their
// meaning.
int PickMessageId(const std::vector<int>& ids, const uint8_t* pData, size_t nSize);

// Delivers the input as a server message with its real length, then runs one
// frame; false when no module subscribes to any message. A non-zero nFixedId
// takes the place of the message the first two bytes name.
bool DeliverFuzzInput(SimHost& host, const uint8_t* pData, size_t nSize, int nFixedId = 0);

// The message NIMBRA_FUZZ_MESSAGE names (scripts/fuzz --message N), or 0.
int FixedFuzzMessage();
// Writes the message into an input's first two bytes, keeping its flag bits,
// so that an input found for one message replays as that message; the
// input's new size.
size_t StampFuzzMessage(int nMsgId, uint8_t* pData, size_t nSize, size_t nMaxSize);
