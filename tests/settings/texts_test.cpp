// The texts of the user interface in the four languages.
#include "settings/texts.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillo {
namespace {

// The thousands of an identifier choose the language and the rest chooses the text: 1200, 2200,
// 3200 and 4200 are one entry in French, English, German and Spanish. Texts are compared exactly,
// including blanks at either end as in "  None".
TEST(Texts, SpotChecksInEveryLanguage) {
    const struct {
        int id;
        std::string text;
    } cases[] = {
        {1010, "Erreur"},
        {1070, "A Propos "},
        {1170, "Options"},
        {1200, "  Aucun"},
        {1370, "Mosaïque Horizontale"},
        {1550, "Marquer les fichiers d'aide Windows"},
        {1590, "Page de code"},
        {2010, "Error"},
        {2020, "is not a valid NG file"},
        {2040, "Are you sure you want to exit ?"},
        {2200, "  None"},
        {2550, "Identify Windows Help Files"},
        {2590, "Code page"},
        {3040, "Wirklich beenden ?"},
        {3070, "Über"},
        {3110, "Voriger(r)"},
        {3160, "Abbruch"},
        {3170, "Einstellungen"},
        {3200, "  Nichts"},
        {3310, "Schließen"},
        {3590, "Codepage"},
        {4040, "¿ Est  seguro que realmente desea salir ?"},
        {4200, "  Ninguno"},
        {4350, "Ver adem s"},
        {4390, "Mimimizar Todo"},
        {4480, "Miscel nea"},
        {4530, "Búsqueda Global sólo en la Lista Pequeña"},
        {4590, "Página de códigos"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedValue(c.id), c.text) << c.id;
}

// Covers numbers left out between used ones (2080), numbers between the tens (2015), a bare
// language base (2000), numbers with no language (10) and those below or above all languages. Each
// gives an empty text and no error.
TEST(Texts, MissingIdentifiersGiveNothing) {
    for (const int id : {2080, 2150, 2240, 2260, 2300, 1080, 3150,  4240, 2000, 2015,
                         2999, 2555, 1000, 999,  10,   0,    -1990, 5000, 5010, 9990})
        EXPECT_EQ(storedValue(id), "") << id;
}

TEST(Texts, EveryEnglishTextIsThereInEveryLanguage) {
    const std::vector<int> expected = {10,  20,  30,  40,  50,  60,  70,  90,  100, 110, 120,
                                       130, 140, 160, 170, 180, 190, 200, 210, 220, 230, 250,
                                       310, 320, 330, 340, 350, 360, 370, 380, 390, 400, 410,
                                       420, 430, 440, 450, 460, 470, 480, 490, 500, 510, 520,
                                       530, 540, 550, 560, 570, 580, 590, 600, 610, 620, 630};
    std::vector<int> english;
    // Tries every number below 1000, not just the expected ones, so a text added under an unlisted
    // number fails the test too.
    for (int n = 0; n < 1000; ++n) {
        const bool there = !storedValue(kEnglishTexts + n).empty();
        if (there) english.push_back(n);
        // Compares presence in both directions: a translation without an English text is as much a
        // failure as a missing one.
        for (const int base : {kFrenchTexts, kGermanTexts, kSpanishTexts})
            EXPECT_EQ(!storedValue(base + n).empty(), there) << base + n;
    }
    EXPECT_EQ(english, expected);
}

TEST(Texts, LocalTextAddsTheLanguageBase) {
    EXPECT_EQ(localText(kFrenchTexts, 160), "Abandon");
    EXPECT_EQ(localText(kEnglishTexts, 160), "Cancel");
    EXPECT_EQ(localText(kGermanTexts, 490), "Ändern");
    EXPECT_EQ(localText(kSpanishTexts, 250), "Añadir al Portapapeles");
    // Number 80 is not used in any language, and the empty text comes through unchanged.
    EXPECT_EQ(localText(kEnglishTexts, 80), "");
}

// Only the first letter counts, in either case, so "Cx" is accepted. Blanks are not skipped, so "
// C" gives nothing, just like an empty type.
TEST(Texts, OnlyCharacterTextsAreStored) {
    // The first letter of the type tells the kind wanted.
    for (const char* type : {"CHARACTER", "character", "C", "c", "CHAR", "CHARACTERS", "Cx"})
        EXPECT_EQ(storedValue(2050, type), "Exit") << type;
    for (const char* type : {"NUMERIC", "LOGICAL", "DATE", "", " C", "xC"})
        EXPECT_EQ(storedValue(2050, type), "") << type;
}

} // namespace
} // namespace quillo
