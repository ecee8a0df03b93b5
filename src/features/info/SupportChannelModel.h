#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace pagora::info {

// The support channels (Telegram, WhatsApp, Instagram, in that order): icon, title, and the
// links tried one after another when the row is tapped.
class SupportChannelModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by SupportController")

public:
    struct Channel
    {
        QString icon;
        QString title;
        QList<QUrl> links;
    };
    enum Role { IconRole = Qt::UserRole + 1, TitleRole };

    explicit SupportChannelModel(QObject *parent = nullptr);

    // The channels for the configured accounts: the Telegram address (else the Telegram address
    // of the support number), WhatsApp's app link (else its web address) with "سلام", and the
    // Instagram app link (else the account's web page).
    static QList<Channel> channels(const QString &telegram, const QString &whatsapp, const QString &instagram);
    void setChannels(const QList<Channel> &channels);
    const QList<Channel> &channelList() const { return m_channels; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Channel> m_channels;
};

} // namespace pagora::info
