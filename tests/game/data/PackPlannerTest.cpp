/*
 * Tests PackPlanner, which sorts image items by area and places each on a texture page with 2
 * pixels of margin on every side. A page grows through CandidateSizes until all items fit, and
 * when the 1024 x 1024 size is full, a further page starts. Plan returns "" on success or a text
 * naming the image that fits nowhere, and it reorders the pointer vector it is given, so expected
 * positions are listed in sorted order. GameLogicData::TryPackPage packs a single page of a given
 * size.
 */
#include "game/data/PackPlanner.h"
#include "game/data/GameLogicData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace Mirabel
{
namespace
{

// An image's pixel size before its margins.
struct Rect
{
    std::int32_t width;
    std::int32_t height;
};

// The page index and cell corner an item is expected to get.
struct Placed
{
    std::uint32_t page;
    std::int32_t x;
    std::int32_t y;
};

// storage is sized once and never grows, so the pointers into it stay valid; a push_back on
// storage could reallocate and leave them dangling.
class Items
{
public:
    explicit Items(const std::vector<Rect>& rects) : storage(rects.size())
    {
        for (std::size_t i = 0; i < rects.size(); ++i)
        {
            storage[i].width = rects[i].width;
            storage[i].height = rects[i].height;
            pointers.push_back(&storage[i]);
        }
    }
    std::vector<PackItem> storage;
    std::vector<PackItem*> pointers;
};

std::vector<Rect> Copies(std::size_t count, Rect rect)
{
    return std::vector<Rect>(count, rect);
}

TEST(PackPlannerTest, PagesGrowThroughTheCandidateSizesAndAFullPageStartsTheNext)
{
    const struct
    {
        const char* name;
        std::vector<Rect> images;
        std::vector<PackPlanner::Page> pages;
        // Cell corners in sorted order.
        std::vector<Placed> placed;
    } cases[] = {
        {"one 60 x 28", {{60, 28}}, {{64, 32}}, {{0, 0, 0}}},
        {"two 28 x 28", Copies(2, {28, 28}), {{64, 32}}, {{0, 0, 0}, {0, 32, 0}}},
        {"three 28 x 28", Copies(3, {28, 28}), {{64, 64}}, {{0, 0, 0}, {0, 32, 0}, {0, 0, 32}}},
        {"four 28 x 28", Copies(4, {28, 28}), {{64, 64}}, {{0, 0, 0}, {0, 32, 0}, {0, 0, 32}, {0, 32, 32}}},
        {"five 28 x 28", Copies(5, {28, 28}), {{128, 64}}, {}},
        {"five 508 x 508",
         Copies(5, {508, 508}),
         {{1024, 1024}, {512, 512}},
         {{0, 0, 0}, {0, 512, 0}, {0, 0, 512}, {0, 512, 512}, {1, 0, 0}}},
        {"a tall one sorts before a wide one", {{200, 10}, {10, 300}}, {{512, 512}}, {{0, 0, 0}, {0, 14, 0}}},
    };
    for (const auto& c : cases)
    {
        Items items(c.images);
        std::vector<PackPlanner::Page> pages;
        ASSERT_EQ(PackPlanner::Plan(items.pointers, "p", pages), "") << c.name;
        ASSERT_EQ(pages.size(), c.pages.size()) << c.name;
        for (std::size_t i = 0; i < pages.size(); ++i)
        {
            EXPECT_EQ(pages[i].width, c.pages[i].width) << c.name << " page " << i;
            EXPECT_EQ(pages[i].height, c.pages[i].height) << c.name << " page " << i;
        }
        for (std::size_t i = 0; i < c.placed.size(); ++i)
        {
            const PackItem& item = *items.pointers[i];
            EXPECT_EQ(item.pageIndex, c.placed[i].page) << c.name << " item " << i;
            EXPECT_EQ(item.x, c.placed[i].x) << c.name << " item " << i;
            EXPECT_EQ(item.y, c.placed[i].y) << c.name << " item " << i;
            // width is the image's own width, so each edge includes both margins.
            EXPECT_EQ(item.rightEdge, item.x + item.width + 4) << c.name << " item " << i;
            EXPECT_EQ(item.lowerEdge, item.y + item.height + 4) << c.name << " item " << i;
        }
    }
}

TEST(PackPlannerTest, TextureCoordinatesFrameTheImageInsideItsMargins)
{
    Items items({{60, 28}});
    std::vector<PackPlanner::Page> pages;
    ASSERT_EQ(PackPlanner::Plan(items.pointers, "p", pages), "");
    const PackItem& item = *items.pointers[0];
    // The 60 x 28 image starts 2 pixels into its 64 x 32 page and ends 2 pixels before the page's
    // far side.
    EXPECT_EQ(item.uMin, 2.0f / 64.0f);
    EXPECT_EQ(item.vMin, 2.0f / 32.0f);
    EXPECT_EQ(item.uMax, 62.0f / 64.0f);
    EXPECT_EQ(item.vMax, 30.0f / 32.0f);
}

TEST(PackPlannerTest, TheLargestAreaSortsFirstAndNamesFollowTheSortedPositions)
{
    std::vector<PackRecord> records(3);
    records[0].name = "a";
    records[1].name = "b";
    records[2].name = "c";
    // The areas are 100, 900 and 400, so the sorted order is b, c, a. Each record's name becomes
    // its sorted position: a becomes "2", b "0" and c "1".
    Items items({{10, 10}, {30, 30}, {20, 20}});
    for (std::size_t i = 0; i < records.size(); ++i)
        items.storage[i].source = &records[i];
    std::vector<PackPlanner::Page> pages;
    ASSERT_EQ(PackPlanner::Plan(items.pointers, "p", pages), "");
    EXPECT_EQ(records[0].name, "2");
    EXPECT_EQ(records[1].name, "0");
    EXPECT_EQ(records[2].name, "1");
    EXPECT_EQ(items.pointers[0]->width, 30);
    EXPECT_EQ(items.pointers[2]->name, "2");

    // Strict: an item never sorts before an equal one, nor before itself.
    PackItem a;
    a.width = 4;
    a.height = 5;
    PackItem b = a;
    b.width = 5;
    b.height = 4;
    EXPECT_FALSE(ComparePackItemArea(&a, &b));
    EXPECT_FALSE(ComparePackItemArea(&b, &a));
    EXPECT_FALSE(ComparePackItemArea(&a, &a));
    b.width = 6;
    EXPECT_TRUE(ComparePackItemArea(&b, &a));
}

// Four cells of 32 x 32 on a 64-wide page: the fourth has the third's right
// side and the second's lower side, both at (32, 32) and both at level 1. The
// tie goes to the lower side, which the anchors' side flags show.
TEST(PackPlannerTest, EqualRowLevelsChooseTheLowerSide)
{
    Items items(Copies(4, {28, 28}));
    // Each cell is 32 x 32. second.lowerSideFree is 0 because the fourth cell was placed on it,
    // while the third's right side stays flagged free.
    ASSERT_TRUE(GameLogicData::TryPackPage(64, 96, items.pointers));
    const PackItem& second = *items.pointers[1];
    const PackItem& third = *items.pointers[2];
    const PackItem& fourth = *items.pointers[3];
    EXPECT_EQ(third.x, 0);
    EXPECT_EQ(third.y, 32);
    EXPECT_EQ(fourth.x, 32);
    EXPECT_EQ(fourth.y, 32);
    EXPECT_EQ(fourth.rowLevel, 1u);
    EXPECT_EQ(second.lowerSideFree, 0);
    EXPECT_EQ(third.rightSideFree, 1);
    EXPECT_EQ(fourth.rightSideFree, 1);
    EXPECT_EQ(fourth.lowerSideFree, 1);
}

TEST(PackPlannerTest, ImagesThatFitNoPageEndThePackingWithATextInsteadOfLoopingForEver)
{
    // Adding the 4 pixels of margin makes 1021 into 1025 in either direction, and 2000 too is past
    // 1024. By area the oversized image sorts first, so pointers[0] is that image, and alone it
    // fits no page.
    for (const Rect rect : {Rect{1021, 10}, Rect{10, 1021}, Rect{2000, 2000}})
    {
        Items items({{10, 10}, rect});
        std::vector<PackPlanner::Page> pages;
        const std::string fault = PackPlanner::Plan(items.pointers, "puzzle_elements_0_1", pages);
        EXPECT_EQ(fault, "Texture pack \"puzzle_elements_0_1\": an image of " + std::to_string(rect.width) + " x " +
                             std::to_string(rect.height) + " pixels fits on no page of 1024 x 1024");
        EXPECT_TRUE(pages.empty());
        EXPECT_FALSE(GameLogicData::TryPackPage(1024, 1024, {items.pointers[0]}));
    }
    // 1020 is the widest image a page takes.
    Items widest({{1020, 1020}});
    std::vector<PackPlanner::Page> pages;
    EXPECT_EQ(PackPlanner::Plan(widest.pointers, "p", pages), "");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].width, 1024);
    EXPECT_TRUE(GameLogicData::TryPackPage(1024, 1024, {}));
}

