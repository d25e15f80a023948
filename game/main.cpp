// The program starts the game as its platform entry would.
#include "game/WinMain.h"
#include "platform/win32/ProgramHeap.h"

#include <string>

int main(int argc, char** argv)
{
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
