/*
 * Simulates one particle effect on a sprite group. Each Update advances the emission cycle, emits
 * the particles the rate keys owe, then ages, moves, bounces, recolours and resizes every live
 * particle; while the group is hidden it does nothing. Particles occupy a fixed pool of
 * maxParticleCount slots whose free indices sit on a stack, and each live particle holds one
 * sprite in the group from emission to death. The cycle time over the cycle length picks the
 * emission keys, while a particle's age over its life picks its motion, colour and size keys.
 * Every constructor creates the sprite group before Reset sizes the pool.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/PathFunctions.h"
#include "engine/core/Random.h"
#include "engine/core/TimerManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/SpriteGroup.h"
#include "engine/render/SpriteGroupManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace OrvaneEngine
{
namespace
{

// Highest key index. Locate scales a fraction by it, so 0 lands on the first key and anything
// below 1 lands inside the last interval.
constexpr std::uint32_t LastKey = ParticleSystemSettings::KeyCount - 1;
// A speed key of 1 moves 100 units per second.
constexpr float SpeedScale = 100.0f;
// Direction keys and spreads shorter than this repeat the key before.
constexpr float NoDirection = 0.05f;
// A landed particle is set this far above the floor, so that without further motion it no longer
// tests as below it.
constexpr float FloorLift = 0.001f;
// Gives an age just past the life, so the next MoveParticles frees the particle even when dt is
// zero.
constexpr float PastLife = 0.0001f;

// Where a fraction of an interval falls among the six keys.
struct KeyPosition
{
    // k is the lower key, weighted by u = 1 - t; k1 is the next key, weighted by t.
    std::uint32_t k;
    // Set to 0 when k is the last key, so a fraction that rounds onto the last key reads the first
    // key instead of reading past the end.
    std::uint32_t k1;
    float t;
    float u;
};

// x is brought into [0, 1), a NaN counting as 0, so that the keys are never
// indexed out of range whatever the lives and lengths are.
KeyPosition Locate(float x)
{
    if (!(x >= 0.0f))
        x = 0.0f;
    if (x >= 1.0f)
        x = std::nextafter(1.0f, 0.0f);
    // Example with six keys (LastKey 5): x = 0.5 gives s = 2.5, so k = 2, k1 = 3 and t = u = 0.5;
    // x = 0 gives k = 0 and t = 0.
    const float s = x * static_cast<float>(LastKey);
    const std::uint32_t k = std::min(static_cast<std::uint32_t>(s), LastKey);
    const float t = s - static_cast<float>(k);
    return {k, k + 1 == ParticleSystemSettings::KeyCount ? 0 : k + 1, t, 1.0f - t};
}

// Linear blend of the two chosen keys; at t = 0 it returns key k exactly.
float Interpolate(const ParticleSystemSettings::Keys<float>& keys, const KeyPosition& at)
{
    return keys[at.k] * at.u + keys[at.k1] * at.t;
}

Vector3 Interpolate(const ParticleSystemSettings::Keys<Vector3>& keys, const KeyPosition& at)
{
    return keys[at.k] * at.u + keys[at.k1] * at.t;
}

Color Interpolate(const ParticleSystemSettings::Keys<Color>& keys, const KeyPosition& at)
{
    const Color& a = keys[at.k];
    const Color& b = keys[at.k1];
    // Each channel, alpha included, is blended on its own.
    return Color(a.r * at.u + b.r * at.t, a.g * at.u + b.g * at.t, a.b * at.u + b.b * at.t, a.a * at.u + b.a * at.t);
}

// Three draws in x, y, z order.
Vector3 RandomSpread(const Vector3& centre, const Vector3& spread)
{
    // Separate statements fix the draw order, which the arguments of a single constructor call
    // would leave unspecified.
    const float x = OrvaneEngine::RandomSpread(centre.x, spread.x);
    const float y = OrvaneEngine::RandomSpread(centre.y, spread.y);
    const float z = OrvaneEngine::RandomSpread(centre.z, spread.z);
    return Vector3(x, y, z);
}

// Largest index a random pick may return among count items while leaving back items after it,
// capped at INT_MAX for RandomInt. Callers check that count >= back first. With 5 points and back
// 2 it is 3, so index + 1 is still a point.
int LastIndex(std::size_t count, std::size_t back)
{
    return static_cast<int>(std::min<std::size_t>(count - back, INT_MAX));
}

} // namespace

// A blank effect: a unit cube around the emitter, the default particle count, and an untextured
// group built from the same descriptor ReadFile falls back to.
ParticleSystem::ParticleSystem(MessageManager* log_, FileManager* files_, TimerManager* timers_,
                               ShaderManager* shaderManager_, SpriteGroupManager* spriteGroupManager_, Camera* camera)
    : log(log_), files(files_), timers(timers_), shaderManager(shaderManager_), spriteGroupManager(spriteGroupManager_),
      name("self_made"), maxParticleCount(DefaultParticleCount)
{
    emitterBox.SetBox(Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, 0.5f, 0.5f));
    // Created with the same capacity that Reset then gives the pool.
    spriteGroup = spriteGroupManager->CreateSpriteGroup(maxParticleCount, ShaderDescriptor(0), camera);
    Reset();
}

// ReadFile rethrows a failed data read as Error, so the constructor throws and no effect exists. A
// missing shader only leaves the particles untextured.
ParticleSystem::ParticleSystem(MessageManager* log_, FileManager* files_, TimerManager* timers_,
                               ShaderManager* shaderManager_, SpriteGroupManager* spriteGroupManager_,
                               const std::string& fileName, Camera* camera)
    : log(log_), files(files_), timers(timers_), shaderManager(shaderManager_), spriteGroupManager(spriteGroupManager_),
      name(fileName)
{
    ReadFile(fileName, camera);
    Reset();
}

// Copies the settings and the emitter but no live particles: the copy gets its own sprite group
// and starts idle from Reset.
ParticleSystem::ParticleSystem(const ParticleSystem& source)
    : log(source.log), files(source.files), timers(source.timers), shaderManager(source.shaderManager),
      spriteGroupManager(source.spriteGroupManager), name(source.name), settings(source.settings),
      maxParticleCount(source.maxParticleCount), emitterKind(source.emitterKind), emitterBox(source.emitterBox)
{
    // The destructor deletes this group, so each copy must own a separate one.
    spriteGroup = spriteGroupManager->CloneSpriteGroup(source.spriteGroup, false);
    Reset();
}

ParticleSystem::~ParticleSystem()
{
    spriteGroupManager->DeleteSpriteGroup(spriteGroup);
}

// Only a failed data read is fatal: it is logged and rethrown as Error before any member changes.
void ParticleSystem::ReadFile(const std::string& fileName, Camera* camera)
{
    ParticleSystemFile contents;
    try
    {
        const std::unique_ptr<FileBinary> file = files->Open(MakeDataPath(fileName), false);
        contents.Read(*file, fileName);
    }
    catch (const FileError& error)
    {
        log->Error(error.GetText());
        throw Error(error.GetText());
    }
    settings = contents.settings;
    maxParticleCount = contents.maxParticleCount;
    emitterKind = contents.emitterKind;
    emitterBox.SetBox(contents.boxMin, contents.boxMax);

    // The shader is looked for under the data file's name with the extension changed to srf.
    std::string shaderName = fileName;
    ChangeExtension(shaderName, "srf");
    std::unique_ptr<ShaderDescriptor> descriptor;
    try
    {
        descriptor = std::make_unique<ShaderDescriptor>(log, files, shaderName);
    }
    catch (const Error&)
    {
        // The shader reader has logged why; the particles draw untextured.
        descriptor = std::make_unique<ShaderDescriptor>(0);
    }
    // The group's capacity is the file's particle count, the same count Reset gives the pool.
    spriteGroup = spriteGroupManager->CreateSpriteGroup(maxParticleCount, *descriptor, camera);
}

void ParticleSystem::Reset()
{
    particles.assign(maxParticleCount, Particle());
    // Deaths push onto the stack, which then never grows.
    freeParticles.clear();
    freeParticles.reserve(maxParticleCount);
    // Indices are pushed from the highest down, so the first EmitParticle pops slot 0 and slots go
    // out in ascending order.
    for (std::uint32_t index = maxParticleCount; index > 0; --index)
        freeParticles.push_back(index - 1);
    emitting = 0;
    looping = 0;
    cycleTime = 0.0f;
    accumulator = 0.0f;
    // -1 matches no key, so the first stepped emission of a cycle adds its key's rate.
    lastEmissionKey = -1;
    liveCount = 0;
    emitterPosition = Vector3(0.0f, 0.0f, 0.0f);
    alongLines = 0;
}

void ParticleSystem::Update()
{
    // A hidden effect is frozen, with neither emission nor ageing.
    if (!spriteGroup->IsVisible())
        return;
    const float dt = timers->frameTime;
    // Emission runs before motion, so a new particle is already moved in this frame and ends it
    // with age dt.
    if (emitting && AdvanceCycle(dt))
        Emit(dt);
    MoveParticles(dt);
}

// Returns whether to emit this frame. Example with length 2: cycleTime 1.9 plus dt 0.3 gives 2.2,
// so a looping effect continues at 0.2 and any other effect stops emitting.
bool ParticleSystem::AdvanceCycle(float dt)
{
    const float length = settings.cycleLength;
    // Without a usable length no cycle could ever end; the effect ends instead.
    if (length > 0.0f && std::isfinite(length))
    {
        cycleTime += dt;
        if (cycleTime < length)
            return true;
        if (looping)
        {
            // The remainder the length goes into, however often.
            cycleTime = std::fmod(cycleTime, length);
            // A negative or NaN remainder, which fmod gives for negative or NaN time, restarts the
            // cycle at zero.
            if (!(cycleTime >= 0.0f))
                cycleTime = 0.0f;
            return true;
        }
    }
    // Reached when an unlooped cycle has run out, or when the length is zero, negative, infinite
    // or NaN. emitting must be set again to restart.
    cycleTime = 0.0f;
    lastEmissionKey = -1;
    emitting = 0;
    return false;
}

// Smooth emission adds the interpolated rate times dt every frame. Stepped emission adds a key's
// rate once, when the cycle first enters that key's interval, whatever dt is. Example: a smooth
// rate of 30 with dt 0.05 adds 1.5, so one particle is emitted and 0.5 carries over.
void ParticleSystem::Emit(float dt)
{
    // cycleLength is positive and finite here, since AdvanceCycle returned true.
    const KeyPosition key = Locate(cycleTime / settings.cycleLength);
    float lifeCentre;
    float lifeSpread;
    if (settings.smoothEmission)
    {
        accumulator += Interpolate(settings.rateKeys, key) * dt;
        lifeCentre = Interpolate(settings.lifeKeys, key);
        lifeSpread = Interpolate(settings.lifeSpreadKeys, key);
    }
    else
    {
        if (static_cast<std::int32_t>(key.k) != lastEmissionKey)
            accumulator += settings.rateKeys[key.k];
        lifeCentre = settings.lifeKeys[key.k];
        lifeSpread = settings.lifeSpreadKeys[key.k];
    }
    // A NaN or infinite rate would otherwise stay in the accumulator for good, so the accumulator
    // restarts at zero.
    if (!std::isfinite(accumulator))
        accumulator = 0.0f;

    // The whole particles owed leave the accumulator even when there is no
    // room for them: dropped, not kept for later. The count is converted
    // only once it is known to fit.
    const float owed = std::trunc(accumulator);
    if (owed > 0.0f)
    {
        accumulator -= owed;
        // Room is bounded by both the free pool slots and the group's free sprites; owed 7 with
        // room 3 emits 3.
        const std::size_t room = std::min<std::size_t>(freeParticles.size(), spriteGroup->GetFreeCount());
        const std::size_t count = owed < static_cast<float>(room) ? static_cast<std::size_t>(owed) : room;
        for (std::size_t emitted = 0; emitted < count; ++emitted)
            EmitParticle(lifeCentre, lifeSpread);
    }
    lastEmissionKey = static_cast<std::int32_t>(key.k);
}

// The caller has ensured a free slot and a free sprite. Each particle draws its own direction and
// speed keys, so particles that share settings still fan out.
void ParticleSystem::EmitParticle(float lifeCentre, float lifeSpread)
{
    const std::uint32_t index = freeParticles.back();
    freeParticles.pop_back();
    Particle& particle = particles[index];
    particle.free = 0;
    const Vector3 position = ChooseEmissionPoint();
    // The first size and colour keys apply until the first move replaces them by age.
    particle.sprite = spriteGroup->AddSprite(position, settings.sizeKeys[0], settings.colorKeys[0]);
    // A life at or below zero frees the particle on its first move, since its age of dt is not
    // below the life.
    particle.life = OrvaneEngine::RandomSpread(lifeCentre, lifeSpread);
    particle.age = 0.0f;
    particle.direction = Vector3(0.0f, 0.0f, 0.0f);
    for (std::uint32_t j = 0; j < ParticleSystemSettings::KeyCount; ++j)
    {
        const Vector3& key = settings.directionKeys[j];
        const Vector3& spread = settings.directionSpreadKeys[j];
        // A near-zero key and spread after the first key mean "keep the previous direction", so
        // the particle's own earlier draw is repeated. Key 0 is always drawn.
        if (j > 0 && key.Length() < NoDirection && spread.Length() < NoDirection)
        {
            particle.directionKeys[j] = particle.directionKeys[j - 1];
        }
        else
        {
            particle.directionKeys[j] = RandomSpread(key, spread);
            particle.directionKeys[j].SetLength(1.0f);
        }
        // Speeds are drawn per key, independently of the directions.
        particle.speedKeys[j] = OrvaneEngine::RandomSpread(settings.speedKeys[j], settings.speedSpreadKeys[j]);
    }
    particle.fallSpeed = 0.0f;
    particle.speedFactor = 1.0f;
}

// Kind 1 picks a random point in the box around emitterPosition. Kind 2 picks among emitterPoints
// as stored, without emitterPosition: either one point, or a point on the segment between two
// neighbours. Any other kind emits at emitterPosition.
Vector3 ParticleSystem::ChooseEmissionPoint() const
{
    if (emitterKind == 1)
    {
        const Vector3& low = emitterBox.localMin;
        const Vector3& high = emitterBox.localMax;
        const float x = RandomFloatRange(low.x, high.x);
        const float y = RandomFloatRange(low.y, high.y);
        const float z = RandomFloatRange(low.z, high.z);
        return emitterPosition + Vector3(x, y, z);
    }
    if (emitterKind != 2)
        return emitterPosition;

    const std::size_t count = emitterPoints.size();
    // An empty point list emits at the origin.
    if (count == 0)
        return Vector3(0.0f, 0.0f, 0.0f);
    if (!alongLines)
        return emitterPoints[static_cast<std::size_t>(RandomInt(0, LastIndex(count, 1)))];
    if (count < 2)
        return emitterPoints[0];
    const std::size_t i = static_cast<std::size_t>(RandomInt(0, LastIndex(count, 2)));
    // RandomFloat places the point along the segment from point i towards point i + 1.
    return emitterPoints[i] + (emitterPoints[i + 1] - emitterPoints[i]) * RandomFloat();
}

// liveCount ends as the number of particles still alive after this frame, including those that
// came to rest and die on the next.
void ParticleSystem::MoveParticles(float dt)
{
    liveCount = 0;
    for (std::uint32_t index = 0; index < maxParticleCount; ++index)
    {
        Particle& particle = particles[index];
        if (particle.free)
            continue;
        particle.age += dt;
        // Also frees a particle whose age or life is NaN, since every comparison with NaN is
        // false.
        if (!(particle.age < particle.life))
        {
            spriteGroup->RemoveSprite(particle.sprite);
            particle.free = 1;
            freeParticles.push_back(index);
            continue;
        }

        // The age over the life selects the keys, so every particle runs through all of its keys
        // once over its own life.
        const KeyPosition key = Locate(particle.age / particle.life);
        const float speed = Interpolate(particle.speedKeys, key) * particle.speedFactor;
        Vector3 direction = Interpolate(particle.directionKeys, key);
        direction.SetLength(1.0f);
        particle.direction = direction;
        // Example: speed 0.5 with dt 0.02 moves 0.5 × 100 × 0.02 = 1 unit along the direction.
        Vector3 d = direction * speed * SpeedScale * dt;
        if (settings.gravityOn)
        {
            // Fall speed keeps growing while the particle is airborne and is scaled like a speed
            // key; it acts along -z only.
            particle.fallSpeed += settings.gravity * dt;
            d.z -= particle.fallSpeed * SpeedScale * dt;
        }
        Sprite& sprite = spriteGroup->GetSprite(particle.sprite);
        sprite.position += d;

        if (settings.floorOn && sprite.position.z < settings.floorHeight)
        {
            sprite.position.z = settings.floorHeight + FloorLift;
            particle.fallSpeed = 0.0f;
            // Each landing scales the speed, so a bounce factor of 0.5 halves it. Below
            // restThreshold the particle stops, and with stopAtRest it also dies on the next
            // frame.
            particle.speedFactor *= settings.bounceFactor;
            if (particle.speedFactor < settings.restThreshold)
            {
                particle.speedFactor = 0.0f;
                if (settings.stopAtRest)
                    particle.age = particle.life + PastLife;
            }
            // It keeps bouncing the new way for the rest of its life.
            Vector3 bounced(d.x, d.y, std::fabs(d.z));
            bounced.SetLength(1.0f);
            particle.direction = bounced;
            // Every direction key takes the bounced direction, so interpolation cannot turn the
            // particle back downwards.
            particle.directionKeys = ParticleSystemSettings::Fill(bounced);
        }

        sprite.color = Interpolate(settings.colorKeys, key);
        sprite.size = Interpolate(settings.sizeKeys, key);
        ++liveCount;
    }
}

// Visibility, tint and model are those of the sprite group itself.
bool ParticleSystem::IsVisible() const
{
    return spriteGroup->IsVisible();
}

void ParticleSystem::SetVisible(bool visible)
{
    spriteGroup->SetVisible(visible);
}

Color ParticleSystem::GetColor() const
{
    return spriteGroup->color;
}

void ParticleSystem::SetColor(const Color& color)
{
    spriteGroup->color = color;
}

Model* ParticleSystem::GetModel() const
{
    return spriteGroup->GetModel();
}

} // namespace OrvaneEngine
