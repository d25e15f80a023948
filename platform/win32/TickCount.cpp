/*
 * Answers with the monotonic millisecond count, passing it the hook table's tickCount when a table
 * is installed.
 */
#include "platform/win32/TickCount.h"
#include "platform/win32/HookTable.h"
#include "platform/win32/MonotonicMilliseconds.h"

namespace win32
{

std::uint32_t GetTickCount()
{
    const detail::HookTable* hooks = detail::Hooks();
    return detail::MonotonicMilliseconds(hooks != nullptr ? hooks->tickCount : nullptr);
}

} // namespace win32
