#include "engine/core/MessageManager.h"
#include "engine/core/PathFunctions.h"

#include "engine/core/Error.h"
#include "engine/core/StringFunctions.h"
#include "platform/win32/CFile.h"
#include "platform/win32/Folders.h"
#include "platform/win32/LastError.h"
#include "platform/win32/LocalTime.h"

#include <cmath>
#include <cstdio>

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

    if (!OpenPage("wt"))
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
    {
        win32::fclose(file);
        file = nullptr;
    }
}

MessageManager::~MessageManager()
{
    if (enabled)
    {
        if (reopen)
            OpenPage("at");
        if (file)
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
            WritePending();
            win32::fclose(file);
            file = nullptr;
        }
    }
}

bool MessageManager::OpenPage(const char* mode)
{
    file = win32::fopen(path, mode);
    if (!file)
        return false;
    // What a write call returned with must already be in the file: a buffer
    // held in the process dies with it.
    win32::setvbuf(file, nullptr, _IONBF, 0);
    return true;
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
    // First where it cannot be lost: stderr is unbuffered.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    Error(text);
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
        if (reopen)
            OpenPage("at");
        if (file)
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
        if (reopen && file)
        {
            win32::fclose(file);
            file = nullptr;
        }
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

void MessageManager::WritePending()
{
    // One write a whole entry: a kill between two writes could otherwise
    // leave an opened tag without its text.
    win32::fwrite(pending.data(), 1, pending.size(), file);
    // Cleared, not released: the next entry reuses the room.
    pending.clear();
}

std::string MessageManager::ColorToHtml(const Color& color)
{
    return "#" + ChannelToHex(color.r) + ChannelToHex(color.g) + ChannelToHex(color.b);
}

} // namespace OrvaneEngine
