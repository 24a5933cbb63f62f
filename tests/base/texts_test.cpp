// The texts of the user interface in the four languages.
#include "base/texts.h"

#include "base/open_error_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quillo {
namespace {

// An identifier is the base of its language plus the number of the text: 1170, 2170, 3170 and 4170
// are one text in French, English, German and Spanish. The comparison is exact, so the spaces at
// the start of "  None" and at the end of "A Propos " belong to the stored text and must survive
// an edit of the table.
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
        {4040, "¿Está seguro que realmente desea salir?"},
        {4200, "  Ninguno"},
        {4350, "Ver además"},
        {4390, "Mimimizar Todo"},
        {4480, "Miscelánea"},
        {4550, "Identificar los Archivos de Ayuda de Windows"},
        {4530, "Búsqueda Global sólo en la Lista Pequeña"},
        {4590, "Página de códigos"},
        {1985, "Couleurs classiques"},
        {3985, "Klassische Farben"},
        {4985, "Colores clásicos"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedValue(c.id), c.text) << c.id;
}

// An identifier without a text gives an empty string, not a failure, and the scans below rely on
// that to tell which numbers are in use. The cases cover gaps between used numbers (2080 lies
// between 2070 and 2090), a bare base (1000), values below the first base (999, 10, 0) and values
// past the last language (5000, 5010). Number 10 is in use, yet 5010 and -1990, which is -2000
// plus 10, give nothing because no language has such a base.
TEST(Texts, MissingIdentifiersGiveNothing) {
    for (const int id : {2080, 2150, 2240, 2260, 2300, 1080, 3150,  4240, 2000, 2015,
                         2999, 2555, 1000, 999,  10,   0,    -1990, 5000, 5010, 9990})
        EXPECT_EQ(storedValue(id), "") << id;
}

TEST(Texts, EveryEnglishTextIsThereInEveryLanguage) {
    // The numbers in use, without a language's base, in ascending order. A new text needs its
    // number here, at its sorted place, as well as a stored text in all four languages.
    std::vector<int> expected = {
        10,  20,  30,  40,  50,  60,  70,  90,  100, 110, 120, 130, 140, 160, 170, 180, 190, 200,
        210, 220, 230, 250, 310, 320, 330, 340, 350, 360, 370, 380, 390, 400, 410, 420, 430, 440,
        450, 460, 470, 480, 490, 500, 510, 520, 530, 540, 550, 560, 570, 580, 590, 600, 610, 620,
        630, 635, 636, 640, 650, 660, 670, 680, 690, 700, 710, 720, 730, 731, 732, 733, 734, 750,
        760, 765, 770, 771, 772, 773, 774, 775, 776, 777, 778, 779, 780, 781, 782, 783, 800, 801,
        802, 803, 804, 805, 806, 807, 808, 809, 810, 820, 821, 822, 823, 824, 825, 826, 827, 828,
        829, 830, 831, 832, 833, 834, 835, 836, 837, 900, 901, 902, 903, 904, 905, 906, 907, 910,
        911, 912, 913, 914, 915, 916, 917, 918, 919, 920, 921, 922, 923, 924, 925, 926, 927, 928,
        929, 930, 931, 932, 933, 934, 935, 936, 937, 938, 939, 940, 941, 942, 943, 944, 945, 946,
        947, 950, 951, 952, 953, 954, 955, 956, 957, 958, 959, 960, 961, 970, 985};
    const int english = static_cast<int>(Language::English);
    std::vector<int> found;
    // The bases lie 1000 apart, so 0 to 999 covers the whole range of one language without running
    // into the next.
    for (int n = 0; n < 1000; ++n) {
        const bool there = !storedValue(english + n).empty();
        if (there) found.push_back(n);
        // Compared with what English has and not simply required to exist, so the check works both
        // ways: a missing translation fails, and so does a translation whose English text is
        // missing.
        for (const Language other : {Language::French, Language::German, Language::Spanish}) {
            const int id = static_cast<int>(other) + n;
            EXPECT_EQ(!storedValue(id).empty(), there) << id;
        }
    }
    // The scan runs upwards, so both lists are in order and one comparison shows a number too many
    // as well as one too few.
    EXPECT_EQ(found, expected);
}

