#pragma once
// A part of a benchmark run in a process of its own (forked before it starts
// anything), so that its memory and CPU time are its own: the parent sends it
// one line at a time and reads one line back. The child ends with _exit, so
// nothing of the parent's runs twice.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

namespace corvellan::bench
{

class ChildProcess
{
public:
    // The child's end of the line pair.
    class Line
    {
    public:
        Line(int in_, int out_) : in(in_), out(out_) {}
        // The next line from the parent; false once it closed its end.
        bool Read(std::string& line) const { return ReadLine(in, line); }
        bool Write(const std::string& line) const { return WriteLine(out, line); }

    private:
        int in;
        int out;
    };

    // Runs `body` in a forked process; its result is the child's exit code.
    explicit ChildProcess(const std::function<int(const Line&)>& body)
    {
        int down[2];
        int up[2];
        if (pipe(down) != 0)
            return;
        if (pipe(up) != 0)
        {
            close(down[0]);
            close(down[1]);
            return;
        }
        std::fflush(nullptr);
        pid = fork();
        if (pid == 0)
        {
            close(down[1]);
            close(up[0]);
            const int code = body(Line(down[0], up[1]));
            std::fflush(nullptr);
            _exit(code);
        }
        close(down[0]);
        close(up[1]);
        if (pid < 0)
        {
            close(down[1]);
            close(up[0]);
            return;
        }
        toChild = down[1];
        fromChild = up[0];
    }

    ~ChildProcess()
    {
        if (toChild >= 0)
            close(toChild);
        if (fromChild >= 0)
            close(fromChild);
        if (pid > 0)
        {
            int status = 0;
            waitpid(pid, &status, 0);
        }
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return toChild >= 0; }
    // Sends a line and waits for the answer; false when the child is gone.
    bool Ask(const std::string& question, std::string& answer) const
    {
        return Started() && WriteLine(toChild, question) && ReadLine(fromChild, answer);
    }
    // The child's first line (what it says once it is ready).
    bool Hear(std::string& answer) const { return Started() && ReadLine(fromChild, answer); }

private:
    static bool ReadLine(int descriptor, std::string& line)
    {
        line.clear();
        char c = 0;
        while (true)
        {
            const ssize_t got = read(descriptor, &c, 1);
            if (got <= 0)
                return false;
            if (c == '\n')
                return true;
            line.push_back(c);
        }
    }

    static bool WriteLine(int descriptor, const std::string& line)
    {
        const std::string whole = line + "\n";
        std::size_t done = 0;
        while (done < whole.size())
        {
            const ssize_t put = write(descriptor, whole.data() + done, whole.size() - done);
            if (put <= 0)
                return false;
            done += static_cast<std::size_t>(put);
        }
        return true;
    }

    pid_t pid = -1;
    int toChild = -1;
    int fromChild = -1;
};

} // namespace corvellan::bench
