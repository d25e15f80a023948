// The program starts the game as its platform entry would.
#include "game/ProgramHeap.h"
#include "game/WinMain.h"

#include <string>

int main(int argc, char** argv)
{
    Mirabel::SetUpProgramHeap();
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    return WinMain(nullptr, nullptr, commandLine.c_str(), 1);
}
