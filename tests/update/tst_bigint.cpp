// BigInt: text in and out, mixed operands, two's complement bit operations,
// exact shifts, number theory, the failures that must not crash, and a
// cross-check of random cases against Python's integers.
#include "update/bigint.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <climits>
#include <random>

namespace {

// Fixes the base at 10, so a row's value is read as decimal whatever it starts with. Callers pass
// the temporary from toLatin1(), which lives until the end of the full expression, so the pointer
// stays valid during the call.
BigInt big(const char* decimal)
{
    return BigInt(std::string(decimal), 10);
}

// Results are compared as decimal text, which lets a row expect values beyond 64 bits and shows
// readable digits on a mismatch. The price is that a fault in getString(10) appears in nearly
// every test.
QString str(const BigInt& value)
{
    return QString::fromStdString(value.getString(10));
}

// Tells whether a row's operand can also be used through the long long overloads. For text out of
// range, such as 9223372036854775808, toLongLong() yields 0 and the function returns false, so the
// value must be used only after a true result.
bool fitsLongLong(const QString& text, long long* value)
{
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok;
}

// Must run before the call that logs. Each use covers one message, and QTest fails the test if
// that message never comes, so this demands the warning as well as hiding it. The pattern may
// match anywhere in the message.
void ignoreWarning(const char* pattern)
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String(pattern)));
}

} // namespace

// QTest runs the private slots as tests. A slot ending in _data fills a table first, and the slot
// of the same name without the ending then runs once per row, fetching the columns by name and
// type.
class TestBigInt : public QObject
{
    Q_OBJECT

private slots:
    void parsing_data();
    void parsing();
    void repeatedDigit_data();
    void repeatedDigit();
    void getString_data();
    void getString();
    void sizes();
    void arithmetic_data();
    void arithmetic();
    void comparison_data();
    void comparison();
    void bitwise_data();
    void bitwise();
    void unaryAndSteps();
    void shifts_data();
    void shifts();
    void numberTheory();
    void isPrime_data();
    void isPrime();
    void valueSemantics();
    void failuresGiveZeroAndLog();
    void crossCheckWithPython();
};

void TestBigInt::parsing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("expected");

    // Base 0 lets the prefix choose the base, after blanks and the sign: 1 * 16 + 15 = 31, then
    // negated.
    QTest::newRow("prefix hex with blanks and sign") << QByteArray("  -0x1F") << 0 << "-31";
    QTest::newRow("prefix 0X") << QByteArray("0X1f") << 0 << "31";
    QTest::newRow("prefix binary") << QByteArray("0b101") << 0 << "5";
    QTest::newRow("prefix 0B") << QByteArray("0B101") << 0 << "5";
    // A leading 0 alone means octal: 1 * 8 + 7 = 15.
    QTest::newRow("prefix octal") << QByteArray("017") << 0 << "15";
    QTest::newRow("no prefix is decimal") << QByteArray("123") << 0 << "123";
    QTest::newRow("hex either case") << QByteArray("fF") << 16 << "255";
    // Letters count the same in either case: 35 * 36 + 35 = 1295.
    QTest::newRow("base 36") << QByteArray("Zz") << 36 << "1295";
    QTest::newRow("base 2") << QByteArray("-1111") << 2 << "-15";
    QTest::newRow("blanks between digits") << QByteArray("1 000 000") << 10 << "1000000";
    QTest::newRow("beyond 64 bits") << QByteArray("1180591620717411303424") << 10 << "1180591620717411303424";
    QTest::newRow("letter in decimal") << QByteArray("12a") << 10 << "0";
    QTest::newRow("digit beyond base") << QByteArray("102") << 2 << "0";
    QTest::newRow("empty") << QByteArray("") << 10 << "0";
    QTest::newRow("sign alone") << QByteArray("-") << 10 << "0";
    QTest::newRow("two signs") << QByteArray("--5") << 10 << "0";
    // The literal is split so that the escape ends at \0 instead of running on into the digits 3
    // and 4. The length 5 is given because QByteArray would otherwise stop at the NUL.
    QTest::newRow("embedded NUL") << QByteArray("12\0" "34", 5) << 10 << "0";
    // A usable base is 0 or 2 to 36; this row and the next two lie outside, and the digit 1 itself
    // is not at fault.
    QTest::newRow("base 1") << QByteArray("1") << 1 << "0";
    QTest::newRow("base 37") << QByteArray("1") << 37 << "0";
    QTest::newRow("negative base") << QByteArray("1") << -10 << "0";
}

