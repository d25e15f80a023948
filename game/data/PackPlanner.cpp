/*
 * Plans how images share texture pages. Plan sorts the items largest first and names them by rank,
 * then cuts them into runs, each the longest leading run that fits one largest page, and gives
 * each run the smallest candidate page that holds it. Placement is greedy: each cell goes against
 * the free right or lower side of a cell already placed, the right side winning only on a lower
 * row level. Plan fills in positions, texture coordinates and page indices, and returns an error
 * text that is empty on success.
 */
#include "game/data/PackPlanner.h"

#include <algorithm>
#include <cmath>

namespace Mirabel
{
namespace
{

// Subtracted from the sums of half sizes, so that cells sharing an edge do not count as
// overlapping.
constexpr float OverlapTolerance = 0.0001f;
// A cell has a margin on each side, so it is 4 pixels wider and taller than its image.
constexpr std::int32_t CellGrowth = 2 * PackItem::Margin;

// The first anchor side found for a cell, where the cell would go there, and the row level it
// would get.
struct Candidate
{
    bool found = false;
    PackItem* anchor = nullptr;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t rowLevel = 0;
};

// Touching cells do not overlap.
bool Overlaps(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, const PackItem& placed)
{
    // Compares centre distances with sums of half sizes: a 10-wide cell at x 0 and one at x 10 are
    // 10 apart against a sum of 10, which fails by the tolerance, so touching cells do not
    // overlap.
    const float halfWidthA = static_cast<float>(width) * 0.5f;
    const float halfHeightA = static_cast<float>(height) * 0.5f;
    const float halfWidthB = static_cast<float>(placed.rightEdge - placed.x) * 0.5f;
    const float halfHeightB = static_cast<float>(placed.lowerEdge - placed.y) * 0.5f;
    const float centreXA = static_cast<float>(x) + halfWidthA;
    const float centreYA = static_cast<float>(y) + halfHeightA;
    const float centreXB = static_cast<float>(placed.x) + halfWidthB;
    const float centreYB = static_cast<float>(placed.y) + halfHeightB;
    return std::fabs(centreXA - centreXB) <= halfWidthA + halfWidthB - OverlapTolerance &&
           std::fabs(centreYA - centreYB) <= halfHeightA + halfHeightB - OverlapTolerance;
}

// The first anchor, in placement order, whose side is free and next to which
// the cell fits inside the page without overlapping a placed cell. blockers
// holds for each anchor side (right at 2a, lower at 2a + 1) the placed cell
// that last overlapped a cell there: placed cells stay, so it most often
// still does, and is tried before the others.
Candidate FindCandidate(bool rightSide, std::int32_t pageWidth, std::int32_t pageHeight,
                        const std::vector<PackItem*>& items, std::size_t placed, std::int32_t cellWidth,
                        std::int32_t cellHeight, std::vector<std::size_t>& blockers)
{
    // Only the first placed items are on the page; the scan stops at the first anchor that works,
    // so earlier-placed anchors win.
    for (std::size_t a = 0; a < placed; ++a)
    {
        PackItem* anchor = items[a];
        if (!(rightSide ? anchor->rightSideFree : anchor->lowerSideFree))
            continue;
        // On the right the cell starts at the anchor's right cell edge, below at its lower one;
        // 64-bit so the sum cannot overflow before the page check.
        const std::int64_t x = rightSide ? std::int64_t{anchor->x} + anchor->width + CellGrowth : anchor->x;
        const std::int64_t y = rightSide ? anchor->y : std::int64_t{anchor->y} + anchor->height + CellGrowth;
        if (x + cellWidth > pageWidth || y + cellHeight > pageHeight)
            continue;
        const auto ix = static_cast<std::int32_t>(x);
        const auto iy = static_cast<std::int32_t>(y);
        std::size_t& blocker = blockers[2 * a + (rightSide ? 0 : 1)];
        // A blocker index at or past placed is skipped; blockers start at 0, which is always
        // placed by the time this runs.
        if (blocker < placed && Overlaps(ix, iy, cellWidth, cellHeight, *items[blocker]))
            continue;
        bool free = true;
        // The cell that blocks this anchor side is remembered, so the next cell tries it first.
        for (std::size_t other = 0; other < placed && free; ++other)
        {
            free = !Overlaps(ix, iy, cellWidth, cellHeight, *items[other]);
            if (!free)
                blocker = other;
        }
        // Placing right keeps the anchor's row level; placing below goes one level down.
        if (free)
            return {true, anchor, ix, iy, rightSide ? anchor->rowLevel : anchor->rowLevel + 1};
    }
    // No anchor side works, so found stays false.
    return {};
}

void Place(PackItem& item, std::int32_t x, std::int32_t y, std::uint32_t rowLevel)
{
    item.x = x;
    item.y = y;
    // The edges include both margins: an image 30 wide at x 0 gets rightEdge 34.
    item.rightEdge = x + item.width + CellGrowth;
    item.lowerEdge = y + item.height + CellGrowth;
    item.rowLevel = rowLevel;
    // A newly placed cell offers both of its sides as anchors.
    item.rightSideFree = 1;
    item.lowerSideFree = 1;
}

bool FitsEmptyPage(const PackItem& item, std::int32_t pageWidth, std::int32_t pageHeight)
{
    // Negative sizes never fit; the 64-bit sums avoid overflow near the int limit.
    return item.width >= 0 && item.height >= 0 && std::int64_t{item.width} + CellGrowth <= pageWidth &&
           std::int64_t{item.height} + CellGrowth <= pageHeight;
}

} // namespace

std::size_t PackPlanner::PlaceLeadingRun(std::int32_t pageWidth, std::int32_t pageHeight,
                                         const std::vector<PackItem*>& items)
{
    // Returns how many items from the front fit on a page of this size, placing each of them;
    // items after the first failure keep their old positions.
    if (items.empty())
        return 0;
    if (!FitsEmptyPage(*items[0], pageWidth, pageHeight))
        return 0;
    // The first item goes in the top-left corner at row level 0.
    Place(*items[0], 0, 0, 0);
    // Two blocker slots per item, right then lower, all starting at item 0.
    std::vector<std::size_t> blockers(2 * items.size(), 0);
    for (std::size_t k = 1; k < items.size(); ++k)
    {
        PackItem& item = *items[k];
        // An item too big for an empty page ends the run, even if smaller ones after it would fit.
        if (!FitsEmptyPage(item, pageWidth, pageHeight))
            return k;
        const std::int32_t cellWidth = item.width + CellGrowth;
        const std::int32_t cellHeight = item.height + CellGrowth;
        const Candidate right = FindCandidate(true, pageWidth, pageHeight, items, k, cellWidth, cellHeight, blockers);
        const Candidate lower = FindCandidate(false, pageWidth, pageHeight, items, k, cellWidth, cellHeight, blockers);
        if (!right.found && !lower.found)
            return k;
        // Right wins only at a strictly lower row level: beside the first cell, right is level 0
        // and lower is level 1, so right is taken; on a tie the lower side is taken.
        const bool takeRight = right.found && (!lower.found || right.rowLevel < lower.rowLevel);
        const Candidate& taken = takeRight ? right : lower;
        // The used side is closed so that no later cell is placed against it.
        if (takeRight)
            taken.anchor->rightSideFree = 0;
        else
            taken.anchor->lowerSideFree = 0;
        Place(item, taken.x, taken.y, taken.rowLevel);
    }
    // Every item fit.
    return items.size();
}

std::vector<PackPlanner::Page> PackPlanner::CandidateSizes()
{
    // Starts square and doubles the shorter side, width on a tie, until both reach LargestPage:
    // from s × s it goes 2s × s, 2s × 2s, 4s × 2s, so areas rise.
    std::vector<Page> sizes{{SmallestPage, SmallestPage}};
    while (sizes.back().width < LargestPage || sizes.back().height < LargestPage)
    {
        Page next = sizes.back();
        if (next.width <= next.height)
            next.width *= 2;
        else
            next.height *= 2;
        sizes.push_back(next);
    }
    return sizes;
}

std::string PackPlanner::Plan(std::vector<PackItem*>& items, const std::string& packName, std::vector<Page>& pages)
{
    // Stable, so items of equal area keep their input order; the names become the ranks, largest
    // first, and each source record is renamed to match.
    std::stable_sort(items.begin(), items.end(), ComparePackItemArea);
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        items[i]->name = std::to_string(i);
        if (items[i]->source)
            items[i]->source->name = items[i]->name;
    }

