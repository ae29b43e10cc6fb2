/*
 * Tests the title parts that work without messages: the time-window check and record validity read
 * against the server clock, the catalogue built at load, and names and display texts read from
 * fixed fields. It also tests the counting, sorting and look-ups of stTitleLists. Some tests load
 * the module and read its tables through Tab() and Module(), while others build an stTitleLists on
 * the stack and call it alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "HostFace.h"
#include "Velmark/TitleFixture.h"

namespace {

class TitleTabTest : public TitleHostTest
{
protected:
    // This is the clock the window checks read: the sync module's ISync face, which
    // host.SetServerTime moves.
    ISync* Sync() { return HostFace<ISync>(host.sync.AsModule()); }

    std::vector<int> Ids(stTitleLists& family, int nCategory)
    {
        // Gathers the ids of one category in list order, read by index up to ListSize.
        std::vector<int> ids;
        for (int i = 0; i < family.ListSize(nCategory); ++i)
            ids.push_back(family.IdAt(nCategory, i));
        return ids;
    }
};

TEST_F(TitleTabTest, ATimeWindowIsClosedAtItsStartAndOpenAtItsEnd)
{
    // The start second counts and the end second does not, so a one-day window is valid from
    // k0719At10 through k0719At10 + kOneDay − 1.
    const struct { const char* szFrom; const char* szTo; int64_t nNow; bool bValid; } kCases[] = {
        {"2012-07-19 10:00:00", "2012-07-20 10:00:00", k0719At10, true},
        {"2012-07-19 10:00:00", "2012-07-20 10:00:00", k0719At10 - 1, false},
        {"2012-07-19 10:00:00", "2012-07-20 10:00:00", k0719At10 + kOneDay - 1, true},
        {"2012-07-19 10:00:00", "2012-07-20 10:00:00", k0719At10 + kOneDay, false},
        {"2012-07-19 10:00:00", "2012-07-18 10:00:00", k0719At10, true},        // end before start: only the start second
        {"2012-07-19 10:00:00", "2012-07-18 10:00:00", k0719At10 + 1, false},
        {"2012-07-19 10:00:", "2012-07-20 10:00:00", k0719At10, true},           // 17 characters: the second reads 0
        {"2012-07-19 10:00", "2012-07-20 10:00:00", k0719At10, false},           // too short to hold a time
        {"", "2012-07-20 10:00:00", k0719At10, false},
        {"2012-07-19 10:00:00", "", k0719At10 + 5, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.szFrom << " / " << c.szTo << " at " << c.nNow);
        host.SetServerTime(c.nNow);
        EXPECT_EQ(IsInTimeWindow(c.szFrom, c.szTo, Sync()), c.bValid);
    }
    // Without a clock no window is open.
    EXPECT_FALSE(IsInTimeWindow("2012-07-19 10:00:00", "2012-07-20 10:00:00", nullptr));
}

// The time zone of the process for the lifetime of the object.
class ScopedTimeZone
{
public:
    // Saves TZ if it is set, then sets the new zone. tzset makes the C library's local-time
    // conversions read it.
    explicit ScopedTimeZone(const char* szZone)
    {
        if (const char* szOld = std::getenv("TZ"))
            m_strOld = szOld;
        setenv("TZ", szZone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        // Puts back the saved zone and calls tzset again, so later tests convert with it.
        setenv("TZ", m_strOld.c_str(), 1);
        tzset();
    }

private:
    // Holds TZ as it was before construction, or an empty string if TZ was unset.
    std::string m_strOld;
};

TEST_F(TitleTabTest, AWindowIsReadInLocalStandardTimeEvenWhileDaylightSavingRuns)
{
    // A US eastern zone whose summer time runs from the second Sunday of March to the first Sunday
    // of November, so July 19 falls in summer time.
    const ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    constexpr int64_t k0719At10Standard = 1342710000;  // 2012-07-19 10:00:00 at UTC-5, 11:00:00 by the summer clock
    // The 10:00 to 11:00 window is valid for exactly 3600 seconds from k0719At10Standard. Read by
    // the summer clock it would open 3600 seconds earlier, and the first case would then be true.
    const struct { int64_t nNow; bool bValid; } kCases[] = {
        {k0719At10Standard - 1, false},
        {k0719At10Standard, true},
        {k0719At10Standard + 3599, true},
        {k0719At10Standard + 3600, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nNow);
        host.SetServerTime(c.nNow);
        EXPECT_EQ(IsInTimeWindow("2012-07-19 10:00:00", "2012-07-19 11:00:00", Sync()), c.bValid);
    }
}

TEST_F(TitleTabTest, ValidityFollowsTheAvailableByteAndTheMode)
{
    // Two days after 07-19 10:00, a window that ended on 07-20 is over and one that ends in 2013
    // is not.
    host.SetServerTime(k0719At10 + 2 * kOneDay);
    const struct { TitleConfig config; bool bValid; } kCases[] = {
        {{.nId = 1}, true},
        {{.nId = 2, .nMode = 2}, true},                    // a duration never ends validity
        {{.nId = 3, .nAvailable = 0}, false},
        {{.nId = 4, .nMode = 1, .szFrom = "2012-07-19 10:00:00", .szTo = "2012-07-20 10:00:00"}, false},
        {{.nId = 5, .nMode = 1, .szFrom = "2012-07-19 10:00:00", .szTo = "2013-01-01 00:00:00"}, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.config.nId);
        // MakeRecord builds a table record in its byte layout, and a null record is never valid.
        EXPECT_EQ(IsTitleValidNow(MakeRecord(c.config).data(), Sync()), c.bValid);
    }
    EXPECT_FALSE(IsTitleValidNow(nullptr, Sync()));
}

TEST_F(TitleTabTest, TheCatalogueListsTheTablesListedTitlesByCategoryJudgedAtInit)
{
    // Validity is judged once, at Load, against this server time.
    host.SetServerTime(k0719At10 + 2 * kOneDay);
    AddTitle({.nId = 10, .nCategory = 0});
    AddTitle({.nId = 11, .nCategory = 2, .nPoints = 30});
    AddTitle({.nId = 12, .nListed = 0, .nCategory = 2});
    AddTitle({.nId = 13, .nCategory = 2, .nMode = 1, .szFrom = "2012-07-19 10:00:00", .szTo = "2012-07-20 10:00:00"});
    AddTitle({.nId = 14, .nCategory = 6});
    AddTitle({.nId = 15, .nCategory = 5});
    Load();

    // Title 12 is not listed and appears nowhere. Title 13 is listed though its window has closed,
    // so category 2 holds 11 and 13, with one of them invalid.
    stTitleLists& catalogue = Tab().Catalogue();
    EXPECT_EQ(Ids(catalogue, 0), std::vector<int>{10});
    EXPECT_EQ(Ids(catalogue, 2), (std::vector<int>{11, 13}));
    EXPECT_EQ(Ids(catalogue, 5), std::vector<int>{15});
    EXPECT_EQ(catalogue.GetCount(2), 2);
    EXPECT_EQ(catalogue.CountInvalid(2), 1);
    EXPECT_TRUE(catalogue.IsInvalidIn(2, 13));
    EXPECT_EQ(catalogue.PointsIn(11, 0), 30);
    EXPECT_EQ(catalogue.FindCategory(10), -1);  // category 0 is never found
    EXPECT_EQ(catalogue.FindCategory(15), 5);
}

// Title records cut before their display text, level records before their threshold.
TEST_F(TitleTabTest, TablesOfShorterRecordsAreTakenAsMissing)
{
    std::vector<uint8_t> title = MakeRecord({.nId = 7, .nCategory = 2, .szName = "Seven", .szDisplay = "Brave"});
    // 1200 bytes end before the display text, so title 7 is treated as absent: it has no catalogue
    // entry, no name and no description.
    title.resize(1200);
    host.recordLoader.AddRecord(kTitleTableName, title.size(), title);
    std::vector<uint8_t> level = MakeLevel(1, 0x01010101);
    // Four bytes end before the threshold, so level 1 is taken as missing.
    level.resize(4);
    host.recordLoader.AddRecord(kLevelTableName, level.size(), level);
    Load();
    FullList(0, {}, 0);

    EXPECT_TRUE(Ids(Tab().Catalogue(), 2).empty());
    EXPECT_STREQ(Module().GetTitleName(7), "");
    EXPECT_STREQ(Module().GetTitleDesc(7), "");
    EXPECT_EQ(Tab().Catalogue().GetCount(0), 0);  // no next-level goal
}

TEST_F(TitleTabTest, TitleOperationsAnswerFromTheTableAndTheOwnedLists)
{
    // Title 7 carries 25 points and its name is stored as raw bytes, which GetTitleName returns
    // unchanged.
    AddTitle({.nId = 7, .nListed = 1, .nCategory = 2, .nPoints = 25, .szName = "\xd3\xc2\xca\xbf", .szDisplay = "Brave"});
    AddTitle({.nId = 8, .nListed = 2, .nCategory = 3, .szName = "Eight"});
    Load();
    IVelmark& velmark = Module();

    EXPECT_STREQ(velmark.GetTitleName(7), "\xd3\xc2\xca\xbf");
    EXPECT_EQ(velmark.GetTitleNameString(8), "Eight");
    EXPECT_STREQ(velmark.GetTitleDesc(7), "Brave");
    // Id 0, a negative id and an id absent from the table all answer empty texts and false.
    for (int nId : {0, -7, 99}) {
        SCOPED_TRACE(nId);
        EXPECT_STREQ(velmark.GetTitleName(nId), "");
        EXPECT_STREQ(velmark.GetTitleDesc(nId), "");
        EXPECT_FALSE(velmark.IsTitleFlagSet(nId));
    }
    EXPECT_TRUE(velmark.IsTitleFlagSet(7));
    EXPECT_FALSE(velmark.IsTitleFlagSet(8));  // listed, but not with 1
    EXPECT_EQ(velmark.HasCurTitle(), 0);
    EXPECT_STREQ(velmark.GetCurTitleName(), "");

    // With nothing owned the owner data is 0. After title 7 is added with 25 as its fifth
    // argument, the owner data is 25.
    EXPECT_EQ(velmark.GetTitleOwnerData(), 0);
    Tab().AddRecord(Tab().Owned(), 2, 7, 100, 25, 1);
    EXPECT_TRUE(velmark.HasTitle(7));
    EXPECT_FALSE(velmark.HasTitle(8));
    EXPECT_EQ(velmark.GetTitleOwnerData(), 25);
    // The result is true only for the value 1 given to AddRecord, and false for title 8, which is
    // not owned.
    EXPECT_TRUE(velmark.IsTitleFieldEqual(7, 1));
    EXPECT_FALSE(velmark.IsTitleFieldEqual(7, 2));
    EXPECT_FALSE(velmark.IsTitleFieldEqual(8, 0));
}

// A text that fills its field has no terminator: it ends where its field ends.
TEST_F(TitleTabTest, TheNameAndTheDisplayTextEndAtTheirFields)
{
    const std::string strName(32, 'N');
    const std::string strDisplay(32, 'D');
    // Nonzero bytes fill the other text and number fields. Both results must come out exactly 32
    // characters, so each read stops at its field's end rather than at a terminator.
    AddTitle({.nId = 7, .nCategory = 2, .szName = strName.c_str(), .szDisplay = strDisplay.c_str(), .szFirst = "First",
              .nShowProgress = 'P', .nDenominator = 0x50505050});
    Load();
    FullList(7, {{7, 100}});
    IVelmark& velmark = Module();
    EXPECT_EQ(std::string(velmark.GetTitleName(7)), strName);
    EXPECT_EQ(std::string(velmark.GetCurTitleName()), strName);
    EXPECT_EQ(velmark.GetTitleNameString(7), strName);
    EXPECT_EQ(std::string(velmark.GetTitleDesc(7)), strDisplay);
    EXPECT_EQ(host.actorMgr.mainActor.strTitleText, strDisplay);
}

TEST_F(TitleTabTest, OwnedTitlesAreCountedOnceButRemovalsAlwaysCount)
{
    AddTitle({.nId = 3, .nCategory = 2});
    Load();
    stTitleLists& owned = Tab().Owned();
    // Adding title 3 twice lists it once and counts it once in category 2.
    Tab().AddRecord(owned, 2, 3, 100, 10, 0);
    Tab().AddRecord(owned, 2, 3, 100, 10, 0);
    Tab().AddRecord(owned, 0, 4, 100, 10, 0);   // no category: nothing
    Tab().AddRecord(owned, 4, 99, 100, 5, 0);   // not in the table: kept, marked not valid
    EXPECT_EQ(Ids(owned, 0), (std::vector<int>{3, 99}));
    EXPECT_EQ(Ids(owned, 2), std::vector<int>{3});
    EXPECT_EQ(owned.GetCount(2), 1);
    // Category 0 lists every owned title, and its count sums the fifth arguments: 10 for title 3
    // plus 5 for title 99 gives 15.
    EXPECT_EQ(owned.GetCount(0), 15);
    EXPECT_FALSE(owned.IsInvalidIn(2, 3));
    EXPECT_TRUE(owned.IsInvalidIn(4, 99));

    // Removing a title never owned still lowers the counts: category 2 goes from 1 to 0, and
    // category 0 goes from 15 by 7 to 8.
    Tab().RemoveRecord(owned, 2, 50, 7);        // never owned
    EXPECT_EQ(owned.GetCount(2), 0);
    EXPECT_EQ(owned.GetCount(0), 8);
    // Removing title 3 takes category 2's count below zero, to -1, and category 0 keeps only 99.
    Tab().RemoveRecord(owned, 2, 3, 10);
    EXPECT_EQ(Ids(owned, 0), std::vector<int>{99});
    EXPECT_EQ(owned.GetCount(2), -1);
}

TEST_F(TitleTabTest, SortingPutsTheWornTitleFirstThenTheNewestGains)
{
    stTitleLists lists;
    // Each record holds only an id and a gain time and goes into category 2.
    auto add = [&](int nId, int nGainTime) {
        stTitleRecord record;
        record.nId = nId;
        record.nGainTime = nGainTime;
        lists.Add(2, record);
    };
    add(3, 100);
    add(7, 50);
    add(5, 300);
    add(9, 300);
    add(11, -1);  // an unsigned gain time: the newest of all
    // Title 7 is worn, so it leads, and the rest follow newest first: 9 and 5 at 300 come before 3
    // at 100, and 7's 50 no longer matters.
    lists.SortOwned(7);
    EXPECT_EQ(Ids(lists, 2), (std::vector<int>{7, 11, 9, 5, 3}));

    lists.SortOwned(42);  // worn title not listed: the whole list is sorted
    EXPECT_EQ(Ids(lists, 2), (std::vector<int>{11, 9, 5, 3, 7}));
}

TEST_F(TitleTabTest, LookUpsOutsideTheCategoriesFindNothing)
{
    stTitleLists lists;
    stTitleRecord record;
    record.nId = 4;
    record.nOwnerCount = 2;
    lists.Add(1, record);
    EXPECT_EQ(lists.FindRecord(-1, 4), lists.FindRecord(1, 4));
    EXPECT_EQ(lists.FindRecord(6, 4), nullptr);
    EXPECT_EQ(lists.IdAt(7, 0), 0);
    EXPECT_EQ(lists.IdAt(1, 1), 0);
    EXPECT_EQ(lists.ListSize(-2), 0);
    // SetCount rejects category 6 and a negative count.
    EXPECT_FALSE(lists.SetCount(6, 1));
    EXPECT_FALSE(lists.SetCount(1, -1));
    // Starts at the record's own 2, and AddOwner raises it to 3.
    EXPECT_EQ(lists.OwnerCountIn(4, 0), 2);
    lists.AddOwner(1, 4);
    // A 40-byte name is cut to its first 31 bytes.
    lists.SetOwnerName(1, 4, "a-name-far-longer-than-thirty-two-bytes", 40);
    EXPECT_EQ(lists.OwnerCountIn(4, 1), 3);
    EXPECT_EQ(std::string(lists.FindRecord(1, 4)->szOwnerName), "a-name-far-longer-than-thirty-t");
    EXPECT_EQ(lists.GetProgress(1, 5), -1);
}

}  // namespace
