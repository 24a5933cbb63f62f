#include "prefs/preferences_pages.h"

#include "guide/oem.h"
#include "kit/brushes.h"
#include "kit/dialog_items.h"
#include "kit/ui_texts.h"
#include "prefs/background.h"
#include "prefs/code_page_choice.h"
#include "prefs/flag_changes.h"
#include "prefs/fonts_choice.h"
#include "settings/ini_file.h"
#include "settings/settings_keys.h"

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

using ChangeRoutine = void (*)(const PrefsContext&);

/// A check box bound to `flag`: a click flips the flag, then `change` stores the new value.
QCheckBox* flagBox(QWidget* page, int id, bool& flag, ChangeRoutine change,
                   const PrefsContext& ctx) {
    auto* box = new QCheckBox(page);
    box->setObjectName(QString::number(id));
    box->setChecked(flag);
    QObject::connect(box, &QCheckBox::toggled, page, [&flag, change, &ctx](bool checked) {
        flag = checked;
        change(ctx);
    });
    return box;
}

struct FlagRow {
    int id;
    bool& flag;
    ChangeRoutine change;
    QString label;
};

QWidget* makeFlagPage(const char* name, const PrefsContext& ctx, const std::vector<FlagRow>& rows) {
    QWidget* page = newPage(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(22, 18, 22, 18);
    layout->setSpacing(14);
    for (const FlagRow& row : rows)
        layout->addWidget(flagBox(page, row.id, row.flag, row.change, ctx));
    layout->addStretch(1);

    std::vector<std::pair<int, QString>> labels;
    for (const FlagRow& row : rows)
        labels.emplace_back(row.id, row.label);
    labelAtPaint(page, [page, labels] {
        for (const auto& [id, text] : labels)
            kit::SETDLGITEM(page, id, text);
    });
    return page;
}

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
            .codePage = t(Text::CodePage)};
}

QWidget* makeFontPage(const PrefsTexts& texts) {
    QWidget* page = newPage("FONT");
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(14, 16, 14, 16);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(12);
    const struct {
        int labelId, buttonId;
        QString label;
        void (*choose)(QWidget*);
    } rows[] = {{902, 916, texts.listFont, SHORTFONT},
                {903, 917, texts.textFont, LONGFONT},
                {904, 918, texts.printFont, PRINTFONT}};
    int r = 0;
    for (const auto& row : rows) {
        auto* label = new QLabel(row.label, page);
        label->setObjectName(QString::number(row.labelId));
        auto* button = new QPushButton(page);
        button->setObjectName(QString::number(row.buttonId));
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        QObject::connect(button, &QPushButton::clicked, page,
                         [page, choose = row.choose] { choose(page->window()); });
        grid->addWidget(label, r, 0);
        grid->addWidget(button, r, 1);
        ++r;
    }
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(r, 1);
    labelAtPaint(page, [page, change = texts.change] {
        for (const int id : {916, 917, 918})
            kit::SETDLGITEM(page, id, change);
    });
    return page;
}

QWidget* makeBrushPage(const PrefsContext& ctx) {
    QWidget* page = newPage("BRUSHES");
    auto* combo = new QComboBox(page);
    combo->setObjectName(QStringLiteral("907"));
    combo->addItems(kit::brushNames());
    combo->setMinimumContentsLength(12);
    // Reading the key also creates it with its default when it is missing.
    IniFile ini(settingsFilePath());
    combo->setCurrentIndex(brushSelection(QString::fromStdString(getText(ini, kBrush))));
    QObject::connect(combo, &QComboBox::currentIndexChanged, page, [&ctx](int index) {
        if (index >= 0 && index < kit::brushNames().size())
            CHANGEBRUS(kit::brushNames()[index], ctx);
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

QWidget* makeMiscPage(PrefsContext& ctx, const PrefsTexts& texts) {
    return makeFlagPage("MISC", ctx,
                        {{{911, ctx.addClipboard, CHANGECLIP, texts.appendClip},
                          {912, ctx.confirmExit, CHANGECONF, texts.confirmExit},
                          {913, ctx.globalShort, CHANGEGLOB, texts.globalShort},
                          {914, ctx.formatting, CHANGEFORM, texts.formatting}}});
}

QWidget* makeFilesPage(PrefsContext& ctx, const PrefsTexts& texts) {
    QWidget* page = makeFlagPage("FILES", ctx,
                                 {{{911, ctx.winHelp, CHANGEWINH, texts.winHelp},
                                   {912, ctx.identify, CHANGEIDEN, texts.identify},
                                   {913, ctx.alphaSort, CHANGEALPH, texts.alphaSort}}});
    auto* label = new QLabel(texts.codePage, page);
    label->setObjectName(QStringLiteral("914"));
    auto* combo = new QComboBox(page);
    combo->setObjectName(QStringLiteral("915"));
    label->setBuddy(combo);
    const std::span<const int> pages = supportedCodePages();
    for (const int n : pages)
        combo->addItem(codePageLabel(n), n);
    combo->setCurrentIndex(combo->findData(ctx.codePage));
    combo->setEnabled(!ctx.guidePath.empty());
    QObject::connect(combo, &QComboBox::currentIndexChanged, page, [combo, &ctx](int index) {
        if (index < 0 || combo->itemData(index).toInt() == ctx.codePage) return;
        ctx.codePage = combo->itemData(index).toInt();
        CHANGECODE(ctx);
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
