#pragma once
// What the page model does to the test description "config.xml" around the
// page classes' own readers: the budget a file must keep before it is parsed
// (nesting depth, the copies that shared page identities would cost), the
// walk over its page elements, and giving pages that share an identity
// folders of their own.

#include <QDomElement>
#include <QSet>
#include <QString>
#include <QVector>

namespace configxml {

// Deeper than any test the program writes (a handful of levels) by far, and
// far from what would exhaust the stack of the document parser.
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
QString refusal(const QString &projectPath, qint64 unpackedBytes = -1);
// The same for a survey already taken.
QString refusal(const Survey &survey, const QString &projectPath, qint64 unpackedBytes = -1);

// Every "layer" element below root, in document order, taken before any
// element changes so that the walk stays linear.
QVector<QDomElement> layerElements(const QDomElement &root);

// Gives every page whose identity an earlier page already uses an identity
// and a content folder of its own (a copy of the shared one), so that
// deleting one page never takes the other's media with it. Copies stop at
// the budget in bytes.
class IdentitySeparator {
public:
    IdentitySeparator(const QString &projectPath, qint64 budgetBytes);
    void separate(QDomElement layer);

private:
    bool copyFolder(const QString &from, const QString &to);

    QString m_projectPath;
    qint64 m_budget;
    QSet<QString> m_seen;
};

} // namespace configxml