TEST(PackPlannerTest, CandidateSizesDoubleTheNarrowerSideUpTo1024Square)
{
    // The sizes run from 32 x 32 to 1024 x 1024, 11 in all. A square doubles its width, and a page
    // twice as wide as high doubles its height.
    const std::vector<PackPlanner::Page> sizes = PackPlanner::CandidateSizes();
    const std::int32_t expected[][2] = {{32, 32},   {64, 32},   {64, 64},   {128, 64},   {128, 128},  {256, 128},
                                        {256, 256}, {512, 256}, {512, 512}, {1024, 512}, {1024, 1024}};
    ASSERT_EQ(sizes.size(), std::size(expected));
    for (std::size_t i = 0; i < sizes.size(); ++i)
    {
        EXPECT_EQ(sizes[i].width, expected[i][0]) << i;
        EXPECT_EQ(sizes[i].height, expected[i][1]) << i;
    }
}

// Forty images of mixed sizes: each cell goes to the first free side in
// placement order, a cell that blocked a side once being no exception when
// a smaller one comes, and no two cells overlap.
TEST(PackPlannerTest, MixedSizesTakeTheFirstFreeSideWithoutOverlapping)
{
    std::vector<Rect> rects;
    // A fixed linear congruential step seeded with 7 gives the same forty sizes on every run. The
    // top 8 bits modulo 90, plus 20, give sides from 20 to 109.
    std::uint32_t state = 7;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::int32_t>(20 + (state >> 24) % 90);
    };
    for (int i = 0; i < 40; ++i)
    {
        const std::int32_t width = next();
        rects.push_back({width, next()});
    }
    // These are the corners in sorted order, all on page 0 of one 512 x 512 page.
    const Placed expected[] = {
        {0, 0, 0},     {0, 92, 0},    {0, 199, 0},   {0, 289, 0},   {0, 366, 0},   {0, 0, 85},    {0, 92, 70},
        {0, 199, 81},  {0, 289, 94},  {0, 374, 94},  {0, 0, 164},   {0, 92, 134},  {0, 199, 176}, {0, 455, 0},
        {0, 289, 171}, {0, 374, 164}, {0, 0, 258},   {0, 92, 190},  {0, 199, 236}, {0, 289, 244}, {0, 137, 190},
        {0, 377, 244}, {0, 439, 244}, {0, 0, 327},   {0, 240, 236}, {0, 92, 279},  {0, 289, 287}, {0, 67, 164},
        {0, 467, 94},  {0, 374, 202}, {0, 199, 331}, {0, 377, 301}, {0, 439, 306}, {0, 0, 372},   {0, 240, 335},
        {0, 92, 329},  {0, 485, 164}, {0, 289, 338}, {0, 147, 279}, {0, 339, 287},
    };
    Items items(rects);
    std::vector<PackPlanner::Page> pages;
    ASSERT_EQ(PackPlanner::Plan(items.pointers, "p", pages), "");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].width, 512);
    EXPECT_EQ(pages[0].height, 512);
    ASSERT_EQ(items.pointers.size(), std::size(expected));
    for (std::size_t i = 0; i < items.pointers.size(); ++i)
    {
        const PackItem& item = *items.pointers[i];
        EXPECT_EQ(item.pageIndex, expected[i].page) << i;
        EXPECT_EQ(item.x, expected[i].x) << i;
        EXPECT_EQ(item.y, expected[i].y) << i;
        EXPECT_LE(item.rightEdge, 512) << i;
        EXPECT_LE(item.lowerEdge, 512) << i;
        for (std::size_t j = 0; j < i; ++j)
        {
            const PackItem& other = *items.pointers[j];
            // The edges are exclusive, so cells that only touch do not count as overlapping.
            EXPECT_FALSE(item.x < other.rightEdge && other.x < item.rightEdge && item.y < other.lowerEdge &&
                         other.y < item.lowerEdge)
                << i << " overlaps " << j;
        }
    }
}

} // namespace
} // namespace Mirabel
