// A plain page that shows the picture alone, until the page with its side
// panel takes its place.
#include "html_page.h"

namespace zal::graph {

std::string html_page(std::string_view svg, std::string_view, std::string_view title) {
    std::string page = "<!DOCTYPE html><title>";
    for (const char c : title)
        page += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return page.append("</title>\n").append(svg);
}

}  // namespace zal::graph
