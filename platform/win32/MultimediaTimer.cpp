/*
 * Answers the multimedia timer calls. Period requests change nothing and only reach a hook that
 * may watch them. The caps report a fixed range unless a hook makes them fail, and the time reads
 * the shared millisecond count.
 */
#include "platform/win32/MultimediaTimer.h"
#include "platform/win32/HookTable.h"
#include "platform/win32/MonotonicMilliseconds.h"

namespace win32
{
namespace
{
void NotePeriod(bool begin, std::uint32_t period)
{
    if (const detail::HookTable* hooks = detail::Hooks(); hooks != nullptr && hooks->timerPeriod != nullptr)
        hooks->timerPeriod(begin, period);
}
} // namespace

MMRESULT timeGetDevCaps(TIMECAPS* caps, std::uint32_t size)
{
    const detail::HookTable* hooks = detail::Hooks();
    const bool capsFail = hooks != nullptr && hooks->timerCapsFail != nullptr && hooks->timerCapsFail();
    // A caps buffer smaller than TIMECAPS is refused rather than partly filled.
    if (capsFail || !caps || size < sizeof(TIMECAPS))
        return TIMERR_NOCANDO;
    caps->wPeriodMin = 1;
    caps->wPeriodMax = 1000000;
    return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(std::uint32_t period)
{
    NotePeriod(true, period);
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(std::uint32_t period)
{
    NotePeriod(false, period);
    return TIMERR_NOERROR;
}

std::uint32_t timeGetTime()
{
    const detail::HookTable* hooks = detail::Hooks();
    return detail::MonotonicMilliseconds(hooks != nullptr ? hooks->milliseconds : nullptr);
}

} // namespace win32
