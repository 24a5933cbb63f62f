// Counted things in words: the form each language takes for a count, and the digits grouped as
// the language's locale groups them.
#include "kit/counts.h"

#include <QTest>

using namespace quillo;

// Checks that a count and its noun come out in the form and digit grouping of four languages. Each
// table row pairs a language and a count with two expected strings; the test body builds the texts
// and a locale from the language and compares what countText returns. The other tests check the
// language of each number locale and the grouping of numbers without a noun. The enum is declared
// as a metatype so that it can be the type of a QTest column.
Q_DECLARE_METATYPE(quillo::Language)

class CountsTest : public QObject {
    Q_OBJECT

private slots:
    // Two nouns are needed: "Treffer" is the same for one and many, so in German only the guides
    // column tells 1 from 2.
    void countsTakeTheLanguagesFormAndGrouping_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<qulonglong>("count");
        QTest::addColumn<QString>("hits");
        QTest::addColumn<QString>("guides");
        const QString thin = QString(QChar(0x202F)); // French groups with a narrow space
        const struct {
            const char* name;
            Language language;
            qulonglong count;
            QString hits, guides;
        } cases[] = {
            {"English 0", Language::English, 0, "0 hits", "0 guides"},
            {"English 1", Language::English, 1, "1 hit", "1 guide"},
            {"English 2", Language::English, 2, "2 hits", "2 guides"},
            {"English 18120", Language::English, 18120, "18,120 hits", "18,120 guides"},
            {"English 1234567", Language::English, 1234567, "1,234,567 hits", "1,234,567 guides"},
            // French: one form for none and one.
            {"French 0", Language::French, 0, "0 résultat", "0 guide"},
            {"French 1", Language::French, 1, "1 résultat", "1 guide"},
            {"French 2", Language::French, 2, "2 résultats", "2 guides"},
            {"French 329812", Language::French, 329812, "329" + thin + "812 résultats",
             "329" + thin + "812 guides"},
            {"German 0", Language::German, 0, "0 Treffer", "0 Guides"},
            {"German 1", Language::German, 1, "1 Treffer", "1 Guide"},
            {"German 2", Language::German, 2, "2 Treffer", "2 Guides"},
            {"German 329812", Language::German, 329812, "329.812 Treffer", "329.812 Guides"},
            {"Spanish 0", Language::Spanish, 0, "0 resultados", "0 guías"},
            {"Spanish 1", Language::Spanish, 1, "1 resultado", "1 guía"},
            {"Spanish 21", Language::Spanish, 21, "21 resultados", "21 guías"},
            // Spanish groups only numbers of five digits and more.
            {"Spanish 2197", Language::Spanish, 2197, "2197 resultados", "2197 guías"},
            {"Spanish 18120", Language::Spanish, 18120, "18.120 resultados", "18.120 guías"},
        };
        // The values must be streamed in the order of the columns above and with exactly their
        // types, which is why count is a qulonglong in the struct too.
        for (const auto& c : cases)
            QTest::newRow(c.name) << c.language << c.count << c.hits << c.guides;
    }

    void countsTakeTheLanguagesFormAndGrouping() {
        QFETCH(Language, language);
        QFETCH(qulonglong, count);
        QFETCH(QString, hits);
        QFETCH(QString, guides);
        const Texts texts(language);
        // The language's home: what a system of another language gives.
        const QLocale::Language spoken = kit::numberLocale(language).language();
        // The territory matters because grouping can differ between countries that share a
        // language. Whatever is not English, French or German falls through to Spain, so a further
        // language needs its own branch here.
        const QLocale locale(spoken, spoken == QLocale::English  ? QLocale::UnitedStates
                                     : spoken == QLocale::French ? QLocale::France
                                     : spoken == QLocale::German ? QLocale::Germany
                                                                 : QLocale::Spain);
        // Both calls share the locale and the count and differ only in the pair of texts. For
        // French 0 the first must pick the form for one, "0 résultat"; for English 0 the form for
        // many, "0 hits".
        QCOMPARE(kit::countText(texts, locale, Text::HitCountOne, Text::HitCountMany, count), hits);
        QCOMPARE(kit::countText(texts, locale, Text::GuideCountOne, Text::GuideCountMany, count),
                 guides);
    }

    // The table test picks its territory from this same language, so a wrong answer here would
    // also make its rows use the wrong country.
    void numbersAreWrittenInTheLanguage() {
        QCOMPARE(kit::numberLocale(Language::English).language(), QLocale::English);
        QCOMPARE(kit::numberLocale(Language::French).language(), QLocale::French);
        QCOMPARE(kit::numberLocale(Language::German).language(), QLocale::German);
        QCOMPARE(kit::numberLocale(Language::Spanish).language(), QLocale::Spanish);
    }

    // A locale that does not group its digits by default is made to.
    void numbersAreGroupedWhateverTheLocaleSays() {
        // With this option QLocale itself would write 329812 without a dot, so the dot expected
        // below shows that numberText does not follow it.
        QLocale ungrouped(QLocale::German, QLocale::Germany);
        ungrouped.setNumberOptions(QLocale::OmitGroupSeparator);
        QCOMPARE(kit::numberText(ungrouped, 329812), QStringLiteral("329.812"));
        // The largest number with a single group: no separator may appear.
        QCOMPARE(kit::numberText(QLocale(QLocale::English, QLocale::UnitedStates), 999),
                 QStringLiteral("999"));
    }
};

// The generated main pairs a test slot with the slot of the same name ending in _data. The moc
// include must stay because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(CountsTest)
#include "counts_test.moc"
