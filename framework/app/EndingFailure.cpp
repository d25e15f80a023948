/*
 * Rethrows the stored exception and picks the log line by its type: the program's fatal errors and
 * damaged data give an empty text, a lack of memory its own words, any other error with a text
 * that text after "Unhandled exception: ", and anything else the bare words.
 */
#include "framework/app/EndingFailure.h"

#include "engine/core/Error.h"

#include <new>

namespace GameFramework
{

std::string EndingFailureLogText(const std::exception_ptr& failure)
{
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const OrvaneEngine::FatalError&)
    {
        return "";
    }
    catch (const OrvaneEngine::DamagedDataError&)
    {
        return "";
    }
    catch (const std::bad_alloc&)
    {
        return "Out of memory";
    }
    catch (const OrvaneEngine::Error& error)
    {
        // A file error nobody caught names its file.
        if (!error.GetText().empty())
            return "Unhandled exception: " + error.GetText();
    }
    catch (const std::exception& error)
    {
        return std::string("Unhandled exception: ") + error.what();
    }
    catch (...)
    {
    }
    // Reached by an Error whose text is empty and by a thrown value that is no std::exception.
    return "Unhandled exception";
}

} // namespace GameFramework
