#pragma once

#include "features/info/SupportChannelModel.h"
#include "shell/Controller.h"

#include <QFuture>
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

    // A tap on a channel row; when nothing could open it the user is told, with its address.
    Q_INVOKABLE void tapChannel(int index);
    // The message when no link of a channel could be opened; `address` is its web address.
    static QString notOpenedText(const QString &address);
    // Opens the channel's first link that this desktop can take (an app link only when a
    // program is registered for it); false when none could be opened.
    QFuture<bool> openChannel(int index);

private:
    SupportChannelModel *m_channels;
};

} // namespace pagora::info
