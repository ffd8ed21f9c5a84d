// The one UTF-8 decoder of zal. The reports (their character columns, the
// replacement of bytes that are no UTF-8) and the language server's UTF-16
// columns all count characters by it, so a byte outside a well-formed
// sequence is one character everywhere, as a replacing decoder shows it.
#pragma once

#include <cstddef>
#include <string_view>

namespace zal {

// The length of the well-formed UTF-8 sequence that text (not empty) starts
// with, 0 when none does (no overlong forms, no surrogates, nothing past
// U+10FFFF).
std::size_t sequence_length(std::string_view text);

}  // namespace zal
