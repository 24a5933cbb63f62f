// A guide as one self-contained HTML5 page: the title and credits, the menus as a table of
// contents, and every entry as a section of its own, its links pointing at the other sections.
#include "quillo-dump/guide_dump.h"
#include "quillo-dump/html_text.h"

#include <string>

namespace quillo {

namespace {

constexpr const char* kPageStyle =
    R"(body { font-family: sans-serif; margin: 1em 2em; color: #000; background: #fff; }
pre { font-family: "DejaVu Sans Mono", Consolas, monospace; line-height: 1.2; margin: 0.5em 0; }
section { border-top: 1px solid #ccc; padding-top: 0.5em; margin-top: 1em; }
h2 { font-size: 1em; color: #555; }
nav.steps a, p.see a { margin-right: 1em; }
a { color: #0645ad; }
)";

class Page final {
public:
    /// Walks the guide, noting the offsets of the sections and the style classes they use:
    /// the classes are written in the page's head, before any section.
    explicit Page(const NgFile& ng)
        : m_reached(reachedOffsets(ng, [this](const NgEntry& e) { noteClasses(e); })) {}

    const ReachedOffsets& reached() const { return m_reached; }

    /// `inner` as a link to the entry at `offset`, or as it is when that entry is not dumped.
    std::string link(std::int32_t offset, const std::string& inner) const {
        if (!m_reached.reaches(offset)) return inner;
        return "<a href=\"#e" + std::to_string(offset) + "\">" + inner + "</a>";
    }

    std::string contents(const NgFile& ng) const {
        const auto& menus = ng.menus();
        if (!menus || menus->empty()) return {};
        std::string s = "<nav class=\"contents\">\n";
        for (std::size_t m = 0; m < menus->size(); ++m) {
            s += "<h2>" + htmlEscaped((*menus)[m].title) + "</h2>\n<ul>\n";
            for (std::size_t j = 0; j < (*menus)[m].items.size(); ++j) {
                const auto offset =
                    ng.menuItemOffset(static_cast<int>(m + 1), static_cast<int>(j + 1));
                s += "<li>" + link(offset, htmlEscaped((*menus)[m].items[j])) + "</li>\n";
            }
            s += "</ul>\n";
        }
        return s + "</nav>\n";
    }

    std::string section(const NgEntry& e) {
        const std::string id = std::to_string(e.offset());
        std::string s = "<section id=\"e" + id + "\">\n<h2>" + (e.isShort() ? "List " : "Text ") +
                        id + "</h2>\n";
        std::string steps;
        const auto step = [&](std::int32_t offset, const char* label) {
            if (m_reached.reaches(offset)) steps += link(offset, label);
        };
        step(e.parent(), "Up");
        step(e.previous(), "Previous");
        step(e.next(), "Next");
        if (!steps.empty()) s += "<nav class=\"steps\">" + steps + "</nav>\n";
        s += "<pre>";
        if (e.isShort()) {
            const auto& items = e.items();
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0) s += '\n';
                const std::string line = styledHtml(items[i], e.itemStyles(i), m_classes);
                s += i < e.itemOffsets().size() ? link(e.itemOffsets()[i], line) : line;
            }
        } else {
            std::string text = styledHtml(e.text(), e.textStyles(), m_classes);
            if (!text.empty() && text.back() == '\n') text.pop_back(); // the last line's end
            s += text;
        }
        s += "</pre>\n";
        if (!e.seeAlso().empty()) {
            s += "<p class=\"see\">See also:";
            for (std::size_t i = 0; i < e.seeAlso().size(); ++i) {
                const std::string title = htmlEscaped(e.seeAlso()[i]);
                s += " " +
                     (i < e.seeAlsoOffsets().size() ? link(e.seeAlsoOffsets()[i], title) : title);
            }
            s += "</p>\n";
        }
        return s + "</section>\n";
    }

    std::string css() const { return m_classes.css(); }

private:
    // The classes section() gives the entry's text or items.
    void noteClasses(const NgEntry& e) {
        if (e.isShort()) {
            for (std::size_t i = 0; i < e.items().size(); ++i)
                noteStyleClasses(e.items()[i], e.itemStyles(i), m_classes);
        } else {
            noteStyleClasses(e.text(), e.textStyles(), m_classes);
        }
    }

    StyleClasses m_classes; // before m_reached: the walk that makes m_reached fills it
    ReachedOffsets m_reached;
};

} // namespace

void dumpGuideHtml(const NgFile& ng, std::ostream& out) {
    Page page(ng);
    const std::u16string title = ng.title();
    const std::string heading = title.empty() ? "Norton Guide" : htmlEscaped(title);

    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" << heading
        << "</title>\n<style>\n"
        << kPageStyle << page.css() << "</style>\n</head>\n<body>\n";
    out << "<header>\n<h1>" << heading << "</h1>\n";
    if (!ng.credits().empty()) {
        out << "<pre class=\"credits\">";
        for (std::size_t i = 0; i < ng.credits().size(); ++i) {
            if (i > 0) out << '\n';
            out << htmlEscaped(ng.credits()[i]);
        }
        out << "</pre>\n";
    }
    out << "</header>\n" << page.contents(ng) << "<main>\n";
    for (const auto offset : page.reached().entries)
        out << page.section(ng.entryAt(offset));
    out << "</main>\n";
    const auto& unreadable = page.reached().unreadable;
    if (!unreadable.empty()) {
        out << "<footer><p>Links to offsets that hold no entry:";
        for (const auto o : unreadable)
            out << ' ' << o;
        out << "</p></footer>\n";
    }
    out << "</body>\n</html>\n";
}

} // namespace quillo
