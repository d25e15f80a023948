/*
 * Keeps the player profiles found in the folder's "profiles" subfolder, sorted by name without
 * regard to case, plus a list file that names the current profile and carries ProfileEntry
 * records. LoadProfiles first loads every profile file through the derived LoadProfileFile, then
 * reads the list file. Read resolves the stored current name against the profiles already loaded,
 * so that order matters. Create, rename, delete and a save-flagged SetCurrentProfile each rewrite
 * the list file through Save, which serialises with Write. Volumes move between the current
 * profile's settings and the sound controller.
 */
#include "framework/ProfileManagerBase.h"

#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/StringFunctions.h"
#include "framework/DamagedFile.h"
#include "framework/FileFields.h"
#include "framework/ProfileBase.h"
#include "framework/SoundController.h"
#include "framework/VersionedFile.h"
#include "framework/VersionedFileSaver.h"

#include <algorithm>

namespace GameFramework
{

ProfileManagerBase::ProfileManagerBase(OrvaneEngine::Engine* engineIn, SoundController* soundControllerIn,
                                       const std::string& folderIn, std::string_view magic, std::uint32_t version)
    : engine(engineIn), messageManager(engineIn->messageManager.get()), fileManager(engineIn->fileManager.get()),
      config(engineIn->config.get()), soundController(soundControllerIn),
      file(std::make_unique<VersionedFile>(engineIn, magic, version)), folder(folderIn)
{
}

ProfileManagerBase::~ProfileManagerBase() = default;

void ProfileManagerBase::ApplyCurrentProfile()
{
    if (currentProfile == nullptr || soundController == nullptr)
        return;
    soundController->SetMusicVolume(currentProfile->settings->musicVolume);
    soundController->SetSoundVolume(currentProfile->settings->soundVolume);
}

void ProfileManagerBase::LoadProfiles()
{
    std::vector<std::string> found;
    fileManager->FindFiles(folder + "\\profiles", ProfileFileMask, found);
    for (const std::string& entry : found)
    {
        // FindFiles may hand back paths, so everything up to the last slash of either kind is cut;
        // LoadProfileFile is given the bare name.
        const std::size_t separator = entry.find_last_of("\\/");
        const std::string fileName = separator == std::string::npos ? entry : entry.substr(separator + 1);
        if (!ProfileBase::IsProfileFileName(fileName))
        {
            messageManager->Error("\"" + entry + "\" is no profile: its name gives it no folder of its own");
            continue;
        }
        try
        {
            // A profile that throws OrvaneEngine::Error is skipped, and the remaining files still
            // load.
            profiles.push_back(LoadProfileFile(fileName));
        }
        catch (const OrvaneEngine::Error&)
        {
            // The profile logged why; its file stays on disk.
        }
    }
    SortProfiles();

    try
    {
        // Runs after the profiles are loaded because Read looks the current name up among them.
        file->OpenToRead(folder + "\\" + ListFileName);
        Read(file->GetFile());
        file->Close();
    }
    catch (const OrvaneEngine::FileError& error)
    {
        // Read named the current profile before the records failed.
        file->Close();
        // Only FileError is caught here; other error types leave LoadProfiles.
        DamagedFile::SetAside(*fileManager, *messageManager, folder + "\\" + ListFileName, error.GetText());
        currentProfile = nullptr;
        // Records Read pushed before the failure are dropped too, so the next Save writes an empty
        // list rather than a half-read one.
        entries.clear();
    }
}

void ProfileManagerBase::Write(OrvaneEngine::FileBinary* output)
{
    // An empty name stands for no current profile; Read skips the lookup for it.
    output->WriteWideString(currentProfile != nullptr ? currentProfile->name : std::u16string());
    // The layout is the name, the count, then per record two uint32 values, a wide string and a
    // float; Read must read them in the same order.
    FileFields::WriteUInt32(output, static_cast<std::uint32_t>(entries.size()));
    for (const auto& entry : entries)
    {
        FileFields::WriteUInt32(output, entry->number1);
        FileFields::WriteUInt32(output, entry->number2);
        output->WriteWideString(entry->text);
        FileFields::WriteFloat(output, entry->value);
    }
}

void ProfileManagerBase::Read(OrvaneEngine::FileBinary* input)
{
    std::u16string currentName;
    input->ReadWideString(currentName);
    // A name that matches no loaded profile leaves no profile current. The false keeps Read from
    // saving the file it is reading.
    if (!currentName.empty())
        SetCurrentProfile(FindProfile(currentName), false);
    // Nothing is reserved from the count: a damaged one meets the end of
    // the bytes after a few records.
    const std::uint32_t count = FileFields::ReadUInt32(input);
    // Records are appended to whatever entries already holds.
    for (std::uint32_t index = 0; index < count; ++index)
    {
        auto entry = std::make_unique<ProfileEntry>();
        entry->number1 = FileFields::ReadUInt32(input);
        entry->number2 = FileFields::ReadUInt32(input);
        input->ReadWideString(entry->text);
        entry->value = FileFields::ReadFloat(input);
        entries.push_back(std::move(entry));
    }
}

void ProfileManagerBase::InitNewProfile(ProfileBase* profile)
{
    if (soundController != nullptr)
    {
        profile->settings->musicVolume = soundController->GetMusicVolume();
        profile->settings->soundVolume = soundController->GetSoundVolume();
    }
    // Saved whether or not a controller gave it volumes.
    profile->Save();
}

ProfileBase* ProfileManagerBase::FindProfile(const std::u16string& name) const
{
    // Lowered on both sides, so "Anna" finds a profile named "ANNA"; the first match in list order
    // wins.
    const std::u16string wanted = OrvaneEngine::ToLowerW(name);
    for (const auto& profile : profiles)
    {
        if (OrvaneEngine::ToLowerW(profile->name) == wanted)
            return profile.get();
    }
    return nullptr;
}

ProfileBase* ProfileManagerBase::CreateProfile(const std::u16string& name)
{
    // A taken name, in any case, returns that profile without creating or saving anything.
    if (ProfileBase* existing = FindProfile(name))
        return existing;
    std::unique_ptr<ProfileBase> created = NewProfileObject(name);
    ProfileBase* profile = created.get();
    InitNewProfile(profile);
    profiles.push_back(std::move(created));
    SortProfiles();
    Save();
    return profile;
}

void ProfileManagerBase::RenameProfile(const std::u16string& oldName, const std::u16string& newName)
{
    // Checked before the old name, so a case-only rename such as "anna" to "Anna" finds the
    // profile itself and does nothing.
    if (FindProfile(newName) != nullptr)
        return;
    ProfileBase* profile = FindProfile(oldName);
    if (profile == nullptr)
        return;
    profile->Rename(newName);
    SortProfiles();
    Save();
}

void ProfileManagerBase::DeleteProfile(const std::u16string& name)
{
    ProfileBase* profile = FindProfile(name);
    if (profile == nullptr)
        return;
    profile->DeleteFiles();
    auto position = std::find_if(profiles.begin(), profiles.end(),
                                 [profile](const auto& stored) { return stored.get() == profile; });
    // The object is held until after the current profile is switched, so the pointer comparison
    // below still refers to a live profile.
    std::unique_ptr<ProfileBase> removed = std::move(*position);
    profiles.erase(position);
    if (currentProfile == profile)
        SetCurrentProfile(profiles.empty() ? nullptr : profiles.front().get(), false);
    removed.reset();
    Save();
}

void ProfileManagerBase::SetCurrentProfile(ProfileBase* profile, bool save)
{
    currentProfile = profile;
    if (save)
        Save();
}

void ProfileManagerBase::SortProfiles()
{
    // stable_sort keeps names that differ only in case in their load order.
    std::stable_sort(profiles.begin(), profiles.end(), CompareProfileNames);
}

bool ProfileManagerBase::CompareProfileNames(const std::unique_ptr<ProfileBase>& first,
                                             const std::unique_ptr<ProfileBase>& second)
{
    return OrvaneEngine::ToLowerW(first->name) < OrvaneEngine::ToLowerW(second->name);
}

void ProfileManagerBase::Save()
{
    // Write runs as the saver's callback with the list file open.
    VersionedFileSaver::Save(*file, folder + "\\" + ListFileName, messageManager,
                             [this](OrvaneEngine::FileBinary* output) { Write(output); });
}

} // namespace GameFramework
