#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QDateTime;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QUrl;
class TdpStringListArray;
class TqvLinkLabel;
struct TFileVersionInfo;

// The About dialog: product name, logo, contact links, and the payment,
// version and credits pages, in English (Language 0), Swedish (1) or German (2).
// The host creates it once, hidden, and shows it modally with exec().
class TqvAboutForm : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString MailTo READ MailTo WRITE setMailTo)
    Q_PROPERTY(QString URLPayment READ URLPayment WRITE setURLPayment)
    Q_PROPERTY(QString URLHomePage READ URLHomePage WRITE setURLHomePage)
    Q_PROPERTY(QString HomePageTXT READ HomePageTXT WRITE setHomePageTXT)
    Q_PROPERTY(int Language READ Language WRITE setLanguage)

public:
    // Hands an address to the system; false when the system refuses it.
    using UrlOpener = std::function<bool(const QUrl &)>;

    explicit TqvAboutForm(QWidget *parent = nullptr);
    ~TqvAboutForm() override;

    // The full "mailto:" address the mail link opens. The link's caption
    // stays the contact address it was designed with.
    QString MailTo() const { return m_mailTo; }
    void setMailTo(const QString &address) { m_mailTo = address; }

    QString URLPayment() const { return m_urlPayment; }
    void setURLPayment(const QString &address) { m_urlPayment = address; }

    QString URLHomePage() const { return m_urlHomePage; }
    void setURLHomePage(const QString &address) { m_urlHomePage = address; }

    // Also the caption of the home-page link.
    QString HomePageTXT() const { return m_homePageTXT; }
    void setHomePageTXT(const QString &text);

    // 0 = English, 1 = Swedish (2..5 fall back to English). Applies the
    // captions at once; any other value throws std::out_of_range.
    int Language() const { return m_language; }
    void setLanguage(int language);

    // Replaces QDesktopServices::openUrl, so tests can record the addresses
    // instead of starting a browser; an empty function restores it.
    void setUrlOpener(UrlOpener opener);

    // Fills the version page and the product and copyright lines for the
    // executable at exePath from its version record and last-write time.
    void ShowVersionInfo(const QString &exePath, const TFileVersionInfo &info, const QDateTime &lastWrite);

    QWidget *pnPelmarGB;
    QLabel *lbProjectName;
    QLabel *imLogo;
    TqvLinkLabel *lbMailTo;
    TqvLinkLabel *lbURLHomePage;
    QLabel *lbCopyright;
    QFrame *pnText;
    QTabWidget *pcAbout;
    QWidget *tsPayment;
    QWidget *tsVersion;
    QWidget *tsCredits;
    QGroupBox *gbPayment;
    QLabel *lbPayment;
    QGroupBox *gbVersion;
    QLabel *lblEXE;
    QLabel *lblVersionEXE;
    QLabel *lblDateEXE;
    QGroupBox *gbCredits;
    QLabel *lblCredits;
    // Hidden and sorted; the tool adds its credits entries here.
    QListWidget *lbCredits;
    QPushButton *btPay;
    QPushButton *btClose;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void btPayClick();
    void lbURLHomePageClick();
    void lbMailToClick();
    void lbMailToMouseEnter();
    void lbMailToMouseLeave();
    void lbCreditsClick();

private:
    void createControls();
    void createBrandPanel();
    void createTextPanel();
    void nameControls();
    void connectSignals();
    void FormCreate();
    void SetUpColours();
    void ShowVersionInfo();
    void BuildLanguageTable();
    void FormShow();
    // Puts the dialog, frame included, in the middle of the main window's
    // frame; nothing without a visible main window.
    void centreOnMainWindow();
    void BrowseURL(const QString &address);

    QString m_mailTo;
    QString m_urlPayment;
    QString m_urlHomePage;
    QString m_homePageTXT;
    int m_language = 0;
    std::unique_ptr<TdpStringListArray> m_languages;
    UrlOpener m_openUrl;
};
