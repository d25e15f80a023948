// make_fuzz_seeds <folder>: writes the seed corpus of every fuzz target into
// <folder>/<target>/.
#include "content/seeds/FuzzSeeds.h"

#include <cstdio>

// Needs exactly one argument, the folder. It returns 2 on a usage error, 1 if any writer reported
// a failure, and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool written = true;
    // Each writer runs before "&& written", so every target's seeds are attempted even after an
    // earlier one fails.
    written = corvellan::content::WritePackFileSeeds(folder) && written;
    written = corvellan::content::WriteImageSeeds(folder) && written;
    written = corvellan::content::WriteTextFileSeeds(folder) && written;
    written = corvellan::content::WriteShaderFileSeeds(folder) && written;
    written = corvellan::content::WriteSoundSeeds(folder) && written;
    written = corvellan::content::WriteModelFileSeeds(folder) && written;
    written = corvellan::content::WriteParticleFileSeeds(folder) && written;
    written = corvellan::content::WriteVersionedFileSeeds(folder) && written;
    written = corvellan::content::WriteXmlResourceListSeeds(folder) && written;
    // Only the font writer takes an extra input: the DejaVu Sans path fixed at build time by
    // CORVELLAN_DEJAVU_SANS.
    written = corvellan::content::WriteFontFileSeeds(folder, CORVELLAN_DEJAVU_SANS) && written;
    written = corvellan::content::WriteFontsListSeeds(folder) && written;
    written = corvellan::content::WriteProfileFilesSeeds(folder) && written;
    written = corvellan::content::WriteLevelListsSeeds(folder) && written;
    written = corvellan::content::WriteBackgroundLayersSeeds(folder) && written;
    written = corvellan::content::WriteMapFileSeeds(folder) && written;
    written = corvellan::content::WritePuzzleFileSeeds(folder) && written;
    if (!written)
    {
        std::fprintf(stderr, "make_fuzz_seeds: could not write every seed under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
