// Help files handed to the desktop, with the program that opens them replaced by the test.
#include "kit/ui_services.h"
#include "select/help_viewer.h"
#include "select_helpers.h"

#include <QTest>

using namespace quillo;
using namespace quillo::select;
using namespace quillo::testing;

// Two hooks stand in for the desktop: the opener, which gets the file's URL, and the message
// handler, which gets the warnings. They record into the members below, and the tests compare
// those records with what openHelpFile returned. Qt Test runs init and cleanup around each test
// and each data row, so no record is carried over to the next row.
class HelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_opened.clear();
        m_warnings.clear();
        // The answer tells openHelpFile whether a program took the file; each row sets it through
        // m_taken.
        setHelpOpener([this](const QUrl& url) {
            m_opened.append(url);
            return m_taken;
        });
        kit::setMessageHandler([this](kit::MessageKind kind, const QString& caption,
                                      const QString& text) {
            m_warnings.append(QStringList{kind == kit::MessageKind::Warning ? "warning" : "other",
                                          caption, text});
            return true;
        });
    }
    // Both hooks hold a pointer to this object, so they are taken out again before it can go away.
    void cleanup() {
        setHelpOpener({});
        kit::setMessageHandler({});
    }

    void handedOverOrWarned_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("handed");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("warning"); // after the path and a line break; "" for none
        QTest::newRow("a program takes it") << true << true << true << Language::English << ""
                                            << "";
        QTest::newRow("no program takes it")
            << true << false << false << Language::English << "Error"
            << "No program could open this help file.";
        QTest::newRow("no program takes it, in German")
            << true << false << false << Language::German << "Fehler"
            << "Kein Programm konnte diese Hilfedatei öffnen.";
        // The opener would say yes here, so the warning can come only from the missing file.
        QTest::newRow("the file is gone") << false << true << false << Language::English << "Error"
                                          << "The file cannot be found.";
        QTest::newRow("the file is gone, in French")
            << false << true << false << Language::French << "Erreur"
            << "Le fichier est introuvable.";
    }
    void handedOverOrWarned() {
        QFETCH(bool, exists);
        QFETCH(bool, taken);
        QFETCH(bool, handed);
        QFETCH(Language, language);
        QFETCH(QString, caption);
        QFETCH(QString, warning);
        TempDir tmp;
        const QString path = QString::fromStdString(tmp.path("Some Help.HLP"));
        // The path is made in either case, but the file is written only for rows in which it
        // exists.
        if (exists) tmp.write("Some Help.HLP", helpTitled("Some Help"));
        m_taken = taken;
        QCOMPARE(openHelpFile(nullptr, path, Texts(language)), handed);
        // A missing file must be noticed before the opener is asked, so nothing is recorded for
        // it.
        QCOMPARE(m_opened, exists ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>{});
        // The space and the capitals of the name must survive the way into a URL and back.
        // value(0) gives an empty URL when nothing was recorded.
        QCOMPARE(m_opened.value(0).toLocalFile(), exists ? path : QString());
        if (warning.isEmpty())
            QCOMPARE(m_warnings, QList<QStringList>{});
        else
            QCOMPARE(m_warnings,
                     (QList<QStringList>{{"warning", caption, path + "\r\n" + warning}}));
    }

    // setHelpOpener returns the opener it replaces. The first call hands back the one from init,
    // the second the empty one set just before, and the test's own opener is in place again.
    void openerCanBeRestored() {
        const UrlOpener mine = setHelpOpener({});
        QVERIFY(mine);
        QVERIFY(!setHelpOpener(mine));
    }

private:
    QList<QUrl> m_opened;
    QList<QStringList> m_warnings;
    bool m_taken = true;
};

QTEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
