#include "ui/ErrorBox.h"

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
} // namespace

QString errorBoxText(const QString &message)
{
    return QString::fromStdString(ovel::base::withFullStop(message.toStdString()));
}

void showErrorBox(const QString &message)
{
    const QString caption = QCoreApplication::applicationName();
    // The messages come from code that knows no Qt, in English; they are
    // translated here, where they are shown, by their English text.
    const QString text = errorBoxText(QCoreApplication::translate("Errors", message.toUtf8().constData()));
    if (recorder()) {
        recorder()(caption, text);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), caption, text);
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
        } catch (const std::exception &e) {
            showErrorBox(QString::fromUtf8(e.what()));
        } catch (...) {
            showErrorBox(QStringLiteral("Unknown error"));
        }
    } catch (...) {
        // The box itself failed (out of memory, say); nothing sensible is left to show.
    }
}

} // namespace ovel
