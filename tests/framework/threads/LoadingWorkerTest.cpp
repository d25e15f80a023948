/*
 * Exercises the loading window that runs a DataKeeper's LoadAll off the main thread. LatchedKeeper
 * holds its worker until the loading loop has napped a set number of times, then either builds
 * real resources from a written list or fails with a fatal error or bad_alloc. The tests check the
 * thread count around RunLoading and that every nap is a timed wait of PollMilliseconds. They also
 * check that a windowed load presents on each pass while a fullscreen one presents nothing, and
 * that a refused thread makes the load run inline. A failure on the worker must be rethrown on the
 * main thread after the join, and a quit must let the load finish.
 */
#include "content/formats/ImageFiles.h"
#include "content/formats/ModelFileWriter.h"
#include "content/formats/ModelMeshes.h"
#include "content/formats/ResourceListWriter.h"
#include "content/formats/ShaderFileWriter.h"
#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/TextureManager.h"
#include "framework/DataKeeper.h"
#include "framework/screens/GUILoadingWindowBase.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/PumpHooks.h"
#include "platform/win32/testing/SleepHooks.h"
#include "platform/win32/testing/ThreadHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/gtest/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <new>
#include <thread>

namespace GameFramework
{
namespace
{

namespace wt = win32::testing;
using corvellan::content::ResourceElement;

// A keeper that waits until the loading loop has napped a given number of
// times, then makes real resources: the models and shader of its list, a
// particle system and a GUI window. A variant fails instead.
class LatchedKeeper : public DataKeeper
{
public:
    enum class Ending
    {
        Loads,
        Fatal,
        OutOfMemory
    };

    LatchedKeeper(OrvaneEngine::Engine* engineIn, std::vector<std::string> lists, std::size_t napsIn, Ending endingIn)
        : DataKeeper(engineIn, "en", true), naps(napsIn), ending(endingIn)
    {
        // The given lists replace the keeper's resource files, so an empty vector leaves nothing
        // to load from lists.
        resourceFiles = std::move(lists);
    }

    void LoadAll() override
    {
        // The thread id is recorded before the wait and before any failure, so even failing
        // endings report where they ran.
        loadThread = std::this_thread::get_id();
        while (wt::GetTimedWaitCalls().size() + wt::GetSleepCalls().size() < naps)
            std::this_thread::yield();
        // The tests expect this Fatal call to come out of RunLoading as a FatalError carrying the
        // same text.
        if (ending == Ending::Fatal)
            engine->messageManager->Fatal("The level's data are broken");
        if (ending == Ending::OutOfMemory)
            throw std::bad_alloc();
        DataKeeper::LoadAll();
        // The particle system and GUI window are made on the load thread; the windowed test
        // expects this to add no off-thread graphics calls.
        AddParticleSystem("sparks", engine->particleSystemManager->CreateParticleSystemResource());
        window = engine->guiManager->CreateWindow(1, {0, 0}, {100, 100}, nullptr, nullptr);
    }

    // Stays default-constructed if LoadAll never ran.
    std::thread::id loadThread;
    OrvaneEngine::GUIWindow* window = nullptr;

private:
    std::size_t naps;
    Ending ending;
};

class LoadingWorkerTest : public corvellan::test::EngineTestFixture
{
protected:
    LoadingWorkerTest() : EngineTestFixture(Options{true}) {}

    void SetUp() override
    {
        // Nap counts start at zero for each test, since the keepers compare against them.
        wt::ResetSleep();
        wt::SetSleepRecording(true);
    }

    void TearDown() override
    {
        wt::ResetPumpHook();
        wt::ResetSleep();
        // Also drops any RefuseNextThread that a test did not consume.
        wt::ResetThreads();
    }

