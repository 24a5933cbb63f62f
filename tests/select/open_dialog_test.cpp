// The open dialog as a user drives it: its texts, choosing a line, moving between folders.
#include "base/texts.h"
#include "kit/ui_services.h"
#include "select/open_dialog.h"
#include "select_helpers.h"
#include "support/qt/modal_answer.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

using namespace quillo;
using namespace quillo::select;
using namespace quillo::testing;

namespace {

// Child widgets are found by their object name, which is the control's number in decimal: 900 is
// the list of files, 901 the list of folders and drives. findChild() gives null when no list has
// that name.
QListWidget* list(QWidget* dialog, int id) {
    return dialog->findChild<QListWidget*>(QString::number(id));
}
// Reads 902, the current folder's path, or one of the captions 903 and 904. The id must belong to
// a QLabel, since the result of the search is used at once.
QString label(QWidget* dialog, int id) {
    return dialog->findChild<QLabel*>(QString::number(id))->text();
}
// Button 1 is OK and button 2 is Cancel, in each language.
QPushButton* button(QWidget* dialog, int id) {
    return dialog->findChild<QPushButton*>(QString::number(id));
}

// Takes the texts in row order, so one comparison covers the content, the order and the number of
// lines.
QStringList lines(QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out.append(l->item(i)->text());
    return out;
}

// What a double click sends: press and release, then the double click and its release.
void doubleClick(QListWidget* l, int row) {
    // visualItemRect() answers in the viewport's coordinates, so the events below go to the
    // viewport and not to the list widget. The point is kept by value: a double click that refills
    // the list with another folder does not disturb the release that follows. The row must exist.
    const QPoint at = l->visualItemRect(l->item(row)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, at);
}

// The characters a tooltip of `tip` shows: a tooltip takes the text for rich text when
// Qt::mightBeRichText() says so.
QString shownToolTip(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    // toPlainText() drops the tags, so markup that reached the tooltip unescaped comes back
    // changed: a folder name of "<h1>BIG" would end as "BIG" and fail the comparison with the real
    // path.
    document.setHtml(tip);
    return document.toPlainText();
}

// Both directions of std::string and QString conversion use UTF-8, so paths with other letters
// survive the way through q() and toStdString().
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// Drives the dialog through chooseFile(), which returns only once the dialog is closed. The answer
// must therefore be registered with answerModal() before the call; it runs inside the dialog's
// event loop, copies what it sees into locals of the test and closes the dialog. The checks follow
// after the return, because a failing QCOMPARE inside the answer would leave only the lambda and
// keep the dialog open until the five seconds are over.
class OpenDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. A single fixed drive makes
    // the folder list end in "[-/-]" whatever is mounted on the machine.
    void init() { m_drives = {Drive{"/", "/"}}; }

