#include "framework/app/GameLoaderBase.h"

#include "engine/core/Error.h"
#include "framework/app/EndingFailure.h"
#include "framework/app/GameBase.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/ProgramSignals.h"

#include <cstdio>
#include <exception>
#include <new>

namespace GameFramework
{

GameLoaderBase::~GameLoaderBase() = default;

void GameLoaderBase::Run()
{
    // For the whole run: a closed terminal ends the game through its own exit,
    // and a gone reader of the error stream does not end it at all. The
    // program's entry holds them already, for its whole life; a run without
    // it (a test's) takes them here.
    const win32::ProgramSignals signals;
    try
    {
        CreateGame();
        MessageLoop();
        DestroyGame();
    }
    catch (const OrvaneEngine::FatalError& error)
    {
        DestroyGame();
        ShowFailure(error.GetText().c_str());
    }
    catch (const OrvaneEngine::DamagedDataError& error)
    {
        // The reader has logged it; the player is told which file and what to do.
        DestroyGame();
        ShowFailure(("The game's data is damaged: " + error.GetText() + ". Reinstall the game.").c_str());
    }
    catch (const OrvaneEngine::Error& error)
    {
        // The box only says that something went wrong; the text names the file.
        std::fprintf(stderr, "%s\n", error.GetText().c_str());
        EndInFailure(UnhandledExceptionText);
    }
    catch (const std::bad_alloc&)
    {
        EndInFailure(OutOfMemoryText);
    }
    catch (...)
    {
        EndInFailure(UnhandledExceptionText);
    }
}

void GameLoaderBase::EndInFailure(const char* text)
{
    // A game that failed while it was made has logged it already, and its log is gone.
    if (game)
        game->LogEndingFailure(std::current_exception());
    DestroyGame();
    ShowFailure(text);
}

void GameLoaderBase::DestroyGame()
{
    game.reset();
}

void GameLoaderBase::MessageLoop()
{
    while (!game->IsExiting())
    {
        win32::MSG message{};
        if (win32::PeekMessageA(&message, 0, 0, 0, win32::PM_REMOVE))
        {
            win32::TranslateMessage(&message);
            win32::DispatchMessageA(&message);
        }
        else
        {
            game->FrameStep();
        }
    }
}

void GameLoaderBase::ShowFailure(const char* text)
{
    outcome = Outcome::Failed;
    win32::MessageBoxA(0, text, "Fatal Error", win32::MB_ICONERROR);
}

} // namespace GameFramework
