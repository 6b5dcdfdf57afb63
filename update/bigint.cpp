/*
 * Wraps GMP integers in a value type with the usual operators. Each BigInt owns one mpz_t, which
 * the constructors initialise and the destructor clears. Operands may be another BigInt, decimal
 * text or a long long: text is first parsed into a temporary, while long long values go through
 * small helpers, direct GMP comparisons or a temporary. Nothing here throws on bad input:
 * unreadable text, a zero divisor or an impossible modular power logs a warning and gives 0. Many
 * binary operators take an operand by value and compute the result inside that copy.
 */
#include "update/bigint.h"

#include <QtGlobal>

#include <climits>
#include <cstring>

static_assert(sizeof(unsigned long) == 8 && sizeof(long) == 8,
              "the long long operands map onto GMP's long functions");
static_assert(GMP_LIMB_BITS == 64, "sizes are counted in 64-bit limbs");

// Lets the free operators reach the GMP value inside a BigInt. The pointers refer to the live
// number, not to a copy, so they are valid only as long as the object, and writing through the
// non-const one changes it.
struct BigIntAccess
{
    static mpz_ptr get(BigInt& b) { return b.m_value; }
    static mpz_srcptr get(const BigInt& b) { return b.m_value; }
};

namespace {

inline mpz_ptr z(BigInt& b) { return BigIntAccess::get(b); }
inline mpz_srcptr z(const BigInt& b) { return BigIntAccess::get(b); }

// |v| as an unsigned number; 2^63 for the most negative value.
inline unsigned long magnitude(long long v)
{
    // The negation is done in unsigned arithmetic, because negating the most negative long long
    // would overflow. For -5 the cast gives 2^64 - 5, and 0 minus that wraps round to 5.
    return v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
}

// Reads text into rop; anything that is not a number in the base gives 0.
void setFromText(mpz_ptr rop, const std::string& text, int base)
{
    // Base 0 lets GMP read the base from the prefix, so "0x1F" becomes 31; with an explicit base
    // such a prefix is not skipped.
    const bool baseOk = base == 0 || (base >= 2 && base <= 36);
    // An embedded NUL would make GMP read only the part in front of it.
    if (!baseOk || text.find('\0') != std::string::npos
        || mpz_set_str(rop, text.c_str(), base) != 0) {
        // Stored explicitly so that a failed assignment leaves a defined 0 and not the previous
        // number.
        mpz_set_ui(rop, 0);
        qWarning("BigInt: \"%s\" is not a number in base %d", text.c_str(), base);
    }
}

// Names the base outright, so leading zeros do not switch to octal: "010" is ten.
BigInt decimal(const std::string& text)
{
    return BigInt(text, 10);
}

// Truncating division and remainder; a zero divisor gives 0 instead of
// GMP's deliberate division fault.
void divide(mpz_ptr a, mpz_srcptr b)
{
    if (mpz_sgn(b) == 0) {
        qWarning("BigInt: division by zero");
        mpz_set_ui(a, 0);
        return;
    }
    // Rounds toward zero, so -7 / 2 is -3. GMP allows the result to be one of its operands, which
    // the in-place helpers rely on.
    mpz_tdiv_q(a, a, b);
}

void remainder(mpz_ptr a, mpz_srcptr b)
{
    if (mpz_sgn(b) == 0) {
        qWarning("BigInt: modulo by zero");
        mpz_set_ui(a, 0);
        return;
    }
    // Matches the truncating quotient, so a = q * b + r holds: -7 by 3 gives quotient -2 and
    // remainder -1.
    mpz_tdiv_r(a, a, b);
}

void divide(mpz_ptr a, long long b)
{
    if (b == 0) {
        qWarning("BigInt: division by zero");
        mpz_set_ui(a, 0);
        return;
    }
    // GMP's _ui functions take only unsigned divisors, so the sign is applied afterwards. Rounding
    // toward zero is symmetric, which makes this exact: 7 / -2 becomes 7 / 2 = 3, then -3.
    mpz_tdiv_q_ui(a, a, magnitude(b));
    if (b < 0)
        mpz_neg(a, a);
}

void remainder(mpz_ptr a, long long b)
{
    if (b == 0) {
        qWarning("BigInt: modulo by zero");
        mpz_set_ui(a, 0);
        return;
    }
    // The remainder takes the dividend's sign; the divisor's sign is irrelevant.
    mpz_tdiv_r_ui(a, a, magnitude(b));
}

void add(mpz_ptr a, long long b)
{
    // A negative operand turns into the opposite operation on its magnitude: adding -3 to 10
    // subtracts 3 and leaves 7.
    if (b < 0)
        mpz_sub_ui(a, a, magnitude(b));
    else
        mpz_add_ui(a, a, magnitude(b));
}

void subtract(mpz_ptr a, long long b)
{
    if (b < 0)
        mpz_add_ui(a, a, magnitude(b));
    else
        mpz_sub_ui(a, a, magnitude(b));
}

void multiply(mpz_ptr a, long long b)
{
    mpz_mul_ui(a, a, magnitude(b));
    if (b < 0)
        mpz_neg(a, a);
}

// Declared ahead because the two shifts call each other when the count is negative.
void shiftLeft(mpz_ptr a, long long count);

// The shift operators pass an int widened to long long, so negating the count cannot overflow,
// even for the smallest int. The rounding differs from division: -5 shifted right by 1 is -3,
// while -5 / 2 is -2.
void shiftRight(mpz_ptr a, long long count)
{
    if (count < 0) {
        shiftLeft(a, -count);
        return;
    }
    // Rounds toward minus infinity, as a shift of the two's complement does.
    mpz_fdiv_q_2exp(a, a, static_cast<mp_bitcnt_t>(count));
}

void shiftLeft(mpz_ptr a, long long count)
{
    if (count < 0) {
        shiftRight(a, -count);
        return;
    }
    // Multiplies by 2^count and keeps the sign, so -3 shifted by 2 is -12. The number grows as
    // needed and no high bits are lost.
    mpz_mul_2exp(a, a, static_cast<mp_bitcnt_t>(count));
}

} // namespace

