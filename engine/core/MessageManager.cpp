#include "engine/core/MessageManager.h"
#include "engine/core/PathFunctions.h"

#include "engine/core/Error.h"
#include "engine/core/StringFunctions.h"
#include "platform/win32/Folders.h"
#include "platform/win32/LastError.h"
#include "platform/win32/LocalTime.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace OrvaneEngine
{
namespace
{
Color White()
{
    return Color(1.0f, 1.0f, 1.0f, 1.0f);
}

Color Green()
{
    return Color(0.0f, 1.0f, 0.0f, 1.0f);
}

bool IsWhite(const Color& color)
{
    return std::fabs(color.r - 1.0f) <= 0.0001f && std::fabs(color.g - 1.0f) <= 0.0001f &&
           std::fabs(color.b - 1.0f) <= 0.0001f;
}

Color LevelColor(std::uint32_t level)
{
    switch (level)
    {
    case 1:
        return Color(0.5f, 0.5f, 0.5f, 1.0f);
    case 2:
    case 3:
        return Color(1.0f, 0.0f, 0.0f, 1.0f);
    default:
        return White();
    }
}

// The local date and time in the runtime's asctime form, without its newline.
std::string Now()
{
    std::string text = win32::LocalTimeText(win32::time());
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// Two upper-case hexadecimal digits of a channel times 255, truncated.
std::string ChannelToHex(float channel)
{
    static const char digits[] = "0123456789ABCDEF";
    // The page's own colours are in range; anything else is clamped so the
    // conversion cannot overflow and the text stays two digits.
    const float scaled = channel * 255.0f;
    unsigned value = 0;
    if (scaled >= 255.0f)
        value = 255;
    else if (scaled > 0.0f)
        value = static_cast<unsigned>(scaled);
    return {digits[value / 16], digits[value % 16]};
}

// Entries written to a page kept open between two looks at whether it was
// deleted.
constexpr std::uint32_t WritesBetweenLooks = 64;

// Copies of the program running at once, each with a page of its own.
constexpr unsigned MostPageCopies = 9;

// "<folder>\<name>.<copy>.html" beside "<folder>\<name>.html".
std::string CopyPagePath(const std::string& firstPath, unsigned copy)
{
    static const std::string extension = ".html";
    return firstPath.substr(0, firstPath.size() - extension.size()) + "." + std::to_string(copy) + extension;
}
} // namespace

MessageManager::MessageManager(const std::string& titleGiven, bool enabledGiven, bool reopenGiven,
                               const std::string& folder, const std::string& name)
    : title(titleGiven), enabled(enabledGiven), reopen(reopenGiven)
{
    path = name.empty() ? title : name;
    if (!enabled)
        return;

    if (folder.empty())
        path = GetExecutableFolder() + "\\" + path + ".html";
    else if (IsAbsolutePath(folder))
        path = folder + "\\" + path + ".html";
    else
        path = GetExecutableFolder() + "\\" + folder + "\\" + path + ".html";

    // On a first start the per-user folder does not exist yet; without it the
    // whole run's log would be lost.
    win32::CreateParentFolders(path);

    if (!ClaimPage())
        return;

    AddHtml("<HTML>");
    AddHtml("<HEAD>");
    AddHtml("<TITLE>" + title + " Log</TITLE>");
    AddHtml("</HEAD>");
    AddHtml("<BODY bgcolor=\"" + ColorToHtml(Color(0.0f, 0.0f, 0.0f, 1.0f)) + "\">");
    AddOpeningTag(White());
    AddOpeningTag(White());
    AddHtml("======== ");
    AddClosingTag();
    AddOpeningTag(Green());
    AddHtml(title + " Log: " + Now());
    AddClosingTag();
    AddOpeningTag(White());
    AddHtml(" ========\n\n");
    AddClosingTag();
    WritePending();

    if (reopen)
        page.CloseStream();
}

MessageManager::~MessageManager()
{
    if (enabled && claimed)
    {
        if (reopen)
            ReopenPage();
        if (page.HasStream())
        {
            AddOpeningTag(White());
            AddHtml("\n======== ");
            AddClosingTag();
            AddOpeningTag(Green());
            AddHtml(title + " Log end: " + Now());
            AddClosingTag();
            AddOpeningTag(White());
            AddHtml(" ========\n");
            AddClosingTag();
            AddClosingTag();
            AddHtml("</BODY>");
            AddHtml("</HTML>");
            WritePending(true);
            page.CloseStream();
        }
    }
}

bool MessageManager::ClaimPage()
{
    // The first page is emptied only when no running copy holds it, so one
    // started beside another leaves that one's page whole. A page refused
    // for what stands at its name (a link, a pipe, a folder) is passed over
    // the same way, so the run still keeps a log.
    const std::string firstPath = path;
    std::string firstPage;
    // Why the first page is not this copy's, as told with the one it writes.
    std::string passedOver;
    // The first page's refusal, told alone when no page is taken.
    std::string refusal;
    for (unsigned copy = 1; copy <= MostPageCopies; ++copy)
    {
        const std::string candidate = copy == 1 ? firstPath : CopyPagePath(firstPath, copy);
        const win32::LockedFile::Claim claim = page.Create(candidate);
        if (claim == win32::LockedFile::Claim::Taken)
        {
            path = candidate;
            claimed = true;
            const std::string taken = page.GetSystemPath();
            if (!passedOver.empty())
                Tell(passedOver + "; this copy writes \"" + taken + "\"");
            if (page.WasReplaced())
                Tell(
                    "The log \"" + taken +
                    "\" shared its file with another name; that file is left as it was, and this copy writes a new \"" +
                    taken + "\"");
            return true;
        }
        if (!firstPage.empty())
            continue;
        firstPage = page.GetSystemPath();
        if (claim == win32::LockedFile::Claim::Held)
        {
            passedOver = "The log \"" + firstPage + "\" is in use by another running copy";
        }
        else
        {
            refusal = "Failed to create the log \"" + firstPage + "\" (" + page.GetFailure() + ")";
            passedOver = refusal;
        }
    }
    TellTrouble(!refusal.empty() ? refusal
                                 : "Failed to create the log \"" + firstPage +
                                       "\" (it and the pages beside it are in use by other running copies)");
    return false;
}

bool MessageManager::ReopenPage()
{
    if (page.OpenAppending(path))
        return true;
    TellTrouble("Failed to open the log \"" + page.GetSystemPath() + "\" (" + page.GetFailure() + ")");
    return false;
}

void MessageManager::TellTrouble(const std::string& text)
{
    if (troubleTold)
        return;
    troubleTold = true;
    Tell(text);
}

void MessageManager::Message(const std::string& text)
{
    Write(0, blankLines ? text + "\n" : text);
}

void MessageManager::Warning(const std::string& text)
{
    Write(1, blankLines ? "\nWarning: " + text + "!\n\n" : "Warning: " + text + "!\n");
}

void MessageManager::Error(const std::string& text)
{
    Write(2, blankLines ? "\nError: " + text + "!\n\n" : "Error: " + text + "!\n");
}

void MessageManager::SaveFailed(const FileError& error)
{
    const std::string text =
        error.GetReason().empty() ? error.GetText() : error.GetText() + " (" + error.GetReason() + ")";
    // First where it cannot be lost.
    Tell(text);
    Error(text);
}

void MessageManager::Tell(const std::string& text) const
{
    // One call, so that the line is not split by another thread's; stderr is
    // unbuffered.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

void MessageManager::Fatal(const std::string& text)
{
    Fatal(text, "");
}

void MessageManager::Fatal(const std::string& text, const std::string& platformReason)
{
    Write(3, "PROGRAM ABORTING: " + text + "\n");
    throw FatalError(text, platformReason);
}

std::string MessageManager::LogPlatformReason()
{
    std::string reason = win32::TakeLastErrorText();
    if (!reason.empty())
        Error(reason);
    return reason;
}

void MessageManager::Write(std::uint32_t level, const std::string& text)
{
    std::lock_guard guard(lock);
    if (enabled)
    {
        const Color color = LevelColor(level);
        if (claimed && reopen)
            ReopenPage();
        if (page.HasStream())
        {
            if (IsWhite(color))
            {
                AddHtml(text);
            }
            else
            {
                AddOpeningTag(color);
                AddHtml(text);
                AddClosingTag();
            }
            WritePending();
        }
        if (reopen)
            page.CloseStream();
    }
    messages.push_back({level, text});
}

MessageManager& MessageManager::SetBlankLines(bool on)
{
    blankLines = on;
    return *this;
}

std::int32_t MessageManager::GetMessageCount() const
{
    std::lock_guard guard(lock);
    return static_cast<std::int32_t>(messages.size());
}

LogMessage MessageManager::GetMessage(std::uint32_t index) const
{
    std::lock_guard guard(lock);
    return messages[index];
}

void MessageManager::ClearMessages()
{
    std::lock_guard guard(lock);
    messages.clear();
}

void MessageManager::AddHtml(const std::string& text)
{
    static const char lineBreak[] = "<BR>";
    std::size_t runStart = 0;
    while (runStart <= text.size())
    {
        std::size_t runEnd = text.find('\n', runStart);
        if (runEnd == std::string::npos)
            runEnd = text.size();
        pending.append(text, runStart, runEnd - runStart);
        if (runEnd == text.size())
            break;
        pending.append(lineBreak, sizeof(lineBreak) - 1);
        runStart = runEnd + 1;
    }
}

void MessageManager::AddOpeningTag(const Color& color)
{
    AddHtml("<FONT color=\"" + ColorToHtml(color) + "\">");
}

void MessageManager::AddClosingTag()
{
    AddHtml("</FONT>");
}

void MessageManager::WritePending(bool footer)
{
    // One write a whole entry: a kill between two writes could otherwise
    // leave an opened tag without its text.
    if (!page.Write(pending.data(), pending.size()))
        TellTrouble("Failed to write to the log \"" + page.GetSystemPath() + "\" (" + page.GetFailure() + ")");
    // A page kept open is still written after its folder is deleted, into
    // a file that is gone at exit. One reopened for each entry says so
    // itself: it fails to open. The look costs as much as the write, so it
    // is taken now and then, and with the footer.
    else if (!reopen && !troubleTold && (++writesSinceLook % WritesBetweenLooks == 0 || footer) && page.IsUnlinked())
        TellTrouble("The log \"" + page.GetSystemPath() + "\" was deleted while the program ran; its entries are lost");
    // Cleared, not released: the next entry reuses the room.
    pending.clear();
}

std::string MessageManager::EscapeHtml(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F)
                escaped += "&#" + std::to_string(byte) + ";";
            else
                escaped += c;
        }
    }
    return escaped;
}

std::string MessageManager::ColorToHtml(const Color& color)
{
    return "#" + ChannelToHex(color.r) + ChannelToHex(color.g) + ChannelToHex(color.b);
}

} // namespace OrvaneEngine
