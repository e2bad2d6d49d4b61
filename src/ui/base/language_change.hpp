#pragma once

class QEvent;

namespace kt {

// The one language switch of the windows. After the text table holds the
// new language, Announce_Language_Change sends QEvent::LanguageChange to
// every window made so far (and, through Qt, to their children); each
// window answers in its changeEvent by rewriting its texts (Modal_Dialog
// and the main window call their Apply_Texts). A window made later writes
// the texts in use when it is made, so no window has to be listed anywhere.
void Announce_Language_Change();

// True for the event Announce_Language_Change sends; false for the
// QEvent::LanguageChange Qt posts by itself when a translator is installed
// or removed, so a switch rewrites each window's texts once.
bool Is_Language_Change(const QEvent* event);

}  // namespace kt
