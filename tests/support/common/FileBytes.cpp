/*
 * Reads whole files in binary mode, so no newline translation alters them, and writes byte strings
 * after creating any missing parent folders.
 */
#include "tests/support/common/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace corvellan::test
{

std::optional<std::string> ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path)
{
    auto text = ReadFileText(path);
    if (!text)
        return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    auto parent = std::filesystem::path(path).parent_path();
    // An error in making the folders is not returned; the open below then fails and gives false.
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state after the write tells whether all the bytes were written.
    return static_cast<bool>(out);
}

} // namespace corvellan::test
