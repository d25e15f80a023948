/*
 * A profile that stores four one-byte flags after the framework's record. One constructor loads an
 * existing file, and the other creates a named profile with every flag at 1. Write puts the flags
 * in the order that Read's indices 0 to 3 take them back.
 */
#include "tests/support/test_game/TestProfile.h"

#include "engine/core/FileBinary.h"

namespace corvellan::test
{

TestProfile::TestProfile(OrvaneEngine::Engine* engine, const std::string& fileName, const std::string& folder)
    : ProfileBase(engine, folder, Magic, Version)
{
    Load(fileName);
}

TestProfile::TestProfile(OrvaneEngine::Engine* engine, const std::u16string& nameIn, const std::string& folder)
    : ProfileBase(engine, folder, Magic, Version), tutorial(1), relaxOffer(1), introduction(1), gameCompleteHint(1)
{
    // The flags are set in the initializer list before Create runs, so a save made by Create
    // already holds them.
    Create(nameIn);
}

void TestProfile::Write(OrvaneEngine::FileBinary* output)
{
    ProfileBase::Write(output);
    const std::uint8_t flags[] = {tutorial, relaxOffer, introduction, gameCompleteHint};
    output->Write(flags, sizeof(flags));
}

void TestProfile::Read(OrvaneEngine::FileBinary* input)
{
    ProfileBase::Read(input);
    std::uint8_t flags[4] = {};
    input->Read(flags, sizeof(flags));
    tutorial = flags[0];
    relaxOffer = flags[1];
    introduction = flags[2];
    gameCompleteHint = flags[3];
}

} // namespace corvellan::test
