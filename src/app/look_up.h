// Looking a word up in the library: `quillo --lookup WORD [--guide GUIDE]` and quillo: links.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quillo {

/// A look-up of a word in every guide of the library, or in one guide.
struct LookUpRequest {
    QString word;
    /// Empty: the whole library; else a guide's path, or a file name found in the library.
    QString guide;
};

/// What a command line says about a look-up.
struct LookUpParse {
    /// The look-up asked for; nothing when the arguments ask for none, or are malformed.
    std::optional<LookUpRequest> request;
    /// Why the arguments cannot be read as the look-up they start as; empty when they can.
    QString error;
};

/// The look-up `args` (the arguments after the program's name) ask for: `--lookup WORD`,
/// `--lookup WORD --guide GUIDE`, or one `quillo:lookup?text=WORD&guide=GUIDE` link.
LookUpParse parseLookUp(const QStringList& args);

} // namespace quillo
