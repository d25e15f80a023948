#include "tests/platform/d3d7/D3D7PlatformFixture.h"

#include "platform/d3d7/testing/SurfaceProbe.h"

#include <gtest/gtest.h>

#include <thread>

using d3d7::testing::GetLiveObjectCount;
using d3d7::testing::GetLiveObjectTotal;
using d3d7::testing::ObjectKind;

namespace
{

// Adds nothing to the fixture; it only names the suite these tests run under.
class StandInObjectsTest : public corvellan::test::D3D7PlatformFixture
{
};

TEST_F(StandInObjectsTest, EverySurfaceHoldsItsDirectDrawObject)
{
    MakeWindowedDevice(320, 240);
    // One windowed device yields one of each object kind, plus two surfaces (the fixture's primary
    // and back) and the clipper on the primary.
    EXPECT_EQ(GetLiveObjectCount(ObjectKind::DirectDraw), 1);
    EXPECT_EQ(GetLiveObjectCount(ObjectKind::Direct3D), 1);
    EXPECT_EQ(GetLiveObjectCount(ObjectKind::Device), 1);
    EXPECT_EQ(GetLiveObjectCount(ObjectKind::Surface), 2);
    EXPECT_EQ(GetLiveObjectCount(ObjectKind::Clipper), 1);
    // AddRef and Release return the new count; only the fixture holds the device, so the count
    // goes to 2 and back to 1.
    EXPECT_EQ(device->AddRef(), 2u);
    EXPECT_EQ(device->Release(), 1u);

    // Made before the others are released, so that this surface is still holding DirectDraw when
    // the fixture's own reference goes.
    d3d7::IDirectDrawSurface7* texture = MakeSystemSurface(8, 8);
    ReleaseOne(device);
    ReleaseOne(back);
    ReleaseOne(primary);
    ReleaseOne(direct3D);
    // The texture surface still holds DirectDraw, as a real one does.
    EXPECT_EQ(directDraw->Release(), 1u);
    // The fixture's reference was just released, so its pointer is cleared.
    directDraw = nullptr;
    EXPECT_EQ(GetLiveObjectCount(ObjectKind::DirectDraw), 1);
    EXPECT_EQ(GetLiveObjectCount(ObjectKind::Clipper), 0) << "the primary surface held the clipper";
    // The texture held the last DirectDraw reference, so releasing it leaves no live object of any
    // kind.
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(GetLiveObjectTotal(), 0);
}

TEST_F(StandInObjectsTest, InjectedFailuresSkipThenFailCountTimes)
{
    ASSERT_EQ(d3d7::DirectDrawCreateEx(nullptr, &directDraw, d3d7::IID_IDirectDraw7, nullptr), d3d7::DD_OK);
    // The expected results below trace the two counts: the first call passes, the next two fail
    // with DDERR_OUTOFMEMORY, and the fourth succeeds again.
    d3d7::testing::FailCall("CreateClipper", d3d7::DDERR_OUTOFMEMORY, 2, 1);
    const d3d7::HRESULT expected[] = {d3d7::DD_OK, d3d7::DDERR_OUTOFMEMORY, d3d7::DDERR_OUTOFMEMORY, d3d7::DD_OK};
    for (const d3d7::HRESULT result : expected)
    {
        d3d7::IDirectDrawClipper* clipper = nullptr;
        EXPECT_EQ(directDraw->CreateClipper(0, &clipper, nullptr), result);
        // A failed call leaves the pointer null, so only clippers that were made get released; the
        // count below shows failures leaked none.
        if (clipper)
            clipper->Release();
    }
    EXPECT_EQ(GetLiveObjectCount(ObjectKind::Clipper), 0);
}

TEST_F(StandInObjectsTest, DisplayModesAreVirtual)
{
    // The desktop becomes 1024x768x32, and every listed mode gets 60 Hz, so requests for 60 Hz can
    // match a listed mode.
    d3d7::MachineDescription machine = d3d7::testing::GetDefaultMachine();
    machine.adapters[0].desktop = win32::DesktopMode{1024, 768, 32, 60};
    for (d3d7::DisplayModeDescription& mode : machine.adapters[0].modes)
        mode.refreshRate = 60;
    d3d7::testing::SetMachine(machine);
    ASSERT_EQ(d3d7::DirectDrawCreateEx(nullptr, &directDraw, d3d7::IID_IDirectDraw7, nullptr), d3d7::DD_OK);
    ASSERT_EQ(directDraw->SetCooperativeLevel(window, d3d7::DDSCL_NORMAL), d3d7::DD_OK);
    // Under the normal cooperative level any mode change is refused.
    EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 32, 60, 0), d3d7::DDERR_NOEXCLUSIVEMODE);
    ASSERT_EQ(directDraw->SetCooperativeLevel(window, d3d7::DDSCL_FULLSCREEN | d3d7::DDSCL_EXCLUSIVE), d3d7::DD_OK);
    // 1000x700 is refused with DDERR_INVALIDMODE, while 640x480 at 16 bits is accepted.
    EXPECT_EQ(directDraw->SetDisplayMode(1000, 700, 32, 60, 0), d3d7::DDERR_INVALIDMODE);
    EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 16, 60, 0), d3d7::DD_OK);

    // Formats the current mode as width x height x bits, such as "640x480x16".
    const auto displayed = [&] {
        d3d7::DDSURFACEDESC2 desc;
        desc.size = sizeof(desc);
        EXPECT_EQ(directDraw->GetDisplayMode(&desc), d3d7::DD_OK);
        return std::to_string(desc.width) + "x" + std::to_string(desc.height) + "x" +
               std::to_string(desc.pixelFormat.rgbBitCount);
    };
    EXPECT_EQ(displayed(), "640x480x16");
    EXPECT_EQ(win32::GetDesktopMode().width, 1024u) << "the real display never changes";
    EXPECT_EQ(directDraw->TestCooperativeLevel(), d3d7::DD_OK);
    // Leaving exclusive mode reports the desktop's 1024x768x32 again.
    ASSERT_EQ(directDraw->SetCooperativeLevel(window, d3d7::DDSCL_NORMAL), d3d7::DD_OK);
    EXPECT_EQ(displayed(), "1024x768x32");

    // A windowed program whose desktop changed must start again.
    win32::testing::SetDesktopMode(win32::DesktopMode{1280, 1024, 32, 60});
    // Both the cooperative test and the restore report the changed desktop.
    EXPECT_EQ(directDraw->TestCooperativeLevel(), d3d7::DDERR_WRONGMODE);
    EXPECT_EQ(directDraw->RestoreAllSurfaces(), d3d7::DDERR_WRONGMODE);
}

