#include "app/Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool install(const QString &catalogue)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(catalogue)) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

} // namespace

void installTranslations()
{
    // The user's languages in order of preference (LANGUAGE, then LC_ALL,
    // LC_MESSAGES, LANG): the first that is English, or that has a catalogue,
    // wins. The catalogues are resources, so asking costs no file access.
    for (const QString &name : QLocale::system().uiLanguages()) {
        const QString language = name.section(QLatin1Char('-'), 0, 0);
        if (language == QLatin1String("en"))
            return;
        const QString catalogue = QStringLiteral(":/translations/ovel_%1.qm").arg(language);
        if (!QFile::exists(catalogue))
            continue;
        // Qt's own texts (key names in shortcuts, standard buttons) from the
        // catalogue Debian ships for this language, when it is installed;
        // ours is installed after it, so that it is asked first and can fill
        // in what Qt's lacks.
        install(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qt_%1.qm").arg(language));
        install(catalogue);
        return;
    }
}
