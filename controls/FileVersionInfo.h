#pragma once

#include <QString>

#include <filesystem>

// What a file says about itself: its type name and its version resource.
struct TFileVersionInfo
{
    QString ShellType;
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString OriginalFilename;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    QString SpecialBuild;
    QString PrivateBuild;
    QString FileType;
    bool IsDebug = false;
    bool IsPreRelease = false;
    bool IsSpecialBuild = false;
    bool IsPrivateBuild = false;
    bool IsPatched = false;
    bool IsInfoInferred = false;
};

// Clears info, then fills it as far as the file at path (bytes, any
// encoding) allows. Never throws for a missing, unreadable or malformed
// file: those fields simply stay empty.
void ReadFileVersionInfo(const std::filesystem::path &path, TFileVersionInfo &info);
