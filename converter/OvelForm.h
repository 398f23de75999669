#pragma once

#include "engine/Engine.h"

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;
class TdpNumSpinEdit;
class TListingCopy;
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
    TListingCopy *listingCopy; // double-click, Ctrl+C and the listing's right-click menu

    // Rewrites the listing from the three inputs. Throws the engine's
    // overflow error, with the listing left empty.
    void Recalculate();

    // The choice of unit system, a submenu of the host's File menu and of
    // its right-click menu: one checkable item per system, in UnitSystems
    // order, of which one is checked.
    QMenu *miUnits = nullptr;
    QActionGroup *agUnits = nullptr;
    std::array<QAction *, ovel::engine::UnitSystemCount> actUnits{};

    // The system the selector and the listing show, kept in the settings
    // file under "Units" once the user has chosen one; binary until then.
    ovel::engine::UnitSystem PrefsUnitSystem() const { return m_unitSystem; }
    // Shows another system. A quantity in the field is taken over into the
    // same unit (the same row) of the new system, with enough digits to be
    // exactly the value converted, and the status bar says what it is there;
    // an empty field, zero or text that is no number stays as it is. A
    // quantity whose listing would overflow in the new system throws the
    // engine's overflow error and changes nothing.
    void setPrefsUnitSystem(ovel::engine::UnitSystem system);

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
    void BuildValueEditor();
    void readLocaleSeparators();
    void AttachUnitMenu();
    void LoadUnitSystem();
    // The selector's texts and the checked menu item, from m_unitSystem.
    void showUnitSystem();
    // Back to the host's usual status text, once the user changes the
    // quantity after a switch of system.
    void restoreStatusText();
    // Says in the status line why the field's text gives no listing (not a
    // number here, or out of range), and brings the usual text back once
    // it gives one again.
    void noteValueProblem();
    // Lines that fit keep to the listing's right edge; a wider one makes the
    // listing as wide as it, scrolling sideways, shown from its right end.
    void fitListingWidth();
    // Puts the last listing in the listing, each fixed row that its width
    // cannot hold in the general format; changed when the listing itself
    // is new, so that a mere resize keeps the caret where the rows stay.
    void showListing(bool changed);
    // The value text of the field, in unit `unit` of system from, as the
    // text of the same quantity in that unit of system to.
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
    ovel::engine::UnitSystem m_unitSystem = ovel::engine::UnitSystem::Binary;
    bool m_switchNoted = false;
    bool m_problemNoted = false;
    // The last listing, and the same in the general format where it was
    // fixed (else empty): rows too wide for the listing are taken from it.
    std::vector<std::string> m_lines;
    std::vector<std::string> m_narrowLines;
};