void TestBigInt::parsing()
{
    QFETCH(QByteArray, text);
    QFETCH(int, base);
    QFETCH(QString, expected);

    // Built with an explicit length so that the row with the embedded NUL reaches BigInt whole;
    // from a bare pointer it would shrink to the valid number 12.
    const std::string s(text.constData(), static_cast<size_t>(text.size()));
    // A row counts as invalid when it expects 0 from text other than "0". A valid spelling of zero
    // such as "00" would therefore wait for a warning that a good parse has no reason to give.
    const bool invalid = expected == QLatin1String("0") && text != "0";
    if (invalid)
        ignoreWarning("not a number");
    QCOMPARE(str(BigInt(s, base)), expected);

    if (base == 10) {
        // Assignment and string operands read decimal text the same way.
        BigInt assigned(77);
        // The text is parsed a second time here, so a second warning has to be announced.
        if (invalid)
            ignoreWarning("not a number");
        // Starting from 77 shows that bad text replaces the old value with 0 instead of leaving it
        // in place.
        assigned = s;
        QCOMPARE(str(assigned), expected);
    }
    if (base == 16) {
        BigInt hex;
        hex.fromHex(s);
        QCOMPARE(str(hex), expected);
    }
}

void TestBigInt::repeatedDigit_data()
{
    QTest::addColumn<char>("digit");
    QTest::addColumn<uint>("count");
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("expected");

    QTest::newRow("five ones in base 2") << '1' << 5u << 2 << "31";
    // 7 * 64 + 7 * 8 + 7 = 511.
    QTest::newRow("three sevens in base 8") << '7' << 3u << 8 << "511";
    QTest::newRow("two f in base 16") << 'f' << 2u << 16 << "255";
    // No digits at all is a plain zero here: the test announces a warning only for the last row,
    // unlike the empty text in parsing_data().
    QTest::newRow("count 0") << '9' << 0u << 10 << "0";
    QTest::newRow("digit beyond base") << '2' << 3u << 2 << "0";
}

void TestBigInt::repeatedDigit()
{
    QFETCH(char, digit);
    QFETCH(uint, count);
    QFETCH(int, base);
    QFETCH(QString, expected);
    // The row is recognised by its tag, so renaming it in the table means changing this line too.
    if (QByteArray(QTest::currentDataTag()) == "digit beyond base")
        ignoreWarning("not a number");
    QCOMPARE(str(BigInt(digit, count, base)), expected);
}

void TestBigInt::getString_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("expected");

    QTest::newRow("hex lower") << "255" << 16 << "ff";
    // A negative base asks for upper case digits and uses its absolute value. Bases -1, 0 and 1
    // fall back to decimal, as the next rows show.
    QTest::newRow("hex upper") << "255" << -16 << "FF";
    QTest::newRow("base 0") << "255" << 0 << "255";
    QTest::newRow("base 1") << "255" << 1 << "255";
    QTest::newRow("base -1") << "255" << -1 << "255";
    QTest::newRow("negative hex") << "-255" << 16 << "-ff";
    QTest::newRow("zero") << "0" << 2 << "0";
    QTest::newRow("base 36") << "35" << 36 << "z";
    QTest::newRow("base -36") << "35" << -36 << "Z";
    QTest::newRow("2^64 binary") << "18446744073709551616" << 2 << ("1" + QString(64, QLatin1Char('0')));
    // An empty expected text marks a base without enough digits, and getString() takes it as the
    // sign to announce the warning.
    QTest::newRow("base 37") << "5" << 37 << "";
    QTest::newRow("base -37") << "5" << -37 << "";
}

void TestBigInt::getString()
{
    QFETCH(QString, value);
    QFETCH(int, base);
    QFETCH(QString, expected);
    if (expected.isEmpty())
        ignoreWarning("no digits for base");
    QCOMPARE(QString::fromStdString(big(value.toLatin1()).getString(base)), expected);
}

void TestBigInt::sizes()
{
    // The expected values fit a count of magnitude bits plus one sign bit for negatives: 5 needs 3
    // bits, so -5 needs 4. Likewise 255 fills 8 bits and one byte, while -255 takes 9 bits and so
    // two bytes. Zero still counts as one bit.
    QCOMPARE(BigInt(-5).longBits(), 4);
    QCOMPARE(BigInt(0).longBits(), 1);
    QCOMPARE(BigInt(255).longBytes(), 1);
    QCOMPARE(BigInt(256).longBytes(), 2);
    QCOMPARE(BigInt(-255).longBytes(), 2);

    const BigInt twoTo64 = big("18446744073709551616");
    // The size functions count whole 64-bit limbs in use: 2^64 needs 65 bits, hence two limbs, 128
    // bits or 16 bytes. Zero uses none.
    QCOMPARE(twoTo64.sizeBits(), 128);
    QCOMPARE(twoTo64.sizeBytes(), 16);
    QCOMPARE(BigInt(0).sizeBits(), 0);
    QCOMPARE(BigInt(-1).sizeBits(), 64);

    // Reserved room shows only in sizeType.
    const BigInt roomy(BigInt(3), 1000);
    QCOMPARE(roomy, BigInt(3));
    QVERIFY(roomy.sizeType() >= 1000 / 8);
    // The value 3 uses a single limb, so the size in use stays 8 bytes however much was reserved.
    QCOMPARE(roomy.sizeBytes(), 8);
}

