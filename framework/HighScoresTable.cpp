/*
 * Keeps the rows of every game mode in one vector and mirrors it to one versioned file in the
 * folder it is given. The constructor reads the file; a file that fails to read is set aside as
 * damaged and replaced by an empty table, saved at once. AddScore appends a row with the next
 * sequence number, re-ranks all rows by score and then by age, drops the rows of the new row's
 * mode beyond rowsPerMode and saves. GetEntry and GetCount then look at one mode's rows in that
 * order.
 */
#include "framework/HighScoresTable.h"

#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "framework/DamagedFile.h"
#include "framework/FileFields.h"
#include "framework/VersionedFile.h"
#include "framework/VersionedFileSaver.h"

#include <algorithm>

namespace GameFramework
{

namespace
{

constexpr const char* TableFileName = HighScoresTable::FileName;

} // namespace

HighScoresTable::HighScoresTable(OrvaneEngine::Engine* engineIn, std::uint32_t rowsPerModeIn,
                                 const std::string& folderIn)
    : engine(engineIn), messageManager(engineIn->messageManager.get()), fileManager(engineIn->fileManager.get()),
      file(std::make_unique<VersionedFile>(engineIn, Magic, Version)), rowsPerMode(rowsPerModeIn), folder(folderIn)
{
    Load();
}

HighScoresTable::~HighScoresTable() = default;

void HighScoresTable::Load()
{
    try
    {
        file->OpenToRead(folder + "\\" + TableFileName);
        OrvaneEngine::FileBinary* input = file->GetFile();
        // The counter is stored so that sequence numbers go on where the last saved table left
        // off.
        sequenceCounter = FileFields::ReadUInt32(input);
        // Nothing is reserved from the count: a damaged one meets the end of
        // the bytes after a few rows.
        const std::uint32_t count = FileFields::ReadUInt32(input);
        for (std::uint32_t index = 0; index < count; ++index)
        {
            std::u16string name;
            input->ReadWideString(name);
            const std::uint32_t mode = FileFields::ReadUInt32(input);
            const std::uint32_t score = FileFields::ReadUInt32(input);
            const std::uint32_t sequence = FileFields::ReadUInt32(input);
            // Rows come back in file order; nothing is re-sorted here.
            AddEntry(name, mode, score, sequence);
        }
        file->Close();
    }
    catch (const OrvaneEngine::FileError& error)
    {
        file->Close();
        DamagedFile::SetAside(*fileManager, *messageManager, folder + "\\" + TableFileName, error.GetText());
        // Clear also drops any rows read before the error and saves the empty table under the same
        // name.
        Clear();
    }
}

const HighScoresTable::Row* HighScoresTable::AddScore(const std::u16string& name, std::uint32_t mode,
                                                      std::uint32_t score)
{
    // Post-increment: the row takes the current counter and the counter moves on, so a later equal
    // score ranks below this one.
    const Row* added = AddEntry(name, mode, score, sequenceCounter++);
    std::stable_sort(rows.begin(), rows.end(), [](const auto& first, const auto& second) {
        if (first->score != second->score)
            return first->score > second->score;
        return first->sequence < second->sequence;
    });
    std::uint32_t kept = 0;
    bool addedStays = true;
    // kept counts only rows of the new mode, because the || stops before ++kept for other modes.
    // With rowsPerMode 3 and that mode holding 500, 400 and 300, a new 300 sorts fourth, behind
    // the older 300, and is erased; the call returns null, though the table is still saved.
    std::erase_if(rows, [&](const std::unique_ptr<Row>& row) {
        if (row->mode != mode || ++kept <= rowsPerMode)
            return false;
        if (row.get() == added)
            addedStays = false;
        return true;
    });
    Save();
    return addedStays ? added : nullptr;
}

std::uint32_t HighScoresTable::GetCount(std::uint32_t mode) const
{
    return static_cast<std::uint32_t>(
        std::count_if(rows.begin(), rows.end(), [mode](const auto& row) { return row->mode == mode; }));
}

const HighScoresTable::Row* HighScoresTable::GetEntry(std::uint32_t mode, std::uint32_t n) const
{
    std::uint32_t seen = 0;
    for (const auto& row : rows)
    {
        // seen advances only on rows of the mode, so n is a rank within that mode: n 0 is its best
        // row.
        if (row->mode == mode && seen++ == n)
            return row.get();
    }
    return nullptr;
}

const HighScoresTable::Row* HighScoresTable::AddEntry(const std::u16string& name, std::uint32_t mode,
                                                      std::uint32_t score, std::uint32_t sequence)
{
    rows.push_back(std::make_unique<Row>(Row{name, mode, score, sequence}));
    return rows.back().get();
}

void HighScoresTable::Clear()
{
    sequenceCounter = 0;
    rows.clear();
    Save();
}

void HighScoresTable::Save()
{
    VersionedFileSaver::Save(*file, folder + "\\" + TableFileName, messageManager,
                             [this](OrvaneEngine::FileBinary* output) {
                                 FileFields::WriteUInt32(output, sequenceCounter);
                                 FileFields::WriteUInt32(output, static_cast<std::uint32_t>(rows.size()));
                                 for (const auto& row : rows)
                                 {
                                     output->WriteWideString(row->name);
                                     FileFields::WriteUInt32(output, row->mode);
                                     FileFields::WriteUInt32(output, row->score);
                                     FileFields::WriteUInt32(output, row->sequence);
                                 }
                             });
}

} // namespace GameFramework
