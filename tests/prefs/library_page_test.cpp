// The Library page: folders added and removed and stored at once as the section Library, a
// folder listed once, Remove only with a folder selected, cancelling the chooser, the folder
// chooser dialog, and the page's texts in each language.
#include "prefs/preferences_dialog.h"
#include "prefs_fixture.h"
#include "settings/library_folders.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <deque>
#include <filesystem>
#include <memory>

using namespace quillo;
using namespace quillo::testing;

namespace {

// The rows' texts from top to bottom, so a comparison with it checks the order of the folders as
// well as which ones are listed.
QStringList listed(QWidget* page) {
    QStringList out;
    auto* list = page->findChild<QListWidget*>(QStringLiteral("libraryFolders"));
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QPushButton* button(QWidget* page, const char* name) {
    return page->findChild<QPushButton*>(QLatin1String(name));
}

/// Opens the dialog on `ctx`, runs `inside` on its Library page and presses OK; false when the
/// dialog or the page never showed.
bool visitLibrary(PrefsContext& ctx, const std::function<void(QWidget*)>& inside) {
    // Stays false both when the dialog never opens and when it has no Library page. OK is pressed
    // in either case, because showPreferences returns only after the dialog is closed; that is
    // also why the answer may hold references to these locals.
    bool shown = false;
    answerPreferences([&](QWidget* dialog) {
        if (QWidget* page = showPage(dialog, "LIBRARY")) {
            shown = true;
            inside(page);
        }
        dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    showPreferences(nullptr, ctx);
    return shown;
}

} // namespace

class LibraryPageTest : public QObject {
    Q_OBJECT

private slots:
    // The two folders are made on disk but are not in the settings, so each test starts with an
    // empty library unless it writes a section itself.
    void init() {
        m_fx = std::make_unique<PrefsFixture>();
        m_folders = std::make_unique<TempDir>();
        for (const char* name : {"a", "b"})
            std::filesystem::create_directories(m_folders->path(name));
    }
    void cleanup() {
        m_fx.reset();
        m_folders.reset();
    }

    void addedAndRemovedFoldersAreStoredAtOnce() {
        // With a brush already stored, the dialog's read of it adds no line, and whatever the file
        // gains in this test comes from the Library page.
        m_fx->writeSettings("[Misc.]\nBrush=Tabs\n");
        const QString a = QString::fromStdString(m_folders->path("a"));
        const QString b = QString::fromStdString(m_folders->path("b"));
        // What the chooser answers, one press of Add... after the other.
        std::deque<QString> answers{a, b, QString(), b + "/"};
        PrefsContext ctx = m_fx->context();
        QWidget* chooserParent = nullptr;
        // Stands in for the folder dialog. Each press takes one answer: two folders, a null string
        // for a cancelled choice, then the second folder again with a slash at its end. The loop
        // must not press more often than there are answers, since front() on an empty deque is
        // undefined.
        ctx.chooseFolder = [&](QWidget* parent) {
            chooserParent = parent;
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        };
        // Collected inside the dialog and compared after it has closed. A failing QCOMPARE returns
        // from the function it stands in, which within the lambda is the lambda alone; the visit
        // then goes on to press OK.
        QStringList afterEach;
        QList<bool> removable;
        QVERIFY(visitLibrary(ctx, [&](QWidget* page) {
            auto* list = page->findChild<QListWidget*>(QStringLiteral("libraryFolders"));
            removable << button(page, "removeFolder")->isEnabled();
            for (int press = 0; press < 4; ++press) {
                button(page, "addFolder")->click();
                afterEach << listed(page).join(u'|');
            }
            // The chooser is given the whole dialog as its parent, not the page, so that it
            // belongs to the top-level window.
            QCOMPARE(chooserParent, page->window());
            // The folder chosen again is the one selected: Remove removes it.
            QCOMPARE(list->currentRow(), 1);
            // clearSelection leaves the current row where it was, at 1. Remove has to go by the
            // selection and not by the current row, or it would still be enabled here.
            list->clearSelection();
            removable << button(page, "removeFolder")->isEnabled();
            list->setCurrentRow(0);
            removable << button(page, "removeFolder")->isEnabled();
            // Removes row 0, the first folder. Afterwards Remove is disabled again although one
            // folder is left, because none is selected.
            button(page, "removeFolder")->click();
            afterEach << listed(page).join(u'|');
            removable << button(page, "removeFolder")->isEnabled();
        }));
        // One entry for each of the four presses and one for the removal. The cancelled choice
        // leaves the list as it was, and so does the fourth answer: with its slash dropped it is
        // the folder already in row 1.
        QCOMPARE(afterEach, QStringList({a, a + "|" + b, a + "|" + b, a + "|" + b, b}));
        QCOMPARE(removable, QList<bool>({false, false, true, false}));
        // The folder left over moves up from Folder2 to Folder1: the section is written anew with
        // numbers from 1, leaving no gap.
        QCOMPARE(m_fx->settingsLines(),
                 QStringList({"[Misc.]", "Brush=Tabs", "", "[Library]", "Folder1=" + b}));
        // Each change stored the whole section and was told so; a cancelled choice and a folder
        // listed already store nothing.
        QCOMPARE(m_fx->changes, QStringList({"Library/=", "Library/=", "Library/="}));
    }

    void storedFoldersAreListedAndAVisitStoresNothing() {
        // The keys stand out of order with a comment between them, and one path ends in a slash.
        // The list goes by the numbers, so /first comes before /second, and it shows the path
        // without the slash.
        const QByteArray stored = "[Library]\nFolder2=/second\n; mine\nFolder1=/first/\n";
        m_fx->writeSettings(stored);
        PrefsContext ctx = m_fx->context();
        QStringList shown;
        QVERIFY(visitLibrary(ctx, [&](QWidget* page) { shown = listed(page); }));
        QCOMPARE(shown, QStringList({QDir::toNativeSeparators("/first"),
                                     QDir::toNativeSeparators("/second")}));
        // Other pages store the defaults they read; the section stays as it was.
        QVERIFY(m_fx->settingsBytes().value_or(QByteArray()).startsWith(stored));
        QVERIFY(m_fx->changes.isEmpty());
    }

    void theFolderChooserIsTheFolderDialog() {
        const QString a = QString::fromStdString(m_folders->path("a"));
        const QString b = QString::fromStdString(m_folders->path("b"));
        m_fx->writeSettings("[Library]\nFolder1=" + a.toUtf8() + "\n");
        PrefsContext ctx = m_fx->context();
        bool asked = false;
        QVERIFY(visitLibrary(ctx, [&](QWidget* page) {
            // This context has no chooseFolder of its own, so the click brings up the real dialog.
            // The answer is armed before the click, and its test for QFileDialog keeps it from
            // acting on the Preferences dialog, which is open as well.
            whenModal([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                      [&](QWidget* w) {
                          asked = true;
                          auto* dialog = qobject_cast<QFileDialog*>(w);
                          QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
                          QCOMPARE(dialog->windowTitle(), QStringLiteral("Add"));
                          // It opens on the folder listed last.
                          QCOMPARE(QDir(dialog->directory()).absolutePath(),
                                   QDir(a).absolutePath());
                          // No entry is selected, so in directory mode the folder the dialog
                          // stands in is the one chosen. accept is protected in QFileDialog and
                          // can only be reached here by its name through the meta-object.
                          dialog->setDirectory(b);
                          QMetaObject::invokeMethod(dialog, "accept");
                      });
            button(page, "addFolder")->click();
        }));
        QVERIFY(asked);
        // The new folder comes after the one stored before, and both are compared as cleaned
        // paths, since the dialog and the temporary folder may spell the same path differently.
        QCOMPARE(libraryFolders(m_fx->settings()),
                 (std::vector<std::string>{QDir::cleanPath(a).toStdString(),
                                           QDir::cleanPath(b).toStdString()}));
    }

    // The list takes the page's width; a path longer than it is cut in its middle, never
    // scrolled sideways, and its tool tip gives it whole.
    void longPathsFitThePagesWidth() {
        // The test never creates this folder: a stored path is listed as written whether or not it
        // exists.
        const QString deep = QStringLiteral("/home/someone/retro/norton-guides/clipper-5.2/"
                                            "libraries/third-party/networking/final-folder");
        m_fx->writeSettings("[Library]\nFolder1=" + deep.toUtf8() + "\n");
        PrefsContext ctx = m_fx->context();
        QVERIFY(visitLibrary(ctx, [&](QWidget* page) {
            auto* list = page->findChild<QListWidget*>(QStringLiteral("libraryFolders"));
            // The widths below come from the layout, so they are read only once the window is
            // really on screen.
            QVERIFY(QTest::qWaitForWindowExposed(page->window()));
            // The 40 pixels leave room for the page's margins; a list kept at its default size
            // hint on a wider page would fall short.
            QVERIFY(list->width() >= page->contentsRect().width() - 40);
            QCOMPARE(list->count(), 1);
            QCOMPARE(list->item(0)->text(), QDir::toNativeSeparators(deep));
            QCOMPARE(list->item(0)->toolTip(), QDir::toNativeSeparators(deep));
            QCOMPARE(list->textElideMode(), Qt::ElideMiddle);
            // However narrow the list, its row is as wide as the list and no wider.
            list->setFixedWidth(180);
            // The new width reaches the layout and the row's rectangle through posted events,
            // which have to be handled before either is measured.
            QApplication::processEvents();
            // Measured against the viewport and not the list, whose own width includes its frame.
            QCOMPARE(list->visualItemRect(list->item(0)).width(), list->viewport()->width());
            QVERIFY(!list->horizontalScrollBar()->isVisible());
        }));
    }

    // The texts are in the order in which the test gathers them: the tab, the label above the
    // list, Add, Remove and the note about the library with no folder.
    void theTextsAreInTheRunsLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("English") << Language::English
                                 << QStringList{"Library", "&Folders of the library:", "&Add...",
                                                "&Remove",
                                                "With no folder here, the library is the folder "
                                                "of the open guide."};
        QTest::newRow("French") << Language::French
                                << QStringList{"Bibliothèque",
                                               "&Dossiers de la bibliothèque :", "&Ajouter...",
                                               "&Retirer",
                                               "Sans dossier ici, la bibliothèque est le dossier "
                                               "du guide ouvert."};
        QTest::newRow("German") << Language::German
                                << QStringList{"Bibliothek",
                                               "&Ordner der Bibliothek:", "&Hinzufügen...",
                                               "&Entfernen",
                                               "Ohne Ordner hier ist die Bibliothek der Ordner "
                                               "des geöffneten Guides."};
        QTest::newRow("Spanish") << Language::Spanish
                                 << QStringList{"Biblioteca",
                                                "&Carpetas de la biblioteca:", "&Añadir...",
                                                "&Quitar",
                                                "Sin carpetas aquí, la biblioteca es la carpeta "
                                                "de la guía abierta."};
    }
    void theTextsAreInTheRunsLanguage() {
        QFETCH(Language, language);
        QFETCH(QStringList, texts);
        PrefsContext ctx = m_fx->context(language);
        QStringList shown;
        QVERIFY(visitLibrary(ctx, [&](QWidget* page) {
            auto* folder = page->window()->findChild<QTabWidget*>(QStringLiteral("pages"));
            shown << folder->tabText(folder->indexOf(page));
            auto* list = page->findChild<QListWidget*>(QStringLiteral("libraryFolders"));
            // The label is found by its buddy and not by a name. This also checks that the letter
            // marked in it leads to the list: a label without the buddy would be missing from
            // "shown" and fail the comparison.
            for (QLabel* label : page->findChildren<QLabel*>())
                if (label->buddy() == list) shown << label->text();
            shown << button(page, "addFolder")->text() << button(page, "removeFolder")->text();
            shown << page->findChild<QLabel*>(QStringLiteral("libraryFallback"))->text();
        }));
        QCOMPARE(shown, texts);
    }

private:
    std::unique_ptr<PrefsFixture> m_fx;
    std::unique_ptr<TempDir> m_folders;
};

QTEST_MAIN(LibraryPageTest)
#include "library_page_test.moc"
