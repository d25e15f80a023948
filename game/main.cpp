// The program starts the game as its platform entry would.
#include "game/WinMain.h"
#include "platform/win32/ProgramHeap.h"
#include "platform/win32/ProgramSignals.h"
#include "platform/win32/StandardStreams.h"

#include <string>

int main(int argc, char** argv)
{
    // First of all: a closed stream's number would go to the first file
    // opened (the log page), and a request to end that found the signal's
    // default handling would end the program at once, with no exit of its own.
    win32::OpenClosedStandardStreams();
    win32::HoldProgramSignals();
    win32::SetUpProgramHeap();
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    return WinMain(nullptr, nullptr, commandLine.c_str(), 1);
}