// The numbered places (%1, %2, ...) of a text, sorted: Qt's QString::arg fills them.
std::vector<int> placeholders(const std::string& text) {
    std::vector<int> found;
    // The bound is written as i + 1 < size, not i < size - 1, because the size is unsigned: for an
    // empty text the subtraction would wrap around to a huge number. It also guarantees that the
    // character after a '%' can be read, so a '%' at the very end is never examined.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // A place starts with a digit from 1 to 9. A '%' before anything else, such as a space, a
        // '0' or another '%', is ordinary text.
        if (text[i] != '%' || text[i + 1] < '1' || text[i + 1] > '9') continue;
        int number = 0;
        std::size_t j = i + 1;
        // Reads all the digits that follow, zeros included now that the first one is known, so
        // "%10" is place 10 and not place 1 followed by a '0'.
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j)
            number = number * 10 + (text[j] - '0');
        found.push_back(number);
        // Leaves i on the last digit, so the loop's own step goes to the first character after the
        // number. In "%1 in %2" the first place is found at 0, j stops at 2, i becomes 1 and the
        // scan goes on at 2; the second is found at 6, and the result is 1, 2.
        i = j - 1;
    }
    // Languages may order their words differently, so "%2 ... %1" must equal "%1 ... %2". Repeated
    // places are kept, so a translation must also use each place as often as the English text
    // does.
    std::sort(found.begin(), found.end());
    return found;
}

// A translation that drops, adds or renumbers a place shows a wrong or missing value.
TEST(Texts, EveryTranslationHasTheEnglishPlaceholders) {
    const int english = static_cast<int>(Language::English);
    // Counts the English texts that have places. Without this count, a scan that found nothing
    // would compare empty lists throughout and the test would pass without checking anything.
    int withPlaces = 0;
    for (int n = 0; n < 1000; ++n) {
        const std::vector<int> places = placeholders(storedValue(english + n));
        if (!places.empty()) ++withPlaces;
        // A number without a text yields no places in any language, so the gaps pass here; whether
        // a translation exists at all is the concern of the test before this one.
        for (const Language other : {Language::French, Language::German, Language::Spanish}) {
            const int id = static_cast<int>(other) + n;
            // The message shows both texts, since the lists of places alone do not tell which
            // wording has to change.
            EXPECT_EQ(placeholders(storedValue(id)), places)
                << id << ": " << storedValue(id) << " / " << storedValue(english + n);
        }
    }
    EXPECT_GT(withPlaces, 0) << "no English text has a placeholder: the scan reads nothing";
}

