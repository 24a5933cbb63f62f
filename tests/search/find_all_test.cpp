// Find All below the application: the dialog, the run off the user-interface thread, and the
// hit-list window.
#include "guide-writer/guide_writer.h"
#include "guide/oem.h"
#include "kit/settings_signals.h"
#include "match/library_search.h"
#include "search/find_all_dialog.h"
#include "search/find_all_run.h"
#include "support/code_page_text.h"
#include "support/qt/modal_answer.h"
#include "support/temp_dir.h"
#include "views/hit_list_model.h"
#include "views/hit_list_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

using namespace quillo;
using namespace quillo::testing;

Q_DECLARE_METATYPE(quillo::FindAllRequest)
Q_DECLARE_METATYPE(quillo::Language)

namespace {

// A guide titled "Guide <n>" of `lists` lists, each of `items` items "hit <n>.<list>.<item>",
// and a text whose second line holds "hit in text".
std::vector<std::uint8_t> guideOfHits(int n, int lists, int items) {
    // A search for "hit" finds lists * items + 1 lines in such a guide: guideOfHits(0, 1, 3) gives
    // three list items and one text line. Tests rely on this sum, so the title, the menu labels
    // and the text's first line must stay free of "hit".
    GuideWriter w;
    w.title = "Guide " + std::to_string(n);
    MenuSpec menu{"Menu", {}, {}, {}};
    for (int l = 0; l < lists; ++l) {
        std::vector<Link> links;
        for (int i = 0; i < items; ++i)
            links.push_back(
                {"hit " + std::to_string(n) + "." + std::to_string(l) + "." + std::to_string(i),
                 {}});
        // The list is added first because the menu item needs the number addShort returns as its
        // target. The menu itself is added last, once its items are complete.
        menu.items.push_back({"list", Target::to(w.addShort(std::move(links)))});
    }
    // The text is added even when lists is 0, so guideOfHits(99, 0, 0) still holds one hit.
    menu.items.push_back({"text", Target::to(w.addLong({"nothing here", "a hit in text"}))});
    w.addMenu(std::move(menu));
    return w.build();
}

// compile gives either a Matcher or an error message. std::get throws on the message, so a bad
// pattern ends the test here instead of searching with nothing.
Matcher matcherOf(const std::u16string& pattern) {
    return std::get<Matcher>(Matcher::compile(pattern, MatchOptions{}));
}

// The hits of a run as they arrived, its progress and its end.
struct Received {
    std::vector<Hit> hits;
    int batches = 0;
    // These keep the latest progress, not a sum. They start at 0, which is also what a run that
    // reports no progress leaves.
    std::size_t done = 0, total = 0;
    // A count rather than a flag, so that a second finished signal would show.
    int finishedCount = 0;
    std::size_t finishedHits = 0, finishedGuides = 0;
    bool stopped = false;

    // The lambdas hold this and have no context object, so they run directly in the emitting
    // thread and stay connected as long as the run lives. The Received must therefore neither move
    // nor die while the run can still emit. Calling this for several runs adds all their hits into
    // the same fields.
    void listen(FindAllRun& run) {
        QObject::connect(&run, &FindAllRun::hitsFound, [this](const std::vector<Hit>& batch) {
            hits.insert(hits.end(), batch.begin(), batch.end());
            ++batches;
        });
        QObject::connect(&run, &FindAllRun::progressed, [this](std::size_t d, std::size_t t) {
            done = d;
            total = t;
        });
        QObject::connect(&run, &FindAllRun::finished, [this](std::size_t h, std::size_t g, bool s) {
            ++finishedCount;
            finishedHits = h;
            finishedGuides = g;
            stopped = s;
        });
    }
};

Hit hitOf(std::size_t guide, const std::string& file, const std::u16string& where,
          const std::u16string& text, MatchSpan match) {
    Hit hit;
    hit.guideIndex = guide;
    hit.file = file;
    hit.where = where;
    hit.text = text;
    hit.match = match;
    return hit;
}

// A search of guides of the test's own, so that a run is still searching whatever the
// machine's speed: it runs as many workers as the run asks for, each of which hands over one
// batch of one hit (when `early`), holds until the run asks it to stop, then offers one batch
// more ("late"), which must never arrive, and tells no guide done.
class HeldSearch {
public:
    explicit HeldSearch(bool early) : m_early(early) {}

