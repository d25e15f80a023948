/*
 * Captures the game window as numbered pictures and as an AVI movie, using GDI and Video for
 * Windows. Update runs once a frame: it serves pending console commands, whose flags read false
 * until served, then either takes the requested screenshot or, while recording, appends a movie
 * frame. Every grab copies the window into a bitmap and turns it into a 32-bit DIB held in
 * grabbedDib until ReleaseDib. During a recording, ReleaseDib keeps that memory in spareDib for
 * the next frame. StartMovieRecord builds the file, stream and compressed stream from the first
 * frame's header, and StopMovieRecord, called on every failure, releases them.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/Window.h"
#include "engine/render/Image.h"
#include "platform/vfw/VideoForWindows.h"
#include "platform/win32/Gdi.h"

#include <algorithm>
#include <cstring>

namespace OrvaneEngine
{
namespace
{

constexpr std::uint32_t FormatBMP = 0;
constexpr std::uint32_t FormatTGA = 1;
constexpr std::uint32_t FormatJPEG = 2;
// Names are tried with n from 0 up to 999 for each prefix.
constexpr std::uint32_t NamesPerKind = 1000;
// Frames per second, given as a rate over a scale of 1.
constexpr std::uint32_t MovieRate = 33;
constexpr std::uint32_t HeaderBytes = sizeof(win32::BITMAPINFOHEADER);

// A DIB of 8 bits or fewer carries 2^bits palette entries of four bytes each: 8 bits gives 256 × 4
// = 1024 bytes, and 32 bits gives none.
std::uint32_t ColorTableBytes(std::uint32_t bitsPerPixel)
{
    return bitsPerPixel <= 8 ? (1u << bitsPerPixel) * 4 : 0;
}

// A buffer shorter than a header gives a zeroed header, which IsWindowSize rejects through its own
// size test.
win32::BITMAPINFOHEADER ReadHeader(const std::vector<std::uint8_t>& dib)
{
    win32::BITMAPINFOHEADER header{};
    if (dib.size() >= HeaderBytes)
        std::memcpy(&header, dib.data(), HeaderBytes);
    return header;
}

} // namespace

ScreenCapture::ScreenCapture(MessageManager* messageManager, FileManager* fileManager, Config* configuration,
                             Window* captured)
    : log(messageManager), files(fileManager), config(configuration), window(captured)
{
    // If the high word of the Video for Windows version is below the minimum, StartMovieRecord
    // refuses to record.
    videoUsable = (vfw::VideoForWindowsVersion() >> 16) >= 0x010A;
}

ScreenCapture::~ScreenCapture()
{
    // Releases any open movie; with none open it does nothing.
    StopMovieRecord();
}

void ScreenCapture::Update()
{
    // A format that is negative as a signed number is reset to 0, BMP.
    if (static_cast<std::int32_t>(config->screenshotFormat) < 0)
        config->screenshotFormat = 0;

    // A later command of the same frame decides the format; the variable
    // itself is left as the user set it.
    const struct
    {
        const char* command;
        bool fromVariable;
        std::uint32_t format;
    } shots[] = {
        {"sc_take_screenshot", true, 0},
        {"sc_take_screenshot_tga", false, FormatTGA},
        {"sc_take_screenshot_jpg", false, FormatJPEG},
    };
    // A pending command has its flag false, and serving it sets the flag back to true. If the
    // plain and the JPEG commands are both pending, both are served and JPEG, coming later, sets
    // the format.
    for (const auto& shot : shots)
    {
        if (config->GetCommandFlag(shot.command))
            continue;
        config->SetCommandFlag(shot.command, true);
        screenshotWanted = true;
        format = shot.fromVariable ? config->screenshotFormat : shot.format;
    }
    // The name is fixed here, before the movie commands run. An empty name makes TakeScreenshot
    // log an error and give up.
    if (screenshotWanted)
        screenshotName = MakeFileName();

    if (!config->GetCommandFlag("sc_start_movie_record"))
    {
        config->SetCommandFlag("sc_start_movie_record", true);
        StartMovieRecord();
    }
    if (!config->GetCommandFlag("sc_stop_movie_record"))
    {
        config->SetCommandFlag("sc_stop_movie_record", true);
        StopMovieRecord();
    }

    // A frame that takes a screenshot writes no movie frame.
    if (screenshotWanted)
        TakeScreenshot();
    else if (recording)
        WriteMovieFrame();
}

std::string ScreenCapture::MakeFileName() const
{
    // Any format other than 0 and 1 is saved as JPEG.
    const char* extension = format == FormatBMP ? "bmp" : format == FormatTGA ? "tga" : "jpg";
    return FindFreeName(PicturePrefix, extension);
}

// Returns the first numbered name, relative to the root folder, whose file does not yet exist, or
// an empty string once all are taken.
std::string ScreenCapture::FindFreeName(const std::string& prefix, const std::string& extension) const
{
    for (std::uint32_t n = 0; n < NamesPerKind; ++n)
    {
        const std::string name = Folder + prefix + IntToString(static_cast<std::int32_t>(n), 3) + "." + extension;
        if (!FileManager::ExistsOnDisk(UnderRoot(name)))
            return name;
    }
    return "";
}

std::string ScreenCapture::UnderRoot(const std::string& name) const
{
    return files->GetRootFolder() + "\\" + name;
}

void ScreenCapture::TakeScreenshot()
{
    // The request is served even when no picture comes of it.
    screenshotWanted = false;
    if (screenshotName.empty())
    {
        LogError("Failed to find a free screen capture file name");
        return;
    }
    Image image;
    // The image is filled only by a successful 32-bit grab at the window's size; otherwise nothing
    // is saved.
    if (GrabFrame(&image))
        image.Save(files, UnderRoot(screenshotName));
    image.Clear();
    ReleaseDib();
}

// frameIndex advances even when the grab fails, so the stream position keeps pace with the frames
// and a failed frame leaves a gap.
void ScreenCapture::WriteMovieFrame()
{
    if (GrabFrame(nullptr) && recording)
    {
        const win32::BITMAPINFOHEADER header = ReadHeader(grabbedDib);
        // Pixel rows start after the header and any colour table; at 32 bits the table is empty.
        const std::uint32_t rows = HeaderBytes + ColorTableBytes(header.bitCount);
        // Every frame is written as a key frame of sizeImage bytes at position frameIndex.
        const vfw::HRESULT written =
            vfw::AVIStreamWrite(compressedStream, static_cast<std::int32_t>(frameIndex), 1, grabbedDib.data() + rows,
                                static_cast<std::int32_t>(header.sizeImage), vfw::AVIIF_KEYFRAME, nullptr, nullptr);
        if (vfw::FAILED(written))
        {
            LogError("Failed to write to avi stream");
            StopMovieRecord();
        }
    }
    ReleaseDib();
    ++frameIndex;
}

void ScreenCapture::StartMovieRecord()
{
    if (!videoUsable)
    {
        LogError("Video For Windiws version is too old");
        return;
    }
    if (recording)
    {
        LogError("AVI recording was already started");
        return;
    }
    // No compressor dialog comes up here, so the window is neither minimised
    // nor refocused: a minimised window would pause the game being filmed.
    movieName = FindFreeName(MoviePrefix, "avi");
    if (movieName.empty())
    {
        LogError("Failed to find a free screen capture file name");
        return;
    }

    if (log)
        log->Message("AVI recording is starting...");
    // recording is set before the first grab so that ReleaseDib keeps its buffer. It also means a
    // failed grab's StopMovieRecord pairs the AVIFileInit below with AVIFileExit.
    recording = true;
    frameIndex = 0;
    vfw::AVIFileInit();
    if (!GrabFrame(nullptr))
        return; // logged, and the recording has stopped

    // The first frame's header sets the stream's frame rectangle and suggested buffer size.
    const win32::BITMAPINFOHEADER header = ReadHeader(grabbedDib);
    const std::string path = UnderRoot(movieName);
    // Any missing folders on the path are created before the file is opened.
    FileManager::CreateDirectories(path);
    bool made = vfw::SUCCEEDED(vfw::AVIFileOpenA(&aviFile, path.c_str(), vfw::OF_CREATE | vfw::OF_WRITE, nullptr));
    if (made)
    {
        streamInfo = vfw::AVISTREAMINFOA{};
        streamInfo.type = vfw::streamtypeVIDEO;
        streamInfo.handler = 0;
        streamInfo.scale = 1;
        streamInfo.rate = MovieRate;
        streamInfo.suggestedBufferSize = header.sizeImage;
        streamInfo.frame = win32::RECT{0, 0, header.width, header.height};
        made = vfw::SUCCEEDED(vfw::AVIFileCreateStreamA(aviFile, &stream, &streamInfo));
    }
    if (made)
    {
        compressionOptions = vfw::AVICOMPRESSOPTIONS{};
        // AVISaveOptions returning FALSE counts as a failure, like the other steps.
        made = vfw::AVISaveOptions(0, 0, 1, &stream, &compressionOptionsPointer) != win32::FALSE;
    }
    if (made)
        made = vfw::SUCCEEDED(vfw::AVIMakeCompressedStream(&compressedStream, stream, &compressionOptions, nullptr));
    if (made)
    {
        const auto formatBytes = static_cast<std::int32_t>(HeaderBytes + ColorTableBytes(header.bitCount));
        // The compressed stream's format is the DIB header followed by its colour table.
        made = vfw::SUCCEEDED(vfw::AVIStreamSetFormat(compressedStream, 0, grabbedDib.data(), formatBytes));
    }
    // The first grab is used only for its header and is handed back here.
    ReleaseDib();
    if (!made)
    {
        LogError("Failed to create avi stream");
        // StopMovieRecord releases whichever of the file and streams were made and ends the AVI
        // session.
        StopMovieRecord();
    }
}

void ScreenCapture::StopMovieRecord()
{
    // Does nothing unless recording, so the destructor and every failure path may call it.
    if (!recording)
        return;
    recording = false;
    // With recording now false, later grabs no longer keep a spare buffer.
    spareDib = {};
    ReleaseMovie();
    vfw::AVIFileExit();
    if (log)
        log->Message("AVI record finished");
}

void ScreenCapture::ReleaseMovie()
{
    // The file is complete under its name once its last reference has gone.
    if (stream)
        vfw::AVIStreamRelease(stream);
    if (compressedStream)
        vfw::AVIStreamRelease(compressedStream);
    if (aviFile)
        vfw::AVIFileRelease(aviFile);
    // Nulled so that a later release finds nothing open.
    stream = nullptr;
    compressedStream = nullptr;
    aviFile = nullptr;
}

// Copies the window's device context into a new bitmap of the window's size through a memory
// context. Returns the bitmap, owned by the caller, or null after logging and stopping any
// recording.
win32::HBITMAP ScreenCapture::GrabBitmap()
{
    const win32::HDC windowContext = window->deviceContext;
    const auto width = static_cast<std::int32_t>(window->width);
    const auto height = static_cast<std::int32_t>(window->height);
    const win32::HDC memory = win32::CreateCompatibleDC(windowContext);
    const win32::HBITMAP bitmap = memory ? win32::CreateCompatibleBitmap(windowContext, width, height) : nullptr;
    const win32::HGDIOBJ previous = bitmap ? win32::SelectObject(memory, bitmap) : nullptr;
    const bool copied =
        previous && win32::BitBlt(memory, 0, 0, width, height, windowContext, 0, 0, win32::SRCCOPY) != win32::FALSE;
    // The previous object is selected back before the context is deleted. This also takes the
    // bitmap out of the context before GetDIBits reads it.
    if (previous)
        win32::SelectObject(memory, previous);
    if (memory)
        win32::DeleteDC(memory);
    if (copied)
        return bitmap;
    if (bitmap)
        win32::DeleteObject(bitmap);
    LogError("Failed to print image from screen");
    StopMovieRecord();
    return nullptr;
}

// Always deletes bitmap. Returns the header, a zeroed colour table and the rows in one buffer, or
// an empty buffer if not every row was read.
std::vector<std::uint8_t> ScreenCapture::BitmapToDib(win32::HBITMAP bitmap, std::uint32_t bitsPerPixel, Image* image)
{
    const std::uint32_t width = window->width;
    const std::uint32_t height = window->height;
    const std::uint32_t tableBytes = ColorTableBytes(bitsPerPixel);
    // At 32 bits a row holds width × 4 bytes, so 640 × 480 gives 1,228,800 image bytes.
    const std::uint64_t imageBytes = win32::DibRowBytes(width, bitsPerPixel) * height;

    win32::BITMAPINFO info{};
    info.header.size = HeaderBytes;
    info.header.width = static_cast<std::int32_t>(width);
    info.header.height = static_cast<std::int32_t>(height);
    info.header.planes = 1;
    info.header.bitCount = static_cast<std::uint16_t>(bitsPerPixel);
    info.header.compression = win32::BI_RGB;
    info.header.sizeImage = static_cast<std::uint32_t>(imageBytes);

    // Every row is read into it, so a recording's previous DIB serves as it is.
    std::vector<std::uint8_t> dib = std::move(spareDib);
    spareDib = {};
    dib.resize(HeaderBytes + tableBytes + imageBytes);
    std::memcpy(dib.data(), &info.header, HeaderBytes);
    std::fill(dib.begin() + HeaderBytes, dib.begin() + HeaderBytes + tableBytes, std::uint8_t{0});
    const win32::HDC memory = win32::CreateCompatibleDC(window->deviceContext);
    const std::int32_t lines = memory
                                   ? win32::GetDIBits(memory, bitmap, 0, height, dib.data() + HeaderBytes + tableBytes,
                                                      &info, win32::DIB_RGB_COLORS)
                                   : 0;
    if (memory)
        win32::DeleteDC(memory);
    win32::DeleteObject(bitmap);
    // A failed context or a short read discards the whole buffer.
    if (lines != static_cast<std::int32_t>(height))
        return {};

    // Only 32-bit rows are laid out like an image's: B, G, R, X turn into R, G, B.
    if (image && bitsPerPixel == 32 && IsWindowSize(dib))
    {
        image->Create(log, width, height, 32);
        // Copies from HeaderBytes, where the rows start, since a 32-bit DIB has no colour table.
        std::memcpy(image->GetPixels(), dib.data() + HeaderBytes, static_cast<std::size_t>(imageBytes));
        image->ConvertBitsPerPixel(24);
        image->SwapRedBlue();
    }
    return dib;
}

bool ScreenCapture::GrabFrame(Image* image)
{
    // Releasing first puts the previous frame's buffer into spareDib for BitmapToDib to reuse.
    ReleaseDib();
    const win32::HBITMAP bitmap = GrabBitmap();
    if (!bitmap)
        return false;
    grabbedDib = BitmapToDib(bitmap, 32, image);
    // An empty or wrongly sized result counts as a failure even though the bitmap was grabbed.
    if (!grabbedDib.empty() && IsWindowSize(grabbedDib))
        return true;
    LogError("Failed to print image from screen");
    StopMovieRecord();
    ReleaseDib();
    return false;
}

void ScreenCapture::ReleaseDib()
{
    // A recording grabs a DIB of the same size every frame: keep the memory.
    if (recording && grabbedDib.capacity() > spareDib.capacity())
        spareDib.swap(grabbedDib);
    grabbedDib = {};
    if (!recording)
        spareDib = {};
}

bool ScreenCapture::IsWindowSize(const std::vector<std::uint8_t>& dib) const
{
    const win32::BITMAPINFOHEADER header = ReadHeader(dib);
    return dib.size() >= HeaderBytes && header.width == static_cast<std::int32_t>(window->width) &&
           header.height == static_cast<std::int32_t>(window->height);
}

// Errors are dropped when there is no message manager.
void ScreenCapture::LogError(const std::string& text) const
{
    if (log)
        log->Error(text);
}

} // namespace OrvaneEngine
