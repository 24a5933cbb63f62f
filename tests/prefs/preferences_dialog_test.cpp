// The Preferences dialog: its pages and labels in each language, the eight check boxes and what
// they store and announce, the brush list, and the settings file after a visit that changes
// nothing.
#include "kit/brushes.h"
#include "kit/mdi_frame.h"
#include "kit/settings_signals.h"
#include "prefs/preferences_dialog.h"
#include "prefs_fixture.h"
#include "settings/settings_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <memory>

using namespace quillo;
using namespace quillo::testing;

namespace {

// The flags in the order of the check-box table below.
constexpr SettingKey kFlags[] = {kAddClipboard, kConfirmExit,   kGlobalShort,
                                 kWinHelp,      kIdentify,      kAlphaSort,
                                 kFormatting,   kReopenWindows, kClassicColours};

// The two spellings in which the settings file holds a logical value. They serve both for the
// lines a test writes and for those it expects.
QString logicalText(bool value) {
    return QString::fromLatin1(value ? ".T." : ".F.");
}

// Brings the page to the front before looking for the box, so a click that follows acts on a page
// that is showing. Null when the dialog has no such page or the page no such box.
QCheckBox* checkBox(QWidget* dialog, const char* page, const char* name) {
    QWidget* p = showPage(dialog, page);
    return p ? p->findChild<QCheckBox*>(QLatin1String(name)) : nullptr;
}

QComboBox* brushList(QWidget* dialog) {
    QWidget* p = showPage(dialog, "BRUSHES");
    return p ? p->findChild<QComboBox*>(QStringLiteral("brush")) : nullptr;
}

void pressOk(QWidget* dialog) {
    dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
}

/// Opens the dialog on the fixture, runs `inside` on it and presses OK; false when the dialog
/// never showed.
bool visit(PrefsFixture& fx, const std::function<void(QWidget*)>& inside,
           Language language = Language::English) {
    // Set as soon as the dialog is up, so a caller can tell a visit that found nothing wrong from
    // one that never took place. The answer is given before showPreferences, which does not return
    // until OK has closed the dialog.
    bool shown = false;
    answerPreferences([&](QWidget* dialog) {
        shown = true;
        inside(dialog);
        pressOk(dialog);
    });
    PrefsContext ctx = fx.context(language);
    showPreferences(nullptr, ctx);
    return shown;
}

// Pairs each page's object name with the text on its tab, in tab order, as in "FONT=Fonts". A
// comparison then catches a page under the wrong title as well as a wrong translation.
QStringList tabTexts(QWidget* dialog) {
    auto* folder = dialog->findChild<QTabWidget*>(QStringLiteral("pages"));
    QStringList out;
    for (int i = 0; i < folder->count(); ++i)
        out << folder->widget(i)->objectName() + "=" + folder->tabText(i);
    return out;
}

// Unlike checkBox, this does not bring the page forward; the caller does that first. Push buttons
// and check boxes are both read as QAbstractButton. A missing page or control gives "<missing>",
// since qobject_cast of null is null, so the comparison fails with a readable text instead of a
// crash.
QString labelOf(QWidget* dialog, const char* page, const char* name) {
    QWidget* p = dialog->findChild<QWidget*>(QLatin1String(page));
    QWidget* control = p ? p->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    if (auto* b = qobject_cast<QAbstractButton*>(control)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(control)) return l->text();
    return QStringLiteral("<missing>");
}

} // namespace

