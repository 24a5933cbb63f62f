// The texts of the user interface in French, English, German and Spanish.
#pragma once

#include "base/language.h"

#include <string>
#include <string_view>

namespace quillo {

/// A text of the user interface. Its value is the number it is stored under in every language
/// (see Language); the English wording is given where the name alone does not tell it.
enum class Text {
    Error = 10,
    NotAValidGuide = 20, ///< "is not a valid NG file", after the file's name
    ConfirmExit = 30,
    ExitQuestion = 40, ///< "Are you sure you want to exit ?"
    Exit = 50,
    Title = 60,
    About = 70,
    PleaseWait = 90,
    Next = 100,
    Previous = 110,
    Open = 120,
    Copy = 130,
    Search = 140,
    Cancel = 160,
    Preferences = 170,
    ListFont = 180,
    TextFont = 190,
    NoneInList = 200, ///< "  None": the line of a list that has nothing to show
    Print = 210,
    PrinterSetup = 220,
    PrintFont = 230,
    AppendToClipboard = 250,
    Close = 310,
    Choose = 320,
    Files = 330,
    History = 340,
    SeeAlso = 350,
    Cascade = 360,
    TileHorizontal = 370,
    TileVertical = 380,
    IconizeAll = 390,
    RestoreAll = 400,
    CloseAll = 410,
    Directories = 420,
    Brushes = 430,
    AllText = 440,
    SelectedText = 450,
    Range = 460,
    Fonts = 470,
    Miscellaneous = 480,
    Change = 490,
    WindowsHelpSupport = 500,
    Local = 510,
    Global = 520,
    GlobalSearchShortOnly = 530, ///< "Global Search only in Short List"
    FilesSortedAlphabetically = 540,
    IdentifyWindowsHelpFiles = 550,
    ShowFormatting = 560,
    Up = 570,
    SaveAs = 580,
    CodePage = 590,
    DoesNotExist = 600,         ///< after the file's name
    NotARegularFile = 610,      ///< after the file's name
    PermissionDenied = 620,     ///< "cannot be read: permission denied", after the file's name
    TooShortForAGuide = 630,    ///< "is too short to be an NG file", after the file's name
    TooManyLinkLevels = 635,    ///< "too many levels of symbolic links", after the file's name
    CutShortWhileRead = 636,    ///< "the file was cut short while it was read", after its name
    OpenThisFile = 640,         ///< the status tip of a recently used guide in the menu
    FileNotFound = 650,         ///< "The file cannot be found."
    NoProgramForHelpFile = 660, ///< "No program could open this help file."
    NoPrinter = 670,            ///< "No printer is available: nothing was printed."
    PrinterNotOpened = 680,     ///< "The printer could not be opened: nothing was printed."
    TextFiles = 690,            ///< "Text": the file type of "*.txt" in the save dialog
    AllFiles = 700,             ///< the file type of "*" in the save dialog
    OutOfMemory = 710,          ///< "out of memory", after the file's name
    Ok = 720,                   ///< "&OK": the button that accepts a dialog
    Library = 730,              ///< the Preferences page of the library's folders
    AddFolder = 731,            ///< "&Add...": adds a folder to the library
    RemoveFolder = 732,         ///< "&Remove": removes the selected folder from the library
    LibraryFallback = 733, ///< "With no folder here, the library is the folder of the open guide."
    LibraryFolders = 734,  ///< "&Folders of the library:", the label of the folder list
    FindAll = 770,         ///< the command, and the hit-list window's title before the text
    FindWhat = 771,        ///< "Fi&nd what:": the label of Find All's field
    LookIn = 772,          ///< Find All: where to look
    ThisGuide = 773,       ///< "&This guide"
    EveryGuide = 774,      ///< "&Every guide in the library"
    LookAt = 775,          ///< Find All: which entries to look at
    ListsOnly = 776,       ///< "&Lists only"
    ListsAndTexts = 777,   ///< "Lists &and texts"
    MatchCase = 778,       ///< "Match &case"
    WholeWords = 779,      ///< "&Whole words"
    RegularExpression = 780, ///< "&Regular expression"
    Stop = 781,              ///< "&Stop": ends a search that runs
    HitsInGuides = 782,      ///< "%1 in %2": the end of a Find All, with counted hits and guides
    SearchingGuides = 783,   ///< "Searching: %1 of %2, %3": guides done, counted guides and hits
    // Counted things: the form for one (in French, also for none) and the form for more.
    HitCountOne = 800,         ///< "%1 hit"
    HitCountMany = 801,        ///< "%1 hits"
    GuideCountOne = 802,       ///< "%1 guide"
    GuideCountMany = 803,      ///< "%1 guides"
    StoppedHitsInGuides = 804, ///< "Stopped: %1 in %2 of %3": hits, guides with hits, all guides
    MoreHitsOne = 805,         ///< "%1 more hit not listed"
    MoreHitsMany = 806,        ///< "%1 more hits not listed"
    SearchNarrower = 807,      ///< "Search &narrower...": Find All again, from the hit list
    InvalidPattern = 808,      ///< "Invalid regular expression: %1", before PCRE2's message
    SearchGaveUp = 809,        ///< "The search gave up in %1: %2": a place, then why
    HitLine = 810,             ///< "Line": the hit list's column of matching lines
    // The background patterns as the Background page shows them, in the order it lists them
    // (the settings file keeps their English names).
    PatternBorland = 820,
    PatternBricks = 821,
    PatternTiled = 822,
    PatternTabs = 823,
    PatternHorizontal = 824,
    PatternVertical = 825,
    PatternForwardDiagonal = 826,  ///< "FDiagonal"
    PatternBackwardDiagonal = 827, ///< "BDiagonal"
    PatternCross = 828,
    PatternDiagonalCross = 829, ///< "Diagcross"
    // The code pages' names, after their numbers.
    CodePageUnitedStates = 830,   ///< 437
    CodePageWesternEurope = 831,  ///< 850
    CodePageCentralEurope = 832,  ///< 852
    CodePageTurkish = 833,        ///< 857
    CodePagePortuguese = 834,     ///< 860
    CodePageCanadianFrench = 835, ///< 863
    CodePageNordic = 836,         ///< 865
    CodePageCyrillic = 837,       ///< 866
    ReadingTheLibrary = 750,      ///< "Reading the library...": quick find before its index
    QuickFind = 760,              ///< "Quick Find": the quick find dialog's title
    QuickFindCommand = 765,       ///< "&Quick Find...": the command that opens it

