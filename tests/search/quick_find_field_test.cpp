// The quick find field: the line shown before the index, results as keys are typed, moving and
// choosing with the keys, Esc, and its dialog.
#include "guide-writer/guide_writer.h"
#include "search/quick_find_field.h"
#include "support/temp_dir.h"

#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace quillo;
using namespace quillo::testing;

namespace {

// Two guides of a few lists.
struct Library {
    // Declared before the index, so it is destroyed after it, and the guide files outlast the
    // index made from their paths.
    TempDir dir;
    std::shared_ptr<const QuickFindIndex> index;
    Library() {
        std::vector<LibraryGuide> guides;
        // Both guides hold the same four lines, so a matching line turns up twice in the results,
        // Clipper's copy before Harbour's because Clipper is added first.
        for (const char* title : {"Clipper", "Harbour"}) {
            GuideWriter w;
            w.title = title;
            // The list is added before the menu because the menu item needs the entry number that
            // addShort returns.
            const int list = w.addShort({{"background-clip", Target::none()},
                                         {"ARRAY()", Target::none()},
                                         {"back", Target::none()},
                                         {"feedback", Target::none()}});
            w.addMenu({"Functions", {{"All", Target::to(list)}}, {}, {}});
            guides.push_back({dir.write(std::string(title) + ".ng", w.build()),
                              QString::fromLatin1(title).toStdU16String()});
        }
        index = std::make_shared<const QuickFindIndex>(std::move(guides));
    }
};

QStringList shownLines(const QuickFindField& field) {
    const auto* list = field.findChild<QListWidget*>("quickFindResults");
    QStringList lines;
    // A field without a results list gives no lines, the same answer as an empty list.
    for (int i = 0; list && i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The results list must exist here: the pointer is used without the check that shownLines makes.
int currentRow(const QuickFindField& field) {
    return field.findChild<QListWidget*>("quickFindResults")->currentRow();
}

} // namespace

// QTest runs each private slot as a test. Each one builds its own field or dialog, so typed text,
// the current row and recorded signals do not carry over.
class QuickFindFieldTest : public QObject {
    Q_OBJECT
private slots:
    // Text typed before there is an index is kept: setIndex searches for it at once, without
    // another key. Until then the reading line stands in the list as a message, and Return on it
    // chooses nothing. For "back" the whole match comes first, then the line that begins with it,
    // then the one that holds it further in.
    void readingTheLibraryUntilAnIndexIsSet() {
        QuickFindField field(kTextsInEnglish);
        field.show();
        QSignalSpy chosen(&field, &QuickFindField::resultChosen);
        QTest::keyClicks(field.edit(), "back");
        QCOMPARE(shownLines(field), QStringList({"Reading the library..."}));
        QTest::keyClick(field.edit(), Qt::Key_Return);
        QCOMPARE(chosen.count(), 0);

        const Library library;
        field.setIndex(library.index);
        QCOMPARE(shownLines(field), QStringList({"back", "back", "background-clip",
                                                 "background-clip", "feedback", "feedback"}));
    }

    // The typed characters must occur in a line in their order, with gaps allowed and case
    // ignored. "ar" finds ARRAY() at its start and background-clip by the a at 1 and the r at 5.
    void typingFindsAgainAtEveryKey() {
        const Library library;
        QuickFindField field(kTextsInEnglish);
        field.setIndex(library.index);
        field.show();
        QCOMPARE(shownLines(field), QStringList());
        QTest::keyClicks(field.edit(), "ar");
        QCOMPARE(shownLines(field),
                 QStringList({"ARRAY()", "ARRAY()", "background-clip", "background-clip"}));
        // Backspace leaves "a", so the text becomes "abgcp". Nothing matches, since neither
        // background-clip nor feedback has a b after its a.
        QTest::keyClick(field.edit(), Qt::Key_Backspace);
        QTest::keyClicks(field.edit(), "bgcp");
        QCOMPARE(field.edit()->text(), QString("abgcp"));
        QCOMPARE(shownLines(field), QStringList());
        field.edit()->clear();
        QTest::keyClicks(field.edit(), "bgcp");
        QCOMPARE(shownLines(field), QStringList({"background-clip", "background-clip"}));
        // The matched characters are marked, and the guide's title is given.
        const auto* list = field.findChild<QListWidget*>("quickFindResults");
        // Positions count from 0: b at 0, g at 4, c at 11, p at 14. The c at 2 cannot serve, as it
        // stands before the g.
        QCOMPARE(list->item(0)->data(QuickFindField::kPositionsRole).value<QList<int>>(),
                 QList<int>({0, 4, 11, 14}));
        QCOMPARE(list->item(0)->data(QuickFindField::kGuideRole).toString(), QString("Clipper"));
        QCOMPARE(list->item(1)->data(QuickFindField::kGuideRole).toString(), QString("Harbour"));
        QCOMPARE(list->item(0)->toolTip(),
                 QString::fromUtf16(u"Clipper \u00bb Functions \u00bb All"));
        // The marked lines paint.
        QVERIFY(!field.grab().isNull());
    }

    // The keys go to the edit, yet they move the list's current row, so the user can go on typing
    // while choosing. Three times Down and once Up lead from row 0 to row 2, which is
    // background-clip in the first guide.
    void enterChoosesTheCurrentResult() {
        const Library library;
        QuickFindField field(kTextsInEnglish);
        field.setIndex(library.index);
        field.show();
        // The spy has to be connected before the keys are sent, as it records only what is emitted
        // afterwards.
        QSignalSpy chosen(&field, &QuickFindField::resultChosen);
        QTest::keyClicks(field.edit(), "back");
        QCOMPARE(currentRow(field), 0);
        QTest::keyClick(field.edit(), Qt::Key_Down);
        QTest::keyClick(field.edit(), Qt::Key_Down);
        QTest::keyClick(field.edit(), Qt::Key_Down);
        QTest::keyClick(field.edit(), Qt::Key_Up);
        QCOMPARE(currentRow(field), 2);
        QTest::keyClick(field.edit(), Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
        const auto result = chosen.at(0).at(0).value<QuickFindResult>();
        // Rows and results() share one order, so the row number serves as the index of the result.
        QCOMPARE(result, field.results().at(2));
        QCOMPARE(result.text, std::u16string(u"background-clip"));
        QCOMPARE(result.guideIndex, std::size_t(0));
        // Lines of a list count from 1, and background-clip is the first item.
        QCOMPARE(result.target.line, 1);
        // Up stops at the first result.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(field.edit(), Qt::Key_Up);
        // The keypad's Enter chooses just as Return does. Five times Up from row 2 would end on
        // row 3, background-clip, if the selection wrapped round the six rows, so "back" shows
        // that it stops.
        QTest::keyClick(field.edit(), Qt::Key_Enter);
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen.at(1).at(0).value<QuickFindResult>().text, std::u16string(u"back"));
    }

    void escapeClearsAndDismisses() {
        const Library library;
        QuickFindField field(kTextsInEnglish);
        field.setIndex(library.index);
        field.show();
        QSignalSpy dismissed(&field, &QuickFindField::dismissed);
        QTest::keyClicks(field.edit(), "feed");
        QCOMPARE(shownLines(field).size(), 2);
        // One Esc does both: it empties the text, and the results with it, and emits dismissed
        // once.
        QTest::keyClick(field.edit(), Qt::Key_Escape);
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(field.edit()->text(), QString());
        QCOMPARE(shownLines(field), QStringList());
    }

    // The dialog is a command palette: most of its frame's width, room for a dozen results and
    // more, a line longer than the list cut short rather than scrolled sideways, and the
    // current result's whole text and place told for the message bar.
    void theDialogHasRoomToRead() {
        TempDir dir;
        GuideWriter w;
        w.title = "Long lines";
        std::vector<Link> lines;
        // Thirty lines are more than the list shows at once, and the 200 added characters make
        // each wider than the dialog, so both limits are put to the test.
        for (int i = 0; i < 30; ++i)
            lines.push_back({"entry " + std::to_string(i) + std::string(200, 'x'), Target::none()});
        w.addMenu({"Menu", {{"List", Target::to(w.addShort(std::move(lines)))}}, {}, {}});
        auto index = std::make_shared<const QuickFindIndex>(
            std::vector<LibraryGuide>{{dir.write("long.ng", w.build()), u"Long lines"}});
        // The frame is not shown; its width alone matters, as 600 of 1000 pixels are expected for
        // the dialog.
        QWidget frame;
        frame.resize(1000, 700);
        QuickFindDialog dialog(&frame, kTextsInEnglish);
        dialog.field()->setIndex(index);
        QSignalSpy told(dialog.field(), &QuickFindField::currentDescribed);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.width(), 600);
        QTest::keyClicks(dialog.field()->edit(), "entry");
        auto* list = dialog.findChild<QListWidget*>("quickFindResults");
        QCOMPARE(list->count(), 30);
        // Takes the frame off at top and bottom and divides by the height of a row. The division
        // drops a remainder, so this counts the whole rows that fit.
        QCOMPARE((list->height() - 2 * list->frameWidth()) / list->sizeHintForRow(0),
                 QuickFindDialog::kShownRows);
        QVERIFY(QuickFindDialog::kShownRows >= 12 && QuickFindDialog::kShownRows <= 15);
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        QVERIFY(!told.isEmpty());
        const QString place = QString::fromUtf16(u"Long lines \u00bb Menu \u00bb List");
        QCOMPARE(told.last().at(0).toString(),
                 "entry 0" + QString(200, u'x') + QString::fromUtf16(u"  \u2014  ") + place);
        QTest::keyClick(dialog.field()->edit(), Qt::Key_Down);
        // The x after the 1 tells entry 1 from entries 10 to 19, so Down must have gone to the
        // next line of the guide.
        QVERIFY(told.last().at(0).toString().startsWith("entry 1x"));
        QCOMPARE(dialog.field()->currentDescription(), told.last().at(0).toString());
    }

    void theDialogEndsWithTheChosenResult() {
        const Library library;
        const Texts german(Language::German);
        QuickFindDialog dialog(nullptr, german);
        QCOMPARE(dialog.windowTitle(), QString("Schnellsuche"));
        // The reading line is there before the dialog is shown or a key typed, and in the language
        // of the texts passed in.
        QCOMPARE(shownLines(*dialog.field()), QStringList({"Bibliothek wird gelesen..."}));
        dialog.field()->setIndex(library.index);
        dialog.show();
        // "arr" needs two r's after an a, which leaves only the two ARRAY() lines. Down then moves
        // to the one from Harbour, guide index 1.
        QTest::keyClicks(dialog.field()->edit(), "arr");
        QTest::keyClick(dialog.field()->edit(), Qt::Key_Down);
        QTest::keyClick(dialog.field()->edit(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosen().text, std::u16string(u"ARRAY()"));
        QCOMPARE(dialog.chosen().guideIndex, std::size_t(1));

        QuickFindDialog other(nullptr, kTextsInEnglish);
        other.show();
        QTest::keyClick(other.field()->edit(), Qt::Key_Escape);
        // Rejected is 0, which a dialog also reports before it has ended, so the check that it is
        // hidden is what proves Esc closed it.
        QCOMPARE(other.result(), int(QDialog::Rejected));
        QVERIFY(!other.isVisible());
    }
};

// Q_OBJECT stands in a .cpp here, so the moc output must be included below, or the class's
// meta-object would be missing at link time.
QTEST_MAIN(QuickFindFieldTest)
#include "quick_find_field_test.moc"
