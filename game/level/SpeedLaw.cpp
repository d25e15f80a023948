/*
 * Pure functions for the train's speed law: callers keep the speeds and timers and pass them in
 * with the frame's dt each frame.
 */
#include "game/level/SpeedLaw.h"

#include <algorithm>

namespace Mirabel
{
namespace
{

float Unit(float x)
{
    return std::clamp(x, 0.0f, 1.0f);
}

} // namespace

float TargetSpeed(float freeRatio, bool relax, float rushSpeed, float fastForwardSpeed)
{
    // Each ramp term adds only past its threshold; at freeRatio 0.9 outside relax this gives 8 + 9
    // + 1 + 3.6 = 21.6 before rush and fast-forward.
    const float base = relax ? 40.0f : 8.0f;
    return base + 10.0f * Unit(freeRatio) + 10.0f * Unit(freeRatio - 0.8f) + 12.0f * Unit(freeRatio - 0.6f) +
           rushSpeed + fastForwardSpeed;
}

float DecayRush(float rushSpeed, float dt)
{
    // Rush falls by 70% of itself per second, but by at least 20, and never below 0; 100 with dt
    // 0.1 gives 93.
    return std::max(rushSpeed - std::max(0.7f * rushSpeed, 20.0f) * dt, 0.0f);
}

float GrowRushAfterFailure(float rushSpeed, float dt)
{
    // Grows by at least 300 per second, capped at 1300.
    return std::min(rushSpeed + std::max(1.9f * rushSpeed, 300.0f) * dt, 1300.0f);
}

void StepTimedSpeed(float& speed, float& time, float dt, float cap)
{
    time -= dt;
    // A tiny remainder counts as expired; time is then held at 0 while the speed decays.
    if (time <= 0.0001f)
    {
        time = 0.0f;
        speed = std::max(speed - (0.6f * speed + 30.0f) * dt, 0.0f);
    }
    else
    {
        speed = std::min(speed + (0.9f * speed + 50.0f) * dt, cap);
    }
}

float TrainVelocity(float targetSpeed, float rollBackSpeed, float brakeSpeed)
{
    // Roll-back subtracts fully, the brake only by what exceeds roll-back; target 30, roll-back
    // 20, brake 25 gives 30 - 20 - 5 = 5.
    return targetSpeed - rollBackSpeed - std::max(brakeSpeed - rollBackSpeed, 0.0f);
}

float PauseBonusTime(float freeRatio)
{
    if (freeRatio > 0.9f)
        return 1.5f;
    if (freeRatio > 0.8f)
        return 3.5f;
    if (freeRatio > 0.6f)
        return 5.5f;
    return 9.5f;
}

float ComboBrakeTime(float freeRatio, unsigned previousCombo)
{
    // At ratio 0.5 a previous combo of 3 adds 1.35 seconds.
    return freeRatio < 0.8f ? 0.45f * static_cast<float>(previousCombo) : 0.0f;
}

float IntroductionHead(float tau)
{
    return (std::min(160.0f * tau, 750.0f) + 360.0f) * tau;
}

bool StepWarning(float& warningTime, float freeLength, float dt)
{
    if (freeLength >= 450.0f)
    {
        warningTime = 0.0f;
        return false;
    }
    warningTime -= dt;
    if (warningTime >= 0.0f)
        return false;
    // Re-arms by the free length: at 90 units the next warning comes in 0.5 + 0.7 = 1.2 s.
    warningTime = freeLength / 180.0f + 0.7f;
    return true;
}

float EndZoneSink(float distance, float trackLength)
{
    if (distance <= trackLength - EndZone)
        return 0.0f;
    // On a 1000-unit track, distance 980 is 20 from the end: 1 - 20/35 gives about 0.43.
    return Unit(1.0f - (trackLength - std::min(distance, trackLength)) / EndZone);
}

float StartSoundTempo(float rushSpeed)
{
    // A rush of 150 plays at 1 - 0.6 * 0.5 = 0.7; above 300 the tempo stays 1.
    return rushSpeed <= 300.0f ? 1.0f - 0.6f * (1.0f - rushSpeed / 300.0f) : 1.0f;
}

float StepFastForward(float speed, bool held, float holdTime, float rushSpeed, float dt)
{
    if (!held)
        return std::max(speed - std::max(380.0f, 5.0f * rushSpeed) * dt, 0.0f);
    if (holdTime > 0.5f)
        return std::min(speed + std::max(200.0f, 2.8f * speed) * dt, 300.0f);
    return speed;
}

float ChargeDistance(float chargeTime, float chargeStart)
{
    // The charge waits 0.05 s, then accelerates until its speed term is capped at 600.
    const float tau = std::max(chargeTime - 0.05f, 0.0f);
    return std::min(130.0f * tau, 600.0f) * tau + chargeStart;
}

float StepPauseFade(float fade, bool paused, float dt)
{
    return Unit(paused ? fade - 2.0f * dt : fade + 1.3f * dt);
}

} // namespace Mirabel