    const std::vector<Page> sizes = CandidateSizes();
    std::size_t next = 0;
    while (next < items.size())
    {
        // The items still unplaced, tried first on the largest page to learn how many the next
        // page takes.
        std::vector<PackItem*> run(items.begin() + static_cast<std::ptrdiff_t>(next), items.end());
        const std::size_t count = PlaceLeadingRun(LargestPage, LargestPage, run);
        if (count == 0)
        {
            // Without this the loop would make no progress for ever.
            const PackItem& item = *run.front();
            return "Texture pack \"" + packName + "\": an image of " + std::to_string(item.width) + " x " +
                   std::to_string(item.height) + " pixels fits on no page of " + std::to_string(LargestPage) + " x " +
                   std::to_string(LargestPage);
        }
        // Items past count are left for the next page.
        run.resize(count);
        // Cells never overlap and stay inside the page, so a page smaller
        // than their total area cannot take them all: no need to try it.
        std::int64_t cellArea = 0;
        for (const PackItem* item : run)
            cellArea += (std::int64_t{item->width} + CellGrowth) * (std::int64_t{item->height} + CellGrowth);
        // Falls back to the largest page, which the run is known to fit.
        Page page = sizes.back();
        // Sizes run from smallest area up, so the first that fits is taken, and that last
        // successful placement leaves the item positions for that size.
        for (const Page& size : sizes)
        {
            if (std::int64_t{size.width} * size.height < cellArea)
                continue;
            if (PlaceLeadingRun(size.width, size.height, run) == count)
            {
                page = size;
                break;
            }
        }
        const auto width = static_cast<float>(page.width);
        const auto height = static_cast<float>(page.height);
        for (PackItem* item : run)
        {
            // The coordinates cover the image inside the margins: for x 0 and an image 30 wide on
            // a page 128 wide, u runs from 2/128 to 32/128.
            item->uMin = static_cast<float>(item->x + PackItem::Margin) / width;
            item->vMin = static_cast<float>(item->y + PackItem::Margin) / height;
            item->uMax = static_cast<float>(item->rightEdge - PackItem::Margin) / width;
            item->vMax = static_cast<float>(item->lowerEdge - PackItem::Margin) / height;
            // The index is the slot the page gets in pages, which may already hold pages the
            // caller passed in.
            item->pageIndex = static_cast<std::uint32_t>(pages.size());
        }
        pages.push_back(page);
        next += count;
    }
    // An empty text means every item was placed.
    return {};
}

} // namespace Mirabel
