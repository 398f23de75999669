/*
 * Fills a TFileVersionInfo for Qt code from two sources: the type name from ShellTypeName() and
 * the other fields from the version record of the same path. The record's std::string texts become
 * QString, and its flags are copied as they are.
 */
#include "controls/FileVersionInfo.h"

#include "controls/ShellType.h"
#include "controls/VersionResource.h"

void ReadFileVersionInfo(const std::filesystem::path &path, TFileVersionInfo &info)
{
    // The reset must come before the first assignment; it clears whatever an earlier use of info
    // left behind.
    info = TFileVersionInfo{};
    info.ShellType = ShellTypeName(path);

    const ovel::version::VersionRecord record =
        ovel::version::ReadFileVersionRecord(path.string());
    // QString::fromStdString reads the bytes as UTF-8, so the record's texts have to be in that
    // encoding.
    auto text = [](const std::string &s) { return QString::fromStdString(s); };
    info.CompanyName = text(record.CompanyName);
    info.FileDescription = text(record.FileDescription);
    info.FileVersion = text(record.FileVersion);
    info.InternalName = text(record.InternalName);
    info.LegalCopyright = text(record.LegalCopyright);
    info.LegalTrademarks = text(record.LegalTrademarks);
    info.OriginalFilename = text(record.OriginalFilename);
    info.ProductName = text(record.ProductName);
    info.ProductVersion = text(record.ProductVersion);
    info.Comments = text(record.Comments);
    info.SpecialBuild = text(record.SpecialBuild);
    info.PrivateBuild = text(record.PrivateBuild);
    info.FileType = text(record.FileType);
    info.IsDebug = record.IsDebug;
    info.IsPreRelease = record.IsPreRelease;
    info.IsSpecialBuild = record.IsSpecialBuild;
    info.IsPrivateBuild = record.IsPrivateBuild;
    info.IsPatched = record.IsPatched;
    info.IsInfoInferred = record.IsInfoInferred;
}
