/*
 * Builds the services a Model needs against a recording render system, all as members made in
 * declaration order after the temporary folder. The prepare callback runs inside the initializer
 * of prepared, which sits between the folder and the services, so files placed there already exist
 * when the file manager is made. Load, Box and Procedural each pass those same services to a
 * different Model constructor.
 */
#include "tests/support/engine/ModelServices.h"

#include "tests/support/engine/LogEntries.h"

namespace corvellan::test
{

namespace
{

bool Prepare(const TempFolder& folder, const std::function<void(const TempFolder&)>& prepare)
{
    if (prepare)
        prepare(folder);
    // The result is always true, because the value exists only to give the call a place in member
    // initialization order.
    return true;
}

} // namespace

ModelServices::ModelServices() : ModelServices(std::function<void(const TempFolder&)>())
{
}

ModelServices::ModelServices(const std::function<void(const TempFolder&)>& prepare) : prepared(Prepare(folder, prepare))
{
    static_cast<void>(prepared);
    renderSystem.ready = true;
    renderSystem.InitTextureStages();
    timers.frameTime = 0.0f;
    UsePerspective(*cameras.defaultCamera);
    // This is the last step, so Entries starts empty of anything logged while building.
    log.ClearMessages();
}

void ModelServices::UsePerspective(OrvaneEngine::Camera& camera)
{
    for (float& element : camera.projection.m)
        element = 0.0f;
    // These entries form a perspective with near 1 and far 1000. √3 = cot 30° is the scale for a
    // 60 degree vertical view, and √3 ÷ (4/3) = 1.2990381 for a 4:3 width. The z row holds -(1000
    // + 1) / (1000 - 1) and -2 · 1000 · 1 / 999.
    camera.projection.m[0] = 1.2990381f;
    camera.projection.m[5] = 1.7320508f;
    camera.projection.m[10] = -1001.0f / 999.0f;
    camera.projection.m[11] = -1.0f;
    camera.projection.m[14] = -2000.0f / 999.0f;
    // Update gets the same 4:3 aspect used for m[0].
    camera.Update(4.0f / 3.0f);
}

bool ModelServices::WriteModel(const std::string& name, const content::ModelFileRecord& record,
                               const content::ModelFileDamage& damage) const
{
    return content::ModelFileWriter::WriteTo(DataPath(name), record, damage);
}

bool ModelServices::WriteShader(const std::string& name, const content::ShaderFileRecord& record) const
{
    return content::ShaderFileWriter::WriteTo(DataPath(name), record);
}

std::string ModelServices::DataPath(const std::string& name) const
{
    // Backslashes become slashes, so "sub\a" maps to <folder>/data/sub/a.
    std::string path = folder.Join("data/" + name);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::unique_ptr<OrvaneEngine::Model> ModelServices::Load(const std::string& name, std::uint32_t flags)
{
    return std::make_unique<OrvaneEngine::Model>(&log, &files, &timers, &renderSystem, &cameras, &lights, &shaders,
                                                 name, nullptr, flags);
}

std::unique_ptr<OrvaneEngine::Model> ModelServices::Box(const OrvaneEngine::Vector3& a, const OrvaneEngine::Vector3& b,
                                                        std::uint32_t flags,
                                                        const OrvaneEngine::ShaderDescriptor* descriptor)
{
    return std::make_unique<OrvaneEngine::Model>(&log, &files, &timers, &renderSystem, &cameras, &lights, &shaders, a,
                                                 b, descriptor, nullptr, flags);
}

std::unique_ptr<OrvaneEngine::Model> ModelServices::Procedural(std::uint32_t flags, std::uint32_t vertices,
                                                               std::uint32_t indices, std::uint32_t frames)
{
    return std::make_unique<OrvaneEngine::Model>(&log, &files, &timers, &renderSystem, &cameras, &lights, &shaders,
                                                 flags, vertices, indices, frames, nullptr, nullptr);
}

std::vector<std::string> ModelServices::Entries(std::uint32_t level) const
{
    return LogEntries(log, level);
}

std::string ModelServices::ErrorEntry(const std::string& text)
{
    return test::ErrorEntry(text);
}

} // namespace corvellan::test
