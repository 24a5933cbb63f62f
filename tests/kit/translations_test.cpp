// Qt's own texts in the run's language: the buttons of a message box.
#include "kit/translations.h"

#include <QAbstractButton>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTest>

using namespace quillo;

namespace {

// Strips the '&' that marks a button's shortcut key, so that the tables can hold plain words.
// `which` must be one of the buttons the box was made with, since QMessageBox::button() gives null
// for others.
QString shownText(const QMessageBox& box, QMessageBox::StandardButton which) {
    return box.button(which)->text().remove(u'&');
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void messageBoxButtonsAreInTheLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        // German first: a later language must replace the translation installed before it.
        QTest::newRow("German") << Language::German << "Ja"
                                << "Nein";
        QTest::newRow("French") << Language::French << "Oui"
                                << "Non";
        QTest::newRow("Spanish") << Language::Spanish << "Sí"
                                 << "No";
        // English comes last, so the Spanish texts must give way again. Only "Yes" can show this,
        // as "No" reads the same in both languages.
        QTest::newRow("English") << Language::English << "Yes"
                                 << "No";
    }
    void messageBoxButtonsAreInTheLanguage() {
        QFETCH(Language, language);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        // Qt's source texts are English, so that row needs no file. For the others the skip ends
        // the current row only, and the remaining languages still run.
        if (language != Language::English) {
            const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                 QStringLiteral("/qtbase_") + QLatin1String(isoName(language)) +
                                 QStringLiteral(".qm");
            if (!QFile::exists(file))
                QSKIP(qPrintable(file + QStringLiteral(" is not installed (Debian package "
                                                       "qt6-translations-l10n)")));
        }
        QVERIFY(kit::installQtTranslations(language));
        // Made after the translation is installed, because a box takes its button texts when the
        // buttons are created.
        QMessageBox box(QMessageBox::Question, QStringLiteral("caption"), QStringLiteral("text"),
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(shownText(box, QMessageBox::Yes), yes);
        QCOMPARE(shownText(box, QMessageBox::No), no);
    }
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
