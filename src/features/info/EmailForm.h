#pragma once

#include "features/info/AttachmentModel.h"

#include <QFuture>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace pagora::info {

// The state of the contact screen's e-mail form: subject, body, attachments and the sending flag.
// send() hands one message to the mail program after a 2-second pause; pressing it again while
// that runs does nothing.
class EmailForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ContactUsController")
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY subjectChanged)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY bodyChanged)
    Q_PROPERTY(pagora::info::AttachmentModel *attachments READ attachments CONSTANT)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    // Why the last send did not reach a mail program ("" when it did, or before any); the form
    // then shows the support address to write to by other means.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    Q_PROPERTY(QString supportAddress READ supportAddress CONSTANT)

public:
    static constexpr int kPauseMs = 2000;

    explicit EmailForm(QObject *parent = nullptr);

    QString subject() const { return m_subject; }
    void setSubject(const QString &subject);
    QString body() const { return m_body; }
    void setBody(const QString &body);
    AttachmentModel *attachments() const { return m_attachments; }
    bool isSending() const { return m_sending; }
    QString problem() const { return m_problem; }
    QString supportAddress() const;
    static QString noMailProgramText();

    // A file from the chooser; an empty choice changes nothing.
    Q_INVOKABLE void addAttachment(const QUrl &file);
    Q_INVOKABLE void removeAttachment(int index) { m_attachments->removeAt(index); }

    Q_INVOKABLE void send() { sendMessage(); }
    // Finishes with true once the mail program took the message; false when it could not (and
    // the user has been told) or a send was already under way.
    QFuture<bool> sendMessage();

signals:
    void subjectChanged();
    void bodyChanged();
    void isSendingChanged();
    void problemChanged();
    // The mail program took the message: the dialog closes.
    void sent();

private:
    void setSending(bool sending);
    void setProblem(const QString &problem);

    QString m_subject;
    QString m_body;
    AttachmentModel *m_attachments;
    bool m_sending = false;
    QString m_problem;
};

} // namespace pagora::info
