#pragma once
// Restore-on-exit guards for tests: whatever a test swaps (an environment
// variable, a platform piece, a setting) is put back even when a check fails
// half-way, so later cases never see it changed.

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace testing {

// Sets an environment variable for the guard's lifetime.
class EnvGuard
{
public:
    EnvGuard(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(m_name, value);
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvGuard(const EnvGuard &) = delete;
    EnvGuard &operator=(const EnvGuard &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Installs a stand-in through one of the platform's set...() functions and
// restores the system piece (set...(nullptr)) when it goes.
template <typename Piece>
class FakeGuard
{
public:
    FakeGuard(void (*install)(Piece *), Piece *fake) : m_install(install) { m_install(fake); }
    ~FakeGuard() { m_install(nullptr); }
    FakeGuard(const FakeGuard &) = delete;
    FakeGuard &operator=(const FakeGuard &) = delete;

private:
    void (*m_install)(Piece *);
};

// Sets one setting and puts back its old value (or its absence).
class SettingGuard
{
public:
    SettingGuard(const QString &key, const QVariant &value)
        : m_key(key), m_had(QSettings().contains(key)), m_old(QSettings().value(key))
    {
        QSettings().setValue(key, value);
    }
    ~SettingGuard()
    {
        QSettings settings;
        if (m_had)
            settings.setValue(m_key, m_old);
        else
            settings.remove(m_key);
    }
    SettingGuard(const SettingGuard &) = delete;
    SettingGuard &operator=(const SettingGuard &) = delete;

private:
    QString m_key;
    bool m_had;
    QVariant m_old;
};

} // namespace testing
