/*
 * Tests the reputation tab against a simulated host. RepuRecord writes a raw record at the
 * repu_record offsets, and AddRepu installs it with its category key and value into the host's
 * role data. RoleDataReady or RepuChanged then makes the module rebuild its rows. Each row fires a
 * UI 303 event carrying one text item, which RepuItems collects, while pictures are checked as
 * SimFigure objects through Draw and Tip on windows 77 and 78.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "Velmark/BodyBuilder.h"
#include "Velmark/VelmarkFixture.h"
#include "WideText.h"

namespace {

namespace rec = repu_record;

// A reputation record of the character-data module.
struct RepuRecord
{
    // Every setter writes into this one buffer of rec::kRecordSize bytes and returns the record,
    // so calls chain.
    BodyBuilder bytes{rec::kRecordSize};

    RepuRecord& Name(const std::string& strName) { bytes.Text(rec::kName, strName); return *this; }
    RepuRecord& Desc(const std::string& strDesc) { bytes.Text(rec::kDesc, strDesc); return *this; }
    RepuRecord& Icon(int nPictureId) { bytes.I32(rec::kIconId, nPictureId); return *this; }
    // Slot k's text starts k widths into the reward texts, and its picture id is a 4-byte int at
    // kRewardPictures + 4k, so slot 2's id sits 8 bytes in.
    RepuRecord& Reward(int k, const std::string& strText, int nPictureId = 0)
    {
        bytes.Text(rec::kRewardTexts + k * rec::kRewardTextWidth, strText);
        bytes.I32(rec::kRewardPictures + 4 * k, nPictureId);
        return *this;
    }
    // Stage i fills kStageSize bytes from kStages + i * kStageSize, with its limit kStageLimit
    // bytes into that block.
    RepuRecord& Stage(int i, const std::string& strName, int nLimit)
    {
        bytes.Text(rec::kStages + i * rec::kStageSize, strName);
        bytes.I32(rec::kStages + i * rec::kStageSize + rec::kStageLimit, nLimit);
        return *this;
    }
    // Stages "S0" to "S4" with limits 100 to 500.
    RepuRecord& Stages()
    {
        for (int i = 0; i < 5; ++i)
            Stage(i, Numbered("S", i), 100 * (i + 1));
        return *this;
    }
};

class RepuTabTest : public VelmarkHostTest
{
protected:
    // Ids are appended in call order, which becomes the row order. Values are kept only for ids 0
    // to 99, so ids 100 and -1 have none.
    void AddRepu(int nId, int nKey, const RepuRecord& record, int nValue = 0)
    {
        host.roleData.ids.push_back(nId);
        host.roleData.keys[nId] = nKey;
        host.roleData.records[nId] = record.bytes.Bytes();
        if (nId >= 0 && nId < 100)
            host.roleData.values[nId] = nValue;
    }
    // The role data is ready: reload, rebuild, refresh.
    void RoleDataReady() { host.Event(2700, 3); }
    // A reputation change reported by the server.
    void RepuChanged()
    {
        // Sub-type 20 in byte 0 and a zero result in bytes 10251 and 10252 make this a change
        // message that rebuilds.
        std::vector<uint8_t> body(10253);
        body[0] = 20;
        host.Message(15, body);
    }
    void SelectTab(int nTab) { host.CallLua("lua_Repu_SelectCategory", {nTab}); }
    // The UI 303 texts fired since the last clear.
    std::vector<std::string> RepuItems() const
    {
        std::vector<std::string> items;
        for (const FiredUIEvent& event : host.recorder.ui)
            if (event.nId == 303)
                items.push_back(event.strText);
        return items;
    }
    SimFigure* FigureWithModel(int nModel)
    {
        for (SimFigure* pFigure : host.manager.figures.Live())
            if (!pFigure->models.empty() && pFigure->models.back() == nModel)
                return pFigure;
        return nullptr;
    }
};

TEST_F(RepuTabTest, StagesFollowTheLimitsAndReputationsWithoutAValueShowTheFixedStage)
{
    Load();
    // After index, name, description and four reward short texts, each item gives the value past
    // the stage start, the span to the next limit and later the stage name. A value of 450 passes
    // limits 100 to 400, so it shows S4 with 450 - 400 = 50 and 500 - 400 = 100.
    const struct { int nId, nValue; const char* item; } kCases[] = {
        {1, 100, "0,'R','','','','','',0,100,2,'【S1】'"},   // exactly the first limit
        {2, 450, "1,'R','','','','','',50,100,2,'【S4】'"},  // past all four limits
        {3, 50, "2,'R','','','','','',50,100,1,'【S0】'"},
        {100, 0, "3,'R','','','','','',3000,3000,0,'声望已达巅峰'"},
        {-1, 0, "4,'R','','','','','',3000,3000,0,'声望已达巅峰'"},  // never before the value block
    };
    for (const auto& c : kCases)
        AddRepu(c.nId, 1, RepuRecord().Name("R").Stages(), c.nValue);
    host.recorder.Clear();
    RoleDataReady();
    std::vector<std::string> expected;
    for (const auto& c : kCases)
        expected.push_back(c.item);
    EXPECT_EQ(RepuItems(), expected);
    // The container's var 32 ends at 5, matching the five rows built, and the scroll's var 19 ends
    // at 0.
    EXPECT_EQ(host.gameUI.Window("UI.gameui.achievedlg.tabReputation.RepuContainer").vars[32].nValue, 5);
    EXPECT_EQ(host.gameUI.Window("UI.gameui.achievedlg.tabReputation.RepuContainer.vscroll").vars[19].nValue, 0);
}

TEST_F(RepuTabTest, RowTextsAreReadWithinTheirFieldsAndNeverAsFormats)
{
    Load();
    RepuRecord record;
    // The 32-byte name fills its field with no terminator, yet it comes out as exactly 32
    // characters.
    record.Name(std::string(32, 'N')).Icon(0x41414141).Desc("it's %s%n").Stages();
    AddRepu(1, 1, record, 0);
    host.recorder.Clear();
    RoleDataReady();
    // The quote is escaped as \' and %s%n passes through unchanged.
    EXPECT_EQ(RepuItems(), std::vector<std::string>{
        "0,'" + std::string(32, 'N') + "','it\\'s %s%n','','','','',0,100,1,'【S0】'"});
}

TEST_F(RepuTabTest, RewardTextsLandInTheirSlotsAndTheHostsRecordStaysUnchanged)
{
    Load();
    const struct { const char* texts[4]; const char* shorts; } kCases[] = {
        {{"a<S>s0<L>l0", "b<S>s1<L>l1", "c<S>s2<L>l2", ""}, "'s0','s2','s1',''"},
        // a line without markers leaves its slot empty and no other slot
        {{"a<S>s0<L>l0", "b<S>s1<L>l1", "plain", ""}, "'s0','','s1',''"},
        {{"<S>s0<L>l0", "<S>s1<L>l1", "", "<S>s3<L>l3"}, "'s0','s1','','s3'"},
        // without a first line the later lines keep their own slots
        {{"", "", "<S>s2<L>l2", ""}, "'','','s2',''"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.shorts);
        host.roleData.ids.clear();
        RepuRecord record;
        record.Name("R").Stages();
        for (int k = 0; k < 4; ++k)
            record.Reward(k, c.texts[k]);
        AddRepu(1, 1, record);
        const std::vector<uint8_t> before = host.roleData.records[1];
        const std::string strItem = std::string("0,'R','',") + c.shorts + ",0,100,1,'【S0】'";
        host.recorder.Clear();
        RoleDataReady();
        RepuChanged();
        // The change message rebuilds the same item again, and the host's record bytes still equal
        // those taken before, so parsing leaves them as they were.
        EXPECT_EQ(RepuItems(), (std::vector<std::string>{strItem, strItem}));
        EXPECT_EQ(host.roleData.records[1], before);
    }
}

TEST_F(RepuTabTest, TextsCutToTheirRowFieldsKeepOnlyWholeCharacters)
{
    Load();
    const std::string strWide = WideText(128);  // a whole description field
    // These are the first 128 bytes, one more than a short reward text keeps.
    const std::string strShortText = strWide.substr(0, 128);
    AddRepu(1, 1, RepuRecord().Name("R").Desc(strWide).Stages().Reward(0, "<S>" + strShortText + "<L>l"), 0);
    host.recorder.Clear();
    // Keeping 255 or 127 bytes would end inside a two-byte character, so each cut drops back to
    // the last whole one, at 254 and 126.
    RoleDataReady();
    // the description keeps 255 bytes, a short reward text 127
    EXPECT_EQ(RepuItems(), std::vector<std::string>{"0,'R','" + strWide.substr(0, 254) + "','" + strShortText.substr(0, 126) +
                                                    "','','','',0,100,1,'【S0】'"});
}

TEST_F(RepuTabTest, OnlyASuccessfulChangeMessageRebuilds)
{
    Load();
    AddRepu(1, 1, RepuRecord().Name("R").Stages(), 0);
    // The result is an int16 at bytes 10251 and 10252, so only a body of 10253 bytes holds it
    // whole; sub-type 19 and result 5 are refused too.
    const struct { uint8_t uSub; int16_t nResult; size_t nLen; bool bRebuilds; } kCases[] = {
        {20, 0, 10253, true},
        {20, 0, 1, false},      // no result: the zeros past the body are none
        {20, 0, 10252, false},  // half a result
        {19, 0, 10253, false},
        {20, 5, 10253, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << int(c.uSub) << " " << c.nResult << " " << c.nLen);
        BodyBuilder body(c.nLen);
        body.U8(0, c.uSub);
        if (c.nLen >= 10253)
            body.I16(10251, c.nResult);
        host.recorder.Clear();
        host.Message(15, body.Bytes());
        EXPECT_EQ(RepuItems().size(), c.bRebuilds ? 1u : 0u);
    }
}

TEST_F(RepuTabTest, TabsShowTheRowsOfTheirCategoryKey)
{
    Load();
    AddRepu(1, 0, RepuRecord().Name("K0").Stages());
    AddRepu(2, 1, RepuRecord().Name("K1").Stages());
    AddRepu(3, 0, RepuRecord().Name("K0b").Stages());
    RoleDataReady();
    // Tab 0 shows the key 1 rows, tabs 1, 2 and 4 show the key 0 rows, and tabs 3, 7 and -1 show
    // none.
    const struct { int nTab; std::vector<std::string> names; } kCases[] = {
        {0, {"K1"}},
        {1, {"K0", "K0b"}},
        {2, {"K0", "K0b"}},
        {4, {"K0", "K0b"}},
        {3, {}},
        {7, {}},
        {-1, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nTab);
        host.recorder.Clear();
        SelectTab(c.nTab);
        std::vector<std::string> names;
        for (const std::string& strItem : RepuItems())
            names.push_back(strItem.substr(3, strItem.find('\'', 3) - 3));
        EXPECT_EQ(names, c.names);
    }
    // a tab outside the six touches no window, and its cells draw and tip nothing
    host.gameUI.Window("UI.gameui.achievedlg.tabReputation.RepuContainer").vars[32].nValue = 9;
    SelectTab(7);
    EXPECT_EQ(host.gameUI.Window("UI.gameui.achievedlg.tabReputation.RepuContainer").vars[32].nValue, 9);
    EXPECT_EQ(host.Tip(77, 3), "");
}

class RepuPictureTest : public RepuTabTest
{
protected:
    void SetUp() override
    {
        Load();
        // Window 77 sits at 100,200 and window 78 at 10,20; drawn positions are these origins plus
        // each cell's offsets.
        host.WidgetWindow(77).rect = {100, 200, 300, 40};
        host.WidgetWindow(78).rect = {10, 20, 40, 40};
    }
    // A row of three reward lines with pictures 70000, 2, 3 and icon 9.
    void AddTypeThreeRow(int nId)
    {
        RepuRecord record;
        record.Name("R").Stages().Icon(9);
        record.Reward(0, "<S>a<L>b", 70000).Reward(1, "<S>c<L>d", 2).Reward(2, "<S>e<L>f", 3);
        AddRepu(nId, 1, record);
    }
};

TEST_F(RepuPictureTest, PicturesAreMadeWithTheirModelAndDrawnAtTheCellsOffsets)
{
    AddTypeThreeRow(1);
    RoleDataReady();
    SimFigure* pPicture0 = FigureWithModel(0xCA1170);  // 70000 keeps its low 16 bits
    SimFigure* pIcon = FigureWithModel(0xCA0009);
    ASSERT_NE(pPicture0, nullptr);
    ASSERT_NE(pIcon, nullptr);
    EXPECT_EQ(pPicture0->strClass, "UIPicture");
    EXPECT_EQ(host.manager.figures.Live().size(), 4u);

    host.Draw(77, 1);
    // Cell 1 draws picture 0 at 118,231, which is the origin 100,200 plus 18 and 31.
    ASSERT_EQ(pPicture0->positions, (std::vector<std::pair<int, int>>{{118, 231}}));
    ASSERT_EQ(pPicture0->frames.size(), 1u);
    const SimFigure::Frame& frame = pPicture0->frames[0];
    EXPECT_EQ(std::vector<int>({frame.a, frame.b, frame.c, frame.d}), std::vector<int>({0, 0, -1, -1}));
    EXPECT_EQ(frame.e, 0.0f);

    host.Draw(77, 3);   // picture 1 at y + 5
    host.Draw(77, 4);   // picture 2 at y - 1
    host.Draw(77, 2);   // nothing in column 2 of a type-3 row
    host.Draw(77, 13);  // no second row
    EXPECT_EQ(FigureWithModel(0xCA0002)->positions, (std::vector<std::pair<int, int>>{{118, 231}}));
    EXPECT_EQ(FigureWithModel(0xCA0003)->positions, (std::vector<std::pair<int, int>>{{118, 225}}));

    // The icon lands at 10 + 33 and 20 + 66, and picture 0 is not drawn again.
    host.Draw(78, 0);
    EXPECT_EQ(pIcon->positions, (std::vector<std::pair<int, int>>{{43, 86}}));
    EXPECT_EQ(pPicture0->positions.size(), 1u);
}

TEST_F(RepuPictureTest, EveryRebuildDestroysEveryEarlierFigure)
{
    AddTypeThreeRow(1);
    AddTypeThreeRow(2);
    RoleDataReady();
    std::vector<int> earlier;
    for (SimFigure* pFigure : host.manager.figures.Live())
        earlier.push_back(pFigure->nId);
    // Two rows of three pictures and an icon each make 8 figures.
    ASSERT_EQ(earlier.size(), 8u);
    RepuChanged();
    // The rebuild destroys all eight, in the order they were live, and leaves eight new ones.
    EXPECT_EQ(host.manager.figures.destroyed, earlier);
    EXPECT_EQ(host.manager.figures.Live().size(), 8u);
}

TEST_F(RepuPictureTest, WithoutFiguresOrADisplayNothingIsDrawnOrDestroyed)
{
    // With creation refused, the first build keeps -1 handles. After creation is re-enabled, the
    // rebuild destroys none of them and creates four figures.
    host.manager.figures.bCanCreate = false;
    AddTypeThreeRow(1);
    RoleDataReady();
    host.manager.figures.bCanCreate = true;
    RepuChanged();
    EXPECT_TRUE(host.manager.figures.destroyed.empty());  // the -1 handles are no figures
    EXPECT_EQ(host.manager.figures.Live().size(), 4u);
}

TEST(RepuNoDisplayTest, WithoutADisplayModuleRowsCarryNoPictures)
{
    // The test uses a host of its own, so Display can be hidden before the module is loaded and
    // initialised.
    SimHost host;
    host.manager.HideHostModule("Display");
    IModule* pModule = host.Load(&CreateVelmarkModule, "Velmark");
    host.Init(pModule);
    RepuRecord record;
    record.Name("R").Stages().Icon(9).Reward(0, "<S>a<L>b", 5);
    host.roleData.ids = {1};
    host.roleData.records[1] = record.bytes.Bytes();
    host.Event(2700, 3);
    EXPECT_TRUE(host.manager.figures.Live().empty());
    EXPECT_EQ(host.Draw(78, 0), 0);
}

TEST_F(RepuTabTest, RewardCellsHaveTipsFromTheirSlot)
{
    Load();
    RepuRecord two;
    // Rows follow AddRepu order, so "T" with two reward lines is row 0 and "R" with one is row 1.
    // Slot k's tip sits in column 3 + k: cells 3 and 4 in row 0 and cell 13 in row 1.
    two.Name("T").Stages().Reward(0, "<S>A<L>first").Reward(1, "<S>B<L>second||'%s'");
    AddRepu(2, 1, two);
    RepuRecord one;
    one.Name("R").Stages().Reward(0, "<S>Gold<L>100 gold||Reach stage 2");
    AddRepu(1, 1, one);
    // A tip is the short text, the long text, a blank line, the label and the text after "||",
    // each behind its colour tag and each line ending in a newline.
    RoleDataReady();
    // row 1 has one reward line: only its column 3 has a tip
    EXPECT_EQ(host.Tip(77, 13), "#cFFD700Gold\n#cFFFFFF100 gold\n\n#c00FF00领取条件：#cFFFFFF\nReach stage 2\n");
    // Other columns, row 1's column 4, cells past the two rows and -1 have no tip.
    const int kNoTip[] = {0, 1, 2, 5, 10, 11, 12, 14, 15, 19, 20, -1};
    for (int nCell : kNoTip) {
        SCOPED_TRACE(nCell);
        EXPECT_EQ(host.Tip(77, nCell), "");
    }
    // row 0 has two: column 4 shows slot 1; without a separator nothing follows the condition
    EXPECT_EQ(host.Tip(77, 4), "#cFFD700B\n#cFFFFFFsecond\n\n#c00FF00领取条件：#cFFFFFF\n'%s'\n");
    EXPECT_EQ(host.Tip(77, 3), "#cFFD700A\n#cFFFFFFfirst\n\n#c00FF00领取条件：#cFFFFFF\n\n");
    EXPECT_EQ(host.Tip(78, 0), "");
}

// "\xB1\x7C" is one GBK character whose second byte is '|'.
TEST_F(RepuTabTest, TheConditionSeparatorIsNeverTheSecondByteOfACharacter)
{
    Load();
    // Taking \x7C as the start of "||" would end the long text at "AB\xB1". The expected tip
    // instead keeps the whole character and gives "cond" as the condition.
    AddRepu(1, 1, RepuRecord().Name("R").Stages().Reward(0, "<S>G<L>AB\xB1\x7C||cond"));
    RoleDataReady();
    EXPECT_EQ(host.Tip(77, 3), "#cFFD700G\n#cFFFFFFAB\xB1\x7C\n\n#c00FF00领取条件：#cFFFFFF\ncond\n");
}

TEST_F(RepuTabTest, WithoutTheCharacterDataModuleNothingIsBuilt)
{
    // The module is hidden before Load, so neither the ready event, the change message nor a tab
    // selection builds any row.
    host.manager.HideHostModule("ActorSystem.RoleData");
    Load();
    AddRepu(1, 1, RepuRecord().Name("R").Stages());
    host.recorder.Clear();
    RoleDataReady();
    RepuChanged();
    SelectTab(0);
    EXPECT_TRUE(RepuItems().empty());
}

}  // namespace
