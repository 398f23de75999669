/*
 * Fills a file's details from two sources: the desktop's type lookup gives the type name, and the
 * file's version record gives the rest, converted to QString.
 */
#include "fileinfo/FileVersionInfo.h"

#include "fileinfo/ShellType.h"
#include "versioninfo/VersionResource.h"

void ReadFileVersionInfo(const std::filesystem::path &path, TFileVersionInfo &info)
{
    info = TFileVersionInfo{};
    info.ShellType = ShellTypeName(path);

    const ovel::version::VersionRecord record =
        ovel::version::ReadFileVersionRecord(path.string());
    const auto &fields = ovel::version::VersionFieldTable<QString>;
    // One index walks both tables, so their rows must stand in the same order. A row without a
    // text member is a flag.
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const ovel::version::VersionField<QString> &to = fields[i];
        const ovel::version::VersionRecordField &from = ovel::version::VersionRecordFields[i];
        if (to.text == &TFileVersionInfo::ShellType) // the desktop's name for the type, not the file's
            continue;
        if (to.text)
            info.*to.text = QString::fromStdString(record.*from.text);
        else
            info.*to.flag = record.*from.flag;
    }
}
