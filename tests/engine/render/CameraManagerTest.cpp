/*
 * Tests CameraManager's slot bookkeeping, which cameras it deletes, and when SetCamera applies a
 * camera. It uses a render system whose CreateCamera makes cameras that note each update, apply,
 * biased apply and deletion as text. Camera ids count up from 0 in creation order across every
 * manager sharing that render system. A manager's constructor makes its default camera, so the
 * first manager's default is id 0. Each test compares the shared notes with an exact expected
 * sequence.
 */
#include "engine/render/CameraManager.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace OrvaneEngine;

namespace
{

// A camera that writes down what is done to it.
class NotingCamera : public Camera
{
public:
    // Keeps a reference to the render system's notes, which outlive the cameras because the
    // fixture member outlives each test's managers.
    NotingCamera(std::uint32_t type_, std::vector<std::string>& notes_, int id_) : Camera(type_), notes(notes_), id(id_)
    {
    }
    ~NotingCamera() override { notes.push_back("delete " + std::to_string(id)); }
    void Update(float aspect) override
    {
        // The base Update runs first so the camera still updates normally before the note is
        // taken.
        Camera::Update(aspect);
        notes.push_back("update " + std::to_string(id));
    }
    void Apply() override { notes.push_back("apply " + std::to_string(id)); }
    void ApplyZBiased() override { notes.push_back("biased " + std::to_string(id)); }

private:
    std::vector<std::string>& notes;
    int id;
};

class CameraMakingRenderSystem : public corvellan::test::RecordingRenderSystem
{
public:
    using RecordingRenderSystem::RecordingRenderSystem;
    // Ids come from made, which grows on every call, so an id is never reused even when a slot is.
    Camera* CreateCamera(std::uint32_t type) override { return new NotingCamera(type, notes, made++); }

    std::vector<std::string> notes;
    int made = 0;
};

class CameraManagerTest : public corvellan::test::RecordingRenderFixture
{
protected:
    // Built on the fixture's log and config and handed to each CameraManager as its render system.
    CameraMakingRenderSystem devices{&log, &config};
};

TEST_F(CameraManagerTest, FreedSlotsAreReusedLastFreedFirst)
{
    CameraManager manager(&log, nullptr, &devices);
    ASSERT_NE(manager.defaultCamera, nullptr);
    EXPECT_EQ(manager.defaultCamera->type, 0u);
    EXPECT_EQ(manager.GetCamera(0), manager.defaultCamera);

    Camera* one = manager.CreateCamera(1);
    Camera* two = manager.CreateCamera(1);
    Camera* three = manager.CreateCamera(1);
    EXPECT_EQ(manager.GetCamera(1), one);
    EXPECT_EQ(manager.GetCamera(3), three);
    // Deleting two frees slot 2, and the next camera, id 4, takes it. GetUsedSlots then lists slot
    // 2 last, after 0, 1 and 3.
    manager.DeleteCamera(two);
    EXPECT_EQ(manager.GetCamera(2), nullptr);
    Camera* five = manager.CreateCamera(0);
    EXPECT_EQ(manager.GetCamera(2), five);
    EXPECT_EQ(manager.GetUsedSlots(), (std::vector<std::uint32_t>{0, 1, 3, 2}));

    devices.notes.clear();
    manager.Update();
    // Update visits cameras in used-slot order, so id 4 in slot 2 follows id 3.
    EXPECT_EQ(devices.notes, (std::vector<std::string>{"update 0", "update 1", "update 3", "update 4"}));
}

TEST_F(CameraManagerTest, OnlyTheManagerItselfDeletesTheDefaultCamera)
{
    {
        CameraManager manager(&log, nullptr, &devices);
        CameraManager other(&log, nullptr, &devices);
        Camera* gui = manager.CreateCamera(1);
        Camera* foreign = other.CreateCamera(1);
        devices.notes.clear();

        const struct
        {
            Camera* camera;
            int errors;
        } rows[] = {{nullptr, 0}, {manager.defaultCamera, 1}, {foreign, 1}, {other.defaultCamera, 1}};
        for (const auto& row : rows)
        {
            log.ClearMessages();
            manager.DeleteCamera(row.camera);
            EXPECT_EQ(CountErrors(), row.errors);
        }
        EXPECT_TRUE(devices.notes.empty());
        EXPECT_EQ(manager.GetUsedSlots().size(), 2u);

        // The current camera, once deleted, is never taken for a later one.
        manager.SetCamera(gui, false);
        manager.DeleteCamera(gui);
        Camera* next = manager.CreateCamera(1);
        devices.notes.clear();
        manager.SetCamera(next, false);
        EXPECT_EQ(devices.notes.size(), 1u);
        devices.notes.clear();
    }
    // Both managers delete their default camera and what is left, in creation order.
    EXPECT_EQ(devices.notes, (std::vector<std::string>{"delete 1", "delete 3", "delete 0", "delete 4"}));
}

TEST_F(CameraManagerTest, SetCameraAppliesOnlyWhenTheCameraOrItsBiasChanges)
{
    CameraManager manager(&log, nullptr, &devices);
    Camera* gui = manager.CreateCamera(1);
    devices.notes.clear();

    manager.SetCamera(gui, false);
    manager.SetCamera(gui, false);
    manager.SetCamera(gui, true);
    manager.SetCamera(gui, true);
    manager.SetCamera(manager.defaultCamera, true);
    manager.SetCamera(nullptr, false);
    manager.Update();
    manager.SetCamera(manager.defaultCamera, true);
    // Repeating the same camera and bias applies nothing more. A bias change alone re-applies, and
    // the null camera records nothing. After Update, the same default camera with the same bias is
    // applied again.
    EXPECT_EQ(devices.notes,
              (std::vector<std::string>{"apply 1", "biased 1", "biased 0", "update 0", "update 1", "biased 0"}));
}

} // namespace