// Construction and assignment

BigInt::BigInt()
{
    mpz_init(m_value);
}

BigInt::BigInt(long long value)
{
    mpz_init_set_si(m_value, value);
}

BigInt::BigInt(const std::string& text, int base)
{
    // mpz_set_str needs an initialised target, so this has to come before the parsing.
    mpz_init(m_value);
    setFromText(m_value, text, base);
}

// Builds a number from one repeated digit: '9', 3 and base 10 give 999. A count of 0 skips the
// parsing and gives 0 without a warning.
BigInt::BigInt(char digit, unsigned int count, int base)
{
    mpz_init(m_value);
    if (count > 0)
        setFromText(m_value, std::string(count, digit), base);
}

// bits only reserves room in advance; it neither limits nor cuts the value. A 200-bit number
// copied with bits = 64 still arrives whole, because mpz_set enlarges the storage.
BigInt::BigInt(const BigInt& other, int bits)
{
    if (bits > 0)
        mpz_init2(m_value, static_cast<mp_bitcnt_t>(bits));
    else
        mpz_init(m_value);
    mpz_set(m_value, other.m_value);
}

BigInt::~BigInt()
{
    mpz_clear(m_value);
}

BigInt& BigInt::operator=(const BigInt& other)
{
    // Copies the digits into storage this object already owns, so the two numbers stay independent
    // and self-assignment is harmless.
    mpz_set(m_value, other.m_value);
    return *this;
}

// Reads base 10 only. Text that cannot be parsed replaces the old value with 0.
BigInt& BigInt::operator=(const std::string& decimal)
{
    setFromText(m_value, decimal, 10);
    return *this;
}

BigInt& BigInt::operator=(long long value)
{
    mpz_set_si(m_value, value);
    return *this;
}

// Increment and decrement