// The fixture records what the dialog tells the application: "changes" the announced settings,
// "applied" the brushes and "formattingApplied" how often the formatting was applied. It is new
// for each row, so these always start empty.
class PreferencesDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fx = std::make_unique<PrefsFixture>(); }
    void cleanup() { m_fx.reset(); }

    void eachCheckBoxFlipsItsFlagAndStoresIt_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("name");
        // An index into kFlags, so the rows and that table have to stay in the same order. The key
        // column is the spelling expected in the file, which for "Winhelp" differs in case from
        // the "WinHelp" found elsewhere in these tests.
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("key");
        QTest::newRow("append to clipboard") << "MISC"
                                             << "appendToClipboard" << 0 << "AddClipBoard";
        QTest::newRow("confirm exit") << "MISC"
                                      << "confirmExit" << 1 << "ConfirmExit";
        QTest::newRow("global search in short lists")
            << "MISC"
            << "globalSearchShortOnly" << 2 << "GlobalShort";
        QTest::newRow("windows help") << "FILES"
                                      << "windowsHelp" << 3 << "Winhelp";
        QTest::newRow("identify help files") << "FILES"
                                             << "identifyHelpFiles" << 4 << "Identify";
        QTest::newRow("sorted files") << "FILES"
                                      << "sortAlphabetically" << 5 << "AlphaSort";
        QTest::newRow("show formatting") << "MISC"
                                         << "showFormatting" << 6 << "Formatting";
        QTest::newRow("reopen windows") << "MISC"
                                        << "reopenWindows" << 7 << "ReopenWindows";
        QTest::newRow("classic colours") << "MISC"
                                         << "classicColours" << 8 << "ClassicColours";
    }
    void eachCheckBoxFlipsItsFlagAndStoresIt() {
        QFETCH(QString, page);
        QFETCH(QString, name);
        QFETCH(int, flag);
        QFETCH(QString, key);
        const SettingKey& setting = kFlags[flag];
        // Start from the opposite of the default so that a box bound to the wrong flag, or one
        // that stores its default, shows.
        const bool before = !defaultLogical(setting);
        // The file holds this one key only. Any other line after the clicks, apart from the brush,
        // would mean that a box had stored a flag it was not asked to.
        m_fx->writeSettings("[Misc.]\n" + key.toLatin1() + "=" + logicalText(before).toLatin1() +
                            "\n");

        QStringList afterFirst, afterSecond;
        bool checkedAtOpen = false, flagAfterFirst = false;
        QVERIFY(visit(*m_fx, [&](QWidget* dialog) {
            // The arrays made by toLatin1 live until the end of this whole expression, long enough
            // for checkBox to use their bytes. Keeping the pointers in variables first would leave
            // them dangling.
            QCheckBox* box =
                checkBox(dialog, page.toLatin1().constData(), name.toLatin1().constData());
            QVERIFY(box);
            checkedAtOpen = box->isChecked();
            box->click();
            // The flag and the file are both read between the two clicks, while the dialog is
            // still open: a box that stored its value only on OK would fail here.
            flagAfterFirst = m_fx->settings().peekLogical(setting);
            afterFirst = m_fx->settingsLines();
            box->click();
            afterSecond = m_fx->settingsLines();
        }));

        QCOMPARE(checkedAtOpen, before);
        QCOMPARE(flagAfterFirst, !before);
        // The brush line comes from the dialog's own read of a key that was not there. It does not
        // appear among the changes checked below: a default filled in by a read is stored but not
        // announced.
        QCOMPARE(afterFirst,
                 QStringList({"[Misc.]", key + "=" + logicalText(!before), "Brush=BRICKS"}));
        QCOMPARE(afterSecond,
                 QStringList({"[Misc.]", key + "=" + logicalText(before), "Brush=BRICKS"}));
        // Each click was announced with its key; no other flag moved.
        QCOMPARE(m_fx->changes, QStringList({"Misc./" + key + "=" + logicalText(!before),
                                             "Misc./" + key + "=" + logicalText(before)}));
        // Only the formatting flag has the windows shown again, once per click.
        QCOMPARE(m_fx->formattingApplied, setting.key == kFormatting.key ? 2 : 0);
        QVERIFY(m_fx->applied.empty());
    }

    void showFormattingReachesASubscriberThroughTheSignal() {
        // Listens to the same settings the dialog writes to, and has to exist before the visit,
        // since nothing is announced a second time for those who come late.
        kit::SettingsSignals announcer(m_fx->settings());
        // Each key told, with what the settings hold for it at that moment.
        QStringList told;
        QObject::connect(&announcer, &kit::SettingsSignals::settingChanged, &announcer,
                         [&](const SettingKey& key) {
                             // The section and the key are turned into text by pointer and length,
                             // so neither needs a zero byte at its end. The value is read inside
                             // the slot, which shows that it is already in the settings when the
                             // signal is sent.
                             told << QString::fromUtf8(key.section.data(),
                                                       static_cast<qsizetype>(key.section.size())) +
                                         "/" +
                                         QString::fromUtf8(key.key.data(),
                                                           static_cast<qsizetype>(key.key.size())) +
                                         "=" + logicalText(m_fx->settings().peekLogical(key));
                         });
        QSignalSpy spy(&announcer, &kit::SettingsSignals::settingChanged);
        // No count can be -1, so the comparison below fails if the dialog never opened and this
        // was never set.
        qsizetype toldWhileOpen = -1;
        QVERIFY(visit(*m_fx, [&](QWidget* dialog) {
            checkBox(dialog, "MISC", "showFormatting")->click();
            // Told at once, not when the dialog closes.
            toldWhileOpen = spy.size();
            checkBox(dialog, "MISC", "showFormatting")->click();
        }));
        QCOMPARE(toldWhileOpen, 1);
        QCOMPARE(spy.size(), 2);
        // There is no settings file at the start, so the first click goes from the default, off,
        // to on, and the second back to off.
        QCOMPARE(told, QStringList({"Misc./Formatting=.T.", "Misc./Formatting=.F."}));
        // The key told is the table's own.
        QVERIFY(spy[0][0].value<SettingKey>() == kFormatting);
        QVERIFY(spy[1][0].value<SettingKey>() != kWinHelp);
    }

    void windowsHelpIsWrittenAsWinhelpAndReadBackAsWinHelp() {
        m_fx->writeSettings("[Misc.]\r\nConfirmExit=.T.\r\n");
        QVERIFY(visit(*m_fx,
                      [](QWidget* dialog) { checkBox(dialog, "FILES", "windowsHelp")->click(); }));
        QCOMPARE(m_fx->changes, QStringList({"Misc./Winhelp=.T."}));
        QVERIFY(m_fx->settingsLines().contains(QStringLiteral("Winhelp=.T.")));
        // This read would add a line with the default if it did not find the key. It has to come
        // before the lines are counted below, and the count of one then shows that the two
        // spellings are taken for the same key.
        QCOMPARE(m_fx->settings().logical(kWinHelp), true);
        // The line keeps the spelling it was written with; the read found it, so added none.
        QCOMPARE(m_fx->settingsLines().filter(QStringLiteral("elp="), Qt::CaseInsensitive),
                 QStringList({"Winhelp=.T."}));
    }

    void okWithoutChangesLeavesTheFileAsItWas_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Everything here could be lost by a tidy rewrite: the comment, CRLF line ends, spaces
        // around an equals sign, "yes" and ".t." for logical values, and a brush in lower case. As
        // the brush key is present, the visit has nothing to add and the bytes must come back
        // unchanged.
        const QByteArray full =
            "; Quillo\r\n[LastFile]\r\nName=/guides/CLIPPER.NG\r\n\r\n[Misc.]\r\n"
            "ConfirmExit=yes\r\n AddClipBoard = .t.\r\nWinHelp=.T.\r\nBrush=tiled\r\n"
            "[ShortFont]\r\nName=DejaVu Sans Mono\r\nWidth=0\r\nHeight=-13\r\n";
        QTest::newRow("every key, odd values kept") << full << full;
        // The missing key goes to the end of its own section, ahead of [Files], and not to the end
        // of the file.
        QTest::newRow("brush key missing")
            << QByteArray("[Misc.]\nAlphaSort=.T.\n[Files]\n1=/a.ng\n")
            << QByteArray("[Misc.]\nAlphaSort=.T.\nBrush=BRICKS\n[Files]\n1=/a.ng\n");
        QTest::newRow("no file") << QByteArray() << QByteArray("[Misc.]\nBrush=BRICKS\n");
        // Section and key are found whatever their case; otherwise a second [Misc.] with the
        // default brush would be added. The unknown name is not replaced by the default either.
        QTest::newRow("unknown brush kept")
            << QByteArray("[misc.]\nbrush=Paisley\n") << QByteArray("[misc.]\nbrush=Paisley\n");
    }
    void okWithoutChangesLeavesTheFileAsItWas() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        if (!before.isEmpty()) m_fx->writeSettings(before);
        QVERIFY(visit(*m_fx, [](QWidget* dialog) {
            // Look at every page, as a user leafing through would.
            for (const char* page : {"FONT", "BRUSHES", "MISC", "FILES"})
                QVERIFY(showPage(dialog, page));
        }));
        QCOMPARE(m_fx->settingsBytes().value_or(QByteArray()), after);
        // Two of the rows gain a brush line, yet nothing may be announced: listeners hear only of
        // what the user changes.
        QCOMPARE(m_fx->changes, QStringList());
        QVERIFY(m_fx->applied.empty());
    }

    // The number is the row in the list of patterns, with -1 for no row. Case does not matter, but
    // the whole name has to match: "brick" does not select Bricks.
    void storedBrushSelectsItsName_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("selected");
        QTest::newRow("default") << QByteArray("BRICKS") << 1;
        QTest::newRow("lower case") << QByteArray("bricks") << 1;
        QTest::newRow("mixed case") << QByteArray("dIAGcROSS") << 9;
        QTest::newRow("first name") << QByteArray("Borland") << 0;
        QTest::newRow("a prefix is no name") << QByteArray("brick") << -1;
        QTest::newRow("none of the ten") << QByteArray("Paisley") << -1;
        // A key that is there with nothing after it counts as stored, so no row is selected; the
        // default, row 1, is for a key that is missing.
        QTest::newRow("empty") << QByteArray("") << -1;
    }
    void storedBrushSelectsItsName() {
        QFETCH(QByteArray, stored);
        QFETCH(int, selected);
        m_fx->writeSettings("[Misc.]\nBrush=" + stored + "\n");
        // Since -1 is an expected result, the start value is -2, which the list never gives; a
        // visit that did not reach the list is then not mistaken for an empty selection.
        int index = -2;
        QStringList names;
        QVERIFY(visit(*m_fx, [&](QWidget* dialog) {
            QComboBox* list = brushList(dialog);
            QVERIFY(list);
            index = list->currentIndex();
            for (int i = 0; i < list->count(); ++i)
                names << list->itemText(i);
        }));
        QCOMPARE(index, selected);
        // The row numbers used throughout these tests rest on this order: 1 is Bricks, 2 Tiled, 3
        // Tabs, 4 Horizontal and 9 Diagcross.
        QCOMPARE(names, QStringList({"Borland", "Bricks", "Tiled", "Tabs", "Horizontal", "Vertical",
                                     "FDiagonal", "BDiagonal", "Cross", "Diagcross"}));
        // Selecting the stored row while the dialog is being set up must not count as a choice, or
        // each opening would paint the frame anew.
        QVERIFY(m_fx->applied.empty());
    }

    // The patterns are shown in the run's language; the name stored stays the one the settings
    // file has always kept.
    void patternNamesAreInTheRunsLanguage() {
        m_fx->writeSettings("[Misc.]\nBrush=Bricks\n");
        QStringList names;
        QVERIFY(visit(
            *m_fx,
            [&](QWidget* dialog) {
                QComboBox* list = brushList(dialog);
                for (int i = 0; i < list->count(); ++i)
                    names << list->itemText(i);
                // The stored "Bricks" selects the row shown as "Ziegel": the row is found by the
                // name in the file, not by the text on display.
                QCOMPARE(list->currentText(), QStringLiteral("Ziegel"));
                list->setCurrentIndex(9);
            },
            Language::German));
        QCOMPARE(names, QStringList({"Borland", "Ziegel", "Kacheln", "Reiter", "Waagerecht",
                                     "Senkrecht", "Diagonal vorwärts", "Diagonal rückwärts",
                                     "Kreuz", "Diagonalkreuz"}));
        // Row 9 reads "Diagonalkreuz" in this run, yet the file gets "Diagcross". A file written
        // in one language can so be read in another.
        QCOMPARE(m_fx->settingsLines(), QStringList({"[Misc.]", "Brush=Diagcross"}));
    }

    void choosingABrushStoresItsNameAndPaintsTheFrame_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("written");
        // Kept as int for the data column and turned back into a brush style where it is compared.
        // The tiles, such as Bricks, are drawn from an image and have the style TexturePattern;
        // the hatchings use Qt's own patterns.
        QTest::addColumn<int>("style");
        QTest::newRow("hatching over a tile")
            << QByteArray("tiled") << 9 << "Diagcross" << int(Qt::DiagCrossPattern);
        QTest::newRow("tile over a hatching")
            << QByteArray("CROSS") << 1 << "Bricks" << int(Qt::TexturePattern);
        QTest::newRow("from an unknown name")
            << QByteArray("Paisley") << 4 << "Horizontal" << int(Qt::HorPattern);
    }
    void choosingABrushStoresItsNameAndPaintsTheFrame() {
        QFETCH(QByteArray, stored);
        QFETCH(int, choice);
        QFETCH(QString, written);
        QFETCH(int, style);
        m_fx->writeSettings("[Misc.]\nBrush=" + stored + "\n");
        // The frame paints what the settings announce, as the application has it do.
        kit::MdiFrame frame;
        kit::SettingsSignals announcer(m_fx->settings());
        // The frame is the context object, so the connection ends with it and the slot cannot run
        // on a frame that is gone.
        QObject::connect(&announcer, &kit::SettingsSignals::settingChanged, &frame,
                         [this, &frame](const SettingKey& key) {
                             // The signal carries the key alone, so the name is read from the
                             // settings; it must be stored before it is announced, or the frame
                             // would get the old brush.
                             if (key == kBrush)
                                 frame.setBackground(kit::makeBrush(
                                     QString::fromStdString(m_fx->settings().text(kBrush))));
                         });
        PrefsContext ctx = m_fx->context();
        QStringList linesWhileOpen;
        // Each row expects some pattern, so NoBrush is a start value that fails if the answer
        // never ran.
        Qt::BrushStyle styleWhileOpen = Qt::NoBrush;
        answerPreferences([&](QWidget* dialog) {
            brushList(dialog)->setCurrentIndex(choice);
            // Stored and painted at once, not when the dialog closes.
            linesWhileOpen = m_fx->settingsLines();
            styleWhileOpen = frame.mdiArea()->background().style();
            pressOk(dialog);
        });
        // Called directly and not through visit, which passes no parent; here the dialog opens
        // over the frame it repaints.
        showPreferences(&frame, ctx);
        QCOMPARE(linesWhileOpen, QStringList({"[Misc.]", "Brush=" + written}));
        QCOMPARE(styleWhileOpen, Qt::BrushStyle(style));
        const QBrush expected = kit::makeBrush(written);
        QCOMPARE(frame.mdiArea()->background().style(), expected.style());
        // All tiles have the same style, so only the image tells Bricks from Tiled. For a hatching
        // both textures are null and the two null images compare equal, which leaves the style to
        // decide.
        QCOMPARE(frame.mdiArea()->background().texture().toImage(), expected.texture().toImage());
    }

    void pagesAndLabelsAreInTheRunsLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("tabs");
        // Twelve texts in the order they are read below: the three font labels, the three font
        // buttons, three boxes of the MISC page and three of FILES. The boxes for formatting,
        // reopened windows and classic colours are not among them.
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("English") << Language::English << "Preferences"
                                 << QStringList{"FONT=Fonts", "BRUSHES=Brushes",
                                                "MISC=Miscellaneous", "FILES=Files",
                                                "LIBRARY=Library"}
                                 << QStringList{"List Font",
                                                "Text Font",
                                                "Print Font",
                                                "Change...",
                                                "Change...",
                                                "Change...",
                                                "Append to ClipBoard",
                                                "Confirm Exit",
                                                "Global Search only in Short List",
                                                "Windows Help Support",
                                                "Identify Windows Help Files",
                                                "Files alphabetically sorted"};
        QTest::newRow("German") << Language::German << "Einstellungen"
                                << QStringList{"FONT=Schriftarten", "BRUSHES=Hintergrund",
                                               "MISC=Verschiedenes", "FILES=Dateien",
                                               "LIBRARY=Bibliothek"}
                                << QStringList{"Schriftart f. Listen",
                                               "Schriftart f. Text",
                                               "Schriftart für Ausdruck",
                                               "Ändern...",
                                               "Ändern...",
                                               "Ändern...",
                                               "Zur Zwischenablage hinzufügen",
                                               "Beenden bestätigen",
                                               "Globale Suche nur in der Kurzliste",
                                               "Unterstützung Windows Hilfe",
                                               "Windows Hilfe-Dateien identifizieren",
                                               "Dateien alphabetisch sortiert"};
        QTest::newRow("French") << Language::French << "Options"
                                << QStringList{"FONT=Fontes", "BRUSHES=Fonds", "MISC=Divers",
                                               "FILES=Fichiers", "LIBRARY=Bibliothèque"}
                                << QStringList{"Fonte des listes",
                                               "Fonte du texte",
                                               "Fonte d'impression",
                                               "Modifier...",
                                               "Modifier...",
                                               "Modifier...",
                                               "Ajouter au Presse-Papiers",
                                               "Confirmer Sortie",
                                               "Recherche Globale uniquement dans les listes",
                                               "Support des fichiers d'aide Windows",
                                               "Marquer les fichiers d'aide Windows",
                                               "Fichiers triés alphabetiquement"};
    }
    void pagesAndLabelsAreInTheRunsLanguage() {
        QFETCH(Language, language);
        QFETCH(QString, caption);
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, labels);
        QString shownCaption;
        QStringList shownTabs, shownLabels;
        QVERIFY(visit(
            *m_fx,
            [&](QWidget* dialog) {
                shownCaption = dialog->windowTitle();
                shownTabs = tabTexts(dialog);
                // Each page is brought forward once before its labels are read, since labelOf only
                // looks them up.
                for (const char* page : {"FONT", "MISC", "FILES"})
                    showPage(dialog, page);
                for (const char* name : {"listFontLabel", "textFontLabel", "printFontLabel",
                                         "listFont", "textFont", "printFont"})
                    shownLabels << labelOf(dialog, "FONT", name);
                for (const char* name :
                     {"appendToClipboard", "confirmExit", "globalSearchShortOnly"})
                    shownLabels << labelOf(dialog, "MISC", name);
                for (const char* name : {"windowsHelp", "identifyHelpFiles", "sortAlphabetically"})
                    shownLabels << labelOf(dialog, "FILES", name);
            },
            language));
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownTabs, tabs);
        QCOMPARE(shownLabels, labels);
    }

    void aContextWithEnglishTextsAndNoBrushFunctionShowsEnglishAndStillStores() {
        QString caption, tab;
        answerPreferences([&](QWidget* dialog) {
            caption = dialog->windowTitle();
            // The tab at index 2 is the MISC page, the third one.
            tab = dialog->findChild<QTabWidget*>(QStringLiteral("pages"))->tabText(2);
            brushList(dialog)->setCurrentIndex(3);
            pressOk(dialog);
        });
        PrefsContext ctx = m_fx->context(Language::German);
        // The context is made for German and only its table of texts is exchanged. Caption and tab
        // come out in English, so the dialog takes its words from this table and not from the
        // language it was made with.
        ctx.texts = &kTextsInEnglish;
        showPreferences(nullptr, ctx);
        QCOMPARE(caption, QStringLiteral("Preferences"));
        QCOMPARE(tab, QStringLiteral("Miscellaneous"));
        // There was no file, so the dialog's read stores the default brush first; the choice then
        // replaces that line and does not add another. Only the choice is announced.
        QCOMPARE(m_fx->settingsLines(), QStringList({"[Misc.]", "Brush=Tabs"}));
        QCOMPARE(m_fx->changes, QStringList({"Misc./Brush=Tabs"}));
    }

    // Each row names one control and the German label it must get back after its text has been
    // overwritten.
    void labelsAreSetAgainWhenAPagePaints_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("font button") << "FONT"
                                     << "textFont"
                                     << "Ändern...";
        QTest::newRow("misc box") << "MISC"
                                  << "globalSearchShortOnly"
                                  << "Globale Suche nur in der Kurzliste";
        QTest::newRow("formatting box") << "MISC"
                                        << "showFormatting"
                                        << "Formatierung anzeigen";
        QTest::newRow("reopen windows box") << "MISC"
                                            << "reopenWindows"
                                            << "Fenster wieder öffnen";
        QTest::newRow("classic colours box") << "MISC"
                                             << "classicColours"
                                             << "Klassische Farben";
        QTest::newRow("files box") << "FILES"
                                   << "windowsHelp"
                                   << "Unterstützung Windows Hilfe";
    }
    void labelsAreSetAgainWhenAPagePaints() {
        QFETCH(QString, page);
        QFETCH(QString, name);
        QFETCH(QString, label);
        QString spoiled, repainted;
        QVERIFY(visit(
            *m_fx,
            [&](QWidget* dialog) {
                QWidget* p = showPage(dialog, page.toLatin1().constData());
                // A widget that is not on screen ignores repaint, so the window has to be exposed
                // before the label is spoiled.
                QVERIFY(QTest::qWaitForWindowExposed(dialog));
                auto* control = p->findChild<QAbstractButton*>(name);
                control->setText(QStringLiteral("&Change..."));
                // Read back to show that the wrong text really was in place; otherwise a setText
                // without effect would look like a label put right.
                spoiled = control->text();
                // repaint paints at once, inside the call, while update would only ask for it
                // later. The label can therefore be read on the next line without letting events
                // run.
                p->repaint();
                repainted = control->text();
            },
            Language::German));
        QCOMPARE(spoiled, QStringLiteral("&Change..."));
        QCOMPARE(repainted, label);
    }

    void badSettingsFilesStillGiveAWorkingDialog_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("selected");
        // The length is given because the data begins with a zero byte, at which a plain C string
        // would end and leave nothing. No brush can be read from this, so the default row, 1, is
        // selected.
        QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe[\x01]\n=\x02\x03\n\x7f", 11) << 1;
        // None of these lines is a brush in the section Misc.: one header is not closed, one has
        // doubled brackets, one line has no value and one no key. The proper [Misc.] at the end is
        // empty, so the default applies.
        QTest::newRow("broken lines")
            << QByteArray("[Misc.\nBrush\n=Tiled\n[[Misc.]]\nBrush==Cross\n[Misc.]\n") << 1;
        // A name of 5000 characters is read as a value like another; it is none of the ten, so no
        // row is selected and the default does not take its place.
        QTest::newRow("endless value") << "[Misc.]\nBrush=" + QByteArray(5000, 'x') + "\n" << -1;
        QTest::newRow("brush in another case")
            << QByteArray("[MISC.]\nBRUSH=TABS\nWINHELP=maybe\n") << 3;
    }
    void badSettingsFilesStillGiveAWorkingDialog() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, selected);
        m_fx->writeSettings(bytes);
        int index = -2;
        QVERIFY(visit(*m_fx, [&](QWidget* dialog) {
            index = brushList(dialog)->currentIndex();
            // Shows that the dialog can still store after reading such a file: the flag starts at
            // its default, off, and one click turns it on.
            checkBox(dialog, "FILES", "sortAlphabetically")->click();
        }));
        QCOMPARE(index, selected);
        // The only change announced is the click; neither a default filled in nor a value that
        // makes no sense is reported.
        QCOMPARE(m_fx->changes, QStringList({"Misc./AlphaSort=.T."}));
        QCOMPARE(m_fx->settings().logical(kAlphaSort), true);
    }

    void anUnwritableSettingsFileStillAnnouncesTheChanges() {
        // A folder where the file should be: nothing can be read or written there.
        std::filesystem::create_directories(settingsFilePath());
        // Starts as the opposite of what is expected. With nothing to read, the box opens checked
        // by its default, and the click has to clear it even though the value cannot be written.
        bool checkedAfter = true;
        QVERIFY(visit(*m_fx, [&checkedAfter](QWidget* dialog) {
            QCheckBox* box = checkBox(dialog, "MISC", "confirmExit");
            box->click();
            checkedAfter = box->isChecked();
            brushList(dialog)->setCurrentIndex(2);
        }));
        QCOMPARE(checkedAfter, false);
        // The run still acts on them: the changes are announced with what was asked for.
        QCOMPARE(m_fx->changes, QStringList({"Misc./ConfirmExit=.F.", "Misc./Brush=Tiled"}));
        // One brush for the one choice from the list; the check box adds none. The image is
        // compared next because the style alone would not tell Tiled from another tile.
        QCOMPARE(m_fx->applied.size(), std::size_t(1));
        QCOMPARE(m_fx->applied[0].texture().toImage(),
                 kit::makeBrush(QStringLiteral("Tiled")).texture().toImage());
        // A failed write must leave what stands at the path alone: the folder is still there and
        // has not been replaced by a file.
        QVERIFY(std::filesystem::is_directory(settingsFilePath()));
    }

private:
    std::unique_ptr<PrefsFixture> m_fx;
};

QTEST_MAIN(PreferencesDialogTest)
#include "preferences_dialog_test.moc"
