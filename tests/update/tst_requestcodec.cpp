// The update request codec: block encryption with the settings' key, the
// scaled encoding and its inverse, and the malformed inputs they must survive.
#include "update/requestcodec.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include <cstdlib>

namespace {

const long long Modulus = 36028797018963913; // 55 bits, like the deployed key
// A small exponent keeps the expected values easy to recompute: each is a cube, reduced by the
// modulus.
const long long Exponent = 3;

// The length is passed on explicitly, because the test bytes include zeros and a plain C string
// would end at the first one. qbytes() does the same in the other direction.
std::string bytes(const QByteArray& b)
{
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QByteArray qbytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<int>(s.size()));
}

} // namespace

// The codec finds its key in QSettings, not in an argument, so the settings are state shared by
// all tests and init() rewrites them each time. Encryption is compared with worked values. The
// scaled encoding is checked against known text and by decoding it again.
class TestRequestCodec : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void encryptBlocks_data();
    void encryptBlocks();
    void encryptRefusesWithoutUsableKey_data();
    void encryptRefusesWithoutUsableKey();
    void encodeWithKnownScale();
    void encodeScaledDrawsScaleInRange();
    void roundTripEveryByteAtEveryScale();
    void decodeMalformed_data();
    void decodeMalformed();
};

void TestRequestCodec::initTestCase()
{
    // QSettings without arguments needs an organization name to know where to store its values.
    QCoreApplication::setOrganizationName(QStringLiteral("Tavri"));
}

// Runs before every data row, so a key damaged or removed by one row does not reach the next.
void TestRequestCodec::init()
{
    QSettings settings;
    settings.clear();
    settings.setValue(QStringLiteral("updateRequestModulus"), Modulus);
    settings.setValue(QStringLiteral("updateRequestExponent"), Exponent);
}

// One blank (32) is added to the text before it is cut into blocks. "ab" is 97 + 98 * 256 = 25185,
// whose cube is 15974448206625, and the blank is left alone as 32 cubed = 32768. In "abc" the last
// block is 99 + 32 * 256 = 8291.
void TestRequestCodec::encryptBlocks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("blockLength");
    QTest::addColumn<QByteArray>("expected");

    // m^3 mod the key, m the block's bytes as signed numbers, first byte lowest.
    QTest::newRow("empty is the blank alone") << QByteArray() << 2 << QByteArray("32768");
    QTest::newRow("even length ends in a blank block") << QByteArray("ab") << 2
                                                      << QByteArray("15974448206625 32768");
    QTest::newRow("odd length pairs the blank") << QByteArray("abc") << 2
                                               << QByteArray("15974448206625 569928986171");
    // 0xff counts as -1 and 0x01 as 256, which makes 255, and 255 cubed is 16581375.
    QTest::newRow("high byte is negative") << QByteArray("\xff\x01") << 2 << QByteArray("16581375 32768");
    QTest::newRow("byte 0x80 with the blank") << QByteArray("\x80") << 2 << QByteArray("524386566144");
    // The block is -1 - 256 = -257 and its cube -16974593. The modulus is added to bring that into
    // the positive range: 36028797018963913 - 16974593 = 36028797001989320.
    QTest::newRow("negative block value") << QByteArray("\xff\xff") << 2
                                          << QByteArray("36028797001989320 32768");
    // "abc" is 6513249 here, and its cube is too large for 64 bits, so the power must be reduced
    // along the way. The second block has only two bytes, 100 + 32 * 256 = 8292, and the missing
    // third counts as 0.
    QTest::newRow("three-byte blocks") << QByteArray("abcd") << 3
                                       << QByteArray("2891689261728452 570135233088");
}

void TestRequestCodec::encryptBlocks()
{
    QFETCH(QByteArray, text);
    QFETCH(int, blockLength);
    QFETCH(QByteArray, expected);
    QCOMPARE(qbytes(RequestCodec::encryptBlocks(bytes(text), blockLength)), expected);
}

// An invalid QVariant means that the setting is absent, as opposed to present with a bad value.
void TestRequestCodec::encryptRefusesWithoutUsableKey_data()
{
    QTest::addColumn<QVariant>("modulus");
    QTest::addColumn<QVariant>("exponent");
    QTest::addColumn<int>("blockLength");

    QTest::newRow("no modulus") << QVariant() << QVariant(Exponent) << 2;
    QTest::newRow("zero modulus") << QVariant(0) << QVariant(Exponent) << 2;
    QTest::newRow("negative modulus") << QVariant(-Modulus) << QVariant(Exponent) << 2;
    QTest::newRow("modulus not a number") << QVariant("key") << QVariant(Exponent) << 2;
    QTest::newRow("no exponent") << QVariant(Modulus) << QVariant() << 2;
    QTest::newRow("negative exponent") << QVariant(Modulus) << QVariant(-1) << 2;
    QTest::newRow("block length 0") << QVariant(Modulus) << QVariant(Exponent) << 0;
}

// Without a usable key there is no request rather than a crash or a request
// the server cannot read.
void TestRequestCodec::encryptRefusesWithoutUsableKey()
{
    QFETCH(QVariant, modulus);
    QFETCH(QVariant, exponent);
    QFETCH(int, blockLength);

    QSettings settings;
    // Removes the good key that init() has just stored, or the rows with a missing value would
    // find it.
    settings.clear();
    if (modulus.isValid())
        settings.setValue(QStringLiteral("updateRequestModulus"), modulus);
    if (exponent.isValid())
        settings.setValue(QStringLiteral("updateRequestExponent"), exponent);
    // encryptBlocks() is not handed this object, so the values are written out before it looks
    // them up.
    settings.sync();

    // Has to stand before the call. It also makes the message compulsory: the test fails if the
    // refusal is not logged.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("update request not encoded")));
    QCOMPARE(RequestCodec::encryptBlocks("[\"getupdate\",\"tavri\"]", blockLength), std::string());
}

