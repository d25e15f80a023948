/*
 * Keeps one player's profile in a versioned binary file in the profiles folder under the folder it
 * is given, with a folder of the same stem beside it. Create picks a free file name from the
 * player's name and saves; Load reads an existing file. Each later change through AddLevelResult,
 * UpdateReachedLevel or Rename saves at once through VersionedFileSaver, and Save does nothing
 * when the profile has no file name. Write and Read walk the same fields in the same order, ending
 * with WriteExtra and ReadExtra, so a derived class that extends one must extend the other alike.
 */
#include "framework/ProfileBase.h"

#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/PathFunctions.h"
#include "engine/core/Random.h"
#include "engine/core/StringFunctions.h"
#include "framework/FileFields.h"
#include "framework/VersionedFile.h"
#include "framework/VersionedFileSaver.h"

#include <algorithm>

namespace GameFramework
{

namespace
{

constexpr int FileNameTries = 1024;
// After this many names found taken, the tries leave the specified scheme.
constexpr int SpecifiedTries = 512;
// Letters and digits before ".prf".
constexpr std::size_t FileNameLength = 16;
// Names with this many letters or more are used as they are, without digits.
constexpr std::size_t LettersAlone = 15;
// The letters kept in front of the digits once the specified names ran out.
constexpr std::size_t FallbackLetters = 10;

std::string FileNameLetters(const std::u16string& name)
{
    // Only a to z survive: "Ann-Marie 2" gives "annmarie", and a name with none of them gives an
    // empty string.
    std::string letters = OrvaneEngine::ToLower(OrvaneEngine::WideToNarrow(name));
    std::erase_if(letters, [](char c) { return c < 'a' || c > 'z'; });
    return letters;
}

std::string WithRandomDigits(std::string text)
{
    text.push_back('_');
    // Pads to 16 characters: "annmarie" becomes "annmarie_" plus 7 digits, ten fallback letters
    // get 5, and empty letters get 15.
    while (text.size() < FileNameLength)
        text.push_back(static_cast<char>(OrvaneEngine::RandomInt('0', '9')));
    return text;
}

// One entry of a folder, named by itself rather than through another.
bool IsOwnEntryName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string::npos;
}

std::string FileStem(const std::string& fileName)
{
    std::string stem = fileName;
    // The stem names the profile's own folder (see GetPath).
    OrvaneEngine::ChangeExtension(stem, "");
    return stem;
}

} // namespace

ProfileBase::ProfileBase(OrvaneEngine::Engine* engineIn, const std::string& folderIn, std::string_view magic,
                         std::uint32_t version)
    : settings(std::make_unique<Settings>()), engine(engineIn), messageManager(engineIn->messageManager.get()),
      fileManager(engineIn->fileManager.get()), file(std::make_unique<VersionedFile>(engineIn, magic, version)),
      folder(folderIn)
{
}

ProfileBase::~ProfileBase() = default;

void ProfileBase::ResetGame()
{
    gameCounter = 3;
    score = 0;
}

void ProfileBase::Load(const std::string& fileNameIn)
{
    fileName = fileNameIn;
    path = GetProfilesFolderPath(fileName);
    // path is set before reading, so GetPath names the profile's folder even when the read then
    // fails.
    OrvaneEngine::ChangeExtension(path, "");
    try
    {
        file->OpenToRead(GetProfilesFolderPath(fileName));
        Read(file->GetFile());
        file->Close();
    }
    catch (const OrvaneEngine::FileError& error)
    {
        file->Close();
        messageManager->Error(error.GetText());
        results.clear();
        totalTime = 0.0f;
        throw OrvaneEngine::Error("");
    }
}

void ProfileBase::Create(const std::u16string& nameIn)
{
    name = OrvaneEngine::TrimW(nameIn);
    settings->soundVolume = 1.0f;
    settings->musicVolume = 1.0f;
    mode = FirstGameMode;
    gameInProgress = false;
    nextStage = 0;
    nextLevel = 0;
    reachedStage = 0;
    reachedLevel = 0;
    reachedEnd = false;
    totalTime = 0.0f;
    ResetGame();

    // Long names leave the specified scheme no variation, and short ones
    // little, so a taken name moves on to ten letters and many digits rather
    // than ever writing over another profile's file.
    const std::string letters = FileNameLetters(name);
    bool fallback = false;
    fileName.clear();
    for (int attempt = 0; attempt < FileNameTries && fileName.empty(); ++attempt)
    {
        // Once true, fallback stays true for the rest of the loop.
        fallback = fallback || attempt >= SpecifiedTries;
        // "Bob" tries "bob_" plus 12 digits; a 19-letter name is tried once as it stands and, if
        // taken, goes straight to its first ten letters, "_" and 5 digits; after 512 taken tries
        // every name uses that last form.
        std::string candidate = fallback                        ? WithRandomDigits(letters.substr(0, FallbackLetters))
                                : letters.size() < LettersAlone ? WithRandomDigits(letters)
                                                                : letters;
        candidate += ".prf";
        if (!fileManager->Exists(GetProfilesFolderPath(candidate)))
            fileName = candidate;
        else if (letters.size() >= LettersAlone)
            fallback = true;
    }
    if (fileName.empty())
    {
        // With no file name and no path, Save and DeleteFiles leave the disk alone.
        path.clear();
        messageManager->Error("No free file name for the profile \"" + OrvaneEngine::WideToNarrow(name) +
                              "\"; it is kept in memory only");
        return;
    }
    path = GetProfilesFolderPath(fileName);
    OrvaneEngine::ChangeExtension(path, "");
    Save();
}

