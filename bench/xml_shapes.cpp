// The XML reader on the shapes whose cost could grow faster than the
// document: one long attribute value, one long text, many small elements and
// many empty ones, each at two sizes (the second twice the first, so that the
// two project times show whether the cost stays linear) and at the hostile
// size. The floor is the same work done once over the bytes with the standard
// library: the file read whole with fread, widened unit by unit, then one
// pass that finds the delimiters with char_traits::find, copies each value
// and text out, and builds a tree that answers what XMLNode answers (children
// and attributes in order, attributes by name; neither side indexes the
// children by name before that is asked, and nothing asks here). Both sides
// count elements and attributes. Beside the times, the heap each side holds
// at the peak of one read (text and tree together), per byte of the
// document: for empty elements the tree's cost per node against the fewest
// bytes.
#include "bench/support/PairedRounds.h"
#include "bench/support/PeakHeap.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "platform/win32/FreeMemory.h"
#include "tests/support/common/TempFolder.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

using corvellan::bench::PairedRounds;
using corvellan::bench::PeakHeapOf;

enum class Shape
{
    LongAttribute,
    LongText,
    ManyElements,
    EmptyElements,
};

// About `bytes` bytes of a document of that shape.
std::string MakeDocument(Shape shape, std::int64_t bytes)
{
    const auto size = static_cast<std::size_t>(bytes);
    switch (shape)
    {
    case Shape::LongAttribute:
        return "<list name=\"" + std::string(size, 'a') + "\"/>";
    case Shape::LongText:
        return "<list>" + std::string(size, 't') + "</list>";
    case Shape::ManyElements:
    case Shape::EmptyElements:
        break;
    }
    std::string text = "<list>\r\n";
    text.reserve(size + 64);
    for (std::size_t k = 0; text.size() < size; ++k)
    {
        if (shape == Shape::EmptyElements)
            text += "<a/>\r\n";
        else
            text += k % 2 == 0 ? "<model name=\"m\" speed=\"2\"/>\r\n" : "<shader name=\"s\">text</shader>\r\n";
    }
    return text + "</list>";
}

// The floor's tree: what XMLNode keeps, in plain containers.
struct BareElement
{
    std::string name;
    std::u16string text;
    std::vector<std::pair<std::string, std::u16string>> attributes;
    std::map<std::string, std::size_t> attributesByName;
    std::vector<std::unique_ptr<BareElement>> children;
    BareElement* parent = nullptr;
};

std::string NarrowName(std::u16string_view name)
{
    std::string narrow(name.size(), '\0');
    for (std::size_t at = 0; at < name.size(); ++at)
        narrow[at] = static_cast<char>(name[at]);
    return narrow;
}

bool IsBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

std::size_t Find(std::u16string_view text, char16_t unit, std::size_t from)
{
    const char16_t* found = std::char_traits<char16_t>::find(text.data() + from, text.size() - from, unit);
    return found ? static_cast<std::size_t>(found - text.data()) : text.size();
}

