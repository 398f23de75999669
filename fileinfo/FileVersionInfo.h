#pragma once

#include <QString>

#include <filesystem>
#include <string_view>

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

// Every field of TFileVersionInfo in declaration order, with its name: the
// same order and names as ovel::version::VersionRecordFields (checked where
// a record is copied through both); exactly one of text and flag is set.
struct TFileVersionInfoField
{
    std::string_view name;
    QString TFileVersionInfo::*text;
    bool TFileVersionInfo::*flag;
};

inline constexpr TFileVersionInfoField TFileVersionInfoFields[] = {
    {"ShellType", &TFileVersionInfo::ShellType, nullptr},
    {"CompanyName", &TFileVersionInfo::CompanyName, nullptr},
    {"FileDescription", &TFileVersionInfo::FileDescription, nullptr},
    {"FileVersion", &TFileVersionInfo::FileVersion, nullptr},
    {"InternalName", &TFileVersionInfo::InternalName, nullptr},
    {"LegalCopyright", &TFileVersionInfo::LegalCopyright, nullptr},
    {"LegalTrademarks", &TFileVersionInfo::LegalTrademarks, nullptr},
    {"OriginalFilename", &TFileVersionInfo::OriginalFilename, nullptr},
    {"ProductName", &TFileVersionInfo::ProductName, nullptr},
    {"ProductVersion", &TFileVersionInfo::ProductVersion, nullptr},
    {"Comments", &TFileVersionInfo::Comments, nullptr},
    {"SpecialBuild", &TFileVersionInfo::SpecialBuild, nullptr},
    {"PrivateBuild", &TFileVersionInfo::PrivateBuild, nullptr},
    {"FileType", &TFileVersionInfo::FileType, nullptr},
    {"IsDebug", nullptr, &TFileVersionInfo::IsDebug},
    {"IsPreRelease", nullptr, &TFileVersionInfo::IsPreRelease},
    {"IsSpecialBuild", nullptr, &TFileVersionInfo::IsSpecialBuild},
    {"IsPrivateBuild", nullptr, &TFileVersionInfo::IsPrivateBuild},
    {"IsPatched", nullptr, &TFileVersionInfo::IsPatched},
    {"IsInfoInferred", nullptr, &TFileVersionInfo::IsInfoInferred},
};

// Clears info, then fills it as far as the file at path (bytes, any
// encoding) allows. Never throws for a missing, unreadable or malformed
// file: those fields simply stay empty.
void ReadFileVersionInfo(const std::filesystem::path &path, TFileVersionInfo &info);
