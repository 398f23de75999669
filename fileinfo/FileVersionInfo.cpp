#include "fileinfo/FileVersionInfo.h"

#include "fileinfo/ShellType.h"
#include "versioninfo/VersionResource.h"

namespace {

constexpr bool tablesMatch()
{
    const auto &record = ovel::version::VersionRecordFields;
    if (std::size(record) != std::size(TFileVersionInfoFields))
        return false;
    for (std::size_t i = 0; i < std::size(record); ++i) {
        const TFileVersionInfoField &field = TFileVersionInfoFields[i];
        if (field.name != record[i].name || !field.text != !record[i].text || !field.flag != !record[i].flag)
            return false;
    }
    return true;
}
static_assert(tablesMatch(), "TFileVersionInfoFields must list VersionRecordFields' fields in their order");

} // namespace

void ReadFileVersionInfo(const std::filesystem::path &path, TFileVersionInfo &info)
{
    info = TFileVersionInfo{};
    info.ShellType = ShellTypeName(path);

    const ovel::version::VersionRecord record =
        ovel::version::ReadFileVersionRecord(path.string());
    for (std::size_t i = 0; i < std::size(TFileVersionInfoFields); ++i) {
        const TFileVersionInfoField &to = TFileVersionInfoFields[i];
        const ovel::version::VersionRecordField &from = ovel::version::VersionRecordFields[i];
        if (to.text == &TFileVersionInfo::ShellType) // the desktop's name for the type, not the file's
            continue;
        if (to.text)
            info.*to.text = QString::fromStdString(record.*from.text);
        else
            info.*to.flag = record.*from.flag;
    }
}
