/*
 * Turns background layers into CRLF text (a comment line, the count, then one space-separated line
 * per layer) and writes it atomically. WriteTo builds the text first, so a name CheckedListWord
 * rejects throws before the file is touched.
 */
#include "content/formats/BackgroundLayersWriter.h"

#include "content/formats/AtomicWrite.h"
#include "content/formats/ListWord.h"

namespace corvellan::content
{

std::string BackgroundLayersWriter::Build(const std::vector<BackgroundLayerEntry>& layers)
{
    std::string text = "// layer count, then per layer: model, particle system (_none_), built by the background, "
                       "stage\r\n";
    text += std::to_string(layers.size()) + "\r\n";
    for (const BackgroundLayerEntry& layer : layers)
    {
        // A built layer at stage 2 that keeps the default particle system ends in "_none_ 1 2".
        text += CheckedListWord(layer.model, "background layers", "model") + ' ' +
                CheckedListWord(layer.particleSystem, "background layers", "particle system") + ' ' +
                (layer.builtByBackground ? '1' : '0') + ' ' + std::to_string(layer.stage) + "\r\n";
    }
    return text;
}

bool BackgroundLayersWriter::WriteTo(const std::string& path, const std::vector<BackgroundLayerEntry>& layers)
{
    return WriteFileAtomically(path, Build(layers));
}

} // namespace corvellan::content
