// A guide as one self-contained HTML5 page: the title and credits, the menus as a table of
// contents, and every entry as a section of its own, its links pointing at the other sections.
#include "quillo-dump/guide_dump.h"
#include "quillo-dump/html_text.h"

#include <set>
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
    explicit Page(const GuideEntries& all) {
        for (const auto& [offset, e] : all.entries)
            m_dumped.insert(offset);
    }

    /// `inner` as a link to the entry at `offset`, or as it is when that entry is not dumped.
    std::string link(std::int32_t offset, const std::string& inner) const {
        if (!m_dumped.count(offset)) return inner;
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
            if (m_dumped.count(offset)) steps += link(offset, label);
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
    std::set<std::int32_t> m_dumped;
    StyleClasses m_classes;
};

} // namespace

void dumpGuideHtml(const NgFile& ng, std::ostream& out) {
    const GuideEntries all = readEntries(ng);
    Page page(all);
    const std::u16string title = ng.title();
    const std::string heading = title.empty() ? "Norton Guide" : htmlEscaped(title);

    std::string body = "<header>\n<h1>" + heading + "</h1>\n";
    if (!ng.credits().empty()) {
        body += "<pre class=\"credits\">";
        for (std::size_t i = 0; i < ng.credits().size(); ++i) {
            if (i > 0) body += '\n';
            body += htmlEscaped(ng.credits()[i]);
        }
        body += "</pre>\n";
    }
    body += "</header>\n" + page.contents(ng) + "<main>\n";
    for (const auto& [offset, e] : all.entries)
        body += page.section(e);
    body += "</main>\n";
    if (!all.unreadable.empty()) {
        body += "<footer><p>Links to offsets that hold no entry:";
        for (const auto o : all.unreadable) {
            body += ' ';
            body += std::to_string(o);
        }
        body += "</p></footer>\n";
    }

    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" << heading
        << "</title>\n<style>\n"
        << kPageStyle << page.css() << "</style>\n</head>\n<body>\n"
        << body << "</body>\n</html>\n";
}

} // namespace quillo
