#pragma once

namespace corvellan::test
{

// This process's resident memory in KiB (VmRSS), 0 where it cannot be read.
long ResidentKiB();

} // namespace corvellan::test
