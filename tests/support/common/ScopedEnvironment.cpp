/*
 * Sets or removes one environment variable for an object's life and remembers the earlier value,
 * so the destructor restores it.
 */
#include "tests/support/common/ScopedEnvironment.h"

#include <cstdlib>

namespace corvellan::test
{

namespace
{

void Put(const std::string& name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
}

} // namespace

ScopedEnvironment::ScopedEnvironment(std::string variable, const std::optional<std::string>& value)
    : name(std::move(variable))
{
    // A variable absent at the start leaves previous empty, so the destructor unsets it again.
    if (const char* old = std::getenv(name.c_str()))
        previous = old;
    Put(name, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    Put(name, previous);
}

} // namespace corvellan::test
