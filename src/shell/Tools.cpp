/*
 * Turns the loosely typed messages that QML passes into a list of texts, joins them and hands the
 * result to ToastModel. The QVariant overloads go through toList and then call the QStringList
 * ones.
 */
#include "shell/Tools.h"

#include "core/Formatting.h"
#include "shell/ToastModel.h"

namespace pagora::shell {

Tools::Tools(QObject *parent)
    : QObject(parent)
{
}

Tools *Tools::create(QQmlEngine *, QJSEngine *)
{
    return new Tools;
}

QString Tools::errorText(const QStringList &messages)
{
    QString text;
    // The blank follows the last message too: "a" and "b" give "a b ".
    for (const QString &message : messages)
        text += message + QLatin1Char(' ');
    return text;
}

bool Tools::showDialog(const QStringList &messages, const QColor &backgroundColor)
{
    return ToastModel::instance()->show(errorText(messages), backgroundColor);
}

QStringList Tools::toList(const QVariant &messages)
{
    if (messages.typeId() == QMetaType::QVariantList || messages.typeId() == QMetaType::QStringList)
        return messages.toStringList();
    // An invalid or null value gives no messages at all, not one empty message.
    if (!messages.isValid() || messages.isNull())
        return {};
    return {messages.toString()};
}

bool Tools::showDialog(const QVariant &messages, const QColor &backgroundColor) const
{
    return showDialog(toList(messages), backgroundColor);
}

QString Tools::errorText(const QVariant &messages) const
{
    return errorText(toList(messages));
}

QString Tools::formatAmount(const QVariant &text) const
{
    return core::formatAmount(text.toString());
}

} // namespace pagora::shell