BigInt& BigInt::operator++()
{
    mpz_add_ui(m_value, m_value, 1);
    return *this;
}

BigInt& BigInt::operator--()
{
    mpz_sub_ui(m_value, m_value, 1);
    return *this;
}

BigInt BigInt::operator++(int)
{
    BigInt old(*this);
    mpz_add_ui(m_value, m_value, 1);
    return old;
}

BigInt BigInt::operator--(int)
{
    BigInt old(*this);
    mpz_sub_ui(m_value, m_value, 1);
    return old;
}

// Number theory

BigInt& BigInt::powm(const BigInt& exponent, const BigInt& modulus)
{
    // Checked first, since GMP would raise a division fault on a zero modulus.
    if (mpz_sgn(modulus.m_value) == 0) {
        qWarning("BigInt: powm with a zero modulus");
        mpz_set_ui(m_value, 0);
        return *this;
    }
    // x^0 is 1 whatever the modulus (GMP itself would give 0 for modulus 1).
    if (mpz_sgn(exponent.m_value) == 0) {
        mpz_set_ui(m_value, 1);
        return *this;
    }
    // A negative exponent is computed as a positive power of the inverse. For 3^-2 mod 7 the
    // inverse of 3 is 5, and 5^2 = 25 leaves 4. Without a common inverse, as for 2 mod 4, the
    // answer is 0 with a warning.
    if (mpz_sgn(exponent.m_value) < 0) {
        // GMP temporaries are not freed by leaving the scope, so each return below has to clear
        // those initialised by then. m_value is written only after its last use as an input.
        mpz_t inverse;
        mpz_init(inverse);
        const bool invertible = mpz_invert(inverse, m_value, modulus.m_value) != 0;
        if (!invertible) {
            mpz_clear(inverse);
            qWarning("BigInt: powm with a negative exponent and a base without inverse");
            mpz_set_ui(m_value, 0);
            return *this;
        }
        mpz_t positive;
        mpz_init(positive);
        mpz_neg(positive, exponent.m_value);
        mpz_powm(m_value, inverse, positive, modulus.m_value);
        mpz_clear(positive);
        mpz_clear(inverse);
        return *this;
    }
    // The result is not negative even for a negative base: (-2)^3 mod 5 is 2, whereas operator%
    // turns -8 into -3.
    mpz_powm(m_value, m_value, exponent.m_value, modulus.m_value);
    return *this;
}

// Leaves the caller's number alone: base is a copy, and the member powm overwrites that copy.
BigInt BigInt::powm(BigInt base, const BigInt& exponent, const BigInt& modulus)
{
    base.powm(exponent, modulus);
    return base;
}

// There is no modulus, so the length grows roughly in proportion to the exponent and a large one
// can exhaust memory. An exponent of 0 gives 1, also for 0.
BigInt& BigInt::pow(unsigned long long exponent)
{
    mpz_pow_ui(m_value, m_value, exponent);
    return *this;
}

// Overwrites this object with the divisor of a and b; its former value plays no part unless it is
// also passed as an argument. For 12 and 18 the result is 6.
BigInt& BigInt::gcd(const BigInt& a, const BigInt& b)
{
    mpz_gcd(m_value, a.m_value, b.m_value);
    return *this;
}

bool BigInt::isPrime(bool strict) const
{
    // GMP answers 2 for certainly prime, 1 for probably prime and 0 for composite. Strict mode
    // accepts only 2, so it can reject a large prime that has merely passed the probabilistic
    // rounds.
    const int answer = mpz_probab_prime_p(m_value, 50);
    return strict ? answer == 2 : answer > 0;
}

// Text and sizes

