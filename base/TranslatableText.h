#pragma once

// Marks an English text that the window shows in the user's language, for
// the translators' tools (scripts/update-translations.sh reads this macro as
// Qt's QT_TRANSLATE_NOOP). Code without Qt keeps and prints the English
// text; the window looks it up by context and text where it shows it.
#define OVEL_TRANSLATABLE(context, text) text
