// Reading a yes/no argument of the command line.
#pragma once

#include <QString>

namespace quillo {

/// True when `arg` is a contiguous part of `of` (an empty argument is not): `of` holds the
/// letters that answer yes.
bool isContiguousPart(const QString& arg, const QString& of);

} // namespace quillo