std::string BigInt::getString(int base) const
{
    // Bases from -1 to 1 mean decimal. Negative ones from -2 to -36 select upper-case digits: 255
    // is "ff" in base 16 and "FF" in base -16.
    if (base > 36 || base < -36) {
        qWarning("BigInt: no digits for base %d", base);
        return std::string();
    }
    // mpz_sizeinbase needs the positive base, while mpz_get_str below also takes the negative one,
    // so the two calls get different values.
    const int digitBase = (base >= -1 && base <= 1) ? 10 : (base < 0 ? -base : base);
    // Room for every digit, the sign and GMP's terminating NUL.
    std::string text(mpz_sizeinbase(m_value, digitBase) + 2, '\0');
    mpz_get_str(&text[0], (base >= -1 && base <= 1) ? 10 : base, m_value);
    // The size may be one digit too high and the sign's place may be unused, so the text is cut at
    // the NUL. For 5 in decimal the buffer has 3 characters and 1 remains.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Counts the bits of the magnitude plus one for a minus sign: 255 needs 8, -255 needs 9. Zero
// counts as 1, because mpz_sizeinbase returns 1 for it.
int BigInt::longBits() const
{
    const size_t digits = mpz_sizeinbase(m_value, 2);
    return static_cast<int>(digits) + (mpz_sgn(m_value) < 0 ? 1 : 0);
}

// Rounds up to whole bytes, so 9 bits take 2 bytes and zero takes 1.
int BigInt::longBytes() const
{
    return (longBits() + 7) / 8;
}

// Counts whole limbs in use, not significant bits: 255 gives 64 here but 8 from longBits(), and
// zero gives 0.
int BigInt::sizeBits() const
{
    return static_cast<int>(mpz_size(m_value)) * GMP_LIMB_BITS;
}

int BigInt::sizeBytes() const
{
    return static_cast<int>(mpz_size(m_value)) * static_cast<int>(sizeof(mp_limb_t));
}

// Reports the storage allocated, which can exceed what sizeBytes() counts as used. It reads a
// field of GMP's own structure directly.
int BigInt::sizeType() const
{
    return m_value[0]._mp_alloc * static_cast<int>(sizeof(mp_limb_t));
}

// Expects bare digits such as "ff" for 255.
void BigInt::fromHex(const std::string& text)
{
    setFromText(m_value, text, 16);
}

// Gives 1 for n = 0 and 1000 for n = 3; the parameter type caps the exponent at 65535.
BigInt BigInt::bigPow10(unsigned short n)
{
    BigInt result;
    mpz_ui_pow_ui(result.m_value, 10, n);
    return result;
}

// Flips the sign and does not force it: 5 becomes -5, but -5 becomes 5.
BigInt& BigInt::toNegative()
{
    mpz_neg(m_value, m_value);
    return *this;
}

// Arithmetic

BigInt operator+(BigInt a, const BigInt& b) { mpz_add(z(a), z(a), z(b)); return a; }
// In the text overloads, a string that cannot be parsed counts as 0, so here the sum is simply a.
BigInt operator+(BigInt a, const std::string& b) { return a += decimal(b); }
BigInt operator+(const std::string& a, const BigInt& b) { BigInt r = decimal(a); return r += b; }
BigInt operator+(BigInt a, long long b) { add(z(a), b); return a; }
// Addition commutes, so b's own copy takes the result and a needs no BigInt.
BigInt operator+(long long a, BigInt b) { add(z(b), a); return b; }

BigInt operator-(BigInt a, const BigInt& b) { mpz_sub(z(a), z(a), z(b)); return a; }
BigInt operator-(BigInt a, const std::string& b) { return a -= decimal(b); }
BigInt operator-(const std::string& a, const BigInt& b) { BigInt r = decimal(a); return r -= b; }
BigInt operator-(BigInt a, long long b) { subtract(z(a), b); return a; }
// For 3 - 10 the copy of b becomes 10 - 3 = 7 and is then negated to -7, which saves a temporary
// for a.
BigInt operator-(long long a, BigInt b)
{
    // a - b = -(b - a)
    subtract(z(b), a);
    mpz_neg(z(b), z(b));
    return b;
}

BigInt operator*(BigInt a, const BigInt& b) { mpz_mul(z(a), z(a), z(b)); return a; }
BigInt operator*(BigInt a, const std::string& b) { return a *= decimal(b); }
BigInt operator*(BigInt a, long long b) { multiply(z(a), b); return a; }
BigInt operator*(long long a, BigInt b) { multiply(z(b), a); return b; }

BigInt operator/(BigInt a, const BigInt& b) { divide(z(a), z(b)); return a; }
// An unreadable divisor is parsed as 0, so the result is 0 and two warnings are logged, one from
// the parsing and one from the division.
BigInt operator/(BigInt a, const std::string& b) { return a /= decimal(b); }
BigInt operator/(const std::string& a, const BigInt& b) { BigInt r = decimal(a); return r /= b; }
BigInt operator/(BigInt a, long long b) { divide(z(a), b); return a; }
// Division does not commute, so a has to become a BigInt that can hold the quotient.
BigInt operator/(long long a, BigInt b) { BigInt r(a); return r /= b; }

// The result takes the sign of the left operand: -7 % 3 is -1 and 7 % -3 is 1.
BigInt operator%(BigInt a, const BigInt& b) { remainder(z(a), z(b)); return a; }
BigInt operator%(BigInt a, const std::string& b) { return a %= decimal(b); }
BigInt operator%(const std::string& a, const BigInt& b) { BigInt r = decimal(a); return r %= b; }
BigInt operator%(BigInt a, long long b) { remainder(z(a), b); return a; }
BigInt operator%(long long a, BigInt b) { BigInt r(a); return r %= b; }

// Comparison

bool operator==(const BigInt& a, const BigInt& b) { return mpz_cmp(z(a), z(b)) == 0; }
// Compares values, not spelling, so 7 equals "007". Unreadable text compares as 0 and therefore
// equals a zero BigInt.
bool operator==(const BigInt& a, const std::string& b) { return a == decimal(b); }
bool operator==(const std::string& a, const BigInt& b) { return decimal(a) == b; }
bool operator==(const BigInt& a, long long b) { return mpz_cmp_si(z(a), b) == 0; }
bool operator!=(const BigInt& a, const BigInt& b) { return mpz_cmp(z(a), z(b)) != 0; }
bool operator!=(const BigInt& a, const std::string& b) { return a != decimal(b); }
bool operator!=(const std::string& a, const BigInt& b) { return decimal(a) != b; }
bool operator!=(const BigInt& a, long long b) { return mpz_cmp_si(z(a), b) != 0; }
// mpz_cmp promises only the sign of its answer, so the ordering operators test against 0 and not
// against 1 or -1.
bool operator<(const BigInt& a, const BigInt& b) { return mpz_cmp(z(a), z(b)) < 0; }
bool operator<(const BigInt& a, const std::string& b) { return a < decimal(b); }
bool operator<(const std::string& a, const BigInt& b) { return decimal(a) < b; }
bool operator<(const BigInt& a, long long b) { return mpz_cmp_si(z(a), b) < 0; }
bool operator<=(const BigInt& a, const BigInt& b) { return mpz_cmp(z(a), z(b)) <= 0; }
bool operator<=(const BigInt& a, const std::string& b) { return a <= decimal(b); }
bool operator<=(const std::string& a, const BigInt& b) { return decimal(a) <= b; }
bool operator<=(const BigInt& a, long long b) { return mpz_cmp_si(z(a), b) <= 0; }
bool operator>(const BigInt& a, const BigInt& b) { return mpz_cmp(z(a), z(b)) > 0; }
bool operator>(const BigInt& a, const std::string& b) { return a > decimal(b); }
bool operator>(const std::string& a, const BigInt& b) { return decimal(a) > b; }
bool operator>(const BigInt& a, long long b) { return mpz_cmp_si(z(a), b) > 0; }
bool operator>=(const BigInt& a, const BigInt& b) { return mpz_cmp(z(a), z(b)) >= 0; }
bool operator>=(const BigInt& a, const std::string& b) { return a >= decimal(b); }
bool operator>=(const std::string& a, const BigInt& b) { return decimal(a) >= b; }
bool operator>=(const BigInt& a, long long b) { return mpz_cmp_si(z(a), b) >= 0; }

// Compound assignment

BigInt& operator+=(BigInt& a, const BigInt& b) { mpz_add(z(a), z(a), z(b)); return a; }
BigInt& operator+=(BigInt& a, const std::string& b) { return a += decimal(b); }
BigInt& operator+=(BigInt& a, long long b) { add(z(a), b); return a; }
BigInt& operator-=(BigInt& a, const BigInt& b) { mpz_sub(z(a), z(a), z(b)); return a; }
BigInt& operator-=(BigInt& a, const std::string& b) { return a -= decimal(b); }
BigInt& operator-=(BigInt& a, long long b) { subtract(z(a), b); return a; }
BigInt& operator*=(BigInt& a, const BigInt& b) { mpz_mul(z(a), z(a), z(b)); return a; }
BigInt& operator*=(BigInt& a, const std::string& b) { return a *= decimal(b); }
BigInt& operator*=(BigInt& a, long long b) { multiply(z(a), b); return a; }
BigInt& operator/=(BigInt& a, const BigInt& b) { divide(z(a), z(b)); return a; }
BigInt& operator/=(BigInt& a, const std::string& b) { return a /= decimal(b); }
BigInt& operator/=(BigInt& a, long long b) { divide(z(a), b); return a; }
BigInt& operator%=(BigInt& a, const BigInt& b) { remainder(z(a), z(b)); return a; }
BigInt& operator%=(BigInt& a, const std::string& b) { return a %= decimal(b); }
BigInt& operator%=(BigInt& a, long long b) { remainder(z(a), b); return a; }

// Bitwise

BigInt operator&(BigInt a, const BigInt& b) { mpz_and(z(a), z(a), z(b)); return a; }
// The long long is widened into r, which also receives the result, so a is not copied. Negative
// numbers act as endless two's complement: 13 & -4 is 12.
BigInt operator&(const BigInt& a, long long b) { BigInt r(b); mpz_and(z(r), z(r), z(a)); return r; }
BigInt operator|(BigInt a, const BigInt& b) { mpz_ior(z(a), z(a), z(b)); return a; }
BigInt operator|(const BigInt& a, long long b) { BigInt r(b); mpz_ior(z(r), z(r), z(a)); return r; }
BigInt operator^(BigInt a, const BigInt& b) { mpz_xor(z(a), z(a), z(b)); return a; }
BigInt operator^(const BigInt& a, long long b) { BigInt r(b); mpz_xor(z(r), z(r), z(a)); return r; }
BigInt& operator&=(BigInt& a, const BigInt& b) { mpz_and(z(a), z(a), z(b)); return a; }
BigInt& operator&=(BigInt& a, long long b) { return a &= BigInt(b); }
BigInt& operator|=(BigInt& a, const BigInt& b) { mpz_ior(z(a), z(a), z(b)); return a; }
BigInt& operator|=(BigInt& a, long long b) { return a |= BigInt(b); }
BigInt& operator^=(BigInt& a, const BigInt& b) { mpz_xor(z(a), z(a), z(b)); return a; }
BigInt& operator^=(BigInt& a, long long b) { return a ^= BigInt(b); }

// Unary and shifts

BigInt operator-(BigInt a) { mpz_neg(z(a), z(a)); return a; }
// Equals -a - 1, as in two's complement without a fixed width: ~5 is -6.
BigInt operator~(BigInt a) { mpz_com(z(a), z(a)); return a; }
bool operator!(const BigInt& a) { return mpz_sgn(z(a)) == 0; }

// A negative count shifts the other way, so 8 >> -1 is 16.
BigInt operator>>(BigInt a, int count) { shiftRight(z(a), count); return a; }
BigInt operator<<(BigInt a, int count) { shiftLeft(z(a), count); return a; }
BigInt& operator>>=(BigInt& a, int count) { shiftRight(z(a), count); return a; }
BigInt& operator<<=(BigInt& a, int count) { shiftLeft(z(a), count); return a; }
