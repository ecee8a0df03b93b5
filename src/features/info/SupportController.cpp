/*
 * Fills the channel model once, from the configuration current at construction, and opens a
 * channel by trying its links in order. A later configuration change does not reach the model.
 */
#include "features/info/SupportController.h"

#include "shell/Browser.h"
#include "shell/ClientConfig.h"

namespace pagora::info {

SupportController::SupportController(QObject *parent)
    : Controller(parent)
    , m_channels(new SupportChannelModel(this))
{
    const shell::ClientConfig &config = shell::ClientConfig::current();
    m_channels->setChannels(
        SupportChannelModel::channels(config.supportTelegram(), config.supportWhatsapp(), config.supportInstagram()));
}

bool SupportController::openChannel(int index)
{
    const QList<SupportChannelModel::Channel> &list = m_channels->channelList();
    if (index < 0 || index >= list.size())
        return false;
    // The first accepted link ends the search; a channel without links falls through to false.
    for (const QUrl &link : list.at(index).links) {
        if (shell::Browser::instance()->open(link))
            return true;
    }
    return false;
}

} // namespace pagora::info
