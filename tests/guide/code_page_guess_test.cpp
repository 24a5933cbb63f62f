// The guess of a guide's code page: guides written in each code page from sentences of its
// languages, short and long, framed in box drawing and not; guides the guess cannot tell apart;
// and the sample it reads being bounded and spread over the guide.
#include "guide/code_page_guess.h"
#include "guide/oem.h"
#include "guide_fixture.h"
#include "support/code_page_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace quillo {
namespace {

using namespace testing;

// Sentences of each language as a help text could hold them. `expected` is the code page the
// guess names: where two code pages show every byte of the text alike, the one of the pair
// whose languages fit best, or 437 when it is one of them.
struct Language {
    const char* name;
    int writtenIn;
    int expected;
    std::u16string_view sentences[3];
};

const Language kLanguages[] = {
    {"Danish",
     865,
     865,
     {u"Før du gemmer filen, skal du vælge en mappe på disken.",
      u"Tryk på en tast for at fortsætte søgningen.",
      u"Hjælpen åbner den første side, når bogen er klar."}},
    {"Danish in 850",
     850,
     865,
     {u"Før du gemmer filen, skal du vælge en mappe på disken.",
      u"Tryk på en tast for at fortsætte søgningen.",
      u"Hjælpen åbner den første side, når bogen er klar."}},
    {"Norwegian",
     865,
     865,
     {u"Søk etter ord i hjelpen og velg første treff.",
      u"Nøkkelen må være på plass før du åpner filen.", u"Trykk på en tast for å gå videre."}},
    {"Russian",
     866,
     866,
     {u"Нажмите любую клавишу, чтобы продолжить.", u"Файл справки не найден на диске.",
      u"Выберите другой раздел и повторите поиск."}},
    {"Polish",
     852,
     852,
     {u"Wybierz plik pomocy i naciśnij klawisz, żeby otworzyć następną stronę.",
      u"Błąd odczytu pliku.", u"Spróbuj jeszcze raz później."}},
    {"Czech",
     852,
     852,
     {u"Soubor nápovědy nebyl nalezen.", u"Zkontrolujte cestu a zkuste to znovu.",
      u"Stiskněte libovolnou klávesu pro pokračování."}},
    {"Hungarian",
     852,
     852,
     {u"Ellenőrizze az elérési utat, és próbálja újra.", u"A súgófájl nem található.",
      u"Nyomjon meg egy billentyűt a folytatáshoz."}},
    {"Turkish",
     857,
     857,
     {u"Yardım dosyası bulunamadı.", u"Lütfen yolu kontrol edip yeniden deneyin.",
      u"Çıkmak için bir tuşa basın ve aramayı sürdürün."}},
    {"Portuguese",
     860,
     860,
     {u"Não foi possível abrir o arquivo de ajuda.", u"Verifique o caminho e tente outra vez.",
      u"Então pressione uma tecla para continuar a pesquisa."}},
    {"Portuguese in 850",
     850,
     850,
     {u"Não foi possível abrir o arquivo de ajuda.", u"Verifique o caminho e tente outra vez.",
      u"Então pressione uma tecla para continuar a pesquisa."}},
    // Code page 863 reads small letters as 437 does: its own are the capitals of headings.
    {"Canadian French",
     863,
     863,
     {u"RÈGLES DU JEU: À vous de jouer.", u"CONTRÔLE DES ÉCRANS ET FENÊTRES.",
      u"Être prêt avant la fin, élève ou maître."}},
    {"French in 850",
     850,
     850,
     {u"À propos de l'Éditeur: Être prêt avant la fin.", u"Élève ou maître, À vous de lire.",
      u"Appuyez sur une touche pour continuer."}},
    {"German",
     437,
     437,
     {u"Drücken Sie eine Taste, um fortzufahren.", u"Die Größe der Datei wird geprüft.",
      u"Wählen Sie einen Eintrag aus der Übersicht."}},
    {"Swedish",
     437,
     437,
     {u"Tryck på en tangent för att fortsätta.", u"Sökningen är klar och filen är öppen.",
      u"Välj ett ord i listan."}},
    {"Spanish in 850",
     850,
     437,
     {u"¿Está seguro que realmente desea salir?", u"Pulse una tecla para continuar la búsqueda.",
      u"El archivo de ayuda no está en el disco."}},
};

enum class Length { Sentence, Paragraph, ManyEntries };
const char* lengthName(Length l) {
    return l == Length::Sentence ? "sentence" : l == Length::Paragraph ? "paragraph" : "entries";
}

// A line framed by double lines, with a shadow of shaded blocks.
std::u16string framed(std::u16string_view line) {
    return u"║ " + std::u16string(line) + u" ║▒";
}

// A guide whose one menu lists long entries holding `language`'s sentences: the first sentence
// alone, the three in one entry, or the three in each of twelve entries.
std::vector<std::uint8_t> guideOf(const Language& language, Length length, bool frame) {
    std::vector<std::u16string> lines;
    const int count = length == Length::Sentence ? 1 : 3;
    for (int i = 0; i < count; ++i)
        lines.emplace_back(language.sentences[i]);
    if (frame) {
        for (auto& line : lines)
            line = framed(line);
        lines.insert(lines.begin(), u"╔══════════════════╗");
        lines.push_back(u"╚══════════════════╝▒");
        lines.push_back(u" ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒");
    }
    std::vector<std::string> stored;
    for (const auto& line : lines)
        stored.push_back(inCodePage(line, language.writtenIn));

    GuideWriter w;
    w.title = "Guide";
    std::vector<Link> items;
    const int entries = length == Length::ManyEntries ? 12 : 1;
    for (int i = 0; i < entries; ++i)
        items.push_back({"Entry " + std::to_string(i + 1), Target::to(w.addLong(stored))});
    w.addMenu({"Menu", items, {}, {}});
    return w.build();
}

struct GuessCase {
    const Language* language;
    Length length;
    bool frame;
};

std::string caseName(const ::testing::TestParamInfo<GuessCase>& info) {
    std::string name = std::string(info.param.language->name) + "_" +
                       lengthName(info.param.length) + (info.param.frame ? "_framed" : "");
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

std::vector<GuessCase> guessCases() {
    std::vector<GuessCase> cases;
    for (const Language& language : kLanguages)
        for (const Length length : {Length::Sentence, Length::Paragraph, Length::ManyEntries})
            for (const bool frame : {false, true})
                cases.push_back({&language, length, frame});
    return cases;
}

class CodePageGuessOfLanguage : public ::testing::TestWithParam<GuessCase> {};

TEST_P(CodePageGuessOfLanguage, NamesTheCodePageThatShowsTheTextAsWritten) {
    const GuessCase& c = GetParam();
    const CodePageGuess guess = guessCodePageOfBytes(guideOf(*c.language, c.length, c.frame));
    EXPECT_EQ(guess.codePage, c.language->expected);
    EXPECT_GT(guess.confidence, 0.0);
    EXPECT_LE(guess.confidence, 1.0);
    // Whatever it names, the guess shows every sentence as it was written.
    for (const std::u16string_view sentence : c.language->sentences)
        EXPECT_EQ(oemToUnicode(inCodePage(sentence, c.language->writtenIn),
                               *codePageTable(guess.codePage)),
                  sentence);
}

INSTANTIATE_TEST_SUITE_P(Languages, CodePageGuessOfLanguage, ::testing::ValuesIn(guessCases()),
                         caseName);

// Guides that every code page shows alike, or whose only bytes above 0x7F are lines and blocks,
// are read in 437, sure of it where nothing else shows them alike.
struct PlainCase {
    const char* name;
    std::vector<std::u16string> lines;
};

class CodePageGuessOfPlainGuide : public ::testing::TestWithParam<PlainCase> {};

TEST_P(CodePageGuessOfPlainGuide, Gives437) {
    std::vector<std::string> stored;
    for (const auto& line : GetParam().lines)
        stored.push_back(inCodePage(line, 437));
    GuideWriter w;
    w.title = "Plain";
    w.addMenu({"Menu", {{"Only", Target::to(w.addLong(stored))}}, {}, {}});
    const CodePageGuess guess = guessCodePageOfBytes(w.build());
    EXPECT_EQ(guess.codePage, 437);
    EXPECT_GT(guess.confidence, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Plain, CodePageGuessOfPlainGuide,
    ::testing::Values(
        PlainCase{"Ascii",
                  {u"INT 21h, function 3Dh opens a file and returns its handle in AX.",
                   u"See also: close a file, read from a file."}},
        PlainCase{"Empty", {}},
        PlainCase{"SingleAndDoubleLines",
                  {u"┌────────┬───────┐", u"│ AX     │ value │", u"├────────┼───────┤",
                   u"╔════════╦═══════╗", u"║ BX     ║ count ║", u"╚════════╩═══════╝"}},
        PlainCase{"LinesOnlySomeCodePagesHave",
                  {u"╒══════╤══════╕", u"╞══════╪══════╡", u"│ CX   │ DX   │", u"╘══════╧══════╛",
                   u"░░▒▒▓▓██▄▄▀▀▌▐"}}),
    [](const auto& param) { return param.param.name; });

TEST(CodePageGuess, AllCodePagesShowingTheTextAlikeIsCertain437) {
    EXPECT_EQ(guessCodePageOfText("plain text, nothing above 0x7F"), (CodePageGuess{437, 1.0}));
    EXPECT_EQ(guessCodePageOfText(""), (CodePageGuess{437, 1.0}));
    // Every code page shows 0xDB as the full block and 0xB3 as the upright line.
    EXPECT_EQ(guessCodePageOfText("\xDB\xDB\xB3 \xB3\xDB"), (CodePageGuess{437, 1.0}));
}

TEST(CodePageGuess, AGuideThatCannotBeReadIsCodePage437WithoutConfidence) {
    EXPECT_EQ(guessCodePageOfBytes({'X', 'Y', 'Z'}), (CodePageGuess{437, 0.0}));
    EXPECT_EQ(guessCodePage("/nonexistent/guide.ng"), (CodePageGuess{437, 0.0}));
    // A guide opened through another table does not hold its stored bytes.
    NgFile cp437Guide = openBytes(guideOf(kLanguages[0], Length::Paragraph, false));
    EXPECT_EQ(guessCodePageOf(cp437Guide), (CodePageGuess{437, 0.0}));
}

// A guide of many entries whose Danish text sits in its last few only: a sample of the first
// entries would see ASCII alone.
TEST(CodePageGuess, SamplesEntriesFromAllOverALongList) {
    GuideWriter w;
    w.title = "Spread";
    std::vector<Link> items;
    const std::string ascii(3000, 'a');
    for (int i = 0; i < 56; ++i)
        items.push_back({"Plain " + std::to_string(i), Target::to(w.addLong({ascii, ascii}))});
    for (int i = 0; i < 8; ++i)
        items.push_back({"Danish " + std::to_string(i),
                         Target::to(w.addLong({inCodePage(kLanguages[0].sentences[0], 865),
                                               inCodePage(kLanguages[0].sentences[2], 865)}))});
    w.addMenu({"Menu", items, {}, {}});
    const std::vector<std::uint8_t> bytes = w.build();
    ASSERT_GT(bytes.size(), 4 * kCodePageSampleBytes);
    EXPECT_EQ(guessCodePageOfBytes(bytes).codePage, 865);
}

TEST(CodePageGuess, TheSampleStaysWithinItsBudgetWhateverTheGuidesSize) {
    for (const std::size_t size :
         {std::size_t{64} << 10, std::size_t{1} << 20, std::size_t{8} << 20}) {
        NgFile guide = NgFile::fromBytes(makeLargeGuide(size), &latin1());
        ASSERT_TRUE(guide.open());
        const std::string sample = codePageSample(guide);
        EXPECT_LE(sample.size(), kCodePageSampleBytes) << size;
        EXPECT_GT(sample.size(), kCodePageSampleBytes / 2) << size;
    }
}

TEST(CodePageGuess, TheSampleHoldsTheTitleCreditsMenusAndEntriesAsStored) {
    GuideWriter w;
    w.title = "Title \x9B";
    w.credits = {"Credit \x86"};
    const int entry = w.addLong({"Text \x91\xE4"});
    w.addMenu({"Menu \x94", {{"Item \x84", Target::to(entry)}}, {}, {}});
    NgFile guide = NgFile::fromBytes(w.build(), &latin1());
    ASSERT_TRUE(guide.open());
    const std::string sample = codePageSample(guide);
    for (const char* part :
         {"Title \x9B", "Credit \x86", "Menu \x94", "Item \x84", "Text \x91\xE4"})
        EXPECT_NE(sample.find(part), std::string::npos) << part;
}

// Prints how often the guess is right for texts of each code page cut to a number of words:
// the table the guess is judged by. Texts of a few words may be too short to tell; the test
// asserts only that a whole sentence is guessed right.
TEST(CodePageGuess, AccuracyByCodePageAndLength) {
    const std::vector<int> wordCounts = {1, 2, 4, 8, 16, 32};
    std::map<int, std::vector<std::pair<int, int>>> rightOf; // code page: (right, all) per count
    for (const Language& language : kLanguages) {
        auto& row = rightOf[language.writtenIn];
        row.resize(wordCounts.size());
        std::u16string all;
        for (const auto sentence : language.sentences)
            all += std::u16string(sentence) + u" ";
        for (std::size_t k = 0; k < wordCounts.size(); ++k) {
            std::size_t end = 0;
            for (int words = 0; words < wordCounts[k] && end != std::u16string::npos; ++words)
                end = all.find(u' ', end + 1);
            const std::u16string text = all.substr(0, end);
            const CodePageGuess guess = guessCodePageOfText(inCodePage(text, language.writtenIn));
            const bool right = oemToUnicode(inCodePage(text, language.writtenIn),
                                            *codePageTable(guess.codePage)) == text;
            row[k].first += right ? 1 : 0;
            row[k].second += 1;
        }
        const std::u16string first(language.sentences[0]);
        EXPECT_EQ(guessCodePageOfText(inCodePage(first, language.writtenIn)).codePage,
                  language.expected)
            << language.name;
    }
    std::printf("code page | right of texts cut to");
    for (const int n : wordCounts)
        std::printf(" | %d words", n);
    std::printf("\n");
    for (const auto& [codePage, row] : rightOf) {
        std::printf("%d", codePage);
        for (const auto& [right, all] : row)
            std::printf(" | %d/%d", right, all);
        std::printf("\n");
    }
}

} // namespace
} // namespace quillo
