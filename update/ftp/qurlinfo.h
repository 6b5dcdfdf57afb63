// One entry of an FTP directory listing.
#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QScopedPointer>
#include <QString>

namespace tavri {

class QUrlInfo
{
public:
    enum PermissionSpec {
        ReadOwner = 00400, WriteOwner = 00200, ExeOwner = 00100,
        ReadGroup = 00040, WriteGroup = 00020, ExeGroup = 00010,
        ReadOther = 00004, WriteOther = 00002, ExeOther = 00001
    };

    QUrlInfo();
    QUrlInfo(const QUrlInfo& other);
    QUrlInfo& operator=(const QUrlInfo& other);
    virtual ~QUrlInfo();

    virtual void setName(const QString& name);
    virtual void setDir(bool dir);
    virtual void setFile(bool file);
    virtual void setSymLink(bool link);
    virtual void setOwner(const QString& owner);
    virtual void setGroup(const QString& group);
    virtual void setSize(qint64 size);
    virtual void setWritable(bool writable);
    virtual void setReadable(bool readable);
    virtual void setPermissions(int permissions);
    virtual void setLastModified(const QDateTime& time);

    // False until something was set.
    bool isValid() const;
    QString name() const;
    int permissions() const;
    QString owner() const;
    QString group() const;
    qint64 size() const;
    QDateTime lastModified() const;
    QDateTime lastRead() const;
    bool isDir() const;
    bool isFile() const;
    bool isSymLink() const;
    bool isWritable() const;
    bool isReadable() const;
    bool isExecutable() const;

private:
    friend class QFtpDTP;
    void setExecutable(bool executable);

    struct Data;
    Data& data();
    QScopedPointer<Data> d;
};

} // namespace tavri

Q_DECLARE_METATYPE(tavri::QUrlInfo)
