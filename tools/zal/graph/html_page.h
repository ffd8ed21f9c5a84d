// The page of `zal script graph --format html`: one HTML file that shows the
// laid-out graph and the text of each page, and loads nothing from outside.
#pragma once

#include <string>
#include <string_view>

namespace zal::graph {

// svg: Graphviz's SVG of the graph (its XML prolog and doctype are dropped);
// data_json: the graph's page data as JSON; title: the page's title (the
// script's name). All three are outside input and are escaped for the place
// they go.
std::string html_page(std::string_view svg, std::string_view data_json, std::string_view title);

}  // namespace zal::graph
