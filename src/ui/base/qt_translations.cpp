#include "ui/base/qt_translations.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kt {

Qt_Translations::Qt_Translations() = default;

Qt_Translations::~Qt_Translations() {
    if (translator_ != nullptr) QCoreApplication::removeTranslator(translator_.get());
}

QString Qt_Translations::Locale_Of(const QString& language) {
    // The names of the shipped language files; compared without regard to
    // letter case, as the language files' names are.
    static const struct {
        const char* language;
        const char* locale;
    } known[] = {
        {"Deutsch", "de"},
        {"Francais", "fr"},
        {"Italiano", "it"},
        {"Espanol", "es"},
    };
    for (const auto& entry : known)
        if (language.compare(QLatin1String(entry.language), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(entry.locale);
    return {};
}

bool Qt_Translations::Use(const QString& language) {
    if (translator_ != nullptr) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    locale_in_use_.clear();

    const QString locale = Locale_Of(language);
    if (locale.isEmpty()) return false;
    auto translator = std::make_unique<QTranslator>();
    // "qt_<locale>" gathers the translations of every Qt module.
    if (!translator->load(QLocale(locale), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return false;
    }
    translator_ = std::move(translator);
    locale_in_use_ = locale;
    return true;
}

}  // namespace kt
