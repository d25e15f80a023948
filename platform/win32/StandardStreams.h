#pragma once

namespace win32
{

// Opens each of the standard input, output and error descriptors that is
// closed on "/dev/null". The program's entry calls it before anything else
// opens a file: a program started with `2>&-` would otherwise give its error
// stream's number to the first file it opens (the log page), and every line
// said on that stream would land, raw, in the middle of that file.
void OpenClosedStandardStreams();

} // namespace win32
