/*
 * Turns the configured support accounts into channels, each with its links in order of preference,
 * and shows icon and title to QML. channels() only builds the list and setChannels() installs it.
 * The links have no role: C++ code takes them from channelList(). A channel without a configured
 * account keeps its row but has no links.
 */
#include "features/info/SupportChannelModel.h"

#include <QUrlQuery>

namespace pagora::info {

namespace {

// Digits only: the number goes into a link's path.
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        // digitValue() turns digits of other scripts into ASCII ones, so "+98 ۹۱۲" becomes
        // "98912"; the plus sign and spaces drop out.
        if (c.isDigit())
            digits += QString::number(c.digitValue());
    }
    return digits;
}

QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

SupportChannelModel::SupportChannelModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

QList<SupportChannelModel::Channel> SupportChannelModel::channels(const QString &telegram, const QString &whatsapp,
                                                                 const QString &instagram)
{
    const QString number = digitsOf(whatsapp);
    const QString greeting = encoded(QStringLiteral("سلام"));

    Channel tg{QStringLiteral("telegram"), QStringLiteral("تلگرام"), {}};
    // A value starting with "http" is used as a full address; anything else is encoded as an
    // account name.
    const QUrl telegramUrl(telegram.startsWith(QLatin1String("http")) ? telegram
                                                                      : QStringLiteral("https://t.me/") + encoded(telegram));
    if (telegramUrl.isValid() && !telegram.isEmpty())
        tg.links << telegramUrl;
    // digitsOf() removed the plus sign, so the link puts it back.
    if (!number.isEmpty())
        tg.links << QUrl(QStringLiteral("https://t.me/+") + number);

    Channel wa{QStringLiteral("whatsapp"), QStringLiteral("واتس اپ"), {}};
    if (!number.isEmpty()) {
        // Both values go in through one arg() call, so codes such as %84 in the encoded greeting
        // are not taken for place markers.
        wa.links << QUrl(QStringLiteral("whatsapp://send?phone=%1&text=%2").arg(number, greeting), QUrl::StrictMode);
        wa.links << QUrl(QStringLiteral("https://wa.me/%1?text=%2").arg(number, greeting), QUrl::StrictMode);
    }

    Channel ig{QStringLiteral("instagram"), QStringLiteral("اینستاگرام"), {}};
    if (!instagram.isEmpty()) {
        const QString account = encoded(instagram);
        ig.links << QUrl(QStringLiteral("instagram://user?username=") + account, QUrl::StrictMode);
        ig.links << QUrl(QStringLiteral("https://www.instagram.com/%1/").arg(account), QUrl::StrictMode);
    }
    return {tg, wa, ig};
}

void SupportChannelModel::setChannels(const QList<Channel> &channels)
{
    beginResetModel();
    m_channels = channels;
    endResetModel();
}

int SupportChannelModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_channels.size());
}

QVariant SupportChannelModel::data(const QModelIndex &index, int role) const
{
    // Guards at() against an index left over from a longer list.
    if (!index.isValid() || index.row() >= m_channels.size())
        return {};
    const Channel &channel = m_channels.at(index.row());
    if (role == IconRole)
        return channel.icon;
    if (role == TitleRole)
        return channel.title;
    return {};
}

QHash<int, QByteArray> SupportChannelModel::roleNames() const
{
    return {{IconRole, "iconName"}, {TitleRole, "title"}};
}

} // namespace pagora::info