    // A list naming a textured quad model and a shader, with their files.
    std::vector<std::string> WriteList()
    {
        EXPECT_TRUE(corvellan::content::ModelFileWriter::WriteTo(folder.Join("data/lists/tree.mlf"),
                                                                 corvellan::content::MakeQuadMesh(-1, -1, 1, 1, -5)));
        // Sixteen pixels of three bytes each fill the 4x4 image passed to Tga.
        std::string pixels;
        for (int pixel = 0; pixel < 16; ++pixel)
            pixels += std::string{'\0', '\0', '\xFF'};
        EXPECT_TRUE(corvellan::test::WriteFileBytes(folder.Join("data/lists/tree.tga"),
                                                    corvellan::content::Tga(4, 4, {}, pixels)));
        corvellan::content::ShaderFileRecord shader;
        corvellan::content::ShaderFileStage stage;
        stage.diffuseName = "lists\\tree.tga";
        shader.stages.push_back(stage);
        EXPECT_TRUE(corvellan::content::ShaderFileWriter::WriteTo(folder.Join("data/lists/tree.srf"), shader));
        ResourceElement list{"resources", {}, "", {}};
        list.children.push_back({"model", {{"name", "tree"}, {"file_name", "tree.mlf"}}, "", {}});
        list.children.push_back({"shader", {{"name", "bark"}, {"diffuse_file_name", "tree.tga"}}, "", {}});
        EXPECT_TRUE(corvellan::content::ResourceListWriter::WriteTo(folder.Join("data/lists/level.xml"), list,
                                                                    corvellan::content::ResourceListEncoding::Utf8));
        // The list path uses backslashes, unlike the folder.Join paths used for writing.
        return {"data\\lists\\level.xml"};
    }
};

TEST_F(LoadingWorkerTest, AWindowedLoadRunsOnAWorkerWhileTheMainThreadPresents)
{
    Start();
    LatchedKeeper keeper(engine.get(), WriteList(), 3, LatchedKeeper::Ending::Loads);
    GUILoadingWindowBase loading(engine.get());
    loading.Show(&keeper);
    const std::uint32_t liveBefore = wt::GetLiveThreadCount();
    const std::uint32_t presentsBefore = d3d7::testing::GetPresentCount();
    const std::uint32_t offThreadBefore = d3d7::testing::GetOffThreadGlCalls();
    std::uint32_t livePeak = 0;
    // The peak is sampled once per pump; liveBefore plus 1 means exactly one worker existed at a
    // time.
    wt::SetPumpHook([&livePeak] { livePeak = std::max(livePeak, wt::GetLiveThreadCount()); });

    loading.RunLoading();

    EXPECT_NE(keeper.loadThread, std::this_thread::get_id());
    EXPECT_EQ(livePeak, liveBefore + 1);
    EXPECT_EQ(wt::GetLiveThreadCount(), liveBefore) << "the worker is joined before RunLoading returns";
    EXPECT_TRUE(loading.IsDone());
    // Each nap is a wait on the worker, so its end wakes the loop at once
    // instead of after the rest of a sleep.
    EXPECT_TRUE(wt::GetSleepCalls().empty());
    const std::vector<std::uint32_t> naps = wt::GetTimedWaitCalls();
    ASSERT_GE(naps.size(), 3u);
    for (std::uint32_t nap : naps)
        EXPECT_EQ(nap, GUILoadingWindowBase::PollMilliseconds);
    // More than three presents follow from at least three naps, each with its own loop pass.
    EXPECT_GT(d3d7::testing::GetPresentCount(), presentsBefore + 3) << "one present per loop pass";
    EXPECT_EQ(d3d7::testing::GetOffThreadGlCalls(), offThreadBefore);
    EXPECT_EQ(keeper.GetModels().count("tree"), 1u);
    EXPECT_EQ(keeper.GetShaderUsers().count("bark"), 1u);
    EXPECT_EQ(keeper.GetParticleSystems().count("sparks"), 1u);
    EXPECT_NE(keeper.window, nullptr);

    loading.Hide();
    EXPECT_EQ(loading.GetDataKeeper(), nullptr);
    EXPECT_FALSE(loading.IsDone());
}

TEST_F(LoadingWorkerTest, AFullscreenLoadPresentsNothing)
{
    settings.fullscreen = true;
    Start();
    // No resources are listed, and the wait of 2 naps is only there to give the loop passes in
    // which it could present.
    LatchedKeeper keeper(engine.get(), {}, 2, LatchedKeeper::Ending::Loads);
    GUILoadingWindowBase loading(engine.get());
    loading.Show(&keeper);
    const std::uint32_t presentsBefore = d3d7::testing::GetPresentCount();

    loading.RunLoading();

    EXPECT_GE(wt::GetTimedWaitCalls().size(), 2u);
    EXPECT_EQ(d3d7::testing::GetPresentCount(), presentsBefore);
}

TEST_F(LoadingWorkerTest, WithoutAThreadTheLoadRunsInlineAndTheLoopEndsAtOnce)
{
    Start();
    // Naps is 0 because the inline load blocks the loop; with any higher count the spin in LoadAll
    // would wait forever, since nothing else records a nap.
    LatchedKeeper keeper(engine.get(), WriteList(), 0, LatchedKeeper::Ending::Loads);
    GUILoadingWindowBase loading(engine.get());
    loading.Show(&keeper);
    const std::uint32_t liveBefore = wt::GetLiveThreadCount();
    const std::uint32_t presentsBefore = d3d7::testing::GetPresentCount();
    // Only the next thread is refused; TearDown clears the hook in any case.
    wt::RefuseNextThread();

    loading.RunLoading();

    EXPECT_EQ(keeper.loadThread, std::this_thread::get_id());
    EXPECT_EQ(wt::GetLiveThreadCount(), liveBefore);
    EXPECT_TRUE(loading.IsDone());
    EXPECT_EQ(keeper.GetModels().count("tree"), 1u);
    // The load finishes inside the first pass, so the loop presents once and never naps.
    EXPECT_TRUE(wt::GetSleepCalls().empty() && wt::GetTimedWaitCalls().empty()) << "one loop pass, without a nap";
    EXPECT_EQ(d3d7::testing::GetPresentCount(), presentsBefore + 1);
}

TEST_F(LoadingWorkerTest, WhatTheLoadThrowsOnTheWorkerIsThrownOnTheMainThreadAfterTheJoin)
{
    Start();
    const std::uint32_t liveBefore = wt::GetLiveThreadCount();
    {
        LatchedKeeper keeper(engine.get(), {}, 2, LatchedKeeper::Ending::Fatal);
        GUILoadingWindowBase loading(engine.get());
        loading.Show(&keeper);
        try
        {
            loading.RunLoading();
            ADD_FAILURE() << "the fatal error was lost";
        }
        catch (const OrvaneEngine::FatalError& error)
        {
            EXPECT_EQ(error.GetText(), "The level's data are broken");
        }
        EXPECT_NE(keeper.loadThread, std::this_thread::get_id());
        EXPECT_EQ(wt::GetLiveThreadCount(), liveBefore);
    }
    {
        // The worker throws after one nap; the thread count shows it was joined before the
        // rethrow.
        LatchedKeeper keeper(engine.get(), {}, 1, LatchedKeeper::Ending::OutOfMemory);
        GUILoadingWindowBase loading(engine.get());
        loading.Show(&keeper);
        EXPECT_THROW(loading.RunLoading(), std::bad_alloc);
        EXPECT_EQ(wt::GetLiveThreadCount(), liveBefore);

        // The failure is not thrown again by a later load.
        LatchedKeeper good(engine.get(), {}, 0, LatchedKeeper::Ending::Loads);
        loading.Hide();
        loading.Show(&good);
        EXPECT_NO_THROW(loading.RunLoading());
    }
}

TEST_F(LoadingWorkerTest, AQuitDuringTheLoadLetsTheLoadFinishAndAsksForTheExit)
{
    Start();
    LatchedKeeper keeper(engine.get(), {}, 3, LatchedKeeper::Ending::Loads);
    GUILoadingWindowBase loading(engine.get());
    loading.Show(&keeper);
    bool pushed = false;
    // PushQuit is retried on each pump until it reports success, so exactly one quit is delivered.
    wt::SetPumpHook([&pushed] {
        if (!pushed)
            pushed = wt::PushQuit();
    });

    loading.RunLoading();

    EXPECT_TRUE(pushed);
    EXPECT_TRUE(loading.IsDone());
    // The load still ends done, and the quit is left on the engine as a pending exit.
    EXPECT_TRUE(engine->IsExiting());
}

} // namespace
} // namespace GameFramework