void TestBigInt::arithmetic_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("quotient");
    QTest::addColumn<QString>("remainder");

    QTest::newRow("7, 2") << "7" << "2" << "9" << "5" << "14" << "3" << "1";
    // Division truncates toward zero and the remainder takes the sign of the dividend: -7 = -3 * 2
    // + -1. Rounding down would give -4 and 1 instead.
    QTest::newRow("-7, 2") << "-7" << "2" << "-5" << "-9" << "-14" << "-3" << "-1";
    QTest::newRow("7, -2") << "7" << "-2" << "5" << "9" << "-14" << "-3" << "1";
    QTest::newRow("-7, -2") << "-7" << "-2" << "-9" << "-5" << "14" << "3" << "-1";
    QTest::newRow("5, 8") << "5" << "8" << "13" << "-3" << "40" << "0" << "5";
    QTest::newRow("-5, 8") << "-5" << "8" << "3" << "-13" << "-40" << "0" << "-5";
    QTest::newRow("0, 5") << "0" << "5" << "5" << "-5" << "0" << "0" << "0";
    // The second operand fits a long long but its negation does not, so a long long overload that
    // subtracts by adding the negated value would fail here. The quotient is 2^70 / -2^63 = -2^7 =
    // -128.
    QTest::newRow("2^70, most negative")
        << "1180591620717411303424" << "-9223372036854775808"
        << "1171368248680556527616" << "1189814992754266079232"
        << "-10889035741470030830827987437816582766592" << "-128" << "0";
    // The divisor has the larger magnitude, so the quotient is 0 and the whole dividend comes back
    // as the remainder.
    QTest::newRow("most negative, 2^70")
        << "-9223372036854775808" << "1180591620717411303424"
        << "1171368248680556527616" << "-1189814992754266079232"
        << "-10889035741470030830827987437816582766592" << "0" << "-9223372036854775808";
    // The quotient 2^63 is one more than a long long can hold; the same division on native
    // integers would overflow.
    QTest::newRow("most negative, -1")
        << "-9223372036854775808" << "-1"
        << "-9223372036854775809" << "-9223372036854775807"
        << "9223372036854775808" << "9223372036854775808" << "0";
    // The sum, 2^64 - 2, passes the signed 64-bit range, and the product needs a second limb.
    QTest::newRow("largest, largest")
        << "9223372036854775807" << "9223372036854775807"
        << "18446744073709551614" << "0"
        << "85070591730234615847396907784232501249" << "1" << "0";
    QTest::newRow("big negative, prime")
        << "-123456789012345678901234567890" << "1000000007"
        << "-123456789012345678900234567883" << "-123456789012345678902234567897"
        << "-123456789876543201987654320198641975230" << "-123456788148148161864" << "-197434842";
}

