#pragma once

#include "engine/core/Color.h"
#include "platform/win32/LockedFile.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace OrvaneEngine
{

class FileError;

// One entry of the frame's list: 0 message, 1 warning, 2 error, 3 fatal, and
// the whole text as written, prefixes and newlines included.
struct LogMessage
{
    std::uint32_t level;
    std::string text;
};

// The engine's log: an HTML page on disk (one line, newlines as <BR>) and the
// list of the current frame's entries. Safe to use from several threads: the
// loader thread logs while the main thread does. Each entry reaches the file
// in one unbuffered write before its call returns, so a crash, a kill or an
// abort loses nothing already logged (the page then lacks only its footer).
// A page that cannot be made or written is said once on the standard error
// stream. A second copy of the program running beside the first leaves the
// first one's page whole and writes "<name>.2.html" (or the next number free),
// and so does a run that finds a link, a pipe or a folder at the page's name;
// it says on the standard error stream which page it writes. A page that
// shares its file with another name is made anew, leaving that file as it was.
class MessageManager
{
public:
    // The page goes to "<folder>\<name or title>.html"; an empty folder means
    // the program's folder, a relative one is taken under it.
    MessageManager(const std::string& title, bool enabled, bool reopen, const std::string& folder,
                   const std::string& name);
    virtual ~MessageManager();
    MessageManager(const MessageManager&) = delete;
    MessageManager& operator=(const MessageManager&) = delete;

    void Message(const std::string& text);
    void Warning(const std::string& text);
    void Error(const std::string& text);
    // Logs the text as the reason the program stops, then throws FatalError with it.
    [[noreturn]] void Fatal(const std::string& text);
    // The same after a refusal of the platform library, whose own reason
    // (from LogPlatformReason) the FatalError carries to the fatal box.
    [[noreturn]] void Fatal(const std::string& text, const std::string& platformReason);
    // Logs the platform library's reason for the refusal just met, when it
    // gave one, as an error line of its own, and returns it.
    std::string LogPlatformReason();
    void Write(std::uint32_t level, const std::string& text);
    // A player's file that could not be saved. The game goes on as before,
    // so the error, with the system's reason, is logged and also written at
    // once to the standard error stream, where it is seen even when the log
    // itself cannot be written.
    void SaveFailed(const FileError& error);
    // Writes the text at once to the standard error stream, after the
    // title, for what the player must hear of even without the log, such
    // as the trace of a save that was cut off. The log is not written.
    void Tell(const std::string& text) const;

    // Text from outside the program, such as a file name found on disk, as
    // the page is to show it: markup characters and control bytes become
    // character references, so that a name can neither close an element nor
    // open one.
    static std::string EscapeHtml(const std::string& text);

    // Whether warnings and errors are framed by empty lines.
    MessageManager& SetBlankLines(bool on);

    std::int32_t GetMessageCount() const;
    // A copy, so another thread's entry cannot move it away; index below the count.
    LogMessage GetMessage(std::uint32_t index) const;
    void ClearMessages();

private:
    // Tests read the page's colour texts through it.
    friend class MessageManagerProbe;

    // The page's text is gathered in pending and handed to the file whole.
    void AddHtml(const std::string& text);
    void AddOpeningTag(const Color& color);
    void AddClosingTag();
    // The footer is the last write, and so the last chance to look at the page.
    void WritePending(bool footer = false);
    bool ClaimPage();
    bool ReopenPage();
    // Says on the standard error stream, once a run, why entries are lost.
    void TellTrouble(const std::string& text);
    static std::string ColorToHtml(const Color& color);

    std::string title;
    std::string path;
    std::atomic<bool> blankLines{true};
    bool enabled;
    bool reopen;
    win32::LockedFile page;
    // Whether the page was made: without it nothing is written for the run.
    bool claimed = false;
    bool troubleTold = false;
    std::uint32_t writesSinceLook = 0;
    std::string pending;
    std::vector<LogMessage> messages;
    // Keeps the page and the list whole when two threads write at once.
    mutable std::mutex lock;
};

} // namespace OrvaneEngine
