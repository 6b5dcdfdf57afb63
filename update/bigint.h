// Arbitrary-precision signed integer over one GMP integer. Both programs
// export the whole interface from their executables, so every member is
// defined out of line and every free operator carries BIGINT_EXPORT.
#pragma once

#include <gmp.h>

#include <string>

#if defined(_WIN32)
#define BIGINT_EXPORT __declspec(dllexport)
#else
#define BIGINT_EXPORT __attribute__((visibility("default")))
#endif

class BigInt;

// Free operators (the parameter forms are part of the exported interface).
BIGINT_EXPORT BigInt operator+(BigInt a, const BigInt& b);
BIGINT_EXPORT BigInt operator+(BigInt a, const std::string& b);
BIGINT_EXPORT BigInt operator+(const std::string& a, const BigInt& b);
BIGINT_EXPORT BigInt operator+(BigInt a, long long b);
BIGINT_EXPORT BigInt operator+(long long a, BigInt b);

BIGINT_EXPORT BigInt operator-(BigInt a, const BigInt& b);
BIGINT_EXPORT BigInt operator-(BigInt a, const std::string& b);
BIGINT_EXPORT BigInt operator-(const std::string& a, const BigInt& b);
BIGINT_EXPORT BigInt operator-(BigInt a, long long b);
BIGINT_EXPORT BigInt operator-(long long a, BigInt b);

BIGINT_EXPORT BigInt operator*(BigInt a, const BigInt& b);
BIGINT_EXPORT BigInt operator*(BigInt a, const std::string& b);
BIGINT_EXPORT BigInt operator*(BigInt a, long long b);
BIGINT_EXPORT BigInt operator*(long long a, BigInt b);

BIGINT_EXPORT BigInt operator/(BigInt a, const BigInt& b);
BIGINT_EXPORT BigInt operator/(BigInt a, const std::string& b);
BIGINT_EXPORT BigInt operator/(const std::string& a, const BigInt& b);
BIGINT_EXPORT BigInt operator/(BigInt a, long long b);
BIGINT_EXPORT BigInt operator/(long long a, BigInt b);

BIGINT_EXPORT BigInt operator%(BigInt a, const BigInt& b);
BIGINT_EXPORT BigInt operator%(BigInt a, const std::string& b);
BIGINT_EXPORT BigInt operator%(const std::string& a, const BigInt& b);
BIGINT_EXPORT BigInt operator%(BigInt a, long long b);
BIGINT_EXPORT BigInt operator%(long long a, BigInt b);

BIGINT_EXPORT bool operator==(const BigInt& a, const BigInt& b);
BIGINT_EXPORT bool operator==(const BigInt& a, const std::string& b);
BIGINT_EXPORT bool operator==(const std::string& a, const BigInt& b);
BIGINT_EXPORT bool operator==(const BigInt& a, long long b);
BIGINT_EXPORT bool operator!=(const BigInt& a, const BigInt& b);
BIGINT_EXPORT bool operator!=(const BigInt& a, const std::string& b);
BIGINT_EXPORT bool operator!=(const std::string& a, const BigInt& b);
BIGINT_EXPORT bool operator!=(const BigInt& a, long long b);
BIGINT_EXPORT bool operator<(const BigInt& a, const BigInt& b);
BIGINT_EXPORT bool operator<(const BigInt& a, const std::string& b);
BIGINT_EXPORT bool operator<(const std::string& a, const BigInt& b);
BIGINT_EXPORT bool operator<(const BigInt& a, long long b);
BIGINT_EXPORT bool operator<=(const BigInt& a, const BigInt& b);
BIGINT_EXPORT bool operator<=(const BigInt& a, const std::string& b);
BIGINT_EXPORT bool operator<=(const std::string& a, const BigInt& b);
BIGINT_EXPORT bool operator<=(const BigInt& a, long long b);
BIGINT_EXPORT bool operator>(const BigInt& a, const BigInt& b);
BIGINT_EXPORT bool operator>(const BigInt& a, const std::string& b);
BIGINT_EXPORT bool operator>(const std::string& a, const BigInt& b);
BIGINT_EXPORT bool operator>(const BigInt& a, long long b);
BIGINT_EXPORT bool operator>=(const BigInt& a, const BigInt& b);
BIGINT_EXPORT bool operator>=(const BigInt& a, const std::string& b);
BIGINT_EXPORT bool operator>=(const std::string& a, const BigInt& b);
BIGINT_EXPORT bool operator>=(const BigInt& a, long long b);