// Every operand form of each operator gives the same exact result.
void TestBigInt::arithmetic()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, sum);
    QFETCH(QString, difference);
    QFETCH(QString, product);
    QFETCH(QString, quotient);
    QFETCH(QString, remainder);

    const BigInt x = big(a.toLatin1());
    const BigInt y = big(b.toLatin1());
    const std::string xs = a.toStdString();
    const std::string ys = b.toStdString();

    QCOMPARE(str(x + y), sum);
    QCOMPARE(str(x - y), difference);
    QCOMPARE(str(x * y), product);
    QCOMPARE(str(x / y), quotient);
    QCOMPARE(str(x % y), remainder);

    QCOMPARE(str(x + ys), sum);
    QCOMPARE(str(x - ys), difference);
    QCOMPARE(str(x * ys), product);
    QCOMPARE(str(x / ys), quotient);
    QCOMPARE(str(x % ys), remainder);
    // With the text on the left, a swapped operand order shows in the results that depend on it:
    // for 7 and 2 the difference must be 5, not -5.
    QCOMPARE(str(xs + y), sum);
    QCOMPARE(str(xs - y), difference);
    QCOMPARE(str(xs / y), quotient);
    QCOMPARE(str(xs % y), remainder);

    long long yl = 0;
    // The long long forms run only when the operand fits. For 2^70 the helper leaves 0 behind, and
    // using that would test a different sum or divide by zero.
    if (fitsLongLong(b, &yl)) {
        QCOMPARE(str(x + yl), sum);
        QCOMPARE(str(x - yl), difference);
        QCOMPARE(str(x * yl), product);
        QCOMPARE(str(x / yl), quotient);
        QCOMPARE(str(x % yl), remainder);
    }
    long long xl = 0;
    if (fitsLongLong(a, &xl)) {
        QCOMPARE(str(xl + y), sum);
        QCOMPARE(str(xl - y), difference);
        QCOMPARE(str(xl * y), product);
        QCOMPARE(str(xl / y), quotient);
        QCOMPARE(str(xl % y), remainder);
    }

    // Compound assignments with each right operand kind.
    const QString expected[] = { sum, difference, product, quotient, remainder };
    // The case numbers follow the order of expected[], so a new operator needs its place in both.
    // The three copies are made afresh each round because every assignment changes its left
    // operand.
    for (int op = 0; op < 5; ++op) {
        BigInt byBig = x, byText = x, byLong = x;
        switch (op) {
        case 0: byBig += y; byText += ys; if (fitsLongLong(b, &yl)) byLong += yl; break;
        case 1: byBig -= y; byText -= ys; if (fitsLongLong(b, &yl)) byLong -= yl; break;
        case 2: byBig *= y; byText *= ys; if (fitsLongLong(b, &yl)) byLong *= yl; break;
        case 3: byBig /= y; byText /= ys; if (fitsLongLong(b, &yl)) byLong /= yl; break;
        case 4: byBig %= y; byText %= ys; if (fitsLongLong(b, &yl)) byLong %= yl; break;
        }
        QCOMPARE(str(byBig), expected[op]);
        QCOMPARE(str(byText), expected[op]);
        // When b does not fit, byLong was never touched and still equals x, so it must not be
        // compared.
        if (fitsLongLong(b, &yl))
            QCOMPARE(str(byLong), expected[op]);
    }
}

void TestBigInt::comparison_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");

    QTest::newRow("equal") << "42" << "42" << 0;
    QTest::newRow("less") << "-3" << "2" << -1;
    QTest::newRow("greater") << "-2" << "-3" << 1;
    // The two values differ by 1 across the lower limit of long long; cutting the first to 64 bits
    // would turn it into the largest positive value and reverse the order.
    QTest::newRow("big against most negative") << "-9223372036854775809" << "-9223372036854775808" << -1;
    QTest::newRow("2^64 against largest") << "18446744073709551616" << "9223372036854775807" << 1;
}

void TestBigInt::comparison()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);

    const BigInt x = big(a.toLatin1());
    const BigInt y = big(b.toLatin1());
    const std::string ys = b.toStdString();
    const std::string xs = a.toStdString();
    long long yl = 0;
    const bool longForm = fitsLongLong(b, &yl);

    // All the arrays list the operators in the same order, ==, !=, <, <=, >, >=, so index i stands
    // for one operator throughout. The expected results follow from order, which is negative, zero
    // or positive.
    const bool expected[6] = { order == 0, order != 0, order < 0, order <= 0, order > 0, order >= 0 };
    const bool byBig[6] = { x == y, x != y, x < y, x <= y, x > y, x >= y };
    const bool byText[6] = { x == ys, x != ys, x < ys, x <= ys, x > ys, x >= ys };
    const bool textLeft[6] = { xs == y, xs != y, xs < y, xs <= y, xs > y, xs >= y };
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(byBig[i], expected[i]);
        QCOMPARE(byText[i], expected[i]);
        QCOMPARE(textLeft[i], expected[i]);
    }
    if (longForm) {
        const bool byLong[6] = { x == yl, x != yl, x < yl, x <= yl, x > yl, x >= yl };
        for (int i = 0; i < 6; ++i)
            QCOMPARE(byLong[i], expected[i]);
    }
}

void TestBigInt::bitwise_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("andResult");
    QTest::addColumn<QString>("orResult");
    QTest::addColumn<QString>("xorResult");

    // Negative numbers behave as two's complement with endless leading ones. -1 is all ones, so
    // AND returns 255, OR stays -1, and XOR inverts 255 to -256.
    QTest::newRow("-1, 255") << "-1" << "255" << "255" << "-1" << "-256";
    QTest::newRow("-256, 15") << "-256" << "15" << "0" << "-241" << "-241";
    // -5 ends in 1011 and 3 in 0011: AND gives 0011 = 3, OR gives 1011 = -5, XOR gives 1000, which
    // under the leading ones is -8.
    QTest::newRow("-5, 3") << "-5" << "3" << "3" << "-5" << "-8";
    QTest::newRow("-12, -10") << "-12" << "-10" << "-12" << "-10" << "2";
    QTest::newRow("2^70, -1") << "1180591620717411303424" << "-1"
                              << "1180591620717411303424" << "-1" << "-1180591620717411303425";
    // The low 70 bits of -2^70 are zero, so nothing overlaps with 2^64-1. AND is 0, and OR and XOR
    // both equal the plain sum. The second operand exceeds long long, so only the BigInt forms
    // run.
    QTest::newRow("-2^70, 2^64-1") << "-1180591620717411303424" << "18446744073709551615"
                                   << "0" << "-1162144876643701751809" << "-1162144876643701751809";
    QTest::newRow("mixed signs") << "123456789" << "-987654321" << "83985669" << "-948183201" << "-1032168870";
}

