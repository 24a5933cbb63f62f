// How the list and text windows draw a guide's text, as the settings choose: plain, formatted in
// the window's own colours, or in the classic colours of a DOS screen.
#pragma once

#include "guide/text_style.h"
#include "settings/settings.h"

#include <QList>
#include <QPalette>
#include <QString>
#include <QTextLayout>

namespace quillo {

/// Plain: the window's colours and font only. Formatted: the guide's colours made readable on
/// the window's background, bold, underline and reverse (kFormatting). Classic: the guide's
/// attributes in the 16 DOS colours on a black window (kClassicColours, which draws the
/// formatting whether or not kFormatting is on).
enum class GuideLook { Plain, Formatted, Classic };

/// The look the settings choose. kFormatting is read with logical(), kClassicColours without
/// storing its default.
GuideLook guideLook(Settings& settings);

/// True when a change of `key` can change the look.
bool changesGuideLook(const SettingKey& key);

/// The formats of `runs` in `look` for a widget drawn with `palette`; none when plain.
QList<QTextLayout::FormatRange> lookFormats(GuideLook look, const StyleRuns& runs,
                                            const QPalette& palette);

/// `palette` as a DOS text screen: light grey text on a black base in every colour group, and a
/// list's current line or a text's selection white on a mid grey (0x808080), which none of the
/// 16 colours is, so that it stands out on every background a guide sets.
QPalette classicPalette(QPalette palette);

} // namespace quillo