// One pass over the generated documents, which hold no comment and no
// declaration. Answers elements + attributes.
std::int64_t ScanOnce(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb"))
    {
        std::fseek(file, 0, SEEK_END);
        bytes.resize(static_cast<std::size_t>(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    std::u16string wide(bytes.size(), u'\0');
    for (std::size_t at = 0; at < bytes.size(); ++at)
        wide[at] = static_cast<unsigned char>(bytes[at]);
    const std::u16string_view text = wide;

    BareElement document;
    BareElement* current = &document;
    std::int64_t count = 0;
    std::size_t at = 0;
    while (at < text.size())
    {
        const std::size_t open = Find(text, u'<', at);
        if (open == text.size())
            break;
        if (open > at && current != &document)
            current->text.assign(text.substr(at, open - at));
        at = open + 1;
        if (at < text.size() && text[at] == u'/')
        {
            current = current->parent;
            at = Find(text, u'>', at) + 1;
            continue;
        }
        std::size_t nameEnd = at;
        while (nameEnd < text.size() && !IsBlank(text[nameEnd]) && text[nameEnd] != u'/' && text[nameEnd] != u'>')
            ++nameEnd;
        auto element = std::make_unique<BareElement>();
        element->name = NarrowName(text.substr(at, nameEnd - at));
        element->parent = current;
        BareElement* added = element.get();
        current->children.push_back(std::move(element));
        ++count;
        at = nameEnd;
        while (at < text.size())
        {
            if (IsBlank(text[at]))
            {
                ++at;
                continue;
            }
            if (text[at] == u'/')
            {
                at += 2;
                break;
            }
            if (text[at] == u'>')
            {
                ++at;
                current = added;
                break;
            }
            const std::size_t equals = Find(text, u'=', at);
            const std::size_t close = Find(text, text[equals + 1], equals + 2);
            std::string name = NarrowName(text.substr(at, equals - at));
            added->attributesByName.emplace(name, added->attributes.size());
            added->attributes.emplace_back(std::move(name), text.substr(equals + 2, close - equals - 2));
            ++count;
            at = close + 1;
        }
    }
    return count;
}

std::int64_t CountTree(const GameTools::XMLNode& root)
{
    std::int64_t count = 0;
    std::vector<const GameTools::XMLNode*> pending{&root};
    while (!pending.empty())
    {
        const GameTools::XMLNode* node = pending.back();
        pending.pop_back();
        count += 1 + static_cast<std::int64_t>(node->GetAttributes().size());
        for (const GameTools::XMLNode* child : node->GetChildren())
            pending.push_back(child);
    }
    return count;
}

void ParseAgainstScanOnce(benchmark::State& state, Shape shape)
{
    corvellan::test::TempFolder folder{"corvellan-bench"};
    const std::string path = folder.Join("list.xml");
    const std::string document = MakeDocument(shape, state.range(0));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(document.data(), 1, document.size(), file) == document.size();
    if (file != nullptr)
        std::fclose(file);
    if (!written)
    {
        state.SkipWithError("the document could not be written");
        return;
    }
    OrvaneEngine::MessageManager log{"Bench", false, false, "", ""};
    OrvaneEngine::FileManager files{&log, folder.Path(), "Data"};
    GameTools::XMLParser parser(&files);
    const auto project = [&] {
        GameTools::XMLNode* root = nullptr;
        parser.Parse(root, "list.xml");
        const std::int64_t count = CountTree(*root);
        delete root;
        return count;
    };
    const auto floor = [&] { return ScanOnce(path); };
    // Each turn starts from returned memory, as a read in a loading step
    // does (the step before gave its free memory back). Left to itself, the
    // heap handed a round's freed tree back or kept it resident depending on
    // whether some small block of the round happened to lie above it: the
    // ratio then jumped from size to size (2.1 / 4.9 / 1.4) with where that
    // block fell, not with the reader's work.
    PairedRounds::Run(
        state, project, floor, [] { win32::ReturnFreeMemory(); }, [] { win32::ReturnFreeMemory(); });
    const auto bytes = static_cast<double>(document.size());
    state.counters["bytes"] = bytes;
    state.counters["project_heap_per_byte"] = static_cast<double>(PeakHeapOf(project)) / bytes;
    state.counters["floor_heap_per_byte"] = static_cast<double>(PeakHeapOf(floor)) / bytes;
    state.SetLabel("reference: the one pass checks nothing of the document's form (closing tags against their "
                   "elements, attributes named twice, where a value lacks quotes, the limits on depth and nodes) "
                   "and narrows names by a cast, not through the code page");
}

[[maybe_unused]] const bool registered = [] {
    // Empty elements stop at 2 MiB: twice that is more elements than a
    // document may make (XMLParser::MostNodes).
    const struct
    {
        const char* name;
        Shape shape;
        int hostile;
    } shapes[] = {
        {"LongAttribute", Shape::LongAttribute, 4 << 20},
        {"LongText", Shape::LongText, 4 << 20},
        {"ManyElements", Shape::ManyElements, 4 << 20},
        {"EmptyElements", Shape::EmptyElements, 2 << 20},
    };
    for (const auto& entry : shapes)
    {
        const Shape shape = entry.shape;
        const std::string name = std::string("Xml/Shape_vs_ScanOnce/") + entry.name;
        const auto run = [shape](benchmark::State& state) { ParseAgainstScanOnce(state, shape); };
        // The hostile size (the file that was read slowly) runs first. Its
        // buffers are mapped fresh; once one is freed, the allocator keeps
        // buffers up to that size in reused memory, on both sides alike. The
        // next two sizes (the second twice the first) then show the growth
        // like for like; run cold, their long buffers fell on either side of
        // the allocator's moving threshold from round to round.
        benchmark::RegisterBenchmark(name.c_str(), run)
            ->Arg(entry.hostile)
            ->Arg(entry.hostile / 4)
            ->Arg(entry.hostile / 2)
            ->Iterations(PairedRounds::FullRounds)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/smoke").c_str(), run)
            ->Arg(64 << 10)
            ->Iterations(PairedRounds::SmokeRounds);
    }
    return true;
}();

} // namespace
