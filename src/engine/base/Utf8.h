#pragma once

#include <string>
#include <string_view>

namespace tarvex::engine {

// Code points of UTF-8 text; a byte that does not begin a valid sequence becomes U+FFFD, so
// damaged text still shows and never stops what reads it.
std::u32string DecodeUtf8(std::string_view s);

void AppendUtf8(std::string& out, char32_t c);
std::string EncodeUtf8(std::u32string_view s);

}  // namespace tarvex::engine
