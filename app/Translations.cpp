#include "app/Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTranslator>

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
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(catalogue))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
        return;
    }
}
