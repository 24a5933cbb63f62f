// A small source language for guides, compiled with the guide writer.
//
//   @title Text            the guide's title        @credit Text     one credit line
//   @menu Title            a menu                   @item Prompt = name   an item of the last menu
//   @short name            a list; each line below is "Text = name", or plain text leading nowhere
//   @long name             a text; each line below is a line of it, as written
//   @see Text = name       a see-also item of the last text
//   @chain a b c           links entries through previous and next
//   #...                   a comment (outside texts)
#pragma once

#include "guide-writer/guide_writer.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillo::testing {

/// The guide the source describes, or nothing with `error` saying which line is wrong.
std::optional<GuideWriter> compileGuideSource(std::string_view source, std::string* error);

} // namespace quillo::testing
