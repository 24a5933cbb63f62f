#include "prefs/preferences_pages.h"

#include "guide/oem.h"
#include "kit/brushes.h"
#include "kit/dialog_items.h"
#include "kit/ui_texts.h"
#include "prefs/background.h"
#include "prefs/code_page_choice.h"
#include "prefs/fonts_choice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace quillo {

namespace {

QWidget* newPage(const char* name) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    return page;
}

/// Sets the labels now, so that the page is laid out for them, and again on every paint.
void labelAtPaint(QWidget* page, const std::function<void()>& relabel) {
    relabel();
    kit::onPaint(page, relabel);
}

// The Files page has always written this key with a small "h"; readers use "WinHelp", and as
// keys match without regard to case both name the same line of the file.
constexpr SettingKey kWinHelpAsWritten{kWinHelp.section, "Winhelp", SettingKind::Logical,
                                       kWinHelp.defaultText};

/// A check box showing the flag `key` and storing it as ".T." or ".F." the moment it is
/// clicked. Opening the page writes nothing, not even the default of a missing key.
QCheckBox* flagBox(QWidget* page, const char* name, const SettingKey& key, Settings& settings) {
    auto* box = new QCheckBox(page);
    box->setObjectName(QLatin1String(name));
    box->setChecked(settings.peekLogical(key));
    QObject::connect(box, &QCheckBox::toggled, page,
                     [key, &settings](bool checked) { settings.setLogical(key, checked); });
    return box;
}

struct FlagRow {
    const char* name; ///< the check box's object name
    SettingKey key;
    QString label;
};

QWidget* makeFlagPage(const char* name, const PrefsContext& ctx, const std::vector<FlagRow>& rows) {
    QWidget* page = newPage(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(22, 18, 22, 18);
    layout->setSpacing(14);
    std::vector<std::pair<QCheckBox*, QString>> labels;
    for (const FlagRow& row : rows) {
        QCheckBox* box = flagBox(page, row.name, row.key, ctx.settings);
        layout->addWidget(box);
        labels.emplace_back(box, row.label);
    }
    layout->addStretch(1);
    labelAtPaint(page, [labels] {
        for (const auto& [box, text] : labels)
            kit::setControlText(box, text);
    });
    return page;
}

// The names of the patterns as shown, in the order of kit::brushNames().
constexpr Text kPatternTexts[] = {
    Text::PatternBorland,         Text::PatternBricks,
    Text::PatternTiled,           Text::PatternTabs,
    Text::PatternHorizontal,      Text::PatternVertical,
    Text::PatternForwardDiagonal, Text::PatternBackwardDiagonal,
    Text::PatternCross,           Text::PatternDiagonalCross,
};

} // namespace

PrefsTexts PrefsTexts::load(const PrefsContext& ctx) {
    const auto t = [&ctx](Text text) { return kit::uiText(*ctx.texts, text); };
    return {.caption = t(Text::Preferences),
            .fontsTab = t(Text::Fonts),
            .listFont = t(Text::ListFont),
            .textFont = t(Text::TextFont),
            .printFont = t(Text::PrintFont),
            .change = t(Text::Change) + QStringLiteral("..."),
            .brushesTab = t(Text::Brushes),
            .miscTab = t(Text::Miscellaneous),
            .appendClip = t(Text::AppendToClipboard),
            .confirmExit = t(Text::ConfirmExit),
            .globalShort = t(Text::GlobalSearchShortOnly),
            .filesTab = t(Text::Files),
            .winHelp = t(Text::WindowsHelpSupport),
            .identify = t(Text::IdentifyWindowsHelpFiles),
            .alphaSort = t(Text::FilesSortedAlphabetically),
            .formatting = t(Text::ShowFormatting),
            .reopenWindows = t(Text::ReopenWindows),
            .codePage = t(Text::CodePage),
            .automaticCodePage = t(Text::AutomaticCodePage),
            .classicColours = t(Text::ClassicColours)};
}

