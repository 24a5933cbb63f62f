// A strict JSON syntax check for the dump's output (RFC 8259, UTF-8 not re-validated).
#pragma once

#include <string_view>

namespace quillo::testing {

/// True when `text` is exactly one JSON value, with white space around it allowed.
bool isJson(std::string_view text);

} // namespace quillo::testing
