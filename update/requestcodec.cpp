#include "update/requestcodec.h"

#include "update/bigint.h"

#include <QSettings>
#include <QtDebug>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace RequestCodec {

namespace {

// A positive integer setting, or 0 when it is missing or not one.
long long positiveSetting(const QSettings& settings, const char* key)
{
    const QVariant value = settings.value(QLatin1String(key));
    if (!value.isValid())
        return 0;
    bool ok = false;
    const long long number = value.toString().trimmed().toLongLong(&ok);
    return ok && number > 0 ? number : 0;
}

// The leading number of a field (0 when there is none), read in the C
// locale whatever the program's locale is.
double leadingNumber(std::string_view field)
{
    const char* first = field.data();
    const char* last = first + field.size();
    while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r')))
        ++first;
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        return std::nan("");
    if (result.ec != std::errc())
        return 0;
    return value;
}

void appendNumber(std::string& out, double value)
{
    // Six significant digits, the shorter of fixed and exponent form (%g).
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, 6);
    out.append(buffer, result.ptr);
}

} // namespace

std::string encryptBlocks(std::string text, int blockLength)
{
    const QSettings settings;
    const long long modulus = positiveSetting(settings, "updateRequestModulus");
    const long long exponent = positiveSetting(settings, "updateRequestExponent");
    if (modulus == 0 || exponent == 0) {
        qInfo() << "update request not encoded: updateRequestModulus and"
                   " updateRequestExponent must be positive integers";
        return std::string();
    }
    if (blockLength < 1) {
        qInfo() << "update request not encoded: block length" << blockLength;
        return std::string();
    }

    text += ' ';
    const BigInt exponentValue(exponent);
    const BigInt modulusValue(modulus);
    const size_t length = static_cast<size_t>(blockLength);
    const size_t blocks = (text.size() + length - 1) / length;
    std::string result;
    BigInt block;
    for (size_t i = 0; i < blocks; ++i) {
        const size_t begin = i * length;
        const size_t end = std::min(text.size(), begin + length);
        // Bytes as signed 8-bit numbers, the first the least significant;
        // wrapping unsigned arithmetic gives the 64-bit two's complement sum.
        uint64_t sum = 0;
        for (size_t j = begin; j < end && j - begin < 8; ++j) {
            const int64_t byte = static_cast<signed char>(text[j]);
            sum += static_cast<uint64_t>(byte) << (8 * (j - begin));
        }
        block = static_cast<long long>(sum);
        block.powm(exponentValue, modulusValue);
        result += block.getString(10);
        result += ' ';
    }
    const size_t keep = result.find_last_not_of(" \t\n\v\f\r");
    result.erase(keep == std::string::npos ? 0 : keep + 1);
    return result;
}

std::string encodeWithScale(const std::string& text, double scale)
{
    std::string out;
    out.reserve(text.size() * 8 + 8);
    for (const char c : text) {
        appendNumber(out, static_cast<unsigned char>(c) * scale);
        out += ' ';
    }
    appendNumber(out, scale * 128);
    return out;
}

std::string encodeScaled(std::string text)
{
    const int r1 = rand();
    const int r2 = rand();
    const int r3 = rand();
    const double scale = (r1 % 10000 + r2 % 10000 + r3 % 10000 + 555) / 100.0;
    return encodeWithScale(text, scale);
}

std::string decodeScaled(std::string text)
{
    const size_t lastBlank = text.rfind(' ');
    const size_t scaleStart = lastBlank == std::string::npos ? 0 : lastBlank + 1;
    const std::string_view all(text);
    const double unit = leadingNumber(all.substr(scaleStart)) * 0.0078125;
    if (unit == 0 || !std::isfinite(unit)) {
        qInfo() << "update reply not decoded: no usable scale";
        return std::string();
    }
    if (lastBlank == std::string::npos)
        return std::string();

    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t blank = text.find(' ', start);
        const double value = leadingNumber(all.substr(start, blank - start)) / unit + 0.5;
        // Truncated toward zero, low 8 bits kept; a number that is not finite
        // stands for no byte value and gives 0.
        const double truncated = std::isfinite(value) ? std::fmod(std::trunc(value), 256.0) : 0;
        out += static_cast<char>(static_cast<unsigned char>(static_cast<int>(truncated) & 0xff));
        if (blank == lastBlank)
            break;
        start = blank + 1;
    }
    return out;
}

} // namespace RequestCodec
