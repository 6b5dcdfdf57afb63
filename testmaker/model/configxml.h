#pragma once
// What the page model does to the test description "config.xml" around the
// page classes' own readers: the budget a file must keep before it is parsed
// (nesting depth, the copies that shared page identities would cost), the
// stream of its page elements, and giving pages that share an identity
// folders of their own.

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <QXmlStreamReader>

namespace configxml {

// A page's "weight" as stored: a decimal number of 0 to kMaxWeight points.
// A value that is no number counts 0, as it always has; one outside the range
// counts the default 1, so that no file can make the score's sums overflow
// or one page outweigh a test of a million others.
constexpr int kMaxWeight = 1000;
int readWeight(const QDomElement &question);

// Far deeper than any test the program writes (a handful of levels), and far
// from the depth at which a tree walk would exhaust the stack.
constexpr int kMaxDepth = 64;

struct Survey {
    QString error; // empty when the document may be parsed
    qint64 line = 0;
    qint64 column = 0;
    qint64 copyBytes = 0; // what separating shared identities will copy
};

// One streaming pass over the document, with no tree built: refuses a
// malformed document or one nested deeper than kMaxDepth, and adds up the
// content folders that pages sharing an identity would have copied.
Survey survey(const QByteArray &xml, const QString &projectPath);

// The reason config.xml of the working folder cannot be read, or an empty
// string. Copies for shared identities may take no more than the test
// itself unpacked to (unpackedBytes, or the folder's size when negative) and
// no more than the free space of its disk. A malformed or too deep document
// is logged as the document parser's errors are.
// With maxTotalBytes (not negative), the test unpacked and its copies
// together may take no more than that.
QString refusal(const QString &projectPath, qint64 unpackedBytes = -1, qint64 maxTotalBytes = -1);
// The same for a survey already taken.
QString refusal(const Survey &survey, const QString &projectPath, qint64 unpackedBytes = -1,
                qint64 maxTotalBytes = -1);
// The same for copies of that many bytes.
QString copyRefusal(qint64 copyBytes, const QString &projectPath, qint64 unpackedBytes = -1,
                    qint64 maxTotalBytes = -1);

// Reads a document as a stream and hands over one page element ("layer")
// at a time, in document order, each built as a small tree of its own with
// what lies inside it (a nested page element comes next, on its own). The
// root's first "settings" element is kept for the end. Memory stays that of
// one page, and the walk is linear whatever the pages share.
class LayerStream {
public:
    explicit LayerStream(const QByteArray &xml);

    // The next page element; a null element at the end or on an error.
    QDomElement next();
    // Once next() gave a null element: empty when the whole document was read.
    QString error() const { return m_error; }
    qint64 line() const { return m_reader.lineNumber(); }
    qint64 column() const { return m_reader.columnNumber(); }
    // The root's first "settings" element once the document was read.
    QDomElement settings() const { return m_settings; }

private:
    // The element just started, with everything inside it, as its own tree.
    QDomElement readTree();
    bool fail(const QString &error);

    QXmlStreamReader m_reader;
    // A document owns its elements: the one handed over last, and the one
    // before it (the caller may still hold an element of it), stay alive.
    QDomDocument m_document;
    QDomDocument m_previousDocument;
    QDomDocument m_settingsDocument;
    int m_depth = 0;
    QVector<QDomElement> m_queued; // page elements found inside the last one
    QDomElement m_settings;
    QString m_error;
};

// Gives every page whose identity an earlier page already uses an identity
// and a content folder of its own (a copy of the shared one), so that
// deleting one page never takes the other's media with it. The elements are
// changed as they come; the copies wait for copy(), once their cost is known.
class IdentitySeparator {
public:
    explicit IdentitySeparator(const QString &projectPath);
    void separate(QDomElement layer);
    // What copy() will write.
    qint64 copyBytes() const { return m_copyBytes; }
    void copy();

private:
    struct Copy { QString from; QString to; };

    QString m_projectPath;
    QSet<QString> m_seen;
    QVector<Copy> m_copies;
    QHash<QString, qint64> m_sizes;
    qint64 m_copyBytes = 0;
};

} // namespace configxml
