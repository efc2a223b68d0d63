// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// One user's folders for the real program in a test: a working folder, a home, the XDG folders
// and a runtime folder of its own (so that its single-instance lock is the test's too), and the
// environment that points there, on Qt's offscreen platform.
class ProgramFolders
{
public:
    ProgramFolders()
    {
        for (const char *folder : {"work", "home", "config", "data", "cache", "state", "runtime"})
            QDir(m_root.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path(const char *name) const { return m_root.filePath(QString::fromLatin1(name)); }

    // The environment, with "NAME=value" items added or replaced, and the names in `removed` left
    // out.
    QStringList environment(const QStringList &extra = {}, const QStringList &removed = {}) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), path("home"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), path("cache"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), path("state"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const QString &variable : extra)
            environment.insert(variable.section(QLatin1Char('='), 0, 0),
                               variable.section(QLatin1Char('='), 1));
        for (const QString &name : removed)
            environment.remove(name);
        return environment.toStringList();
    }

private:
    QTemporaryDir m_root;
};
