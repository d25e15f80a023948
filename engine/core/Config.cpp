/*
 * Keeps named settings variables, each bound to storage the caller owns, typed as unsigned, float,
 * bool, string or command, and looked up without regard to case. Text lines of the form name
 * value, from the ini file or elsewhere, set them through Execute. Load applies the ini and holds
 * lines whose names are not registered yet, and RegisterVariable replays such a line when its name
 * arrives. Update runs a pending reset_config and flags watched variables whose stored value
 * moved, and Save writes the saved ones back. A variable may be unbound and later rebound, its
 * value held as text meanwhile.
 */
#include "engine/core/Config.h"

#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringFunctions.h"
#include "platform/win32/Locale.h"

#include <algorithm>
#include <cmath>

namespace OrvaneEngine
{

namespace
{

// Passed as unsigned char so bytes above 0x7F never reach isspace as negative values.
bool IsBlank(char c)
{
    return win32::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

Config::Config(MessageManager* givenLog, FileManager* givenFiles, const std::string& folder,
               const std::string& baseName, bool givenForceMode, const std::string& modeText, bool givenForceFullscreen,
               bool fullscreenDefault)
    : log(givenLog), files(givenFiles), forceMode(givenForceMode), forceFullscreen(givenForceFullscreen)
{
    // Example: folder cfg and an empty base name give cfg\Orvane Engine.ini.
    const std::string base = baseName.empty() ? std::string("Orvane Engine") : baseName;
    iniPath = folder.empty() ? base + ".ini" : folder + "\\" + base + ".ini";

    std::string modeDefault = modeText;
    // With no mode given, the fallback is never forced, so Load keeps whatever v_mode the ini
    // holds.
    if (modeDefault.empty())
    {
        modeDefault = "800x600x32";
        forceMode = false;
    }
    const std::string fullscreenText = fullscreenDefault ? "1" : "0";

    using V = ConfigVariable;
    // Each registration stores its default into the bound field at once; pendingLines is still
    // empty here, so nothing is replayed.
    RegisterVariable("reset_config", V::TypeCommand, false, false, nullptr, "", false);
    RegisterVariable("v_mode", V::TypeString, false, true, &videoMode, modeDefault, false);
    RegisterVariable("v_fullscreen", V::TypeBool, false, true, &fullscreen, fullscreenText, false);
    RegisterVariable("v_vsync", V::TypeBool, false, true, &verticalSync, "1", false);
    RegisterVariable("v_brightness", V::TypeFloat, false, true, &brightness, "1.0", false);
    RegisterVariable("v_contrast", V::TypeFloat, false, true, &contrast, "1.0", false);
    RegisterVariable("v_gamma", V::TypeFloat, false, true, &gamma, "1.0", false);
    RegisterVariable(CommandWindowChangeMode, V::TypeCommand, false, false, nullptr, "", false);
    RegisterVariable("r_use_mip_mapping", V::TypeBool, false, true, &useMipMapping, "1", false);
    RegisterVariable("r_show_octree_nodes", V::TypeBool, false, true, &showOctreeNodes, "0", false);
    RegisterVariable("r_show_faces_edges", V::TypeBool, false, true, &showFacesEdges, "0", false);
    RegisterVariable("r_show_faces_normals", V::TypeBool, false, true, &showFacesNormals, "0", false);
    RegisterVariable("r_show_mip_maps", V::TypeBool, false, true, &showMipMaps, "0", false);
    RegisterVariable("r_texture_anisotropy", V::TypeUInt, false, true, &textureAnisotropy, "1", false);
    RegisterVariable("c_invert_mouse", V::TypeBool, false, true, &invertMouse, "0", false);
    RegisterVariable("sc_take_screenshot", V::TypeCommand, false, false, nullptr, "", false);
    RegisterVariable("sc_take_screenshot_tga", V::TypeCommand, false, false, nullptr, "", false);
    RegisterVariable("sc_take_screenshot_jpg", V::TypeCommand, false, false, nullptr, "", false);
    RegisterVariable("sc_take_screenshot_format", V::TypeUInt, false, true, &screenshotFormat, "0", false);
    RegisterVariable("sc_start_movie_record", V::TypeCommand, false, false, nullptr, "", false);
    RegisterVariable("sc_stop_movie_record", V::TypeCommand, false, false, nullptr, "", false);
    RegisterVariable("exit", V::TypeCommand, false, false, nullptr, "", false);
}

Config::~Config()
{
    variables.clear();
    pendingLines.clear();
}

namespace
{

// -1, 0 or 1 as the key orders before, with or after the name lowered.
int CompareLowered(std::string_view key, std::string_view name)
{
    // Only the name is lowered, so the key must already be lower case, as stored keys are; v_mode
    // against V_Mode gives 0.
    const std::size_t common = std::min(key.size(), name.size());
    for (std::size_t at = 0; at < common; ++at)
    {
        const auto keyByte = static_cast<unsigned char>(key[at]);
        const auto nameByte = static_cast<unsigned char>(win32::tolower(static_cast<unsigned char>(name[at])));
        if (keyByte != nameByte)
            return keyByte < nameByte ? -1 : 1;
    }
    // With equal leading bytes, the shorter text orders first.
    return key.size() == name.size() ? 0 : (key.size() < name.size() ? -1 : 1);
}

} // namespace

// The two overloads let the map compare its stored lower-case keys with an AnyCaseName lookup from
// either side.
bool Config::VariableOrder::operator()(std::string_view key, AnyCaseName name) const
{
    return CompareLowered(key, name.text) < 0;
}

bool Config::VariableOrder::operator()(AnyCaseName name, std::string_view key) const
{
    return CompareLowered(key, name.text) > 0;
}

ConfigVariable* Config::Find(std::string_view name) const
{
    const auto it = variables.find(AnyCaseName{name});
    return it == variables.end() ? nullptr : it->second.get();
}

// Unbound variables are found by Find but hidden here, so Execute, the command flags and the
// resets skip them.
ConfigVariable* Config::FindBound(std::string_view name) const
{
    ConfigVariable* variable = Find(name);
    return variable != nullptr && !variable->unbound ? variable : nullptr;
}

// Commands have no storage and store nothing; otherwise the text is parsed as the variable's type,
// UInt in base 10.
void Config::StoreText(ConfigVariable& variable, const std::string& text)
{
    if (variable.storage == nullptr)
        return;
    switch (variable.type)
    {
    case ConfigVariable::TypeUInt:
        *static_cast<std::uint32_t*>(variable.storage) = static_cast<std::uint32_t>(StringToInt(text, 10));
        break;
    case ConfigVariable::TypeFloat:
        *static_cast<float*>(variable.storage) = StringToFloat(text);
        break;
    case ConfigVariable::TypeBool:
        *static_cast<bool*>(variable.storage) = StringToBool(text);
        break;
    case ConfigVariable::TypeString:
        *static_cast<std::string*>(variable.storage) = text;
        break;
    default:
        break;
    }
}

// The inverse of StoreText, used by Save and by UnbindVariable to keep a value as text.
std::string Config::ValueToText(const ConfigVariable& variable)
{
    if (variable.storage == nullptr)
        return std::string();
    switch (variable.type)
    {
    case ConfigVariable::TypeUInt:
        return IntToString(static_cast<std::int32_t>(*static_cast<const std::uint32_t*>(variable.storage)), 0);
    case ConfigVariable::TypeFloat:
        return FloatToString(*static_cast<const float*>(variable.storage), 6);
    case ConfigVariable::TypeBool:
        return BoolToString(*static_cast<const bool*>(variable.storage));
    case ConfigVariable::TypeString:
        return *static_cast<const std::string*>(variable.storage);
    default:
        return std::string();
    }
}

// The first registration of a name wins: a later call for a bound name is ignored and keeps the
// old storage. For an unbound name, the new storage is bound and the kept text, not the default,
// is stored into it.
void Config::RegisterVariable(const std::string& name, std::uint32_t type, bool readOnly, bool saved, void* storage,
                              const std::string& defaultText, bool watched)
{
    const std::string key = ToLower(name);
    const auto it = variables.find(key);
    if (it == variables.end())
    {
        auto variable = std::make_unique<ConfigVariable>();
        variable->type = type;
        variable->readOnly = readOnly;
        variable->saved = saved;
        variable->storage = storage;
        variable->defaultText = defaultText;
        variable->watched = watched;
        variable->commandFlag = type == ConfigVariable::TypeCommand;
        // A watched variable starts out reported as changed.
        variable->changed = watched;
        variable->unbound = false;
        variables.emplace(key, std::move(variable));

        // The default goes in first so that any ini line held for this name, executed below,
        // overrides it.
        ResetVariable(key);
        const auto pending = pendingLines.find(key);
        if (pending != pendingLines.end())
        {
            // Copied before the erase, which destroys the stored string.
            const std::string line = pending->second;
            pendingLines.erase(pending);
            Execute(line);
        }
        return;
    }

    ConfigVariable& variable = *it->second;
    if (!variable.unbound)
        return;
    variable.storage = storage;
    variable.unbound = false;
    variable.changed = variable.watched;
    ResetVariableValue(key, variable.keptText);
}

// Keeps the current value as text so the bound storage may go away. The variable then reads as
// unknown to Execute and is skipped by GetNames, while GetValueText and Save still see the kept
// text.
void Config::UnbindVariable(const std::string& name)
{
    ConfigVariable* variable = FindBound(name);
    if (variable == nullptr)
        return;
    variable->keptText = ValueToText(*variable);
    variable->unbound = true;
}

// Example: the line v_mode 1024x768x32 yields the name v_mode and stores 1024x768x32 in the bound
// string. The name is lowered and handed back through nameOut, which Load uses to hold lines of
// unknown names.
std::uint32_t Config::Execute(const std::string& line, std::string* nameOut)
{
    std::string localName;
    std::string& name = nameOut != nullptr ? *nameOut : localName;
    name.clear();

    std::string copy = line;
    Trim(copy);
    StripLeadingChar(copy, '\\');
    // Pairs of blanks are deleted, not merged: the console and the ini file
    // have always read lines this way.
    EraseAll(copy, "  ");
    if (copy.empty())
        return ExecuteEmpty;

    std::size_t at = 0;
    while (at < copy.size() && (IsBlank(copy[at]) || copy[at] == '\\'))
        ++at;
    const std::size_t nameStart = at;
    while (at < copy.size() && !IsBlank(copy[at]) && copy[at] != '\\')
        ++at;
    name = ToLower(copy.substr(nameStart, at - nameStart));

    ConfigVariable* variable = FindBound(name);
    if (variable == nullptr)
        return ExecuteUnknown;
    // A command takes no value; executing it clears its flag, which is how Update and other
    // readers of GetCommandFlag see that it ran.
    if (variable->type == ConfigVariable::TypeCommand)
    {
        SetCommandFlag(name, false);
        return ExecuteDone;
    }

    std::string value = copy.substr(name.size());
    const auto comment = value.find("\\\\");
    if (comment != std::string::npos)
        value.resize(comment);
    Trim(value);
    // A missing value is reported before a read-only one, so a bare read-only name answers
    // ExecuteNoValue.
    if (value.empty())
        return ExecuteNoValue;
    if (variable->readOnly)
        return ExecuteReadOnly;
    StoreText(*variable, value);
    return ExecuteDone;
}

// Unknown names answer empty text; unbound ones answer the text kept when they were unbound.
std::string Config::GetValueText(std::string_view name) const
{
    const ConfigVariable* variable = Find(name);
    if (variable == nullptr)
        return std::string();
    if (variable->unbound)
        return variable->keptText;
    return ValueToText(*variable);
}

std::string Config::GetDefaultText(std::string_view name) const
{
    const ConfigVariable* variable = Find(name);
    return variable == nullptr ? std::string() : variable->defaultText;
}

// True means idle: commands are registered and reset with the flag set, and Execute clears it.
// Unknown or unbound names answer false.
bool Config::GetCommandFlag(std::string_view name) const
{
    const ConfigVariable* variable = FindBound(name);
    return variable != nullptr && variable->commandFlag;
}

void Config::SetCommandFlag(std::string_view name, bool value)
{
    // Every caller passes a lower-case name, so it is looked up as given.
    const auto it = variables.find(name);
    if (it == variables.end() || it->second->unbound)
        return;
    it->second->commandFlag = value;
}

bool Config::HasChanged(std::string_view name) const
{
    const ConfigVariable* variable = Find(name);
    return variable != nullptr && variable->changed;
}

// Stores the given text instead of the default; unbound variables are left alone.
void Config::ResetVariableValue(const std::string& name, const std::string& text)
{
    ConfigVariable* variable = FindBound(name);
    if (variable != nullptr)
        StoreText(*variable, text);
}

// Also rearms a command's flag to true, so a run that has not been handled yet is dropped.
void Config::ResetVariable(const std::string& name)
{
    ConfigVariable* variable = FindBound(name);
    if (variable == nullptr)
        return;
    StoreText(*variable, variable->defaultText);
    variable->commandFlag = variable->type == ConfigVariable::TypeCommand;
}

// Read-only variables keep their values; unbound ones are skipped inside ResetVariable.
void Config::ResetAll()
{
    for (const auto& [name, variable] : variables)
    {
        if (!variable->readOnly)
            ResetVariable(name);
    }
}

void Config::GetNames(std::vector<std::string>& out) const
{
    out.clear();
    out.reserve(variables.size());
    for (const auto& [name, variable] : variables)
    {
        if (!variable->unbound)
            out.push_back(name);
    }
}

void Config::Update()
{
    // A cleared flag means reset_config was executed; the flag is rearmed and every writable
    // variable goes back to its default.
    if (!GetCommandFlag("reset_config"))
    {
        SetCommandFlag("reset_config", true);
        ResetAll();
    }

    for (const auto& entry : variables)
    {
        ConfigVariable& variable = *entry.second;
        // Only bound, watched variables with storage are compared with the value seen last;
        // changed then stays set until ClearChangedFlags.
        if (variable.unbound || !variable.watched || variable.storage == nullptr)
            continue;
        switch (variable.type)
        {
        case ConfigVariable::TypeUInt:
        {
            const std::uint32_t value = *static_cast<const std::uint32_t*>(variable.storage);
            if (value != variable.lastUIntValue)
            {
                variable.changed = true;
                variable.lastUIntValue = value;
            }
            break;
        }
        case ConfigVariable::TypeFloat:
        {
            const float value = *static_cast<const float*>(variable.storage);
            // A NaN compares false and so never counts as a change.
            if (std::fabs(value - variable.lastFloatValue) > 0.0001f)
            {
                // Steps of 0.0001 or less leave the last value in place, so small steps add up
                // until they exceed it: 1.0 then 1.00005 counts nothing, and a further 1.0002
                // counts.
                variable.changed = true;
                variable.lastFloatValue = value;
            }
            break;
        }
        case ConfigVariable::TypeBool:
        {
            const bool value = *static_cast<const bool*>(variable.storage);
            if (value != variable.lastBoolValue)
            {
                variable.changed = true;
                variable.lastBoolValue = value;
            }
            break;
        }
        case ConfigVariable::TypeString:
        {
            const std::string& value = *static_cast<const std::string*>(variable.storage);
            if (value != variable.lastStringValue)
            {
                variable.changed = true;
                variable.lastStringValue = value;
            }
            break;
        }
        default:
            break;
        }
    }
}

// Clears every variable, watched or not, bound or not.
void Config::ClearChangedFlags()
{
    for (const auto& entry : variables)
        entry.second->changed = false;
}

void Config::Load()
{
    // Defaults go in first, so names the ini leaves out do not keep earlier values; lines held
    // from an earlier load are dropped.
    ResetAll();
    pendingLines.clear();

    std::unique_ptr<FileTextual> text;
    try
    {
        text = files->OpenTextual(iniPath, false, FileTextual::EncodingAnsi);
    }
    catch (const FileError&)
    {
        // No ini file yet: every variable keeps its default.
    }

    if (text)
    {
        // A read error ends the file quietly, keeping the lines applied so far; for an unknown
        // name the first held line wins, since emplace keeps an existing entry.
        try
        {
            std::string line;
            while (text->ReadString(line, true, false))
            {
                std::string name;
                if (Execute(line, &name) == ExecuteUnknown)
                    pendingLines.emplace(name, line);
            }
        }
        catch (const FileError&)
        {
        }
        text.reset();
    }

    // Forced settings are put back to their defaults after the ini, so the creator's mode and
    // fullscreen choice override the file.
    if (forceMode)
        ResetVariable("v_mode");
    if (forceFullscreen)
        ResetVariable("v_fullscreen");
}

// Writes each saved, writable, non-command variable as its name, a space and its value, the form
// Execute reads back, for example v_mode 800x600x32. Unbound ones are written with their kept
// text. A file error is logged, not thrown.
void Config::Save()
{
    try
    {
        std::unique_ptr<FileTextual> text = files->OpenTextual(iniPath, true, FileTextual::EncodingAnsi);
        for (const auto& [name, variable] : variables)
        {
            if (!variable->saved || variable->readOnly || variable->type == ConfigVariable::TypeCommand)
                continue;
            text->WriteString(name + " " + GetValueText(name));
            text->WriteNewLine();
        }
        // Closing commits the file; until then the old ini stays as it was.
        text->Close();
    }
    catch (const FileError& error)
    {
        log->SaveFailed(error);
    }
}

// Reads width, height and bits from text split at the first two x or X; with fewer than two,
// 640x480x16 is returned. Example: 1024x768x32 gives 1024, 768 and 32, while 1024x768 gives 640,
// 480 and 16. Null outputs are skipped.
void ParseVideoMode(const std::string& text, std::uint32_t* width, std::uint32_t* height, std::uint32_t* bits)
{
    std::uint32_t w = 640;
    std::uint32_t h = 480;
    std::uint32_t b = 16;
    const auto first = text.find_first_of("xX");
    const auto second = first == std::string::npos ? std::string::npos : text.find_first_of("xX", first + 1);
    if (second != std::string::npos)
    {
        w = StringToUInt(text.substr(0, first), 10);
        h = StringToUInt(text.substr(first + 1, second - first - 1), 10);
        b = StringToUInt(text.substr(second + 1), 10);
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
    if (bits != nullptr)
        *bits = b;
}

} // namespace OrvaneEngine
