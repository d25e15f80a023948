/*
 * Runs an action and turns a thrown FileError into its text; any other exception passes through to
 * the caller.
 */
#include "tests/support/common/FileErrorText.h"

#include "engine/core/Error.h"

namespace corvellan::test
{

std::string FileErrorText(const std::function<void()>& action, const std::string& none)
{
    try
    {
        action();
    }
    catch (const OrvaneEngine::FileError& error)
    {
        return error.GetText();
    }
    return none;
}

} // namespace corvellan::test
