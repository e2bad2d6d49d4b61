#pragma once

#include <QString>

#include <memory>

class QTranslator;

namespace kt {

// Qt's own texts (the buttons of message boxes and standard dialogs) in the
// language of the program's texts, from the translations installed with Qt.
class Qt_Translations {
public:
    Qt_Translations();
    ~Qt_Translations();
    Qt_Translations(const Qt_Translations&) = delete;
    Qt_Translations& operator=(const Qt_Translations&) = delete;

    // The Qt locale of one of the program's language names ("Deutsch" ->
    // "de"); empty for English and for names Qt has no translations for.
    static QString Locale_Of(const QString& language);

    // Replaces the translations in use by those of `language`. English, a
    // language Qt has no translations for, or translations that are not
    // installed leave Qt's English texts. True when translations are in use.
    bool Use(const QString& language);

    // The locale whose translations are in use; empty for English.
    QString Locale_In_Use() const { return locale_in_use_; }

private:
    std::unique_ptr<QTranslator> translator_;
    QString locale_in_use_;
};

}  // namespace kt
