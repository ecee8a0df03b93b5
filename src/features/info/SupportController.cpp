/*
 * Fills the channel list from the configured accounts once, at construction, and opens a channel's
 * links on a tap. tapChannel() checks the row, lets openChannel() try the links and shows a dialog
 * with the address when the answer is false.
 */
#include "features/info/SupportController.h"

#include "shell/LinkOpener.h"
#include "shell/ClientConfig.h"
#include "shell/Tools.h"

namespace pagora::info {

SupportController::SupportController(QObject *parent)
    : Controller(parent)
    , m_channels(new SupportChannelModel(this))
{
    const shell::ClientConfig &config = shell::ClientConfig::current();
    m_channels->setChannels(
        SupportChannelModel::channels(config.supportTelegram(), config.supportWhatsapp(), config.supportInstagram()));
}

QString SupportController::notOpenedText(const QString &address)
{
    return QStringLiteral("برنامه‌ای برای باز کردن این پیوند پیدا نشد؛ نشانی آن: ") + address;
}

void SupportController::tapChannel(int index)
{
    const QList<SupportChannelModel::Channel> &list = m_channels->channelList();
    // A row without links stops here too, because last() below needs a non-empty list.
    if (index < 0 || index >= list.size() || list.at(index).links.isEmpty())
        return;
    // The web address is the last one tried: the one a user can still type into a browser.
    const QString address = list.at(index).links.last().toString(QUrl::FullyEncoded);
    openChannel(index).then(this, [address](bool opened) {
        if (!opened)
            shell::Tools::showDialog(QStringList{notOpenedText(address)});
    });
}

QFuture<bool> SupportController::openChannel(int index)
{
    // The index is checked again because this method can be called without tapChannel().
    const QList<SupportChannelModel::Channel> &list = m_channels->channelList();
    if (index < 0 || index >= list.size())
        return QtFuture::makeReadyFuture(false);
    return shell::LinkOpener::openFirst(list.at(index).links);
}

} // namespace pagora::info
