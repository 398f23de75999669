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
    const QString text = errorBoxText(message);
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
