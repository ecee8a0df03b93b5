// The road of a change that could not be written on this device: it is not lost in silence.

#include "features/reader/annotations/AnnotationSync.h"

#include "core/WhenAlive.h"
#include "features/reader/opening/AccountsRepo.h"
#include "features/reader/annotations/PendingAnnotations.h"
#include "features/reader/ReaderAccount.h"
#include "features/reader/ReaderLog.h"
#include "shell/ToastModel.h"
#include "shell/Tools.h"

#include <QJsonObject>

namespace pagora::reader {

// If the toast model already shows something, so that showDialog returns false, a one-time wait on
// its changed signal shows the text later.
void AnnotationSync::tellNotKept()
{
    const QString text = QString::fromUtf8(kNotKeptMessage);
    if (shell::Tools::showDialog(QStringList{text}))
        return;
    // Another message is showing (the one about the collection itself, often): this one follows
    // it rather than being dropped.
    auto *toasts = shell::ToastModel::instance();
    // The slot has to disconnect itself, but its handle exists only once connect has returned, so
    // both share it through a pointer filled in afterwards.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(toasts, &shell::ToastModel::changed, this, [toasts, text, connection] {
        // The signal may also fire while a message is still up; the wait goes on until nothing is
        // visible.
        if (toasts->isVisible())
            return;
        // Disconnected before showing, so that a change caused by this very message cannot run the
        // slot again.
        QObject::disconnect(*connection);
        shell::Tools::showDialog(QStringList{text});
    });
}

// Tells the user first, then sends op straight from memory, with no pending entry behind it:
// without a connection, the message is all that happens. Each path that sends calls begin() once
// and end() once its last answer is in.
void AnnotationSync::sendUnsaved(const QString &bookToken, const QVariantMap &op)
{
    tellNotKept();
    if (!ReaderAccount::instance()->isConnected())
        return;
    const QString kind = op.value(QStringLiteral("op")).toString();
    const QString id = op.value(QStringLiteral("id")).toString();
    const int page = int(op.value(QStringLiteral("page")).toLongLong());
    const records::AnnotaionModel a = PendingAnnotations::annotationOf(op);
    qCWarning(lcReader) << "an annotation change could not be kept on this device; it is sent from memory";
    if (kind == QLatin1String("remove")) {
        begin();
        core::whenAlive(AccountsRepo::deleteAnnotation(id), this, [this](int) { end(); });
        return;
    }
    const bool note = a.type().value_or(QString()) == QLatin1String("shape");
    // An id confirmed earlier is swapped for the service's token: with "t1" stored as "88", a
    // change of "t1" goes out for "88". An unknown id stands for itself.
    const QString token = m_books.value(bookToken).confirmed.value(id, id);
    // A confirmed copy of the local annotation under the service's token, for the open reader.
    const auto confirmed = [this, bookToken, id, a, page](const records::AnnotaionModel &answer) {
        if (!answer.token() || answer.token()->isEmpty())
            return;
        // Remembered so that a later change still naming the local id finds the service's token.
        m_books[bookToken].confirmed.insert(id, *answer.token());
        // Content and page come from the local annotation; the answer gives the token and, where
        // present, the dates.
        records::AnnotaionModel kept(answer.token(), a.type(), a.color(), a.text(), a.properties(),
                                     answer.created_at() ? answer.created_at() : a.created_at(),
                                     answer.updated_at() ? answer.updated_at() : a.updated_at(), page, a.lines());
        emit annotationConfirmed(bookToken, id, kept.toMap());
    };
    begin();
    if (note) {
        QJsonObject body = a.toJson(false);
        // The local token must not reach the service in an add; a change puts the resolved one
        // back below.
        body.remove(QStringLiteral("token"));
        if (kind == QLatin1String("change"))
            body.insert(QStringLiteral("token"), token);
        body.insert(QStringLiteral("page_index"), page);
        core::whenAlive(AccountsRepo::updateAnnotationText(bookToken, page, body), this,
                        [this, confirmed, kind](const QVariant &answer) {
                            // Only an add has a new token to learn, so the answer to a change just
                            // ends the request.
                            if (kind == QLatin1String("add") && answer.typeId() == QMetaType::QVariantMap) {
                                if (auto model = records::AnnotaionModel::fromJson(QJsonObject::fromVariantMap(answer.toMap())))
                                    confirmed(*model);
                            }
                            end();
                        });
        return;
    }
    EbooksCommand command;
    command.bookToken = bookToken;
    command.pageIndex = page;
    command.token = token;
    command.color = a.color().value_or(QString());
    command.type = a.type().value_or(QString());
    command.properties = QJsonObject::fromVariantMap(a.properties().value_or(QVariantMap()));
    if (kind == QLatin1String("change")) {
        // Two requests in sequence: the text travels in the first, since command has no text set,
        // and end() waits for the second.
        core::whenAlive(AccountsRepo::updateAnnotation(token, command.color, command.type, a.text().value_or(QString())), this,
                        [this, command](int) {
                            core::whenAlive(m_usecase.updateAnnotation(command), this,
                                            [this](const net::Result<net::Unit> &) { end(); });
                        });
        return;
    }
    core::whenAlive(m_usecase.addAnnotation(command), this, [this, confirmed](const net::Result<records::AnnotaionModel> &r) {
        // A failed add confirms nothing, yet end() must still run to balance begin().
        if (r.isOk())
            confirmed(r.value());
        end();
    });
}

} // namespace pagora::reader
