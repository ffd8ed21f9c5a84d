// The graph's HTML page: the embedded template filled with the title, the
// SVG and the page data, each made safe for where it stands in the page.
#include "html_page.h"

#include "page_files.h"
#include "text_forms.h"

namespace zal::graph {

namespace {

// JSON inside <script type="application/json">: no "</script" or "<!--" can
// close or change the element, and no U+2028/U+2029 trips a reader that takes
// the text for JavaScript. Outside strings valid JSON has none of these
// characters, so escaping them everywhere leaves the same value.
void append_script_json(std::string &out, std::string_view json) {
    constexpr std::string_view line_separator = "\xE2\x80\xA8";
    constexpr std::string_view paragraph_separator = "\xE2\x80\xA9";
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '<') {
            out += "\\u003c";
        } else if (c == '>') {
            out += "\\u003e";
        } else if (c == '&') {
            out += "\\u0026";
        } else if (json.substr(i, 3) == line_separator) {
            out += "\\u2028";
            i += 2;
        } else if (json.substr(i, 3) == paragraph_separator) {
            out += "\\u2029";
            i += 2;
        } else {
            out += c;
        }
    }
}

// Graphviz's SVG from its root element on: the XML declaration, doctype and
// comments before it mean nothing inline, and its comments (which repeat the
// names) are dropped too.
void append_inline_svg(std::string &out, std::string_view svg) {
    const std::size_t root = svg.find("<svg");
    if (root == std::string_view::npos) return;
    svg.remove_prefix(root);
    for (;;) {
        const std::size_t open = svg.find("<!--");
        if (open == std::string_view::npos) break;
        out += svg.substr(0, open);
        const std::size_t close = svg.find("-->", open + 4);
        if (close == std::string_view::npos) return;
        svg.remove_prefix(close + 3);
    }
    out += svg;
}

// Nothing but the page's own style and script, matched by their hashes, and
// inline SVG; no request of any kind.
void append_policy(std::string &out) {
    out += "default-src 'none'; style-src 'sha256-";
    out += page::css_sha256;
    out += "'; script-src 'sha256-";
    out += page::js_sha256;
    out += "'; base-uri 'none'; form-action 'none'";
}

}  // namespace

std::string html_page(std::string_view svg, std::string_view data_json, std::string_view title) {
    std::string out;
    out.reserve(page::html.size() + page::css.size() + page::js.size() + svg.size() + data_json.size() + title.size());
    // The template's slots are {{name}}; only the template is searched, never
    // what is put in.
    std::string_view rest = page::html;
    for (;;) {
        const std::size_t open = rest.find("{{");
        if (open == std::string_view::npos) break;
        const std::size_t close = rest.find("}}", open);
        if (close == std::string_view::npos) break;
        out += rest.substr(0, open);
        const std::string_view slot = rest.substr(open + 2, close - open - 2);
        if (slot == "title")
            append_xml_escaped(out, title);
        else if (slot == "policy")
            append_policy(out);
        else if (slot == "css")
            out += page::css;
        else if (slot == "js")
            out += page::js;
        else if (slot == "svg")
            append_inline_svg(out, svg);
        else if (slot == "data")
            append_script_json(out, data_json);
        rest.remove_prefix(close + 2);
    }
    out += rest;
    return out;
}

}  // namespace zal::graph
