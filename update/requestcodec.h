// The update protocol's encoding of the request and of the server's reply:
// the request goes out as encodeScaled(encryptBlocks(text, 2)) and the reply
// is read as decodeScaled(body). Texts are byte strings.
#pragma once

#include <string>

namespace RequestCodec {

// Blocks of blockLength bytes of text (with a blank appended), each raised
// to the setting updateRequestExponent modulo updateRequestModulus, written
// in decimal and separated by single blanks. Returns an empty string, and
// logs, when the settings are missing or not positive or blockLength is below
// 1: the caller must then send no request.
std::string encryptBlocks(std::string text, int blockLength);

// Every byte as byte * k, then k * 128, for a scale k drawn from rand().
std::string encodeScaled(std::string text);
// The same with a given scale.
std::string encodeWithScale(const std::string& text, double scale);

// Inverse of encodeScaled. A text whose scale is 0, infinite or not a number
// decodes to the empty string (and logs).
std::string decodeScaled(std::string text);

} // namespace RequestCodec

using RequestCodec::decodeScaled;
using RequestCodec::encodeScaled;
using RequestCodec::encryptBlocks;
