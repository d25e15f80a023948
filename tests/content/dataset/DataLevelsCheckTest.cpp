// The puzzle check mkdata runs on every cut before it packs the folder: a
// sound cut passes, and each kind of puzzle the game could not play whole
// is refused with the piece named.
#include "content/dataset/levels/DataLevels.h"
#include "content/formats/PuzzleCutter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using corvellan::content::DataLevels;
using corvellan::content::PuzzleCutOptions;
using corvellan::content::PuzzleCutter;
using corvellan::content::PuzzleFileRecord;
namespace PlaceState = Mirabel::PlaceState;

// The size of the picture every case is cut from and checked against: 120 by 80.
constexpr std::uint32_t Width = 120;
constexpr std::uint32_t Height = 80;

// The cutter's empty reply means the cut succeeded. It uses EXPECT rather than ASSERT, so the
// record still comes back if the cut fails. The fixed seed 3 makes every call with the same grid
// give the same pieces, so each case starts from identical pieces.
PuzzleFileRecord Cut(std::uint32_t columns, std::uint32_t rows)
{
    PuzzleCutOptions options;
    options.columns = columns;
    options.rows = rows;
    options.seed = 3;
    PuzzleFileRecord record;
    EXPECT_EQ(PuzzleCutter::Cut(Width, Height, options, record), "");
    return record;
}

TEST(DataLevelsCheckTest, RefusesEveryPuzzleTheGameCouldNotPlayWhole)
{
    // Each case has a name for the trace, a change made to a fresh sound cut, and a fragment that
    // the refusal's reason must contain.
    struct Case
    {
        const char* name;
        std::function<void(PuzzleFileRecord&)> breakIt;
        const char* fault; // a part of the reason; empty for a puzzle that passes
    };
    // Each case changes a 3 by 2 cut of six pieces, so indexes 0 to 3 name real pieces and 99 lies
    // past them. A lone blocked piece with normal neighbours must pass; only the listed faults are
    // refused.
    const std::vector<Case> cases = {
        {"a sound cut", [](PuzzleFileRecord&) {}, ""},
        {"one blocked piece with normal neighbours",
         [](PuzzleFileRecord& r) { r.pieces[0].state = PlaceState::Blocked; }, ""},
        {"two blocked pieces side by side",
         [](PuzzleFileRecord& r) {
             r.pieces[0].state = PlaceState::Blocked;
             // This blocks the first piece that piece 0 names as a neighbour, so two blocked
             // pieces touch. It relies on the cut giving piece 0 at least one neighbour.
             r.pieces[r.pieces[0].neighbours.front()].state = PlaceState::Blocked;
         },
         "blocked beside the blocked piece"},
        {"a blocked piece with no neighbour",
         [](PuzzleFileRecord& r) {
             r.pieces[0].state = PlaceState::Blocked;
             // With its neighbour list emptied, blocked piece 0 has no normal piece beside it.
             r.pieces[0].neighbours.clear();
         },
         "piece 0: blocked without a normal neighbour"},
        {"a neighbour past the pieces", [](PuzzleFileRecord& r) { r.pieces[1].neighbours.push_back(99); },
         "piece 1: a neighbour that is no piece"},
        {"a rectangle past the picture's right edge", [](PuzzleFileRecord& r) { r.pieces[2].x += Width; },
         "piece 2: the rectangle or its mask leaves the picture"},
        {"a mask shorter than its rectangle", [](PuzzleFileRecord& r) { r.pieces[2].mask.pop_back(); },
         "piece 2: the rectangle or its mask leaves the picture"},
        {"two masks over one pixel",
         [](PuzzleFileRecord& r) {
             // Piece 1 takes piece 0's rectangle and mask, so two masks cover the same pixels. Its
             // copied neighbour list is then emptied.
             r.pieces[1] = r.pieces[0];
             r.pieces[1].neighbours.clear();
         },
         "piece 1: overlaps another piece"},
        {"a pixel left uncovered",
         [](PuzzleFileRecord& r) { std::fill(r.pieces[3].mask.begin(), r.pieces[3].mask.end(), 0); },
         "a pixel no piece covers"},
        {"no pieces", [](PuzzleFileRecord& r) { r.pieces.clear(); }, "0 pieces"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh cut for every case keeps one case's change from reaching the next.
        PuzzleFileRecord record = Cut(3, 2);
        c.breakIt(record);
        const std::string fault = DataLevels::CheckPuzzle(record, Width, Height);
        // An empty fragment means the puzzle must pass. Otherwise the reason need only contain the
        // fragment, and the whole reason is printed when it does not.
        if (std::string(c.fault).empty())
            EXPECT_EQ(fault, "");
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }

    // More pieces than the game's pages hold.
    EXPECT_NE(DataLevels::CheckPuzzle(Cut(61, 1), Width, Height).find("61 pieces"), std::string::npos);
    // A 10 by 6 cut of 60 pieces passes while 61 pieces are refused, so 60 is the most pieces this
    // picture size accepts.
    EXPECT_EQ(DataLevels::CheckPuzzle(Cut(10, 6), Width, Height), "");
}

} // namespace
