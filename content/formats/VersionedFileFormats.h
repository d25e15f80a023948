#pragma once

#include "framework/HighScoresTable.h"
#include "game/data/MapFile.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "game/data/PuzzleFile.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace corvellan::content
{

struct VersionedFileFormat
{
    std::string_view magic;
    std::uint32_t version;
};

// The formats that carry the shared 13-byte header, at their current
// versions, as their readers name them: profiles, the profile list, high
// scores, puzzles and the stage map.
inline constexpr auto VersionedFileFormats = std::to_array<VersionedFileFormat>({
    {Mirabel::Profile::Magic, Mirabel::Profile::Version},
    {Mirabel::ProfileManager::Magic, Mirabel::ProfileManager::Version},
    {GameFramework::HighScoresTable::Magic, GameFramework::HighScoresTable::Version},
    {Mirabel::PuzzleFile::Magic, Mirabel::PuzzleFile::Version},
    {Mirabel::MapFile::Magic, Mirabel::MapFile::Version},
});

} // namespace corvellan::content