void ProfileBase::Save()
{
    // A profile without a file name of its own must not take another's.
    if (fileName.empty())
        return;
    VersionedFileSaver::Save(*file, GetProfilesFolderPath(fileName), messageManager,
                             [this](OrvaneEngine::FileBinary* output) { Write(output); });
}

void ProfileBase::Write(OrvaneEngine::FileBinary* output)
{
    output->WriteWideString(name);
    // The seven counters go out in this list's order, which Read repeats.
    for (const std::uint32_t value : {mode, gameCounter, score, nextStage, nextLevel, reachedStage, reachedLevel})
        FileFields::WriteUInt32(output, value);
    output->WriteByte(reachedEnd ? 1 : 0);
    FileFields::WriteUInt32(output, static_cast<std::uint32_t>(results.size()));
    for (const auto& result : results)
    {
        FileFields::WriteUInt32(output, result->mode);
        FileFields::WriteUInt32(output, result->stage);
        FileFields::WriteUInt32(output, result->level);
        FileFields::WriteFloat(output, result->time);
    }
    output->WriteByte(gameInProgress ? 1 : 0);
    // Last in the file, after gameInProgress, so derived data follows the fields every profile
    // has.
    WriteExtra(output);
}

void ProfileBase::Read(OrvaneEngine::FileBinary* input)
{
    input->ReadWideString(name);
    for (std::uint32_t* value : {&mode, &gameCounter, &score, &nextStage, &nextLevel, &reachedStage, &reachedLevel})
        *value = FileFields::ReadUInt32(input);
    reachedEnd = FileFields::ReadByte(input) != 0;
    // Nothing is reserved from the count: a damaged one meets the end of
    // the bytes after a few records.
    const std::uint32_t count = FileFields::ReadUInt32(input);
    for (std::uint32_t index = 0; index < count; ++index)
    {
        auto result = std::make_unique<LevelResult>();
        result->mode = FileFields::ReadUInt32(input);
        result->stage = FileFields::ReadUInt32(input);
        result->level = FileFields::ReadUInt32(input);
        result->time = FileFields::ReadFloat(input);
        // totalTime sums the stored best times as they are read.
        totalTime += result->time;
        results.push_back(std::move(result));
    }
    gameInProgress = FileFields::ReadByte(input) != 0;
    ReadExtra(input);
}

void ProfileBase::WriteExtra(OrvaneEngine::FileBinary* output)
{
    // Music then sound, the same order ReadExtra reads them in.
    FileFields::WriteFloat(output, settings->musicVolume);
    FileFields::WriteFloat(output, settings->soundVolume);
}

void ProfileBase::ReadExtra(OrvaneEngine::FileBinary* input)
{
    settings->musicVolume = FileFields::ReadFloat(input);
    settings->soundVolume = FileFields::ReadFloat(input);
}

void ProfileBase::Rename(const std::u16string& newName)
{
    name = OrvaneEngine::TrimW(newName);
    Save();
}

void ProfileBase::DeleteFiles()
{
    if (!IsOwnEntryName(fileName))
        return;
    OrvaneEngine::FileManager::DeletePath(GetProfilesFolderPath(fileName));
    // The stems of ".prf", "..prf" and "...prf" would name the profiles
    // folder or the per-user folder: such a file has no folder of its own.
    const std::string stem = FileStem(fileName);
    if (IsOwnEntryName(stem) && stem != fileName)
        OrvaneEngine::FileManager::DeletePath(GetProfilesFolderPath(stem));
}

std::string ProfileBase::GetProfilesFolderPath(const std::string& fileNameIn) const
{
    return folder + "\\profiles\\" + fileNameIn;
}

bool ProfileBase::IsProfileFileName(const std::string& fileNameIn)
{
    // Both checks are needed because DeleteFiles also removes the stem as a folder.
    return IsOwnEntryName(fileNameIn) && IsOwnEntryName(FileStem(fileNameIn));
}

LevelResult* ProfileBase::FindLevelResult(std::uint32_t stage, std::uint32_t level) const
{
    for (const auto& result : results)
    {
        // Results of other modes are skipped, so each mode keeps its own best times.
        if (result->mode == mode && result->stage == stage && result->level == level)
            return result.get();
    }
    return nullptr;
}

void ProfileBase::AddLevelResult(std::unique_ptr<LevelResult> result)
{
    if (!result)
        return;
    // totalTime takes every added time, including one that loses to a stored better time.
    totalTime += result->time;
    auto same = std::find_if(results.begin(), results.end(), [&](const auto& stored) {
        return stored->mode == result->mode && stored->stage == result->stage && stored->level == result->level;
    });
    if (same != results.end())
        (*same)->time = std::min((*same)->time, result->time);
    else
        results.push_back(std::move(result));
    Save();
}

void ProfileBase::UpdateReachedLevel(std::uint32_t stage, std::uint32_t level, bool last)
{
    const bool later = stage > reachedStage || (stage == reachedStage && level > reachedLevel);
    const bool same = stage == reachedStage && level == reachedLevel;
    // With (1,3) reached: (1,2) is ignored, (1,3) with last sets reachedEnd and saves, (1,3)
    // without last changes nothing, and (2,0) moves forward and sets reachedEnd to last.
    if (!later && !(same && last))
        return;
    reachedStage = stage;
    reachedLevel = level;
    reachedEnd = last;
    Save();
}

} // namespace GameFramework
