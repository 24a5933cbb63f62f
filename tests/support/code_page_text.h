// Texts and guides in the DOS code pages other than 437, for tests of reading each guide in its
// own code page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::testing {

/// `text` as code page `codePage` stores it: each character as the byte that shows it, '?'
/// for one the code page lacks.
std::string inCodePage(std::u16string_view text, int codePage);

/// A guide titled `title` whose one menu leads to a text of `lines`, each stored in `codePage`.
std::vector<std::uint8_t> guideInCodePage(int codePage, const std::string& title,
                                          const std::vector<std::u16string>& lines);

/// A guide of a library whose guides are in different code pages: its code page, a sentence
/// of its language and a word of it that only that code page stores as the guide does.
struct ForeignGuide {
    int codePage;
    std::u16string_view sentence;
    std::u16string_view word;
};

/// Three guides, in 865 (Danish), 866 (Russian) and 852 (Polish).
inline constexpr std::array<ForeignGuide, 3> kThreeCodePages = {{
    {865, u"Tryk på en tast for at fortsætte søgningen.", u"søgningen"},
    {866, u"Файл справки не найден на диске.", u"справки"},
    {852, u"Wybierz plik pomocy i naciśnij klawisz, żeby otworzyć następną stronę.", u"naciśnij"},
}};

} // namespace quillo::testing
