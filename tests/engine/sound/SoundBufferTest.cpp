// Static buffers shared between voices, and streams refilled through the
// ring as the device plays (in each frame, what the millisecond clock moved
// by hand holds).
#include "content/formats/OggWriter.h"
#include "content/formats/WavWriter.h"
#include "engine/sound/Sound.h"
#include "engine/sound/dsound/SoundBuffer_DS7.h"
#include "platform/dsound/IDirectSoundBuffer.h"
#include "platform/dsound/testing/DirectSoundHooks.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace corvellan::test
{
namespace
{
using namespace OrvaneEngine;
using content::WavWriter;
using dsound::JournalCall;

// The tests take a chunk to be 32768 bytes (three chunks make 98304) and the ring to be 32 chunks
// (1048576 bytes).
constexpr std::uint32_t chunk = SoundBuffer::chunkSize;
constexpr std::uint32_t ring = SoundBuffer::ringSize;

class SoundBuffers : public SoundDevice
{
protected:
    // One refill of a chunk of the device ring, bracketed by the clock readings before and after
    // the frame that made it.
    struct Write
    {
        std::uint32_t chunk;
        std::uint32_t before; // clock time of the update before, ms since play
        std::uint32_t at;     // clock time of the update that wrote it
    };

    // A 22050 Hz 16-bit stereo file (88200 bytes a second) of that many bytes.
    std::string Stream(const std::string& file, std::uint32_t bytes)
    {
        // Four bytes are one 16-bit stereo frame, so bytes / 4 frames yield that many bytes of
        // data.
        const std::string wav = CountingStereo16(bytes / 4);
        WriteData(file, wav);
        // Dropping the 44-byte header leaves the data the device ring should receive.
        return wav.substr(44);
    }

    Sound* PlayStream(const std::string& file, bool loop = false)
    {
        Sound* sound = Create(file);
        sound->SetLoop(loop);
        sound->Play();
        // The clock restarts right after Play, so writes are timed from the start of playback.
        clock = 0;
        return sound;
    }

    // Frames at 60 per second for that long; every chunk written, in order.
    std::vector<Write> Run(Sound* sound, std::uint32_t milliseconds)
    {
        // Three frames span 50 ms, averaging 60 frames a second.
        static const std::uint32_t steps[] = {17, 17, 16};
        std::vector<Write> writes;
        for (std::uint32_t spent = 0, i = 0; spent < milliseconds; ++i)
        {
            const std::uint32_t step = steps[i % 3];
            // Clearing the journal first keeps only this frame's device calls, so each lock is
            // tied to the frame that made it.
            ClearJournalOf(sound);
            Frame(step);
            spent += step;
            clock += step;
            // Each lock's offset divided by the chunk size gives the chunk index; the frame's
            // clock range is recorded with it.
            for (const dsound::JournalEntry& lock : CallsOf(sound, JournalCall::Lock))
                writes.push_back({static_cast<std::uint32_t>(lock.first / chunk), clock - step, clock});
        }
        return writes;
    }

    // Runs frames until the device buffer is stopped by the clock; the clock
    // time of that update, or 0.
    std::uint32_t RunUntilStopped(Sound* sound, std::uint32_t limit)
    {
        while (clock < limit)
        {
            ClearJournalOf(sound);
            // Frames are 20 ms each; the first frame whose journal shows a Stop gives the returned
            // time.
            Frame(20);
            clock += 20;
            if (!CallsOf(sound, JournalCall::Stop).empty())
                return clock;
        }
        // Reaching the limit without a Stop returns 0, which callers treat as failure.
        return 0;
    }

    // Whether an update between `before` and `at` ms first took the estimate
    // (bytes per ms) past `bytes`, within the clock's rounding.
    static bool CrossedAt(double bytesPerMs, std::uint64_t bytes, const Write& write)
    {
        // 400 bytes is about 4.5 ms at 88.2 bytes a ms, which covers the clock's whole-millisecond
        // rounding.
        const double tolerance = 400.0;
        // The estimate must be at or below the mark before the update and past it after. At 88.2
        // bytes a ms, a mark of 98304 bytes is crossed by the update that spans 1114.6 ms.
        return write.before * bytesPerMs <= static_cast<double>(bytes) + tolerance &&
               write.at * bytesPerMs > static_cast<double>(bytes) - tolerance;
    }

    std::uint32_t clock = 0;
};

TEST_F(SoundBuffers, OneRingOfDataIsStaticOneByteMoreStreams)
{
    // One ring of 8-bit mono data fits the device buffer whole; one byte more has to be streamed.
    WriteData("ring.wav", WavWriter::Simple({1, 1, 22050, 8}, std::string(ring, '\x40')));
    WriteData("more.wav", WavWriter::Simple({1, 1, 22050, 8}, std::string(ring + 1, '\x40')));
    Sound* ringSound = Create("ring.wav");
    Sound* more = Create("more.wav");
    EXPECT_FALSE(BufferOf(ringSound)->IsStreamed());
    EXPECT_TRUE(BufferOf(more)->IsStreamed());
    // Both buffers are created one ring long; only the flags differ between the static and the
    // streamed buffer.
    EXPECT_EQ(JournalOf(ringSound).front(), (dsound::JournalEntry{JournalCall::Create, 0xA2, ring}));
    EXPECT_EQ(JournalOf(more).front(), (dsound::JournalEntry{JournalCall::Create, 0xA0, ring}));
    // The last four bytes of the static buffer hold the file's data, so the whole file was copied
    // in.
    EXPECT_EQ(DeviceBytes(ringSound, ring - 4, 4), std::vector<std::uint8_t>(4, 0x40));
}

TEST_F(SoundBuffers, VoicesOfAShortFileShareOneCopy)
{
    WriteData("short.wav", WavWriter::Simple({1, 1, 22050, 16}, std::string(2000, '\x11')));
    // ring + 4000 bytes is too long for one ring, so long.wav is streamed.
    Stream("long.wav", ring + 4000);
    const auto first = [&](Sound* sound) { return JournalOf(sound).front().call; };

    Sound* a = Create("short.wav");
    // A name that differs only in case still shares a's buffer, so names are matched without
    // regard to case.
    Sound* b = Create("SHORT.WAV");
    EXPECT_EQ(first(a), JournalCall::Create);
    EXPECT_EQ(first(b), JournalCall::Duplicate);
    manager->ReleaseSound(a);
    // b still holds the copy after a is released, so c is duplicated from it.
    Sound* c = Create("short.wav");
    EXPECT_EQ(first(c), JournalCall::Duplicate);
    EXPECT_EQ(DeviceBytes(c, 0, 4), std::vector<std::uint8_t>(4, 0x11));
    manager->ReleaseSound(b);
    manager->ReleaseSound(c);
    // With every voice of the file released there is nothing to duplicate, so a new buffer is
    // created.
    Sound* d = Create("short.wav");
    EXPECT_EQ(first(d), JournalCall::Create);

    Sound* long1 = Create("long.wav");
    Sound* long2 = Create("long.wav");
    EXPECT_EQ(JournalOf(long1).front(), (dsound::JournalEntry{JournalCall::Create, 0xA0, ring}));
    EXPECT_EQ(JournalOf(long2).front(), (dsound::JournalEntry{JournalCall::Create, 0xA0, ring}));
    // Streamed voices each get their own ring and their own reader, so each plays from its own
    // position.
    EXPECT_NE(BufferOf(long1)->GetReader(), BufferOf(long2)->GetReader());
}

TEST_F(SoundBuffers, ARefusedVoiceIsSilentAndNeverDuplicated)
{
    WriteData("fx.wav", WavWriter::Simple({1, 1, 22050, 16}, std::string(2000, '\x11')));
    // The next buffer creation fails as if the device were out of memory.
    dsound::testing::FailNextCall(dsound::testing::FailingCall::CreateBuffer, dsound::DSERR_OUTOFMEMORY);
    Sound* refused = Create("fx.wav");
    EXPECT_TRUE(HasError("Sound System: DirectSound buffers overflow"));
    EXPECT_EQ(DeviceBufferOf(refused), nullptr);
    // The refused voice still accepts Play and reports Playing until the next update stops it.
    EXPECT_TRUE(refused->Play());
    EXPECT_EQ(refused->GetState(), Sound::Playing);
    manager->Update(true);
    EXPECT_EQ(refused->GetState(), Sound::Stopped);

    // Nothing to share: the next voice of that file is made anew.
    Sound* next = Create("fx.wav");
    ASSERT_NE(DeviceBufferOf(next), nullptr);
    EXPECT_EQ(JournalOf(next).front().call, JournalCall::Create);
    EXPECT_EQ(DeviceBytes(next, 0, 4), std::vector<std::uint8_t>(4, 0x11));

    // A refused duplicate, and a format the device does not take.
    manager->ReleaseSound(refused);
    ClearLog();
    // next still holds a buffer, so this voice would be a duplicate; failing that call leaves it
    // with none.
    dsound::testing::FailNextCall(dsound::testing::FailingCall::DuplicateBuffer, dsound::DSERR_OUTOFMEMORY);
    EXPECT_EQ(DeviceBufferOf(Create("fx.wav")), nullptr);
    // Three-channel Ogg data decodes, but the device takes no such format.
    std::vector<std::int16_t> three(3 * 2000, 1000);
    WriteData("three.ogg", content::EncodeOggVorbis(three, 3, 22050));
    EXPECT_EQ(DeviceBufferOf(Create("three.ogg")), nullptr);
    // Since ClearLog there must be one error each: the refused duplicate and the three-channel
    // file.
    EXPECT_EQ(ErrorCount(), 2u);
}

TEST_F(SoundBuffers, ChunksAreRefilledTwoChunksBehindThePlayPosition)
{
    // 32 s of data at 88200 bytes a second, longer than the 30 s run.
    Stream("music.wav", 32 * 88200);
    Sound* sound = PlayStream("music.wav");
    const std::vector<Write> writes = Run(sound, 30000);
    // Refill j is of chunk j mod 32, when the estimate passes (j + 3) chunks:
    // for the n-th refill of chunk k that is (n - 1) rings + (k + 3) chunks.
    ASSERT_EQ(writes.size(), 2646000u / chunk - 2);
    for (std::size_t j = 0; j < writes.size(); ++j)
    {
        EXPECT_EQ(writes[j].chunk, j % 32) << j;
        EXPECT_TRUE(CrossedAt(88.2, (j + 3) * chunk, writes[j])) << j << " at " << writes[j].at;
    }
    EXPECT_EQ(writes[0].chunk, 0u);
    // The first refill, of chunk 0, comes once three chunks (98304 bytes) have played, near 1114.6
    // ms.
    EXPECT_TRUE(CrossedAt(88.2, 98304, writes[0]));
}

TEST_F(SoundBuffers, OneLongFrameRefillsEveryChunkPassed)
{
    Stream("music.wav", 20 * 88200);
    Sound* sound = PlayStream("music.wav");
    ClearJournalOf(sound);
    // A single 2000 ms update moves the estimate by 176400 bytes at once, and every chunk it
    // passed is refilled in that one update.
    Frame(2000);
    std::vector<std::uint32_t> chunks;
    for (const dsound::JournalEntry& lock : CallsOf(sound, JournalCall::Lock))
        chunks.push_back(static_cast<std::uint32_t>(lock.first / chunk));
    // 176400 bytes: chunks 0 to 4 lie behind; chunk 5 is being played.
    EXPECT_EQ(chunks, (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
}

TEST_F(SoundBuffers, AOneShotStreamStopsAfterItsDataAndAChunkOfSilence)
{
    // Exactly 80 chunks of data.
    const std::uint32_t size = 2621440; // 2.5 MiB
    Stream("music.wav", size);
    Sound* sound = PlayStream("music.wav");
    // The stop should come when the estimate passes the data plus one chunk of silence: (2621440 +
    // 32768) / 88.2 is about 30093 ms, inside the 40000 ms limit.
    Write stop{0, 0, RunUntilStopped(sound, 40000)};
    // RunUntilStopped moves the clock 20 ms a frame, so the stopping frame began 20 ms earlier.
    stop.before = stop.at - 20;
    EXPECT_TRUE(CrossedAt(88.2, size + chunk, stop)) << stop.at;
    EXPECT_TRUE(BufferOf(sound)->HasEnded());
    // The device buffer has stopped, but the sound still reports Playing; only the next frame
    // turns it to Stopped.
    EXPECT_EQ(sound->GetState(), Sound::Playing);
    Frame(20);
    EXPECT_EQ(sound->GetState(), Sound::Stopped);
}

TEST_F(SoundBuffers, PlayRightAfterTheEndStartsOver)
{
    const std::string data = Stream("music.wav", ring + 100000);
    Sound* sound = PlayStream("music.wav");
    // ring + 100000 bytes end well within 20 s.
    ASSERT_NE(RunUntilStopped(sound, 20000), 0u);
    ASSERT_EQ(sound->GetState(), Sound::Playing);
    ClearJournalOf(sound);
    // Play while the sound still reports Playing after its end must refill all 32 chunks from the
    // file's start and restart the device buffer.
    sound->Play();
    EXPECT_EQ(CallsOf(sound, JournalCall::Lock).size(), 32u);
    EXPECT_TRUE(BufferOf(sound)->IsPlaying());
    const std::vector<std::uint8_t> start = DeviceBytes(sound, 0, 64);
    EXPECT_EQ(std::string(start.begin(), start.end()), data.substr(0, 64));
    Frame(20);
    // The earlier end must not stop the restarted sound on the next frame.
    EXPECT_EQ(sound->GetState(), Sound::Playing);
}

TEST_F(SoundBuffers, AShortReadEndsTheStreamWhereTheDataEnds)
{
    // Declares nearly 2 GiB, holds 2 MiB.
    const std::string data = CountingStereo16(2097152 / 4).substr(44);
    // The data chunk declares 0x7FFFFFF0 bytes, while the file holds only the 2 MiB.
    WriteData("liar.wav", WavWriter().Format({1, 2, 22050, 16}).Data(data, 0x7FFFFFF0u).Bytes());
    Sound* sound = PlayStream("liar.wav");
    Write stop{0, 0, RunUntilStopped(sound, 60000)};
    stop.before = stop.at - 20;
    // The stop follows the data actually read, 2 MiB plus a chunk of silence: about 24149 ms at
    // 88.2 bytes a ms.
    EXPECT_TRUE(CrossedAt(88.2, 2097152 + chunk, stop)) << stop.at;
}

TEST_F(SoundBuffers, TheRingEndsInSilenceOrJoinsTheStartWhenLooping)
{
    const struct
    {
        std::uint16_t channels;
        std::uint16_t bits;
        bool loop;
        char silence;
    } cases[] = {{1, 8, false, '\x80'}, {2, 16, false, '\0'}, {2, 16, true, '\0'}};
    for (const auto& c : cases)
    {
        std::string data(ring + 1000, '\0');
        // Bytes 1 to 251 repeat; 1048576 is no multiple of 251, so data from past the ring's end
        // cannot match data from the file's start.
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(1 + i % 251);
        WriteData("tail.wav", WavWriter::Simple({1, c.channels, 22050, c.bits}, data));
        Sound* sound = PlayStream("tail.wav", c.loop);
        // Bytes per ms: 22.05 for 8-bit mono and 88.2 for 16-bit stereo.
        const double rate = 22050.0 * c.channels * c.bits / 8 / 1000;
        // This runs long enough for the estimate to pass three chunks, plus 100 ms, so chunk 0 has
        // been refilled with what follows the first ring.
        Run(sound, static_cast<std::uint32_t>(98304 / rate) + 100);
        const std::vector<std::uint8_t> bytes = DeviceBytes(sound, 0, chunk);
        // After the last 1000 bytes comes silence (0x80 for 8-bit, 0 for 16-bit) or, when looping,
        // the file's start.
        const std::string after = c.loop ? data.substr(0, chunk - 1000) : std::string(chunk - 1000, c.silence);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), data.substr(ring, 1000) + after) << c.bits << c.loop;
        manager->ReleaseSound(sound);
    }
}

TEST_F(SoundBuffers, APausedStreamHoldsItsPlaceAndAStoppedOneStartsOver)
{
    const std::string data = Stream("music.wav", 20 * 88200);
    Sound* sound = PlayStream("music.wav");
    // 500 ms is 44100 bytes, under the three chunks that a first refill needs.
    EXPECT_TRUE(Run(sound, 500).empty());
    sound->Pause();
    // While the stream is paused its estimate holds, so no chunk is refilled.
    EXPECT_TRUE(Run(sound, 1000).empty());
    sound->Play();
    // Taking the pause off the clock leaves it measuring played time only.
    clock -= 1000;
    const std::vector<Write> writes = Run(sound, 800);
    // By 1300 ms of play only chunk 0 (due near 1114.6 ms) has come due; chunk 1 waits for 131072
    // bytes, near 1486 ms.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].chunk, 0u);
    EXPECT_TRUE(CrossedAt(88.2, 98304, writes[0])) << writes[0].at;

    ClearJournalOf(sound);
    sound->Stop();
    // Stop sets the device position back to 0.
    EXPECT_EQ(CallsOf(sound, JournalCall::SetCurrentPosition).front().first, 0);
    // Pausing a stopped stream holds nothing: the next play starts over.
    sound->Pause();
    sound->Play();
    // The replay refills all 32 chunks in order from the file's start.
    const std::vector<dsound::JournalEntry> locks = CallsOf(sound, JournalCall::Lock);
    ASSERT_EQ(locks.size(), 32u);
    for (std::uint32_t k = 0; k < 32; ++k)
        EXPECT_EQ(locks[k], (dsound::JournalEntry{JournalCall::Lock, k * chunk, chunk}));
    const std::vector<std::uint8_t> start = DeviceBytes(sound, 0, 64);
    EXPECT_EQ(std::string(start.begin(), start.end()), data.substr(0, 64));
}

TEST_F(SoundBuffers, TempoMovesTheStreamClock)
{
    const std::uint32_t size = 2621440;
    Stream("music.wav", size);
    const struct
    {
        std::uint32_t atTempoOne; // ms played at tempo 1 before tempo 2
        double refillAt;          // ms of the refill of chunk 0
    } cases[] = {{0, 98304 / 176.4}, {500, 500 + (98304 - 44100) / 176.4}};
    for (const auto& c : cases)
    {
        Sound* sound = Create("music.wav");
        if (c.atTempoOne == 0)
            sound->SetTempo(2.0f);
        sound->Play();
        clock = 0;
        // When atTempoOne is 0, this runs no frame.
        std::vector<Write> writes = Run(sound, c.atTempoOne);
        sound->SetTempo(2.0f);
        // Tempo 2 doubles the device frequency from 22050 to 44100 Hz.
        EXPECT_EQ(CallsOf(sound, JournalCall::SetFrequency).back().first, 44100);
        writes = Run(sound, 1200);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes[0].chunk, 0u);
        // The refill must land within 3 ms either side of the expected time.
        EXPECT_LE(writes[0].before, c.refillAt + 3);
        EXPECT_GT(writes[0].at, c.refillAt - 3);
        manager->ReleaseSound(sound);
    }

    Sound* sound = Create("music.wav");
    sound->SetTempo(2.0f);
    sound->Play();
    clock = 0;
    Write stop{0, 0, RunUntilStopped(sound, 30000)};
    stop.before = stop.at - 20;
    // At tempo 2 the end comes at (2621440 + 32768) / 176.4, about 15046 ms.
    EXPECT_TRUE(CrossedAt(176.4, size + chunk, stop)) << stop.at;
}

TEST_F(SoundBuffers, LostMemoryComesBack)
{
    const std::string effect(2000, '\x23');
    WriteData("fx.wav", WavWriter::Simple({1, 1, 22050, 16}, effect));
    Sound* fx = Create("fx.wav");
    dsound::testing::MarkLost(DeviceBufferOf(fx));
    // The first restore attempt fails, so the buffer is still lost after one update.
    dsound::testing::FailNextCall(dsound::testing::FailingCall::Restore, dsound::DSERR_GENERIC);
    manager->Update(true);
    EXPECT_TRUE(BufferOf(fx)->IsBufferLost());
    // The next update restores the buffer and writes the effect back into it.
    manager->Update(true);
    EXPECT_FALSE(BufferOf(fx)->IsBufferLost());
    const std::vector<std::uint8_t> bytes = DeviceBytes(fx, 0, 2000);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), effect);

    const std::string data = Stream("music.wav", 20 * 88200);
    // A lost stream must come back in the state it had, playing or paused.
    for (const std::uint32_t state : {Sound::Playing, Sound::Paused})
    {
        Sound* music = PlayStream("music.wav");
        Run(music, 3000);
        if (state == Sound::Paused)
            music->Pause();
        dsound::testing::MarkLost(DeviceBufferOf(music));
        ClearJournalOf(music);
        manager->Update(true);
        EXPECT_EQ(music->GetState(), state);
        EXPECT_EQ(BufferOf(music)->IsPlaying(), state == Sound::Playing);
        // Restoring refills the whole ring, 32 chunks, from the file's start; the device buffer
        // plays again only if the sound was playing.
        EXPECT_EQ(CallsOf(music, JournalCall::Lock).size(), 32u);
        const std::vector<std::uint8_t> start = DeviceBytes(music, 0, 64);
        EXPECT_EQ(std::string(start.begin(), start.end()), data.substr(0, 64));
        manager->ReleaseSound(music);
    }
}

} // namespace
} // namespace corvellan::test
