/*
 * Builds a model in one of five ways: as a box, as an empty mesh for its creator to fill, from a
 * file path, from an open file, or as a copy. Each constructor first calls StoreServices. It then
 * makes the animation control, the buffers and the shader user. The box, procedural and file paths
 * end in FinishConstruction, which resets the matrices, written frames, depth, strip mode and
 * primitive counts. The copy constructor sets that state itself. It gives the copy its own
 * buffers, skeleton and animation control, while morph vertices and frame volumes are shared
 * through shared_ptr. File problems are logged once and rethrown as Error.
 */
#include "engine/render/Model.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/PathFunctions.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/CameraManager.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/Skeleton.h"
#include "engine/render/VertexBuffer.h"

#include <cstring>

namespace OrvaneEngine
{
namespace
{

// The procedural model starts with this near-zero box around its origin, since its buffers hold
// nothing when it is made.
constexpr float ProceduralBoxHalfSize = 0.0001f;

} // namespace

Model::Model(MessageManager* log_, FileManager* files_, TimerManager* timers_, RenderSystem* renderSystem_,
             CameraManager* cameraManager_, LightManager* lightManager_, ShaderManager* shaderManager_,
             const Vector3& a, const Vector3& b, const ShaderDescriptor* descriptor, Camera* camera_,
             std::uint32_t flags_)
{
    StoreServices(log_, files_, timers_, renderSystem_, cameraManager_, lightManager_, shaderManager_);
    // flags starts from BoxFlags, and the caller's bits go through SetFlags instead of being
    // assigned.
    flags = BoxFlags;
    SetFlags(flags_);
    animationControl = std::make_unique<AnimationControl>(log, timers, 1);
    // FillBox reads the usage and colour bits, so flags must be final before it runs.
    FillBox(a, b);
    shaderUser = AddShaderUser(descriptor);
    FinishConstruction(camera_);
    name = "box";
    // The box is computed last, from the filled buffers and the used indices.
    ComputeBoundingBox(boundingVolume);
}

Model::Model(MessageManager* log_, FileManager* files_, TimerManager* timers_, RenderSystem* renderSystem_,
             CameraManager* cameraManager_, LightManager* lightManager_, ShaderManager* shaderManager_,
             std::uint32_t flags_, std::uint32_t vertexCount, std::uint32_t indexCount, std::uint32_t frameCount,
             const ShaderDescriptor* descriptor, Camera* camera_)
{
    StoreServices(log_, files_, timers_, renderSystem_, cameraManager_, lightManager_, shaderManager_);
    // Zero flags fall back to FlagVertexUsage.
    flags = flags_ != 0 ? flags_ : FlagVertexUsage;
    animationControl = std::make_unique<AnimationControl>(log, timers, frameCount);
    // Each buffer gets only its own usage bit, and the vertex buffer also gets the colour choice.
    indexBuffer = renderSystem->CreateIndexBuffer(flags & FlagIndexUsage, indexCount);
    vertexBuffer = renderSystem->CreateVertexBuffer(flags & FlagVertexUsage, (flags & FlagColored) != 0, vertexCount);
    shaderUser = AddShaderUser(descriptor);
    FinishConstruction(camera_);
    name = "self_made";
    boundingVolume.SetBox(Vector3(-ProceduralBoxHalfSize, -ProceduralBoxHalfSize, -ProceduralBoxHalfSize),
                          Vector3(ProceduralBoxHalfSize, ProceduralBoxHalfSize, ProceduralBoxHalfSize));
}

Model::Model(MessageManager* log_, FileManager* files_, TimerManager* timers_, RenderSystem* renderSystem_,
             CameraManager* cameraManager_, LightManager* lightManager_, ShaderManager* shaderManager_,
             const std::string& fileName, Camera* camera_, std::uint32_t flags_)
{
    StoreServices(log_, files_, timers_, renderSystem_, cameraManager_, lightManager_, shaderManager_);
    name = fileName;
    std::uint32_t frameCount = 1;
    float speed = 0.0f;
    {
        std::unique_ptr<FileBinary> file;
        try
        {
            // An open failure is handled the same way as a read failure in ReadCheckedFile.
            file = files->Open(MakeDataPath(fileName), false);
        }
        catch (const FileError& error)
        {
            log->Error(error.GetText());
            throw Error(error.GetText());
        }
        // frameCount and speed keep 1 and 0 unless the reader writes them.
        ReadCheckedFile(*file, flags_, frameCount, speed);
    }
    FinishFileModel(camera_, frameCount, speed);
}

Model::Model(MessageManager* log_, FileManager* files_, TimerManager* timers_, RenderSystem* renderSystem_,
             CameraManager* cameraManager_, LightManager* lightManager_, ShaderManager* shaderManager_,
             FileBinary& file, const std::string& fileName, Camera* camera_, std::uint32_t flags_)
{
    StoreServices(log_, files_, timers_, renderSystem_, cameraManager_, lightManager_, shaderManager_);
    name = fileName;
    std::uint32_t frameCount = 1;
    float speed = 0.0f;
    ReadCheckedFile(file, flags_, frameCount, speed);
    FinishFileModel(camera_, frameCount, speed);
}

Model::Model(const Model& source, Camera* camera_, std::uint32_t flags_)
{
    StoreServices(source.log, source.files, source.timers, source.renderSystem, source.cameraManager,
                  source.lightManager, source.shaderManager);
    flags = source.flags | flags_;
    // As in the procedural constructor, an empty flags word falls back to FlagVertexUsage.
    if (flags == 0)
        flags = FlagVertexUsage;
    animationControl = std::make_unique<AnimationControl>(*source.animationControl);
    // The skeleton is copied only when the skeletal bit is set and the source has one; the bone
    // keys come with it.
    if ((flags & FlagSkeletal) && source.skeleton)
    {
        skeleton = std::make_unique<Skeleton>(*source.skeleton);
        boneKeys = source.boneKeys;
    }
    vertexBuffer = renderSystem->CreateVertexBufferFrom(flags & FlagVertexUsage, (flags & FlagColored) != 0,
                                                        source.vertexBuffer.get());
    // The morph bit wins: with both bits set, only morph vertices are shared and the skin records
    // stay empty.
    if (flags & FlagMorph)
        morphVertices = source.morphVertices;
    else if (flags & FlagSkeletal)
        skinRecords = source.skinRecords;
    indexBuffer = renderSystem->CreateIndexBufferFrom(flags & FlagIndexUsage, source.indexBuffer.get());
    boundingVolume = source.boundingVolume;
    frameVolumes = source.frameVolumes;
    shaderUser = shaderManager->AddShaderUser(*source.shaderUser);
    camera = camera_ != nullptr ? camera_ : source.camera;
    worldMatrix = source.worldMatrix;
    baseMatrix = source.baseMatrix;
    // The copied volume is re-placed with the copy's world matrix.
    boundingVolume.SetMatrix(worldMatrix);
    depth = source.depth;
    strip = source.strip;
    // The count comes from the new index buffer, and nothing is drawn until an update sets
    // primitivesToDraw.
    UpdatePrimitiveCount();
    primitivesToDraw = 0;
    name = source.name;
    // The written frames are carried over instead of being reset, as FinishConstruction would do.
    writtenFrames = source.writtenFrames;
}

const std::vector<Vertex>& Model::GetMorphVertices() const
{
    // A static empty vector keeps the returned reference valid when no frames are shared.
    static const std::vector<Vertex> none;
    return morphVertices ? *morphVertices : none;
}

const std::vector<BoundingVolume>& Model::GetFrameVolumes() const
{
    static const std::vector<BoundingVolume> none;
    return frameVolumes ? *frameVolumes : none;
}

Model::~Model()
{
    // Only the shader user needs releasing by hand; the buffers, skeleton and animation control
    // are freed by their unique_ptrs.
    shaderManager->RemoveShaderUser(shaderUser);
}

void Model::StoreServices(MessageManager* log_, FileManager* files_, TimerManager* timers_, RenderSystem* renderSystem_,
                          CameraManager* cameraManager_, LightManager* lightManager_, ShaderManager* shaderManager_)
{
    log = log_;
    files = files_;
    timers = timers_;
    renderSystem = renderSystem_;
    cameraManager = cameraManager_;
    lightManager = lightManager_;
    shaderManager = shaderManager_;
    // Both matrices start as identity here, so the copy constructor overwrites them and
    // FinishConstruction resets them again.
    Matrix4::Identity(worldMatrix);
    Matrix4::Identity(baseMatrix);
}

ShaderUser* Model::AddShaderUser(const ShaderDescriptor* descriptor)
{
    if (descriptor != nullptr)
        return shaderManager->AddShaderUser(*descriptor);
    // A null descriptor stands for a descriptor of flags 0.
    const ShaderDescriptor plain(0);
    return shaderManager->AddShaderUser(plain);
}

void Model::FinishConstruction(Camera* camera_)
{
    SetCamera(camera_);
    Matrix4::Identity(worldMatrix);
    Matrix4::Identity(baseMatrix);
    writtenFrames = WrittenFrames{};
    depth = 0.0f;
    // Strip mode applies unless FlagList is set. BoxFlags includes FlagList, so a box draws its 36
    // indices as a list of 12 triangles.
    strip = (flags & FlagList) == 0 ? 1 : 0;
    UpdatePrimitiveCount();
    primitivesToDraw = 0;
}

void Model::ReadCheckedFile(FileBinary& file, std::uint32_t callerFlags, std::uint32_t& frameCount, float& speed)
{
    try
    {
        ReadModelFile(file, callerFlags, frameCount, speed);
    }
    catch (const FileError& error)
    {
        log->Error(error.GetText());
        throw Error(error.GetText());
    }
}

void Model::FinishFileModel(Camera* camera_, std::uint32_t frameCount, float speed)
{
    // The control is made after reading, because the file supplies the frame count and speed.
    animationControl = std::make_unique<AnimationControl>(log, timers, frameCount);
    animationControl->speed = speed;
    std::string shaderName = name;
    // The shader is loaded by the model's name with its extension changed to srf.
    ChangeExtension(shaderName, "srf");
    shaderUser = shaderManager->LoadShaderUser(shaderName);
    FinishConstruction(camera_);
}

void Model::FillBox(const Vector3& a, const Vector3& b)
{
    struct Corner
    {
        float x, y, z, u, v;
    };
    struct Face
    {
        Vector3 normal;
        Corner corners[4];
    };
    // Each face has its own four corners, giving 24 vertices, because corners on different faces
    // need different normals and texture coordinates.
    const Face faces[6] = {
        {{0, 0, -1}, {{a.x, a.y, a.z, 1, 0}, {a.x, b.y, a.z, 1, 1}, {b.x, b.y, a.z, 0, 1}, {b.x, a.y, a.z, 0, 0}}},
        {{0, 0, 1}, {{a.x, a.y, b.z, 0, 0}, {b.x, a.y, b.z, 1, 0}, {b.x, b.y, b.z, 1, 1}, {a.x, b.y, b.z, 0, 1}}},
        {{0, -1, 0}, {{a.x, a.y, a.z, 0, 0}, {b.x, a.y, a.z, 1, 0}, {b.x, a.y, b.z, 1, 1}, {a.x, a.y, b.z, 0, 1}}},
        {{1, 0, 0}, {{b.x, a.y, a.z, 0, 0}, {b.x, b.y, a.z, 1, 0}, {b.x, b.y, b.z, 1, 1}, {b.x, a.y, b.z, 0, 1}}},
        {{0, 1, 0}, {{b.x, b.y, a.z, 0, 0}, {a.x, b.y, a.z, 1, 0}, {a.x, b.y, b.z, 1, 1}, {b.x, b.y, b.z, 0, 1}}},
        {{-1, 0, 0}, {{a.x, b.y, a.z, 0, 0}, {a.x, a.y, a.z, 1, 0}, {a.x, a.y, b.z, 1, 1}, {a.x, b.y, b.z, 0, 1}}},
    };

    vertexBuffer = renderSystem->CreateVertexBuffer(flags & FlagVertexUsage, (flags & FlagColored) != 0, 24);
    // The stride is read from the buffer because the coloured layout is wider.
    auto* target = static_cast<std::uint8_t*>(vertexBuffer->Lock(0, 24));
    const std::uint32_t stride = vertexBuffer->GetStride();
    for (const Face& face : faces)
    {
        for (const Corner& corner : face.corners)
        {
            // Position and normal lead either layout; u and v end it.
            const float position[3] = {corner.x, corner.y, corner.z};
            const float uv[2] = {corner.u, corner.v};
            std::memcpy(target, position, sizeof(position));
            std::memcpy(target + 12, &face.normal, 12);
            // The texture coordinates sit in the last 8 bytes of the stride, so any colour bytes
            // between the normal and them are left unwritten here.
            std::memcpy(target + stride - 8, uv, sizeof(uv));
            target += stride;
        }
    }
    vertexBuffer->Unlock();

    std::uint32_t indices[36];
    for (std::uint32_t face = 0; face < 6; ++face)
    {
        const std::uint32_t first = 4 * face;
        // Each face becomes two triangles, (0,1,2) and (2,3,0); for face 1 the indices are
        // 4,5,6,6,7,4.
        const std::uint32_t pattern[6] = {first, first + 1, first + 2, first + 2, first + 3, first};
        for (std::uint32_t k = 0; k < 6; ++k)
            indices[6 * face + k] = pattern[k];
    }
    indexBuffer = renderSystem->CreateIndexBuffer(flags & FlagIndexUsage, 36);
    indexBuffer->SetIndices(0, 36, indices);
}

void Model::SetCamera(Camera* camera_)
{
    camera = camera_ != nullptr ? camera_ : cameraManager->defaultCamera;
}

void Model::SetShader(const ShaderDescriptor& descriptor)
{
    ShaderUser* previous = shaderUser;
    // The old user is removed only after the new one is added, so shaderUser never points at a
    // removed user.
    shaderUser = shaderManager->AddShaderUser(descriptor);
    shaderManager->RemoveShaderUser(previous);
}

void Model::ReplaceShader(const ShaderDescriptor& descriptor)
{
    // This does the same as SetShader.
    SetShader(descriptor);
}

} // namespace OrvaneEngine
