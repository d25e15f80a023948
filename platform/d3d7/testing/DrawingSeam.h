#pragma once

namespace d3d7::testing
{

// Nothing: the drawing seam on (DrawNothing), for tests that read no pixel.
// InFull: every picture drawn, for a test that reads pixels back.
enum class Drawing
{
    Nothing,
    InFull,
};

// The drawing seam as asked for the life of the object, then back to what it
// was. A test that reads pixels in a program that runs with the seam on (its
// folder is listed in tests/CMakeLists.txt) holds one that draws in full from
// its start, before it draws what it reads.
class DrawingSeam
{
public:
    explicit DrawingSeam(Drawing drawing);
    ~DrawingSeam();
    DrawingSeam(const DrawingSeam&) = delete;
    DrawingSeam& operator=(const DrawingSeam&) = delete;

private:
    bool before;
};

} // namespace d3d7::testing