    NoAnswerFromRunning = 900, ///< "The running Quillo gave no answer within %1 seconds."
    RequestMalformed = 901,    ///< "The running Quillo refused the request: it cannot be read."
    RequestTooLarge = 902,     ///< the same, "it is larger than %1 KiB."
    RequestOtherVersion = 903, ///< the same, "it comes from another version of Quillo."
    ChannelFolderUnsafe = 904, ///< "%1 belongs to another user or others may enter it: ..."
    EndedWithoutAnswer = 905,  ///< "%1 ended before it answered": %1 is the viewer
    ChannelLockFailed = 906,   ///< "could not take the lock %1": the channel's lock file
    ChannelListenFailed = 907, ///< "cannot listen on %1: %2": the socket, the system's reason
    ReopenWindows = 970,       ///< the check box that keeps a guide's windows for the next time
    ClassicColours = 985,      ///< the check box that draws guides as a DOS screen showed them
    // A look-up of a word from the command line or a quillo: link: what it says on standard error.
    LookUpNeedsWord = 910,     ///< "%1 needs a word to look up": %1 is the option
    LookUpNeedsGuide = 911,    ///< "%1 needs a guide": %1 is the option
    LookUpUnexpected = 912,    ///< "unexpected argument: %1", after a look-up's own
    LookUpBadLink = 913,       ///< "not a valid quillo: link: %1"
    LookUpUnknownAction = 914, ///< "unknown action \"%1\" in %2 (known: lookup)"
    LookUpLinkNeedsText = 915, ///< "the link names no text to look up: %1"
    LookUpNothingFound = 916,  ///< "nothing found for \"%1\""
    LookUpNoSuchGuide = 917,   ///< "%1: no guide of this name in the library"
    // The command line, wherever it is read, and what a start on it says on standard error.
    UnknownOption = 918,        ///< "unknown option: %1"
    BookmarkNeedsNumber = 919,  ///< "%1 takes a bookmark's number (1, 2, ...)"
    BadFileUrl = 920,           ///< "not a file: URL of this machine: %1"
    OptionNeedsValue = 921,     ///< "%1 needs a value"
    TryHelp = 922,              ///< "Try 'quillo --help' for more information."
    NoSuchBookmark = 923,       ///< "there is no bookmark %1 (there are %2)"
    BookmarkGuideGone = 924,    ///< "bookmark %1: %2: the guide cannot be opened"
    BookmarkEntryMissing = 925, ///< "bookmark %1: %2: the guide no longer holds its entry"
    NoGuideToSearch = 926,      ///< "no guide to search"
    NamedReason = 927,          ///< "%1: %2": a file or a bookmark, then what is wrong with it
    NoGuideOpened = 928,        ///< "no guide was opened"
    EntryLeadsNowhere = 929,    ///< "the entry found leads nowhere"
    // Bookmarks: the command, the views' button, the message bar, the chooser.
    Bookmarks = 930,            ///< "Bookmarks": the command and its chooser's title
    AddBookmark = 931,          ///< "Bookmark": the view windows' button
    BookmarkAdded = 932,        ///< "Bookmark added: %1"
    AlreadyBookmarked = 933,    ///< "Already bookmarked: %1"
    BookmarkGuide = 934,        ///< "Guide": the chooser's first column
    BookmarkWhere = 935,        ///< "Where": where the entry belongs
    BookmarkName = 936,         ///< "Name"
    OpenBookmark = 937,         ///< "&Open"
    RenameBookmark = 938,       ///< "&Rename"
    DeleteBookmark = 939,       ///< "&Delete"
    MoveBookmarkUp = 940,       ///< "Move &up"
    MoveBookmarkDown = 941,     ///< "Move do&wn"
    GuideMissing = 942,         ///< "(guide missing)": a bookmark whose guide cannot be read
    EntryGone = 943,            ///< "(entry gone)": a bookmark whose guide holds no such entry
    BookmarkGuideMissing = 944, ///< "The guide %1 of this bookmark cannot be opened."
    BookmarkEntryGone = 945,    ///< "The guide %1 no longer holds the entry of this bookmark."
    BookmarkGone = 946,         ///< "This bookmark is no longer there: %1"
    BookmarkUnstorable = 947,   ///< "Cannot bookmark %1: the settings file cannot keep its path."
    SiteGuides = 950,           ///< "Guides": the heading of a published site's index
    SiteEntries = 951,          ///< "%1 entries": how many entries a published guide has
    SiteUp = 952,               ///< "Up": the link to the list an entry is reached from
    SiteSeeAlso = 953,          ///< "See also"
    SiteNoResults = 954,        ///< "No results"
    SiteSearchAll = 955,        ///< "Search all guides": the search field's label
    SiteInTexts = 956,          ///< "In texts": the heading of whole-word hits in texts
    SiteMenus = 957,            ///< "Menus"
    SiteTitle = 958,            ///< "Norton Guides": a published site's title unless one is given
    SiteMore = 959,             ///< "%1 more": hits beyond those shown
    AutomaticCodePage = 960,    ///< "Automatic (guessed: %1)": the code page list's first entry
    ReadInCodePage = 961,       ///< "read in code page %1": the open guide's, when not 437
};

/// The UTF-8 text stored under `id`, the value of a language plus the number of a text, or ""
/// when there is none. The first letter of `type` tells the kind wanted, without regard to
/// case: "C" (as in "CHARACTER") is text, the only kind stored; any other type gives "".
std::string storedValue(int id, std::string_view type = "CHARACTER");

/// The texts of the user interface in the language of the run. The application makes one and
/// hands it to whoever shows texts.
class Texts {
public:
    constexpr explicit Texts(Language language = Language::English) : m_language(language) {}

    Language language() const { return m_language; }

    /// `text` in the language, UTF-8.
    std::string get(Text text) const;

private:
    Language m_language;
};

/// The English texts, for a part of the program that is given no others.
inline constexpr Texts kTextsInEnglish{Language::English};

} // namespace quillo
