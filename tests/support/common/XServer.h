#pragma once

#include "tests/support/common/ProgramProcess.h"

#include <memory>
#include <string>

namespace corvellan::test
{

// An X server of the object's own (Xvfb: one 1280 x 1024 screen at 24 bits,
// no window manager), for a program run as a process of its own that must
// show a real window; stopped when the object ends. The server picks a free
// display number itself, so servers side by side never share one.
class XServer
{
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":<number>", empty when the server did not start (Failure says why).
    const std::string& Display() const { return display; }
    const std::string& Failure() const { return failure; }

private:
    std::unique_ptr<ProgramProcess> server;
    std::string display;
    std::string failure;
};

} // namespace corvellan::test
