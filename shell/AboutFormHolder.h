#pragma once

#include <QPointer>

#include <functional>
#include <vector>

class QWidget;
class TqvAboutForm;

// The host's About dialog, built the first time anyone asks for it rather
// than with the host: most runs never open it, and building it (its pictures,
// four more faces, the executable's version record and type name) was the
// largest part of start-up. It reads like a pointer to the dialog.
class TAboutFormHolder
{
public:
    // The dialog will be a child of owner, and dies with it.
    explicit TAboutFormHolder(QWidget *owner) : m_owner(owner) {}
    TAboutFormHolder(const TAboutFormHolder &) = delete;
    TAboutFormHolder &operator=(const TAboutFormHolder &) = delete;

    // The dialog. The first call builds it, hidden, and applies every step
    // given to configure() so far, in the order given. Never null.
    TqvAboutForm *get();
    TqvAboutForm *operator->() { return get(); }
    operator TqvAboutForm *() { return get(); }

    // Applies step to the dialog: at once if it is built, else as part of
    // building it.
    void configure(std::function<void(TqvAboutForm &)> step);

private:
    QWidget *m_owner;
    QPointer<TqvAboutForm> m_form;
    std::vector<std::function<void(TqvAboutForm &)>> m_steps;
};