    void textsFollowTheLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("texts"); // caption, 903, 904, 2, the none line
        QTest::newRow("English") << Language::English
                                 << QStringList{"Open", "Files", "Directories", "Cancel", "  None"};
        QTest::newRow("German") << Language::German
                                << QStringList{"Öffnen", "Dateien", "Verzeichnisse", "Abbruch",
                                               "  Nichts"};
    }
    void textsFollowTheLanguage() {
        QFETCH(Language, language);
        QFETCH(QStringList, texts);
        TempDir tmp;
        QStringList seen, relabelled;
        bool okIsDefault = false;
        Texts shownTexts(language);
        SelectOptions o;
        // The dialog gets the address, not a copy made here, so shownTexts must outlive the call.
        // The answer relies on this when it assigns Spanish texts to the same object.
        o.texts = &shownTexts;
        o.drives = &m_drives;
        answerModal([&](QWidget* d) {
            seen = {d->windowTitle(),
                    label(d, 903),
                    label(d, 904),
                    button(d, 2)->text(),
                    list(d, 900)->item(0)->text(),
                    button(d, 1)->text()};
            okIsDefault = button(d, 1)->isDefault();
            // The labels are set afresh at every paint.
            shownTexts = Texts(Language::Spanish);
            // repaint() paints before it returns, whereas update() would only schedule it, and the
            // labels read on the next line would still be in the old language.
            d->repaint();
            relabelled = {label(d, 903), label(d, 904), button(d, 2)->text()};
            button(d, 2)->click();
        });
        QCOMPARE(chooseFile(nullptr, m_settings, q(tmp.path("")), o), QString());
        // The sixth text, the OK button's, is the same in both languages and so is added here
        // instead of standing in each data row.
        QCOMPARE(seen, texts + QStringList{"&OK"});
        QVERIFY(okIsDefault);
        QCOMPARE(relabelled, (QStringList{"Archivos", "Directorios", "Cancelar"}));
    }

    // Two guides share the title "Same", so a dialog that looked the file up by its title would
    // give b.ng for both. Sorted, the rows are c, b, d, a: row 2 must give d.ng. In folder order
    // d.ng is row 3.
    void chosenLineGivesItsOwnFile_data() {
        QTest::addColumn<bool>("alphaSort");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("file");
        // In the folder: a "Zulu", b "Same", c "Alpha", d "Same".
        QTest::newRow("folder order, first") << false << 0 << "ok"
                                             << "a.ng";
        QTest::newRow("folder order, second Same") << false << 3 << "ok"
                                                   << "d.ng";
        QTest::newRow("sorted, first") << true << 0 << "ok"
                                       << "c.ng";
        QTest::newRow("sorted, first Same") << true << 1 << "ok"
                                            << "b.ng";
        QTest::newRow("sorted, second Same") << true << 2 << "ok"
                                             << "d.ng";
        QTest::newRow("sorted, last by double click") << true << 3 << "double click"
                                                      << "a.ng";
        QTest::newRow("sorted, second Same by Enter") << true << 2 << "enter"
                                                      << "d.ng";
    }
    void chosenLineGivesItsOwnFile() {
        QFETCH(bool, alphaSort);
        QFETCH(int, row);
        QFETCH(QString, how);
        QFETCH(QString, file);
        TempDir tmp;
        tmp.write("a.ng", guideTitled("Zulu"));
        tmp.write("b.ng", guideTitled("Same"));
        tmp.write("c.ng", guideTitled("Alpha"));
        tmp.write("d.ng", guideTitled("Same"));
        SelectOptions o; // English texts
        o.alphaSort = alphaSort;
        o.drives = &m_drives;
        QStringList shown;
        answerModal([&](QWidget* d) {
            QListWidget* files = list(d, 900);
            shown = lines(files);
            if (how == "double click") {
                // A double click both marks the line and accepts it, so no button is pressed
                // afterwards.
                doubleClick(files, row);
                return;
            }
            files->setCurrentRow(row);
            if (how == "enter") {
                files->setFocus();
                // The key goes to the list, not to the OK button, so this covers Enter as pressed
                // while a line has the focus.
                QTest::keyClick(files, Qt::Key_Return);
            } else {
                button(d, 1)->click();
            }
        });
        QCOMPARE(chooseFile(nullptr, m_settings, q(tmp.path("")), o),
                 q(tmp.path(file.toStdString())));
        // The titles show the order but cannot tell the two "Same" lines apart; the path compared
        // above does that.
        QCOMPARE(shown, alphaSort ? QStringList({"Alpha", "Same", "Same", "Zulu"})
                                  : QStringList({"Zulu", "Same", "Alpha", "Same"}));
    }

    // Without a guide the folder is empty and the list holds the single line "  None", which can
    // be marked like a file but stands for none.
    void noFileGivesEmptyResult_data() {
        QTest::addColumn<bool>("withGuide");
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << true << "cancel";
        QTest::newRow("Escape") << true << "escape";
        QTest::newRow("OK with no line marked") << true << "unmarked";
        QTest::newRow("OK on the none line") << false << "ok";
        QTest::newRow("double click on the none line") << false << "double click";
    }
    void noFileGivesEmptyResult() {
        QFETCH(bool, withGuide);
        QFETCH(QString, how);
        TempDir tmp;
        if (withGuide) tmp.write("only.ng", guideTitled("Only"));
        SelectOptions o; // English texts
        o.drives = &m_drives;
        QStringList shown;
        // -1 is also what currentRow() gives when no line is marked, so the check for 0 below
        // passes only if the answer ran and the dialog had marked its first line by itself.
        int marked = -1;
        bool closed = false;
        answerModal([&](QWidget* d) {
            QListWidget* files = list(d, 900);
            shown = lines(files);
            marked = files->currentRow();
            if (how == "cancel") button(d, 2)->click();
            if (how == "escape") QTest::keyClick(d, Qt::Key_Escape);
            if (how == "unmarked") {
                // Row -1 takes the mark away that the dialog set on opening, so OK is pressed with
                // a guide listed but none chosen.
                files->setCurrentRow(-1);
                button(d, 1)->click();
            }
            if (how == "ok") button(d, 1)->click();
            if (how == "double click") doubleClick(files, 0);
            // Noted inside the answer, since a dialog left open is rejected after five seconds and
            // could then give an empty result too. Only this flag shows that the action itself
            // closed it.
            closed = !d->isVisible();
        });
        QCOMPARE(chooseFile(nullptr, m_settings, q(tmp.path("")), o), QString());
        QCOMPARE(shown, QStringList{withGuide ? "Only" : "  None"});
        QCOMPARE(marked, 0);
        QVERIFY(closed);
    }

    void movingBetweenFolders() {
        TempDir tmp;
        const std::string top = tmp.path("");
        tmp.write("top.ng", guideTitled("Top"));
        const std::string sub = makeFolder(tmp, "SubFolder");
        tmp.write("SubFolder/inner.ng", guideTitled("Inner"));
        // The extension in capitals must be recognised as well. Help files are listed because
        // winHelp is set below, and their titles carry a leading ">>".
        tmp.write("SubFolder/Inner.HLP", helpTitled("Inner Help"));
        makeFolder(tmp, "SubFolder/Deeper");
        SelectOptions o; // English texts
        o.winHelp = true;
        o.drives = &m_drives;
        QStringList steps;
        answerModal([&](QWidget* d) {
            QListWidget* files = list(d, 900);
            QListWidget* folders = list(d, 901);
            // Joined with '|', a whole list becomes one entry of steps, so each look at the dialog
            // adds exactly three: path, files, folders.
            steps << label(d, 902) << lines(files).join('|') << lines(folders).join('|');
            // Row 0 is "[..]", so the first subfolder is row 1.
            doubleClick(folders, 1); // [SubFolder]
            steps << label(d, 902) << lines(files).join('|') << lines(folders).join('|');
            // Both lists have been refilled by the move and must mark their first line again.
            steps << QString::number(files->currentRow()) << QString::number(folders->currentRow());
            // Enter on "[..]" moves back up and leaves the dialog open.
            folders->setCurrentRow(0);
            folders->setFocus();
            QTest::keyClick(folders, Qt::Key_Return);
            steps << label(d, 902) << (d->isVisible() ? "open" : "closed");
            // Goes down once more, as Enter led back to the top folder. Row 1 of the files is then
            // the help file, after the guide "Inner".
            doubleClick(folders, 1);
            files->setCurrentRow(1);
            button(d, 1)->click();
        });
        const QString chosen = chooseFile(nullptr, m_settings, q(top), o);
        QCOMPARE(steps,
                 (QStringList{q(top), "Top", "[..]|[SubFolder]|[-/-]", q(sub), "Inner|>>Inner Help",
                              "[..]|[Deeper]|[-/-]", "0", "0", q(top), "open"}));
        // The path is made of the folder moved into and the file's name as written on disk, not of
        // the start folder or the title.
        QCOMPARE(chosen, q(sub + "Inner.HLP"));
    }

    void driveEntryLeadsToItsMountPoint() {
        TempDir start, mounted;
        mounted.write("m.ng", guideTitled("On the drive"));
        std::string point = mounted.path("");
        // Takes the separator off the end, so that the drive is given as a bare mount point and
        // the path shown, point + "/", proves that the dialog adds it.
        point.pop_back();
        std::vector<Drive> drives{Drive{"Stick", point}};
        SelectOptions o; // English texts
        o.drives = &drives;
        QString folder, entry;
        QStringList shown;
        answerModal([&](QWidget* d) {
            QListWidget* folders = list(d, 901);
            // Drives come after "[..]" and the subfolders, so the only drive is the last row.
            entry = folders->item(folders->count() - 1)->text();
            doubleClick(folders, folders->count() - 1);
            folder = label(d, 902);
            shown = lines(list(d, 900));
            button(d, 2)->click();
        });
        chooseFile(nullptr, m_settings, q(start.path("")), o);
        QCOMPARE(entry, QStringLiteral("[-Stick-]"));
        QCOMPARE(folder, q(point + "/"));
        QCOMPARE(shown, QStringList{"On the drive"});
        // The drives are handed over by address; the caller's entry must still hold the mount
        // point without the separator.
        QCOMPARE(drives, (std::vector<Drive>{Drive{"Stick", point}}));
    }

    void folderNamesShownAsWritten_data() {
        QTest::addColumn<QString>("name");
        // A folder name cannot hold "/", so the tags are repeated instead of closed; a closing tag
        // would split the name into nested folders.
        QTest::newRow("heading") << "<h1><font color=red>BIG<font><h1>";
        QTest::newRow("picture") << "<img src=x.png>";
        QTest::newRow("plain, with an ampersand") << "Guides & more";
    }
    void folderNamesShownAsWritten() {
        QFETCH(QString, name);
        TempDir tmp;
        const std::string dir = makeFolder(tmp, name.toStdString());
        SelectOptions o; // English texts
        o.drives = &m_drives;
        QList<Qt::TextFormat> formats;
        QString shown, tip;
        answerModal([&](QWidget* d) {
            // text() returns what was set, however it is drawn, so the format is checked too. A
            // QLabel's default, AutoText, would draw a name with tags as rich text.
            for (const int id : {902, 903, 904})
                formats << d->findChild<QLabel*>(QString::number(id))->textFormat();
            shown = label(d, 902);
            // A tooltip has no text format to set, so what it would show is worked out from its
            // text.
            tip = shownToolTip(d->findChild<QLabel*>(QStringLiteral("902"))->toolTip());
            button(d, 2)->click();
        });
        chooseFile(nullptr, m_settings, q(dir), o);
        QCOMPARE(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText, Qt::PlainText}));
        QCOMPARE(shown, q(dir));
        QCOMPARE(tip, q(dir));
    }

    void centredOnItsParentAndAsWideAsNeeded() {
        // The frame where a first run puts it: near the screen's corner, 544 x 288.
        QWidget frame;
        frame.setGeometry(16, 32, 544, 288);
        frame.show();
        // The frame must be on screen before the dialog opens, as its position is what the dialog
        // is centred on and measured against.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        TempDir tmp, drive;
        const QString title = QStringLiteral("Norton Guide to the Clipper 5.2 Language");
        tmp.write("long.ng", guideTitled(title.toStdString()));
        std::vector<Drive> drives{Drive{"/", "/"}, Drive{"Backup 2TB", drive.path("")}};
        SelectOptions o; // English texts
        o.drives = &drives;
        QRect dialog, files, folders;
        int titleWidth = 0, driveWidth = 0;
        answerModal([&](QWidget* d) {
            dialog = d->frameGeometry();
            // The viewport is the part where lines are drawn, without the list's border and scroll
            // bar, so its width is what a title really has.
            files = list(d, 900)->viewport()->geometry();
            folders = list(d, 901)->viewport()->geometry();
            // Measured in the list's own font, so the check holds whatever font and size the
            // platform uses.
            titleWidth = list(d, 900)->fontMetrics().horizontalAdvance(title);
            driveWidth = list(d, 901)->fontMetrics().horizontalAdvance("[-Backup 2TB-]");
            button(d, 2)->click();
        });
        chooseFile(&frame, m_settings, q(tmp.path("")), o);
        // Centres are compared with ten pixels of leeway each way. For a frame placed as asked and
        // without window borders the centre is (287, 175), so the dialog's may lie from 277 to 297
        // across and from 165 to 185 down.
        const QPoint offset = dialog.center() - frame.frameGeometry().center();
        QVERIFY2(std::abs(offset.x()) <= 10 && std::abs(offset.y()) <= 10,
                 qPrintable(QStringLiteral("%1 off the frame's centre").arg(offset.x())));
        // Sets the upper limit for the width, while the two checks at the end set the lower one:
        // the dialog grows for long lines but not beyond its parent.
        QVERIFY2(dialog.width() <= frame.frameGeometry().width(),
                 qPrintable(QString::number(dialog.width())));
        QVERIFY(files.width() >= titleWidth);
        QVERIFY(folders.width() >= driveWidth);
    }

    void startFolder_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        TempDir* tmp = new TempDir; // kept until the test function has run
        // The data function returns before its rows run, so a local TempDir would be gone by then.
        // The member owns it from here on; tmp stays valid for the lines below.
        m_keep.reset(tmp);
        const QString dir = q(tmp->path("start"));
        std::filesystem::create_directory(dir.toStdString());
        const QString home = q(folderPath(QDir::homePath().toStdString()));
        QTest::newRow("without the separator") << dir << dir + "/";
        QTest::newRow("with the separator") << dir + "/" << dir + "/";
        // The fallback is the home folder, not the nearest parent that exists.
        QTest::newRow("a folder that does not exist") << dir + "/missing" << home;
        QTest::newRow("a file, not a folder")
            << q(tmp->write("start/f.ng", guideTitled("F"))) << home;
        QTest::newRow("nothing") << QString() << home;
    }
    void startFolder() {
        QFETCH(QString, given);
        QFETCH(QString, shown);
        SelectOptions o; // English texts
        o.drives = &m_drives;
        QString folder;
        answerModal([&](QWidget* d) {
            folder = label(d, 902);
            button(d, 2)->click();
        });
        chooseFile(nullptr, m_settings, given, o);
        QCOMPARE(folder, shown);
    }

    void folderGoneBeforeMoving() {
        TempDir tmp;
        const std::string gone = makeFolder(tmp, "Gone");
        tmp.write("Gone/g.ng", guideTitled("G"));
        SelectOptions o; // English texts
        o.drives = &m_drives;
        // The counter runs on through the whole program, so only the difference is compared.
        const int beeps = kit::beepCount();
        QStringList seen;
        answerModal([&](QWidget* d) {
            // Removed only now, after the dialog has listed it, so "[Gone]" is still there to be
            // double clicked in row 1.
            std::filesystem::remove_all(gone);
            doubleClick(list(d, 901), 1);
            // Appending a list adds its lines one by one, so seen gets four entries: the path, "
            // None", "[..]" and "[-/-]". The way back up stays open although the folder is gone.
            seen << label(d, 902) << lines(list(d, 900)) << lines(list(d, 901));
            button(d, 1)->click();
        });
        QCOMPARE(chooseFile(nullptr, m_settings, q(tmp.path("")), o), QString());
        QCOMPARE(seen, (QStringList{q(gone), "  None", "[..]", "[-/-]"}));
        // One beep in all, over the move and the OK together.
        QCOMPARE(kit::beepCount(), beeps + 1);
    }

    void guideSpoiledAfterListing() {
        // The dialog hands back the chosen file as it was listed; the caller's check of the
        // file then refuses it.
        TempDir tmp;
        const std::string path = tmp.write("was.ng", guideTitled("Was a guide"));
        SelectOptions o; // English texts
        o.drives = &m_drives;
        answerModal([&](QWidget* d) {
            // Overwrites the guide with a single byte while its title is still listed. OK then
            // takes the line marked on opening.
            writeFile(path, {'x'});
            button(d, 1)->click();
        });
        QCOMPARE(chooseFile(nullptr, m_settings, q(tmp.path("")), o), q(path));
    }

private:
    std::vector<Drive> m_drives;
    // A settings file of the test's own: the dialog looks up each guide's code page in it.
    TempDir m_settingsDir;
    // Members are initialised in the order of their declaration, so m_settingsDir must stay above
    // this line, which uses its path. It is also destroyed later than the settings.
    Settings m_settings{m_settingsDir.path("QUILLO.INI")};
    // Holds the folder of startFolder_data() until this object ends or the data function runs
    // again.
    std::unique_ptr<TempDir> m_keep;
};

// Creates the QApplication and runs the private slots, taking the rows for each test from the slot
// of the same name with "_data". As the class with Q_OBJECT stands in a .cpp file, its moc output
// is included below.
QTEST_MAIN(OpenDialogTest)
#include "open_dialog_test.moc"