// Every stored text has a name, and every name gives the text it is named for.
TEST(Texts, EveryTextHasANameForWhatItSays) {
    // The rows must stay in ascending order of their numbers, because the numbers are collected in
    // row order and compared, unsorted, with an upward scan of the store. A new text goes at the
    // place of its number, not at the end: Text::Cancel is 160, so it stands after Text::Search,
    // 140, and before Text::Preferences, 170. The '&' in some texts is stored with them; Qt takes
    // it as the mark of the keyboard shortcut letter.
    const struct {
        Text text;
        std::string english;
    } cases[] = {
        {Text::Error, "Error"},
        {Text::NotAValidGuide, "is not a valid NG file"},
        {Text::ConfirmExit, "Confirm Exit"},
        {Text::ExitQuestion, "Are you sure you want to exit ?"},
        {Text::Exit, "Exit"},
        {Text::Title, "Title"},
        {Text::About, "About"},
        {Text::PleaseWait, "Please Wait"},
        {Text::Next, "Next"},
        {Text::Previous, "Previous"},
        {Text::Open, "Open"},
        {Text::Copy, "Copy"},
        {Text::Search, "Search"},
        {Text::Cancel, "Cancel"},
        {Text::Preferences, "Preferences"},
        {Text::ListFont, "List Font"},
        {Text::TextFont, "Text Font"},
        {Text::NoneInList, "  None"},
        {Text::Print, "Print"},
        {Text::PrinterSetup, "Printer Setup"},
        {Text::PrintFont, "Print Font"},
        {Text::AppendToClipboard, "Append to ClipBoard"},
        {Text::Close, "Close"},
        {Text::Choose, "Choose"},
        {Text::Files, "Files"},
        {Text::History, "History"},
        {Text::SeeAlso, "See Also"},
        {Text::Cascade, "Cascade"},
        {Text::TileHorizontal, "Tile Horizontal"},
        {Text::TileVertical, "Tile Vertical"},
        {Text::IconizeAll, "Iconize All"},
        {Text::RestoreAll, "Restore All"},
        {Text::CloseAll, "Close All"},
        {Text::Directories, "Directories"},
        {Text::Brushes, "Brushes"},
        {Text::AllText, "All Text"},
        {Text::SelectedText, "Selected Text"},
        {Text::Range, "Range"},
        {Text::Fonts, "Fonts"},
        {Text::Miscellaneous, "Miscellaneous"},
        {Text::Change, "Change"},
        {Text::WindowsHelpSupport, "Windows Help Support"},
        {Text::Local, "Local"},
        {Text::Global, "Global"},
        {Text::GlobalSearchShortOnly, "Global Search only in Short List"},
        {Text::FilesSortedAlphabetically, "Files alphabetically sorted"},
        {Text::IdentifyWindowsHelpFiles, "Identify Windows Help Files"},
        {Text::ShowFormatting, "Show formatting"},
        {Text::Up, "Up"},
        {Text::SaveAs, "Save As"},
        {Text::CodePage, "Code page"},
        {Text::DoesNotExist, "does not exist"},
        {Text::NotARegularFile, "is not a regular file"},
        {Text::PermissionDenied, "cannot be read: permission denied"},
        {Text::TooShortForAGuide, "is too short to be an NG file"},
        {Text::TooManyLinkLevels, "too many levels of symbolic links"},
        {Text::CutShortWhileRead, "the file was cut short while it was read"},
        {Text::OpenThisFile, "Open this file"},
        {Text::FileNotFound, "The file cannot be found."},
        {Text::NoProgramForHelpFile, "No program could open this help file."},
        {Text::NoPrinter, "No printer is available: nothing was printed."},
        {Text::PrinterNotOpened, "The printer could not be opened: nothing was printed."},
        {Text::TextFiles, "Text"},
        {Text::AllFiles, "All files"},
        {Text::OutOfMemory, "out of memory"},
        {Text::Ok, "&OK"},
        {Text::Library, "Library"},
        {Text::AddFolder, "&Add..."},
        {Text::RemoveFolder, "&Remove"},
        {Text::LibraryFallback,
         "With no folder here, the library is the folder of the open guide."},
        {Text::LibraryFolders, "&Folders of the library:"},
        {Text::ReadingTheLibrary, "Reading the library..."},
        {Text::QuickFind, "Quick Find"},
        {Text::QuickFindCommand, "&Quick Find..."},
        {Text::FindAll, "Find All"},
        {Text::FindWhat, "Fi&nd what:"},
        {Text::LookIn, "Look in"},
        {Text::ThisGuide, "&This guide"},
        {Text::EveryGuide, "&Every guide in the library"},
        {Text::LookAt, "Look at"},
        {Text::ListsOnly, "&Lists only"},
        {Text::ListsAndTexts, "Lists &and texts"},
        {Text::MatchCase, "Match &case"},
        {Text::WholeWords, "&Whole words"},
        {Text::RegularExpression, "&Regular expression"},
        {Text::Stop, "&Stop"},
        {Text::HitsInGuides, "%1 in %2"},
        {Text::SearchingGuides, "Searching: %1 of %2, %3"},
        {Text::HitCountOne, "%1 hit"},
        {Text::HitCountMany, "%1 hits"},
        {Text::GuideCountOne, "%1 guide"},
        {Text::GuideCountMany, "%1 guides"},
        {Text::StoppedHitsInGuides, "Stopped: %1 in %2 of %3"},
        {Text::MoreHitsOne, "%1 more hit not listed"},
        {Text::MoreHitsMany, "%1 more hits not listed"},
        {Text::SearchNarrower, "Search &narrower..."},
        {Text::InvalidPattern, "Invalid regular expression: %1"},
        {Text::SearchGaveUp, "The search gave up in %1: %2"},
        {Text::HitLine, "Line"},
        {Text::PatternBorland, "Borland"},
        {Text::PatternBricks, "Bricks"},
        {Text::PatternTiled, "Tiled"},
        {Text::PatternTabs, "Tabs"},
        {Text::PatternHorizontal, "Horizontal"},
        {Text::PatternVertical, "Vertical"},
        {Text::PatternForwardDiagonal, "FDiagonal"},
        {Text::PatternBackwardDiagonal, "BDiagonal"},
        {Text::PatternCross, "Cross"},
        {Text::PatternDiagonalCross, "Diagcross"},
        {Text::CodePageUnitedStates, "United States"},
        {Text::CodePageWesternEurope, "Western Europe"},
        {Text::CodePageCentralEurope, "Central Europe"},
        {Text::CodePageTurkish, "Turkish"},
        {Text::CodePagePortuguese, "Portuguese"},
        {Text::CodePageCanadianFrench, "Canadian French"},
        {Text::CodePageNordic, "Nordic"},
        {Text::CodePageCyrillic, "Cyrillic"},
        {Text::NoAnswerFromRunning, "The running Quillo gave no answer within %1 seconds."},
        {Text::RequestMalformed, "The running Quillo refused the request: it cannot be read."},
        {Text::RequestTooLarge,
         "The running Quillo refused the request: it is larger than %1 KiB."},
        {Text::RequestOtherVersion,
         "The running Quillo refused the request: it comes from another version of Quillo."},
        {Text::ChannelFolderUnsafe,
         "%1 belongs to another user or others may enter it: no other Quillo can reach this one."},
        {Text::EndedWithoutAnswer, "%1 ended before it answered"},
        {Text::ChannelLockFailed, "could not take the lock %1"},
        {Text::ChannelListenFailed, "cannot listen on %1: %2"},
        {Text::LookUpNeedsWord, "%1 needs a word to look up"},
        {Text::LookUpNeedsGuide, "%1 needs a guide"},
        {Text::LookUpUnexpected, "unexpected argument: %1"},
        {Text::LookUpBadLink, "not a valid quillo: link: %1"},
        {Text::LookUpUnknownAction, "unknown action \"%1\" in %2 (known: lookup)"},
        {Text::LookUpLinkNeedsText, "the link names no text to look up: %1"},
        {Text::LookUpNothingFound, "nothing found for \"%1\""},
        {Text::LookUpNoSuchGuide, "%1: no guide of this name in the library"},
        {Text::UnknownOption, "unknown option: %1"},
        {Text::BookmarkNeedsNumber, "%1 takes a bookmark's number (1, 2, ...)"},
        {Text::BadFileUrl, "not a file: URL of this machine: %1"},
        {Text::OptionNeedsValue, "%1 needs a value"},
        {Text::TryHelp, "Try 'quillo --help' for more information."},
        {Text::NoSuchBookmark, "there is no bookmark %1 (there are %2)"},
        {Text::BookmarkGuideGone, "bookmark %1: %2: the guide cannot be opened"},
        {Text::BookmarkEntryMissing, "bookmark %1: %2: the guide no longer holds its entry"},
        {Text::NoGuideToSearch, "no guide to search"},
        {Text::NamedReason, "%1: %2"},
        {Text::NoGuideOpened, "no guide was opened"},
        {Text::EntryLeadsNowhere, "the entry found leads nowhere"},
        {Text::Bookmarks, "Bookmarks"},
        {Text::AddBookmark, "Bookmark"},
        {Text::BookmarkAdded, "Bookmark added: %1"},
        {Text::AlreadyBookmarked, "Already bookmarked: %1"},
        {Text::BookmarkGuide, "Guide"},
        {Text::BookmarkWhere, "Where"},
        {Text::BookmarkName, "Name"},
        {Text::OpenBookmark, "&Open"},
        {Text::RenameBookmark, "&Rename"},
        {Text::DeleteBookmark, "&Delete"},
        {Text::MoveBookmarkUp, "Move &up"},
        {Text::MoveBookmarkDown, "Move do&wn"},
        {Text::GuideMissing, "(guide missing)"},
        {Text::EntryGone, "(entry gone)"},
        {Text::BookmarkGuideMissing, "The guide %1 of this bookmark cannot be opened."},
        {Text::BookmarkEntryGone, "The guide %1 no longer holds the entry of this bookmark."},
        {Text::BookmarkGone, "This bookmark is no longer there: %1"},
        {Text::BookmarkUnstorable,
         "Cannot bookmark %1: the settings file cannot keep the path of its guide."},
        {Text::SiteGuides, "Guides"},
        {Text::SiteEntries, "%1 entries"},
        {Text::SiteUp, "Up"},
        {Text::SiteSeeAlso, "See also"},
        {Text::SiteNoResults, "No results"},
        {Text::SiteSearchAll, "Search all guides"},
        {Text::SiteInTexts, "In texts"},
        {Text::SiteMenus, "Menus"},
        {Text::SiteTitle, "Norton Guides"},
        {Text::SiteMore, "%1 more"},
        {Text::AutomaticCodePage, "Automatic (guessed: %1)"},
        {Text::ReadInCodePage, "read in code page %1"},
        {Text::ReopenWindows, "Reopen windows"},
        {Text::ClassicColours, "Classic colours"},
    };
    // One object serves all the rows, since the names are checked against the English wording
    // only.
    const Texts english(Language::English);
    std::vector<int> named;
    for (const auto& c : cases) {
        // Checks the meaning of each name: two names with swapped numbers would still cover the
        // same set of numbers, but each would give the other's text. The message prints the
        // number, which leads to the stored text.
        EXPECT_EQ(english.get(c.text), c.english) << static_cast<int>(c.text);
        named.push_back(static_cast<int>(c.text));
    }
    // Collected from the store itself and not copied from the list of expected numbers above, so a
    // text that was stored but never named shows up here.
    std::vector<int> stored;
    for (int n = 0; n < 1000; ++n)
        if (!storedValue(static_cast<int>(Language::English) + n).empty()) stored.push_back(n);
    // Equality of the two lists means that each stored number has exactly one row. A text without
    // a row makes the first list shorter, a row repeated makes it longer, and a row out of order
    // makes the lists differ although they hold the same numbers.
    EXPECT_EQ(named, stored);
}

