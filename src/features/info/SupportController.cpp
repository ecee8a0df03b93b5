#include "features/info/SupportController.h"

#include "shell/LinkOpener.h"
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

QFuture<bool> SupportController::openChannel(int index)
{
    const QList<SupportChannelModel::Channel> &list = m_channels->channelList();
    if (index < 0 || index >= list.size())
        return QtFuture::makeReadyFuture(false);
    return shell::LinkOpener::openFirst(list.at(index).links);
}

} // namespace pagora::info
