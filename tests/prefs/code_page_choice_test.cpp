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

// Language travels through the test tables as a QVariant, and addColumn and QFETCH need its type
// known to Qt. The macro has to stand outside any namespace and ahead of those uses.
Q_DECLARE_METATYPE(quillo::Language)

namespace {

// Plain copies of what the widgets showed, so that the tests can look at them after the dialog has
// been answered.
struct Shown {
    QStringList items;
    QString current, label;
    // Stays false when the list was not found. A test that expects a disabled list therefore has
    // to check another field too, or a missing list would pass for a disabled one.
    bool enabled = false;
};

/// Opens the dialog on `ctx`, reads the Files page's list, runs `inside` on it, presses OK.
Shown visitCodePages(PrefsContext& ctx, const std::function<void(QComboBox*)>& inside = {}) {
    Shown shown;
    // The answer is set up before showPreferences opens the dialog. It refers to `shown` and
    // `inside` in this frame, so it has to run before the function returns.
    answerPreferences([&](QWidget* dialog) {
        QWidget* page = showPage(dialog, "FILES");
        auto* combo = page ? page->findChild<QComboBox*>(QStringLiteral("codePage")) : nullptr;
        auto* label = page ? page->findChild<QLabel*>(QStringLiteral("codePageLabel")) : nullptr;
        if (combo && label) {
            for (int i = 0; i < combo->count(); ++i)
                shown.items << combo->itemText(i);
            // Read before `inside` runs: `current` is what the dialog showed on opening, not what
            // the test chose afterwards.
            shown.current = combo->currentText();
            shown.enabled = combo->isEnabled();
            shown.label = label->text();
            if (inside) inside(combo);
        }
        // Outside the check for the list, so the dialog is answered even when the page or the list
        // is missing; the test then fails on an empty Shown instead of waiting on an open dialog.
        dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    showPreferences(nullptr, ctx);
    return shown;
}

} // namespace

class CodePageChoiceTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function and each of its data rows, so
    // settings and recorded changes do not carry over from one row to the next.
    void init() { m_fx = std::make_unique<PrefsFixture>(); }
    void cleanup() { m_fx.reset(); }

    // The names are in the run's language; the numbers and what is stored stay as they are.
    void namesAreInTheRunsLanguage_data() {
        QTest::addColumn<Language>("language");
        // The eight code pages in list order, without the automatic choice that comes before them.
        // The order counts: the test picks by index and takes the guess's name from items[6], the
        // entry for 865.
        QTest::addColumn<QStringList>("items");
        QTest::newRow("French") << Language::French
                                << QStringList({"437 (États-Unis)", "850 (Europe occidentale)",
                                                "852 (Europe centrale)", "857 (Turc)",
                                                "860 (Portugais)", "863 (Français canadien)",
                                                "865 (Nordique)", "866 (Cyrillique)"});
        QTest::newRow("German") << Language::German
                                << QStringList({"437 (USA)", "850 (Westeuropa)",
                                                "852 (Mitteleuropa)", "857 (Türkisch)",
                                                "860 (Portugiesisch)",
                                                "863 (Kanadisches Französisch)", "865 (Nordisch)",
                                                "866 (Kyrillisch)"});
        QTest::newRow("Spanish") << Language::Spanish
                                 << QStringList({"437 (Estados Unidos)", "850 (Europa occidental)",
                                                 "852 (Europa central)", "857 (Turco)",
                                                 "860 (Portugués)", "863 (Francés canadiense)",
                                                 "865 (Nórdico)", "866 (Cirílico)"});
    }
    void namesAreInTheRunsLanguage() {
        QFETCH(Language, language);
        QFETCH(QStringList, items);
        PrefsContext ctx = m_fx->context(language);
        ctx.guidePath = "/guides/a.ng";
        ctx.storedCodePage = 437;
        ctx.guessedCodePage = 865;
        // Index 0 is the automatic choice, so 8 is the last code page, 866.
        const Shown shown =
            visitCodePages(ctx, [](QComboBox* combo) { combo->setCurrentIndex(8); });
        // mid(1) drops the automatic choice, which is checked next. For French, "865 (Nordique)"
        // is cut into "865" and "Nordique", and the first item must end in "865 Nordique)".
        QCOMPARE(shown.items.mid(1), items);
        // The automatic choice names its guess in the language too.
        QVERIFY2(shown.items.first().endsWith(items[6].section(u' ', 0, 0) + u' ' +
                                              items[6].section(u'(', 1).chopped(1) + u')'),
                 qPrintable(shown.items.first()));
        // The number is stored whatever the language of the names.
        QCOMPARE(ctx.storedCodePage, std::optional<int>(866));
    }

    // Automatic first, naming the guess; a code page stored for the guide is the one shown.
    void listsTheCodePagesAndShowsTheGuidesOwn_data() {
        // QFETCH reads a plain int here, so 0 stands for an empty optional and is turned back into
        // one at the end of the test.
        QTest::addColumn<int>("stored"); // 0: none
        QTest::addColumn<int>("guessed");
        QTest::addColumn<QString>("current");
        QTest::newRow("automatic") << 0 << 865 << "Automatic (guessed: 865 Nordic)";
        QTest::newRow("automatic, 437") << 0 << 437 << "Automatic (guessed: 437 United States)";
        QTest::newRow("437 by hand") << 437 << 865 << "437 (United States)";
        QTest::newRow("Cyrillic") << 866 << 865 << "866 (Cyrillic)";
        QTest::newRow("Turkish") << 857 << 437 << "857 (Turkish)";
    }
    void listsTheCodePagesAndShowsTheGuidesOwn() {
        QFETCH(int, stored);
        QFETCH(int, guessed);
        QFETCH(QString, current);
        PrefsContext ctx = m_fx->context();
        ctx.guidePath = "/guides/a.ng";
        // Left empty for 0, the state in which the automatic choice is the current one.
        if (stored) ctx.storedCodePage = stored;
        ctx.guessedCodePage = guessed;
        const Shown shown = visitCodePages(ctx);
        QCOMPARE(shown.items.mid(1),
                 QStringList({"437 (United States)", "850 (Western Europe)", "852 (Central Europe)",
                              "857 (Turkish)", "860 (Portuguese)", "863 (Canadian French)",
                              "865 (Nordic)", "866 (Cyrillic)"}));
        // Checked in the rows with a stored code page too: the first item goes on naming the guess
        // even when it is not the one shown.
        QCOMPARE(
            shown.items.first(),
            QStringLiteral("Automatic (guessed: %1)").arg(codePageName(kTextsInEnglish, guessed)));
        QCOMPARE(shown.current, current);
        QVERIFY(shown.enabled);
        // Opening the dialog and pressing OK without a choice must neither store the guess nor
        // drop a stored code page.
        QCOMPARE(ctx.storedCodePage, stored ? std::optional<int>(stored) : std::nullopt);
    }

    // The label and the automatic choice, its guess named, are in the run's language.
    void theLabelIsInTheRunsLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("automatic");
        QTest::newRow("English") << Language::English << "Code page"
                                 << "Automatic (guessed: 866 Cyrillic)";
        QTest::newRow("French") << Language::French << "Page de code"
                                << "Automatique (devinée : 866 Cyrillique)";
        QTest::newRow("German") << Language::German << "Codepage"
                                << "Automatisch (geschätzt: 866 Kyrillisch)";
        QTest::newRow("Spanish") << Language::Spanish << "Página de códigos"
                                 << "Automática (estimada: 866 Cirílico)";
    }
    void theLabelIsInTheRunsLanguage() {
        QFETCH(Language, language);
        QFETCH(QString, label);
        QFETCH(QString, automatic);
        // No guide path is set: the label and the automatic choice are filled in even without a
        // guide.
        PrefsContext ctx = m_fx->context(language);
        ctx.guessedCodePage = 866;
        const Shown shown = visitCodePages(ctx);
        QCOMPARE(shown.label, label);
        QCOMPARE(shown.items.first(), automatic);
    }

