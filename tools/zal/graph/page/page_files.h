// The graph page's own files, embedded at build time (embed.cmake), and the
// base64 SHA-256 of the style and the script that the page's policy allows.
#pragma once

#include <string_view>

namespace zal::graph::page {

extern const std::string_view html;
extern const std::string_view css;
extern const std::string_view js;
extern const std::string_view css_sha256;
extern const std::string_view js_sha256;

}  // namespace zal::graph::page
