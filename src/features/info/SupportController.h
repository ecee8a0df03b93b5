#pragma once

#include "features/info/SupportChannelModel.h"
#include "shell/Controller.h"

#include <QtQml/qqmlregistration.h>

namespace pagora::info {

// The support screen: the channel list and what a tap on a channel does.
class SupportController : public pagora::shell::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its route")
    Q_PROPERTY(pagora::info::SupportChannelModel *channels READ channels CONSTANT)

public:
    explicit SupportController(QObject *parent = nullptr);

    SupportChannelModel *channels() const { return m_channels; }

    // Opens the channel's first link that the system takes; false when none did (nothing shows).
    Q_INVOKABLE bool openChannel(int index);

private:
    SupportChannelModel *m_channels;
};

} // namespace pagora::info
