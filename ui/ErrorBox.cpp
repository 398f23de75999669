#include "ui/ErrorBox.h"

#include "base/ComposedMessage.h"
#include "base/Messages.h"

#include <QApplication>
#include <QMessageBox>

#include <stdexcept>

namespace ovel {

namespace {
ErrorBoxRecorder &recorder()
{
    static ErrorBoxRecorder instance;
    return instance;
}
// The box's text from the message's English pattern(s): translated first,
// then the arguments put in, so that a translation may place them anywhere.
QString translatedText(const std::vector<base::ComposedMessage> &lines)
{
    std::vector<std::string> texts;
    for (const base::ComposedMessage &line : lines) {
        const QString pattern = QCoreApplication::translate("Errors", std::string(line.pattern).c_str());
        texts.push_back(base::composed(pattern.toStdString(), line.arguments));
    }
    return QString::fromStdString(base::joinedLines(texts));
}

void showText(const QString &text)
{
    const QString caption = QCoreApplication::applicationName();
    if (recorder()) {
        recorder()(caption, text);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), caption, text);
}

} // namespace

QString errorBoxText(const QString &message)
{
    return QString::fromStdString(ovel::base::withFullStop(message.toStdString()));
}

void showErrorBox(const QString &message)
{
    // The messages come from code that knows no Qt, in English; they are
    // translated here, where they are shown, by their English text.
    showText(errorBoxText(QCoreApplication::translate("Errors", message.toUtf8().constData())));
}

void setErrorBoxRecorder(ErrorBoxRecorder newRecorder)
{
    recorder() = std::move(newRecorder);
}

void showCurrentException() noexcept
{
    try {
        try {
            throw;
        } catch (const base::ComposedError &e) {
            showText(errorBoxText(translatedText(e.lines())));
        } catch (const std::exception &e) {
            showErrorBox(QString::fromUtf8(e.what()));
        } catch (...) {
            showErrorBox(QStringLiteral(QT_TRANSLATE_NOOP("Errors", "Unknown error")));
        }
    } catch (...) {
        // The box itself failed (out of memory, say); nothing sensible is left to show.
    }
}

} // namespace ovel
