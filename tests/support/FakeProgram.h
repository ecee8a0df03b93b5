#pragma once

// Stand-ins for the desktop's helpers (xdg-open, xdg-mime, …): shell scripts of the test's own in
// a folder of their own, found first on the PATH from install() until restore() or the end.

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace pagora::test {

class FakeProgram
{
public:
    ~FakeProgram() { restore(); }

    // Writes the script as an executable named `name` and puts the folder in front of the PATH.
    bool install(const QString &name, const QByteArray &script)
    {
        QFile file(m_dir.filePath(name));
        if (!m_dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
            return false;
        file.close();
        if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        if (!m_onPath) {
            m_savedPath = qgetenv("PATH");
            qputenv("PATH", m_dir.path().toUtf8() + ':' + m_savedPath);
            m_onPath = true;
        }
        return true;
    }

    void restore()
    {
        if (std::exchange(m_onPath, false))
            qputenv("PATH", m_savedPath);
    }

    // A file beside the scripts (what they write down for the test to read).
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_savedPath;
    bool m_onPath = false;
};

} // namespace pagora::test
