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

// Message 112, the activity channel: the envelope of every reply, offsets in
// the body. Category 4 is the per-activity reply; the other categories each
// belong to one owner. What follows byte 3 depends on the category.
namespace activity_msg {
constexpr size_t kCategory = 0;      // u8: reply category
constexpr size_t kResult = 1;        // i16: 0 ok, else a tip string id (some owners take -1 as ok)
constexpr size_t kCategoryData = 3;  // categories other than 4: the category's data
constexpr size_t kCounterKind = 3;   // u8 (category 19): which counter the reply is for
constexpr size_t kActivityId = 3;    // u16 (category 4): the activity the reply is for
constexpr size_t kData = 5;          // category 4: the activity's data, its operation byte first
}  // namespace activity_msg

// Message 43, the instance channel: the envelope of every reply, offsets in the body.
namespace pworld_msg {
constexpr size_t kResult = 0;  // i16: 0 ok, else a tip string id
constexpr size_t kType = 2;    // u8: reply type; with kResult not 0, the type of what failed
constexpr size_t kData = 3;    // the type's data
constexpr size_t kFailedName = 11;  // kResult not 0: whom the failure names, GBK text to the body's end; may be empty
}  // namespace pworld_msg

// Message 32, kind 27: a system tip record, as its owners are given it;
// offsets from the record's start (body byte 47 of the message).
namespace system_tip_record {
constexpr size_t kTipId = 0;  // i32: the tip's string id; its values follow
constexpr size_t kText = 6;   // text up to a zero byte or the record's end
}  // namespace system_tip_record