    FindAllRun::GuidesSearch function() {
        return [this](const std::vector<std::string>& paths, const Matcher&,
                      const LibrarySearchOptions& options, std::stop_token stop,
                      const HitBatchHandler& onBatch, const GuideDoneHandler&) {
            std::mutex handing; // batches are handed over one at a time, as searchGuides does
            const auto hand = [&](const std::u16string& text) {
                const std::lock_guard lock(handing);
                onBatch({hitNamed(paths.front(), text)});
            };
            {
                std::vector<std::jthread> workers;
                for (unsigned w = 0; w < std::max(1u, options.threads); ++w)
                    workers.emplace_back([&] { hold(stop, hand); });
            }
            return LibrarySearchResult{};
        };
    }

    /// Waits, without letting events through, until `workers` calls are holding.
    bool waitForHolding(int workers) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::minutes(1),
                                  [&] { return m_entered >= workers; });
    }
    int entered() {
        const std::lock_guard lock(m_mutex);
        return m_entered;
    }
    int left() {
        const std::lock_guard lock(m_mutex);
        return m_left;
    }
    bool heldTooLong() {
        const std::lock_guard lock(m_mutex);
        return m_heldTooLong;
    }

private:
    template <class Hand> void hold(std::stop_token stop, const Hand& hand) {
        if (m_early) hand(u"early");
        std::unique_lock lock(m_mutex);
        ++m_entered;
        m_changed.notify_all();
        // The guard only keeps a broken run from hanging the test for ever.
        if (!m_changed.wait_for(lock, stop, std::chrono::minutes(1), [] { return false; }) &&
            !stop.stop_requested())
            m_heldTooLong = true;
        lock.unlock();
        hand(u"late");
        lock.lock();
        ++m_left;
    }

    static Hit hitNamed(const std::string& file, const std::u16string& text) {
        Hit hit;
        hit.file = file;
        hit.text = text;
        return hit;
    }

    const bool m_early;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    int m_entered = 0;
    int m_left = 0;
    bool m_heldTooLong = false;
};

bool anyHitSays(const std::vector<Hit>& hits, const std::u16string& text) {
    return std::any_of(hits.begin(), hits.end(), [&](const Hit& hit) { return hit.text == text; });
}

} // namespace

