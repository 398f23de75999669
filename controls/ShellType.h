#pragma once

#include <QString>

// The file's type name as the desktop shows it: the description of its MIME
// type from the shared MIME database, in the user's language, at most 80
// characters. Empty for a path that does not exist. A damaged MIME cache
// cannot crash it: Qt is then sent to the XML definitions instead.
QString ShellTypeName(const QString &path);
