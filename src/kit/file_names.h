// File names as Qt strings and back, losing no byte: a Linux file name is any bytes, not always
// UTF-8.
#pragma once

#include <QString>

#include <string>

namespace quillo::kit {

/// The file name `bytes` as text: UTF-8 where it is valid, and every byte that is not part of a
/// valid UTF-8 sequence as the lone surrogate U+DC80 + (byte - 0x80), so that fileNameBytes()
/// gives the same bytes back.
QString fileNameText(const std::string& bytes);

/// The bytes of the file name `name`: UTF-8, with each lone surrogate U+DC80 to U+DCFF turned
/// back into the byte it stands for.
std::string fileNameBytes(const QString& name);

} // namespace quillo::kit