// The lookup by name joins the two halves of an identifier: Text::Cancel is 160, so German reads
// 3160 and Spanish 4160. The expected words are spelled out rather than fetched with
// storedValue(), so the test does not depend on the store to judge itself. Places such as %1 come
// back unfilled; putting values into them is left to the caller.
TEST(Texts, GetGivesTheTextInItsLanguage) {
    const struct {
        Language language;
        Text text;
        std::string shown;
    } cases[] = {
        {Language::French, Text::Cancel, "Abandon"},
        {Language::English, Text::Cancel, "Cancel"},
        {Language::German, Text::Change, "Ändern"},
        {Language::Spanish, Text::AppendToClipboard, "Añadir al Portapapeles"},
        {Language::French, Text::OpenThisFile, "Ouvrir ce fichier"},
        {Language::German, Text::OpenThisFile, "Diese Datei öffnen"},
        {Language::Spanish, Text::OpenThisFile, "Abrir este archivo"},
        {Language::French, Text::FileNotFound, "Le fichier est introuvable."},
        {Language::German, Text::NoProgramForHelpFile,
         "Kein Programm konnte diese Hilfedatei öffnen."},
        {Language::Spanish, Text::NoProgramForHelpFile,
         "Ningún programa ha podido abrir este archivo de ayuda."},
        {Language::French, Text::NoPrinter,
         "Aucune imprimante n'est disponible : rien n'a été imprimé."},
        {Language::German, Text::PrinterNotOpened,
         "Der Drucker konnte nicht geöffnet werden: Es wurde nichts gedruckt."},
        {Language::Spanish, Text::PrinterNotOpened,
         "No se ha podido abrir la impresora: no se ha impreso nada."},
        {Language::French, Text::TextFiles, "Texte"},
        {Language::Spanish, Text::AllFiles, "Todos los archivos"},
        {Language::German, Text::AllFiles, "Alle Dateien"},
        {Language::French, Text::OutOfMemory, "mémoire insuffisante"},
        {Language::German, Text::OutOfMemory, "nicht genug Arbeitsspeicher"},
        {Language::Spanish, Text::OutOfMemory, "memoria insuficiente"},
        {Language::Spanish, Text::Ok, "&Aceptar"},
        {Language::German, Text::Ok, "&OK"},
        {Language::French, Text::Library, "Bibliothèque"},
        {Language::German, Text::AddFolder, "&Hinzufügen..."},
        {Language::Spanish, Text::RemoveFolder, "&Quitar"},
        {Language::German, Text::LibraryFallback,
         "Ohne Ordner hier ist die Bibliothek der Ordner des geöffneten Guides."},
        {Language::French, Text::LibraryFolders, "&Dossiers de la bibliothèque :"},
        {Language::French, Text::FindAll, "Rechercher tout"},
        {Language::German, Text::WholeWords, "Ganze &Wörter"},
        {Language::Spanish, Text::HitsInGuides, "%1 en %2"},
        {Language::German, Text::InvalidPattern, "Ungültiger regulärer Ausdruck: %1"},
        {Language::French, Text::ReadingTheLibrary, "Lecture de la bibliothèque..."},
        {Language::German, Text::QuickFind, "Schnellsuche"},
        {Language::Spanish, Text::QuickFindCommand, "Búsqueda &rápida..."},
        {Language::French, Text::ReopenWindows, "Rouvrir les fenêtres"},
        {Language::German, Text::ReopenWindows, "Fenster wieder öffnen"},
        {Language::Spanish, Text::ReopenWindows, "Reabrir las ventanas"},
        {Language::French, Text::LookUpNothingFound, "rien trouvé pour « %1 »"},
        {Language::German, Text::LookUpNoSuchGuide,
         "%1: kein Guide dieses Namens in der Bibliothek"},
        {Language::French, Text::Bookmarks, "Signets"},
        {Language::German, Text::AlreadyBookmarked, "Schon ein Lesezeichen: %1"},
        {Language::Spanish, Text::EntryGone, "(la entrada ya no existe)"},
    };
    for (const auto& c : cases) {
        // A new object for each row, because the language is given on construction; language()
        // must report that same one.
        const Texts texts(c.language);
        EXPECT_EQ(texts.language(), c.language);
        EXPECT_EQ(texts.get(c.text), c.shown) << static_cast<int>(c.text);
    }
    // Without a language the texts are English, which matches the fallback for an unknown code or
    // locale. The shared constant must agree with it.
    EXPECT_EQ(Texts().language(), Language::English);
    EXPECT_EQ(kTextsInEnglish.get(Text::Cancel), "Cancel");
}