    void withoutAGuideTheListIsDisabledAndStoresNothing() {
        PrefsContext ctx = m_fx->context();
        int rereads = 0;
        ctx.rereadGuide = [&rereads] { ++rereads; };
        // Disabling a widget keeps the user out but not setCurrentIndex, which still changes the
        // index and emits its signal. The test thus checks that the code behind the list stores
        // nothing by itself without a guide.
        const Shown shown =
            visitCodePages(ctx, [](QComboBox* combo) { combo->setCurrentIndex(7); });
        QVERIFY(!shown.enabled);
        // Still the automatic choice, because the text was read before the index was set to 7. It
        // also proves that the list was found, which the disabled state alone would not.
        QCOMPARE(shown.current, QStringLiteral("Automatic (guessed: 437 United States)"));
        QCOMPARE(rereads, 0);
        // Not even an empty section may be left in the settings file.
        QVERIFY(!m_fx->settingsLines().join('\n').contains(QStringLiteral("Code pages")));
    }

    // A code page chosen by hand is stored for the guide at once and the guide read again;
    // Automatic forgets it, leaving the other guides' as they were.
    void aChoiceIsStoredForTheGuideAtOnceAndTheGuideReadAgain() {
        // Another guide's entry is there from the start, to show that storing and forgetting touch
        // one key of the section and leave its neighbour.
        m_fx->writeSettings("[Code pages]\n/guides/other.ng=852\n");
        PrefsContext ctx = m_fx->context();
        ctx.guidePath = "/guides/Russian.NG";
        // The lines of the section (the Brushes page adds its key to the file when it opens).
        const auto guideLines = [this] {
            return m_fx->settingsLines().filter(QStringLiteral("/guides/"));
        };
        QStringList linesAtReread;
        std::vector<std::optional<int>> storedAtReread;
        // Records the file and the context at the moment of the call. Looking afterwards would not
        // tell whether the guide was read again before or after the store.
        ctx.rereadGuide = [&] {
            linesAtReread << guideLines().join('|');
            storedAtReread.push_back(ctx.storedCodePage);
        };
        QStringList linesAfterFirst;
        visitCodePages(ctx, [&](QComboBox* combo) {
            // Looks the item up by its data, the code page number, so the test does not depend on
            // the item's place or its translated name.
            combo->setCurrentIndex(combo->findData(866));
            // Taken while the dialog is still open, which shows that the store does not wait for
            // OK.
            linesAfterFirst = guideLines();
            combo->setCurrentIndex(combo->findData(866)); // no change: nothing happens
            combo->setCurrentIndex(combo->findData(437));
            // Back to the automatic choice, which removes the guide's line instead of writing a
            // value for it.
            combo->setCurrentIndex(0);
        });
        // The new line comes after the existing one, and the path keeps its capitals.
        QCOMPARE(linesAfterFirst, QStringList({"/guides/other.ng=852", "/guides/Russian.NG=866"}));
        QCOMPARE(m_fx->settingsLines().first(), QStringLiteral("[Code pages]"));
        // The guide is read again after each store, with the code page just stored.
        QCOMPARE(linesAtReread, QStringList({"/guides/other.ng=852|/guides/Russian.NG=866",
                                             "/guides/other.ng=852|/guides/Russian.NG=437",
                                             "/guides/other.ng=852"}));
        // Four index settings, three reads: choosing 866 a second time leaves the index as it is,
        // so no signal comes. The last read finds no stored code page.
        QCOMPARE(storedAtReread, (std::vector<std::optional<int>>{866, 437, std::nullopt}));
        QCOMPARE(ctx.storedCodePage, std::nullopt);
        QCOMPARE(m_fx->settings().storedGuideCodePage("/guides/Russian.NG"), std::nullopt);
        QCOMPARE(m_fx->settings().guideCodePage("/guides/other.ng"), 852);
        // Nothing else was changed.
        QCOMPARE(m_fx->changes.mid(0, 2), QStringList({"Code pages//guides/Russian.NG=866",
                                                       "Code pages//guides/Russian.NG=437"}));
        // One change for each of the three effective choices; neither the repeated 866 nor the OK
        // at the end adds another.
        QCOMPARE(m_fx->changes.size(), 3);
        QVERIFY(m_fx->changes[2].startsWith(QStringLiteral("Code pages/")));
    }

    // 1252 is not among the listed code pages and has no name, so its label is the bare number
    // without empty parentheses.
    void labelsOfCodePagesWithoutANameAreTheirNumber() {
        QCOMPARE(codePageLabel(kTextsInEnglish, 852), QStringLiteral("852 (Central Europe)"));
        QCOMPARE(codePageLabel(kTextsInEnglish, 1252), QStringLiteral("1252"));
    }

private:
    std::unique_ptr<PrefsFixture> m_fx;
};

// Supplies main with the application object that the widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file itself.
QTEST_MAIN(CodePageChoiceTest)
#include "code_page_choice_test.moc"