TEST_F(StandInObjectsTest, LostSurfacesRefuseFrameCallsUntilRestored)
{
    MakeWindowedDevice(64, 64);
    d3d7::IDirectDrawSurface7* copy = MakeSystemSurface(64, 64);
    // The argument is what TestCooperativeLevel reports while the surfaces are lost: DD_OK here,
    // DDERR_NOEXCLUSIVEMODE further down.
    d3d7::testing::LoseSurfaces(d3d7::DD_OK);
    EXPECT_EQ(directDraw->TestCooperativeLevel(), d3d7::DD_OK);
    EXPECT_EQ(device->BeginScene(), d3d7::DDERR_SURFACELOST);
    EXPECT_EQ(primary->Blt(nullptr, back, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DDERR_SURFACELOST);
    EXPECT_EQ(copy->Blt(nullptr, back, nullptr, 0, nullptr), d3d7::DDERR_SURFACELOST);
    EXPECT_EQ(back->IsLost(), d3d7::DDERR_SURFACELOST);
    // Refused because the primary has no flip chain, whether or not it is lost.
    EXPECT_EQ(primary->Flip(nullptr, d3d7::DDFLIP_WAIT), d3d7::DDERR_NOTFLIPPABLE) << "not a flip chain";
    // Taken before the restore, so the check at the end counts only the one present made after it.
    const std::uint32_t presents = d3d7::testing::GetPresentCount();

    EXPECT_EQ(directDraw->RestoreAllSurfaces(), d3d7::DD_OK);
    EXPECT_FALSE(d3d7::testing::AreSurfacesLost());
    EXPECT_EQ(device->BeginScene(), d3d7::DD_OK);
    EXPECT_EQ(device->BeginScene(), d3d7::D3DERR_SCENE_IN_SCENE);
    // Losing the surfaces inside an open scene makes EndScene fail, and the BeginScene further
    // down succeeds, so the failed end still closed the scene.
    d3d7::testing::LoseSurfaces(d3d7::DDERR_NOEXCLUSIVEMODE);
    EXPECT_EQ(device->EndScene(), d3d7::DDERR_SURFACELOST);
    EXPECT_EQ(directDraw->TestCooperativeLevel(), d3d7::DDERR_NOEXCLUSIVEMODE);
    EXPECT_EQ(directDraw->RestoreAllSurfaces(), d3d7::DDERR_NOEXCLUSIVEMODE) << "nothing comes back while inactive";
    d3d7::testing::LoseSurfaces(d3d7::DD_OK);
    EXPECT_EQ(directDraw->RestoreAllSurfaces(), d3d7::DD_OK);
    EXPECT_EQ(device->BeginScene(), d3d7::DD_OK) << "the failed end closed the scene";
    EXPECT_EQ(device->EndScene(), d3d7::DD_OK);
    EXPECT_EQ(device->EndScene(), d3d7::D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(primary->Blt(nullptr, back, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
    EXPECT_EQ(d3d7::testing::GetPresentCount(), presents + 1);
    copy->Release();
}

TEST_F(StandInObjectsTest, DepthAndStencilClearsNeedTheirBuffers)
{
    MakeWindowedDevice(64, 32);
    const std::uint32_t both = d3d7::D3DCLEAR_TARGET | d3d7::D3DCLEAR_ZBUFFER;
    // No depth surface is attached yet, so asking for a depth or stencil clear fails.
    EXPECT_EQ(device->Clear(0, nullptr, both, 0, 1.0f, 0), d3d7::D3DERR_ZBUFFER_NOTPRESENT);
    EXPECT_EQ(device->Clear(0, nullptr, d3d7::D3DCLEAR_STENCIL, 0, 1.0f, 0), d3d7::D3DERR_STENCILBUFFER_NOTPRESENT);
    // A clear with no flags at all is refused.
    EXPECT_EQ(device->Clear(0, nullptr, 0, 0, 1.0f, 0), d3d7::DDERR_INVALIDPARAMS);
    EXPECT_EQ(device->Clear(0, nullptr, d3d7::D3DCLEAR_TARGET, 0, 1.0f, 0), d3d7::DD_OK);

    // Attaching: a depth surface of another size, and a second one, are refused.
    d3d7::DDSURFACEDESC2 wrong = PlainDesc(32, 32, d3d7::DDSCAPS_ZBUFFER);
    wrong.flags |= d3d7::DDSD_PIXELFORMAT;
    wrong.pixelFormat.flags = d3d7::DDPF_ZBUFFER;
    // 24 bits is refused with DDERR_INVALIDPIXELFORMAT, but 16 is accepted; the 32x32 surface is
    // still refused by the 64x32 back buffer.
    wrong.pixelFormat.zBufferBitDepth = 24;
    d3d7::IDirectDrawSurface7* other = nullptr;
    EXPECT_EQ(directDraw->CreateSurface(&wrong, &other, nullptr), d3d7::DDERR_INVALIDPIXELFORMAT);
    wrong.pixelFormat.zBufferBitDepth = 16;
    ASSERT_EQ(directDraw->CreateSurface(&wrong, &other, nullptr), d3d7::DD_OK);
    EXPECT_EQ(back->AddAttachedSurface(other), d3d7::DDERR_CANNOTATTACHSURFACE);
    other->Release();

    // Fills the fixture's depth pointer; 0 stencil bits, so stencil clears still fail.
    AttachDepth(32, 0);
    EXPECT_EQ(device->Clear(0, nullptr, both, 0, 1.0f, 0), d3d7::DD_OK);
    EXPECT_EQ(device->Clear(0, nullptr, d3d7::D3DCLEAR_STENCIL, 0, 1.0f, 0), d3d7::D3DERR_STENCILBUFFER_NOTPRESENT);
    EXPECT_EQ(back->AddAttachedSurface(depth), d3d7::DDERR_SURFACEALREADYATTACHED);
    d3d7::DDSCAPS2 caps;
    caps.caps = d3d7::DDSCAPS_ZBUFFER;
    d3d7::IDirectDrawSurface7* found = nullptr;
    // The found surface comes back with a reference of its own, released right after.
    ASSERT_EQ(back->GetAttachedSurface(&caps, &found), d3d7::DD_OK);
    EXPECT_EQ(found, depth);
    found->Release();
    caps.caps = d3d7::DDSCAPS_BACKBUFFER;
    EXPECT_EQ(back->GetAttachedSurface(&caps, &found), d3d7::DDERR_NOTFOUND);
}

// A depth clear clears the depth alone: a target with stencil keeps it (GL
// holds the two together, and a target without stencil gets GL's cleared too).
TEST_F(StandInObjectsTest, DepthClearsKeepTheStencilOfATargetThatHasOne)
{
    // With 8 stencil bits the stencil survives a depth clear; with 0 bits it reads back as 0.
    for (const std::uint32_t stencilBits : {8u, 0u})
    {
        SCOPED_TRACE(stencilBits);
        MakeWindowedDevice(32, 32);
        AttachDepth(32, stencilBits);
        const std::uint32_t all =
            d3d7::D3DCLEAR_TARGET | d3d7::D3DCLEAR_ZBUFFER | (stencilBits ? d3d7::D3DCLEAR_STENCIL : 0u);
        // Sets colour, depth 0.25 and stencil 7; the depth-only clear after it changes depth to
        // 0.75.
        ASSERT_EQ(device->Clear(0, nullptr, all, 0xFF102030u, 0.25f, 7), d3d7::DD_OK);
        ASSERT_EQ(device->Clear(0, nullptr, d3d7::D3DCLEAR_ZBUFFER, 0, 0.75f, 0), d3d7::DD_OK);
        EXPECT_NEAR(d3d7::testing::ReadDepth(back, 5, 5), 0.75f, 0.001f);
        EXPECT_EQ(d3d7::testing::ReadStencil(back, 5, 5), stencilBits ? 7u : 0u);
        // Green 0x20 from 0xFF102030 shows the depth clear also left the colour alone.
        EXPECT_EQ(d3d7::testing::ReadColor(back, 5, 5).g, 0x20);
        // Released each pass so the next pass makes a fresh device.
        ReleaseAll();
    }
}

TEST_F(StandInObjectsTest, LockingRules)
{
    MakeWindowedDevice(16, 16);
    d3d7::IDirectDrawSurface7* plain = MakeSystemSurface(5, 3);
    d3d7::DDSURFACEDESC2 locked;
    locked.size = sizeof(locked);
    ASSERT_EQ(plain->Lock(nullptr, &locked, d3d7::DDLOCK_WAIT, nullptr), d3d7::DD_OK);
    EXPECT_NE(locked.surface, nullptr);
    // Five pixels of the display's 32 bits need at least 20 bytes per row, and each row starts on
    // a four-byte boundary.
    EXPECT_GE(locked.pitch, 20);
    EXPECT_EQ(locked.pitch % 4, 0);
    EXPECT_EQ(locked.pixelFormat.rgbBitCount, 32u) << "the display's format";
    d3d7::DDSURFACEDESC2 again;
    again.size = sizeof(again);
    // A surface already locked refuses a second lock until it is unlocked.
    EXPECT_EQ(plain->Lock(nullptr, &again, d3d7::DDLOCK_WAIT, nullptr), d3d7::DDERR_SURFACEBUSY);
    EXPECT_EQ(plain->Unlock(nullptr), d3d7::DD_OK);
    EXPECT_EQ(plain->Unlock(nullptr), d3d7::DDERR_NOTLOCKED);
    // The back buffer refuses every lock with DDERR_CANTLOCKSURFACE.
    EXPECT_EQ(back->Lock(nullptr, &again, d3d7::DDLOCK_WAIT, nullptr), d3d7::DDERR_CANTLOCKSURFACE);
    d3d7::DDSURFACEDESC2 wrongSize;
    // A size field that is not the struct's own size makes the call fail with DDERR_INVALIDPARAMS.
    wrongSize.size = 12;
    EXPECT_EQ(plain->Lock(nullptr, &wrongSize, d3d7::DDLOCK_WAIT, nullptr), d3d7::DDERR_INVALIDPARAMS);
    plain->Release();
}

TEST_F(StandInObjectsTest, SurfacesMadeOffTheGlThreadGetTheirGlObjectsOnIt)
{
    MakeWindowedDevice(32, 32);
    d3d7::IDirectDrawSurface7* target = nullptr;
    // The surface is created on a thread other than the one that makes the GL calls.
    std::thread maker([&] {
        d3d7::DDSURFACEDESC2 desc = PlainDesc(32, 32, d3d7::DDSCAPS_OFFSCREENPLAIN | d3d7::DDSCAPS_3DDEVICE);
        EXPECT_EQ(directDraw->CreateSurface(&desc, &target, nullptr), d3d7::DD_OK);
    });
    maker.join();
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(device->SetRenderTarget(target, 0), d3d7::DD_OK);
    ASSERT_EQ(device->Clear(0, nullptr, d3d7::D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), d3d7::DD_OK);
    // The far corner (31,31) reads blue, so the clear covered the whole surface made on the other
    // thread.
    EXPECT_EQ(d3d7::testing::ReadColor(target, 31, 31).b, 0xFF);
    ASSERT_EQ(device->SetRenderTarget(back, 0), d3d7::DD_OK);
    // Released on the other thread, its GL objects go at the next GL call.
    std::thread releaser([&] { EXPECT_EQ(target->Release(), 0u); });
    releaser.join();
    // This GL call is the next one after the release.
    EXPECT_EQ(device->Clear(0, nullptr, d3d7::D3DCLEAR_TARGET, 0, 1.0f, 0), d3d7::DD_OK);
    // No GL call was made off the GL thread, neither while creating nor while releasing.
    EXPECT_EQ(d3d7::testing::GetOffThreadGlCalls(), 0u);
    // Only the primary and back buffer remain, so the released target is gone.
    EXPECT_EQ(GetLiveObjectCount(ObjectKind::Surface), 2);
}

} // namespace
