#pragma once

#include <QAccessible>

// Installs a factory of accessible interfaces the first time it is asked
// for, and never again: Qt asks every installed factory in turn, so one
// installed twice would answer twice.
template <QAccessible::InterfaceFactory Factory>
void installAccessibleFactoryOnce()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}
