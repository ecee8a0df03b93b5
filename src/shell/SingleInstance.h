#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace pagora::shell {

// Keeps one running client per user and data folder. A second start hands its application link
// (if any) to the running one over a user-only local socket and then exits.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `key` separates independent setups (the data folder); the user is added here.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when another instance is running and took `link` (possibly empty: it is only
    // raised). Waits at most timeoutMs for the hand-over; used before any window exists.
    bool forwardToRunning(const QString &link, int timeoutMs = 1500);
    // Starts answering later starts; false when the socket cannot be made.
    bool listen();

    QString serverName() const { return m_name; }

    // Longest link accepted from another process.
    static constexpr int kMaxLinkBytes = 4096;

signals:
    // A later start handed over this link.
    void linkReceived(const QString &link);
    // A later start was made (with or without a link): bring the window forward.
    void activationRequested();

private:
    void onNewConnection();

    QString m_name;
    QLocalServer *m_server = nullptr;
};

} // namespace pagora::shell
