// fileCrc32: the standard check value, files around the read piece size
// against a bit-by-bit reference, and files that cannot be read.
#include "update/filecrc32.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The CRC one bit at a time, straight from the polynomial.
quint32 referenceCrc(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

QByteArray pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = 0x12345678u;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        data[i] = static_cast<char>(x >> 24);
    }
    return data;
}

// Serves `good` bytes of data, then every further read fails.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 good) : m_left(good) {}
    bool isSequential() const override { return true; }
    int readsServed = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_left <= 0) {
            setErrorString(QStringLiteral("device gone"));
            return -1;
        }
        const qint64 n = qMin(maxSize, m_left);
        memset(data, 'x', static_cast<size_t>(n));
        m_left -= n;
        ++readsServed;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 m_left;
};

} // namespace

class TestFileCrc32 : public QObject
{
    Q_OBJECT

private slots:
    void checkValue();
    void sizesAroundThePiece_data();
    void sizesAroundThePiece();
    void unreadableFilesGiveZero();

private:
    QString write(const QByteArray& data);
    QTemporaryDir m_dir;
    int m_count = 0;
};

QString TestFileCrc32::write(const QByteArray& data)
{
    const QString path = m_dir.filePath(QStringLiteral("f%1").arg(m_count++));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QString();
    return path;
}

void TestFileCrc32::checkValue()
{
    const QString path = write("123456789");
    QCOMPARE(fileCrc32(path), 0xCBF43926u);
    QCOMPARE(fileCrc32(write(QByteArray())), 0u);
}

void TestFileCrc32::sizesAroundThePiece_data()
{
    QTest::addColumn<int>("size");
    for (int size : { 1, 15999, 16000, 16001, 31999, 32000, 32001, 16000 * 7 + 13, 1 << 20 })
        QTest::addRow("%d bytes", size) << size;
}

void TestFileCrc32::sizesAroundThePiece()
{
    QFETCH(int, size);
    const QByteArray data = pattern(size);
    const QString path = write(data);
    QVERIFY(!path.isEmpty());
    QCOMPARE(fileCrc32(path), referenceCrc(data));
}

void TestFileCrc32::unreadableFilesGiveZero()
{
    QCOMPARE(fileCrc32(m_dir.filePath(QStringLiteral("missing"))), 0u);
    QCOMPARE(fileCrc32(m_dir.path()), 0u);

    // A read that fails after the first pieces: no checksum of a part passes
    // for the file's own.
    FailingDevice failing(3 * 16000 + 5);
    QVERIFY(failing.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("crc32: read failed")));
    QCOMPARE(deviceCrc32(failing, QStringLiteral("failing")), 0u);
    QVERIFY(failing.readsServed >= 3); // the error came after the first buffer
}

QTEST_GUILESS_MAIN(TestFileCrc32)
#include "tst_filecrc32.moc"