QWidget* makeFontPage(const PrefsContext& ctx, const PrefsTexts& texts) {
    QWidget* page = newPage("FONT");
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(14, 16, 14, 16);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(12);
    const struct {
        const char* name; ///< the button's object name; its label's adds "Label"
        QString label;
        void (*choose)(QWidget*, Settings&);
    } rows[] = {{"listFont", texts.listFont, chooseListFont},
                {"textFont", texts.textFont, chooseTextFont},
                {"printFont", texts.printFont, choosePrintFont}};
    int r = 0;
    std::vector<QPushButton*> buttons;
    for (const auto& row : rows) {
        auto* label = new QLabel(row.label, page);
        label->setObjectName(QLatin1String(row.name) + QStringLiteral("Label"));
        auto* button = new QPushButton(page);
        button->setObjectName(QLatin1String(row.name));
        buttons.push_back(button);
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        QObject::connect(button, &QPushButton::clicked, page,
                         [page, choose = row.choose, &settings = ctx.settings] {
                             choose(page->window(), settings);
                         });
        grid->addWidget(label, r, 0);
        grid->addWidget(button, r, 1);
        ++r;
    }
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(r, 1);
    labelAtPaint(page, [buttons, change = texts.change] {
        for (QPushButton* button : buttons)
            kit::setControlText(button, change);
    });
    return page;
}

QWidget* makeBrushPage(const PrefsContext& ctx) {
    QWidget* page = newPage("BRUSHES");
    auto* combo = new QComboBox(page);
    combo->setObjectName(QStringLiteral("brush"));
    // The patterns shown in the run's language, in the order of the names stored.
    for (const Text pattern : kPatternTexts)
        combo->addItem(kit::uiText(*ctx.texts, pattern));
    combo->setMinimumContentsLength(12);
    // Reading the key also creates it with its default when it is missing.
    combo->setCurrentIndex(brushSelection(QString::fromStdString(ctx.settings.text(kBrush))));
    QObject::connect(combo, &QComboBox::currentIndexChanged, page,
                     [&settings = ctx.settings](int index) {
                         if (index >= 0 && index < kit::brushNames().size())
                             storeBrush(settings, kit::brushNames()[index]);
                     });

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(combo);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 16, 14, 16);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

QWidget* makeMiscPage(const PrefsContext& ctx, const PrefsTexts& texts) {
    return makeFlagPage("MISC", ctx,
                        {{{"appendToClipboard", kAddClipboard, texts.appendClip},
                          {"confirmExit", kConfirmExit, texts.confirmExit},
                          {"globalSearchShortOnly", kGlobalShort, texts.globalShort},
                          {"showFormatting", kFormatting, texts.formatting},
                          {"reopenWindows", kReopenWindows, texts.reopenWindows},
                          {"classicColours", kClassicColours, texts.classicColours}}});
}

// The code page list's entry that stores none: the guide is read in the guessed one.
constexpr int kAutomatic = 0;

QWidget* makeFilesPage(PrefsContext& ctx, const PrefsTexts& texts) {
    QWidget* page = makeFlagPage("FILES", ctx,
                                 {{{"windowsHelp", kWinHelpAsWritten, texts.winHelp},
                                   {"identifyHelpFiles", kIdentify, texts.identify},
                                   {"sortAlphabetically", kAlphaSort, texts.alphaSort}}});
    auto* label = new QLabel(texts.codePage, page);
    label->setObjectName(QStringLiteral("codePageLabel"));
    auto* combo = new QComboBox(page);
    combo->setObjectName(QStringLiteral("codePage"));
    label->setBuddy(combo);
    // First the guess, which no stored code page means; then each code page by hand.
    combo->addItem(texts.automaticCodePage.arg(codePageName(*ctx.texts, ctx.guessedCodePage)),
                   kAutomatic);
    const std::span<const int> pages = supportedCodePages();
    for (const int n : pages)
        combo->addItem(codePageLabel(*ctx.texts, n), n);
    combo->setCurrentIndex(combo->findData(ctx.storedCodePage.value_or(kAutomatic)));
    combo->setEnabled(!ctx.guidePath.empty());
    QObject::connect(combo, &QComboBox::currentIndexChanged, page, [combo, &ctx](int index) {
        if (index < 0) return;
        const int chosen = combo->itemData(index).toInt();
        if (chosen == ctx.storedCodePage.value_or(kAutomatic)) return;
        ctx.storedCodePage = chosen == kAutomatic ? std::nullopt : std::optional<int>(chosen);
        storeCodePage(ctx);
    });

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(combo);
    row->addStretch(1);
    // Below the three check boxes, above the stretch that keeps them at the top.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->insertLayout(3, row);
    return page;
}

} // namespace quillo