void TestBigInt::bitwise()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, andResult);
    QFETCH(QString, orResult);
    QFETCH(QString, xorResult);

    const BigInt x = big(a.toLatin1());
    const BigInt y = big(b.toLatin1());
    QCOMPARE(str(x & y), andResult);
    QCOMPARE(str(x | y), orResult);
    QCOMPARE(str(x ^ y), xorResult);

    long long yl = 0;
    if (fitsLongLong(b, &yl)) {
        QCOMPARE(str(x & yl), andResult);
        QCOMPARE(str(x | yl), orResult);
        QCOMPARE(str(x ^ yl), xorResult);
        BigInt v = x;
        v &= yl;
        QCOMPARE(str(v), andResult);
        // Restored before each operator, since the previous compound assignment overwrote it.
        v = x;
        v |= yl;
        QCOMPARE(str(v), orResult);
        v = x;
        v ^= yl;
        QCOMPARE(str(v), xorResult);
    }
    BigInt v = x;
    v &= y;
    QCOMPARE(str(v), andResult);
    v = x;
    v |= y;
    QCOMPARE(str(v), orResult);
    v = x;
    v ^= y;
    QCOMPARE(str(v), xorResult);
}

void TestBigInt::unaryAndSteps()
{
    QCOMPARE(str(-BigInt(5)), QString("-5"));
    // Negating the lowest long long gives 2^63, which no long long can hold, so the sign change
    // has to happen in BigInt.
    QCOMPARE(str(-BigInt(LLONG_MIN)), QString("9223372036854775808"));
    // In two's complement ~n equals -n - 1, so ~5 is -6 and ~-1 is 0.
    QCOMPARE(str(~BigInt(5)), QString("-6"));
    QCOMPARE(str(~BigInt(-1)), QString("0"));
    QVERIFY(!BigInt(0));
    QVERIFY(!(!BigInt(-1)));

    // The steps cross the upper limit of long long and come back. The prefix forms return the new
    // value, the postfix forms the old one: v++ still gives 2^63 while v already holds 2^63 + 1.
    BigInt v(LLONG_MAX);
    QCOMPARE(str(++v), QString("9223372036854775808"));
    QCOMPARE(str(v++), QString("9223372036854775808"));
    QCOMPARE(str(v), QString("9223372036854775809"));
    QCOMPARE(str(v--), QString("9223372036854775809"));
    QCOMPARE(str(--v), QString("9223372036854775807"));

    BigInt n(7);
    // toNegative() flips the sign of the object itself rather than forcing it negative, so a
    // second call brings back 7.
    QCOMPARE(str(n.toNegative()), QString("-7"));
    QCOMPARE(str(n.toNegative()), QString("7"));
}

void TestBigInt::shifts_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");

    // The left shift stays within two limbs, while the right shift drops from two limbs to one.
    QTest::newRow("2^64 by 1") << "18446744073709551616" << 1
                               << "36893488147419103232" << "9223372036854775808";
    // The top bit of the only limb moves into a new limb instead of vanishing.
    QTest::newRow("2^63 by 1") << "9223372036854775808" << 1 << "18446744073709551616" << "4611686018427387904";
    QTest::newRow("1 by 100") << "1" << 100 << "1267650600228229401496703205376" << "0";
    QTest::newRow("count 0") << "12345" << 0 << "12345" << "12345";
    // A count equal to the limb width moves whole limbs with no bits left over: 3 * 2^64.
    QTest::newRow("count 64") << "3" << 64 << "55340232221128654848" << "0";
    // Shifting right rounds toward minus infinity, so -2.5 becomes -3; the division operator would
    // truncate to -2.
    QTest::newRow("negative rounds down") << "-5" << 1 << "-10" << "-3";
    // A negative count shifts the other way: 40 << -3 is 40 / 8 = 5, and 40 >> -3 is 40 * 8 = 320.
    QTest::newRow("negative count") << "40" << -3 << "5" << "320";
    QTest::newRow("zero") << "0" << 7 << "0" << "0";
}

