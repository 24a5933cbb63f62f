// A guide as one self-contained HTML5 page: the title and credits, the menus as a table of
// contents, and every entry as a section of its own, its links pointing at the other sections.
#include "quillo-dump/dump_entry.h"
#include "quillo-dump/guide_dump.h"
#include "quillo-dump/html_text.h"
#include "quillo-dump/output_buffer.h"

#include <string>
#include <vector>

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
    /// Finds the offsets of the sections from the records' links, decoding no text.
    explicit Page(const NgFile& ng) : m_reached(reachedOffsets(ng)) {
        // Every link of every section asks whether its entry is dumped: a bit per offset
        // answers at once (entries all lie inside the file, below 2^31).
        if (!m_reached.entries.empty())
            m_dumped.resize(static_cast<std::size_t>(m_reached.entries.back()) + 1);
        for (const auto offset : m_reached.entries)
            m_dumped[static_cast<std::size_t>(offset)] = true;
    }

    const ReachedOffsets& reached() const { return m_reached; }

    /// True when the entry at `offset` is dumped, as ReachedOffsets::reaches() says.
    bool dumps(std::int32_t offset) const {
        return offset >= 0 && static_cast<std::size_t>(offset) < m_dumped.size() &&
               m_dumped[static_cast<std::size_t>(offset)];
    }

    /// Appends `inner` as a link to the entry at `offset`, or as it is when that entry is not
    /// dumped; `inner` appends the link's content.
    template <class Inner>
    void appendLink(OutputBuffer& out, std::int32_t offset, Inner inner) const {
        if (!dumps(offset)) {
            inner();
            return;
        }
        out += "<a href=\"#e";
        out += std::to_string(offset);
        out += "\">";
        inner();
        out += "</a>";
    }

    void appendContents(OutputBuffer& out, const NgFile& ng) const {
        const auto& menus = ng.menus();
        if (!menus || menus->empty()) return;
        out += "<nav class=\"contents\">\n";
        for (std::size_t m = 0; m < menus->size(); ++m) {
            out += "<h2>";
            appendHtmlEscaped(out, (*menus)[m].title);
            out += "</h2>\n<ul>\n";
            for (std::size_t j = 0; j < (*menus)[m].items.size(); ++j) {
                const auto offset =
                    ng.menuItemOffset(static_cast<int>(m + 1), static_cast<int>(j + 1));
                out += "<li>";
                appendLink(out, offset, [&] { appendHtmlEscaped(out, (*menus)[m].items[j]); });
                out += "</li>\n";
            }
            out += "</ul>\n";
        }
        out += "</nav>\n";
    }

    void appendSection(OutputBuffer& out, std::int32_t offset, DumpEntry& e) {
        const std::string id = std::to_string(offset);
        out += "<section id=\"e";
        out += id;
        out += "\">\n<h2>";
        out += e.isShort() ? "List " : "Text ";
        out += id;
        out += "</h2>\n";
        const bool anySteps = dumps(e.parent()) || dumps(e.previous()) || dumps(e.next());
        if (anySteps) {
            out += "<nav class=\"steps\">";
            const auto step = [&](std::int32_t target, const char* label) {
                if (dumps(target)) appendLink(out, target, [&] { out += label; });
            };
            step(e.parent(), "Up");
            step(e.previous(), "Previous");
            step(e.next(), "Next");
            out += "</nav>\n";
        }
        out += "<pre>";
        if (e.isShort()) {
            for (std::size_t i = 0; i < e.itemCount(); ++i) {
                if (i > 0) out += '\n';
                appendLink(out, e.itemOffset(i), [&] { e.writeStyledItem(out, m_classes); });
            }
        } else {
            const std::size_t start = out.size();
            e.writeStyledText(out, m_classes);
            if (out.size() > start && out.back() == '\n') out.popBack(); // the last line's end
        }
        out += "</pre>\n";
        if (e.seeAlsoCount() > 0) {
            out += "<p class=\"see\">See also:";
            for (std::size_t i = 0; i < e.seeAlsoCount(); ++i) {
                out += ' ';
                appendLink(out, e.seeAlsoOffset(i), [&] { e.writeSeeAlso(out); });
            }
            out += "</p>\n";
        }
        out += "</section>\n";
    }

private:
    ReachedOffsets m_reached;
    std::vector<bool> m_dumped; // by offset: the entry there is dumped
    StyleClasses m_classes;
};

} // namespace

void dumpGuideHtml(const NgFile& ng, std::ostream& stream) {
    Page page(ng);
    const std::u16string& title = ng.title();
    const std::string heading = title.empty() ? "Norton Guide" : htmlEscaped(title);

    OutputBuffer out(stream);
    out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    out += heading;
    out += "</title>\n<style>\n";
    out += kPageStyle;
    out += kStyleClassRules;
    out += "</style>\n</head>\n<body>\n";
    out += "<header>\n<h1>";
    out += heading;
    out += "</h1>\n";
    if (!ng.credits().empty()) {
        out += "<pre class=\"credits\">";
        for (std::size_t i = 0; i < ng.credits().size(); ++i) {
            if (i > 0) out += '\n';
            appendHtmlEscaped(out, ng.credits()[i]);
        }
        out += "</pre>\n";
    }
    out += "</header>\n";
    page.appendContents(out, ng);
    out += "<main>\n";
    DumpEntry e(ng, Escaping::Html);
    for (const auto offset : page.reached().entries) {
        e.read(offset);
        page.appendSection(out, offset, e);
        out.flushWhenFull();
    }
    out += "</main>\n";
    const auto& unreadable = page.reached().unreadable;
    if (!unreadable.empty()) {
        out += "<footer><p>Links to offsets that hold no entry:";
        for (const auto o : unreadable) {
            out += ' ';
            out += std::to_string(o);
        }
        out += "</p></footer>\n";
    }
    out += "</body>\n</html>\n";
}

} // namespace quillo
