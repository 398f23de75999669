#pragma once

#include "converter/Engine.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;
class TdpNumSpinEdit;
class TfrmMain;

// The converter tool. The form itself is never shown: its panel pnlMain is
// moved into the host window at creation, and everything it lists derives
// from three inputs (value text, unit, format) through the engine.
class TfrmOvel : public QWidget
{
    Q_OBJECT

public:
    // The size the converter gives its host: its width, and its full height
    // (outer, frame included) when not slim.
    static constexpr int HostWidth = 355;
    static constexpr int HostFullHeight = 390;

    // Creates the form and attaches it to host; the host must outlive it.
    explicit TfrmOvel(TfrmMain *host);
    ~TfrmOvel() override;

    QWidget *pnlMain;
    QWidget *pnInput;
    QWidget *pnTop;
    QPushButton *btClear;
    TdpNumSpinEdit *nseValue = nullptr;
    QComboBox *cbDenomination;
    QLabel *lbUnit; // never shown: names the unit selector for screen readers
    QCheckBox *cxFixDec;
    QLabel *lbFixDec;
    QTextEdit *meResult;

    // On the first start (no settings file yet) shows the About dialog
    // modally and returns once it is closed; start-up calls it before it
    // shows the host.
    void ShowAboutOnFirstStart();

    // Rewrites the listing from the three inputs. Throws the engine's
    // overflow error, with the listing left empty.
    void Recalculate();

    // The separators the next Recalculate uses: the user's, read at start
    // and again whenever the system announces a change of its settings.
    const ovel::engine::Separators &Separators() const { return m_separators; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The application hands a change of the user's settings to every
    // top-level widget, this never-shown form included.
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void connectSignals();
    void AttachToHost();
    void ConfigureAbout();
    void BuildValueEditor();
    void readLocaleSeparators();
    // The listing's own face, set once, before it first shows anything.
    void useListingFont();

    void nseValueOonChange(QObject *sender);
    void cbDenominationChange();
    void cxFixDecClick();
    void lbFixDecClick();
    void btClearClick();
    void pnlMainResize();
    void OonAfterFileDrop(QObject *sender);

    TfrmMain *m_host;
    bool m_listingFontSet = false;
    bool m_fixDecDoubleClick = false;
    ovel::engine::Separators m_separators;
};
