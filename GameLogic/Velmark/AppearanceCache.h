#pragma once
#include <array>
#include <cstdint>
#include <map>
#include "GameLogic/Shared/BodyReader.h"

class IAvatar;
class IInfoSystem;
class IKernel;
class ILoginMgr;
class IRemindSystem;
class IUIWindow;
struct stCustomBufferItem;

// A character's appearance as the server sends it, kept byte for byte.
constexpr size_t kAppearanceRecordSize = 106;

struct stAppearanceEntry
{
    int32_t nAvatarId = -1;
    uint32_t nLastTick = 0;       // the figure's last animation step; 0 before its first draw
    // The record's GID field doubles as the request state until the record arrives.
    std::array<uint8_t, kAppearanceRecordSize> record{};
};

// The appearance records of ranked characters, the host figures dressed from
// them, and the drawing of the selected figure into custom buffer 109.
// Messages: 163, handed over by CVelmark through CRankingLogic: appearance_reply, then its
//   records appearance_record (AppearanceCache.cpp).
class CAppearanceCache
{
public:
    static constexpr int kBatchSize = 20;
    static constexpr size_t kMaxEntries = 50;
    static constexpr int kFigureWidget = 109;

    ~CAppearanceCache();

    void Bind(IKernel* pKernel, ILoginMgr* pLoginMgr, IRemindSystem* pRemindSystem, IInfoSystem* pInfoSystem);
    // Marks the GID wanted; a cache above its size is emptied first.
    void Queue(int64_t nGid);
    // Message 163 request: asks for up to twenty wanted records, smallest GIDs first.
    void SendRequest();
    // Message 163 reply: stores the records and dresses their figures.
    int OnReply(const stEvent* pEvent);
    // Destroys every figure and empties the cache.
    void Purge();
    // 0 for another widget, else 1.
    int DrawCustomBuffer(IUIWindow* pWindow, const stCustomBufferItem* pItem);

    // The entry of a GID, or null.
    const stAppearanceEntry* Find(int64_t nGid) const;
    size_t Size() const { return m_Entries.size(); }

private:
    void OnRecord(const BodyReader& record);
    void DressFigure(IAvatar& figure, const BodyReader& record);
    int PickFrame(IAvatar& figure, int nAction, uint32_t uNow, int32_t nElapsed);
    template <class... Args>
    void Print(const char* szFormat, Args... args) const;

    IKernel* m_pKernel = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IInfoSystem* m_pInfoSystem = nullptr;
    // Keyed unsigned so the batches go out in the server's GID order.
    std::map<uint64_t, stAppearanceEntry> m_Entries;
    // The start of the action cycle all figures share; set on the first draw.
    uint32_t m_uAvatarBaseTick = 0;
    bool m_bBaseTickSet = false;
};
