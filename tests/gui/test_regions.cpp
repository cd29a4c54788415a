// SPDX-License-Identifier: MIT
// The region table and its hover list: appends at the tail, removals with renumbering, the
// search by id that starts at the close box, and the capacities.
#include "gui/menu_model.h"
#include "gui/regions.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

Region make(int kind, int id, int x = 0, int code = INTERFACE_CODE)
{
    Region r{};
    r.kind = kind;
    r.code = code;
    r.id = id;
    r.x = x;
    r.w = 10;
    r.h = 10;
    r.enabled = 1;
    return r;
}

int add_listed(const Region &r)
{
    const int i = add_region(r);
    EXPECT_GE(i, 0);
    EXPECT_TRUE(add_hover_entry(i));
    return i;
}

// What compose_screen leaves, plus a few cards and one empty-cascade placeholder: three titles,
// the close box, cards of which only some are listed (exposed ones).
class RegionTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        clear_regions();
        add_listed(make(REGION_MENU, ID_GAME_MENU));
        add_listed(make(REGION_MENU, ID_HELP_MENU));
        add_listed(make(REGION_MENU, ID_EXTRAS_MENU));
        close_region = add_listed(make(REGION_SCREEN_CLOSE, ID_SCREEN_CLOSE));
        for (int c = 0; c < 6; c++) {
            const int i = add_region(make(CARD_KIND, 0, c, c));
            if (c % 2 == 1)
                add_hover_entry(i);
        }
        add_listed(make(EMPTY_CASCADE_KIND, 0, 0, 98));
    }

    struct Snapshot {
        std::vector<Region> regions;
        std::vector<int> hover;
    };
    static Snapshot snap()
    {
        Snapshot s;
        s.regions.assign(regions, regions + region_count);
        s.hover.assign(hover_list + 1, hover_list + hover_count);
        return s;
    }
    static bool same(const Snapshot &a, const Snapshot &b)
    {
        if (a.regions.size() != b.regions.size() || a.hover != b.hover)
            return false;
        for (size_t i = 0; i < a.regions.size(); i++)
            if (memcmp(&a.regions[i], &b.regions[i], sizeof(Region)) != 0)
                return false;
        return true;
    }
    // Ids named by the hover list, in order.
    static std::vector<int> listed_ids()
    {
        std::vector<int> ids;
        for (int p = 1; p < hover_count; p++)
            ids.push_back(regions[hover_list[p]].id);
        return ids;
    }
};

TEST_F(RegionTable, OpeningAndClosingAMenuLeavesBothTablesAsBefore)
{
    const Snapshot before = snap();
    // Opening Game: the panel (sharing the title's id) and its seven items, all listed.
    add_listed(make(REGION_MENU, ID_GAME_MENU, 3));
    for (int id = 402; id <= 408; id++)
        add_listed(make(REGION_MENU_ITEM, id, 9));
    EXPECT_EQ(region_count, (int)before.regions.size() + 8);
    EXPECT_EQ(hover_count, (int)before.hover.size() + 1 + 8);

    // Closing it: the items, then the panel, by id.
    for (int id = 402; id <= 408; id++)
        remove_region_by_id(id);
    remove_region_by_id(ID_GAME_MENU);
    EXPECT_TRUE(same(snap(), before));
    EXPECT_EQ(regions[0].id, ID_GAME_MENU) << "the title stays";
}

TEST_F(RegionTable, RemovingTheFirstOfThreeListedTailRegionsKeepsTheOthersNamed)
{
    const int a = add_listed(make(REGION_BUTTON, 41));
    add_listed(make(REGION_BUTTON, 42));
    add_listed(make(REGION_BUTTON, 43));
    remove_listed_region(a);
    const std::vector<int> ids = listed_ids();
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[ids.size() - 2], 42);
    EXPECT_EQ(ids[ids.size() - 1], 43);
    EXPECT_EQ(regions[region_count - 2].id, 42);
    EXPECT_EQ(regions[region_count - 1].id, 43);
}

TEST_F(RegionTable, RemovingACardBelowListedEntriesRenumbersThem)
{
    // Card 2 (region 6) is not listed; every listed index above it must drop by one and still
    // name the same record.
    std::vector<int> codes_before;
    for (int p = 1; p < hover_count; p++)
        codes_before.push_back(regions[hover_list[p]].code * 1000 + regions[hover_list[p]].kind);
    const int listed_before = hover_count;
    remove_region(6);
    EXPECT_EQ(hover_count, listed_before);
    std::vector<int> codes_after;
    for (int p = 1; p < hover_count; p++)
        codes_after.push_back(regions[hover_list[p]].code * 1000 + regions[hover_list[p]].kind);
    EXPECT_EQ(codes_after, codes_before);

    // A listed card (code 3, region 7 before, now 6) goes from both tables.
    remove_region(6);
    EXPECT_EQ(hover_count, listed_before - 1);
    for (int p = 1; p < hover_count; p++) {
        EXPECT_LT(hover_list[p], region_count);
        EXPECT_NE(regions[hover_list[p]].code, 3);
    }
}

TEST_F(RegionTable, RemoveByIdTakesThePanelNeverTheTitle)
{
    const int panel = add_listed(make(REGION_MENU, ID_GAME_MENU, 3));
    add_listed(make(REGION_MENU_ITEM, 402, 9));
    remove_region_by_id(ID_GAME_MENU);
    EXPECT_EQ(regions[0].id, ID_GAME_MENU);
    EXPECT_EQ(regions[0].x, 0) << "the title itself";
    EXPECT_EQ(regions[panel].id, 402) << "the item moved down into the panel's place";
    EXPECT_EQ(hover_list[hover_count - 1], panel);

    const Snapshot s = snap();
    remove_region_by_id(ID_HELP_MENU);   // only the title has it: nothing happens
    remove_region_by_id(777);
    EXPECT_TRUE(same(snap(), s));
}

TEST_F(RegionTable, RemoveListedIgnoresRegionsOutsideTheHoverList)
{
    add_region(make(REGION_BUTTON, 41));   // dialog buttons are not listed
    const Snapshot s = snap();
    remove_listed_region(region_count - 1);
    remove_listed_region(4);   // an unlisted card
    remove_listed_region(-1);
    remove_listed_region(region_count + 5);
    EXPECT_TRUE(same(snap(), s));
}

TEST(RegionCapacity, FullTablesRefuseAppendsAndWriteNothing)
{
    clear_regions();
    for (int i = 0; i < MAX_REGIONS; i++)
        ASSERT_EQ(add_region(make(CARD_KIND, i)), i);
    EXPECT_EQ(add_region(make(CARD_KIND, 9999)), -1);
    EXPECT_EQ(region_count, MAX_REGIONS);
    EXPECT_EQ(regions[MAX_REGIONS - 1].id, MAX_REGIONS - 1) << "the last record is untouched";

    for (int p = 1; p < MAX_HOVER; p++)
        ASSERT_TRUE(add_hover_entry(p));
    EXPECT_FALSE(add_hover_entry(5));
    EXPECT_EQ(hover_count, MAX_HOVER);
    EXPECT_EQ(hover_list[MAX_HOVER - 1], MAX_HOVER - 1);

    // Room again after one removal from the tail.
    remove_region(MAX_REGIONS - 1);
    EXPECT_EQ(add_region(make(CARD_KIND, 1234)), MAX_REGIONS - 1);
    clear_regions();
    EXPECT_EQ(region_count, 0);
    EXPECT_EQ(hover_count, 1);
}

}   // namespace
