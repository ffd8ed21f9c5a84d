// The forms that names and paths take in the reports: escaped for one line
// of text, tested for UTF-8, in base64, as XML text, and percent-encoded for
// a URI.
#pragma once

#include <string>
#include <string_view>

namespace zal {

// Control bytes (a line end left in a name, say) as \n, \r, \t or \xNN, so
// that a finding stays on one line; every other byte as it is.
std::string one_line(std::string_view text);

// Whether text is well-formed UTF-8.
bool is_utf8(std::string_view text);

// text with each byte that is not part of well-formed UTF-8 replaced by
// U+FFFD, for formats that carry only Unicode text.
std::string utf8_lossy(std::string_view text);

// RFC 4648 base64, with padding.
std::string base64(std::string_view bytes);

// Appends text with '&', '<', '>' and '"' as entities: text of an XML or
// HTML element, or of an attribute in double quotes.
void append_xml_escaped(std::string &out, std::string_view text);

// A URI reference for a path: each byte other than the unreserved ones and
// '/' as %XX. Relative paths stay relative; absolute ones become file: URIs.
std::string path_uri(std::string_view path);

}  // namespace zal