class FindAllTest : public QObject {
    Q_OBJECT

private slots:
    // A pattern that cannot be compiled is reported beside the field with PCRE2's message,
    // OK is disabled, and accepting keeps the dialog open.
    void invalidPatternIsReportedAndNothingRuns_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("valid");
        QTest::newRow("fixed text with a parenthesis") << "a(b" << false << true;
        QTest::newRow("unclosed group") << "a(b" << true << false;
        QTest::newRow("closed group") << "a(b)" << true << true;
        QTest::newRow("unclosed class") << "[abc" << true << false;
        QTest::newRow("nothing to repeat") << "*x" << true << false;
        QTest::newRow("an alternative") << "int|dos" << true << true;
    }
    void invalidPatternIsReportedAndNothingRuns() {
        QFETCH(QString, pattern);
        QFETCH(bool, regex);
        QFETCH(bool, valid);
        FindAllDialog dialog(nullptr, {}, m_texts);
        dialog.show();
        auto* field = dialog.findChild<QLineEdit*>("pattern");
        auto* error = dialog.findChild<QLabel*>("patternError");
        auto* ok = dialog.findChild<QPushButton*>("ok");
        QVERIFY(field && error && ok);
        QVERIFY(!ok->isEnabled()); // no pattern yet
        QTest::keyClicks(field, pattern);
        if (regex) dialog.findChild<QCheckBox*>("regularExpression")->click();
        QCOMPARE(ok->isEnabled(), valid);
        QCOMPARE(error->text().isEmpty(), valid);
        MatchOptions options;
        options.syntax = regex ? PatternSyntax::Regex : PatternSyntax::Fixed;
        const auto compiled = Matcher::compile(pattern.toStdU16String(), options);
        if (!valid) {
            QVERIFY(std::holds_alternative<std::string>(compiled));
            QCOMPARE(error->text(), QStringLiteral("Invalid regular expression: ") +
                                        QString::fromStdString(std::get<std::string>(compiled)));
            QVERIFY(!error->text().isEmpty());
        }
        dialog.accept();
        QCOMPARE(dialog.isVisible(), !valid);
        QCOMPARE(dialog.result() == QDialog::Accepted, valid);
    }

    // The message has its room from the start: no control moves or changes its size when it
    // appears, in any language; its lead is in the dialog's language, PCRE2's words after it.
    void theMessageAppearsWithoutMovingTheControls_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("lead");
        QTest::newRow("English") << Language::English
                                 << QStringLiteral("Invalid regular expression: ");
        QTest::newRow("French") << Language::French
                                << QStringLiteral("Expression régulière non valide : ");
        QTest::newRow("German") << Language::German
                                << QStringLiteral("Ungültiger regulärer Ausdruck: ");
        QTest::newRow("Spanish") << Language::Spanish
                                 << QStringLiteral("Expresión regular no válida: ");
    }
    void theMessageAppearsWithoutMovingTheControls() {
        QFETCH(Language, language);
        QFETCH(QString, lead);
        const Texts texts(language);
        FindAllRequest previous;
        previous.options.syntax = PatternSyntax::Regex;
        FindAllDialog dialog(nullptr, previous, texts);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto places = [&] {
            QList<QRect> rects;
            for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
                rects << QRect(b->mapTo(&dialog, QPoint()), b->size());
            rects << dialog.findChild<QLineEdit*>("pattern")->geometry();
            return rects;
        };
        QTest::keyClicks(dialog.findChild<QLineEdit*>("pattern"), "int");
        QApplication::processEvents();
        const QList<QRect> before = places();
        QTest::keyClicks(dialog.findChild<QLineEdit*>("pattern"), "(");
        QApplication::processEvents();
        const QString said = dialog.findChild<QLabel*>("patternError")->text();
        QVERIFY2(said.startsWith(lead), qPrintable(said));
        QVERIFY(said.size() > lead.size());
        QCOMPARE(places(), before);
    }

    // The dialog starts from the request before it and gives what its controls show.
    void requestFields_data() {
        QTest::addColumn<FindAllRequest>("previous");
        FindAllRequest plain;
        plain.pattern = "needle";
        QTest::newRow("plain") << plain;
        FindAllRequest every = plain;
        every.allGuides = true;
        every.listsOnly = true;
        QTest::newRow("every guide, lists only") << every;
        FindAllRequest strict = plain;
        strict.pattern = "int\\s+21h";
        // Both switches are on, so together with "plain", where the defaults stand, the controls
        // are tried from different starting states.
        strict.options = {PatternSyntax::Regex, true, true};
        QTest::newRow("regex, case, words") << strict;
    }
    void requestFields() {
        QFETCH(FindAllRequest, previous);
        FindAllDialog dialog(nullptr, previous, m_texts);
        const FindAllRequest same = dialog.request();
        QCOMPARE(same.pattern, previous.pattern);
        QCOMPARE(same.allGuides, previous.allGuides);
        QCOMPARE(same.listsOnly, previous.listsOnly);
        QCOMPARE(same.options.syntax, previous.options.syntax);
        QCOMPARE(same.options.matchCase, previous.options.matchCase);
        QCOMPARE(same.options.wholeWords, previous.options.wholeWords);
        // Every control turned the other way turns its field.
        dialog.findChild<QRadioButton*>(previous.allGuides ? "thisGuide" : "everyGuide")->click();
        // A click on a radio button already checked leaves it checked, so the button to click is
        // the opposite of the previous choice. The check boxes below simply toggle.
        dialog.findChild<QRadioButton*>(previous.listsOnly ? "listsAndTexts" : "listsOnly")
            ->click();
        for (const char* box : {"matchCase", "wholeWords", "regularExpression"})
            dialog.findChild<QCheckBox*>(box)->click();
        const FindAllRequest turned = dialog.request();
        QCOMPARE(turned.allGuides, !previous.allGuides);
        QCOMPARE(turned.listsOnly, !previous.listsOnly);
        // The syntax is an enum, not a bool, so both sides are reduced to "is it Regex" before
        // they are compared as opposites.
        QCOMPARE(turned.options.syntax == PatternSyntax::Regex,
                 previous.options.syntax != PatternSyntax::Regex);
        QCOMPARE(turned.options.matchCase, !previous.options.matchCase);
        QCOMPARE(turned.options.wholeWords, !previous.options.wholeWords);
    }

    // askFindAll gives the request on OK and nothing on Cancel.
    void askGivesTheRequestOrNothing() {
        FindAllRequest previous;
        previous.pattern = "old";
        // The answer is set up before askFindAll, since that call does not return until its modal
        // dialog has closed.
        answerModal([](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>("pattern");
            // The field starts with "old" from the previous request. Selecting it makes the typing
            // replace it, where it might otherwise give "oldnew".
            field->selectAll();
            QTest::keyClicks(field, "new");
            dialog->findChild<QRadioButton*>("everyGuide")->click();
            dialog->findChild<QPushButton*>("ok")->click();
        });
        const auto asked = askFindAll(nullptr, previous, m_texts);
        QVERIFY(asked);
        QCOMPARE(asked->pattern, QStringLiteral("new"));
        QVERIFY(asked->allGuides);
        answerModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("cancel")->click(); });
        QVERIFY(!askFindAll(nullptr, previous, m_texts));
    }

    // Every hit of several guides arrives, as one thread searching them in turn finds them,
    // with the progress and the counts at the end.
    void everyHitOfEveryGuideArrives() {
        TempDir dir;
        std::vector<std::string> paths;
        for (int g = 0; g < 9; ++g)
            paths.push_back(dir.write("g" + std::to_string(g) + ".ng", guideOfHits(g, 2 + g, 30)));
        paths.push_back(dir.write("none.ng", guideOfHits(99, 0, 0)));
        const Matcher matcher = matcherOf(u"HIT");
        LibrarySearchOptions one;
        one.threads = 1;
        const auto expected = searchGuides(paths, matcher, one).hits;
        QVERIFY(expected.size() > 1000);

        FindAllRun run(paths, matcher, SearchScope{}, {});
        Received got;
        got.listen(run);
        QVERIFY(!run.isRunning());
        run.start();
        QVERIFY(run.isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(got.finishedCount, 1, 20000);
        QVERIFY(!run.isRunning());
        QVERIFY(!got.stopped);
        QCOMPARE(got.finishedHits, expected.size());
        QCOMPARE(got.finishedGuides, std::size_t{10}); // the last guide's text has a hit
        QCOMPARE(got.done, paths.size());
        QCOMPARE(got.total, paths.size());
        // Each guide's hits in walk order; the guides' batches may interleave.
        std::stable_sort(got.hits.begin(), got.hits.end(),
                         [](const Hit& a, const Hit& b) { return a.guideIndex < b.guideIndex; });
        QVERIFY(got.hits == expected);
        // Nothing comes after the end.
        QTest::qWait(50);
        QCOMPARE(got.finishedCount, 1);
    }

    // The caps bound what a run keeps, of each guide and in all, by count and by size; what
    // is found beyond them is counted and told, not kept.
    void capsBoundTheHitsKept_data() {
        QTest::addColumn<std::size_t>("perGuide");
        QTest::addColumn<std::size_t>("inAll");
        QTest::addColumn<std::size_t>("bytesPerGuide");
        QTest::addColumn<std::size_t>("bytesInAll");
        const std::size_t lots = std::size_t{1} << 40;
        QTest::newRow("hits of a guide") << std::size_t{10} << lots << lots << lots;
        QTest::newRow("hits in all") << lots << std::size_t{25} << lots << lots;
        QTest::newRow("bytes of a guide") << lots << lots << std::size_t{3000} << lots;
        QTest::newRow("bytes in all") << lots << lots << lots << std::size_t{9000};
        QTest::newRow("none reached") << lots << lots << lots << lots;
    }
    void capsBoundTheHitsKept() {
        QFETCH(std::size_t, perGuide);
        QFETCH(std::size_t, inAll);
        QFETCH(std::size_t, bytesPerGuide);
        QFETCH(std::size_t, bytesInAll);
        TempDir dir;
        std::vector<std::string> paths;
        for (int g = 0; g < 4; ++g)
            paths.push_back(dir.write("g" + std::to_string(g) + ".ng", guideOfHits(g, 3, 10)));
        FindAllRun run(paths, matcherOf(u"hit"), SearchScope{}, {});
        run.setHitCaps({perGuide, inAll, bytesPerGuide, bytesInAll});
        Received got;
        got.listen(run);
        std::size_t notListed = 0;
        QObject::connect(&run, &FindAllRun::hitsNotListed,
                         [&](std::size_t count) { notListed = count; });
        run.start();
        QTRY_COMPARE_WITH_TIMEOUT(got.finishedCount, 1, 20000);
        const std::size_t found = 4 * 31; // each guide's 30 items and its line of text
        std::map<std::size_t, std::size_t> hitsOf, bytesOf;
        std::size_t bytes = 0;
        for (const Hit& hit : got.hits) {
            const std::size_t size =
                sizeof(Hit) + hit.file.size() + 2 * (hit.where.size() + hit.text.size());
            ++hitsOf[hit.guideIndex];
            bytesOf[hit.guideIndex] += size;
            bytes += size;
        }
        QCOMPARE(got.finishedHits, got.hits.size());
        QCOMPARE(got.hits.size() + notListed, found);
        QVERIFY(got.hits.size() <= inAll);
        QVERIFY(bytes <= bytesInAll);
        for (const auto& [guide, count] : hitsOf) {
            QVERIFY(count <= perGuide);
            QVERIFY(bytesOf[guide] <= bytesPerGuide);
        }
        // A cap that is reached is reached: nothing is left out below it.
        QCOMPARE(notListed == 0, perGuide > found && inAll > found && bytesPerGuide > 1000000 &&
                                     bytesInAll > 1000000);
        QVERIFY(!got.hits.empty());
    }

    // A guide whose records overlap gives its long lines again from every offset: the run
    // keeps what its caps allow and counts the rest, whatever the lines add up to.
    void aGuideOfOverlappingRecordsIsKeptWithinTheCaps() {
        GuideWriter w;
        const int list = w.addShort({});
        std::string runs;
        for (int i = 0; i < 400; ++i)
            runs += blanks(127);
        const int holder = w.addLong({runs});
        w.addMenu({"M", {{"list", Target::to(list)}}, {}, {}});
        constexpr int kItems = 200;
        w.entry(list).items.resize(kItems, {"x", Target::none()});
        const std::int32_t body = w.offsetOf(holder) + 26;
        for (int i = 0; i < kItems; ++i)
            w.entry(list).items[static_cast<std::size_t>(i)].target = Target::at(body + 2 * i);
        TempDir dir;
        const std::vector<std::string> paths{dir.write("overlap.ng", w.build())};
        FindAllRun run(paths, matcherOf(u" "), SearchScope{}, {});
        FindAllRun::HitCaps caps;
        caps.bytesPerGuide = 1 << 20;
        run.setHitCaps(caps);
        Received got;
        got.listen(run);
        std::size_t notListed = 0;
        QObject::connect(&run, &FindAllRun::hitsNotListed,
                         [&](std::size_t count) { notListed = count; });
        run.start();
        QTRY_COMPARE_WITH_TIMEOUT(got.finishedCount, 1, 60000);
        std::size_t characters = 0;
        for (const Hit& hit : got.hits)
            characters += hit.text.size();
        QVERIFY(2 * characters <= caps.bytesPerGuide);
        QVERIFY(notListed > 0);
        QVERIFY(got.hits.size() + notListed >= kItems);
    }

    // A run of no guide ends at its first delivery, with nothing found.
    void aRunOfNoGuideEnds() {
        FindAllRun run({}, matcherOf(u"hit"), SearchScope{}, {});
        Received got;
        got.listen(run);
        run.start();
        QTRY_COMPARE(got.finishedCount, 1);
        QVERIFY(!got.stopped);
        QCOMPARE(got.finishedHits, std::size_t{0});
        QCOMPARE(got.total, std::size_t{0});
    }

    // A lists-only run finds no line of a text.
    void listsOnlyPassesTextsOver() {
        TempDir dir;
        const std::vector<std::string> paths{dir.write("g.ng", guideOfHits(0, 1, 3))};
        FindAllRun run(paths, matcherOf(u"hit"), SearchScope{true}, {});
        Received got;
        got.listen(run);
        run.start();
        QTRY_COMPARE(got.finishedCount, 1);
        QCOMPARE(got.hits.size(), std::size_t{3});
        for (const Hit& hit : got.hits)
            QCOMPARE(hit.kind, HitKind::List);
    }

    // Stop ends the run at once: finished follows within stop(), and nothing after it.
    void stopEndsItAndNothingArrivesAfter() {
        const std::vector<std::string> paths{"a.ng", "b.ng", "c.ng", "d.ng"};
        FindAllRun run(paths, matcherOf(u"hit"), SearchScope{}, {}, 2);
        HeldSearch held(true);
        run.setGuidesSearch(held.function());
        Received got;
        got.listen(run);
        // Stopped from the first batch's own signal, while both workers are held.
        QObject::connect(&run, &FindAllRun::hitsFound, &run, &FindAllRun::stop);
        run.start();
        QVERIFY(held.waitForHolding(2));
        QTRY_COMPARE_WITH_TIMEOUT(got.finishedCount, 1, 20000);
        QVERIFY(got.stopped);
        QCOMPARE(got.batches, 1);
        QCOMPARE(got.finishedHits, got.hits.size());
        QVERIFY(!run.isRunning());
        // The workers are let go by the stop; what they offer then is not delivered.
        QTRY_COMPARE_WITH_TIMEOUT(held.left(), 2, 20000);
        QVERIFY(!held.heldTooLong());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(got.batches, 1);
        QVERIFY(!anyHitSays(got.hits, u"late"));
        QCOMPARE(got.finishedCount, 1);
        // Stopping again does nothing.
        run.stop();
        QCOMPARE(got.finishedCount, 1);
    }

    // A run destroyed while it searches stops, waits for its threads, and sends nothing more.
    void destructionWhileRunning_data() {
        QTest::addColumn<bool>("early");
        QTest::newRow("before anything was delivered") << false;
        QTest::newRow("after some was delivered") << true;
    }

    void destructionWhileRunning() {
        QFETCH(bool, early);
        const std::vector<std::string> paths{"a.ng", "b.ng", "c.ng", "d.ng", "e.ng"};
        Received got;
        HeldSearch held(early);
        auto run = std::make_unique<FindAllRun>(paths, matcherOf(u"hit"), SearchScope{},
                                                std::vector<std::optional<int>>{}, 3);
        run->setGuidesSearch(held.function());
        got.listen(*run);
        run->start();
        QVERIFY(held.waitForHolding(3));
        if (early) QTRY_VERIFY_WITH_TIMEOUT(got.batches > 0, 20000);
        const auto arrived = got.hits.size();
        run.reset();
        // The destruction asked the workers to stop and waited for them all.
        QCOMPARE(held.left(), held.entered());
        QVERIFY(!held.heldTooLong());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(got.hits.size(), arrived);
        QVERIFY(!anyHitSays(got.hits, u"late"));
        QCOMPARE(got.finishedCount, 0);
    }

    // Each guide is read with the code page given for it: byte 0x9B is "¢" in 437 and "ø" in
    // 850.
    void firstGuideHasItsOwnCodePage() {
        TempDir dir;
        GuideWriter w;
        w.title = "Code page";
        const int list = w.addShort({{"s\x9B", Target::none()}});
        w.addMenu({"Menu", {{"list", Target::to(list)}}, {}, {}});
        const std::vector<std::string> paths{dir.write("first.ng", w.build()),
                                             dir.write("second.ng", w.build())};
        for (const auto& [pattern, guides] :
             {std::pair{std::u16string(u"s\u00f8"), std::vector<std::size_t>{0}},
              std::pair{std::u16string(u"s\u00a2"), std::vector<std::size_t>{1}}}) {
            FindAllRun run(paths, matcherOf(pattern), SearchScope{}, {850, 437});
            Received got;
            got.listen(run);
            run.start();
            QTRY_COMPARE(got.finishedCount, 1);
            std::vector<std::size_t> found;
            for (const Hit& hit : got.hits)
                found.push_back(hit.guideIndex);
            QCOMPARE(found, guides);
        }
    }

    // A library of guides in three code pages, none known: each guide is read in its own, so
    // that each word is found in its guide only and shown as written.
    void eachGuideIsReadInItsGuessedCodePage() {
        TempDir dir;
        std::vector<std::string> paths;
        for (const ForeignGuide& guide : kThreeCodePages)
            paths.push_back(dir.write(
                "cp" + std::to_string(guide.codePage) + ".ng",
                guideInCodePage(guide.codePage, "Guide", {std::u16string(guide.sentence)})));
        for (std::size_t i = 0; i < kThreeCodePages.size(); ++i) {
            FindAllRun run(paths, matcherOf(std::u16string(kThreeCodePages[i].word)), SearchScope{},
                           {});
            Received got;
            got.listen(run);
            run.start();
            QTRY_COMPARE(got.finishedCount, 1);
            QCOMPARE(got.hits.size(), std::size_t{1});
            QCOMPARE(got.hits[0].guideIndex, i);
            QVERIFY(got.hits[0].text == kThreeCodePages[i].sentence);
            QCOMPARE(got.done, kThreeCodePages.size());
        }
    }

    // The window groups the hits by guide, in the guides' order, counts them, marks the
    // match, and hands on the hit chosen.
    void windowGroupsCountsAndActivates() {
        TempDir dir;
        Settings settings(dir.path("QUILLO.INI"));
        kit::SettingsSignals settingsSignals(settings);
        HitListWindow window(ViewContext{m_texts, settings, settingsSignals},
                             QStringLiteral("needle"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Find All: needle"));
        QSignalSpy stops(&window, &HitListWindow::stopRequested);
        QVERIFY(window.findChild<QPushButton*>("stop"));
        window.findChild<QPushButton*>("stop")->click();
        QCOMPARE(stops.count(), 1);

        const Hit a1 = hitOf(2, "/g/two.ng", u"Two \u00bb Menu \u00bb first", u"a needle", {2, 8});
        const Hit a2 = hitOf(2, "/g/two.ng", u"Two \u00bb Menu \u00bb second", u"needles", {0, 6});
        const Hit b1 = hitOf(0, "/g/zero.ng", u"Zero", u"one needle", {4, 10});
        window.appendHits({a1});
        window.appendHits({b1, a2});
        window.showProgress(1, 3);
        QCOMPARE(window.statusText(), QStringLiteral("Searching: 1 of 3 guides, 3 hits"));

        const HitListModel& model = window.model();
        // The first hits are shown at once, the others a little later.
        QTRY_COMPARE(model.hitCount(), std::size_t{3});
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.hitCount(), std::size_t{3});
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Zero"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("zero.ng (1)"));
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Two"));
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("two.ng (2)"));
        const QModelIndex two = model.index(1, 0);
        QCOMPARE(model.rowCount(two), 2);
        // The guide's title heads the group: a hit's place goes on from there, whole in its tip.
        QCOMPARE(model.index(0, 0, two).data().toString(), QStringLiteral("Menu \u00bb first"));
        QCOMPARE(model.index(0, 0, two).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Two \u00bb Menu \u00bb first"));
        QCOMPARE(model.index(0, 0, model.index(0, 0)).data().toString(), QStringLiteral("Zero"));
        QCOMPARE(model.index(1, 1, two).data().toString(), QStringLiteral("needles"));
        QCOMPARE(model.index(0, 1, two).data(HitListModel::kMatchRole).toPoint(), QPoint(2, 8));
        QVERIFY(!model.hit(two));
        QVERIFY(*model.hit(model.index(1, 0, two)) == a2);
        QVERIFY(window.tree()->isExpanded(two));

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy chosen(&window, &HitListWindow::hitActivated);
        window.tree()->setFocus();
        window.tree()->setCurrentIndex(model.index(1, 1, two));
        QTest::keyClick(window.tree(), Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
        QVERIFY(chosen.at(0).at(0).value<Hit>() == a2);
        // A guide's row opens nothing.
        window.tree()->setCurrentIndex(two);
        QTest::keyClick(window.tree(), Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
        // A double click opens the hit under it.
        const QRect row = window.tree()->visualRect(model.index(0, 0, model.index(0, 0)));
        QTest::mouseClick(window.tree()->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(chosen.count(), 1);
        QTest::mouseDClick(window.tree()->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(chosen.count(), 2);
        QVERIFY(chosen.at(1).at(0).value<Hit>() == b1);

        window.showFinished(3, 2);
        QCOMPARE(window.statusText(), QStringLiteral("3 hits in 2 guides"));
        QVERIFY(!window.isRunning());
        QVERIFY(window.findChild<QPushButton*>("stop")->isHidden());
    }

    // The place column has its header and can be widened by dragging its edge; a long place is
    // cut in its middle, so that its item stays in view; the current hit's place is told.
    void whereColumnIsHeadedResizableAndTold() {
        TempDir dir;
        Settings settings(dir.path("QUILLO.INI"));
        kit::SettingsSignals settingsSignals(settings);
        HitListWindow window(ViewContext{m_texts, settings, settingsSignals},
                             QStringLiteral("needle"));
        const std::u16string place = u"Two \u00bb A long menu of many words \u00bb the item";
        window.appendHits({hitOf(2, "/g/two.ng", place, u"a needle", {2, 8})});
        QTRY_COMPARE(window.model().hitCount(), std::size_t{1});
        window.resize(600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTreeView* tree = window.tree();
        QHeaderView* header = tree->header();
        QVERIFY(!tree->isHeaderHidden());
        QCOMPARE(window.model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Where"));
        QCOMPARE(window.model().headerData(1, Qt::Horizontal).toString(), QStringLiteral("Line"));
        QCOMPARE(tree->textElideMode(), Qt::ElideMiddle);

        // Dragging the edge of the first section widens it.
        const int before = header->sectionSize(0);
        const int edge = header->sectionViewportPosition(0) + before - 1;
        const int y = header->height() / 2;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        QMouseEvent move(QEvent::MouseMove, QPointF(edge + 80, y),
                         header->viewport()->mapToGlobal(QPointF(edge + 80, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &move);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 80, y));
        QCOMPARE(header->sectionSize(0), before + 80);

        QSignalSpy told(&window, &HitListWindow::currentPlaceChanged);
        const QModelIndex group = window.model().index(0, 0);
        tree->setCurrentIndex(window.model().index(0, 1, group));
        QCOMPARE(window.currentPlace(), QString::fromStdU16String(place));
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.at(0).at(0).toString(), QString::fromStdU16String(place));
        tree->setCurrentIndex(group);
        QCOMPARE(window.currentPlace(), QString());
    }

    // The closing line tells a stopped search from a finished one, in counted words of the
    // language; hits that were not kept are counted, with a way to search narrower.
    void closingLinesSayWhatHappened_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<qulonglong>("hits");
        QTest::addColumn<qulonglong>("guides");
        QTest::addColumn<QString>("shown");
        QTest::newRow("English finished")
            << Language::English << false << 1ULL << 1ULL << QStringLiteral("1 hit in 1 guide");
        QTest::newRow("English stopped") << Language::English << true << 18120ULL << 369ULL
                                         << QStringLiteral("Stopped: 18,120 hits in 369 of "
                                                           "2,197 guides");
        QTest::newRow("German finished") << Language::German << false << 173ULL << 1ULL
                                         << QStringLiteral("173 Treffer in 1 Guide");
        QTest::newRow("German stopped")
            << Language::German << true << 18120ULL << 369ULL
            << QStringLiteral("Angehalten: 18.120 Treffer in 369 von 2.197 Guides");
        QTest::newRow("French finished") << Language::French << false << 173ULL << 1ULL
                                         << QStringLiteral("173 résultats dans 1 guide");
        QTest::newRow("Spanish finished") << Language::Spanish << false << 1ULL << 2ULL
                                          << QStringLiteral("1 resultado en 2 guías");
    }
    void closingLinesSayWhatHappened() {
        QFETCH(Language, language);
        QFETCH(bool, stopped);
        QFETCH(qulonglong, hits);
        QFETCH(qulonglong, guides);
        QFETCH(QString, shown);
        TempDir dir;
        Settings settings(dir.path("QUILLO.INI"));
        kit::SettingsSignals settingsSignals(settings);
        const Texts texts(language);
        HitListWindow window(ViewContext{texts, settings, settingsSignals}, QStringLiteral("x"));
        window.showProgress(12, 2197);
        if (stopped)
            window.showStopped(hits, guides);
        else
            window.showFinished(hits, guides);
        QCOMPARE(window.statusText(), shown);
        QVERIFY(!window.isRunning());
    }

    // Where the search gave up, and why, stands above the hits in the window's language.
    void whereTheSearchGaveUpIsShown() {
        TempDir dir;
        Settings settings(dir.path("QUILLO.INI"));
        kit::SettingsSignals settingsSignals(settings);
        const Texts german(Language::German);
        HitListWindow window(ViewContext{german, settings, settingsSignals}, QStringLiteral("x"));
        window.show();
        auto* line = window.findChild<QLabel*>("gaveUp");
        QVERIFY(line && !line->isVisible());
        QVERIFY(window.gaveUpLines().isEmpty());
        const QString place = QString::fromUtf16(u"Two \u00bb Menu \u00bb first");
        window.showGaveUp(place, QStringLiteral("match limit exceeded"));
        window.showGaveUp(QStringLiteral("Zero"), QStringLiteral("depth limit exceeded"));
        QVERIFY(line->isVisible());
        QCOMPARE(window.gaveUpLines(),
                 QStringList({"Die Suche hat in " + place + " aufgegeben: match limit exceeded",
                              QStringLiteral("Die Suche hat in Zero aufgegeben: depth limit "
                                             "exceeded")}));
    }

    void hitsNotKeptAreCountedWithAWayToSearchNarrower() {
        TempDir dir;
        Settings settings(dir.path("QUILLO.INI"));
        kit::SettingsSignals settingsSignals(settings);
        HitListWindow window(ViewContext{m_texts, settings, settingsSignals}, QStringLiteral("x"));
        window.show();
        auto* notListed = window.findChild<QLabel*>("notListed");
        auto* narrower = window.findChild<QPushButton*>("narrower");
        QVERIFY(notListed && narrower);
        QVERIFY(!notListed->isVisible());
        QVERIFY(!narrower->isVisible());
        window.showNotListed(1);
        QCOMPARE(notListed->text(), QStringLiteral("1 more hit not listed"));
        window.showNotListed(250000);
        QCOMPARE(notListed->text(), QStringLiteral("250,000 more hits not listed"));
        QVERIFY(narrower->isVisible());
        QSignalSpy asked(&window, &HitListWindow::narrowRequested);
        narrower->click();
        QCOMPARE(asked.count(), 1);
    }

private:
    // English is fixed because the tests compare titles and status lines word for word.
    const Texts m_texts{Language::English};
};

// Creates the application object before any test runs; widgets, and the waits that turn the event
// loop, need it.
QTEST_MAIN(FindAllTest)
#include "find_all_test.moc"
