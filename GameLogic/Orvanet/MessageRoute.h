#pragma once
#include <cstddef>

// One route of a server message: the key byte (or id) and the member's handler.
template <class Handler>
struct MessageRoute
{
    int nKey;
    Handler pfn;
};

template <class Handler, size_t N>
const MessageRoute<Handler>* FindMessageRoute(const MessageRoute<Handler> (&routes)[N], int nKey)
{
    for (const MessageRoute<Handler>& route : routes)
        if (route.nKey == nKey)
            return &route;
    return nullptr;
}
