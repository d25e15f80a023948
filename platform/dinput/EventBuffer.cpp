/*
 * Keeps a device's buffered input records in a deque between reads, adding at the back and handing
 * them out oldest first. Once a new record would pass the capacity, the buffer refuses all records
 * until Clear.
 */
#include "platform/dinput/EventBuffer.h"

#include <algorithm>

namespace dinput
{
namespace
{

// Shared by every buffer, so sequence numbers order records across devices; it goes up by one for
// each stored record and wraps as an unsigned 32-bit value.
std::uint32_t nextSequence = 1;

} // namespace

std::size_t EventBuffer::GetCapacity() const
{
    return std::max<std::size_t>(requested, MinimumCapacity);
}

void EventBuffer::Add(std::uint32_t offset, std::uint32_t data, std::uint32_t time, bool mergeable)
{
    if (overflowed)
        return;
    if (mergeable)
    {
        // Walks back from the newest record and stops at the first button record, so motion never
        // merges across a press.
        for (auto it = records.rbegin(); it != records.rend(); ++it)
        {
            if (it->dwOfs >= DIMOFS_BUTTON0)
                break;
            if (it->dwOfs == offset)
            {
                // Wrapping addition: the reader takes the data as a signed value.
                it->dwData += data;
                it->dwTimeStamp = time;
                return;
            }
        }
    }
    // A merge adds no record, so a full buffer still takes motion; only a new record sets the
    // overflow.
    if (records.size() >= GetCapacity())
    {
        overflowed = true;
        return;
    }
    records.push_back(DIDEVICEOBJECTDATA{offset, data, time, nextSequence++});
}

std::uint32_t EventBuffer::Take(DIDEVICEOBJECTDATA* out, std::uint32_t count)
{
    std::uint32_t taken = 0;
    while (taken < count && !records.empty())
    {
        out[taken++] = records.front();
        records.pop_front();
    }
    return taken;
}

void EventBuffer::Clear()
{
    records.clear();
    overflowed = false;
}

} // namespace dinput