void TestBigInt::shifts()
{
    QFETCH(QString, value);
    QFETCH(int, count);
    QFETCH(QString, left);
    QFETCH(QString, right);

    const BigInt x = big(value.toLatin1());
    QCOMPARE(str(x << count), left);
    QCOMPARE(str(x >> count), right);
    BigInt v = x;
    v <<= count;
    QCOMPARE(str(v), left);
    v = x;
    v >>= count;
    QCOMPARE(str(v), right);
    // A result compares equal to the same value built another way.
    QVERIFY((x >> count) == big(right.toLatin1()));
    // Equal sizes show that a right shift leaves no zero limb on top. 2^64 >> 1 has to report 64
    // bits, not the 128 of its operand.
    QCOMPARE((x >> count).sizeBits(), big(right.toLatin1()).sizeBits());
}

void TestBigInt::numberTheory()
{
    BigInt v(3);
    // A negative exponent uses the modular inverse: 3 * 5 = 15 = 2 * 7 + 1, so the inverse of 3
    // modulo 7 is 5.
    QCOMPARE(str(v.powm(BigInt(-1), BigInt(7))), QString("5"));
    QCOMPARE(str(BigInt::powm(BigInt(4), BigInt(13), BigInt(497))), QString("445"));
    // Exponent 0 gives 1 even for modulus 1, where a strict reduction would give 0. The Python
    // script has a special case to match.
    QCOMPARE(str(BigInt::powm(BigInt(123), BigInt(0), BigInt(1))), QString("1"));
    // The result is never left negative: (-2)^3 = -8, and -8 + 2 * 5 = 2.
    QCOMPARE(str(BigInt::powm(BigInt(-2), BigInt(3), BigInt(5))), QString("2"));
    // The sign of the modulus is ignored: 9 modulo 5 is 4.
    QCOMPARE(str(BigInt::powm(BigInt(3), BigInt(2), BigInt(-5))), QString("4"));
    QCOMPARE(str(BigInt::powm(BigInt(12), BigInt(1), BigInt(12))), QString("0"));

    BigInt p(2);
    QCOMPARE(str(p.pow(100)), QString("1267650600228229401496703205376"));
    BigInt z(0);
    QCOMPARE(str(z.pow(0)), QString("1"));
    BigInt m(-3);
    QCOMPARE(str(m.pow(3)), QString("-27"));

    BigInt g;
    QCOMPARE(str(g.gcd(BigInt(12), BigInt(-18))), QString("6"));
    QCOMPARE(str(g.gcd(BigInt(0), BigInt(0))), QString("0"));
    QCOMPARE(str(g.gcd(BigInt(-4), BigInt(0))), QString("4"));

    QCOMPARE(str(BigInt::bigPow10(0)), QString("1"));
    QCOMPARE(str(BigInt::bigPow10(20)), QString("100000000000000000000"));
    // 10^65535 is a 1 followed by 65535 zeros; the length is checked instead of the digits.
    QCOMPARE(BigInt::bigPow10(65535).getString(10).size(), size_t(65536));
}

void TestBigInt::isPrime_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("probable");
    QTest::addColumn<bool>("certain");

    QTest::newRow("7") << "7" << true << true;
    // The sign is ignored, so -7 counts as prime like 7.
    QTest::newRow("-7") << "-7" << true << true;
    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("1") << "1" << false << false;
    QTest::newRow("2") << "2" << true << true;
    // 561 = 3 * 11 * 17 passes the simple Fermat test for every base that shares no factor with
    // it, so a stronger test is needed to reject it.
    QTest::newRow("Carmichael 561") << "561" << false << false;
    QTest::newRow("999983") << "999983" << true << true;
    // Beyond what the test can prove: probably prime only.
    QTest::newRow("2^61-1") << "2305843009213693951" << true << false;
    // isPrime(true) answers true only for a proven prime. This number is prime, yet the strict
    // form must return false for it.
    QTest::newRow("2^127-1") << "170141183460469231731687303715884105727" << true << false;
    QTest::newRow("2^128+1") << "340282366920938463463374607431768211457" << false << false;
}

void TestBigInt::isPrime()
{
    QFETCH(QString, value);
    QFETCH(bool, probable);
    QFETCH(bool, certain);
    const BigInt v = big(value.toLatin1());
    QCOMPARE(v.isPrime(false), probable);
    QCOMPARE(v.isPrime(true), certain);
}

void TestBigInt::valueSemantics()
{
    BigInt a = big("123456789012345678901234567890");
    BigInt b(a);
    BigInt c;
    c = a;
    // Changing a after both copies were made shows that neither the copy constructor nor the
    // assignment left them sharing its digits.
    a += 1;
    QCOMPARE(str(b), QString("123456789012345678901234567890"));
    QCOMPARE(str(c), QString("123456789012345678901234567890"));
    c = 5LL;
    QCOMPARE(str(c), QString("5"));
    c = std::string("-12");
    QCOMPARE(str(c), QString("-12"));
    // Self-assignment must keep the value; an assignment that released its old digits before
    // copying would lose them.
    c = c;
    QCOMPARE(str(c), QString("-12"));
}

