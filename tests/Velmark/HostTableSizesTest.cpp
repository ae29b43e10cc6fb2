// The module's record files, each cut to the bytes of a record that its
// reader needs and to one byte less: the first keeps the feature, the second
// counts as no file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "GameLogic/Velmark/Velmark.h"
#include "Velmark/TitleFixture.h"

namespace {

struct stLookUp
{
    const char* szReader;
    const char* szPath;
    size_t nMinimum;                  // the bytes of a record the reader needs
    void (*pfnGive)(SimHost& host);   // the file as a data file of longer records holds it
    bool (*pfnShows)(SimHost& host);  // drives the feature: whether it shows
};

const stLookUp kLookUps[] = {
    {"title texts", kTitleTableName, 1234,
     [](SimHost& host) {
         host.recordLoader.AddRecord(kTitleTableName, 1300, MakeRecord({.nId = 7, .szDisplay = "shown", .nDenominator = 5}));
     },
     [](SimHost&) { return std::string(CVelmark::GetSingletonPtr()->GetTitleDesc(7)) == "shown"; }},
    {"title level attributes", kLevelTableName, 30,
     [](SimHost& host) { host.recordLoader.AddRecord(kLevelTableName, 40, MakeLevel(1, 0, {{{0, 0}, {0, 0}, {6, 30}}})); },
     [](SimHost& host) {
         host.Message(108, BodyBuilder(3051).I32(2, 1).U8(3050, 1).Bytes());  // the full list: level 1
         for (const FiredUIEvent& event : host.recorder.ui)
             if (event.nId == 242)  // the totals with the level bonus text
                 return event.strText.find("'法力上限 +30") != std::string::npos;
         return false;
     }},
};

bool ShowsWithRecordsOf(const stLookUp& lookUp, size_t nRecordSize)
{
    ScopedWorkDir dir;
    auto pHost = std::make_unique<SimHost>();
    SimHost& host = *pHost;
    lookUp.pfnGive(host);
    host.recordLoader.Shorten(lookUp.szPath, nRecordSize);
    host.Init(host.Load(&CreateVelmarkModule, "Velmark"));
    const bool bShows = lookUp.pfnShows(host);
    host.ReleaseAll();
    return bShows;
}

TEST(VelmarkHostTableSizesTest, EveryFileWithTheRecordsItsReaderNeedsKeepsItsFeatureAndOneByteLessHasNone)
{
    for (const stLookUp& lookUp : kLookUps) {
        SCOPED_TRACE(testing::Message() << lookUp.szReader << ", " << lookUp.nMinimum << " bytes");
        EXPECT_TRUE(ShowsWithRecordsOf(lookUp, lookUp.nMinimum));
        EXPECT_FALSE(ShowsWithRecordsOf(lookUp, lookUp.nMinimum - 1));
    }
}

}  // namespace
