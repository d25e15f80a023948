/*
 * Decodes a sound file through a reader chosen by its lowercased name and feeds the samples to the
 * device buffer. On Load, a file no larger than the ring is decoded whole into chunk 0 and its
 * reader is dropped. A larger file streams: every chunk is filled when play starts, and Update
 * refills each chunk the device has finished. Clones take their format from a source and never
 * stream.
 */
#include "engine/sound/SoundBuffer.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/PathFunctions.h"
#include "engine/core/StringFunctions.h"
#include "engine/sound/SoundFileReaderEMP.h"
#include "engine/sound/SoundFileReaderOGG.h"
#include "engine/sound/SoundFileReaderWAV.h"

#include <algorithm>

namespace OrvaneEngine
{

SoundBuffer::SoundBuffer(MessageManager* messages, FileManager* files, const std::string& fileName)
    : messageManager(messages), fileManager(files), name(ToLower(fileName))
{
}

SoundBuffer::SoundBuffer(const SoundBuffer& source)
    : messageManager(source.messageManager), fileManager(source.fileManager), name(source.name)
{
}

SoundBuffer::~SoundBuffer() = default;

void SoundBuffer::Unload()
{
    reader.reset();
}

void SoundBuffer::Load(const SoundBuffer* source)
{
    OpenReader(source);
    CreateBuffer(source);
    if (source)
        return;
    // A stream decodes nothing here; it waits for SetStreamState to move it from stopped to
    // playing.
    if (streamed)
    {
        streamLoop = false;
        streamState = StreamStopped;
        return;
    }
    // The whole file goes into chunk 0, and the load is reported as bad if the reader gives fewer
    // bytes than its GetDataSize.
    if (!DecodeBuffer(0, scratch, dataSize))
        messageManager->Error("\"" + name + "\" sound file - incorrect format");
    reader.reset();
    // The device holds the samples now; a static buffer never decodes again
    // until it is restored.
    std::vector<std::uint8_t>().swap(scratch);
}

void SoundBuffer::OpenReader(const SoundBuffer* source)
{
    if (reader)
        return;
    if (source)
    {
        dataSize = source->dataSize;
        sampleRate = source->sampleRate;
        bits = source->bits;
        channels = source->channels;
        streamed = false;
        return;
    }
    try
    {
        const std::string extension = GetExtension(name);
        // An empty name gets the EMP reader, and so do an unknown extension and a file that throws
        // FileError, so the format fields below always have a reader to read from.
        if (name.empty())
        {
            reader = std::make_unique<SoundFileReaderEMP>(messageManager, fileManager);
        }
        else if (extension == "wav")
        {
            reader = std::make_unique<SoundFileReaderWAV>(messageManager, fileManager, name);
        }
        else if (extension == "ogg")
        {
            reader = std::make_unique<SoundFileReaderOGG>(messageManager, fileManager, name);
        }
        else
        {
            messageManager->Error("Failed to load \"" + name + "\" sound file - unknown type");
            reader = std::make_unique<SoundFileReaderEMP>(messageManager, fileManager);
        }
    }
    catch (const FileError& error)
    {
        messageManager->Error(error.GetText());
        reader = std::make_unique<SoundFileReaderEMP>(messageManager, fileManager);
    }
    dataSize = reader->GetDataSize();
    sampleRate = reader->GetSampleRate();
    bits = reader->GetBits();
    channels = reader->GetChannels();
    streamed = dataSize > ringSize;
}

bool SoundBuffer::DecodeBuffer(std::uint32_t chunk, std::vector<std::uint8_t>& data, std::uint32_t bytes)
{
    if (bytes == 0)
        return false;
    if (data.size() != bytes)
        data.resize(bytes);

    bool end = true;
    const std::uint32_t got = ReadStream(data.data(), bytes, &end);
    // The unread tail is padded with silence: 128 is the midpoint of unsigned 8-bit samples and 0
    // is the midpoint of the signed wider ones.
    std::fill(data.begin() + got, data.begin() + bytes, static_cast<std::uint8_t>(bits == 8 ? 128 : 0));

    if (!WriteBuffer(chunk, data, bytes))
        return false;
    // A static buffer succeeds only on a full read. A non-looping stream that reads 0 bytes at its
    // end returns false, so that chunk is not queued again and the ring drains.
    if (!streamed)
        return got == bytes;
    return streamLoop || got > 0 || !end;
}

void SoundBuffer::SkipStream(std::uint64_t bytes)
{
    if (!streamed || !reader)
        return;
    if (scratch.size() != chunkSize)
        scratch.resize(chunkSize);
    while (bytes > 0)
    {
        // Once the loop's length is known, whole turns of it change nothing.
        if (streamLoop && readerEnded && streamDelivered > 0)
            bytes %= streamDelivered;
        if (bytes == 0)
            return;
        // Each step reads at most one chunk into scratch and throws it away; with a loop already
        // measured at 1000 bytes, a skip of 2500 reads only 500.
        const auto wanted = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, chunkSize));
        bool end = true;
        if (ReadStream(scratch.data(), wanted, &end) < wanted && !streamLoop)
            return;
        bytes -= wanted;
    }
}

std::uint32_t SoundBuffer::ReadStream(std::uint8_t* destination, std::uint32_t bytes, bool* end)
{
    std::uint32_t got = 0;
    *end = true;
    if (reader)
        reader->Read(destination, bytes, &got, end);
    // Bytes are counted only until the reader first reports its end, so streamDelivered becomes
    // the length of one pass.
    if (streamed && !readerEnded)
    {
        streamDelivered += got;
        readerEnded = *end;
    }
    if (streamed && streamLoop && reader)
    {
        // The file's start follows its end directly, inside this chunk.
        while (got < bytes)
        {
            reader->Rewind();
            std::uint32_t more = 0;
            bool ended = false;
            reader->Read(destination + got, bytes - got, &more, &ended);
            // A rewind that yields no bytes ends the fill instead of looping forever.
            if (more == 0)
                break;
            got += more;
        }
    }
    return got;
}

void SoundBuffer::SetStreamState(std::uint32_t state)
{
    if (state == streamState)
        return;
    // A stopped stream has no place to hold: pausing it would let the next
    // play resume the ring's stale contents instead of the file's start.
    if (streamState == StreamStopped && state == StreamPaused)
        return;
    // Starting from stopped rewinds the reader, forgets the measured length and fills every chunk,
    // leaving unqueued any chunk whose decode fails.
    if (streamState == StreamStopped && state == StreamPlaying)
    {
        if (reader)
            reader->Rewind();
        streamDelivered = 0;
        readerEnded = false;
        // A frame may find the whole ring played; how much did varies with the
        // device's clock, so the list has room for all of it from the start.
        processed.reserve(chunkCount);
        for (std::uint32_t chunk = 0; chunk < chunkCount; ++chunk)
        {
            if (DecodeBuffer(chunk, scratch, chunkSize))
                QueueBuffer(chunk);
        }
    }
    streamState = state;
}

void SoundBuffer::Update()
{
    if (!streamed || streamState != StreamPlaying)
        return;
    UnqueueProcessedBuffers(processed);
    for (const std::uint32_t chunk : processed)
    {
        if (DecodeBuffer(chunk, scratch, chunkSize))
            QueueBuffer(chunk);
    }
}

std::uint64_t SoundBuffer::StreamDataEnd() const
{
    // Example: a reported size of 5000 with only 4200 bytes read before the end gives 4200.
    return readerEnded ? std::min<std::uint64_t>(dataSize, streamDelivered) : dataSize;
}

} // namespace OrvaneEngine