// The cases a caller must not pass still give a defined result and a log line.
void TestBigInt::failuresGiveZeroAndLog()
{
    ignoreWarning("division by zero");
    QCOMPARE(str(BigInt(5) / BigInt(0)), QString("0"));
    ignoreWarning("division by zero");
    // The LL suffix selects the long long overload, which needs its own check for zero, as does
    // each operand form below.
    QCOMPARE(str(BigInt(5) / 0LL), QString("0"));
    ignoreWarning("division by zero");
    QCOMPARE(str(5LL / BigInt(0)), QString("0"));
    ignoreWarning("division by zero");
    QCOMPARE(str(std::string("5") / BigInt(0)), QString("0"));
    ignoreWarning("modulo by zero");
    QCOMPARE(str(BigInt(5) % BigInt(0)), QString("0"));
    ignoreWarning("modulo by zero");
    QCOMPARE(str(BigInt(5) % 0LL), QString("0"));
    ignoreWarning("modulo by zero");
    QCOMPARE(str(5LL % BigInt(0)), QString("0"));
    BigInt v(9);
    ignoreWarning("division by zero");
    // The compound form stores the 0 in v; the old 9 does not survive a failed division.
    v /= 0LL;
    QCOMPARE(str(v), QString("0"));

    ignoreWarning("zero modulus");
    QCOMPARE(str(BigInt::powm(BigInt(3), BigInt(2), BigInt(0))), QString("0"));
    ignoreWarning("zero modulus");
    // The zero modulus is reported even with exponent 0, so that check comes ahead of the rule
    // that exponent 0 gives 1.
    QCOMPARE(str(BigInt::powm(BigInt(3), BigInt(0), BigInt(0))), QString("0"));
    // 2 and 4 share the factor 2, so no multiple of 2 leaves the remainder 1 modulo 4.
    ignoreWarning("without inverse");
    QCOMPARE(str(BigInt::powm(BigInt(2), BigInt(-1), BigInt(4))), QString("0"));

    // An unparsable string operand counts as 0.
    ignoreWarning("not a number");
    QCOMPARE(str(BigInt(5) + std::string("x")), QString("5"));
    ignoreWarning("not a number");
    // Two warnings are expected from one expression: the text fails to parse and becomes 0, and
    // then the division meets that 0.
    ignoreWarning("division by zero");
    QCOMPARE(str(BigInt(5) / std::string("x")), QString("0"));
}

