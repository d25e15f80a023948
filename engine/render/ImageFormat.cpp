/*
 * Shared pieces of the format readers and writers: the log texts, the reporting of read results
 * and file errors, opening an image file for reading, and running a reader so that a failure
 * leaves the image empty. Each report writes to the log only when there is one.
 */
#include "engine/render/ImageFormat.h"

#include "engine/render/Image.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"

namespace OrvaneEngine
{

std::string IncorrectFormatText(const std::string& path)
{
    return "Incorrect \"" + path + "\" file format";
}

std::string UnsupportedFormatText(const std::string& path)
{
    return "Unsupported \"" + path + "\" file format";
}

std::string FailedToSaveText(const std::string& path)
{
    return "Failed to save \"" + path + "\"";
}

bool ReportImageRead(MessageManager* log, ImageReadResult result, const std::string& path)
{
    if (result == ImageReadResult::Success)
    {
        return true;
    }
    if (log != nullptr)
    {
        // Any result other than Success and Incorrect is logged as unsupported.
        log->Error(result == ImageReadResult::Incorrect ? IncorrectFormatText(path) : UnsupportedFormatText(path));
    }
    return false;
}

void ReportFileError(MessageManager* log, const FileError& error)
{
    if (log != nullptr)
    {
        log->Error(error.GetText());
    }
}

std::unique_ptr<FileBinary> OpenImageFile(MessageManager* log, FileManager& fileManager, const std::string& path,
                                          bool forceMemory)
{
    try
    {
        return fileManager.Open(path, false, forceMemory);
    }
    catch (const DamagedDataError&)
    {
        // Not a picture missing but the game's data damaged: no picture
        // stands in for it, and the player must hear which pack it is.
        throw;
    }
    catch (const FileError& error)
    {
        ReportFileError(log, error);
        return nullptr;
    }
}

bool ReportFailedSave(MessageManager* log, const std::string& path)
{
    if (log != nullptr)
    {
        log->Error(FailedToSaveText(path));
    }
    return false;
}

bool RunImageReader(Image& image, MessageManager* log, const std::string& path,
                    const std::function<ImageReadResult()>& read)
{
    ImageReadResult result = ImageReadResult::Incorrect;
    try
    {
        // Only FileError is caught; other exceptions, such as std::bad_alloc from Create, pass on
        // to the caller without the image being cleared here.
        result = read();
    }
    catch (const FileError& error)
    {
        image.Clear();
        ReportFileError(log, error);
        return false;
    }
    if (result != ImageReadResult::Success)
    {
        // A refused picture may already have been created, so it is cleared before the refusal is
        // logged.
        image.Clear();
    }
    return ReportImageRead(log, result, path);
}

} // namespace OrvaneEngine
