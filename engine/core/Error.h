#pragma once

#include <string>

namespace OrvaneEngine
{

// The program's exceptions: a text for the log or the message box. Not
// derived from the standard exceptions, so catch handlers name them explicitly.
class Error
{
public:
    explicit Error(const std::string& text);
    virtual ~Error();
    Error(const Error&) = default;
    Error& operator=(const Error&) = default;
    Error(Error&&) = default;
    Error& operator=(Error&&) = default;

    const std::string& GetText() const { return text; }

private:
    std::string text;
};

// A missing or bad file; most callers log it and go on.
class FileError : public Error
{
public:
    explicit FileError(const std::string& text, const std::string& reasonGiven = "") : Error(text), reason(reasonGiven)
    {
    }

    // The system's reason when a file could not be written ("No space left
    // on device"); empty when it gave none.
    const std::string& GetReason() const { return reason; }

private:
    std::string reason;
};

// A file of the program's own data that is there but damaged past what the
// program can read around: an entry of a data pack that lies outside the
// pack. The callers that make up for a bad file take it as the FileError it
// is; one that reaches the top ends the program with the player told which
// file is damaged and what to do, as a fatal error does; its text names the
// file as it lies on the disk.
class DamagedDataError : public FileError
{
public:
    explicit DamagedDataError(const std::string& text) : FileError(text) {}
};

// Thrown by MessageManager::Fatal only; ends the program in the top-level handler.
class FatalError : public Error
{
public:
    explicit FatalError(const std::string& text, const std::string& reasonGiven = "") : Error(text), reason(reasonGiven)
    {
    }

    // What the platform library said when it refused; empty when it said nothing.
    const std::string& GetReason() const { return reason; }

private:
    std::string reason;
};

} // namespace OrvaneEngine
