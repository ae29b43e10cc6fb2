/*
 * Checks the harvest report (kind 22) and the change report (kind 23) carried by message 43. It
 * covers how their rows are read against item table 2, how they are summed into totals and
 * formatted into the tables returned by lua_HaverstGetReport and lua_HaverstGetChgReport, and how
 * they become reward item objects drawn and tipped through widget 1402. SetUp adds items 501 and
 * 502, each with its name starting at byte 9. Report places the report after a three-byte header
 * whose third byte is the kind. Reports cut short, values past the int range and an item table too
 * narrow for names are checked for what they read as.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "GameLogic/Shared/UIContexts.h"
#include "PBufFixture.h"
#include "WideText.h"

namespace {

class PBufReportTest : public PBufFixture
{
protected:
    void SetUp() override
    {
        PBufFixture::SetUp();
        // Each record is 9 + 32 bytes: the item id as an I32 at byte 0 and a name of up to 32
        // bytes from byte 9.
        SimDataTable& items = host.resourceMgr.AddTable(2, 9 + 32);
        items.AddRecord(BodyBuilder(9).I32(0, 501).Text(9, "Apple").Bytes());
        items.AddRecord(BodyBuilder(9).I32(0, 502).Text(9, "Pear").Bytes());
    }

    // Message 43 with a report of that kind.
    int Report(int nKind, const BodyBuilder& report)
    {
        // Header bytes 0 and 1 stay zero; only byte 2, the report kind, is set.
        BodyBuilder body(3);
        body.U8(2, uint8_t(nKind));
        for (size_t i = 0; i < report.Size(); ++i)
            body.U8(3 + i, report.Bytes()[i]);
        return host.Message(43, body.Bytes());
    }

    static BodyBuilder HarvestReport()
    {
        BodyBuilder report(119);
        // Row count 2, then 9-byte rows of item id, count byte and I32 value: 501 x3 at 10 and 502
        // x2 at -4. This gives row values 30 and -8 and a total of 22.
        report.U8(0, 2).I32(1, 501).U8(5, 3).I32(6, 10).I32(10, 502).U8(14, 2).I32(15, -4);
        // Reward count 3 at byte 82, then 5-byte entries of I32 item id and one byte: 7001 with 5,
        // type id 0 with 9, and 7003 with 1.
        report.U8(82, 3).I32(83, 7001).U8(87, 5).I32(88, 0).U8(92, 9).I32(93, 7003).U8(97, 1);
        // The two trailing values read back as nValueA (-2) and nValueB (99).
        report.I16(113, -2).I32(115, 99);
        return report;
    }
};

TEST_F(PBufReportTest, HarvestReportFillsTheTableAndMakesItsRewardItems)
{
    Load();
    EXPECT_EQ(Report(22, HarvestReport()), 1);
    // A harvest report sends rows "3, 3" and "3, 1"; the change report test shows "3, 2" instead.
    EXPECT_EQ(Panel(), (std::vector<std::string>{"3, 3, 0, 0", "3, 1, 0, 0"}));
    ASSERT_EQ(host.itemLogic.objects.size(), 2u);  // the reward with type id 0 stays empty
    EXPECT_EQ(host.itemLogic.objects[0].nItemId, 7001);
    EXPECT_EQ(host.itemLogic.objects[0].props.at(2), 5);
    EXPECT_EQ(host.itemLogic.objects[1].nItemId, 7003);

    const std::string kCall = "lua_HaverstGetReport()";
    EXPECT_EQ(TextField(kCall, "szItem0"), "Apple x3");
    // The row value is count times value, 3 * 10 = 30, after a "/C02" prefix; the negative row
    // gets "/C05" and -8.
    EXPECT_EQ(TextField(kCall, "szValue0"), "/C0230");
    EXPECT_EQ(TextField(kCall, "szValue1"), "/C05-8");
    // Only two rows were sent, so the third slot reads "--".
    EXPECT_EQ(TextField(kCall, "szItem2"), "--");
    EXPECT_EQ(Field(kCall, "nTotal"), 22);
    EXPECT_EQ(Field(kCall, "nValueA"), -2);
    EXPECT_EQ(Field(kCall, "nValueB"), 99);

    // Slots keep their reward positions, including the empty one: slot 0 draws 7001's icon, slot 1
    // has no tip and slot 2 tips 7003.
    EXPECT_EQ(host.Draw(1402, 0), 1);
    EXPECT_EQ(host.itemLogic.objects[0].nIconDraws, 1);
    EXPECT_EQ(host.Tip(1402, 2), "item 7003");
    EXPECT_EQ(host.Tip(1402, 1), "");  // the empty slot
    // Widget 1403 is not the report widget, so the draw is not handled.
    EXPECT_EQ(host.Draw(1403, 0), 0);
}

TEST_F(PBufReportTest, AReportRowCutTo63BytesKeepsOnlyWholeCharacters)
{
    // Item 501's name here is 32 wide characters in an 80-byte field; the expected text is exactly
    // 31 of them, with no count suffix after them.
    host.resourceMgr.AddTable(2, 9 + 80).AddRecord(BodyBuilder(9).I32(0, 501).Text(9, WideText(32)).Bytes());
    Load();
    Report(22, HarvestReport());
    EXPECT_EQ(TextField("lua_HaverstGetReport()", "szItem0"), WideText(31));
}

TEST_F(PBufReportTest, TheReportItemsHaveTipsAndOnlyTheFlagsBesideTheTipFlagAreCleared)
{
    Load();
    // Widget 1402 clears the flag bytes on either side of the tip flag and sets the tip flag to 1.
    // Widget 1403 returns 0 and leaves all three untouched.
    const struct { int nWidget; int nResult; uint8_t flag24, hasTip, flag26; } kCases[] = {
        {1402, 1, 0, 1, 0},
        {1403, 0, 7, 7, 7},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nWidget);
        stSlotTipCtx tip{};
        tip.nWidgetId = c.nWidget;
        // The byte just before the flags belongs to the host and must come back unchanged in both
        // cases.
        tip.reserved[sizeof(tip.reserved) - 1] = 7;  // byte 23 is the host's
        tip.bFlag24 = tip.bHasTip = tip.bFlag26 = 7;
        EXPECT_EQ(host.gameUI.InvokeCallback(10, c.nWidget, &tip, nullptr), c.nResult);
        EXPECT_EQ(tip.reserved[sizeof(tip.reserved) - 1], 7);
        EXPECT_EQ(tip.bFlag24, c.flag24);
        EXPECT_EQ(tip.bHasTip, c.hasTip);
        EXPECT_EQ(tip.bFlag26, c.flag26);
    }
}

// Item records cut before their name begins count as no item table.
TEST_F(PBufReportTest, AnItemTableOfShorterRecordsIsTakenAsMissing)
{
    // Records of 9 bytes end where the name would start, so the table is treated as missing and
    // the Lua call returns no value at all.
    host.resourceMgr.AddTable(2, 9).AddRecord(BodyBuilder(9).I32(0, 501).Bytes());
    Load();
    Report(22, HarvestReport());
    EXPECT_EQ(host.EvalLua("select('#', lua_HaverstGetReport())").dNumber, 0);
}

TEST_F(PBufReportTest, ReportValuesAreSummedIn64Bits)
{
    Load();
    BodyBuilder report(119);
    // Each row is 255 * 2147483647 = 547608329985, which already exceeds 32 bits; the total is
    // twice that.
    report.U8(0, 2).I32(1, 501).U8(5, 255).I32(6, 2147483647).I32(10, 502).U8(14, 255).I32(15, 2147483647);
    Report(22, report);
    EXPECT_EQ(Field("lua_HaverstGetReport()", "nTotal"), 2.0 * 255 * 2147483647);
    EXPECT_EQ(TextField("lua_HaverstGetReport()", "szValue0"), "/C02547608329985");
}

TEST_F(PBufReportTest, ReportsCutShortReadAsZerosPastTheirEnd)
{
    Load();
    Report(22, HarvestReport());
    Report(23, HarvestReport());
    // A harvest report of three bytes: one row cut inside its item id.
    EXPECT_EQ(Report(22, BodyBuilder(3).U8(0, 1).U8(1, 0xf5).U8(2, 0x01)), 1);
    EXPECT_EQ(TextField("lua_HaverstGetReport()", "szItem0"), "Apple x0");
    EXPECT_EQ(Field("lua_HaverstGetReport()", "nTotal"), 0);
    EXPECT_EQ(Field("lua_HaverstGetReport()", "nValueB"), 0);
    // A new harvest report also clears the change report's values.
    EXPECT_EQ(Field("lua_HaverstGetChgReport()", "nValueA"), 0);  // cleared with it
    // The earlier report's reward objects are released when the new report replaces them.
    EXPECT_EQ(host.itemLogic.objects[0].nReleases, 1);

    Report(23, HarvestReport());
    // One row with no data reads item id 0, which has no record, so the row shows "--".
    EXPECT_EQ(Report(23, BodyBuilder(1).U8(0, 1)), 1);  // the change report cut short
    EXPECT_EQ(TextField("lua_HaverstGetChgReport()", "szItem0"), "--");
    EXPECT_EQ(Field("lua_HaverstGetChgReport()", "nValueB"), 0);
    EXPECT_EQ(Report(24, HarvestReport()), 0);
}

TEST_F(PBufReportTest, ChangeReportHasItsOwnValues)
{
    Load();
    BodyBuilder report(90);
    // The change report uses the same row layout (502 x4 at 25 gives a total of 100) but puts
    // nValueA at byte 82 and nValueB at 86.
    report.U8(0, 1).I32(1, 502).U8(5, 4).I32(6, 25).I32(82, 11).I32(86, 12);
    EXPECT_EQ(Report(23, report), 1);
    EXPECT_EQ(Panel(), std::vector<std::string>{"3, 2, 0, 0"});
    EXPECT_EQ(TextField("lua_HaverstGetChgReport()", "szItem0"), "Pear x4");
    EXPECT_EQ(Field("lua_HaverstGetChgReport()", "nTotal"), 100);
    EXPECT_EQ(Field("lua_HaverstGetChgReport()", "nValueA"), 11);
    EXPECT_EQ(Field("lua_HaverstGetChgReport()", "nValueB"), 12);
}

TEST_F(PBufReportTest, RewardItemsAreReleasedOnRelease)
{
    IModule* pModule = LoadAndInit(&CreatePBufActivities, "PBufActivities");
    Report(22, HarvestReport());
    // Release must release each reward object once; the earlier report's objects are not released
    // twice.
    host.Release(pModule);
    ASSERT_EQ(host.itemLogic.objects.size(), 2u);
    EXPECT_EQ(host.itemLogic.objects[0].nReleases, 1);
    EXPECT_EQ(host.itemLogic.objects[1].nReleases, 1);
}

}  // namespace
