#pragma once

#include <string>
#include <vector>

namespace corvellan::test
{

// The names of the temporaries of writes of the file at path (a system
// path) that stand beside it, whichever writer made them; empty when none
// does or the folder cannot be listed. A save that ended, well or not,
// leaves none.
std::vector<std::string> TemporariesBeside(const std::string& path);

} // namespace corvellan::test
