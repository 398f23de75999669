#include "app/WindowWiring.h"

#include "about/AboutForm.h"
#include "base/Contact.h"
#include "base/Product.h"
#include "shell/MainForm.h"
#include "ui/Utf8Text.h"

#include <QCoreApplication>
#include <QListWidget>

#include <filesystem>
#include <string>

void wireWindows(TfrmMain &host)
{
    const QString productName = fromUtf8(ovel::base::ProductName);
    QCoreApplication::setApplicationName(productName);
    host.setWindowTitle(productName);
    host.setTitleCaption(QStringLiteral("Ovel - Tamrisk"));

    // Given to the dialog when the host builds it, which a later start does
    // only once the user asks for it.
    host.AboutForm.configure([](TqvAboutForm &about) {
        about.lbCredits->addItem(
            QCoreApplication::translate("TqvAboutForm", std::string(ovel::contact::CreditsEntry).c_str()));
        about.lbCredits->clearSelection();
        about.setMailTo(fromUtf8(ovel::contact::mailToAddress()));
        about.setHomePageTXT(fromUtf8(ovel::contact::HomePage));
        about.setURLHomePage(fromUtf8(ovel::contact::homePageUrl()));
        about.setURLPayment(fromUtf8(ovel::contact::paymentUrl()));
    });
}

void showAboutOnFirstStart(TfrmMain &host)
{
    // No settings file yet: this is the first start, so introduce ourselves.
    std::error_code error;
    if (!std::filesystem::exists(host.settingsPath(), error))
        host.actAboutExecute();
}