// The reason a file cannot be opened is turned into a text in the language of the Texts passed in,
// so the same error reads differently for each user. The link loop is tried in all four languages;
// the other reasons are sampled in one or two. NotAGuide gives the wording stored as 2020 in
// English.
TEST(Texts, EveryReasonAFileCannotBeOpenedHasItsText) {
    const struct {
        OpenError error;
        Language language;
        std::string text;
    } cases[] = {
        {OpenError::Missing, Language::English, "does not exist"},
        {OpenError::NotRegularFile, Language::French, "n'est pas un fichier ordinaire"},
        {OpenError::NoPermission, Language::German,
         "kann nicht gelesen werden: Zugriff verweigert"},
        {OpenError::TooShort, Language::Spanish, "es demasiado corto para ser un fichero NG"},
        {OpenError::LinkLoop, Language::English, "too many levels of symbolic links"},
        {OpenError::LinkLoop, Language::French, "trop de niveaux de liens symboliques"},
        {OpenError::LinkLoop, Language::German, "zu viele Ebenen symbolischer Links"},
        {OpenError::LinkLoop, Language::Spanish, "demasiados niveles de enlaces simbólicos"},
        {OpenError::NotAGuide, Language::English, "is not a valid NG file"},
        {OpenError::NotAGuide, Language::German, "Keine gültige NG-Datei"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openErrorText(Texts(c.language), c.error), c.text) << c.text;
}

// The second argument names the kind of value wanted, and a text is given only when that kind
// begins with a C in either case. The identifier 2050 holds "Exit" throughout, so an empty result
// can come only from the type.
TEST(Texts, OnlyCharacterTextsAreStored) {
    // The first letter of the type tells the kind wanted.
    for (const char* type : {"CHARACTER", "character", "C", "c", "CHAR", "CHARACTERS", "Cx"})
        EXPECT_EQ(storedValue(2050, type), "Exit") << type;
    // Nothing is trimmed or searched: " C" and "xC" contain a C but do not begin with one, and an
    // empty type has no first letter at all. Each gives the same empty string as an unknown
    // identifier, so a caller cannot tell the two apart.
    for (const char* type : {"NUMERIC", "LOGICAL", "DATE", "", " C", "xC"})
        EXPECT_EQ(storedValue(2050, type), "") << type;
}

} // namespace
} // namespace quillo
