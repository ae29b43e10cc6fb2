/*
 * Builds the host data the title tests need: raw title and level records at fixed byte offsets,
 * and the message 108 bodies for the full list, a gain, a loss and a wear. TitleHostTest registers
 * records with the host's record loader, sends messages through the host, and reads back fired UI
 * events and host events in category 5100. AttrListHex reads an attribute list that the module
 * hands to the host by address.
 */
#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>
#include "Velmark/BodyBuilder.h"
#include "Velmark/VelmarkFixture.h"

constexpr int64_t k0719At10 = 1342663200;  // 2012-07-19 10:00:00 local standard time (UTC+8)
constexpr int64_t kOneDay = 86400;
// Records are registered under these names, at 1234 bytes per title record and 30 per level
// record.
inline const char kTitleTableName[] = "ResBin\\Title\\title_config.bin";
inline const char kLevelTableName[] = "ResBin\\Title\\title_level.bin";

using AttrEntries = std::array<std::pair<int, int>, 3>;  // (type, value); type 0 is an empty entry

// A record of the host's title table.
struct TitleConfig
{
    // Every field except nId has a default, so designated initialisers set only what a test needs.
    int nId;
    int nListed = 1;
    int nCategory = 1;
    int nMode = 0;
    const char* szFrom = "";
    const char* szTo = "";
    int nAvailable = 1;
    int nPoints = 10;
    const char* szName = "";
    const char* szDisplay = "";
    AttrEntries attrs{};
    int nPicture = 0;
    const char* szFirst = "";
    const char* szSecond = "";
    int nShowProgress = 0;
    int nDenominator = 0;
    int nDuration = 0;
};

// Writes each entry 8 bytes apart, starting at nFirst + 4: the type as one byte, then the value as
// 16 bits two bytes later. Types above 255 and values above 65535 are therefore cut.
inline void PutAttrs(BodyBuilder& record, size_t nFirst, const AttrEntries& attrs)
{
    for (size_t k = 0; k < attrs.size(); ++k)
        record.U8(nFirst + 4 + 8 * k, static_cast<uint8_t>(attrs[k].first)).U16(nFirst + 6 + 8 * k, static_cast<uint16_t>(attrs[k].second));
}

inline std::vector<uint8_t> MakeRecord(const TitleConfig& c)
{
    // Offsets: id 0, listed 2, available 3, from text 4, mode 52, duration 53, to text 57,
    // category 109, picture 110, name 114, first text 146, second text 658. Attributes sit at 1170
    // (entries at 1174, 1182 and 1190), then points 1194, display 1197, progress 1229, and the
    // denominator from 1230 through 1233.
    BodyBuilder record(1234);
    record.U16(0, static_cast<uint16_t>(c.nId)).U8(2, static_cast<uint8_t>(c.nListed)).U8(3, static_cast<uint8_t>(c.nAvailable));
    record.Text(4, c.szFrom).U8(52, static_cast<uint8_t>(c.nMode)).I32(53, c.nDuration).Text(57, c.szTo);
    record.U8(109, static_cast<uint8_t>(c.nCategory)).I32(110, c.nPicture).Text(114, c.szName);
    record.Text(146, c.szFirst).Text(658, c.szSecond);
    PutAttrs(record, 1170, c.attrs);
    record.U16(1194, static_cast<uint16_t>(c.nPoints)).Text(1197, c.szDisplay);
    record.U8(1229, static_cast<uint8_t>(c.nShowProgress)).I32(1230, c.nDenominator);
    return record.Bytes();
}

// A record of the host's title level table.
inline std::vector<uint8_t> MakeLevel(int nLevel, int nThreshold, const AttrEntries& attrs = {})
{
    // Level 0, threshold 2, then entries at 10, 18 and 26, whose values end at byte 30.
    BodyBuilder record(30);
    record.U16(0, static_cast<uint16_t>(nLevel)).I32(2, nThreshold);
    PutAttrs(record, 6, attrs);
    return record.Bytes();
}

// The title tab driven through message 108, with its tables in the host.
class TitleHostTest : public VelmarkHostTest
{
protected:
    struct Owned
    {
        int nId;
        int nGainTime;
    };

    void AddTitle(const TitleConfig& c) { host.recordLoader.AddRecord(kTitleTableName, 1234, MakeRecord(c)); }
    void AddLevel(int nLevel, int nThreshold, const AttrEntries& attrs = {})
    {
        host.recordLoader.AddRecord(kLevelTableName, 30, MakeLevel(nLevel, nThreshold, attrs));
    }
    CTitle& Tab() { return Module().GetTitleTab(); }

    // Subtype 1 at offset 2, the worn id at 6, the owned count at 12, and 6-byte owned entries
    // (id, gain time) from 16. The level sits at 3050, making 3051 bytes in all.
    void FullList(int nWorn, const std::vector<Owned>& owned, int nLevel = 0)
    {
        BodyBuilder body(3051);
        body.I32(2, 1).U16(6, static_cast<uint16_t>(nWorn)).I32(12, static_cast<int32_t>(owned.size())).U8(3050, static_cast<uint8_t>(nLevel));
        for (size_t i = 0; i < owned.size(); ++i)
            body.U16(16 + 6 * i, static_cast<uint16_t>(owned[i].nId)).I32(18 + 6 * i, owned[i].nGainTime);
        host.Message(108, body.Bytes());
    }
    // A gain is subtype 3, with the id at 6, the gain time at 10 and the level at 14.
    void Gain(int nId, int nGainTime, int nLevel)
    {
        host.Message(108, BodyBuilder(15).I32(2, 3).I32(6, nId).I32(10, nGainTime).U8(14, static_cast<uint8_t>(nLevel)).Bytes());
    }
    // A loss is subtype 4, with the id at 6 and the level at 14 but no time.
    void Lose(int nId, int nLevel)
    {
        host.Message(108, BodyBuilder(15).I32(2, 4).I32(6, nId).U8(14, static_cast<uint8_t>(nLevel)).Bytes());
    }
    // A wear is subtype 2, with the id at 6.
    void Wear(int nId) { host.Message(108, BodyBuilder(10).I32(2, 2).I32(6, nId).Bytes()); }

    // The ids of the UI events fired so far, in order.
    std::vector<int> UIIds() const
    {
        std::vector<int> ids;
        for (const FiredUIEvent& event : host.recorder.ui)
            ids.push_back(event.nId);
        return ids;
    }
    // The host events the module raised in category 5100.
    std::vector<RaisedEvent> AttrPosts() const
    {
        // Keeps the raised order, dropping other categories.
        std::vector<RaisedEvent> posts;
        for (const RaisedEvent& event : host.recorder.raised)
            if (event.nCategory == 5100)
                posts.push_back(event);
        return posts;
    }
};

// An attribute list the host reads: its head and the entries in use, as hex.
inline std::string AttrListHex(intptr_t nList)
{
    // The count comes from bytes 2 and 3, so a count of 3 reads 4 + 7 × 3 = 25 bytes.
    const auto* pList = reinterpret_cast<const uint8_t*>(nList);
    const size_t nCount = static_cast<size_t>(pList[2] | pList[3] << 8);
    return HexBytes(pList, 4 + 7 * nCount);
}
