/*
 * Holds what the user types into the e-mail form and hands it to the mail program after a pause.
 * The setters emit only on a real change, so a binding that writes back the same value raises no
 * further signal. sendMessage() raises the sending flag first, and that flag turns a second call
 * away until the composer has answered. The callbacks hold the form weakly, so it may be destroyed
 * during a send.
 */
#include "features/info/EmailForm.h"

#include "core/LastingContext.h"
#include "features/info/MailComposer.h"
#include "shell/ClientConfig.h"
#include "shell/Timers.h"
#include "shell/Tools.h"

#include <QPointer>
#include <QPromise>

#include <memory>

namespace pagora::info {

EmailForm::EmailForm(QObject *parent)
    : QObject(parent)
    , m_attachments(new AttachmentModel(this))
{
}

void EmailForm::setSubject(const QString &subject)
{
    if (m_subject == subject)
        return;
    m_subject = subject;
    emit subjectChanged();
}

void EmailForm::setBody(const QString &body)
{
    if (m_body == body)
        return;
    m_body = body;
    emit bodyChanged();
}

void EmailForm::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    emit isSendingChanged();
}

void EmailForm::setProblem(const QString &problem)
{
    if (m_problem == problem)
        return;
    m_problem = problem;
    emit problemChanged();
}

QString EmailForm::supportAddress() const
{
    return shell::ClientConfig::current().supportEmail();
}

QString EmailForm::noMailProgramText()
{
    return QStringLiteral("برنامه ای برای ارسال ایمیل روی این دستگاه تنظیم نشده است. "
                          "پیام خود را به این نشانی بفرستید:");
}

void EmailForm::addAttachment(const QUrl &file)
{
    if (file.isEmpty())
        return;
    // A local file is kept as a plain path, while any other URL is kept as its full text.
    m_attachments->append(file.isLocalFile() ? file.toLocalFile() : file.toString());
}

QFuture<bool> EmailForm::sendMessage()
{
    if (m_sending)
        return QtFuture::makeReadyFuture(false);
    setSending(true);
    setProblem(QString());
    // QPromise can only be moved, so a shared pointer lets both copyable callbacks hold the same
    // one.
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QPointer<EmailForm> self(this);
    // Without the form nothing is handed over, but the caller still gets its answer.
    shell::Timers::instance()->singleShot(kPauseMs, nullptr, [self, promise] {
        if (!self) {
            promise->addResult(false);
            promise->finish();
            return;
        }
        // The fields are read after the pause, so edits made during those 2000 ms still go into
        // the message.
        MailMessage message;
        message.recipients = QStringList{shell::ClientConfig::current().supportEmail()};
        message.subject = self->m_subject;
        message.body = self->m_body;
        message.attachments = self->m_attachments->paths();
        MailComposer::instance()->compose(message).then(core::lastingContext(), [self, promise](bool taken) {
            if (!taken)
                shell::Tools::showDialog(QStringList{QStringLiteral("برنامه ای برای ارسال ایمیل پیدا نشد")});
            if (self) {
                // Said in the form itself: a message under the open dialog would not be seen.
                if (!taken)
                    self->setProblem(noMailProgramText());
                // The flag drops before sent() goes out, so a handler of sent() already sees
                // isSending as false.
                self->setSending(false);
                if (taken)
                    emit self->sent();
            }
            promise->addResult(taken);
            promise->finish();
        });
    });
    return promise->future();
}

} // namespace pagora::info