// Random operands of up to 300 bits through every operation, compared with
// Python's exact integers.
void TestBigInt::crossCheckWithPython()
{
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("no python3");

    // Reads one operation per line and prints exactly one result line for it, which keeps the two
    // lists aligned. Python's // rounds down, so tdiv divides the absolute values and restores the
    // sign to truncate as BigInt does. The text must start at column 0, because Python takes
    // indentation as syntax. A new operation needs a branch here, an entry in ops and a branch in
    // the loop.
    static const char script[] = R"PY(
import math, sys
DIGITS = "0123456789abcdefghijklmnopqrstuvwxyz"
def text(n, base):
    upper = base < 0
    base = abs(base)
    if base < 2: base = 10
    if n == 0: return "0"
    sign, n, out = "-" if n < 0 else "", abs(n), []
    while n: n, d = divmod(n, base); out.append(DIGITS[d])
    s = sign + "".join(reversed(out))
    return s.upper() if upper else s
def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q
for line in sys.stdin:
    f = line.split()
    op, a = f[0], int(f[1])
    b = int(f[2]) if len(f) > 2 else 0
    if op == "add": r = a + b
    elif op == "sub": r = a - b
    elif op == "mul": r = a * b
    elif op == "div": r = tdiv(a, b)
    elif op == "mod": r = a - tdiv(a, b) * b
    elif op == "and": r = a & b
    elif op == "or": r = a | b
    elif op == "xor": r = a ^ b
    elif op == "not": r = ~a
    elif op == "shl": r = a << b if b >= 0 else a >> -b
    elif op == "shr": r = a >> b if b >= 0 else a << -b
    elif op == "gcd": r = math.gcd(a, b)
    elif op == "powm":
        m = abs(int(f[3]))
        if b == 0: r = 1
        else:
            try: r = pow(a, b, m)
            except ValueError: r = 0
    elif op == "str":
        print(text(a, b)); continue
    print(r)
)PY";

    // A constant seed makes every run test the same cases, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    // Draws a length from 0 to maxBits, then fills the value in pieces of 60 bits and trims the
    // surplus. For 130 bits the loop runs three times and gives 180 bits, and the shift by 60 - 10
    // = 50 leaves 130. Short lengths are as likely as long ones, so small operands and zero turn
    // up too.
    auto randomBig = [&random](int maxBits) {
        const int bits = static_cast<int>(random() % static_cast<unsigned>(maxBits + 1));
        BigInt v;
        for (int done = 0; done < bits; done += 60) {
            v <<= 60;
            // Dropping 4 of the 64 random bits leaves 60, which always fits a long long as a
            // non-negative number and fills just the room the shift made.
            v += static_cast<long long>(random() >> 4);
        }
        v >>= (bits % 60 == 0 ? 0 : 60 - bits % 60);
        if (random() & 1)
            v.toNegative();
        return v;
    };

    const char* const ops[] = { "add", "sub", "mul", "div", "mod", "and", "or", "xor",
                                "not", "shl", "shr", "gcd", "powm", "str" };
    QStringList lines;
    QStringList ours;
    for (int i = 0; i < 700; ++i) {
        // Takes the operations in turn, so 700 rounds give each of the 14 names 50 cases.
        const char* op = ops[i % (sizeof ops / sizeof *ops)];
        const QByteArray name(op);
        BigInt a = randomBig(300);
        BigInt b = randomBig(name == "powm" ? 80 : 300);
        BigInt result;
        QString line;
        if (name == "shl" || name == "shr") {
            // Counts run from -200 to 200, so both shift directions and counts beyond the
            // operand's length are covered.
            const int count = static_cast<int>(random() % 401) - 200;
            result = name == "shl" ? a << count : a >> count;
            line = QStringLiteral("%1 %2 %3").arg(name, str(a)).arg(count);
        } else if (name == "str") {
            // The remainder 0 to 72 less 36 gives bases from -36 to 36, including -1, 0 and 1, for
            // which the script also falls back to decimal.
            int base = static_cast<int>(random() % 73) - 36;
            if (base == -37 || base == 37)
                base = 10;
            ours << QString::fromStdString(a.getString(base));
            lines << QStringLiteral("str %1 %2").arg(str(a)).arg(base);
            // This result is text in some base, not a BigInt, so both lists were filled above and
            // the common appends at the end of the loop are skipped.
            continue;
        } else if (name == "powm") {
            BigInt m = randomBig(64);
            // Moduli -1, 0 and 1 are replaced: 0 would only log a warning, and the other two
            // reduce nearly everything to 0. Other negative moduli stay, and the script takes
            // their absolute value.
            if (m < 2 && m > -2)
                m = 97;
            // A negative exponent only where an inverse exists, so no warning.
            BigInt g;
            g.gcd(a, m);
            // An inverse exists only when a and m share no factor; otherwise the exponent is made
            // positive.
            if (b < 0 && g != 1)
                b.toNegative();
            result = BigInt::powm(a, b, m);
            line = QStringLiteral("powm %1 %2 %3").arg(str(a), str(b), str(m));
        } else {
            // A zero divisor would raise an exception in the script and end it before the
            // remaining lines.
            if ((name == "div" || name == "mod") && !b)
                b = 1;
            if (name == "add") result = a + b;
            else if (name == "sub") result = a - b;
            else if (name == "mul") result = a * b;
            else if (name == "div") result = a / b;
            else if (name == "mod") result = a % b;
            else if (name == "and") result = a & b;
            else if (name == "or") result = a | b;
            else if (name == "xor") result = a ^ b;
            else if (name == "not") result = ~a;
            else if (name == "gcd") result.gcd(a, b);
            // The operand b is written for "not" as well, though neither side uses it.
            line = QStringLiteral("%1 %2 %3").arg(name, str(a), str(b));
        }
        // Both lists grow together, one input line for one result, because the final comparison
        // pairs them by index.
        lines << line;
        ours << str(result);
    }

    QProcess process;
    process.start(python, { QStringLiteral("-c"), QString::fromLatin1(script) });
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
    process.write(lines.join(QLatin1Char('\n')).toLatin1() + '\n');
    // The script reads until the end of its input, so without closing the channel it would wait
    // forever and waitForFinished() would run into its limit of 60 seconds.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    // An exception in the script ends Python with a nonzero code and is reported here, ahead of
    // the missing output lines it causes.
    QCOMPARE(process.exitCode(), 0);
    // The output ends with a newline, which would otherwise add an empty last entry and upset the
    // size check.
    const QStringList theirs = QString::fromLatin1(process.readAllStandardOutput()).split(
        QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Has to come before the loop, which reads theirs by the indexes of ours.
    QCOMPARE(theirs.size(), ours.size());
    for (int i = 0; i < ours.size(); ++i)
        QVERIFY2(ours.at(i) == theirs.at(i), qPrintable(lines.at(i) + " gave " + ours.at(i) + ", expected " + theirs.at(i)));
}

// Supplies a main() that runs the tests without a GUI. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBigInt)
#include "tst_bigint.moc"
