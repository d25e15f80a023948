/*
 * Stages the menu background's foreground into the pack. Pictures drawn by DataBackgroundArt are
 * written as JPEGs, with an alpha JPEG where they need one, and each visible part becomes a quad
 * model with an alpha-blended shader staged beside it. Stage runs four steps in turn: the animated
 * frame, logo, mounts and text panel; the publisher's card; each language's pair of titles; and
 * the pointer's picture. Each animated part is a morph model whose frames come from a placement
 * function of progress t, eased by Settle so that t = 0 is the displaced start and t = 1 the
 * resting place. A language without the subtitle text stops staging with an error.
 */
#include "content/dataset/background/DataBackgroundForeground.h"

#include "content/dataset/background/DataBackground.h"
#include "content/dataset/background/DataBackgroundArt.h"
#include "content/dataset/background/DataBackgroundModels.h"
#include "content/dataset/common/DataArtFiles.h"
#include "content/dataset/common/DataLayout.h"
#include "content/dataset/common/DataStaging.h"
#include "content/dataset/texts/DataTextSources.h"
#include "content/formats/TitleListWriter.h"

#include <stdexcept>
#include <vector>

namespace corvellan::content
{

namespace
{

using M = DataBackgroundModels;

// The morph speed shared by every foreground animation, TextPanel included.
constexpr float ForegroundSpeed = 25.0f;
// Each language's title list names two models: _0, the shared wordmark, and _1, its own subtitle.
constexpr std::uint32_t TitleCount = 2;

const std::string ForegroundFolder = "ui\\menus\\models\\background\\";
const std::string ForegroundTextures = ForegroundFolder + "textures\\";
const std::string PublisherTextures = "ui\\menus\\textures\\";

// Where the foreground stands on the 800 x 600 screen when it has appeared.
// The logos keep to the top corners, beside the title and above every menu
// window (the large one reaches y 500), which would otherwise cover them.
constexpr DataRect MakerLogoPlace{42, 502, 118, 578};
// The maker's place mirrored across the screen's centre: 800 - 758 = 42 and 800 - 682 = 118.
constexpr DataRect PublisherLogoPlace{682, 502, 758, 578};
constexpr DataRect MountTitlePlace{230, 496, 580, 538};
constexpr DataRect MountTextPlace{130, 534, 670, 600};
// Around the title text area (150, 545)-(650, 590).
constexpr DataRect TextPanelPlace{140, 540, 660, 596};
// Wordmark (x 254..406) and subtitle (x 420..556) stand side by side between the two logos.
constexpr DataRect WordmarkPlace{254, 498, 406, 536};
constexpr DataRect SubtitlePlace{420, 500, 556, 534};

// An animated model of the foreground, refused when it could never leave its first frame.
void StageAnimated(DataStaging& staging, const std::string& name, const ModelFileRecord& model,
                   const ShaderFileRecord& shader)
{
    // CheckAnimated is given the name with the "data\" prefix, while StageModel adds that prefix
    // itself.
    DataBackground::CheckAnimated(M::DataName(name), model);
    M::StageModel(staging, name, model, shader);
}

void StageForeground(DataStaging& staging, const std::string& fontFolder)
{
    // These four pictures are staged once, with alpha, and shared by the parts below.
    const M::Picture frame = M::StageJpeg(staging, ForegroundTextures + "frame", DataBackgroundArt::Frame(), true);
    const M::Picture maker =
        M::StageJpeg(staging, ForegroundTextures + "logo_brackwell", DataBackgroundArt::MakerLogo(fontFolder), true);
    // Both mounts use this one 512 x 64 wood picture, stretched to each mount's place.
    const M::Picture wood =
        M::StageJpeg(staging, ForegroundTextures + "mount", DataBackgroundArt::Panel(512, 64, false), true);
    const M::Picture panel =
        M::StageJpeg(staging, ForegroundTextures + "panel", DataBackgroundArt::Panel(512, 64, true), true);

    // Each unfolds, slides or rises into place; the frame's picture is the
    // screen at half size in the bottom-left of its texture.
    struct Part
    {
        const char* name;
        std::uint32_t frames;
        std::function<DataRect(float)> place;
        // Held by reference; the Pictures above are locals of this function and outlive the
        // vector.
        const M::Picture& picture;
        DataRect uv;
    };
    const std::vector<Part> parts = {
        {"frame", 30,
         [](float t) {
             // Settle(0) = 1, so the frame starts at 1.1 times the screen about its centre, (-40,
             // -30, 840, 630), and shrinks to exactly the screen at t = 1.
             const float s = 1.0f + 0.1f * M::Settle(t);
             return DataArtFiles::Scaled(M::Screen, s, s);
         },
         frame, DataRect{0.0f, 0.0f, 400.0f / 512.0f, 300.0f / 512.0f}},
        {"logo_brackwell", 30, [](float t) { return M::Moved(MakerLogoPlace, -280.0f * M::Settle(t), 0.0f); }, maker,
         DataArtFiles::WholeTexture},
        {"mount_title", 20,
         [](float t) { return DataArtFiles::Scaled(MountTitlePlace, 1.0f, 0.05f + 0.95f * (1.0f - M::Settle(t))); },
         wood, DataArtFiles::WholeTexture},
        {"mount_text", 20, [](float t) { return M::Moved(MountTextPlace, 0.0f, 70.0f * M::Settle(t)); }, wood,
         DataArtFiles::WholeTexture},
        {"text_appear", 20,
         [](float t) { return DataArtFiles::Scaled(TextPanelPlace, 0.04f + 0.96f * (1.0f - M::Settle(t)), 1.0f); },
         panel, DataArtFiles::WholeTexture},
    };
    // The uv lambda ignores t, so only the quad's place changes between frames. For example, the
    // maker's logo starts 280 to the left, right edge at 118 - 280 = -162, wholly off screen. The
    // title mount unfolds from 5% of its height about its centre. The text mount drops from 70
    // higher, its bottom at 604 above the screen. The panel widens from 4%.
    for (const Part& part : parts)
    {
        const DataRect uv = part.uv;
        StageAnimated(staging, ForegroundFolder + part.name + ".mlf",
                      M::Morph(part.frames, ForegroundSpeed, part.place, [uv](float) { return uv; }),
                      M::BlendedShader(part.picture));
    }
    // Unlike text_appear, which widens about its centre, this one grows upward from its fixed
    // lower edge.
    StageAnimated(staging, ForegroundFolder + "text.mlf", DataBackgroundForeground::TextPanel(),
                  M::BlendedShader(panel));

    // Never drawn: the printer takes its box.
    DataArtFiles::StageBox(staging, M::DataName(ForegroundFolder + "text_area.mlf"), DataLayout::TitleArea);
}

// The big card gets no model here and no alpha. The small card is drawn with alpha on a quad at
// PublisherLogoPlace.
void StagePublisher(DataStaging& staging, const std::string& fontFolder)
{
    M::StageJpeg(staging, PublisherTextures + "publisher_0_logo_big",
                 DataBackgroundArt::PublisherLogo(fontFolder, true), false);
    const M::Picture small = M::StageJpeg(staging, PublisherTextures + "publisher_0_logo_small",
                                          DataBackgroundArt::PublisherLogo(fontFolder, false), true);
    M::StageModel(staging, ForegroundFolder + "logo_additional_0.mlf", DataArtFiles::Quad(PublisherLogoPlace),
                  M::BlendedShader(small));
}

// Searches the language's files in order and returns the first text under SubtitleKey.
std::u16string Subtitle(const DataLanguage& language)
{
    for (const DataTextFile& file : language.files)
    {
        for (const LanguageText& text : file.texts)
        {
            if (text.first == DataBackground::SubtitleKey)
                return text.second;
        }
    }
    throw std::runtime_error("texts of " + language.code + ": no subtitle text for the menu background's title");
}

// The wordmark is lettered once and shared by every language. Each language gets its own title
// list, a wordmark quad, and a subtitle picture and quad.
void StageTitles(DataStaging& staging, const std::vector<DataLanguage>& languages, const std::string& fontFolder)
{
    const std::string serif = fontFolder + "/DejaVuSerif-Bold.ttf";
    const M::Picture wordmark = M::StageJpeg(staging, ForegroundTextures + "title",
                                             DataBackgroundArt::Lettering(serif, u"Corvellan", 512, 128), true);
    for (const DataLanguage& language : languages)
    {
        const std::string prefix = ForegroundFolder + "title_" + language.code;
        staging.Write(M::DataName(prefix + ".ini"), TitleListWriter::Build(TitleCount));
        M::StageModel(staging, prefix + "_0.mlf", DataArtFiles::Quad(WordmarkPlace), M::BlendedShader(wordmark));
        const M::Picture subtitle =
            M::StageJpeg(staging, ForegroundTextures + "title_" + language.code + "_1",
                         DataBackgroundArt::Lettering(serif, Subtitle(language), 256, 64), true);
        M::StageModel(staging, prefix + "_1.mlf", DataArtFiles::Quad(SubtitlePlace), M::BlendedShader(subtitle));
    }
}

void StageCursor(DataStaging& staging)
{
    // Only the picture is staged; the pointer has no model.
    M::StageJpeg(staging, "ui\\cursors\\cursor", DataBackgroundArt::Cursor(), true);
}
} // namespace

// The bottom stays at r.bottom while the height factor runs from 0.05 to 1. With the panel's
// height of 56, the top goes from 542.8 at t = 0 to 596 at t = 1.
ModelFileRecord DataBackgroundForeground::TextPanel()
{
    // It rises from its own lower edge and never reaches below it: over a
    // level, the texts a won level's last charge raises stand just below that
    // edge while they fade, and a panel sliding up through them would hide them.
    return M::Morph(
        20, ForegroundSpeed,
        [](float t) {
            const DataRect& r = TextPanelPlace;
            const float height = (r.top - r.bottom) * (0.05f + 0.95f * (1.0f - M::Settle(t)));
            return DataRect{r.left, r.bottom, r.right, r.bottom + height};
        },
        [](float) { return DataArtFiles::WholeTexture; });
}

// The languages affect only the titles; every other step stages the same files whatever the
// languages are.
void DataBackgroundForeground::Stage(DataStaging& staging, const std::vector<DataLanguage>& languages,
                                     const std::string& fontFolder)
{
    StageForeground(staging, fontFolder);
    StagePublisher(staging, fontFolder);
    StageTitles(staging, languages, fontFolder);
    StageCursor(staging);
}

} // namespace corvellan::content
