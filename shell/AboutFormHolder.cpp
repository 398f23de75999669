/*
 * Creates the dialog on demand and keeps each step even once applied, so that get() can replay
 * them all if the dialog was deleted and m_form became null.
 */
#include "shell/AboutFormHolder.h"

#include "about/AboutForm.h"

#include <utility>

TqvAboutForm *TAboutFormHolder::get()
{
    if (!m_form) {
        m_form = new TqvAboutForm(m_owner);
        for (const auto &step : m_steps)
            step(*m_form);
    }
    return m_form;
}

void TAboutFormHolder::configure(std::function<void(TqvAboutForm &)> step)
{
    if (m_form)
        step(*m_form);
    m_steps.push_back(std::move(step));
}
