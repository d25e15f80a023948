#pragma once

#include <string>

namespace corvellan::content
{

// Writes bytes to <folder>/<target>/<name>, making the folders on the way:
// one file of a fuzz target's seed corpus. The seed makers and the data set
// (real files of each format) both write their seeds through it.
bool WriteSeed(const std::string& folder, const std::string& target, const std::string& name, const std::string& bytes);

} // namespace corvellan::content
