/*
 * Adds four one-byte show-once flags to the framework's profile record and writes them after it.
 * The loading constructor goes through Load, while the creating constructor sets every flag first
 * and then calls Create. Write and Read handle the flags at the same fixed positions.
 */
#include "game/data/Profile.h"

#include "engine/core/FileBinary.h"

namespace Mirabel
{

Profile::Profile(OrvaneEngine::Engine* engine, const std::string& fileName, const std::string& folder)
    : ProfileBase(engine, folder, Magic, Version)
{
    Load(fileName);
}

Profile::Profile(OrvaneEngine::Engine* engine, const std::u16string& nameIn, const std::string& folder)
    : ProfileBase(engine, folder, Magic, Version)
{
    // The flags are set before Create, so the profile Create makes has them set from the start.
    Validate();
    Create(nameIn);
}

void Profile::Validate()
{
    tutorialFlag = 1;
    relaxOfferFlag = 1;
    introductionFlag = 1;
    gameCompleteHintFlag = 1;
}

void Profile::Write(OrvaneEngine::FileBinary* output)
{
    ProfileBase::Write(output);
    // The order here is the order in the record. Read takes the bytes back by the same positions,
    // so the two must change together.
    const std::uint8_t flags[] = {tutorialFlag, relaxOfferFlag, introductionFlag, gameCompleteHintFlag};
    output->Write(flags, sizeof(flags));
}

void Profile::Read(OrvaneEngine::FileBinary* input)
{
    ProfileBase::Read(input);
    // A record without its flags ends here with the reader's FileError.
    std::uint8_t flags[4] = {};
    input->Read(flags, sizeof(flags));
    tutorialFlag = flags[0];
    relaxOfferFlag = flags[1];
    introductionFlag = flags[2];
    gameCompleteHintFlag = flags[3];
}

} // namespace Mirabel
