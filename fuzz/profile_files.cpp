// The player's files on hostile bytes: the input is written in turn as a
// profile, as the profile list and as the high-score table of a per-user
// folder, and the game's profile list (whose profiles read the game's four
// flags) and the table are made over it and driven as the screens drive them. A damaged file must be skipped or
// replaced, never crash, hang or take memory in proportion to a count.
#include "engine/Engine.h"
#include "engine/core/MessageManager.h"
#include "framework/HighScoresTable.h"
#include "framework/ProfileBase.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "tests/support/fuzz/FuzzEngine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

using corvellan::test::FuzzEngine;
using GameFramework::HighScoresTable;
using GameFramework::ProfileBase;
using Mirabel::ProfileManager;

void Check(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "profile files: %s\n", what);
        std::abort();
    }
}

FuzzEngine& GetEngine()
{
    static FuzzEngine engine;
    return engine;
}

void Drive(FuzzEngine& fuzz, const std::string& user)
{
    ProfileManager profiles(fuzz.Get(), nullptr, user);
    HighScoresTable table(fuzz.Get(), 10, user);
    Check(profiles.currentProfile == nullptr ||
              std::any_of(profiles.profiles.begin(), profiles.profiles.end(),
                          [&](const auto& profile) { return profile.get() == profiles.currentProfile; }),
          "the current profile is not in the list");
    Check(std::is_sorted(profiles.profiles.begin(), profiles.profiles.end(), ProfileManager::CompareProfileNames),
          "the profiles are not in order");

    for (const auto& profile : profiles.profiles)
        Check(dynamic_cast<const Mirabel::Profile*>(profile.get()) != nullptr, "a profile that is not the game's");

    profiles.FindProfile(u"Fuzz");
    ProfileBase* created = profiles.CreateProfile(u"Fuzz");
    Check(created != nullptr && profiles.FindProfile(u"FUZZ") == created, "the new profile cannot be found");
    profiles.SetCurrentProfile(created, true);
    profiles.RenameProfile(profiles.profiles.front()->name, u"Fuzz Renamed");
    profiles.DeleteProfile(u"fuzz renamed");
    profiles.DeleteProfile(u"Fuzz");
    Check(profiles.currentProfile == nullptr || profiles.currentProfile == profiles.profiles.front().get(),
          "deleting left a current profile outside the list");

    for (std::uint32_t score = 0; score < 11; ++score)
        table.AddScore(u"Fuzz", score % 2, 1000 - score * 50);
    Check(table.GetCount(0) <= 10 && table.GetCount(1) <= 10, "a mode holds more rows than it may");
    table.Save();
}

} // namespace

// The engine starts before the first input, so that its start-up does not
// count against the first input's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    GetEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine& fuzz = GetEngine();
    const std::string user = fuzz.workspace.root.Join("user");
    for (const char* relative : {"user/profiles/x.prf", "user/profiles.pmf", "user/high_scores.hsf"})
    {
        std::filesystem::remove_all(user);
        fuzz.workspace.Put(relative, data, size);
        Drive(fuzz, user);
        fuzz.Get()->messageManager->ClearMessages();
    }
    return 0;
}
