/*
 * Keeps at most one Qt translation in the application. The old one goes before the new one is
 * tried, so a failed load leaves Qt's built-in English texts.
 */
#include "kit/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace quillo::kit {

namespace {

// The application owns the translator; the QPointer turns null when it is deleted, so a later call
// cannot delete it twice.
QPointer<QTranslator>& installed() {
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

bool installQtTranslations(Language language) {
    if (QTranslator* old = installed()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    if (language == Language::English) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString name = QStringLiteral("qtbase_") + QLatin1String(isoName(language));
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed() = translator;
    return true;
}

} // namespace quillo::kit
