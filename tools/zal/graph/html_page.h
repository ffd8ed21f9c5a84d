// The graph as one self-contained HTML page: its picture, and beside it the
// text and findings of the page under the pointer.
#pragma once

#include <string>
#include <string_view>

namespace zal::graph {

// svg: the picture (svg_picture.h); data_json: graph_page_data's document;
// title: the page's title, as plain text.
std::string html_page(std::string_view svg, std::string_view data_json, std::string_view title);

}  // namespace zal::graph
