/*
 * Builds the stage map: one marker per level on fixed screen places, typed start, finish, check
 * point or path, checked against the level lists and written as the map file, plus marker models
 * with texture atlases. Elements derives the markers from LevelsPerStage, Check works the stage
 * sizes back out of the types and compares them, and Build runs both before MapFileWriter,
 * throwing on any fault. Stage writes the map, then for each of the five marker looks a texture
 * atlas and a copy of the one shared model.
 */
#include "content/dataset/objects/DataStageMap.h"

#include "content/dataset/common/DataArtFiles.h"
#include "content/dataset/common/DataCanvas.h"
#include "content/dataset/common/DataStaging.h"
#include "content/dataset/levels/DataLevels.h"
#include "content/dataset/objects/DataGameObjectFiles.h"
#include "content/formats/ModelMeshes.h"

#include <stdexcept>

namespace corvellan::content
{

namespace
{

// Type codes stored in the map's elements; Check treats any code above Path as unknown, so Path
// must stay the largest.
constexpr std::uint32_t Start = 0;
constexpr std::uint32_t Finish = 1;
constexpr std::uint32_t CheckPoint = 2;
constexpr std::uint32_t Path = 3;

// The name names the marker's files and also selects its shape in DrawMarkerShape.
struct Marker
{
    const char* name;
    Rgba colour;
};

// The markers' models: the four types, then the path with the check-point look.
const std::vector<Marker>& Markers()
{
    static const std::vector<Marker> markers = {
        {"start", ColourOf(0x3FAE4A)}, {"finish", ColourOf(0xD8413A)},           {"check_point", ColourOf(0x3C7BD9)},
        {"path", ColourOf(0xE9D9A6)},  {"path_check_point", ColourOf(0x5FA0F0)},
    };
    return markers;
}

constexpr std::uint32_t Cell = 64;
constexpr std::uint32_t AtlasColumns = 4;
constexpr std::uint32_t AtlasRows = 2;

// Draws the line colour first and the fill 4 pixels smaller over it, leaving a 4-pixel rim:
// diamonds for both check-point looks, circles for the others, with a triangle for start and a
// checker for finish.
void DrawMarkerShape(DataCanvas& canvas, const std::string& name, Point2 c, float r, const Rgba& fill, const Rgba& line)
{
    if (name == "check_point" || name == "path_check_point")
    {
        canvas.FillPolygon({{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}}, line);
        const float i = r - 4.0f;
        canvas.FillPolygon({{c.x, c.y - i}, {c.x + i, c.y}, {c.x, c.y + i}, {c.x - i, c.y}}, fill);
        // The dot marks a path marker that is a check point, telling it apart from the plain check
        // point.
        if (name == "path_check_point")
            canvas.FillCircle(c, r * 0.3f, line);
        return;
    }
    // With r 26, a path circle has radius about 18.7 and its fill about 14.7.
    const float radius = name == "path" ? r * 0.72f : r;
    canvas.FillCircle(c, radius, line);
    canvas.FillCircle(c, radius - 4.0f, fill);
    if (name == "start")
        canvas.FillPolygon({{c.x - 7.0f, c.y - 10.0f}, {c.x + 11.0f, c.y}, {c.x - 7.0f, c.y + 10.0f}}, line);
    else if (name == "finish")
    {
        // Squares 6 pixels wide from c-12 to c+12, drawn only where row plus column is even, make
        // a 4 x 4 checker.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                if ((row + column) % 2 == 0)
                    canvas.FillRoundedBox(c.x - 12.0f + 6.0f * column, c.y - 12.0f + 6.0f * row,
                                          c.x - 6.0f + 6.0f * column, c.y - 6.0f + 6.0f * row, 0.5f, line);
    }
}

// Six looks in a 4 x 2 net of 64-pixel cells.
DataCanvas MarkerAtlas(const Marker& marker)
{
    // 256 x 128 pixels: room for eight cells, of which MarkerFrames are drawn.
    DataCanvas canvas(Cell * AtlasColumns, Cell * AtlasRows);
    const Rgba dark = ColourOf(0x2B2118);
    const Rgba grey = ColourOf(0x77736C);
    const Rgba gold = ColourOf(0xF4C542);
    for (std::uint32_t frame = 0; frame < DataStageMap::MarkerFrames; ++frame)
    {
        // Frame f sits in column f % 4 and row f / 4; frame 5 is in column 1, row 1, centred at
        // (96, 96).
        const Point2 c{(static_cast<float>(frame % AtlasColumns) + 0.5f) * Cell,
                       (static_cast<float>(frame / AtlasColumns) + 0.5f) * Cell};
        const float r = 26.0f;
        // Any frame past 4 takes the shadow look.
        switch (frame)
        {
        case 0: // open
            DrawMarkerShape(canvas, marker.name, c, r, marker.colour, dark);
            break;
        case 1: // passed: faded, with a tick
            DrawMarkerShape(canvas, marker.name, c, r, MixColour(marker.colour, grey, 0.55f), dark);
            canvas.StrokePolyline({{c.x - 8.0f, c.y}, {c.x - 2.0f, c.y + 7.0f}, {c.x + 10.0f, c.y - 8.0f}}, 4.0f,
                                  ColourOf(0xFFFFFF));
            break;
        case 2: // highlighted: lit, with a glow
            // The glow goes down before the shape so the shape covers its middle.
            canvas.FillRadialGradient(c, 31.0f, ColourOf(0xFFF6C0, 0.9f), ColourOf(0xFFF6C0, 0.0f));
            DrawMarkerShape(canvas, marker.name, c, r - 2.0f, MixColour(marker.colour, ColourOf(0xFFFFFF), 0.45f),
                            dark);
            break;
        case 3: // current: a golden ring around it
            // The shape shrinks to radius 23 so the 29-radius ring stays clear of it.
            canvas.StrokeCircle(c, 29.0f, 4.0f, gold);
            DrawMarkerShape(canvas, marker.name, c, r - 3.0f, marker.colour, gold);
            break;
        case 4: // unavailable
            DrawMarkerShape(canvas, marker.name, c, r, ColourOf(0x55524D, 0.8f), ColourOf(0x33312E, 0.8f));
            break;
        default: // shadow
            DrawMarkerShape(canvas, marker.name, c, r, ColourOf(0x000000, 0.45f), ColourOf(0x000000, 0.45f));
            break;
        }
    }
    return canvas;
}

// Frame f shows cell f of the net; only the texture box moves.
ModelFileRecord MarkerModel()
{
    const float half = DataStageMap::MarkerSize / 2.0f;
    // Pulling each box half a pixel inside its cell keeps sampling from reaching the neighbouring
    // cell.
    const float inset = 0.5f;
    std::vector<ModelFileRecord> frames;
    for (std::uint32_t frame = 0; frame < DataStageMap::MarkerFrames; ++frame)
    {
        const float column = static_cast<float>(frame % AtlasColumns);
        const float row = static_cast<float>(frame / AtlasColumns);
        const float width = static_cast<float>(Cell * AtlasColumns);
        const float height = static_cast<float>(Cell * AtlasRows);
        // Frame 5 (column 1, row 1): u from 64.5/256 to 127.5/256, about 0.252 to 0.498; v from 1
        // - 127.5/128 to 1 - 64.5/128, about 0.004 to 0.496.
        const float u0 = (column * Cell + inset) / width;
        const float u1 = ((column + 1.0f) * Cell - inset) / width;
        // Rows of the net count from the top of the picture, v from its bottom.
        const float v1 = 1.0f - (row * Cell + inset) / height;
        const float v0 = 1.0f - ((row + 1.0f) * Cell - inset) / height;
        frames.push_back(DataArtFiles::Quad({-half, -half, half, half}, {u0, v0, u1, v1}));
    }
    // Speed 0 is what CheckCompletion rejects for the completion model as never playing through;
    // here the frames serve as looks.
    return MakeMorphModel(frames, 0.0f);
}

} // namespace

// Fourteen places, so Elements throws once the level lists hold more than fourteen levels in all.
const std::vector<Point2>& DataStageMap::MarkerPositions()
{
    // Stage 0 from the lower left, 1 along the bottom, 2 up the right, 3
    // back across the top to the finish.
    static const std::vector<Point2> places = {
        {120, 150}, {185, 170}, {250, 150}, {320, 180}, {390, 160}, {460, 185}, {540, 170},
        {620, 210}, {660, 280}, {610, 340}, {530, 360}, {450, 400}, {360, 420}, {270, 430},
    };
    return places;
}

std::vector<std::uint32_t> DataStageMap::LevelsPerStage()
{
    std::vector<std::uint32_t> counts;
    // Counts come in the order DataLevels::Stages gives, which is the order the markers take.
    for (const DataStage& stage : DataLevels::Stages())
        counts.push_back(static_cast<std::uint32_t>(stage.levels.size()));
    return counts;
}

std::vector<MapFileElement> DataStageMap::Elements(const std::vector<std::uint32_t>& levelsPerStage)
{
    std::uint32_t total = 0;
    for (const std::uint32_t count : levelsPerStage)
        total += count;
    const std::vector<Point2>& places = MarkerPositions();
    if (total > places.size())
        throw std::runtime_error(std::string(FileName) + ": " + std::to_string(total) + " levels, places for " +
                                 std::to_string(places.size()) + " markers");
    std::vector<MapFileElement> elements;
    for (std::size_t stage = 0; stage < levelsPerStage.size(); ++stage)
    {
        for (std::uint32_t level = 0; level < levelsPerStage[stage]; ++level)
        {
            // k runs across all stages, so it indexes places and tells the first and last marker
            // overall.
            const auto k = static_cast<std::uint32_t>(elements.size());
            // For counts {3, 4}: k 0 start, 1 and 2 path, 3 check point (level 0 of stage 1), 4
            // and 5 path, 6 finish; stage 0 opens with the start, and a stage with no levels adds
            // no check point, which Check then reports.
            std::uint32_t type = Path;
            if (k == 0)
                type = Start;
            else if (k + 1 == total)
                type = Finish;
            else if (level == 0)
                type = CheckPoint;
            elements.push_back(MapFileWriter::At(type, places[k].x, places[k].y));
        }
    }
    return elements;
}

std::string DataStageMap::Check(const std::vector<MapFileElement>& elements,
                                const std::vector<std::uint32_t>& levelsPerStage)
{
    // Works backwards from the types, so it catches a count mismatch between Elements and the
    // level lists.
    if (elements.empty())
        return "no markers";
    if (elements.front().type != Start)
        return "the first marker is not the start";
    if (elements.back().type != Finish)
        return "the last marker is not the finish";
    // Stage 0 is open from the start; each check point opens a new stage and counts as that
    // stage's first marker.
    std::vector<std::uint32_t> perStage(1, 0);
    for (std::size_t i = 0; i < elements.size(); ++i)
    {
        const std::uint32_t type = elements[i].type;
        // The two inequalities require start exactly first and finish exactly last, and nowhere
        // else.
        if (type > Path || ((type == Start) != (i == 0)) || ((type == Finish) != (i + 1 == elements.size())))
            return "marker " + std::to_string(i) + ": type " + std::to_string(type) + " out of place";
        if (type == CheckPoint)
            perStage.push_back(0);
        ++perStage.back();
    }
    // Checked before matching the level lists, so too many stages report this fault even when the
    // lists agree.
    if (perStage.size() > DataLevels::MostStages)
        return std::to_string(perStage.size()) + " stages; the map shows totems for at most " +
               std::to_string(DataLevels::MostStages);
    if (perStage.size() != levelsPerStage.size())
        return std::to_string(perStage.size()) + " stages on the map, " + std::to_string(levelsPerStage.size()) +
               " in the level lists";
    for (std::size_t s = 0; s < perStage.size(); ++s)
    {
        if (perStage[s] != levelsPerStage[s])
            return "stage " + std::to_string(s) + ": " + std::to_string(perStage[s]) + " markers, " +
                   std::to_string(levelsPerStage[s]) + " levels in its list";
    }
    return {};
}

std::string DataStageMap::Build()
{
    // Throws on the first fault, so no map is written from mismatched lists.
    const std::vector<std::uint32_t> levels = LevelsPerStage();
    const std::vector<MapFileElement> elements = Elements(levels);
    const std::string fault = Check(elements, levels);
    if (!fault.empty())
        throw std::runtime_error(std::string(FileName) + ": " + fault);
    return MapFileWriter::Build(elements);
}

void DataStageMap::Stage(DataStaging& staging)
{
    // The map goes first, so a fault throws before any marker file is staged; all markers then
    // share one model and differ only in texture.
    staging.Write(FileName, Build());
    const ModelFileRecord model = MarkerModel();
    for (const Marker& marker : Markers())
    {
        const std::string texture = DataGameObjectFiles::StageTexture(
            staging, std::string("data\\ui\\menus\\map\\textures\\") + marker.name, MarkerAtlas(marker));
        DataGameObjectFiles::StageModel(staging, std::string("data\\ui\\menus\\map\\models\\") + marker.name + ".mlf",
                                        model, texture);
    }
}

} // namespace corvellan::content