BIGINT_EXPORT BigInt& operator+=(BigInt& a, const BigInt& b);
BIGINT_EXPORT BigInt& operator+=(BigInt& a, const std::string& b);
BIGINT_EXPORT BigInt& operator+=(BigInt& a, long long b);
BIGINT_EXPORT BigInt& operator-=(BigInt& a, const BigInt& b);
BIGINT_EXPORT BigInt& operator-=(BigInt& a, const std::string& b);
BIGINT_EXPORT BigInt& operator-=(BigInt& a, long long b);
BIGINT_EXPORT BigInt& operator*=(BigInt& a, const BigInt& b);
BIGINT_EXPORT BigInt& operator*=(BigInt& a, const std::string& b);
BIGINT_EXPORT BigInt& operator*=(BigInt& a, long long b);
BIGINT_EXPORT BigInt& operator/=(BigInt& a, const BigInt& b);
BIGINT_EXPORT BigInt& operator/=(BigInt& a, const std::string& b);
BIGINT_EXPORT BigInt& operator/=(BigInt& a, long long b);
BIGINT_EXPORT BigInt& operator%=(BigInt& a, const BigInt& b);
BIGINT_EXPORT BigInt& operator%=(BigInt& a, const std::string& b);
BIGINT_EXPORT BigInt& operator%=(BigInt& a, long long b);

// Bitwise operators work on the two's complement, extended without end.
BIGINT_EXPORT BigInt operator&(BigInt a, const BigInt& b);
BIGINT_EXPORT BigInt operator&(const BigInt& a, long long b);
BIGINT_EXPORT BigInt operator|(BigInt a, const BigInt& b);
BIGINT_EXPORT BigInt operator|(const BigInt& a, long long b);
BIGINT_EXPORT BigInt operator^(BigInt a, const BigInt& b);
BIGINT_EXPORT BigInt operator^(const BigInt& a, long long b);
BIGINT_EXPORT BigInt& operator&=(BigInt& a, const BigInt& b);
BIGINT_EXPORT BigInt& operator&=(BigInt& a, long long b);
BIGINT_EXPORT BigInt& operator|=(BigInt& a, const BigInt& b);
BIGINT_EXPORT BigInt& operator|=(BigInt& a, long long b);
BIGINT_EXPORT BigInt& operator^=(BigInt& a, const BigInt& b);
BIGINT_EXPORT BigInt& operator^=(BigInt& a, long long b);

BIGINT_EXPORT BigInt operator-(BigInt a);
BIGINT_EXPORT BigInt operator~(BigInt a);
BIGINT_EXPORT bool operator!(const BigInt& a);

// Shifts are exact: x << n is x * 2^n, x >> n is x / 2^n rounded down;
// a negative count shifts the other way.
BIGINT_EXPORT BigInt operator>>(BigInt a, int count);
BIGINT_EXPORT BigInt operator<<(BigInt a, int count);
BIGINT_EXPORT BigInt& operator>>=(BigInt& a, int count);
BIGINT_EXPORT BigInt& operator<<=(BigInt& a, int count);

class BIGINT_EXPORT BigInt
{
public:
    BigInt();
    BigInt(long long value);
    // Text in the base (2 to 36, or 0 to take it from a 0x, 0b or 0 prefix).
    // Text that is not a number in the base gives 0.
    explicit BigInt(const std::string& text, int base = 10);
    // The text made of count copies of digit, read in the base.
    BigInt(char digit, unsigned int count, int base = 10);
    // A copy; a positive bits reserves room for that many bits first.
    BigInt(const BigInt& other, int bits = 0);
    ~BigInt();

    BigInt& operator=(const BigInt& other);
    BigInt& operator=(const std::string& decimal);
    BigInt& operator=(long long value);

    BigInt& operator++();
    BigInt& operator--();
    BigInt operator++(int);
    BigInt operator--(int);

    // value = value^exponent mod |modulus|, in [0, |modulus|). A negative
    // exponent uses the inverse of the value. A zero modulus, or a negative
    // exponent without an inverse, gives 0.
    BigInt& powm(const BigInt& exponent, const BigInt& modulus);
    static BigInt powm(BigInt base, const BigInt& exponent, const BigInt& modulus);
    BigInt& pow(unsigned long long exponent);
    BigInt& gcd(const BigInt& a, const BigInt& b);

    // Digits in the base: 2..36 lower-case letters, -2..-36 upper-case,
    // 0, 1 and -1 decimal. Any other base gives an empty string.
    std::string getString(int base) const;
    bool isPrime(bool strict) const;

    int longBits() const;
    int longBytes() const;
    int sizeBits() const;
    int sizeBytes() const;
    int sizeType() const;

    void fromHex(const std::string& text);
    static BigInt bigPow10(unsigned short n);
    BigInt& toNegative();

private:
    mpz_t m_value;

    // Gives the free operators in bigint.cpp access to the GMP integer.
    friend struct BigIntAccess;
};