// Each byte is multiplied by the scale, and 128 times the scale goes last: with 10, "a" (97)
// becomes 970 and the last field is 1280. The decoder gets the scale back as 1280 / 128 and
// divides the other fields by it. Bytes count as 0 to 255 here, unlike in encryptBlocks().
void TestRequestCodec::encodeWithKnownScale()
{
    QCOMPARE(RequestCodec::encodeWithScale("abc", 10), std::string("970 980 990 1280"));
    QCOMPARE(decodeScaled("970 980 990 1280"), std::string("abc"));
    // Six significant digits at the largest scale.
    QCOMPARE(RequestCodec::encodeWithScale("\xff", 305.52), std::string("77907.6 39106.6"));
    // Empty text still yields the scale field, 128 * 5.55 = 710.4, so the result is never an empty
    // string here.
    QCOMPARE(RequestCodec::encodeWithScale("", 5.55), std::string("710.4"));
    QCOMPARE(decodeScaled("710.4"), std::string());
}

void TestRequestCodec::encodeScaledDrawsScaleInRange()
{
    // Makes any draw from rand() repeat from run to run.
    srand(1);
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    for (int i = 0; i < 200; ++i) {
        const std::string encoded = encodeScaled(all);
        // Recovers the drawn scale from the last field, as the decoder must: "1280" gives 10.
        const double scale = std::stod(encoded.substr(encoded.rfind(' ') + 1)) / 128;
        QVERIFY2(scale >= 5.55 - 1e-6 && scale <= 305.52 + 1e-6, qPrintable(QString::number(scale)));
        QCOMPARE(decodeScaled(encoded), all);
    }
    const std::string empty = encodeScaled(std::string());
    QVERIFY(empty.find(' ') == std::string::npos);
    QCOMPARE(decodeScaled(empty), std::string());
}

// Every scale the encoder can draw (5.55 to 305.52 in steps of 0.01) with
// every byte value.
void TestRequestCodec::roundTripEveryByteAtEveryScale()
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Counts in whole hundredths, since adding 0.01 over and over would drift. Rounding matters at
    // the top end: 255 at 305.52 is written 77907.6 and the scale 39106.6, which divides back to
    // about 254.9997. Cutting off the fraction would give 254.
    for (int hundredths = 555; hundredths <= 30552; ++hundredths) {
        const std::string decoded = decodeScaled(RequestCodec::encodeWithScale(all, hundredths / 100.0));
        if (decoded != all)
            QFAIL(qPrintable(QStringLiteral("scale %1 loses bytes").arg(hundredths / 100.0)));
    }
}

// A bad field costs only its own byte, which becomes 0, while a bad scale spoils the whole text.
// The result is then empty and the refusal is logged. The logged column tells the two kinds of
// empty result apart.
void TestRequestCodec::decodeMalformed_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("logged");

    // The length is given because the expected bytes are zeros, which a constructor without it
    // would take for the end.
    QTest::newRow("zero fields") << QByteArray("0 0 1280") << QByteArray("\0\0", 2) << false;
    QTest::newRow("empty field") << QByteArray("970  990 1280") << QByteArray("a\0c", 3) << false;
    QTest::newRow("field not a number") << QByteArray("970 x 1280") << QByteArray("a\0", 2) << false;
    QTest::newRow("line break after scale") << QByteArray("970 980 990 1280\r\n") << QByteArray("abc") << false;
    // -970 / 10 is -97, yet the byte is 0xa0, which is -96. That is the result of adding a half
    // and cutting toward zero: -96.5 becomes -96.
    QTest::newRow("negative wraps") << QByteArray("-970 1280") << QByteArray("\xa0") << false;
    // 25610 / 10 is 2561, or 0xa01, of which the low byte 0x01 remains.
    QTest::newRow("beyond a byte keeps low bits") << QByteArray("25610 1280") << QByteArray("\x01") << false;
    QTest::newRow("huge field") << QByteArray("1e999 1280") << QByteArray("\0", 1) << false;
    // A valid scale with no fields before it is the encoding of empty text, so nothing is logged.
    // Text that is itself empty has no scale and is refused.
    QTest::newRow("scale alone") << QByteArray("1280") << QByteArray() << false;
    QTest::newRow("empty text") << QByteArray() << QByteArray() << true;
    QTest::newRow("zero scale") << QByteArray("970 980 0") << QByteArray() << true;
    QTest::newRow("negative zero scale") << QByteArray("970 980 -0") << QByteArray() << true;
    QTest::newRow("scale not a number") << QByteArray("970 980 abc") << QByteArray() << true;
    QTest::newRow("infinite scale") << QByteArray("970 980 inf") << QByteArray() << true;
    QTest::newRow("scale out of range") << QByteArray("970 980 1e999") << QByteArray() << true;
    QTest::newRow("NaN scale") << QByteArray("970 980 nan") << QByteArray() << true;
    // Not zero as written, but divided by 128 it falls below the smallest double and becomes 0.
    QTest::newRow("scale too small to divide by") << QByteArray("970 4e-324") << QByteArray() << true;
    // The text after the last blank is the scale, and here it is empty.
    QTest::newRow("trailing blank") << QByteArray("970 980 1280 ") << QByteArray() << true;
}

void TestRequestCodec::decodeMalformed()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QFETCH(bool, logged);
    if (logged)
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("update reply not decoded")));
    QCOMPARE(qbytes(decodeScaled(bytes(text))), expected);
}

QTEST_GUILESS_MAIN(TestRequestCodec)
#include "tst_requestcodec.moc"
