#include "update/ftp/qurlinfo.h"

namespace tavri {

struct QUrlInfo::Data
{
    QString name;
    int permissions = 0;
    QString owner;
    QString group;
    qint64 size = 0;
    QDateTime lastModified;
    QDateTime lastRead;
    bool isDir = false;
    bool isFile = true;
    bool isSymLink = false;
    bool isWritable = true;
    bool isReadable = true;
    bool isExecutable = false;
};

QUrlInfo::QUrlInfo() = default;

QUrlInfo::QUrlInfo(const QUrlInfo& other)
    : d(other.d ? new Data(*other.d) : nullptr)
{
}

QUrlInfo& QUrlInfo::operator=(const QUrlInfo& other)
{
    if (this != &other)
        d.reset(other.d ? new Data(*other.d) : nullptr);
    return *this;
}

QUrlInfo::~QUrlInfo() = default;

// The data, with its defaults, comes into being with the first change.
QUrlInfo::Data& QUrlInfo::data()
{
    if (!d)
        d.reset(new Data);
    return *d;
}

void QUrlInfo::setName(const QString& name) { data().name = name; }
void QUrlInfo::setDir(bool dir) { data().isDir = dir; }
void QUrlInfo::setFile(bool file) { data().isFile = file; }
void QUrlInfo::setSymLink(bool link) { data().isSymLink = link; }
void QUrlInfo::setOwner(const QString& owner) { data().owner = owner; }
void QUrlInfo::setGroup(const QString& group) { data().group = group; }
void QUrlInfo::setSize(qint64 size) { data().size = size; }
void QUrlInfo::setWritable(bool writable) { data().isWritable = writable; }
void QUrlInfo::setReadable(bool readable) { data().isReadable = readable; }
void QUrlInfo::setPermissions(int permissions) { data().permissions = permissions; }
void QUrlInfo::setLastModified(const QDateTime& time) { data().lastModified = time; }
void QUrlInfo::setExecutable(bool executable) { data().isExecutable = executable; }

bool QUrlInfo::isValid() const { return d != nullptr; }
QString QUrlInfo::name() const { return d ? d->name : QString(); }
int QUrlInfo::permissions() const { return d ? d->permissions : 0; }
QString QUrlInfo::owner() const { return d ? d->owner : QString(); }
QString QUrlInfo::group() const { return d ? d->group : QString(); }
qint64 QUrlInfo::size() const { return d ? d->size : 0; }
QDateTime QUrlInfo::lastModified() const { return d ? d->lastModified : QDateTime(); }
QDateTime QUrlInfo::lastRead() const { return d ? d->lastRead : QDateTime(); }
bool QUrlInfo::isDir() const { return d && d->isDir; }
bool QUrlInfo::isFile() const { return d && d->isFile; }
bool QUrlInfo::isSymLink() const { return d && d->isSymLink; }
bool QUrlInfo::isWritable() const { return d && d->isWritable; }
bool QUrlInfo::isReadable() const { return d && d->isReadable; }
bool QUrlInfo::isExecutable() const { return d && d->isExecutable; }

} // namespace tavri
