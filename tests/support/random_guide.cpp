#include "support/random_guide.h"

#include "guide-writer/guide_writer.h"
#include "guide/ng_entry.h"

namespace quillo::testing {

namespace {

// Where an item leads: a text, a list (lists lead back to themselves and to each other),
// nowhere, below the first record, into the middle of the file or beyond its end.
Target target(RandomGuide& random, int texts, int lists) {
    switch (random.pick(0, 9)) {
    case 0:
        return Target::none();
    case 1:
        return Target::at(random.pick(0, 1) ? 0 : 100);
    case 2:
        return Target::at(random.pick(kFirstRecord, 3000));
    case 3:
        return Target::at(0x7fff0000);
    case 4:
    case 5:
    case 6:
        return Target::to(random.pick(0, texts - 1));
    default:
        return Target::to(texts + random.pick(0, lists - 1));
    }
}

} // namespace

std::vector<std::uint8_t> RandomGuide::build() {
    GuideWriter w;
    w.title = "Random";
    const int texts = pick(1, 8);
    const int lists = pick(1, 8);
    // Texts first, then lists: entry i is a text below `texts`.
    for (int t = 0; t < texts; ++t) {
        std::vector<std::string> lines(static_cast<std::size_t>(pick(0, 6)));
        for (auto& l : lines)
            l = line();
        std::vector<Link> seeAlso;
        if (pick(0, 3) == 0) seeAlso.push_back({line(), target(*this, texts, lists)});
        w.addLong(std::move(lines), std::move(seeAlso));
    }
    for (int l = 0; l < lists; ++l) {
        std::vector<Link> items(static_cast<std::size_t>(pick(0, 6)));
        for (auto& item : items)
            item = {line(), target(*this, texts, lists)};
        w.addShort(std::move(items));
    }
    std::vector<int> chained;
    for (int t = 0; t < texts; ++t)
        chained.push_back(t);
    if (pick(0, 1)) w.chain(chained);
    // Damage now and then: a body length that reaches into the next record or past the end.
    if (pick(0, 4) == 0) w.entry(pick(0, texts + lists - 1)).bodyLength = pick(0, 400);
    for (int m = pick(0, 9) == 0 ? 0 : pick(1, 3); m > 0; --m) {
        MenuSpec menu{"Menu", {}, {}, {}};
        for (int i = pick(1, 4); i > 0; --i)
            menu.items.push_back({"item", target(*this, texts, lists)});
        w.addMenu(std::move(menu));
    }
    m_entries.clear();
    for (int e = 0; e < texts + lists; ++e)
        m_entries.push_back(w.offsetOf(e));
    return w.build();
}

std::string RandomGuide::line() {
    std::string s;
    for (int n = pick(0, 30); n > 0; --n) {
        switch (pick(0, 18)) {
        case 0:
            s += "^B";
            break;
        case 1:
            s += "^N";
            break;
        case 2:
            s += "^U";
            break;
        case 3:
            s += "^A1F";
            break;
        case 4:
            s += pick(0, 1) ? "^C61" : "^c42";
            break;
        case 5:
            s += pick(0, 1) ? "^C6b" : "^c0d";
            break;
        case 6:
            s += "^^";
            break;
        case 7:
            s += blanks(static_cast<std::uint8_t>(pick(1, 3)));
            break;
        case 8:
            s += ' ';
            break;
        case 9:
            s += "\x81\x9a\xe1\xe9\x90\x8f"[pick(0, 5)];
            break;
        case 10:
            s += pick(0, 1) ? '_' : '1';
            break;
        case 11:
            s += '^';
            break;
        case 12:
            s += pick(0, 1) ? '\r' : '\n';
            break;
        default:
            s += "aAbBcdxkKsS"[pick(0, 10)];
            break;
        }
    }
    return s;
}

} // namespace quillo::testing
