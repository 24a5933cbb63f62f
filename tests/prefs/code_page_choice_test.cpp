// The code page list of the Files page: what it offers and shows, its label in each language,
// and what a choice stores and sets off.
#include "prefs/code_page_choice.h"
#include "prefs/preferences_dialog.h"
#include "prefs_fixture.h"
#include "settings/settings_keys.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace quillo;
using namespace quillo::testing;

namespace {

struct Shown {
    QStringList items;
    QString current, label;
    bool enabled = false;
};

/// Opens the dialog on `ctx`, reads the Files page's list, runs `inside` on it, presses OK.
Shown visitCodePages(PrefsContext& ctx, const std::function<void(QComboBox*)>& inside = {}) {
    Shown shown;
    answerPreferences([&](QWidget* dialog) {
        QWidget* page = showPage(dialog, "FILES");
        auto* combo = page ? page->findChild<QComboBox*>(QStringLiteral("codePage")) : nullptr;
        auto* label = page ? page->findChild<QLabel*>(QStringLiteral("codePageLabel")) : nullptr;
        if (combo && label) {
            for (int i = 0; i < combo->count(); ++i)
                shown.items << combo->itemText(i);
            shown.current = combo->currentText();
            shown.enabled = combo->isEnabled();
            shown.label = label->text();
            if (inside) inside(combo);
        }
        dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    showPreferences(nullptr, ctx);
    return shown;
}

} // namespace

class CodePageChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fx = std::make_unique<PrefsFixture>(); }
    void cleanup() { m_fx.reset(); }

    void listsTheCodePagesAndShowsTheGuidesOwn_data() {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("current");
        QTest::newRow("default") << 437 << "437 (United States)";
        QTest::newRow("Cyrillic") << 866 << "866 (Cyrillic)";
        QTest::newRow("Turkish") << 857 << "857 (Turkish)";
    }
    void listsTheCodePagesAndShowsTheGuidesOwn() {
        QFETCH(int, codePage);
        QFETCH(QString, current);
        PrefsContext ctx = m_fx->context();
        ctx.guidePath = "/guides/a.ng";
        ctx.codePage = codePage;
        const Shown shown = visitCodePages(ctx);
        QCOMPARE(shown.items,
                 QStringList({"437 (United States)", "850 (Western Europe)", "852 (Central Europe)",
                              "857 (Turkish)", "860 (Portuguese)", "863 (Canadian French)",
                              "865 (Nordic)", "866 (Cyrillic)"}));
        QCOMPARE(shown.current, current);
        QVERIFY(shown.enabled);
        QCOMPARE(ctx.codePage, codePage);
    }

    void theLabelIsInTheRunsLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("label");
        QTest::newRow("English") << Language::English << "Code page";
        QTest::newRow("French") << Language::French << "Page de code";
        QTest::newRow("German") << Language::German << "Codepage";
        QTest::newRow("Spanish") << Language::Spanish << "Página de códigos";
    }
    void theLabelIsInTheRunsLanguage() {
        QFETCH(Language, language);
        QFETCH(QString, label);
        PrefsContext ctx = m_fx->context(language);
        QCOMPARE(visitCodePages(ctx).label, label);
    }

    void withoutAGuideTheListIsDisabledAndStoresNothing() {
        PrefsContext ctx = m_fx->context();
        int rereads = 0;
        ctx.rereadGuide = [&rereads] { ++rereads; };
        const Shown shown =
            visitCodePages(ctx, [](QComboBox* combo) { combo->setCurrentIndex(7); });
        QVERIFY(!shown.enabled);
        QCOMPARE(shown.current, QStringLiteral("437 (United States)"));
        QCOMPARE(rereads, 0);
        QVERIFY(!m_fx->settingsLines().join('\n').contains(QStringLiteral("Code pages")));
    }

    void aChoiceIsStoredForTheGuideAtOnceAndTheGuideReadAgain() {
        m_fx->writeSettings("[Code pages]\n/guides/other.ng=852\n");
        PrefsContext ctx = m_fx->context();
        ctx.guidePath = "/guides/Russian.NG";
        // The lines of the section (the Brushes page adds its key to the file when it opens).
        const auto guideLines = [this] {
            return m_fx->settingsLines().filter(QStringLiteral("/guides/"));
        };
        QStringList linesAtReread;
        int codePageAtReread = 0;
        ctx.rereadGuide = [&] {
            linesAtReread << guideLines().join('|');
            codePageAtReread = ctx.codePage;
        };
        QStringList linesAfterFirst;
        visitCodePages(ctx, [&](QComboBox* combo) {
            combo->setCurrentIndex(combo->findData(866));
            linesAfterFirst = guideLines();
            combo->setCurrentIndex(combo->findData(866)); // no change: nothing happens
            combo->setCurrentIndex(0);
        });
        QCOMPARE(linesAfterFirst, QStringList({"/guides/other.ng=852", "/guides/Russian.NG=866"}));
        QCOMPARE(m_fx->settingsLines().first(), QStringLiteral("[Code pages]"));
        // The guide is read again after each store, with the code page just stored.
        QCOMPARE(linesAtReread, QStringList({"/guides/other.ng=852|/guides/Russian.NG=866",
                                             "/guides/other.ng=852|/guides/Russian.NG=437"}));
        QCOMPARE(codePageAtReread, 437);
        QCOMPARE(ctx.codePage, 437);
        QCOMPARE(m_fx->settings().guideCodePage("/guides/other.ng"), 852);
        // Nothing else was changed.
        QCOMPARE(m_fx->changes, QStringList({"Code pages//guides/Russian.NG=866",
                                             "Code pages//guides/Russian.NG=437"}));
    }

    void labelsOfCodePagesWithoutANameAreTheirNumber() {
        QCOMPARE(codePageLabel(852), QStringLiteral("852 (Central Europe)"));
        QCOMPARE(codePageLabel(1252), QStringLiteral("1252"));
    }

private:
    std::unique_ptr<PrefsFixture> m_fx;
};

QTEST_MAIN(CodePageChoiceTest)
#include "code_page_choice_test.moc"
