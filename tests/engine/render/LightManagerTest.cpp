/*
 * Tests LightManager's change tracking against a render system that records its calls. The render
 * system subclass hands out lights that write "refresh", "restore" and "delete" notes, with their
 * device index, into one shared list. From that list a test sees the order in which the manager
 * drives its lights. Setting forceStates makes the manager send a state even when it is unchanged.
 */
#include "engine/render/LightManager.h"
#include "engine/render/Light.h"
#include "tests/engine/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace OrvaneEngine;

namespace
{

class NotingLight : public Light
{
public:
    NotingLight(MessageManager* log_, std::uint32_t index_, std::vector<std::string>& notes_)
        : Light(log_, index_), notes(notes_)
    {
    }
    // index is the device slot, so each note tells which slot was touched.
    ~NotingLight() override { notes.push_back("delete " + std::to_string(index)); }
    void Refresh() override { notes.push_back("refresh " + std::to_string(index)); }
    void Restore() override { notes.push_back("restore " + std::to_string(index)); }

private:
    std::vector<std::string>& notes;
};

class LightMakingRenderSystem : public corvellan::test::RecordingRenderSystem
{
public:
    using RecordingRenderSystem::RecordingRenderSystem;
    // Every light writes into this system's notes list, so the system must outlive every light it
    // hands out.
    Light* CreateLight(std::uint32_t index) override { return new NotingLight(log, index, notes); }

    std::vector<std::string> notes;
};

class LightManagerTest : public corvellan::test::RecordingRenderFixture
{
protected:
    void SetUp() override
    {
        // Stage setup runs first and its calls are then cleared, so each test counts only its own
        // calls.
        devices.InitTextureStages();
        devices.ClearCalls();
    }

    // This member is built from the base fixture's log and config, which exist before it is
    // constructed.
    LightMakingRenderSystem devices{&log, &config};
};

TEST_F(LightManagerTest, TheAmbientColourIsSentOnlyWhenItChangesOrStatesAreForced)
{
    LightManager manager(&log, &devices);
    struct Row
    {
        Color color;
        bool forced;
        std::size_t sent;
    };
    // Each colour is compared with the last one sent. 0.20009 is only 0.00009 from the 0.2 sent
    // before and is skipped, while 0.2002 is 0.0002 away and is sent. Black at the start matches
    // the default states and is skipped unless forced.
    const Row rows[] = {
        {Color(0.0f, 0.0f, 0.0f, 1.0f), false, 0}, // the default states' colour
        {Color(0.0f, 0.0f, 0.0f, 1.0f), true, 1},      {Color(0.2f, 0.0f, 0.0f, 1.0f), false, 1},
        {Color(0.20009f, 0.0f, 0.0f, 1.0f), false, 0}, {Color(0.2002f, 0.0f, 0.0f, 1.0f), false, 1},
    };
    for (const Row& row : rows)
    {
        devices.ClearCalls();
        manager.ambientColor = row.color;
        devices.forceStates = row.forced;
        manager.Update();
        EXPECT_EQ(devices.Count("UpdateAmbientColor"), row.sent) << row.color.r << " " << row.forced;
    }
}

TEST_F(LightManagerTest, LightingIsSwitchedOnlyWhenItChanges)
{
    LightManager manager(&log, &devices);
    // Only the first true and the first false differ from the state before them, which gives two
    // updates.
    for (const bool lit : {true, true, false, false})
        manager.SetLighting(lit);
    EXPECT_EQ(devices.Count("UpdateLighting"), 2u);
    EXPECT_FALSE(devices.lighting);

    devices.forceStates = true;
    manager.SetLighting(false);
    EXPECT_EQ(devices.Count("UpdateLighting"), 3u);
}

TEST_F(LightManagerTest, LostLightsAreRestoredWhenLightingIsSwitchedOn)
{
    LightManager manager(&log, &devices);
    manager.CreateLight();
    manager.CreateLight();
    devices.lightsLost = true;
    // Switching lighting off restores nothing and leaves the lost flag set.
    manager.SetLighting(false);
    EXPECT_TRUE(devices.notes.empty());
    EXPECT_TRUE(devices.lightsLost);
    // The first switch on restores every light in creation order and clears the flag. The second
    // switch does nothing more.
    manager.SetLighting(true);
    manager.SetLighting(true);
    EXPECT_EQ(devices.notes, (std::vector<std::string>{"restore 0", "restore 1"}));
    EXPECT_FALSE(devices.lightsLost);
}

TEST_F(LightManagerTest, LightsTakeFreedSlotsAsDeviceIndicesAndAreRefreshedInCreationOrder)
{
    {
        LightManager manager(&log, &devices);
        LightManager other(&log, &devices);
        Light* first = manager.CreateLight();
        Light* second = manager.CreateLight();
        manager.CreateLight();
        EXPECT_EQ(second->index, 1u);
        manager.DeleteLight(second);
        manager.DeleteLight(first);
        // Freed slots are reused lowest first, even though slot 1 was freed before slot 0.
        EXPECT_EQ(manager.CreateLight()->index, 0u);
        EXPECT_EQ(manager.CreateLight()->index, 1u);
        // Used slots are listed in creation order, not in slot order.
        EXPECT_EQ(manager.GetUsedSlots(), (std::vector<std::uint32_t>{2, 0, 1}));

        Light* foreign = other.CreateLight();
        log.ClearMessages();
        manager.DeleteLight(foreign);
        manager.DeleteLight(nullptr);
        // A light owned by another manager and a null pointer are both left alone; together they
        // log one error.
        EXPECT_EQ(CountErrors(), 1);

        devices.notes.clear();
        manager.Update();
        EXPECT_EQ(devices.notes, (std::vector<std::string>{"refresh 2", "refresh 0", "refresh 1"}));
        devices.notes.clear();
    }
    // The foreign light is deleted first, when the later-declared other manager is destroyed. This
    // manager then deletes its own lights in creation order: 2, 0, 1.
    EXPECT_EQ(devices.notes, (std::vector<std::string>{"delete 0", "delete 2", "delete 0", "delete 1"}));
}

} // namespace
