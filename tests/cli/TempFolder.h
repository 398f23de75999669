/*
 * Gives a test its own folder for as long as the object lives: the constructor creates it, file()
 * fills it with files of a chosen size, and the destructor deletes it with its content.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovel-test-XXXXXX").string();
        // mkdtemp() writes the unique name over the six X characters, so it needs pattern's own
        // writable buffer.
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }

    std::string file(const std::string &name, std::size_t size) const
    {
        const std::filesystem::path path = path_ / name;
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return path.string();
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};
